/*
 * Checks the exact HTML text built for applets, images and rules, including which empty, zero or
 * unreadable settings are left out of the tag.
 */
#include "text/HtmlInsertions.h"

#include <gtest/gtest.h>

using namespace corvina::text;

TEST(HtmlInsertions, AppletTagLeavesOutZeroSizesAndEmptyAlt) {
  AppletFields f;
  f.Code = "Clock.class";
  f.Codebase = "classes";
  f.Name = "clock";
  f.Width = "0";
  f.Height = "80";
  f.VSpace = "4";
  // Parameters split at the first equals sign, so url keeps a=b as its value and flag gets an
  // empty one. Entries without a name are dropped.
  f.Params = {"speed=3", "=orphan", "flag", "url=a=b", ""};
  const TagPair tags = AppletTags(f);
  EXPECT_EQ(tags.Open,
            "<APPLET NAME=\"clock\" CODE=\"Clock.class\" CODEBASE=\"classes\" HEIGHT=\"80\" ALIGN=\"Top\" "
            "VSPACE=\"4\" ><PARAM NAME=\"speed\" VALUE=\"3\"><PARAM NAME=\"flag\" VALUE=\"\">"
            "<PARAM NAME=\"url\" VALUE=\"a=b\">");
  EXPECT_EQ(tags.Close, "</APPLET>");
  f.Alt = "A clock";
  f.Width = "120";
  // This is not a number, and the search string below leaves no place for an HSPACE between ALT
  // and VSPACE.
  f.HSpace = "x";
  EXPECT_NE(AppletTags(f).Open.find("WIDTH=\"120\" HEIGHT=\"80\" ALIGN=\"Top\" ALT=\"A clock\" VSPACE"), std::string::npos);
}

TEST(HtmlInsertions, ImageTagNeedsAFile) {
  EXPECT_EQ(ImageTag(" pic.gif ", "", "", ""), "<IMG src=\"pic.gif\" >");
  EXPECT_EQ(ImageTag("", "low.gif", "Alt", "id1"), "<IMG lowsrc=\"low.gif\" alt=\"Alt\" name=\"id1\">");
  // A file of blanks counts as empty. Without a normal or a low-resolution file there is no tag,
  // whatever the other fields hold.
  EXPECT_EQ(ImageTag(" ", "", "Alt", "id"), std::nullopt);
}

TEST(HtmlInsertions, RuleTag) {
  EXPECT_EQ(RuleTag(320, 2, true), "<HR WIDTH=320 SIZE=2>");
  EXPECT_EQ(RuleTag(100, 5, false), "<HR WIDTH=100 SIZE=5 NOSHADE>");
}

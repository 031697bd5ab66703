/*
 * Pins the exact HTML text of the applet and link fragments, attribute order and spaces included,
 * by comparing whole strings.
 */
#include "workbench/Fragments.h"

#include <gtest/gtest.h>

namespace corvina::workbench {
namespace {

TEST(WorkbenchFragments, AppletWithEverySetAttributeAndParameters) {
  design::AppletValues v;
  v.Code = "Clock.class";
  v.Codebase = "java";
  v.Name = "clock";
  v.Width = "120";
  v.Height = "40";
  v.Alt = "A clock";
  v.HSpace = "2";
  // A parameter splits at its equals sign: one with an empty name is dropped, and one without the
  // sign gets an empty VALUE.
  v.Params = {"face=round", "=skipped", "bare"};
  EXPECT_EQ(AppletElement(v),
            "<APPLET NAME=\"clock\" CODE=\"Clock.class\" CODEBASE=\"java\" WIDTH=\"120\" HEIGHT=\"40\" ALIGN=\"Top\" "
            "ALT=\"A clock\" HSPACE=\"2\" ><PARAM NAME=\"face\" VALUE=\"round\"><PARAM NAME=\"bare\" VALUE=\"\">"
            "</APPLET>");
}

TEST(WorkbenchFragments, AppletLeavesOutZeroSizesAndEmptyAlt) {
  design::AppletValues v;
  v.Code = "A.class";
  EXPECT_EQ(AppletElement(v), "<APPLET NAME=\"\" CODE=\"A.class\" CODEBASE=\"\" ALIGN=\"Top\" ></APPLET>");
}

TEST(WorkbenchFragments, LinkTags) {
  EXPECT_EQ(LinkTags({"page.htm", "", ""}), (TagPair{"<A HREF=\"page.htm\">", "</A>"}));
  // The target is passed last but written ahead of the script text.
  EXPECT_EQ(LinkTags({"x.htm", "onClick=\"go()\"", "_top"}),
            (TagPair{"<A HREF=\"x.htm\" TARGET=\"_top\" onClick=\"go()\">", "</A>"}));
}

}  // namespace
}  // namespace corvina::workbench

// The theme dialog's values: preset from a page, filled by a saved theme, read back as a theme.
#include <gtest/gtest.h>

#include "core/Document.h"
#include "wizard/ThemeChoices.h"

namespace corvina::wizard {
namespace {

// Checks the conversions between a page, a saved theme and the dialog's values. PresetChoices
// takes colours and the image path from a document, TakeTheme lays a parsed theme over existing
// choices, and CheckedTheme gives back the checked parts, so a fresh preset yields an empty Theme.
TEST(ThemeChoices, PresetFromThePageWithNothingChecked) {
  core::Document doc;
  doc.SetBackgroundColor(0x112233);
  doc.SetLinkColor(0x445566);
  doc.SetBackgroundImage("img/back.gif");
  doc.SetDocumentFileName("/site/index.cvd");
  const ThemeChoices c = PresetChoices(doc, "Verdana", "/elsewhere");
  EXPECT_EQ(c.backgroundColor, 0x112233u);
  EXPECT_EQ(c.linkColor, 0x445566u);
  EXPECT_EQ(c.imagePath, "/site/img/back.gif");
  EXPECT_EQ(c.fontName, "Verdana");
  EXPECT_EQ(CheckedTheme(c), Theme{});
  EXPECT_EQ(PresetChoices(core::Document{}, "", "/x").fontName, "Times New Roman");
}

TEST(ThemeChoices, UntitledPageCountsFromTheCurrentFolder) {
  core::Document doc;
  doc.SetBackgroundImage("back.gif");
  EXPECT_EQ(PresetChoices(doc, "", "/work").imagePath, "/work/back.gif");
}

TEST(ThemeChoices, AThemeChecksWhatItHasAndUnchecksTheRest) {
  ThemeChoices c;
  c.font = c.image = c.visited = true;
  c.fontName = "Old";
  // BGCOL and LC are in the text, so their checks go on. The three checks set above go off because
  // FONT, BGIMG and VC are absent.
  TakeTheme(c, ParseTheme("LC=FF0000\r\nBGCOL=navy\r\n"));
  EXPECT_TRUE(c.link);
  EXPECT_TRUE(c.background);
  EXPECT_FALSE(c.font);
  EXPECT_FALSE(c.image);
  EXPECT_FALSE(c.visited);
  EXPECT_EQ(c.fontName, "Old") << "an absent key keeps its value";
  EXPECT_EQ(SerialiseTheme(CheckedTheme(c)), "BGCOL=000080\r\nLC=FF0000\r\n");
}

TEST(ThemeChoices, BrowsedImageIsRelativeToTheThemeFolder) {
  EXPECT_EQ(BrowsedImagePath("/home/u/.local/share/corvina/paper.png", "/home/u/.local/share/corvina"), "paper.png");
  // The way up from /home/u/data to the root is three folders, hence three ".." steps before pics.
  EXPECT_EQ(BrowsedImagePath("/pics/a.gif", "/home/u/data"), "./../../../pics/a.gif");
}

}  // namespace
}  // namespace corvina::wizard

// Theme files: colour values, the key lines in both directions, and the named themes of a
// folder.
#include <gtest/gtest.h>

#include <fstream>

#include "core/FileIO.h"
#include "tests/support/TempDir.h"
#include "wizard/Theme.h"

namespace corvina::wizard {
namespace {

// Exercises the theme code from single colour values up to whole folders of theme files. Tables of
// cases feed ParseThemeColor and IsValidThemeName, and the parse and serialise tests check that a
// Theme survives the trip to text and back. The folder tests save, list, load and delete real
// files in a temporary folder, and the last group copies shipped themes into a user's folder.
// Colours are compared as numbers with red in the low byte, while the text puts red first.
struct ColorCase {
  const char* name;
  const char* text;
  core::Color expected;
};

class ThemeColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ThemeColorTest, Reads) { EXPECT_EQ(ParseThemeColor(GetParam().text), GetParam().expected); }

// The bytes swap between text and number: 00ff80 is red 00, green FF, blue 80 and reads as
// 0x80FF00. FF alone counts as 0000FF, which is blue. Text that is neither a known name nor plain
// hex of at most six digits gives 0, the same value as black.
INSTANTIATE_TEST_SUITE_P(
    Values, ThemeColorTest,
    ::testing::Values(ColorCase{"RedFirstHex", "FF0000", 0x0000FF}, ColorCase{"LowerHex", "00ff80", 0x80FF00},
                      ColorCase{"ShortHexIsLowBytes", "FF", 0xFF0000}, ColorCase{"NameAnyCase", "navy", 0x800000},
                      ColorCase{"NameWithBlanks", "  Teal \t", 0x808000}, ColorCase{"White", "WHITE", 0xFFFFFF},
                      ColorCase{"Fuchsia", "fuchsia", 0xFF00FF}, ColorCase{"NotANumber", "zz", 0},
                      ColorCase{"HalfNumber", "12zz", 0}, ColorCase{"HashPrefix", "#FF0000", 0},
                      ColorCase{"TooLong", "1234567", 0}, ColorCase{"Empty", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ThemeColorText, WritesSixUpperDigitsRedFirst) {
  EXPECT_EQ(ThemeColorText(0x0000FF), "FF0000");
  EXPECT_EQ(ThemeColorText(0xABCDEF), "EFCDAB");
  EXPECT_EQ(ThemeColorText(0), "000000");
  EXPECT_EQ(ParseThemeColor(ThemeColorText(0x123456)), 0x123456u);
}

TEST(ParseTheme, OnlyTheKeysPresentAreChanges) {
  const Theme theme = ParseTheme("LC=FF0000\r\n");
  Theme expected;
  expected.LinkColor = 0x0000FF;
  EXPECT_EQ(theme, expected);
}

TEST(ParseTheme, ReadsEveryKeyWhateverTheLineEnds) {
  // FONT ends in a bare LF, BGIMG in a bare CR and LC at the end of the text. TC=zz still counts
  // as present: the key is set, with the value 0.
  const Theme theme = ParseTheme("FONT=Arial\nBGIMG=back.gif\rBGCOL=navy\r\nTC=zz\r\nAC=red\r\nVC=800080\r\nLC=0000FF");
  EXPECT_EQ(theme.Font, "Arial");
  EXPECT_EQ(theme.BackgroundImage, "back.gif");
  EXPECT_EQ(theme.BackgroundColor, 0x800000u);
  EXPECT_EQ(theme.TextColor, 0u);
  EXPECT_EQ(theme.ActiveLinkColor, 0x0000FFu);
  EXPECT_EQ(theme.VisitedLinkColor, 0x800080u);
  EXPECT_EQ(theme.LinkColor, 0xFF0000u);
}

TEST(ParseTheme, SkipsJunkAndLetsTheLastLineWin) {
  // The result is the same whether or not the lower-case tc line is recognised, since TC=00FF00
  // comes after it.
  const Theme theme = ParseTheme("garbage\r\nXYZ=1\r\n=\r\ntc=FF0000\r\nTC=00FF00\r\n\r\nBGIMG=\r\n");
  EXPECT_EQ(theme.TextColor, 0x00FF00u);
  EXPECT_EQ(theme.BackgroundImage, "");  // chosen, and empty
  EXPECT_FALSE(theme.Font);
  EXPECT_FALSE(theme.LinkColor);
}

TEST(SerialiseTheme, WritesTheFixedOrderWithCrLf) {
  Theme theme;
  theme.LinkColor = 0x0000FF;
  theme.Font = "Verdana";
  theme.TextColor = 0x333333;
  theme.BackgroundColor = 0xF0F8FF;
  theme.BackgroundImage = "img/paper.png";
  theme.VisitedLinkColor = 0x800080;
  theme.ActiveLinkColor = 0x00FF00;
  EXPECT_EQ(SerialiseTheme(theme),
            "FONT=Verdana\r\nBGIMG=img/paper.png\r\nBGCOL=FFF8F0\r\nTC=333333\r\nAC=00FF00\r\n"
            "VC=800080\r\nLC=FF0000\r\n");
  EXPECT_EQ(ParseTheme(SerialiseTheme(theme)), theme);
}

TEST(SerialiseTheme, NoChangesIsAnEmptyFile) { EXPECT_EQ(SerialiseTheme({}), ""); }

TEST(SerialiseTheme, ALineBreakInAValueCannotAddAKey) {
  Theme theme;
  // The break is dropped when the value is written, so both halves stay on the FONT line. Left in,
  // it would start a second line that ParseTheme reads as a link colour.
  theme.Font = "Arial\r\nLC=FF0000";
  const Theme back = ParseTheme(SerialiseTheme(theme));
  EXPECT_FALSE(back.LinkColor);
  EXPECT_EQ(back.Font, "ArialLC=FF0000");
}

struct NameCase {
  const char* name;
  const char* text;
  bool valid;
};

class ThemeNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ThemeNameTest, Checks) { EXPECT_EQ(IsValidThemeName(GetParam().text), GetParam().valid); }

INSTANTIATE_TEST_SUITE_P(Names, ThemeNameTest,
                         ::testing::Values(NameCase{"Plain", "Ocean", true}, NameCase{"WithBlank", "Deep Sea", true},
                                           NameCase{"Empty", "", false}, NameCase{"Blank", "   ", false},
                                           NameCase{"Dot", ".", false}, NameCase{"DotDot", "..", false},
                                           NameCase{"Climbs", "../evil", false}, NameCase{"Slash", "a/b", false},
                                           NameCase{"BackSlash", "a\\b", false}, NameCase{"LineBreak", "a\nb", false}),
                         [](const auto& info) { return std::string(info.param.name); });

class ThemeFolderTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
};

TEST_F(ThemeFolderTest, SavesListsLoadsAndDeletes) {
  Theme ocean;
  ocean.BackgroundColor = 0x804000;
  Theme paper;
  paper.Font = "Georgia";
  ASSERT_TRUE(SaveTheme(dir.Path(), "Paper", paper));
  ASSERT_TRUE(SaveTheme(dir.Path(), "Ocean", ocean));
  std::ofstream(dir.File("notes.txt")) << "x";
  // Listed as Old although its extension is in capitals, while notes.txt is left out. The names
  // come back in alphabetical order, not in the order of saving.
  std::ofstream(dir.File("Old.CVE")) << "TC=FF0000\r\n";
  EXPECT_EQ(ThemeNames(dir.Path()), (std::vector<std::string>{"Ocean", "Old", "Paper"}));

  auto loaded = LoadTheme(dir.Path(), "Ocean");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, ocean);
  EXPECT_EQ(*core::ReadFile(dir.File("Paper.cve")), "FONT=Georgia\r\n");

  ASSERT_TRUE(SaveTheme(dir.Path(), "Ocean", paper));  // replaces
  EXPECT_EQ(*LoadTheme(dir.Path(), "Ocean"), paper);

  ASSERT_TRUE(DeleteTheme(dir.Path(), "Paper"));
  EXPECT_EQ(ThemeNames(dir.Path()), (std::vector<std::string>{"Ocean", "Old"}));
}

TEST_F(ThemeFolderTest, CreatesTheFolderOnFirstSave) {
  const std::string folder = dir.File("data/themes");
  // A folder that does not exist yet lists as empty.
  EXPECT_TRUE(ThemeNames(folder).empty());
  ASSERT_TRUE(SaveTheme(folder, "First", {}));
  EXPECT_EQ(ThemeNames(folder), std::vector<std::string>{"First"});
  EXPECT_EQ(*core::ReadFile(ThemeFilePath(folder, "First")), "");
}

TEST_F(ThemeFolderTest, ErrorsNameTheFile) {
  const auto missing = LoadTheme(dir.Path(), "Nowhere");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().file, dir.File("Nowhere.cve"));
  const auto gone = DeleteTheme(dir.Path(), "Nowhere");
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().file, dir.File("Nowhere.cve"));
  std::ofstream(dir.File("a.cve")) << "";  // a file where the folder should be
  const auto blocked = SaveTheme(dir.File("a.cve"), "x", {});
  ASSERT_FALSE(blocked);
  EXPECT_NE(blocked.error().Message().find("a.cve"), std::string::npos);
}

TEST_F(ThemeFolderTest, RefusesNamesThatLeaveTheFolder) {
  // Joined to the inner folder, this name would lead to escaped.cve beside it, which is the path
  // looked at next.
  ASSERT_FALSE(SaveTheme(dir.File("inner"), "../escaped", {}));
  EXPECT_FALSE(core::FileExists(dir.File("escaped.cve")));
  std::ofstream(dir.File("keep.cve")) << "";
  EXPECT_FALSE(DeleteTheme(dir.File("inner"), "../keep"));
  EXPECT_TRUE(core::FileExists(dir.File("keep.cve")));
  EXPECT_FALSE(LoadTheme(dir.Path(), "a/b"));
}

}  // namespace
}  // namespace corvina::wizard

namespace corvina::wizard {
namespace {

TEST(InstallShippedThemes, CopiesOnceKeepingTheUsersChoices) {
  testing::TempDir shipped;
  testing::TempDir user;
  std::ofstream(shipped.File("Ocean.cve")) << "BGCOL=EAF4FB\r\n";
  std::ofstream(shipped.File("Paper.cve")) << "FONT=Georgia\r\n";
  std::ofstream(user.File("Paper.cve")) << "FONT=Mine\r\n";
  // The result counts the files copied: Ocean is new, while the user already has a Paper and keeps
  // it.
  EXPECT_EQ(InstallShippedThemes(shipped.Path(), user.Path()), 1);
  EXPECT_EQ(*core::ReadFile(user.File("Paper.cve")), "FONT=Mine\r\n");
  EXPECT_EQ(*core::ReadFile(user.File("Ocean.cve")), "BGCOL=EAF4FB\r\n");
  ASSERT_TRUE(DeleteTheme(user.Path(), "Ocean"));
  // Ocean is missing from the user's folder again, yet nothing is copied: a theme the user has
  // deleted must not come back at the next run.
  EXPECT_EQ(InstallShippedThemes(shipped.Path(), user.Path()), 0);
  EXPECT_EQ(ThemeNames(user.Path()), std::vector<std::string>{"Paper"});
}

TEST(InstallShippedThemes, TheProgramsThemesAllRead) {
  const std::string folder = std::string(CORVINA_SOURCE_DATA_DIR) + "/themes";
  const auto names = ThemeNames(folder);
  // With an empty or wrong folder the loop below would run zero times and the test would pass
  // without checking a theme.
  ASSERT_GE(names.size(), 3u);
  for (const auto& name : names) {
    auto theme = LoadTheme(folder, name);
    ASSERT_TRUE(theme) << name;
    EXPECT_TRUE(theme->BackgroundColor && theme->TextColor && theme->LinkColor && theme->Font) << name;
    // The comparison is byte for byte, so a shipped file needs the fixed key order, CR LF line
    // ends and six upper-case digits per colour. A file edited by hand to say navy, or saved with
    // bare LF, loads but fails here.
    EXPECT_EQ(SerialiseTheme(*theme), *core::ReadFile(ThemeFilePath(folder, name))) << name << " is in canonical form";
  }
}

}  // namespace
}  // namespace corvina::wizard

/*
 * Checks how page options are read from the settings, how a colour value becomes hex text, and how
 * a stored path is rewritten for the page. The settings tests write keys to a real ini file, read
 * them back through Settings, and compare the resulting PageOptions with literals or with the
 * Settings accessors. The path tests need no settings: a table pairs a path and a set of
 * PathOptions with the text expected from RewritePath.
 */
#include "generate/PageOptions.h"

#include <gtest/gtest.h>

#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "tests/generate/Support.h"
#include "tests/support/TempDir.h"

using namespace corvina;
using generate::PageOptions;
using generate::PathOptions;
using generate::RewritePath;

namespace {

// Members are built in declaration order and depend on it: the store needs the folder's path and
// the settings need the store, so keep this order.
class PageOptionsFromSettings : public ::testing::Test {
 protected:
  // Writes go to the fixture's one store and stay there, so a second Read in the same test still
  // sees keys from the first unless it overwrites them.
  PageOptions Read(std::initializer_list<std::pair<const char*, const char*>> config) {
    for (const auto& [key, value] : config) EXPECT_TRUE(store.WriteSetting("Config", key, value));
    // The document sits in /site/ while the other folder is /elsewhere, so a CurrentFolder of
    // "/site/" proves that the document's own folder was taken.
    return generate::ReadPageOptions(settings, "/site/page.cvd", "/elsewhere", measurer);
  }

  corvina::testing::TempDir dir;
  core::SettingsStore store{dir.File("corvina.ini")};
  core::Settings settings{store};
  core::FixedWidthMeasurer measurer;
};

}  // namespace

TEST_F(PageOptionsFromSettings, DefaultsWhenNoKeyIsWritten) {
  const PageOptions o = Read({});
  EXPECT_EQ(o.LineBreak, "\r\n");
  EXPECT_EQ(o.IndentUnit, "\t");
  EXPECT_TRUE(o.SizeInAlt);
  EXPECT_TRUE(o.ConvertChars);
  EXPECT_EQ(o.Layout, 0);
  EXPECT_TRUE(o.Paths.RelativePaths);
  EXPECT_FALSE(o.Paths.UnPath || o.Paths.CapFile || o.Paths.LowFile || o.Paths.UnixIze);
  EXPECT_FALSE(o.Footer.InsName || o.Footer.UseMailto || o.Footer.InsMail);
  EXPECT_FALSE(o.Shadows.NoAutoShadows || o.Shadows.NoInvert);
  EXPECT_EQ(o.Paths.CurrentFolder, "/site/") << "stored names count from the document's folder";
  EXPECT_EQ(o.Measurer, &measurer);
}

// With all three keys on, the empty line break beats "\n", and the indent is dropped although
// Fancy HTML asks for a tab.
TEST_F(PageOptionsFromSettings, NoCrLfWinsOverLfOnlyAndFancyHtml) {
  const PageOptions o = Read({{"LF only", "Yes"}, {"No CRLF", "Yes"}, {"Fancy HTML", "Yes"}});
  EXPECT_EQ(o.LineBreak, "");
  EXPECT_EQ(o.IndentUnit, "");
}

// "No-AutoShadows=x" used to drop the automatic shadows on the canvas and keep them in the
// page: the page options read their flags by their own test instead of the key's convention.
// Every flag the page reads is now read as the rest of the program reads it.
TEST_F(PageOptionsFromSettings, FlagsReadAsTheirKeysConventionSaysLikeEveryOtherReader) {
  for (const char* value : {"", "Yes", "No", "no", "x"}) {
    SCOPED_TRACE(std::string("value \"") + value + "\"");
    const PageOptions o = Read({{"LF only", value}, {"Size-In-ALT", value}, {"Fancy HTML", value},
                                {"Un-path", value}, {"Relative paths", value}, {"Cap-file", value},
                                {"Low-file", value}, {"Unix-ize", value}, {"Convert chars", value},
                                {"Ins-Name", value}, {"Use-Mailto", value}, {"Ins-Mail", value},
                                {"No-AutoShadows", value}, {"No-Invert", value}});
    // Expected values come from the Settings accessors, so the loop tests agreement between the
    // two readers, not what a value means. "No CRLF" stays unwritten here, because it would
    // override both the line break and the indent.
    EXPECT_EQ(o.LineBreak, settings.LFOnly() ? "\n" : "\r\n");
    EXPECT_EQ(o.SizeInAlt, settings.SizeInAlt());
    EXPECT_EQ(o.IndentUnit, settings.FancyHTML() ? "\t" : "");
    EXPECT_EQ(o.Paths.UnPath, settings.UnPath());
    EXPECT_EQ(o.Paths.RelativePaths, settings.RelativePaths());
    EXPECT_EQ(o.Paths.CapFile, settings.CapFile());
    EXPECT_EQ(o.Paths.LowFile, settings.LowFile());
    EXPECT_EQ(o.Paths.UnixIze, settings.UnixIze());
    EXPECT_EQ(o.ConvertChars, settings.ConvertChars());
    EXPECT_EQ(o.Footer.InsName, settings.InsName());
    EXPECT_EQ(o.Footer.UseMailto, settings.UseMailto());
    EXPECT_EQ(o.Footer.InsMail, settings.InsMail());
    EXPECT_EQ(o.Shadows.NoAutoShadows, settings.NoAutoShadows());
    EXPECT_EQ(o.Shadows.NoInvert, settings.NoInvert());
  }
  // A set-flag key holds "Yes" when on and nothing when off.
  EXPECT_TRUE(Read({{"No-AutoShadows", "x"}}).Shadows.NoAutoShadows) << "not empty: on, as the canvas reads it";
  // The loop left its keys at "x", so this call overwrites the ones whose results are checked
  // below.
  const PageOptions lf = Read({{"LF only", "Yes"}, {"Size-In-ALT", "No"}, {"Fancy HTML", "No"}, {"Layout", "4"}});
  EXPECT_EQ(lf.LineBreak, "\n");
  EXPECT_FALSE(lf.SizeInAlt);
  EXPECT_EQ(lf.IndentUnit, "");
  EXPECT_EQ(lf.Layout, 4);
}

TEST_F(PageOptionsFromSettings, UnreadableLayoutCountsAsZero) {
  EXPECT_EQ(Read({{"Layout", "wide"}}).Layout, 0);
  EXPECT_EQ(Read({{"Layout", "2"}}).Layout, 2);
}

// The author's name and mail address live in the "Setup" section, which Read does not write, so
// they are stored first. Colours are decimal text: "65280" is 0x00FF00, which is green.
TEST_F(PageOptionsFromSettings, FooterAndShadowValues) {
  ASSERT_TRUE(store.WriteSetting("Setup", "Author Name", "Ann"));
  ASSERT_TRUE(store.WriteSetting("Setup", "Mail to", "ann@example.com"));
  const PageOptions o = Read({{"Ins-Name", "Yes"}, {"Use-Mailto", "Yes"}, {"Ins-Mail", "Yes"}, {"Footer-Color", "255"},
                              {"No-AutoShadows", "Yes"}, {"Shadow-Color", "65280"}, {"No-Invert", "Yes"}});
  EXPECT_TRUE(o.Footer.InsName && o.Footer.UseMailto && o.Footer.InsMail);
  EXPECT_EQ(o.Footer.FooterColor, 255u);
  EXPECT_EQ(o.Footer.AuthorName, "Ann");
  EXPECT_EQ(o.Footer.MailTo, "ann@example.com");
  EXPECT_TRUE(o.Shadows.NoAutoShadows && o.Shadows.NoInvert);
  EXPECT_EQ(o.Shadows.ShadowColor, 65280u);
}

// Red is the lowest byte, so 0x00123456 is written as 56, 34, 12. The top byte is dropped:
// 0xFF0000FF gives "FF0000". Zero bytes keep both digits.
TEST(ColorHex, WritesRedGreenBlueAndDropsHighBits) {
  EXPECT_EQ(generate::ColorHex(0x00123456), "563412");
  EXPECT_EQ(generate::ColorHex(0xFF0000FF), "FF0000");
  EXPECT_EQ(generate::ColorHex(0), "000000");
  EXPECT_EQ(generate::ColorHex(0x00ABCDEF), "EFCDAB");
}

namespace {

// The name doubles as the test's suffix, so it must be unique and hold just letters and digits, as
// GoogleTest requires.
struct PathCase {
  const char* name;
  const char* path;
  PathOptions options;
  const char* expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
inline void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

// Starts from the PathOptions defaults and applies the named flags. "Absolute" is the odd one, as
// it switches RelativePaths off. Copying into std::string makes == compare text rather than
// pointers. A misspelt flag is ignored silently, so its case would run with the defaults.
PathOptions Paths(std::initializer_list<const char*> on) {
  PathOptions p;
  p.DocumentFileName = "/site/page.cvd";
  p.CurrentFolder = "/site/";
  for (const std::string flag : on) {
    if (flag == "Un-path") p.UnPath = true;
    if (flag == "Absolute") p.RelativePaths = false;
    if (flag == "Cap-file") p.CapFile = true;
    if (flag == "Low-file") p.LowFile = true;
    if (flag == "Unix-ize") p.UnixIze = true;
  }
  return p;
}

class RewritePathCases : public ::testing::TestWithParam<PathCase> {};

}  // namespace

TEST_P(RewritePathCases, Rewrite) {
  const PathCase& c = GetParam();
  EXPECT_EQ(RewritePath(c.path, c.options), c.expected);
}

// From /site/, reaching /other/a.gif means one step up, hence "./../other/a.gif". A drive path
// cannot be reached that way, so it becomes a file URL with the colon turned into a bar, even with
// relative paths on. Un-path ends the work early: with Cap-file also set the result is still
// "bg.gif", not upper case. The closing lambda turns the case names into test names.
INSTANTIATE_TEST_SUITE_P(
    Paths, RewritePathCases,
    ::testing::Values(
        PathCase{"SameFolderGivesTheBareName", "/site/a.gif", Paths({}), "a.gif"},
        PathCase{"SubFolderGetsDotSlash", "/site/img/a.gif", Paths({}), "./img/a.gif"},
        PathCase{"OtherFolderClimbs", "/other/a.gif", Paths({}), "./../other/a.gif"},
        PathCase{"RelativeStoredNameCountsFromTheDocument", "img/a.gif", Paths({}), "./img/a.gif"},
        PathCase{"BackSlashesOfWindowsNamesBecomeOurSeparator", "img\\a.gif", Paths({}), "./img/a.gif"},
        PathCase{"BackSlashesKeptWithoutRelativePaths", "img\\a.gif", Paths({"Absolute"}), "img\\a.gif"},
        PathCase{"UnixIzeTurnsBackSlashes", "img\\a.gif", Paths({"Unix-ize"}), "./img/a.gif"},
        PathCase{"AbsoluteLocalPathBecomesFileUrl", "/srv/a.gif", Paths({"Absolute"}), "file:///srv/a.gif"},
        PathCase{"DrivePathBecomesFileUrl", "D:\\Site\\bg.gif", Paths({"Absolute"}), "file:///D|\\Site\\bg.gif"},
        PathCase{"DrivePathUnixIzed", "D:\\Site\\bg.gif", Paths({"Absolute", "Unix-ize"}), "file:///D|/Site/bg.gif"},
        PathCase{"DrivePathOnAnotherDriveStaysAbsolute", "D:\\Site\\bg.gif", Paths({}), "file:///D|\\Site\\bg.gif"},
        PathCase{"UnPathKeepsTheFileName", "D:\\Site\\bg.gif", Paths({"Un-path"}), "bg.gif"},
        PathCase{"UnPathPosix", "/srv/img/bg.gif", Paths({"Un-path", "Cap-file"}), "bg.gif"},
        PathCase{"UnPathNeverTouchesUrls", "http://example.com/img/bg.gif", Paths({"Un-path"}),
                 "http://example.com/img/bg.gif"},
        PathCase{"UnPathNeverTouchesJavascript", "javascript:go('a/b')", Paths({"Un-path"}), "javascript:go('a/b')"},
        PathCase{"UrlsStayRelativeToNothing", "http://example.com/A.gif", Paths({}), "http://example.com/A.gif"},
        PathCase{"CapFile", "img/a.gif", Paths({"Cap-file"}), "./IMG/A.GIF"},
        PathCase{"CapFileWinsOverLowFile", "Img/A.gif", Paths({"Cap-file", "Low-file"}), "./IMG/A.GIF"},
        PathCase{"LowFile", "Img/A.GIF", Paths({"Low-file"}), "./img/a.gif"},
        PathCase{"CaseChangeReachesUrlsToo", "http://Example.com/A.gif", Paths({"Low-file"}), "http://example.com/a.gif"},
        PathCase{"MailtoStays", "mailto:ann@example.com", Paths({"Absolute"}), "mailto:ann@example.com"},
        PathCase{"EmptyStaysEmpty", "", Paths({}), ""}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

/*
 * Checks how the configuration values travel between a plain ConfigValues struct and the settings
 * store behind it. The fixture supplies a settings object and the store under it, so a test can
 * write through one and look at the raw key texts in the other. The main path is write, compare
 * each key's text, then open the same file again and read the struct back. Other tests cover the
 * limits applied on writing, the text rules of single controls, the first-run step that fills in
 * keys, and the smaller set of values read at start-up.
 */
#include "shell/ConfigValues.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Strings.h"
#include "tests/shell/ShellFixture.h"

using namespace corvina;
using namespace corvina::core;
using namespace corvina::shell;
using corvina::testing::ShellFixture;

namespace {

// Tests for the key itself, apart from its text, because a key may be stored with an empty text:
// Low-file is expected as "" below. Names are compared without regard to case.
bool HasKey(SettingsStore& store, const char* section, const char* key) {
  const auto keys = store.Keys(section);
  return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return EqualsIgnoreCase(k, key); });
}

// Every control moved away from its default.
ConfigValues Changed() {
  // BrowserFit is not set here, because it depends on whether the store was already set up and has
  // its own test further down. A control added to ConfigValues needs a line here and a row in the
  // expected table, or the round trip proves nothing about it.
  ConfigValues v;
  v.SizeInAlt = false;
  v.AutoDetect = true;
  v.AssistScaling = false;
  v.AutoThumb = false;
  v.ThumbThreshold = 55;
  v.ThumbnailWidth = 48;
  v.ThumbnailHeight = 20;
  v.UnAnimate = true;
  v.UnPath = true;
  v.UnixIze = true;
  v.RelativeCvd = false;
  v.RelativePaths = false;
  v.ConvertChars = false;
  v.FancyHTML = false;
  v.LFOnly = true;
  v.NoCRLF = true;
  v.CapFile = true;
  // Off is stored as an empty text for this key, not as "No" like the other switches.
  v.LowFile = false;
  v.AutoLoad = true;
  v.AutoSave = false;
  v.SaveTime = 25;
  v.ConfirmDel = false;
  v.Backup = false;
  v.AutoSelect = false;
  v.DefaultTextSize = 5;
  v.AuthorName = "Ann Author";
  v.MailTo = "ann@example.org";
  v.InsName = true;
  // UseMailto below holds only together with InsMail. With InsMail false the write would drop it
  // and the comparison after reading back would fail.
  v.InsMail = true;
  v.UseMailto = true;
  // Colours are stored as decimal numbers: 0x112233 is 17 * 65536 + 34 * 256 + 51 = 1122867, the
  // text expected for Footer-Color.
  v.FooterColor = 0x00112233;
  v.Browser = "chromium --new-window";
  v.AutoActivate = true;
  v.Layout = 2;
  v.NoAutoShadows = true;
  v.ShadowColor = 0x00404040;
  v.NoInvert = true;
  v.AnimatedMenus = false;
  v.Grid = true;
  v.GridSize = 16;
  v.SyncScroll = false;
  v.NavLooks = false;
  v.NoCards = true;
  return v;
}

TEST(ConfigValues, FreshStoreShowsTheDefaults) {
  ShellFixture f;
  // The whole struct is compared first, so a default that differs between the reader and the
  // struct shows up for any field operator== covers. The single checks after it fix the actual
  // numbers, which the comparison alone would let both sides change together.
  EXPECT_EQ(shell::ReadConfigValues(f.settings), shell::ConfigValues{});
  const ConfigValues v = ReadConfigValues(f.settings);
  EXPECT_TRUE(v.Backup && v.AutoSave && v.RelativePaths && v.FancyHTML && v.RelativeCvd);
  EXPECT_FALSE(v.Grid || v.AutoLoad);
  EXPECT_EQ(v.GridSize, 10);
  EXPECT_EQ(v.SaveTime, 10);
  EXPECT_EQ(v.DefaultTextSize, 3);
  EXPECT_EQ(v.ThumbThreshold, 30);
  EXPECT_EQ(v.ThumbnailWidth, 32);
}

struct KeyText {
  const char* section;
  const char* key;
  const char* text;
};

TEST(ConfigValues, EveryControlLandsUnderItsKeyAndReadsBack) {
  ShellFixture f;
  ASSERT_TRUE(shell::WriteConfigValues(f.settings, Changed()));
  // The texts are the file format: changing a key or its spelling here means that settings already
  // stored under the old one are no longer found. The author's name and mail address go to Setup
  // and the browser goes to Editors under ".htm", while the other rows belong to Config.
  const KeyText expected[] = {
      {"Config", "Size-in-ALT", "No"},       {"Config", "Auto-detect", "Yes"},
      {"Config", "Assist scaling", "No"},    {"Config", "Auto-Thumb", "No"},
      {"Config", "Thumb threshold", "55"},   {"Config", "Thumbnail width", "48"},
      {"Config", "Thumbnail height", "20"},  {"Config", "Un-Animate", "Yes"},
      {"Config", "Un-path", "Yes"},          {"Config", "Unix-ize", "Yes"},
      {"Config", "Relative-CVD", "No"},      {"Config", "Relative paths", "No"},
      {"Config", "Convert chars", "No"},     {"Config", "Fancy HTML", "No"},
      {"Config", "LF only", "Yes"},          {"Config", "No CRLF", "Yes"},
      {"Config", "Cap-file", "Yes"},         {"Config", "Low-file", ""},
      {"Config", "Auto-load", "Yes"},        {"Config", "Auto-save", "No"},
      {"Config", "Save time", "25"},         {"Config", "Confirm-Del", "No"},
      {"Config", "Backup", "No"},            {"Config", "Auto-Select", "No"},
      {"Config", "Default-TextSize", "5"},   {"Setup", "Author Name", "Ann Author"},
      {"Setup", "Mail to", "ann@example.org"}, {"Config", "Ins-Name", "Yes"},
      {"Config", "Ins-Mail", "Yes"},         {"Config", "Use-Mailto", "Yes"},
      {"Config", "Footer-Color", "1122867"}, {"Editors", ".htm", "chromium --new-window"},
      {"Config", "Auto-Activate", "Yes"},    {"Config", "Layout", "2"},
      {"Config", "No-AutoShadows", "Yes"},   {"Config", "Shadow-Color", "4210752"},
      {"Config", "No-Invert", "Yes"},        {"Config", "Animated-Menus", "No"},
      {"Config", "Grid", "Yes"},             {"Config", "Grid-Size", "16"},
      {"Config", "Sync-Scroll", "No"},       {"Config", "Nav-Looks", "No"},
      {"Config", "No cards", "Yes"},
  };
  for (const auto& e : expected) {
    EXPECT_TRUE(HasKey(f.store, e.section, e.key)) << e.key;
    EXPECT_EQ(f.store.Get(e.section, e.key), e.text) << e.key;
  }
  // A second store on the same path takes the values from the file, so values that lived only in
  // the first store's memory would be missed here.
  SettingsStore again(f.store.Path());
  Settings reread(again);
  EXPECT_EQ(shell::ReadConfigValues(reread), Changed()) << "the file reads back as written";
}

TEST(ConfigValues, WritingKeepsNumbersAndTextsWithinTheirLimits) {
  ShellFixture f;
  shell::ConfigValues v;
  v.AuthorName = std::string(40, 'a');
  // Out-of-range numbers are moved to the nearest limit and the write still succeeds: width 500
  // becomes 64, threshold 3 becomes 10, grid 50 becomes 20, text size 9 becomes 7 and layout 7
  // becomes 4.
  v.ThumbnailWidth = 500;
  v.ThumbThreshold = 3;
  v.GridSize = 50;
  v.DefaultTextSize = 9;
  v.Layout = 7;
  v.InsMail = false;
  v.UseMailto = true;
  ASSERT_TRUE(shell::WriteConfigValues(f.settings, v));
  EXPECT_EQ(f.settings.AuthorName().size(), shell::kMaxAuthorName);
  EXPECT_EQ(f.settings.ThumbnailWidth(), 64);
  EXPECT_EQ(f.settings.ThumbThreshold(), 10);
  EXPECT_EQ(f.settings.GridSize(), 20);
  EXPECT_EQ(f.settings.DefaultTextSize(), 7);
  EXPECT_EQ(f.settings.Layout(), 4);
  EXPECT_FALSE(f.settings.UseMailto()) << "a mail link needs the mail inserted";
}

TEST(ConfigValues, ControlRules) {
  // Text that is not a number ends at the lower limit, 1 for a thumbnail size and 10 for the
  // threshold, so there is no error to handle. Blanks around a number are ignored.
  EXPECT_EQ(shell::ClampThumbnailSize("70"), 64);
  EXPECT_EQ(shell::ClampThumbnailSize("0"), 1);
  EXPECT_EQ(shell::ClampThumbnailSize("abc"), 1);
  EXPECT_EQ(shell::ClampThumbnailSize(" 12 "), 12);
  EXPECT_EQ(shell::ClampThumbThreshold("x"), 10);
  EXPECT_EQ(shell::ClampThumbThreshold("5"), 10);
  EXPECT_EQ(shell::ClampThumbThreshold("250"), 100);
  EXPECT_EQ(shell::ClampThumbThreshold("45"), 45);
  // The quotes and the file placeholder go, and so do the blanks at the end. Inside the text the
  // gap stays: two spaces follow the program's path, so the result must not be compared as if the
  // spacing were normal.
  EXPECT_EQ(shell::BrowserFromAssociation("\"/usr/bin/firefox\" --new-tab \"%1\""), "/usr/bin/firefox  --new-tab");
  EXPECT_EQ(shell::BrowserFromAssociation("chromium %1 %1"), "chromium  %1") << "only the first %1 goes";
}

TEST(ConfigValues, FirstRunOkStepWritesEveryKeyWithTheDetectedBrowser) {
  ShellFixture f;
  // Stored before the first-run step, so that 12 instead of the default 10 afterwards shows that
  // the step writes back what it read.
  ASSERT_TRUE(f.settings.SetGridSize(12));
  ASSERT_TRUE(shell::RunFirstRunOkStep(f.settings, "firefox"));
  EXPECT_EQ(f.store.Get("Config", "Relative-CVD"), "Yes") << "stored explicitly by the first run";
  EXPECT_EQ(f.store.Get("Config", "Backup"), "Yes");
  EXPECT_EQ(f.store.Get("Config", "Save time"), "10");
  EXPECT_EQ(f.store.Get("Config", "Grid-Size"), "12") << "what was stored stays";
  EXPECT_EQ(f.settings.Browser(), "firefox");
  EXPECT_EQ(f.store.Get("Config", "Browser-Fit"), "Yes") << "a new user's pages fit today's browsers";
  for (const char* key : {"Size-in-ALT", "Grid", "Auto-load", "No cards", "Layout", "Nav-Looks"})
    EXPECT_TRUE(HasKey(f.store, "Config", key)) << key;
  // An empty browser name means none was detected. The step still succeeds and must not overwrite
  // the name from the first call.
  ASSERT_TRUE(shell::RunFirstRunOkStep(f.settings, ""));
  EXPECT_EQ(f.settings.Browser(), "firefox") << "no browser found keeps the one configured";
}

TEST(ConfigValues, SettingsWithoutBrowserFitKeepTheirPagesThroughTheDialog) {
  ShellFixture f;
  ASSERT_TRUE(f.store.WriteSetting("Setup", "Status", "Ok"));  // set up by an earlier version
  // The store counts as set up but has no Browser-Fit key, and that combination reads as false. On
  // a store without the status, the first-run step above ends with "Yes".
  ConfigValues v = shell::ReadConfigValues(f.settings);
  EXPECT_FALSE(v.BrowserFit);
  // Writing turns the missing key into an explicit "No", so confirming the dialog without touching
  // the switch does not change how existing pages come out.
  ASSERT_TRUE(shell::WriteConfigValues(f.settings, v));
  EXPECT_EQ(f.store.Get("Config", "Browser-Fit"), "No");
  EXPECT_FALSE(f.settings.BrowserFit());
  v.BrowserFit = true;
  ASSERT_TRUE(shell::WriteConfigValues(f.settings, v));
  EXPECT_EQ(f.store.Get("Config", "Browser-Fit"), "Yes");
  EXPECT_TRUE(shell::ReadConfigValues(f.settings).BrowserFit);
}

TEST(StartupCopies, AreReadFromTheirKeys) {
  ShellFixture f;
  EXPECT_EQ(shell::ReadStartupCopies(f.settings), shell::StartupCopies{});
  ASSERT_TRUE(f.store.WriteSetting("Config", "Grid", "Yes"));
  // The raw text is written straight to the store, since this tests how the reader treats a stored
  // number that is no usable grid size.
  ASSERT_TRUE(f.store.WriteSetting("Config", "Grid-Size", "0"));
  ASSERT_TRUE(f.store.WriteSetting("Config", "Nav-Looks", "No"));
  const StartupCopies c = ReadStartupCopies(f.settings);
  EXPECT_TRUE(c.Grid);
  EXPECT_EQ(c.GridSize, 10) << "0 reads as 10";
  EXPECT_FALSE(c.NavLooks);
}

}  // namespace

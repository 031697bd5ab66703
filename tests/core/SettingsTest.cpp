/*
 * Checks the settings file in two layers. SettingsStore keeps text values under section and key
 * names and reads and writes them through an ini file, while Settings sits on a store and gives
 * typed values with defaults. Between them, flag conventions decide which stored text means on.
 * The tests work on files in a temporary folder and often write through one layer and read through
 * the other, so a key name or a text form that changes on one side shows up.
 */
#include "core/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "core/FileIO.h"
#include "core/SettingsStore.h"
#include "tests/support/TempDir.h"

using namespace corvina::core;
using corvina::testing::TempDir;

// The values hold line breaks, quotes, outer blanks, backslashes, equals signs and brackets, which
// would break the file's own syntax if written raw. Reading through a second store proves that
// they came from the file and not from the memory of the first.
TEST(SettingsStore, ValuesRoundTripThroughTheFile) {
  TempDir dir;
  const std::string path = dir.File("corvina.ini");
  {
    SettingsStore store(path);
    ASSERT_TRUE(store.WriteSetting("History", "List", "/a/b.cvd   |  [ B ]\r\n/c/d.cvd   |  [ D ]"));
    ASSERT_TRUE(store.WriteSetting("Editors", ".htm", "chromium --new-window \"%1\""));
    ASSERT_TRUE(store.WriteSetting("Setup", "Author Name", "  Ann \\ Bo = x  "));
    ASSERT_TRUE(store.WriteSetting("Odd", "key=with[brackets]", "v"));
  }
  SettingsStore again(path);
  EXPECT_EQ(again.Get("History", "List"), "/a/b.cvd   |  [ B ]\r\n/c/d.cvd   |  [ D ]");
  EXPECT_EQ(again.Get("Editors", ".htm"), "chromium --new-window \"%1\"");
  EXPECT_EQ(again.Get("Setup", "Author Name"), "  Ann \\ Bo = x  ") << "blanks and escapes survive";
  EXPECT_EQ(again.Get("Odd", "key=with[brackets]"), "v");
  EXPECT_EQ(again.Get("Setup", "Never written"), "");
}

// A lookup ignores case in both section and key. Writing an empty value keeps the key in the list,
// so the count stays at two.
TEST(SettingsStore, NamesMatchWithoutRegardToCase) {
  TempDir dir;
  SettingsStore store(dir.File("c.ini"));
  ASSERT_TRUE(store.WriteSetting("Config", "Size-in-ALT", "No"));
  ASSERT_TRUE(store.WriteSetting("config", "Nav-Looks", "Yes"));
  EXPECT_EQ(store.Get("CONFIG", "Size-In-ALT"), "No");
  EXPECT_EQ(store.Get("Config", "Nav-looks"), "Yes");
  ASSERT_TRUE(store.WriteSetting("Config", "SIZE-IN-alt", ""));
  EXPECT_EQ(store.Keys("Config").size(), 2u) << "rewriting in another case keeps one key";
  EXPECT_EQ(store.Sections().size(), 1u);
}

// Both stores are open before the first write, so a Get has to notice that the file changed since
// its store was made.
TEST(SettingsStore, ChangesByAnotherProcessAreSeen) {
  TempDir dir;
  const std::string path = dir.File("c.ini");
  SettingsStore a(path), b(path);
  ASSERT_TRUE(a.WriteSetting("Config", "Grid", "Yes"));
  EXPECT_EQ(b.Get("Config", "Grid"), "Yes");
  ASSERT_TRUE(b.WriteSetting("Config", "Grid", "No"));
  EXPECT_EQ(a.Get("Config", "Grid"), "No");
}

// A plain file stands where the folder should be, so creating the settings file fails whatever
// rights the user running the test has.
TEST(SettingsStore, UnwritableFileFailsWithTheKeyMessageAndKeepsValues) {
  TempDir dir;
  std::ofstream(dir.File("notafolder")) << "x";
  SettingsStore store(dir.File("notafolder/corvina.ini"));
  auto w = store.WriteSetting("Config", "Grid", "Yes");
  ASSERT_FALSE(w);
  EXPECT_EQ(w.error().code, ErrorCode::KeyCreate);
  EXPECT_NE(w.error().detail.find("Cannot create key: "), std::string::npos);
  EXPECT_NE(w.error().detail.find("[Config]"), std::string::npos);
  EXPECT_EQ(store.Get("Config", "Grid"), "") << "a failed write changes nothing";
}

// A backslash in a section name marks a sub-section, so deleting "cards" also takes "Cards\Old",
// but leaves "Config", which merely starts with the same letter.
TEST(SettingsStore, DeleteSectionTakesItsSubSections) {
  TempDir dir;
  SettingsStore store(dir.File("c.ini"));
  ASSERT_TRUE(store.WriteSetting("Cards", "5", "x"));
  ASSERT_TRUE(store.WriteSetting("Cards\\Old", "7", "x"));
  ASSERT_TRUE(store.WriteSetting("Config", "Grid", "Yes"));
  ASSERT_TRUE(store.DeleteSection("cards"));
  EXPECT_EQ(store.Get("Cards", "5"), "");
  EXPECT_EQ(store.Get("Cards\\Old", "7"), "");
  EXPECT_EQ(store.Get("Config", "Grid"), "Yes");
}

// Lines before the first section, comments and lines without an equals sign are dropped. "[a]"
// continues section A because names ignore case, and the unclosed "[B" opens nothing, which leaves
// one section with k and k2.
TEST(SettingsStore, ParserSkipsJunkLines) {
  auto sections = SettingsStore::Parse("junk\n=x\n[A]\n; comment\nk=v\r\nnovalue\n[a]\nk2=w\n[B\n");
  ASSERT_EQ(sections.size(), 1u);
  ASSERT_EQ(sections[0].entries.size(), 2u);
  EXPECT_EQ(sections[0].entries[0].value, "v");
  EXPECT_EQ(sections[0].entries[1].value, "w");
}

// CORVINA_CONFIG names the whole file, while XDG_CONFIG_HOME names a folder under which
// corvina/corvina.ini is added. The first has to be cleared before the second can be checked.
TEST(SettingsStore, ConfigOverrideNamesTheFile) {
  setenv("CORVINA_CONFIG", "/some/where/test.ini", 1);
  EXPECT_EQ(SettingsStore::DefaultPath(), "/some/where/test.ini");
  unsetenv("CORVINA_CONFIG");
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(SettingsStore::DefaultPath(), "/cfg/corvina/corvina.ini");
  unsetenv("XDG_CONFIG_HOME");
}

struct FlagCase {
  FlagConvention convention;
  const char* stored;
  bool on;
};
inline void PrintTo(const FlagCase& c, std::ostream* os) { *os << static_cast<int>(c.convention) << ":\"" << c.stored << "\""; }


class FlagConventions : public ::testing::TestWithParam<FlagCase> {};

TEST_P(FlagConventions, ReadAsTheConventionSays) {
  EXPECT_EQ(ReadFlag(GetParam().stored, GetParam().convention), GetParam().on) << "\"" << GetParam().stored << "\"";
}

// The comparison is exact: "no" is not "No" and "yes" is not "Yes". The same text can mean
// opposite things, as "No" is on for SetFlag and off for UnlessNo, so a key must be read with the
// convention it was written with.
INSTANTIATE_TEST_SUITE_P(
    Table, FlagConventions,
    ::testing::Values(FlagCase{FlagConvention::SetFlag, "", false}, FlagCase{FlagConvention::SetFlag, "Yes", true},
                      FlagCase{FlagConvention::SetFlag, "No", true},  // not empty
                      FlagCase{FlagConvention::SetFlagYes, "No", false},
                      FlagCase{FlagConvention::UnlessNo, "", true}, FlagCase{FlagConvention::UnlessNo, "No", false},
                      FlagCase{FlagConvention::UnlessNo, "no", true},
                      FlagCase{FlagConvention::OnlyYes, "", false}, FlagCase{FlagConvention::OnlyYes, "Yes", true},
                      FlagCase{FlagConvention::OnlyYes, "yes", false},
                      FlagCase{FlagConvention::EmptyOn, "", true}, FlagCase{FlagConvention::EmptyOn, "No", false},
                      FlagCase{FlagConvention::EmptyOn, "Yes", false}));

// Off under SetFlag has to be written as an empty text, since "No" would read back as on. EmptyOn
// is the reverse: there the empty text is on.
TEST(Settings, WrittenFlagsReadBackUnderEveryConvention) {
  for (auto c : {FlagConvention::SetFlag, FlagConvention::SetFlagYes, FlagConvention::UnlessNo,
                 FlagConvention::OnlyYes, FlagConvention::EmptyOn})
    for (bool on : {false, true}) EXPECT_EQ(ReadFlag(WriteFlag(on, c), c), on);
  EXPECT_EQ(WriteFlag(false, FlagConvention::SetFlag), "");
  EXPECT_EQ(WriteFlag(false, FlagConvention::UnlessNo), "No");
  EXPECT_EQ(WriteFlag(true, FlagConvention::EmptyOn), "");
}

// Nothing has been written yet, so each accessor must supply its default from a missing key.
TEST(Settings, FreshStoreHasTheDefaults) {
  TempDir dir;
  SettingsStore store(dir.File("fresh.ini"));
  Settings s(store);
  EXPECT_TRUE(s.Backup());
  EXPECT_TRUE(s.AutoSave());
  EXPECT_TRUE(s.RelativePaths());
  EXPECT_TRUE(s.FancyHTML());
  EXPECT_TRUE(s.SizeInAlt());
  EXPECT_TRUE(s.ConvertChars());
  EXPECT_FALSE(s.Grid());
  EXPECT_FALSE(s.AutoLoad());
  EXPECT_FALSE(s.NoCards());
  EXPECT_EQ(s.GridSize(), 10);
  EXPECT_EQ(s.SaveTime(), 10);
  EXPECT_EQ(s.DefaultTextSize(), 3);
  EXPECT_EQ(s.ThumbThreshold(), 30);
  EXPECT_EQ(s.ThumbnailWidth(), 32);
  EXPECT_EQ(s.Layout(), 0);
  EXPECT_EQ(s.HistoryCurrent(), -1);
  EXPECT_TRUE(s.RelativeCvdChecked());
  EXPECT_FALSE(s.RelativeCvd()) << "users act only on an explicit Yes";
}

TEST(Settings, UnreadableNumbersReadAsTheirDefaults) {
  TempDir dir;
  SettingsStore store(dir.File("n.ini"));
  Settings s(store);
  ASSERT_TRUE(store.WriteSetting("Config", "Grid-Size", "0"));
  EXPECT_EQ(s.GridSize(), 10) << "0 reads as 10";
  ASSERT_TRUE(store.WriteSetting("Config", "Grid-Size", "12"));
  EXPECT_EQ(s.GridSize(), 12);
  ASSERT_TRUE(store.WriteSetting("Config", "Save time", "soon"));
  EXPECT_EQ(s.SaveTime(), 10);
  ASSERT_TRUE(store.WriteSetting("Config", "Default-TextSize", "9"));
  EXPECT_EQ(s.DefaultTextSize(), 3);
  // As an unsigned 32-bit number, -16777216 is 4294967296 - 16777216 = 4278190080, which is
  // 0xFF000000.
  ASSERT_TRUE(store.WriteSetting("Config", "Shadow-Color", "-16777216"));
  EXPECT_EQ(s.ShadowColor(), 0xFF000000u) << "negative colours are two's complement";
  ASSERT_TRUE(s.SetFooterColor(0x00FF8040));
  EXPECT_EQ(store.Get("Config", "Footer-Color"), std::to_string(0x00FF8040));
}

TEST(Settings, AccessorsWriteTheirKeys) {
  TempDir dir;
  SettingsStore store(dir.File("w.ini"));
  Settings s(store);
  ASSERT_TRUE(s.SetSizeInAlt(false));
  EXPECT_EQ(store.Get("Config", "Size-in-ALT"), "No");
  ASSERT_TRUE(s.SetGrid(false));
  EXPECT_EQ(store.Get("Config", "Grid"), "No");
  ASSERT_TRUE(s.SetAutoLoad(true));
  EXPECT_EQ(store.Get("Config", "Auto-load"), "Yes");
  ASSERT_TRUE(s.SetRelativeCvd(true));
  EXPECT_EQ(store.Get("Config", "Relative-CVD"), "Yes");
  ASSERT_TRUE(s.SetEditor(".gif", "gimp %1"));
  EXPECT_EQ(s.Editor(".GIF"), "gimp %1") << "extension keys match without case";
  ASSERT_TRUE(s.DisableCard(5));
  EXPECT_TRUE(s.CardDisabled(5));
  ASSERT_TRUE(s.EnableAllCards());
  EXPECT_FALSE(s.CardDisabled(5));
  // Enabling all cards clears the entry of card 5 and leaves "ALL" as the section's one key.
  EXPECT_EQ(store.Keys("Cards"), std::vector<std::string>{"ALL"});
}

// The insert reports false for a pair that is already in the set, which is how a double entry is
// caught.
TEST(Settings, EveryKeyIsListedOnce) {
  std::set<std::string> seen;
  for (const auto& k : Settings::AllKeys()) {
    const std::string id = std::string(k.section) + "/" + k.key;
    EXPECT_TRUE(seen.insert(id).second) << id << " listed twice";
  }
  EXPECT_TRUE(seen.count("Config/Relative-CVD"));
  EXPECT_TRUE(seen.count("Config/LIC Server"));
  EXPECT_TRUE(seen.count("Setup/RunOne"));
}

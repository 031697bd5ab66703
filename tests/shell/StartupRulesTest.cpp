/*
 * Checks what is decided when the program starts: which document opens, which first-run steps are
 * still due, and how the splash and its notice are timed. An argument wins; without one,
 * AutoLoadPath reads the switch, the index and the list from the settings, picks an entry and
 * returns the path before its bar. An empty result means that no document is opened this way. The
 * timing functions receive their times as arguments, so these tests never wait.
 */
#include "shell/StartupRules.h"

#include <gtest/gtest.h>

#include "tests/shell/ShellFixture.h"

using namespace corvina;
using namespace corvina::core;
using namespace corvina::shell;
using corvina::testing::ShellFixture;

namespace {

// The middle entry has a blank in its path and a bar in its title, so a split at blanks or at the
// last bar would give a wrong path.
const char* kThreeEntries =
    "/site/a.cvd   |  [ A ]\r\n/site/b c.cvd   |  [ B | C ]\r\n/site/last.cvd   |  [ Last ]";

TEST(HistoryList, EntriesSplitAtLineBreaksAndNameTheTextBeforeTheBar) {
  const auto entries = shell::SplitHistoryList(std::string(kThreeEntries) + "\r\n\r\n");
  ASSERT_EQ(entries.size(), 3u) << "empty lines are not entries";
  EXPECT_EQ(shell::HistoryEntryPath(entries[1]), "/site/b c.cvd");
  EXPECT_EQ(shell::HistoryEntryPath("  /x.cvd  "), "/x.cvd") << "an entry without a bar is a path";
  EXPECT_EQ(shell::SplitHistoryList("/a.cvd\n/b.cvd").size(), 2u) << "a lone LF separates too";
  EXPECT_TRUE(shell::SplitHistoryList("").empty());
}

struct AutoLoadCase {
  const char* name;
  const char* autoLoad;
  const char* current;
  const char* list;
  const char* expected;
};
inline void PrintTo(const AutoLoadCase& c, std::ostream* os) { *os << c.name; }

class AutoLoad : public ::testing::TestWithParam<AutoLoadCase> {};

TEST_P(AutoLoad, PicksTheEntry) {
  ShellFixture f;
  const auto& c = GetParam();
  ASSERT_TRUE(f.store.WriteSetting("Config", "Auto-load", c.autoLoad));
  // An empty value leaves the key unwritten, so that case covers a missing key, which reads as -1,
  // and not a key with empty text.
  if (*c.current) {
    ASSERT_TRUE(f.store.WriteSetting("History", "Current", c.current));
  }
  ASSERT_TRUE(f.store.WriteSetting("History", "List", c.list));
  EXPECT_EQ(shell::AutoLoadPath(f.settings), c.expected);
}

// Index 5 in a list of three opens the last entry, but a negative index opens nothing. The switch
// has to be "Yes" itself; a text that merely begins like it leaves auto-load off.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoLoad,
    ::testing::Values(AutoLoadCase{"first", "Yes", "0", kThreeEntries, "/site/a.cvd"},
                      AutoLoadCase{"beyond_the_end_opens_the_last", "Yes", "5", kThreeEntries, "/site/last.cvd"},
                      AutoLoadCase{"current_absent_reads_minus_one", "Yes", "", kThreeEntries, ""},
                      AutoLoadCase{"negative", "Yes", "-1", kThreeEntries, ""},
                      AutoLoadCase{"switched_off", "", "1", kThreeEntries, ""},
                      AutoLoadCase{"only_Yes_switches_it_on", "yes please", "1", kThreeEntries, ""},
                      AutoLoadCase{"empty_list", "Yes", "0", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartupDocument, TheArgumentWinsOverAutoLoad) {
  ShellFixture f;
  ASSERT_TRUE(f.store.WriteSetting("Config", "Auto-load", "Yes"));
  ASSERT_TRUE(f.store.WriteSetting("History", "Current", "0"));
  ASSERT_TRUE(f.store.WriteSetting("History", "List", kThreeEntries));
  EXPECT_EQ(shell::StartupDocumentPath({"/given.cvd"}, f.settings), "/given.cvd");
  // Without an argument the stored index 0 selects the first entry.
  EXPECT_EQ(shell::StartupDocumentPath({}, f.settings), "/site/a.cvd");
}

TEST(FirstRun, StepsAreDueUntilTheirKeysAreWritten) {
  ShellFixture f;
  // Each flag hangs on its own key: the setup status clears the first, and the run mark written
  // afterwards clears the second.
  EXPECT_EQ(shell::PendingFirstRunSteps(f.settings), (shell::FirstRunSteps{true, true}));
  ASSERT_TRUE(f.settings.SetSetupStatus("Ok"));
  EXPECT_EQ(shell::PendingFirstRunSteps(f.settings), (shell::FirstRunSteps{false, true}));
  ASSERT_TRUE(f.settings.SetRunOne("No"));
  EXPECT_EQ(shell::PendingFirstRunSteps(f.settings), (shell::FirstRunSteps{false, false}));
}

}  // namespace

TEST(SplashTiming, TheAboutNoticeScrollsPausesAndScrollsAgain) {
  // The notice moves one pixel per step, so a height of 10 scrolls for ten steps. It then rests at
  // 0 for the pause, after which the cycle starts over: two steps past the pause the position is
  // 2.
  const int height = 10;
  const int64_t step = shell::kNoticeStepMs;
  const struct {
    const char* name;
    int64_t elapsed;
    shell::NoticePosition at;
  } cases[] = {
      {"just opened", 0, {0, false}},
      {"within the first step", step - 1, {0, false}},
      {"after three steps", 3 * step, {3, false}},
      {"the last pixel", 10 * step - 1, {9, false}},
      {"gone by: in place, pausing", 10 * step, {0, true}},
      {"end of the pause", 10 * step + shell::kNoticePauseMs - 1, {0, true}},
      {"scrolling again", 10 * step + shell::kNoticePauseMs + 2 * step, {2, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::NoticePositionAt(c.elapsed, height), c.at) << c.name;
  EXPECT_EQ(shell::NoticePositionAt(5000, 0), (shell::NoticePosition{0, false})) << "nothing to scroll";
}

TEST(SplashTiming, TheSplashClosesSevenSecondsAfterItOpened) {
  // The arguments are the opening time and the present time. Opened at 1000, the splash is due to
  // close at 8000, so 7999 leaves 1.
  EXPECT_EQ(shell::SplashRemainingMs(1000, 1000), 7000);
  EXPECT_EQ(shell::SplashRemainingMs(1000, 7999), 1);
  EXPECT_EQ(shell::SplashRemainingMs(1000, 8000), 0);
  // Long past the end the remainder stays 0 and does not go negative.
  EXPECT_EQ(shell::SplashRemainingMs(1000, 90000), 0);
}

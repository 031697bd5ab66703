/*
 * Checks the list of recent documents: the text of an entry, adding to the list, its form in the
 * settings, and the rules of its dialog. AddHistoryEntry first cuts the list to its newest 30
 * entries, moving the selection along, then compares the new path with the selected entry only. A
 * match replaces that entry; otherwise the document is appended and selected. AddHistory does this
 * on the stored list, kept as lines joined by CR LF beside the index of the selection. Saving and
 * loading reach it through a hook in the file context.
 */
#include "shell/History.h"

#include <gtest/gtest.h>

#include "shell/StartupRules.h"
#include "tests/shell/ShellFixture.h"

using namespace corvina;
using namespace corvina::core;
using namespace corvina::shell;
using corvina::testing::ShellFixture;

namespace {

// Entries are numbered from p0, so the names left after a cut show how many were dropped. The
// selection is stored unchecked, which lets tests pass one outside the list.
HistoryList ListOf(int count, int current) {
  HistoryList list;
  for (int i = 0; i < count; ++i) list.Entries.push_back(HistoryEntryText("/site/p" + std::to_string(i) + ".cvd", "P"));
  list.Current = current;
  return list;
}

TEST(History, EntryTextIsPathThreeBlanksBarAndBracketedTitle) {
  EXPECT_EQ(shell::HistoryEntryText("/site/a.cvd", "My page"), "/site/a.cvd   |  [ My page ]");
  // The path ends at the first bar, less the blanks before it, so a bar inside the title does no
  // harm.
  EXPECT_EQ(shell::HistoryEntryPath(shell::HistoryEntryText("/site/a b.cvd", "x | y")), "/site/a b.cvd");
  EXPECT_EQ(shell::MissingHistoryPageText("/site/gone.cvd"),
            "The page /site/gone.cvd cannot be found; it may have been moved or deleted.");
}

TEST(History, SavingTheSelectedDocumentAgainReplacesItsEntryWithTheNewTitle) {
  shell::HistoryList list = AddHistoryEntry({}, "/site/a.cvd", "First");
  list = shell::AddHistoryEntry(list, "/site/a.cvd", "Second");
  ASSERT_EQ(list.Entries.size(), 1u);
  EXPECT_EQ(list.Entries[0], "/site/a.cvd   |  [ Second ]");
  EXPECT_EQ(list.Current, 0);
}

TEST(History, AnotherDocumentIsAppendedAndSelected) {
  shell::HistoryList list = AddHistoryEntry(ListOf(3, 0), "/site/new.cvd", "New");
  ASSERT_EQ(list.Entries.size(), 4u);
  EXPECT_EQ(shell::HistoryEntryPath(list.Entries[3]), "/site/new.cvd");
  EXPECT_EQ(list.Current, 3);
}

TEST(History, OnlyTheSelectedEntryIsReplacedSoAnUnselectedOneIsRepeated) {
  // The list is matched against its selection, not searched.
  shell::HistoryList list = AddHistoryEntry(ListOf(3, 2), "/site/p0.cvd", "Again");
  ASSERT_EQ(list.Entries.size(), 4u);
  EXPECT_EQ(list.Current, 3);
}

TEST(History, PathsCompareExactlyAsTheFileSystemDoes) {
  shell::HistoryList list = AddHistoryEntry(ListOf(1, 0), "/site/P0.cvd", "Upper");
  EXPECT_EQ(list.Entries.size(), 2u) << "names differing in case are different files here";
  // Blanks around the path are removed before the comparison, so this matches the selected entry
  // and replaces it.
  list = shell::AddHistoryEntry(ListOf(1, 0), "  /site/p0.cvd ", "Trimmed");
  EXPECT_EQ(list.Entries.size(), 1u);
}

TEST(History, AFullListGainsAThirtyFirstEntryAndTheNextNewOneDropsTheOldest) {
  // The cut comes before the append, so 30 entries pass uncut and grow to 31. The next call cuts
  // 31 to 30, losing p0, and appends again: the size stays 31 and the last index 30.
  shell::HistoryList list = ListOf(30, 29);
  list = shell::AddHistoryEntry(list, "/site/thirty-one.cvd", "31");
  ASSERT_EQ(list.Entries.size(), 31u);
  EXPECT_EQ(list.Current, 30);
  list = shell::AddHistoryEntry(list, "/site/thirty-two.cvd", "32");
  ASSERT_EQ(list.Entries.size(), 31u);
  EXPECT_EQ(shell::HistoryEntryPath(list.Entries.front()), "/site/p1.cvd") << "the oldest went";
  EXPECT_EQ(shell::HistoryEntryPath(list.Entries.back()), "/site/thirty-two.cvd");
  EXPECT_EQ(list.Current, 30);
}

TEST(History, TheSelectionFollowsItsEntryWhenTheTopIsDropped) {
  shell::HistoryList list = ListOf(33, 5);  // three too many: entries 0..2 go, the selection becomes 2
  list = shell::AddHistoryEntry(list, "/site/p5.cvd", "Kept");
  // After the cut, p5 sits at index 2, which is the selection, so it is replaced and nothing is
  // appended.
  ASSERT_EQ(list.Entries.size(), 30u);
  EXPECT_EQ(list.Current, 2);
  EXPECT_EQ(list.Entries[2], "/site/p5.cvd   |  [ Kept ]");

  // Index 1 is among the three entries cut, so p1 is appended although it had been selected: 30 +
  // 1 = 31.
  list = shell::AddHistoryEntry(ListOf(33, 1), "/site/p1.cvd", "Dropped");
  EXPECT_EQ(list.Entries.size(), 31u) << "a dropped selection matches nothing";
  EXPECT_EQ(list.Current, 30);
}

TEST(History, StoredListSurvivesARoundTripWithCrLf) {
  ShellFixture f;
  ASSERT_TRUE(shell::AddHistory(f.settings, "a.cvd", "A", "/site"));
  ASSERT_TRUE(shell::AddHistory(f.settings, "/other/b.cvd", "B", "/site"));
  EXPECT_EQ(f.settings.HistoryList(), "/site/a.cvd   |  [ A ]\r\n/other/b.cvd   |  [ B ]") << "relative paths are made full";
  EXPECT_EQ(f.settings.HistoryCurrent(), 1);
  ASSERT_TRUE(shell::ClearHistory(f.settings));
  EXPECT_EQ(f.settings.HistoryList(), "");
  // Cleared means no selection, which is -1; 0 would name a first entry.
  EXPECT_EQ(f.settings.HistoryCurrent(), -1);
}

TEST(History, SaveAndLoadAddTheDocumentButScratchCopiesDoNot) {
  ShellFixture f;
  auto ctx = f.Context();
  // A failing ASSERT leaves only this lambda; the save or load that called it goes on.
  ctx.hooks.addHistory = [&](const std::string& path, const std::string& title) {
    ASSERT_TRUE(shell::AddHistory(f.settings, path, title, f.workFolder));
  };
  f.doc.SetTitle("One");
  ASSERT_TRUE(SaveDocument(f.doc, f.Work("page.cvd"), ctx));
  f.doc.SetTitle("Two");
  ASSERT_TRUE(SaveDocument(f.doc, f.Work("page.cvd"), ctx));
  // This copy in the program folder must leave the list alone. The next check compares the whole
  // list, so an extra entry would show.
  ASSERT_TRUE(SaveDocument(f.doc, f.Home("page.cvz"), ctx));
  EXPECT_EQ(shell::SplitHistoryList(f.settings.HistoryList()), std::vector<std::string>{f.Work("page.cvd") + "   |  [ Two ]"});

  // WriteDocument makes a context of its own without the hook, so writing this file adds nothing;
  // the second entry comes from the load below.
  const std::string other = f.WriteDocument("other.cvd", 1, "Other");
  ASSERT_EQ(LoadDocument(f.doc, other, ctx).outcome, LoadOutcome::Loaded);
  const auto entries = shell::SplitHistoryList(f.settings.HistoryList());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1], other + "   |  [ Other ]");
  EXPECT_EQ(f.settings.HistoryCurrent(), 1);
}

// The expected button states for one list size and selection, once when the dialog opens and once
// after a click in the list.
struct ButtonCase {
  const char* name;
  int count;
  int selected;
  HistoryButtons onShow;
  HistoryButtons onClick;
};
inline void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class HistoryButtonRules : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(HistoryButtonRules, FollowTheSelection) {
  const auto& c = GetParam();
  // The two rules part ways for a list of one: its entry is selected on opening, but Open waits
  // for a click. Previous needs an entry above the selection and Next one below it; with selection
  // -1 all three stay off.
  EXPECT_EQ(shell::HistoryButtonsOnShow(c.count, c.selected), c.onShow);
  EXPECT_EQ(shell::HistoryButtonsOnClick(c.count, c.selected), c.onClick);
}

// {Previous, Next, Open}
INSTANTIATE_TEST_SUITE_P(
    Dialog, HistoryButtonRules,
    ::testing::Values(ButtonCase{"Empty", 0, -1, {false, false, false}, {false, false, false}},
                      ButtonCase{"OneEntryNeedsAClick", 1, 0, {false, false, false}, {false, false, true}},
                      ButtonCase{"FirstOfThree", 3, 0, {false, true, true}, {false, true, true}},
                      ButtonCase{"MiddleOfThree", 3, 1, {true, true, true}, {true, true, true}},
                      ButtonCase{"LastOfThree", 3, 2, {true, false, true}, {true, false, true}},
                      ButtonCase{"NothingSelected", 3, -1, {false, false, false}, {false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(History, TheDialogSelectsTheStoredEntryClampedToTheLast) {
  EXPECT_EQ(shell::HistorySelectionOnShow(ListOf(3, 1)), 1);
  // Index 9 in a list of three becomes 2, the last one. An empty list has no last entry, so its
  // stored 0 becomes -1.
  EXPECT_EQ(shell::HistorySelectionOnShow(ListOf(3, 9)), 2);
  EXPECT_EQ(shell::HistorySelectionOnShow(ListOf(3, -1)), -1);
  EXPECT_EQ(shell::HistorySelectionOnShow(ListOf(0, 0)), -1);
}

}  // namespace

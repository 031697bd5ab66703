/*
 * Exercises the commands that arrange areas on a page: the context menu, deletion, alignment,
 * replication, effects, transparency and colours. A typical test adds areas through the builder,
 * which returns their numbers starting at 1, selects some through the design state, runs one
 * command and reads the document back. Number 0 means no area under the point. Moves and copies
 * must not land on another area, and a refused command leaves the document and its pending undo
 * step as they were. Questions to the user go to a scripted prompter, so a test can queue the
 * answer and count what was asked.
 */
#include "design/Arrangement.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/Document.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "tests/support/CaseName.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"

namespace corvina::design {
using namespace corvina::core;
namespace {

using testing::DocumentBuilder;

// The order of the members matters: the store needs the folder's path, the settings need the
// store, and the design state and the builder need the document. Destruction runs the other way
// round, so the folder outlives the store that writes into it.
struct Fixture {
  testing::TempDir dir;
  SettingsStore store{dir.File("corvina.ini")};
  Settings settings{store};
  ScriptedPrompter prompter;
  Document doc;
  DesignState state{doc};
  DocumentBuilder b{doc};

  // Replaces the selection instead of adding to it, so a test can call it again without leftovers.
  void Select(std::initializer_list<int> areas) {
    state.SelectNone();
    for (int n : areas) state.SetSelected(n, true);
  }
};

// ---- the context menu ---------------------------------------------------------------------

using M = MenuItem;

// Turns the menu's flags into a set, so that a whole menu is compared at once and an unexpected
// extra item fails as surely as a missing one. The index is cast straight to MenuItem, so the enum
// values have to run from 0 in the order of the flags.
std::set<M> VisibleItems(const ContextMenuModel& m) {
  std::set<M> out;
  for (int i = 0; i < kMenuItemCount; ++i)
    if (m.Visible[static_cast<size_t>(i)]) out.insert(static_cast<M>(i));
  return out;
}

// The menu of the bare page: nothing under the point and nothing selected.
const std::set<M> kPageItems{M::PageTitle, M::MetaInformation, M::Sep1,  M::TextColors,
                             M::Background, M::Sep2,          M::Sep11, M::InfoCards};
// The items common to the single-area cases. Text and form areas add their own through With.
const std::set<M> kOneAreaItems{M::SpecialEffects, M::Sep10,      M::Delete,     M::Sep3,     M::AlignLeft,
                                M::AlignCenter,    M::AlignRight, M::Sep6,       M::Replicate, M::Sep8,
                                M::ViewHtmlSource, M::Sep11,      M::InfoCards};

// The base comes in by value, so the shared constants stay unchanged for the other cases.
std::set<M> With(std::set<M> base, std::initializer_list<M> more) {
  base.insert(more);
  return base;
}

// One menu situation. The captions are checked even when their item is hidden, which is why a bare
// page still expects "&Delete this " and "Text Options".
struct MenuCase {
  const char* name;
  std::function<int(Fixture&)> arrange;  // returns the area under the point
  std::set<M> visible;
  std::string deleteCaption;
  std::string optionsCaption;
  std::string transparencyCaption = "Toggle transparency";
};

class ContextMenuTest : public ::testing::TestWithParam<MenuCase> {};

// The area is arranged in a fresh fixture before the menu is built, since the result depends on
// both the selection and the area under the point.
TEST_P(ContextMenuTest, ItemsAndCaptions) {
  Fixture f;
  const MenuCase& c = GetParam();
  const int atPoint = c.arrange(f);
  const ContextMenuModel m = BuildContextMenu(f.state, atPoint);
  EXPECT_EQ(VisibleItems(m), c.visible);
  EXPECT_EQ(m.DeleteCaption, c.deleteCaption);
  EXPECT_EQ(m.OptionsCaption, c.optionsCaption);
  EXPECT_EQ(m.TransparencyCaption, c.transparencyCaption);
  EXPECT_FALSE(m.Shows(M::PageWizard));
}

INSTANTIATE_TEST_SUITE_P(
    Arrangement, ContextMenuTest,
    ::testing::Values(
        MenuCase{"FreePageNothingSelected", [](Fixture& f) {
                   f.b.Text({20, 20, 100, 60});
                   return 0;
                 }, kPageItems, "&Delete this ", "Text Options"},
        MenuCase{"ImageWithFile", [](Fixture& f) {
                   // The caption shows just the file name: the part before the bar, without its
                   // folders. "/some/folder/logo.gif|alt" gives logo.gif.
                   const int n = f.b.Image({20, 20, 100, 60}, "/some/folder/logo.gif|alt");
                   f.Select({n});
                   return n;
                 }, kOneAreaItems, "&Delete this Image [logo.gif]", "Image Options"},
        MenuCase{"ImageWithoutFile", [](Fixture& f) {
                   const int n = f.b.Image({20, 20, 100, 60}, "");
                   f.Select({n});
                   return n;
                 }, kOneAreaItems, "&Delete this Image [-none-]", "Image Options"},
        MenuCase{"EmbedWithWindowsPath", [](Fixture& f) {
                   // A backslash also ends a folder, so a Windows path is shortened in the same
                   // way.
                   const int n = f.b.Embed({20, 20, 100, 60}, "c:\\media\\tune.mid|no embed");
                   f.Select({n});
                   return n;
                 }, kOneAreaItems, "&Delete this Embeded-object [tune.mid]", "Embeded-object Options"},
        MenuCase{"FormattedText", [](Fixture& f) {
                   const int n = f.b.Text({20, 20, 100, 60});
                   f.Select({n});
                   return n;
                 }, With(kOneAreaItems, {M::ToolOptions, M::ToggleTransparency, M::ConvertToImage, M::Sep4}),
                 "&Delete this Text", "Background Color of this Text"},
        MenuCase{"CustomHtmlHasNoConversion", [](Fixture& f) {
                   // Custom HTML is of the text kind but is not offered conversion to an image,
                   // unlike formatted text and lists.
                   const int n = f.b.Add(KindText, SubCustomHTML, {20, 20, 100, 60});
                   f.Select({n});
                   return n;
                 }, With(kOneAreaItems, {M::ToolOptions, M::ToggleTransparency, M::Sep4}),
                 "&Delete this Custom HTML/Java", "Background Color of this Custom HTML/Java"},
        MenuCase{"NumberedList", [](Fixture& f) {
                   const int n = f.b.Add(KindText, SubNumbered, {20, 20, 100, 60});
                   f.Select({n});
                   return n;
                 }, With(kOneAreaItems, {M::ToolOptions, M::ToggleTransparency, M::ConvertToImage, M::Sep4}),
                 "&Delete this List", "Background Color of this List"},
        MenuCase{"FormElement", [](Fixture& f) {
                   const int n = f.b.Form(FormButton, {20, 20, 100, 60}, "Go");
                   f.Select({n});
                   return n;
                 }, With(kOneAreaItems, {M::ToolOptions}), "&Delete this Form-element", "&Form Details"},
        MenuCase{"RuleUnderPointNothingSelected", [](Fixture& f) { return f.b.Rule({20, 20, 100, 60}); },
                 kOneAreaItems, "&Delete this H.Rule", "H.Rule Options"},
        MenuCase{"TwoTextAreas", [](Fixture& f) {
                   // With more than one area selected, the single-area alignments, replication and
                   // the HTML source give way to group alignment. ToolOptions stays because both
                   // areas are text.
                   const int a = f.b.Text({20, 20, 100, 60});
                   const int b = f.b.Text({120, 20, 200, 60});
                   f.Select({a, b});
                   return a;
                 },
                 std::set<M>{M::SpecialEffects, M::Sep10, M::Delete, M::Sep3, M::ToolOptions, M::ToggleTransparency,
                             M::Sep4, M::GroupAlign, M::Sep6, M::Sep11, M::InfoCards},
                 "&Delete this group.", "This text group's background color",
                 "Toggle transparency of selected text areas."},
        MenuCase{"TextAndImage", [](Fixture& f) {
                   // One text area among the selected ones is enough for the transparency item,
                   // but a mixed group loses ToolOptions. The point is over no area here, so the
                   // selection alone decides.
                   const int a = f.b.Text({20, 20, 100, 60});
                   const int b = f.b.Image({120, 20, 200, 60}, "x.gif");
                   f.Select({a, b});
                   return 0;
                 },
                 std::set<M>{M::SpecialEffects, M::Sep10, M::Delete, M::Sep3, M::ToggleTransparency, M::Sep4,
                             M::GroupAlign, M::Sep6, M::Sep11, M::InfoCards},
                 "&Delete this group.", "Text Options", "Toggle transparency of selected text areas."},
        MenuCase{"TwoImages", [](Fixture& f) {
                   const int a = f.b.Image({20, 20, 100, 60}, "a.gif");
                   const int b = f.b.Image({120, 20, 200, 60}, "b.gif");
                   f.Select({a, b});
                   return b;
                 },
                 std::set<M>{M::SpecialEffects, M::Sep10, M::Delete, M::Sep3, M::GroupAlign, M::Sep6, M::Sep11,
                             M::InfoCards},
                 "&Delete this group.", "Text Options"}),
    [](const auto& info) { return std::string(info.param.name); });

// A separator has no hint, whereas each command listed here must have one.
TEST(ArrangementHints, ConversionHintAndEveryCommandHasOne) {
  EXPECT_EQ(MenuHint(M::ConvertToImage), "Convert the current text area to an image.");
  for (M item : {M::SpecialEffects, M::Delete, M::ToolOptions, M::ToggleTransparency, M::AlignLeft, M::AlignCenter,
                 M::AlignRight, M::GroupAlign, M::Replicate, M::ViewHtmlSource, M::InfoCards})
    EXPECT_FALSE(MenuHint(item).empty()) << static_cast<int>(item);
  EXPECT_TRUE(MenuHint(M::Sep3).empty());
}

// The area under the point wins even though it is not part of the selection. The first selected
// area is the fallback, and 0 comes back when there is neither.
TEST(ArrangementTargets, PointFirstThenFirstSelected) {
  Fixture f;
  const int a = f.b.Text({20, 20, 100, 60});
  const int b = f.b.Text({120, 20, 200, 60});
  const int c = f.b.Text({220, 20, 300, 60});
  EXPECT_EQ(PointOrFirstSelected(f.state, 0), 0);
  f.Select({b, c});
  EXPECT_EQ(PointOrFirstSelected(f.state, a), a);
  EXPECT_EQ(PointOrFirstSelected(f.state, 0), b);
}

// ---- delete -------------------------------------------------------------------------------

TEST(ArrangementDelete, OneAreaWithoutConfirmationAsksNothing) {
  Fixture f;
  ASSERT_TRUE(f.settings.SetConfirmDel(false));
  f.b.Text({20, 20, 100, 60});
  const int img = f.b.Image({120, 20, 200, 60}, "x.gif");
  // Plants an undo step, so that the last check can show that the deletion drops it. Its saved
  // rectangles go by area number, and deleting shifts the numbers.
  f.doc.TakeUndoRects("Undo Move");
  const auto gone = DeleteAreas(f.state, f.prompter, f.settings, img);
  EXPECT_TRUE(f.prompter.Requests().empty());
  ASSERT_EQ(f.doc.AreaCount(), 1);
  EXPECT_EQ(f.doc.Area(1).Kind, KindText);
  ASSERT_EQ(gone.size(), 1u);
  // The area to repaint is the deleted one grown by 2 on each side: 120 - 2, 20 - 2, 200 + 2, 60 +
  // 2.
  EXPECT_EQ(gone[0], (Rect{118, 18, 202, 62}));
  EXPECT_FALSE(f.doc.CanUndo());
}

// Switching the confirmation off covers a single area only; a group is asked about regardless.
// Answering No returns an empty list and deletes nothing.
TEST(ArrangementDelete, GroupAlwaysAsksAndNoKeepsEverything) {
  Fixture f;
  ASSERT_TRUE(f.settings.SetConfirmDel(false));
  const int a = f.b.Text({20, 20, 100, 60});
  const int b = f.b.Text({120, 20, 200, 60});
  f.Select({a, b});
  f.prompter.QueueAnswer(Answer::No);
  EXPECT_TRUE(DeleteAreas(f.state, f.prompter, f.settings, a).empty());
  ASSERT_EQ(f.prompter.Requests().size(), 1u);
  EXPECT_EQ(f.prompter.Requests()[0].text, kDeleteQuestion);
  EXPECT_EQ(f.doc.AreaCount(), 2);
}

// The area under the point is not selected and therefore stays. The numbers close up after the
// deletion, so the fourth area is found as number 2.
TEST(ArrangementDelete, SelectedAreasGoWhateverThePoint) {
  Fixture f;
  const int a = f.b.Text({20, 20, 100, 60});
  const int b = f.b.Rule({120, 20, 200, 60});
  const int c = f.b.Text({220, 20, 300, 60});
  const int d = f.b.Rule({320, 20, 400, 60});
  f.Select({b, c});
  f.prompter.QueueAnswer(Answer::Yes);
  EXPECT_EQ(DeleteAreas(f.state, f.prompter, f.settings, a).size(), 2u);
  ASSERT_EQ(f.doc.AreaCount(), 2);
  EXPECT_EQ(f.doc.Area(1).Bounds(), (Rect{20, 20, 100, 60}));
  EXPECT_EQ(f.doc.Area(2).Bounds(), (Rect{320, 20, 400, 60}));
  (void)d;
}

// With no target the command returns before asking, so the user is not shown a question about
// nothing.
TEST(ArrangementDelete, NothingUnderPointNorSelectedDoesNothing) {
  Fixture f;
  f.b.Text({20, 20, 100, 60});
  EXPECT_TRUE(DeleteAreas(f.state, f.prompter, f.settings, 0).empty());
  EXPECT_EQ(f.doc.AreaCount(), 1);
  EXPECT_TRUE(f.prompter.Requests().empty());
}

// ---- align to the page --------------------------------------------------------------------

struct PageAlignCase {
  const char* name;
  Rect area;
  PageAlignment how;
  // The width to align within. The left edge never goes below 9 in the cases, even if the area is
  // wider than this.
  int32_t canvasWidth;
  Rect expected;
  // The alignment stored with the area: 0 for left, 1 for right, 2 for centre.
  uint8_t pageAlign;
  const char* caption;
};

class PageAlignTest : public ::testing::TestWithParam<PageAlignCase> {};

// The move and the undo step belong together: the caption names the alignment, and one Undo brings
// the old bounds back.
TEST_P(PageAlignTest, MovesSetsAlignmentAndNamesUndo) {
  const PageAlignCase& c = GetParam();
  Fixture f;
  const int n = f.b.Text(c.area);
  const auto move = AlignToPage(f.doc, n, c.how, c.canvasWidth);
  ASSERT_TRUE(move);
  EXPECT_EQ(f.doc.Area(n).Bounds(), c.expected);
  EXPECT_EQ(f.doc.Area(n).PageAlign, c.pageAlign);
  EXPECT_EQ(f.doc.UndoCaption(), c.caption);
  f.doc.Undo();
  EXPECT_EQ(f.doc.Area(n).Bounds(), c.area);
}

// Left puts the area at 9 and keeps its width: 9 + 100 = 109. Right uses the canvas edge: 800 -
// 100 = 700. The centre of 1024 is 512, and the 101 wide area ends up 51 to either side, at 461
// and 563, so an odd width gains one pixel. Centring 200 in 100 would start at -50, so the margin
// of 9 applies.
INSTANTIATE_TEST_SUITE_P(
    Arrangement, PageAlignTest,
    ::testing::Values(
        PageAlignCase{"Left", {200, 30, 300, 80}, PageAlignment::Left, 1024, {9, 30, 109, 80}, 0, "Undo Align to Left"},
        PageAlignCase{"Center101Wide", {20, 30, 121, 80}, PageAlignment::Center, 1024, {461, 30, 563, 80}, 2,
                      "Undo Align to Center"},
        PageAlignCase{"CenterWiderThanCanvasKeepsMargin", {20, 30, 220, 80}, PageAlignment::Center, 100,
                      {9, 30, 209, 80}, 2, "Undo Align to Center"},
        PageAlignCase{"Right", {20, 30, 120, 80}, PageAlignment::Right, 800, {700, 30, 800, 80}, 1,
                      "Undo Align to Right"}),
    [](const auto& info) { return std::string(info.param.name); });

// Moved left, the text would cover 9 to 109 and hit the rule at 9 to 50. The refusal must come
// before an undo step is taken, or the earlier "Undo Move" would be lost. Area 0 is refused too.
TEST(ArrangementPageAlign, RefusedWhenTheNewPlaceMeetsAnArea) {
  Fixture f;
  f.b.Rule({9, 30, 50, 80});
  const int n = f.b.Text({200, 30, 300, 80});
  f.doc.TakeUndoRects("Undo Move");
  EXPECT_FALSE(AlignToPage(f.doc, n, PageAlignment::Left, 1024));
  EXPECT_EQ(f.doc.Area(n).Bounds(), (Rect{200, 30, 300, 80}));
  EXPECT_EQ(f.doc.UndoCaption(), "Undo Move");
  EXPECT_FALSE(AlignToPage(f.doc, 0, PageAlignment::Left, 1024));
}

// ---- group alignment ----------------------------------------------------------------------

struct GroupCase {
  const char* name;
  GroupAlignment how;
  std::vector<Rect> areas;  // all selected
  std::vector<Rect> expected;
  const char* caption;
};

class GroupAlignTest : public ::testing::TestWithParam<GroupCase> {};

// Areas that do not fit stay put while the others still move, and a single Undo restores the whole
// group.
TEST_P(GroupAlignTest, MovesTheAreasThatFit) {
  const GroupCase& c = GetParam();
  Fixture f;
  std::vector<int> selected;
  for (const Rect& r : c.areas) selected.push_back(f.b.Rule(r));
  AlignGroup(f.doc, selected, c.how);
  for (size_t i = 0; i < c.expected.size(); ++i)
    EXPECT_EQ(f.doc.Area(static_cast<int>(i + 1)).Bounds(), c.expected[i]) << "area " << i + 1;
  EXPECT_EQ(f.doc.UndoCaption(), c.caption);
  f.doc.Undo();
  for (size_t i = 0; i < c.areas.size(); ++i) EXPECT_EQ(f.doc.Area(static_cast<int>(i + 1)).Bounds(), c.areas[i]);
}

// Sizes are kept, and the outermost edge in the group is the target. For RightMost that is 200, so
// a width of 50 starts at 150; for BottomMost it is 90, so a height of 20 starts at 70. Centring
// halves with whole numbers: a width of 21 around 60 starts at 60 - 10 = 50. With the centre at
// 20, a width of 40 would start at 0, so that move is skipped and no undo step appears.
INSTANTIATE_TEST_SUITE_P(
    Arrangement, GroupAlignTest,
    ::testing::Values(
        GroupCase{"LeftMost", GroupAlignment::LeftMost,
                  {{50, 20, 100, 40}, {80, 60, 120, 80}, {30, 100, 60, 120}},
                  {{30, 20, 80, 40}, {30, 60, 70, 80}, {30, 100, 60, 120}}, "Undo Align to Left"},
        // The middle area would land on the first one: only the others move.
        GroupCase{"LeftMostSkipsACollision", GroupAlignment::LeftMost,
                  {{30, 20, 100, 60}, {110, 30, 150, 50}, {60, 100, 90, 120}},
                  {{30, 20, 100, 60}, {110, 30, 150, 50}, {30, 100, 60, 120}}, "Undo Align to Left"},
        GroupCase{"RightMost", GroupAlignment::RightMost, {{50, 20, 100, 40}, {80, 60, 200, 80}},
                  {{150, 20, 200, 40}, {80, 60, 200, 80}}, "Undo Align to Right"},
        GroupCase{"TopMost", GroupAlignment::TopMost, {{20, 50, 60, 90}, {100, 20, 140, 40}},
                  {{20, 20, 60, 60}, {100, 20, 140, 40}}, "Undo Align to Top"},
        GroupCase{"BottomMost", GroupAlignment::BottomMost, {{20, 50, 60, 90}, {100, 20, 140, 40}},
                  {{20, 50, 60, 90}, {100, 70, 140, 90}}, "Undo Align to Bottom"},
        // Reference: the centre of the top-most area (x = 20 + 80 / 2 = 60).
        GroupCase{"CentersVertically", GroupAlignment::CentersVertically, {{20, 20, 100, 40}, {150, 60, 171, 80}},
                  {{20, 20, 100, 40}, {50, 60, 71, 80}}, "Undo Align Centers Vertically"},
        // A move that would put Left at 8 or less is skipped.
        GroupCase{"CentersVerticallyKeepsMargin", GroupAlignment::CentersVertically,
                  {{10, 20, 30, 40}, {150, 60, 190, 80}}, {{10, 20, 30, 40}, {150, 60, 190, 80}},
                  "[Nothing to Undo]"},
        // Reference: the middle of the left-most area (y = 20 + 40 / 2 = 40).
        GroupCase{"CentersHorizontally", GroupAlignment::CentersHorizontally, {{20, 20, 60, 60}, {100, 100, 140, 120}},
                  {{20, 20, 60, 60}, {100, 30, 140, 50}}, "Undo Align Centers Horizontally"}),
    [](const auto& info) { return std::string(info.param.name); });

// Area b would go to 30 to 60 and overlap the rule that starts at 40. Area a already stands at the
// left edge, so it is not reported as a move either.
TEST(ArrangementGroupAlign, AnUnselectedAreaInTheWayBlocks) {
  Fixture f;
  const int a = f.b.Rule({30, 20, 60, 40});
  const int b = f.b.Rule({100, 60, 130, 80});
  f.b.Rule({40, 60, 80, 80});  // not selected, sits where b would go
  const auto moves = AlignGroup(f.doc, {a, b}, GroupAlignment::LeftMost);
  EXPECT_TRUE(moves.empty());
  EXPECT_EQ(f.doc.Area(b).Bounds(), (Rect{100, 60, 130, 80}));
}

// ---- replication --------------------------------------------------------------------------

TEST(ArrangementReplicate, ThreeByTwoWithDefaultSpacing) {
  Fixture f;
  const int s = f.b.Rule({20, 20, 60, 40});
  ReplicationOptions o;
  o.Columns = 3;
  o.Rows = 2;
  // Three columns by two rows make six cells, and the source fills the first, which leaves five to
  // copy.
  const ReplicationPlan plan = PlanReplication(f.doc, s, o);
  ASSERT_EQ(plan.Free.size(), 5u);
  const auto copies = Replicate(f.doc, s, plan, o);
  ASSERT_EQ(copies.size(), 5u);
  ASSERT_EQ(f.doc.AreaCount(), 6);
  EXPECT_EQ(f.doc.Area(2).Bounds(), (Rect{65, 20, 105, 40}));  // previous Right + 5
  EXPECT_EQ(f.doc.Area(3).Bounds(), (Rect{110, 20, 150, 40}));
  // Copies are numbered row by row, so area 4 starts the second row below the source: 40 + 3 = 43.
  EXPECT_EQ(f.doc.Area(4).Bounds(), (Rect{20, 43, 60, 63}));  // first row's Bottom + 3
  EXPECT_EQ(f.doc.Area(6).Bounds(), (Rect{110, 43, 150, 63}));
}

// Only the cells in the source's own row and column remain: two to the right and one below. The
// diagonal cells are left out.
TEST(ArrangementReplicate, OnlyOnAxes) {
  Fixture f;
  const int s = f.b.Rule({20, 20, 60, 40});
  ReplicationOptions o;
  o.Columns = 3;
  o.Rows = 2;
  o.OnlyAxes = true;
  const auto cells = PlanReplication(f.doc, s, o).Free;
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[2], (ReplicationCell{{20, 43, 60, 63}, 2, 0}));
}

// The copies would lie at 65 to 105 and 110 to 150, and the rule at 70 to 90 blocks just the
// first. With AbandonAll, one blocked cell empties the plan, and Replicate must then add nothing.
TEST(ArrangementReplicate, OverlapAbandonsOnlyThatCellOrEverything) {
  Fixture f;
  const int s = f.b.Rule({20, 20, 60, 40});
  f.b.Rule({70, 20, 90, 40});  // in the second cell
  ReplicationOptions o;
  o.Columns = 3;
  EXPECT_EQ(PlanReplication(f.doc, s, o).Free.size(), 1u);
  o.AbandonAll = true;
  const ReplicationPlan plan = PlanReplication(f.doc, s, o);
  EXPECT_TRUE(plan.Abandoned);
  EXPECT_TRUE(plan.Free.empty());
  EXPECT_TRUE(Replicate(f.doc, s, plan, o).empty());
  EXPECT_EQ(f.doc.AreaCount(), 2);
}

// 20 * 10 cells less the source are more than the area table can take. The plan says so, and both
// the preview and the replication respect it, adding no area at all instead of as many as fit.
TEST(ArrangementReplicate, RefusedBeyondTheAreaTable) {
  Fixture f;
  const int s = f.b.Rule({20, 20, 30, 30});
  ReplicationOptions o;
  o.Columns = 20;
  o.Rows = 10;  // 199 copies
  const ReplicationPlan plan = PlanReplication(f.doc, s, o);
  EXPECT_TRUE(plan.TooMany);
  EXPECT_EQ(AddReplicationPreview(f.doc, s, plan), 0);
  EXPECT_TRUE(Replicate(f.doc, s, plan, o).empty());
  EXPECT_EQ(f.doc.AreaCount(), 1);
}

// The preview adds temporary rule areas to the document itself, behind the real ones, without the
// image's payload. The number of the first one is returned and has to be handed back for the
// removal, which takes the areas away again.
TEST(ArrangementReplicate, PreviewAreasAreFramesAndGoAgain) {
  Fixture f;
  const int s = f.b.Image({20, 20, 60, 40}, "a.gif");
  ReplicationOptions o;
  o.Columns = 2;
  const ReplicationPlan plan = PlanReplication(f.doc, s, o);
  const int first = AddReplicationPreview(f.doc, s, plan);
  ASSERT_EQ(first, 2);
  EXPECT_EQ(f.doc.Area(2).Kind, KindRule);
  EXPECT_EQ(f.doc.Area(2).KindFlag1, 1);
  EXPECT_TRUE(f.doc.Area(2).Payload.empty());
  RemoveReplicationPreview(f.doc, first);
  EXPECT_EQ(f.doc.AreaCount(), 1);
}

// Links and paragraph records live in tables of their own and refer to an area by number. A copy
// therefore needs its own records pointing at the new area 2, not at the source.
TEST(ArrangementReplicate, CopiesCarryLinksAndParagraphRecords) {
  Fixture f;
  const int s = f.b.Add(KindText, SubNumbered, {20, 20, 60, 40}, "{\\rtf1 x}");
  f.b.Link(s, 0, 1, "a.htm||");
  f.b.Para(s, 0, 3, NumUpperRoman);
  ReplicationOptions o;
  o.Columns = 2;
  const auto copies = Replicate(f.doc, s, PlanReplication(f.doc, s, o), o);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(f.doc.Area(2).Payload, "{\\rtf1 x}");
  ASSERT_EQ(f.doc.LinkCount(), 2);
  EXPECT_EQ(f.doc.Link(2).Area, 2);
  ASSERT_EQ(f.doc.ParaInfoCount(), 2);
  EXPECT_EQ(f.doc.ParaInfo(2).Area, 2);
  EXPECT_EQ(f.doc.ParaInfo(2).Style, NumUpperRoman);
}

// The colours apply to the source as well, because it is the cell where the first row and the
// first column meet. The copy outside both keeps the source's colour.
TEST(ArrangementReplicate, FirstRowAndColumnColoursOfATextSource) {
  Fixture f;
  const int s = f.b.Text({20, 20, 60, 40});
  const Color start = f.doc.Area(s).BackColor;
  ReplicationOptions o;
  o.Columns = 2;
  o.Rows = 2;
  o.FirstRowColor = 0x0000FF;
  o.FirstColColor = 0x00FF00;
  Replicate(f.doc, s, PlanReplication(f.doc, s, o), o);
  ASSERT_EQ(f.doc.AreaCount(), 4);
  EXPECT_EQ(f.doc.Area(1).BackColor, 0x0000FFu);  // in both: the row colour wins
  EXPECT_EQ(f.doc.Area(2).BackColor, 0x0000FFu);  // row 1
  EXPECT_EQ(f.doc.Area(3).BackColor, 0x00FF00u);  // row 2, column 0
  EXPECT_EQ(f.doc.Area(4).BackColor, start);
}

// Row and column colours are meant for text. With a rule as the source, neither the source nor its
// copy changes colour.
TEST(ArrangementReplicate, ColoursLeaveOtherKindsAlone) {
  Fixture f;
  const int s = f.b.Rule({20, 20, 60, 40});
  const Color start = f.doc.Area(s).BackColor;
  ReplicationOptions o;
  o.Columns = 2;
  o.FirstRowColor = 0x0000FF;
  Replicate(f.doc, s, PlanReplication(f.doc, s, o), o);
  EXPECT_EQ(f.doc.Area(1).BackColor, start);
  EXPECT_EQ(f.doc.Area(2).BackColor, start);
}

struct FieldsCase {
  const char* name;
  // The texts as typed, in the order columns, space between columns, rows, space between rows.
  ReplicationFields fields;
  bool ok;
};
class ReplicationFieldsTest : public ::testing::TestWithParam<FieldsCase> {};
// A refused field must come with a message, since the caller has nothing else to show.
TEST_P(ReplicationFieldsTest, Ranges) {
  const auto r = ReadReplicationFields(GetParam().fields);
  EXPECT_EQ(static_cast<bool>(r), GetParam().ok);
  if (!r) {
    EXPECT_FALSE(r.error().detail.empty());
  }
}
// Counts run from 1 to 999, with 999 as the largest value taken in each field. A blank field is
// refused and not replaced by its default.
INSTANTIATE_TEST_SUITE_P(Arrangement, ReplicationFieldsTest,
                         ::testing::Values(FieldsCase{"Defaults", {}, true},
                                           FieldsCase{"Largest", {"999", "999", "999", "999"}, true},
                                           FieldsCase{"NoColumns", {"0", "5", "1", "3"}, false},
                                           FieldsCase{"TooManyRows", {"1", "5", "1000", "3"}, false},
                                           FieldsCase{"NegativeSpacing", {"2", "-1", "1", "3"}, false},
                                           FieldsCase{"NotANumber", {"two", "5", "1", "3"}, false},
                                           FieldsCase{"Blank", {"2", "5", "", "3"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the right and bottom edges count as part of the object: 119 - 20 + 1 = 100 and 69 - 20 + 1
// = 50.
TEST(ArrangementReplicate, SizeLabelCountsBothEdges) {
  EXPECT_EQ(ReplicationSizeLabel({20, 20, 119, 69}), "* Selected object size (w X h) : 100 x 50 pixels.");
}

// ---- special effects ----------------------------------------------------------------------

struct EffectCase {
  const char* name;
  // The three flags are border, shadow and thick, in that order.
  EffectChoice choice;
  int code;
};
class EffectCodeTest : public ::testing::TestWithParam<EffectCase> {};
// Goes from the choice to the code and back through an area's Effects field, so the colour packed
// beside the code must not disturb it.
TEST_P(EffectCodeTest, CodeAndBack) {
  const EffectCase& c = GetParam();
  EXPECT_EQ(EffectCodeOf(c.choice), c.code);
  area a;
  a.SetEffects(0x123456, c.code);
  const EffectChoice back = EffectChoiceOf(a);
  EXPECT_EQ(back.Border, c.choice.Border);
  EXPECT_EQ(back.Shadow, c.choice.Shadow);
  EXPECT_EQ(back.BorderColor, 0x123456u);
}
// The codes are a numbered list and not a sum of bits: a shadow adds 2 to no border or a thin one,
// but only 1 to a thick one. They start at 1.
INSTANTIATE_TEST_SUITE_P(Arrangement, EffectCodeTest,
                         ::testing::Values(EffectCase{"None", {false, false, false}, 1},
                                           EffectCase{"ThinBorder", {true, false, false}, 2},
                                           EffectCase{"Shadow", {false, true, false}, 3},
                                           EffectCase{"ThinBorderShadow", {true, true, false}, 4},
                                           EffectCase{"ThickBorder", {true, false, true}, 5},
                                           EffectCase{"ThickBorderShadow", {true, true, true}, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArrangementEffects, ThickBorderAndShadowStoresSixAndGrowsTheDrawnBox) {
  Fixture f;
  const int n = f.b.Rule({20, 20, 60, 40});
  const auto r = ApplyEffects(f.doc, {n}, {true, true, true, 0x00FF00});
  EXPECT_EQ(f.doc.Area(n).EffectCodeValue(), 6);
  EXPECT_EQ(f.doc.Area(n).BorderColor(), 0x00FF00u);
  EXPECT_EQ(f.doc.Area(n).Effects.Value(), 0x00FF00 * 256.0 + 6);
  // The allowance widens the box to the right and below only: 60 + 18 = 78 and 40 + 18 = 58. The
  // repaint rectangle below is that box grown by 2 on each side.
  EXPECT_EQ(WithShadowAllowance(f.doc.Area(n), f.doc.Area(n).Bounds()), (Rect{20, 20, 78, 58}));
  ASSERT_EQ(r.Repaint.size(), 1u);
  EXPECT_EQ(r.Repaint[0], (Rect{18, 18, 80, 60}));
}

// The new state needs no room for a shadow, but the old one is still on the screen. The repaint
// rectangle therefore has to cover the box as it was before the change.
TEST(ArrangementEffects, RemovingAShadowStillRepaintsItsPlace) {
  Fixture f;
  const int n = f.b.Rule({20, 20, 60, 40});
  ApplyEffects(f.doc, {n}, {false, true, false, 0});
  const auto r = ApplyEffects(f.doc, {n}, {false, false, false, 0});
  EXPECT_EQ(r.Repaint[0], (Rect{18, 18, 80, 60}));
}

// A border and transparency exclude each other, so the flag is cleared and the affected areas are
// reported. KindFlag1 has a different meaning for each kind, so the kind must be checked before it
// is touched.
TEST(ArrangementEffects, BorderClearsTransparencyOfTextRadioAndCheckOnly) {
  Fixture f;
  const int text = f.b.Text({20, 20, 60, 40});
  const int radio = f.b.Form(FormRadio, {80, 20, 120, 40}, "r");
  const int button = f.b.Form(FormButton, {140, 20, 180, 40}, "b");
  for (int n : {text, radio, button}) f.doc.ModifyArea(n, [](area& a) { a.KindFlag1 = 1; });
  const auto r = ApplyEffects(f.doc, {text, radio, button}, {true, false, false, 0});
  EXPECT_EQ(r.LostTransparency, (std::vector<int>{text, radio}));
  EXPECT_EQ(f.doc.Area(text).KindFlag1, 0);
  EXPECT_EQ(f.doc.Area(button).KindFlag1, 1);  // a button's flag means submit
  const auto none = ApplyEffects(f.doc, {text}, {false, false, false, 0});
  EXPECT_TRUE(none.LostTransparency.empty());
}

// Here the selection beats the point, the opposite of PointOrFirstSelected: with b selected, an
// area under the point that is not selected is left out.
TEST(ArrangementEffects, TargetsAreTheSelectionElseThePoint) {
  Fixture f;
  const int a = f.b.Rule({20, 20, 60, 40});
  const int b = f.b.Rule({80, 20, 120, 40});
  EXPECT_EQ(EffectTargets(f.state, a), (std::vector<int>{a}));
  EXPECT_TRUE(EffectTargets(f.state, 0).empty());
  f.Select({b});
  EXPECT_EQ(EffectTargets(f.state, a), (std::vector<int>{b}));
}

// ---- transparency and background ----------------------------------------------------------

TEST(ArrangementTransparency, InvertsEverySelectedTextArea) {
  Fixture f;
  const int a = f.b.Text({20, 20, 60, 40});
  const int b = f.b.Text({80, 20, 120, 40});
  const int rule = f.b.Rule({140, 20, 180, 40});
  f.doc.ModifyArea(b, [](area& x) { x.KindFlag1 = 1; });
  const uint8_t ruleFlag = f.doc.Area(rule).KindFlag1;  // a rule's flag is its 3-D shading
  f.Select({a, b, rule});
  // Each area is inverted on its own and not set to a common state, so a mixed selection stays
  // mixed. The selected rule is neither changed nor returned.
  EXPECT_EQ(ToggleTransparency(f.doc, f.state, 0), (std::vector<int>{a, b}));
  EXPECT_EQ(f.doc.Area(a).KindFlag1, 1);
  EXPECT_EQ(f.doc.Area(b).KindFlag1, 0);
  EXPECT_EQ(f.doc.Area(rule).KindFlag1, ruleFlag);
}

// The area under the point is coloured along with the selection, although it is not selected
// itself. Both changes form one undo step. The colour of c serves as the old value for all three,
// because the builder gives new text areas the same one.
TEST(ArrangementBackground, ColoursTheAreaAndTheSelectionUndoably) {
  Fixture f;
  const int a = f.b.Text({20, 20, 60, 40});
  const int b = f.b.Text({80, 20, 120, 40});
  const int c = f.b.Text({140, 20, 180, 40});
  const Color before = f.doc.Area(c).BackColor;
  f.Select({b});
  ApplyTextBackground(f.doc, f.state, a, 0x112233);
  EXPECT_EQ(f.doc.Area(a).BackColor, 0x112233u);
  EXPECT_EQ(f.doc.Area(b).BackColor, 0x112233u);
  EXPECT_EQ(f.doc.Area(c).BackColor, before);
  EXPECT_EQ(f.doc.UndoCaption(), kTextBackgroundCaption);
  f.doc.Undo();
  EXPECT_EQ(f.doc.Area(a).BackColor, before);
  EXPECT_EQ(f.doc.Area(b).BackColor, before);
}

// ---- page background colour ---------------------------------------------------------------

struct PageColourFixture : Fixture {
  int text, custom, image, embed, form;
  Color textBefore, embedBefore;
  PageColourFixture() {
    text = b.Text({20, 20, 60, 40});
    custom = b.Add(KindText, SubCustomHTML, {80, 20, 120, 40});
    image = b.Image({140, 20, 180, 40}, "a.gif");
    embed = b.Embed({200, 20, 240, 40}, "a.mid");
    form = b.Form(FormButton, {260, 20, 300, 40}, "Go");
    textBefore = doc.Area(text).BackColor;
    embedBefore = doc.Area(embed).BackColor;
  }
};

// Without the last flag, text keeps its colour, while custom HTML, images and form elements take
// the second colour passed in. Custom HTML is of the text kind, so the sub-kind has to be checked
// too. One Undo restores the page and the areas together.
TEST(ArrangementPageColour, ObjectsTakeTheButtonFaceAndUndoRestores) {
  PageColourFixture f;
  const Color page = f.doc.Page().BackgroundColor;
  const Color imageBefore = f.doc.Area(f.image).BackColor;
  ASSERT_TRUE(SetPageColour(f.doc, 0x112233, 0xABCDEF, false));
  EXPECT_EQ(f.doc.Page().BackgroundColor, 0x112233u);
  EXPECT_EQ(f.doc.Area(f.text).BackColor, f.textBefore);
  for (int n : {f.custom, f.image, f.form}) EXPECT_EQ(f.doc.Area(n).BackColor, 0xABCDEFu) << n;
  EXPECT_EQ(f.doc.Area(f.embed).BackColor, f.embedBefore);
  EXPECT_EQ(f.doc.UndoCaption(), kPageColourCaption);
  f.doc.Undo();
  EXPECT_EQ(f.doc.Page().BackgroundColor, page);
  EXPECT_EQ(f.doc.Area(f.image).BackColor, imageBefore);
}

// With the flag set, the second colour is not used: text and objects alike take the page's colour,
// and the embedded object still keeps its own.
TEST(ArrangementPageColour, AllAreasButEmbeddedObjectsTakeThePageColour) {
  PageColourFixture f;
  ASSERT_TRUE(SetPageColour(f.doc, 0x112233, 0xABCDEF, true));
  for (int n : {f.text, f.custom, f.image, f.form}) EXPECT_EQ(f.doc.Area(n).BackColor, 0x112233u) << n;
  EXPECT_EQ(f.doc.Area(f.embed).BackColor, f.embedBefore);
}

// The false result comes before an undo step is taken, so the earlier one survives, even though
// the flag asks for all areas to be coloured.
TEST(ArrangementPageColour, TheSameColourChangesNothing) {
  PageColourFixture f;
  f.doc.TakeUndoRects("Undo Move");
  EXPECT_FALSE(SetPageColour(f.doc, f.doc.Page().BackgroundColor, 0xABCDEF, true));
  EXPECT_EQ(f.doc.UndoCaption(), "Undo Move");
}

}  // namespace
}  // namespace corvina::design

/*
 * Runs the optimizer over small pages and checks which area edges it moves, what it reports and
 * what it leaves alone. Edges that lie within the threshold are brought to a common position, so
 * that the page's table needs fewer columns and rows. The tests read the new rectangles back from
 * the document and the messages from a recording status sink. A generation state can be passed as
 * well, and its ready flag falls only when something was changed.
 */
#include "generate/Optimizer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Document.h"
#include "generate/PageWriter.h"
#include "tests/generate/Support.h"
#include "tests/support/DocumentBuilder.h"

using namespace corvina;
using core::Rect;

namespace {

class Optimizing : public ::testing::Test {
 protected:
  Rect At(int n) const { return doc.Area(n).Bounds(); }
  // Counts the distinct vertical edges in the band by stepping from one to the next until -1 is
  // returned. Edges at 100, 103, 200, 300 and 400 give 5.
  int ColumnEdges(int32_t top, int32_t bottom) const {
    const generate::AreaTable areas = generate::WorkingAreas(doc);
    int count = 0;
    for (int32_t x = generate::NextEdgeX(areas, 0, top, bottom); x != -1; x = generate::NextEdgeX(areas, x, top, bottom))
      ++count;
    return count;
  }

  core::Document doc;
  corvina::testing::DocumentBuilder build{doc};
  corvina::testing::RecordingStatusSink status;
  generate::GenerationState state;
};

}  // namespace

TEST_F(Optimizing, NearlyAlignedLeftEdgesSnapToTheSmaller) {
  build.Image({100, 50, 200, 100}, "a.gif");
  build.Image({103, 120, 200, 170}, "b.gif");
  build.Image({300, 40, 400, 200}, "c.gif");  // holds the band together
  ASSERT_EQ(ColumnEdges(40, 200), 5);
  // Set beforehand, so that the check at the end shows the optimizer marking the generated HTML as
  // out of date.
  state.HTMLReady = true;
  const generate::OptimizeResult r = generate::Optimize(doc, 4, status, &state);
  EXPECT_EQ(At(1), (Rect{100, 50, 200, 100}));
  // Only the left edge moves, from 103 to 100. The right edge stays at 200, so the image grows by
  // 3 pixels instead of shifting.
  EXPECT_EQ(At(2), (Rect{100, 120, 200, 170}));
  EXPECT_EQ(ColumnEdges(40, 200), 4) << "one table column less";
  EXPECT_EQ(r.Modifications, 1);
  EXPECT_EQ(r.StatusText, "Optimization complete. Total 1 modifications to page. Click Generate for new HTML");
  EXPECT_EQ(status.statuses.front(), "Optimizing... 0%");
  EXPECT_EQ(status.statuses.back(), r.StatusText);
  EXPECT_TRUE(std::is_sorted(status.progress.begin(), status.progress.end()));
  EXPECT_LE(status.progress.back(), 100);
  EXPECT_EQ(status.hidden, 1);
  EXPECT_FALSE(state.HTMLReady);
}

TEST_F(Optimizing, ChangesAreUndoneInOneStep) {
  build.Image({100, 50, 200, 100}, "a.gif");
  build.Image({103, 120, 200, 170}, "b.gif");
  build.Image({300, 40, 400, 200}, "c.gif");
  // Building the page must not count as a change here, so that the flag checked below can come
  // only from Optimize.
  doc.ClearChanged();
  generate::Optimize(doc, 4, status);
  EXPECT_TRUE(doc.DocumentChanged());
  EXPECT_EQ(doc.UndoCaption(), "Undo Optimize");
  ASSERT_TRUE(doc.CanUndo());
  doc.Undo();
  EXPECT_EQ(At(2), (Rect{103, 120, 200, 170}));
}

TEST_F(Optimizing, MarginsPushLeftTo9AndTopTo14) {
  build.Image({3, 200, 100, 300}, "a.gif");
  // The left edge is snapped and then pushed, yet this adds one modification, not two.
  EXPECT_EQ(generate::Optimize(doc, 4, status).Modifications, 1);
  EXPECT_EQ(At(1).Left, 9) << "snapped to 1, then pushed to 9";

  // A second document, so that the areas are numbered from 1 again and the first image has no part
  // in the result.
  core::Document tops;
  corvina::testing::DocumentBuilder b{tops};
  b.Image({100, 12, 200, 60}, "a.gif");
  b.Image({300, 10, 400, 30}, "b.gif");
  EXPECT_EQ(generate::Optimize(tops, 4, status).Modifications, 2);
  EXPECT_EQ(tops.Area(1).Top, 14) << "snapped to 10, then pushed to 14";
  EXPECT_EQ(tops.Area(2).Top, 14);
}

// Area 3 goes from 193 to 197, a distance of exactly 4, so the threshold itself is still within
// reach. The count is 2, for areas 2 and 3, although area 2's right edge was moved twice.
TEST_F(Optimizing, MoveThatWouldOverlapIsRefused) {
  build.Image({197, 50, 300, 100}, "b.gif");   // 1: its left edge would move into area 2 at x = 193
  build.Image({100, 50, 195, 100}, "e.gif");   // 2
  build.Image({193, 110, 250, 160}, "f.gif");  // 3: brings the edge at 193
  build.Image({400, 40, 500, 200}, "g.gif");   // 4: holds the band together
  const generate::OptimizeResult r = generate::Optimize(doc, 4, status);
  EXPECT_EQ(At(1).Left, 197) << "refused at 193; at 197 it stays";
  EXPECT_EQ(At(2).Right, 197) << "193, then 197: touching is not overlapping";
  EXPECT_EQ(At(3).Left, 197);
  EXPECT_EQ(r.Modifications, 2);
}

TEST_F(Optimizing, RulesAndFormElementsNeverMoveVertically) {
  build.Image({100, 50, 200, 100}, "a.gif");
  build.Rule({103, 150, 200, 160});                       // 2
  build.Form(core::FormEntry, {103, 170, 200, 190}, "");  // 3
  build.Image({300, 40, 400, 200}, "c.gif");              // 4
  build.Image({220, 148, 280, 168}, "d.gif");             // 5: edges 2 pixels from the rule's and the form's tops
  const int embed = build.Embed({420, 149, 480, 180}, "x.mid");
  doc.ModifyArea(embed, [](core::area& a) { a.SubKind = 5; });
  generate::Optimize(doc, 4, status);
  EXPECT_EQ(At(2), (Rect{100, 150, 200, 160})) << "the rule moved left only";
  EXPECT_EQ(At(3), (Rect{100, 170, 200, 190})) << "the form element moved left only";
  // The image gives way to its neighbours: its top goes from 148 to 149, where the embed's top
  // lies, and its bottom from 168 to 170, the form element's top.
  EXPECT_EQ(At(5), (Rect{220, 149, 280, 170}));
  EXPECT_EQ(At(6), (Rect{420, 149, 480, 180})) << "sub-kind 5 stays where it is";
}

TEST_F(Optimizing, NothingToDoLeavesUndoAndTheDocumentAlone) {
  // Edges on the same axis are at least 50 pixels apart, far beyond the threshold of 4.
  build.Image({100, 50, 200, 100}, "a.gif");
  build.Image({300, 200, 400, 300}, "b.gif");
  // An earlier undo step is stored first, because a run that changes nothing must not replace it
  // with its own.
  doc.TakeUndoRects("Undo Move");
  doc.ClearChanged();
  state.HTMLReady = true;
  const generate::OptimizeResult r = generate::Optimize(doc, 4, status, &state);
  EXPECT_EQ(r.Modifications, 0);
  EXPECT_EQ(r.StatusText, " * No optimizations performed. Try increasing threshold value. *");
  EXPECT_EQ(status.statuses.back(), r.StatusText);
  EXPECT_EQ(doc.UndoCaption(), "Undo Move");
  EXPECT_FALSE(doc.DocumentChanged());
  EXPECT_TRUE(state.HTMLReady);
}

// A page without areas ends with the same message as one where no edge was close enough.
TEST_F(Optimizing, EmptyPageReportsNoOptimizations) {
  EXPECT_EQ(generate::Optimize(doc, 4, status).StatusText, std::string(generate::kNoOptimizations));
}

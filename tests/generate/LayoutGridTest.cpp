/*
 * Checks how a list of pixel rectangles becomes a table grid of rows, columns and spans. The tests
 * start with the edge queries, which find the next or last edge, whether a height cuts an area,
 * and which area holds a pixel. The rest run BuildLayoutGrid on small pages and compare the band
 * cuts, row counts and single cells with values worked out by hand. A page is first cut into
 * horizontal bands at heights that pass through no area, then each band gets its own rows and
 * columns. Later tests cover the options that change this result: the layout number, Level 2
 * merging and the error control filler. Each test builds its own input, so none depends on
 * another.
 */
#include "generate/LayoutGrid.h"

#include <gtest/gtest.h>

#include "tests/generate/Support.h"

using namespace corvina;
using generate::AreaTable;
using generate::BuildLayoutGrid;
using generate::GridCell;
using generate::LayoutGrid;
using generate::LayoutInput;
using corvina::testing::AreasOf;

namespace {

// Builds the expected value for a whole-cell comparison. In the grid, owner 0 marks a spacer, a
// positive owner is the 1-based area number, and -1 marks a column the band doesn't have. A span
// of 0 means the cell is taken up by a neighbour's span.
GridCell Cell(int owner, int colSpan, int rowSpan, int64_t width, int64_t height) {
  return GridCell{owner, colSpan, rowSpan, width, height};
}

// Only the flag differs from a default LayoutInput, so a test can build the same areas with {} and
// with this and attribute the difference to Level 2.
LayoutInput Level2Off() {
  LayoutInput in;
  in.DisableLevel2 = true;
  return in;
}

// The page colour is set to a distinct value so that the filler test can see it arrive in the
// filler's BackColor.
LayoutInput ErrorControlOn() {
  LayoutInput in;
  in.ErrorControl = true;
  in.PageBackground = 0x123456;
  return in;
}

}  // namespace

TEST(EdgeQueries, FollowTheEdgesOfTheAreas) {
  const AreaTable areas = AreasOf({{100, 50, 300, 150}, {200, 100, 400, 250}, {50, 300, 80, 320}});
  // The search is strictly after the given position: from 50 it moves on to 100 instead of
  // returning 50 again. Past the last edge the answer is -1.
  EXPECT_EQ(generate::NextEdgeY(areas, 0), 50);
  EXPECT_EQ(generate::NextEdgeY(areas, 50), 100);
  EXPECT_EQ(generate::NextEdgeY(areas, 250), 300);
  EXPECT_EQ(generate::NextEdgeY(areas, 320), -1);
  EXPECT_TRUE(generate::CutsArea(areas, 120));
  EXPECT_FALSE(generate::CutsArea(areas, 50)) << "an edge itself is not cut";
  // 280 falls in the gap between area 2, ending at 250, and area 3, starting at 300.
  EXPECT_FALSE(generate::CutsArea(areas, 280));
  // Only areas lying wholly in the band count for columns.
  EXPECT_EQ(generate::NextEdgeX(areas, 0, 0, 250), 100);
  EXPECT_EQ(generate::NextEdgeX(areas, 0, 0, 200), 100);
  // With the band ending at 200, area 2 (bottom 250) drops out, and area 1 has no edge beyond 300,
  // so nothing is left to find.
  EXPECT_EQ(generate::NextEdgeX(areas, 300, 0, 200), -1) << "area 2 reaches below the band";
  EXPECT_EQ(generate::NextEdgeX(areas, 0, 260, 400), 50);
  EXPECT_EQ(generate::LastEdgeX(areas, 0, 250), 400);
}

TEST(EdgeQueries, AreaAtTakesTheLowestNumberAndExclusiveEdges) {
  const AreaTable areas = AreasOf({{100, 50, 300, 150}, {200, 100, 400, 250}});
  EXPECT_EQ(generate::AreaAt(areas, 250, 120), 1) << "both hold the pixel: the lower number wins";
  EXPECT_EQ(generate::AreaAt(areas, 250, 120, 1), 2) << "an excluded area is passed over";
  EXPECT_EQ(generate::AreaAt(areas, 300, 120), 2) << "Right is exclusive";
  EXPECT_EQ(generate::AreaAt(areas, 100, 50), 1) << "Left and Top are inclusive";
  EXPECT_EQ(generate::AreaAt(areas, 350, 250), 0) << "Bottom is exclusive";
  // 0 means no area, which is why area numbers start at 1.
  EXPECT_EQ(generate::AreaAt(areas, -2, 60), 0);
}

TEST(LayoutGrid, SingleAreaAtLayoutZero) {
  const LayoutGrid g = BuildLayoutGrid(AreasOf({{100, 50, 300, 150}}), {});
  EXPECT_EQ(g.MaxRight, 300);
  EXPECT_EQ(g.LeftOffset, 0);
  EXPECT_FALSE(g.PercentMode);
  // Cut holds one entry more than there are bands: band 1 runs from 0 to 50 and band 2 from 50 to
  // 150.
  EXPECT_EQ(g.Cut, (std::vector<int32_t>{0, 50, 150}));
  EXPECT_EQ(g.BandCount, 2);
  ASSERT_EQ(g.RowCount, 2);
  EXPECT_EQ(g.MaxColumns, 3);
  EXPECT_TRUE(g.IsFirstRowOfBand(1) && g.IsLastRowOfBand(1));
  EXPECT_EQ(g.RowBand[2], 2);
  // The spacer above the area covers the full width, 300 less 9, and its height is 50 less 14. The
  // spacer left of the area loses the same 9 from its width, giving 91, but keeps its full height
  // of 100.
  EXPECT_EQ(g.Cell(1, 1), Cell(0, 1, 1, 291, 36));
  EXPECT_EQ(g.Cell(1, 2).Owner, -1) << "band 1 has a single column";
  EXPECT_EQ(g.Cell(2, 1), Cell(0, 1, 1, 91, 100));
  EXPECT_EQ(g.Cell(2, 2), Cell(1, 1, 1, 200, 100));
  // The last column starts at the rightmost edge, so it has no width here.
  EXPECT_EQ(g.Cell(2, 3), Cell(0, 1, 1, 0, 100));
}

TEST(LayoutGrid, LeftOffsetFollowsTheLayout) {
  struct Row {
    int layout;
    int64_t leftOffset;
    bool percent;
  };
  // The leftmost area starts at 100, and layouts 1, 2 and 4 take 88 of that as the offset. The
  // first spacer then shrinks from 91 to 100 - 88 - 9 = 3.
  for (const Row& row : {Row{0, 0, false}, Row{1, 88, false}, Row{2, 88, false}, Row{3, 0, false},
                         Row{4, 88, true}, Row{7, 0, false}}) {
    LayoutInput in;
    in.Layout = row.layout;
    const LayoutGrid g = BuildLayoutGrid(AreasOf({{100, 50, 300, 150}, {150, 200, 250, 260}}), in);
    EXPECT_EQ(g.LeftOffset, row.leftOffset) << "layout " << row.layout;
    EXPECT_EQ(g.PercentMode, row.percent) << "layout " << row.layout;
    EXPECT_EQ(g.Cell(2, 1).Width, std::max<int64_t>(0, 100 - row.leftOffset - 9)) << "layout " << row.layout;
  }
}

TEST(LayoutGrid, OverlappingAreasGiveEachCellToTheLowestNumber) {
  const LayoutGrid g = BuildLayoutGrid(AreasOf({{100, 50, 200, 150}, {150, 100, 300, 200}}), {});
  EXPECT_EQ(g.Cut, (std::vector<int32_t>{0, 50, 200})) << "every inner edge cuts one of them";
  ASSERT_EQ(g.RowCount, 4);
  // Columns: 0-100, 100-150, 150-200, 200-300 and the last cell.  The pixel (199, 149) lies
  // in both areas: its cell goes to area 1, whose anchor then spans two rows.
  EXPECT_EQ(g.Cell(2, 2), Cell(1, 2, 2, 50, 50));
  EXPECT_EQ(g.Cell(2, 3).Owner, 1);
  EXPECT_EQ(g.Cell(2, 4).Owner, 0);
  EXPECT_EQ(g.Cell(3, 3).RowSpan, 0) << "covered by area 1";
  // Area 2 begins at column 3, but area 1 holds that cell in this row. Its anchor therefore moves
  // to column 4 and covers only 200-300, over the two rows from 100 to 200.
  EXPECT_EQ(g.Cell(3, 4), Cell(2, 1, 2, 100, 50));
  EXPECT_EQ(g.Cell(4, 2).Owner, 0);
  EXPECT_EQ(g.Cell(4, 3).Owner, 2);
  EXPECT_EQ(g.Cell(4, 3).ColSpan, 2) << "area 2's second anchor, never written";
}

TEST(LayoutGrid, TallerNeighbourSpansTheRowsOfTheShorter) {
  const LayoutGrid g = BuildLayoutGrid(AreasOf({{100, 50, 200, 150}, {250, 50, 350, 100}}), {});
  // The edge at 100 gives no cut because area 1 runs through it. It becomes a row edge inside band
  // 2 instead.
  EXPECT_EQ(g.Cut, (std::vector<int32_t>{0, 50, 150}));
  ASSERT_EQ(g.RowCount, 3);
  EXPECT_EQ(g.Cell(2, 2), Cell(1, 1, 2, 100, 50));
  EXPECT_EQ(g.Cell(2, 4), Cell(2, 1, 1, 100, 50));
  EXPECT_EQ(g.Cell(3, 2).Owner, 0) << "covered cells before the row's anchor become spacers";
  EXPECT_EQ(g.Cell(3, 2).RowSpan, 0) << "... and stay unwritten";
}

TEST(LayoutGrid, AreaOverTwoColumnsAndTwoRowsHasOneAnchor) {
  // Area 2 brings the row edge at 100 into area 1's height, area 3 the column edge at 200.
  const LayoutGrid g = BuildLayoutGrid(
      AreasOf({{100, 50, 300, 150}, {310, 100, 400, 200}, {200, 160, 300, 170}}), {});
  // 150 is no cut, since area 2 reaches from 100 to 200; that keeps all three areas in one band
  // and so on one set of columns.
  ASSERT_EQ(g.Cut, (std::vector<int32_t>{0, 50, 200}));
  EXPECT_EQ(g.Cell(2, 2), Cell(1, 2, 2, 100, 50)) << "the anchor";
  EXPECT_EQ(g.Cell(2, 3).ColSpan, 0);
  EXPECT_EQ(g.Cell(2, 3).RowSpan, 2) << "right of the anchor";
  EXPECT_EQ(g.Cell(3, 2).ColSpan, 2);
  EXPECT_EQ(g.Cell(3, 2).RowSpan, 0) << "below the anchor";
  EXPECT_EQ(g.Cell(3, 3).ColSpan, 0);
  EXPECT_EQ(g.Cell(3, 3).RowSpan, 0) << "diagonal";
}

TEST(LayoutGrid, StackedAreasMakeOneBand) {
  const LayoutGrid g =
      BuildLayoutGrid(AreasOf({{100, 50, 200, 150}, {300, 100, 400, 200}, {100, 180, 200, 300}}), {});
  EXPECT_EQ(g.Cut, (std::vector<int32_t>{0, 50, 300})) << "only the top spacer band and one band of areas";
  EXPECT_EQ(g.BandCount, 2);
  // One row for the top band, then five between the edges 50, 100, 150, 180, 200 and 300.
  EXPECT_EQ(g.RowCount, 6);
  // Band 2 begins at row 2 in the numbering Cell uses, so this entry is the number of rows before
  // the band.
  EXPECT_EQ(g.BandFirstRow[2], 1);
}

TEST(LayoutGrid, ErrorControlFillerStaysWhenTheBandRunsLong) {
  // Tall area 1 holds a band over many edges; areas 2-4 add edges, area 5 lies below.
  AreaTable areas = AreasOf({{100, 20, 200, 200},
                             {300, 30, 400, 40},
                             {300, 50, 400, 60},
                             {300, 70, 400, 80},
                             {300, 210, 400, 220}});
  const LayoutGrid g = BuildLayoutGrid(areas, ErrorControlOn());
  // Stops the test here if the filler is absent, since Areas[5] would then be out of range. Areas
  // is indexed from 0, unlike the owner numbers.
  ASSERT_EQ(g.Areas.size(), 6u);
  EXPECT_EQ(g.SavedAreaCount, 5);
  const core::area& filler = g.Areas[5];
  // Counting the band's top at 20 as the first edge, 30 is the second and 40 the third.
  // Horizontally the filler starts 5 beyond the rightmost area edge, 400.
  EXPECT_EQ(filler.Bounds(), (core::Rect{405, 40, 415, 200})) << "from the third edge down to the cut";
  EXPECT_EQ(filler.Kind, core::KindTarget);
  EXPECT_EQ(filler.Payload, " ");
  EXPECT_EQ(filler.KindFlag1, 1);
  EXPECT_EQ(filler.BackColor, 0x123456u);
  EXPECT_EQ(filler.Effects, core::kReal48One);
  // MaxRight grows from 400 but stays short of the filler's own right edge at 415.
  EXPECT_EQ(g.MaxRight, 411);
  EXPECT_EQ(g.Cut, (std::vector<int32_t>{0, 20, 200, 210, 220}));
}

TEST(LayoutGrid, ErrorControlFillerGoesWhenTheCutComesSoon) {
  // The first band's edges are 20, 30, 40 and 60. The filler would start at 40, but 60 already
  // cuts the band, and MaxRight stays at 400 as well.
  const AreaTable areas = AreasOf({{100, 20, 200, 60}, {300, 30, 400, 40}, {300, 100, 400, 120}});
  const LayoutGrid g = BuildLayoutGrid(areas, ErrorControlOn());
  EXPECT_EQ(g.Areas.size(), 3u) << "cut at the fourth edge: the filler is removed";
  EXPECT_EQ(g.MaxRight, 400);
  EXPECT_EQ(g.Cut, (std::vector<int32_t>{0, 20, 60, 100, 120}));
}

// Uses the same tall page that gains a sixth area when Level 2 is on.
TEST(LayoutGrid, ErrorControlNeedsLevel2AndAThirdEdge) {
  const AreaTable tall = AreasOf({{100, 20, 200, 200},
                                  {300, 30, 400, 40},
                                  {300, 50, 400, 60},
                                  {300, 70, 400, 80},
                                  {300, 210, 400, 220}});
  LayoutInput off = ErrorControlOn();
  off.DisableLevel2 = true;
  EXPECT_EQ(BuildLayoutGrid(tall, off).Areas.size(), 5u) << "Level 2 disabled: no fillers";
  EXPECT_EQ(BuildLayoutGrid(AreasOf({{100, 50, 300, 150}}), ErrorControlOn()).Areas.size(), 1u)
      << "bands cut before the third edge get none";
}

TEST(LayoutGrid, FillerTopIsOnePixelAboveATopEdge) {
  // The third edge (50) is area 3's top, not a bottom: the filler starts one pixel higher.
  const AreaTable areas = AreasOf({{100, 20, 200, 200}, {300, 30, 400, 70}, {450, 50, 500, 80}, {300, 210, 400, 220}});
  const LayoutGrid g = BuildLayoutGrid(areas, ErrorControlOn());
  ASSERT_EQ(g.Areas.size(), 5u);
  EXPECT_EQ(g.Areas[4].Top, 49);
  EXPECT_EQ(g.Areas[4].Bottom, 200);
}

TEST(LayoutGrid, Level2MergesLeadingSpacersUnlessHeldBetweenAreas) {
  // Area 3 (tall) keeps areas 1 and 2 in one band; in area 2's row the cells left of it are empty.
  const AreaTable free = AreasOf({{100, 50, 200, 100}, {300, 100, 400, 150}, {500, 50, 600, 150}});
  const LayoutGrid on = BuildLayoutGrid(free, {});
  // Columns 1 to 3 reach up to area 2 at 300, so the merged width is 300 less 9. The swallowed
  // cells keep a width of 0, so the row's total doesn't change.
  EXPECT_EQ(on.Cell(3, 1), Cell(0, 3, 1, 291, 50));
  EXPECT_EQ(on.Cell(3, 2).ColSpan, 0);
  EXPECT_EQ(on.Cell(3, 3).Width, 0);
  const LayoutGrid off = BuildLayoutGrid(free, Level2Off());
  EXPECT_EQ(off.Cell(3, 1), Cell(0, 1, 1, 91, 50));
  EXPECT_EQ(off.Cell(3, 2), Cell(0, 1, 1, 100, 50));
  EXPECT_EQ(off.Cell(3, 3), Cell(0, 1, 1, 100, 50));

  // Area 4 below area 1: column 2 has areas directly above and below the run.
  const AreaTable held =
      AreasOf({{100, 50, 200, 100}, {300, 100, 400, 150}, {500, 50, 600, 200}, {100, 150, 200, 200}});
  const LayoutGrid g = BuildLayoutGrid(held, {});
  EXPECT_EQ(g.Cell(3, 1), Cell(0, 1, 1, 91, 50));
  EXPECT_EQ(g.Cell(3, 2), Cell(0, 1, 1, 100, 50));
}

TEST(LayoutGrid, Level2MergesTrailingSpacersIntoOne) {
  // Row 2: spacer, area 1, spacer, area 2, then spacers 400-500, 500-600 and the last cell.
  // Two edges of the band lie beyond area 2's right edge: the trailing run merges.
  const AreaTable two = AreasOf({{100, 50, 200, 100}, {300, 50, 400, 150}, {500, 100, 600, 150}});
  const LayoutGrid g = BuildLayoutGrid(two, {});
  ASSERT_EQ(g.MaxColumns, 7);
  // The merged cell runs from 400 to 600 and also takes in the last cell, hence a span of 3 for a
  // width of 200.
  EXPECT_EQ(g.Cell(2, 5), Cell(0, 3, 1, 200, 50));
  EXPECT_EQ(g.Cell(2, 6), Cell(0, 0, 1, 0, 50));

  // Exactly one edge beyond: the spacers stay apart.
  const AreaTable one = AreasOf({{100, 50, 200, 100}, {300, 50, 400, 150}, {400, 100, 600, 150}});
  const LayoutGrid o = BuildLayoutGrid(one, {});
  EXPECT_EQ(o.Cell(2, 5), Cell(0, 1, 1, 200, 50));
  EXPECT_EQ(o.Cell(2, 6), Cell(0, 1, 1, 0, 50));

  // Every spacer merges into the first of the run, right to left.
  const AreaTable wide = AreasOf({{100, 50, 200, 100}, {300, 50, 400, 150}, {450, 100, 500, 150}, {700, 100, 800, 150}});
  const LayoutGrid w = BuildLayoutGrid(wide, {});
  // Row 2: spacer, area 1, spacer, area 2, then empty 400-450, 450-500, 500-700, 700-800, last.
  EXPECT_EQ(w.Cell(2, 5), Cell(0, 5, 1, 400, 50));
  for (int c = 6; c <= 9; ++c) EXPECT_EQ(w.Cell(2, c).ColSpan, 0) << c;
  const LayoutGrid wOff = BuildLayoutGrid(wide, Level2Off());
  EXPECT_EQ(wOff.Cell(2, 5), Cell(0, 1, 1, 50, 50)) << "Level 2 off: no merge";
}

TEST(LayoutGrid, RowWithoutAnchorMergesEqualSpacers) {
  // Row 3 (100-150) holds only the covered lower part of area 2.
  const AreaTable areas = AreasOf({{100, 50, 200, 100}, {300, 50, 400, 150}});
  for (const bool disable : {false, true}) {
    LayoutInput in;
    in.DisableLevel2 = disable;
    const LayoutGrid g = BuildLayoutGrid(areas, in);
    // The merge stops before column 4, which area 2 covers from the row above. It happens with
    // Level 2 on or off, unlike the merging beside an anchor.
    EXPECT_EQ(g.Cell(3, 1), Cell(0, 3, 1, 291, 50)) << "Level 2 disabled: " << disable;
    EXPECT_EQ(g.Cell(3, 4).Owner, 0) << "the covered cell became a spacer";
    EXPECT_EQ(g.Cell(3, 4).RowSpan, 0);
  }
}

TEST(LayoutGrid, GrowsBeyondTheOldLimits) {
  AreaTable areas;
  // 120 areas side by side: 240 column edges in one band; 70 stacked bands below: 140+ rows.
  for (int i = 0; i < 120; ++i) areas.push_back(corvina::testing::AreaOf({10 + i * 10, 50, 15 + i * 10, 100}));
  for (int i = 0; i < 70; ++i) areas.push_back(corvina::testing::AreaOf({100, 120 + i * 10, 200, 125 + i * 10}));
  const LayoutGrid g = BuildLayoutGrid(areas, Level2Off());
  // 240 edges close 240 columns, and the last cell makes 241.
  EXPECT_EQ(g.MaxColumns, 241);
  // The first two rows are the top spacer and the row of 120 areas; each stacked area then adds a
  // gap row and its own row.
  EXPECT_EQ(g.RowCount, 2 + 70 * 2);
  for (int i = 0; i < 120; ++i) EXPECT_EQ(g.Cell(2, 2 + 2 * i).Owner, i + 1);
  EXPECT_EQ(g.Cell(g.RowCount, 2).Owner, 190);
}

TEST(LayoutGrid, EmptyPageHasNoRows) {
  const LayoutGrid g = BuildLayoutGrid({}, {});
  EXPECT_EQ(g.RowCount, 0);
  EXPECT_EQ(g.BandCount, 0);
  // The starting 0 remains even with no areas, so Cut still has one entry more than BandCount.
  EXPECT_EQ(g.Cut, (std::vector<int32_t>{0}));
}

TEST(LayoutGrid, HostileGeometryDoesNotBreakTheGrid) {
  // Inverted, negative and extreme rectangles come from damaged files.
  AreaTable areas = AreasOf({{300, 200, 100, 50},
                             {-50, -40, 20, 30},
                             {0, 0, 2147483647, 2147483647},
                             {2147483600, 10, 2147483647, 20}});
  for (const bool ec : {false, true}) {
    LayoutInput in;
    in.ErrorControl = ec;
    in.Layout = 4;
    const LayoutGrid g = BuildLayoutGrid(areas, in);
    // Exact cells aren't compared here, only rules that must hold for any input: Cut matches
    // BandCount, and each row belongs to an existing band.
    EXPECT_GE(g.RowCount, 1);
    EXPECT_EQ(g.Cut.size(), static_cast<size_t>(g.BandCount) + 1);
    EXPECT_NE(g.Cut.back(), -1) << "the final -1 is dropped even when an area reaches across it";
    for (int r = 1; r <= g.RowCount; ++r) {
      EXPECT_GE(g.RowBand[static_cast<size_t>(r)], 1);
      EXPECT_LE(g.RowBand[static_cast<size_t>(r)], g.BandCount);
    }
  }
  // BandCuts itself ends its list with -1; BuildLayoutGrid removes that end mark before storing
  // Cut.
  EXPECT_EQ(generate::BandCuts(areas).back(), -1);
}

/*
 * Turns a page of freely placed areas into a table grid whose cells either belong to an area or
 * are spacers. BuildLayoutGrid hands its areas to a GridBuilder, whose steps all work on one
 * shared LayoutGrid: page extents, band cuts, rows with owners and spans, margin corrections, then
 * the spacer merges. Each step relies on what the earlier ones left there, so their order is
 * fixed; the merges, for instance, need finished spans and widths with the left margin already
 * taken off. The edge queries supply the coordinates, with -1 for no edge.
 */
#include "generate/LayoutGrid.h"

#include <algorithm>
#include <array>
#include <limits>

namespace corvina::generate {

namespace {

// Serves both as "no edge found" and as the end mark of the cut list, which is why the walks over
// edges stop at the first negative value.
constexpr int32_t kNone = -1;

// Sums such as MaxRight + 15 are formed in 64 bits and saturate here, so extreme coordinates
// cannot wrap round to the other side of the page.
int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

bool LiesInBand(const core::area& a, int32_t bandTop, int32_t bandBottom) {
  return a.Top >= bandTop && a.Bottom <= bandBottom;
}

// The smallest of `candidates` greater than `floor`, folded into `best`.
void TakeNext(int32_t candidate, int32_t floor, int32_t& best) {
  // The comparison with `floor` is strict, so a walk that feeds each result back in moves forward
  // and ends. With floor 10, the candidates 30, 20, 10 leave 30, then 20, then still 20.
  if (candidate > floor && (best == kNone || candidate < best)) best = candidate;
}

// Cell returns a reference, so reads outside the grid need an object that outlives the call; its
// default Owner of -1 means "no cell".
const GridCell kNoCell{};

}  // namespace

// ---- edge queries -----------------------------------------------------------------------

int32_t NextEdgeY(std::span<const core::area> areas, int32_t y) {
  int32_t best = kNone;
  for (const auto& a : areas) {
    TakeNext(a.Top, y, best);
    TakeNext(a.Bottom, y, best);
  }
  return best;
}

bool CutsArea(std::span<const core::area> areas, int32_t y) {
  // Both comparisons are strict: a line running along an area's top or bottom does not cut it, so
  // areas may touch a band boundary.
  return std::any_of(areas.begin(), areas.end(), [y](const core::area& a) { return a.Top < y && y < a.Bottom; });
}

int32_t NextEdgeX(std::span<const core::area> areas, int32_t x, int32_t bandTop, int32_t bandBottom) {
  int32_t best = kNone;
  for (const auto& a : areas) {
    if (!LiesInBand(a, bandTop, bandBottom)) continue;
    TakeNext(a.Left, x, best);
    TakeNext(a.Right, x, best);
  }
  return best;
}

int32_t LastEdgeX(std::span<const core::area> areas, int32_t bandTop, int32_t bandBottom) {
  int32_t last = kNone;
  // A separate flag is needed because kNone is itself a number: an area lying wholly left of -1
  // must still deliver its own edge instead of losing to the initial value.
  bool any = false;
  for (const auto& a : areas) {
    if (!LiesInBand(a, bandTop, bandBottom)) continue;
    const int32_t edge = std::max(a.Left, a.Right);
    last = any ? std::max(last, edge) : edge;
    any = true;
  }
  return last;
}

int AreaAt(std::span<const core::area> areas, int32_t x, int32_t y, int except) {
  for (size_t i = 0; i < areas.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    if (n != except && areas[i].Bounds().Contains(x, y)) return n;
  }
  return 0;
}

std::vector<int32_t> BandCuts(std::span<const core::area> areas) {
  // Areas spanning 10-30, 20-40 and 50-60 give 0, 10, 40, 50, 60, -1: the edges 20 and 30 each run
  // through another area and are left out.
  std::vector<int32_t> cut{0};
  for (int32_t y = NextEdgeY(areas, 0); y >= 0; y = NextEdgeY(areas, y))
    if (!CutsArea(areas, y)) cut.push_back(y);
  cut.push_back(kNone);
  return cut;
}

// ---- the grid ---------------------------------------------------------------------------

const GridCell& LayoutGrid::Cell(int row, int column) const {
  if (row < 1 || column < 1 || row > static_cast<int>(m_rows.size())) return kNoCell;
  const auto& cells = m_rows[static_cast<size_t>(row - 1)];
  if (column > static_cast<int>(cells.size())) return kNoCell;
  return cells[static_cast<size_t>(column - 1)];
}

// Row and column must be at least 1. Lengthening a row may move its cells, so a reference into
// that row stays valid only while no further column is added; the merge steps hold two such
// references at once and rely on BuildRows having brought every row to full length.
GridCell& LayoutGrid::MutableCell(int row, int column) {
  if (static_cast<int>(m_rows.size()) < row) m_rows.resize(static_cast<size_t>(row));
  auto& cells = m_rows[static_cast<size_t>(row - 1)];
  if (static_cast<int>(cells.size()) < column) cells.resize(static_cast<size_t>(column));
  return cells[static_cast<size_t>(column - 1)];
}

bool LayoutGrid::IsFirstRowOfBand(int row) const {
  if (row < 1 || row > RowCount) return false;
  // BandFirstRow holds the row before the band's first one, hence the + 1.
  return BandFirstRow[static_cast<size_t>(RowBand[static_cast<size_t>(row)])] + 1 == row;
}

bool LayoutGrid::IsLastRowOfBand(int row) const {
  if (row < 1 || row > RowCount) return false;
  // The test for the last row comes first because RowBand has no entry beyond RowCount.
  return row == RowCount || RowBand[static_cast<size_t>(row + 1)] != RowBand[static_cast<size_t>(row)];
}

namespace {

// Holds references to the caller's grid and input, so both must outlive it; Run is meant to be
// called once on a grid that has only its Areas filled in.
class GridBuilder {
 public:
  GridBuilder(LayoutGrid& grid, const LayoutInput& input) : g(grid), in(input) {}

  void Run() {
    Prepare();
    CutBands();
    // A differing count means that at least one filler stayed. The widening happens once, however
    // many stayed, and only after CutBands: MakeFiller places every filler from the unwidened
    // MaxRight, so they all share the same left and right edges, while BuildRow needs the widened
    // value for each row's last cell.
    if (static_cast<int>(g.Areas.size()) != g.SavedAreaCount) g.MaxRight += 11;
    BuildRows();
    CorrectMargins();
    if (!in.DisableLevel2) {
      MergeLeadingSpacers();
      MergeTrailingSpacers();
    }
    MergeSpacerRows();
  }

 private:
  void Prepare() {
    g.SavedAreaCount = static_cast<int>(g.Areas.size());
    g.MaxRight = 0;
    int64_t minLeft = 0;
    for (size_t i = 0; i < g.Areas.size(); ++i) {
      g.MaxRight = i == 0 ? g.Areas[i].Right : std::max<int64_t>(g.MaxRight, g.Areas[i].Right);
      minLeft = i == 0 ? g.Areas[i].Left : std::min<int64_t>(minLeft, g.Areas[i].Left);
    }
    const bool shifted = in.Layout == 1 || in.Layout == 2 || in.Layout == 4;
    // Together with CorrectMargins this leaves a first column ending at the leftmost area 3 pixels
    // wide: with that area at 100 the offset is 88, and 100 - (88 + 9) = 3. The offset turns
    // negative when the area starts left of 12.
    g.LeftOffset = shifted && !g.Areas.empty() ? minLeft - 12 : 0;
    g.PercentMode = in.Layout == 4;
  }

  // A filler holds the rows of a band together; it sits right of every area.
  core::area MakeFiller(int32_t y) const {
    core::area f;
    f.Top = y - 1;
    // The first area in table order that touches y decides. If it ends at 100 the filler spans
    // 100-120; otherwise it spans 99-119, which crosses 100 and so keeps CutsArea from allowing a
    // band cut there.
    for (const auto& a : g.Areas) {
      if (a.Bottom != y && a.Top != y) continue;
      if (a.Bottom == y) f.Top = y;
      break;
    }
    f.Bottom = ClampToInt32(int64_t{f.Top} + 20);
    f.Left = ClampToInt32(g.MaxRight + 5);
    f.Right = ClampToInt32(g.MaxRight + 15);
    f.Kind = core::KindTarget;
    f.KindFlag1 = 1;
    f.Payload = " ";
    f.BackColor = in.PageBackground;
    f.EditLock = core::kReal48One;
    f.Effects = core::kReal48One;
    return f;
  }

  bool SomeTopBelow(int32_t y) const {
    return std::any_of(g.Areas.begin(), g.Areas.end(), [y](const core::area& a) { return a.Top > y; });
  }

  // Walks the edges downwards while `edge` counts those of the current band. With fillers enabled,
  // the third edge adds one if some area starts further down; being part of g.Areas, it then
  // influences the next edges and cuts. When the band closes, a filler is dropped if the band had
  // three to five edges, and stretched to the band's bottom if it had more.
  void CutBands() {
    const bool fillers = in.ErrorControl && !in.DisableLevel2;
    g.Cut = {0};
    int32_t y = 0;
    int edge = 0;
    bool fillerInBand = false;
    for (;;) {
      y = NextEdgeY(g.Areas, y);
      ++edge;
      if (y < 0) break;
      // The count passes 3 once per band, so a band gets at most one filler and it is the last
      // element of g.Areas. The pop_back and back() below depend on that.
      if (fillers && edge == 3 && SomeTopBelow(y)) {
        g.Areas.push_back(MakeFiller(y));
        fillerInBand = true;
      }
      if (CutsArea(g.Areas, y)) continue;
      if (fillerInBand) {
        if (edge >= 3 && edge <= 5)
          g.Areas.pop_back();
        else if (edge > 5)
          g.Areas.back().Bottom = y;
      }
      fillerInBand = false;
      edge = 1;  // the cut edge counts as the first edge of the next band
      g.Cut.push_back(y);
    }
    // The final -1 closes the list even when a damaged area reaches below 0 and "cuts" it.
    g.Cut.push_back(kNone);
  }

  // The values NextEdgeY (or NextEdgeX) would return one after another from 0.
  template <class Pred>
  std::vector<int32_t> EdgesAfterZero(bool horizontal, Pred include) const {
    // Collecting, sorting and removing duplicates once replaces a scan of all areas for every
    // edge. Edges at or below 0 are dropped because the walk starts at 0.
    std::vector<int32_t> edges;
    for (const auto& a : g.Areas) {
      if (!include(a)) continue;
      for (const int32_t e : horizontal ? std::array{a.Left, a.Right} : std::array{a.Top, a.Bottom})
        if (e > 0) edges.push_back(e);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
  }

  void BuildRows() {
    g.BandFirstRow.assign(g.Cut.size(), 0);
    // Row numbers start at 1, so entry 0 is only a placeholder that keeps RowBand[r] aligned.
    g.RowBand = {0};
    m_bandEdges.assign(g.Cut.size(), {});
    int32_t y = 0;
    int row = 0;
    size_t band = 0;
    for (const int32_t edge : EdgesAfterZero(false, [](const core::area&) { return true; })) {
      const int32_t previousY = y;
      y = edge;
      // A new band starts once y passes the current band's bottom. With cuts 0, 10, 40 and edges
      // 10, 20, 30, 40, row 1 opens band 1, and row 2 (10 < 20) opens band 2, whose BandFirstRow
      // becomes 1; at 40 the test fails, so row 4 stays in band 2.
      if (band + 1 < g.Cut.size() && g.Cut[band] < y) {
        g.BandFirstRow[++band] = row;
        const int32_t top = g.Cut[band - 1], bottom = g.Cut[band];
        m_bandEdges[band] = EdgesAfterZero(true, [&](const core::area& a) { return LiesInBand(a, top, bottom); });
        m_bandAreas.clear();
        for (size_t i = 0; i < g.Areas.size(); ++i)
          if (g.Areas[i].Top < bottom && g.Areas[i].Bottom > top) m_bandAreas.push_back(i);
      }
      ++row;
      g.RowBand.push_back(static_cast<int>(band));
      BuildRow(row, band, previousY, y);
    }
    g.RowCount = row;
    g.Cut.pop_back();  // the final -1
    g.BandCount = static_cast<int>(g.Cut.size()) - 1;
    g.BandFirstRow.resize(g.Cut.size());
    // Every row reaches MaxColumns; the cells past its end read as "no cell".
    for (int r = 1; r <= g.RowCount; ++r) g.MutableCell(r, std::max(g.MaxColumns, 1));
  }

  void BuildRow(int row, size_t band, int32_t previousY, int32_t y) {
    const std::vector<int32_t>& edges = m_bandEdges[band];
    const int firstRow = g.BandFirstRow[band] + 1;
    int32_t x = 0;
    int column = 0;
    // The loop body runs at least once, so a band without areas, such as the gap above the first
    // one, still gets a cell as wide as the page. Edges 100 and 300 with MaxRight 500 give cells
    // of 100, 200 and 200.
    do {
      const int32_t previousX = x;
      x = static_cast<size_t>(column) < edges.size() ? edges[static_cast<size_t>(column)] : kNone;
      ++column;
      g.MaxColumns = std::max(g.MaxColumns, column);
      GridCell& cell = g.MutableCell(row, column);
      if (x == kNone)
        cell.Width = g.MaxRight - previousX;
      else
        cell.Width = column == 1 ? int64_t{x} : int64_t{x} - previousX;
      cell.Height = row == 1 ? int64_t{y} : int64_t{y} - previousY;
      // The cell belongs to the area holding its bottom-right pixel; the row's last cell
      // lies beyond every edge and belongs to none.
      cell.Owner = x == kNone ? 0 : OwnerOf(ClampToInt32(int64_t{x} - 1), ClampToInt32(int64_t{y} - 1));
      cell.ColSpan = cell.RowSpan = 1;
      if (cell.Owner > 0) MergeSpans(row, column, firstRow);
    } while (x != kNone);
  }

  // AreaAt over the areas reaching into the current band: no other area holds a pixel of it.
  int OwnerOf(int32_t x, int32_t y) const {
    for (const size_t i : m_bandAreas)
      if (g.Areas[i].Bounds().Contains(x, y)) return static_cast<int>(i) + 1;
    return 0;
  }

  // The first cell of the owner in the column (from the band's first row) and in the row
  // counts the owner's cells; the later ones become covered.
  void MergeSpans(int row, int column, int firstRow) {
    // Runs after each owned cell is added, resetting the anchor's span to 1 and recounting, so
    // repeated calls do not add up. An area over two rows and two columns ends with (column span,
    // row span) of (2,2) and (0,2) in its first row, (2,0) and (0,0) in its second. Only the first
    // has both spans positive, which is what IsAnchor tests.
    const int owner = g.Cell(row, column).Owner;
    int anchorRow = 0;
    for (int r = firstRow; r <= row; ++r) {
      if (g.Cell(r, column).Owner != owner) continue;
      if (anchorRow == 0) {
        anchorRow = r;
        g.MutableCell(r, column).RowSpan = 1;
        continue;
      }
      g.MutableCell(anchorRow, column).RowSpan += 1;
      GridCell& covered = g.MutableCell(r, column);
      covered.ColSpan = covered.RowSpan = 0;
    }
    int anchorColumn = 0;
    for (int c = 1; c <= column; ++c) {
      if (g.Cell(row, c).Owner != owner) continue;
      if (anchorColumn == 0) {
        anchorColumn = c;
        g.MutableCell(row, c).ColSpan = 1;
        continue;
      }
      g.MutableCell(row, anchorColumn).ColSpan += 1;
      GridCell& covered = g.MutableCell(row, c);
      covered.ColSpan = covered.RowSpan = 0;
    }
  }

  // The browser's own margins: 14 pixels at the top, 9 (plus the page's shift) at the left.
  void CorrectMargins() {
    for (int c = 1; c <= g.MaxColumns; ++c) {
      GridCell& cell = g.MutableCell(1, c);
      // Rows that ended before column c hold padding cells with Owner -1, which keep their zero
      // height.
      if (cell.Owner != -1) cell.Height -= 14;
    }
    for (int r = 1; r <= g.RowCount; ++r) {
      GridCell& cell = g.MutableCell(r, 1);
      cell.Width = std::max<int64_t>(0, cell.Width - (g.LeftOffset + 9));
    }
  }

  // `into` takes over the columns and the width of `cell`, which is left covered.
  static void Absorb(GridCell& into, GridCell& cell) {
    into.ColSpan += cell.ColSpan;
    into.Width += cell.Width;
    cell.ColSpan = 0;
    cell.Width = 0;
  }

  // Joins the spacers from column 1 up to the first cell that is not a spacer into one cell.
  void MergeLeadingSpacers() {
    for (int r = 1; r <= g.RowCount; ++r) {
      if (g.Cell(r, 1).Owner != 0) continue;
      int end = 1;
      while (end < g.MaxColumns && g.Cell(r, end + 1).Owner == 0) ++end;
      if (RunIsHeldBetweenAreas(r, end)) continue;
      GridCell& first = g.MutableCell(r, 1);
      for (int c = 2; c <= end; ++c) Absorb(first, g.MutableCell(r, c));
    }
  }

  bool RunIsHeldBetweenAreas(int row, int end) const {
    // The first and last rows have a neighbour on one side only, so nothing can hold their run.
    if (row == 1 || row == g.RowCount) return false;
    for (int c = 1; c <= end; ++c)
      if (g.Cell(row - 1, c).Owner > 0 && g.Cell(row + 1, c).Owner > 0) return true;
    return false;
  }

  void MergeTrailingSpacers() {
    for (int r = 1; r <= g.RowCount; ++r) {
      // Rows of bands with fewer columns read -1 here and are skipped; only rows as long as the
      // widest band go on.
      if (g.Cell(r, g.MaxColumns).Owner != 0) continue;
      int last = g.MaxColumns;
      while (last >= 1 && g.Cell(r, last).Owner == 0) --last;
      // Adding back what CorrectMargins took from column 1 turns the sum of widths into a page
      // coordinate: with LeftOffset 0, widths 91 and 200 give 9 + 291 = 300, comparable with the
      // areas' edges.
      int64_t edge = g.LeftOffset + 9;
      for (int c = 1; c <= last; ++c) edge += g.Cell(r, c).Width;
      const size_t band = static_cast<size_t>(g.RowBand[static_cast<size_t>(r)]);
      const int32_t bandTop = g.Cut[band - 1];
      const int32_t bandBottom = g.Cut[band];
      const int32_t next = NextEdgeX(g.Areas, ClampToInt32(edge), bandTop, bandBottom);
      // Merged unless exactly one edge of the band lies beyond the last occupied cell.
      if (next != kNone && next >= LastEdgeX(g.Areas, bandTop, bandBottom)) continue;
      // Going right to left carries all widths into the column after the last occupied one: with
      // last = 3 and six columns, 6 goes into 5, then 5 into 4.
      for (int c = g.MaxColumns; c >= last + 2; --c) Absorb(g.MutableCell(r, c - 1), g.MutableCell(r, c));
    }
  }

  void MergeSpacerRows() {
    for (int r = 1; r <= g.RowCount; ++r) {
      if (ClearCoveredCellsBeforeAnchor(r)) continue;
      // Right to left lets one pass collapse a whole run: spacers of 91, 50 and 60 become 110 in
      // the second cell, then 201 in the first with a column span of 3.
      for (int c = g.MaxColumns; c >= 2; --c) {
        GridCell& cell = g.MutableCell(r, c);
        if (cell.Owner == -1) continue;
        GridCell& left = g.MutableCell(r, c - 1);
        const bool mergeable = cell.Owner == 0 && left.Owner == 0 && left.RowSpan == cell.RowSpan &&
                               left.Height == cell.Height && cell.Width > 0 && cell.ColSpan > 0 &&
                               cell.Height > 0 && cell.RowSpan > 0;
        if (mergeable) Absorb(left, cell);
      }
    }
  }

  // Covered cells before the row's first anchor become spacers; true when there is an anchor.
  bool ClearCoveredCellsBeforeAnchor(int row) {
    for (int c = 1; c <= g.MaxColumns; ++c) {
      GridCell& cell = g.MutableCell(row, c);
      if (cell.IsAnchor()) return true;
      // Only the owner changes. The zero span stays, so the cell still fails the merge test and
      // remains covered. Cells right of an anchor are not reached and keep their owner.
      if (cell.ColSpan == 0 || cell.RowSpan == 0) cell.Owner = 0;
    }
    return false;
  }

  LayoutGrid& g;
  const LayoutInput& in;
  std::vector<std::vector<int32_t>> m_bandEdges;  // the x-edges of each band, ascending
  std::vector<size_t> m_bandAreas;                // areas reaching into the current band
};

}  // namespace

// Takes the table by value because fillers are appended to it; a caller that still needs its own
// areas passes a copy.
LayoutGrid BuildLayoutGrid(AreaTable areas, const LayoutInput& input) {
  LayoutGrid grid;
  grid.Areas = std::move(areas);
  GridBuilder(grid, input).Run();
  return grid;
}

}  // namespace corvina::generate

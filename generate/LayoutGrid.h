#pragma once
/// The layout grid: the page cut into horizontal bands where no area is cut, every band a
/// table whose rows are the distinct top and bottom edges and whose columns are the distinct
/// left and right edges of its areas.  Each area owns one anchor cell whose spans cover its
/// rectangle; every other cell is a spacer with a width and a height.  The grid grows with
/// the page: there is no limit on rows or columns.

#include <cstdint>
#include <span>
#include <vector>

#include "core/Area.h"

namespace corvina::generate {

/// A working copy of the area table: area n is element n - 1.  The generator appends its
/// filler areas to such a copy, never to the document.
using AreaTable = std::vector<core::area>;

// ---- edge queries (each -1 when nothing qualifies) ------------------------------------

/// The smallest Top or Bottom of any area that is greater than y.
int32_t NextEdgeY(std::span<const core::area> areas, int32_t y);
/// True when some area has Top < y < Bottom.
bool CutsArea(std::span<const core::area> areas, int32_t y);
/// The smallest Left or Right greater than x among the areas lying wholly in the band
/// (Top >= bandTop and Bottom <= bandBottom).
int32_t NextEdgeX(std::span<const core::area> areas, int32_t x, int32_t bandTop, int32_t bandBottom);
/// The largest Left or Right among the areas lying wholly in the band; -1 when none.
int32_t LastEdgeX(std::span<const core::area> areas, int32_t bandTop, int32_t bandBottom);
/// The first area number, in ascending order, whose rectangle holds the pixel (Right and
/// Bottom exclusive), skipping area `except`; 0 when none.
int AreaAt(std::span<const core::area> areas, int32_t x, int32_t y, int except = 0);
/// The band boundaries: 0, then every y returned by NextEdgeY at which CutsArea is false,
/// ending with the final -1.
std::vector<int32_t> BandCuts(std::span<const core::area> areas);

// ---- the grid -------------------------------------------------------------------------

struct GridCell {
  int Owner = -1;       ///< -1: no cell (the row ended before); 0: empty spacer; n: area n
  int ColSpan = 1;      ///< columns covered; 0 = covered by a cell to the left or above
  int RowSpan = 1;      ///< rows covered; 0 = covered
  int64_t Width = 0;    ///< pixels
  int64_t Height = 0;   ///< pixels
  bool IsAnchor() const { return Owner > 0 && ColSpan > 0 && RowSpan > 0; }
  bool operator==(const GridCell&) const = default;
};

/// What the grid depends on besides the areas.
struct LayoutInput {
  bool DisableLevel2 = false;  ///< the page's "Disable Level 2 generation" switch
  bool ErrorControl = false;   ///< the page's "error control" switch
  int Layout = 0;              ///< the "Layout" setting
  core::Color PageBackground = 0;
};

struct LayoutGrid {
  /// Cell (row, column), both from 1; a cell outside the grid reads as "no cell".
  const GridCell& Cell(int row, int column) const;
  GridCell& MutableCell(int row, int column);  ///< grows the grid as needed

  int RowCount = 0;
  int MaxColumns = 0;
  /// Cut[0] = 0, Cut[1..BandCount] the band boundaries (the final -1 dropped).
  std::vector<int32_t> Cut;
  int BandCount = 0;
  /// BandFirstRow[b] (b = 1..BandCount): the row before the first row of band b.
  std::vector<int> BandFirstRow;
  /// RowBand[r] (r = 1..RowCount): the band of row r.
  std::vector<int> RowBand;
  int64_t MaxRight = 0;
  int64_t LeftOffset = 0;
  bool PercentMode = false;
  int SavedAreaCount = 0;
  /// The areas the grid was built on, with the filler areas that stayed (numbers above
  /// SavedAreaCount).  The writer takes cell owners from here.
  AreaTable Areas;

  bool IsFirstRowOfBand(int row) const;
  bool IsLastRowOfBand(int row) const;

 private:
  std::vector<std::vector<GridCell>> m_rows;  // m_rows[r - 1][c - 1]
};

/// Builds the grid for the areas: band cutting (with error-control fillers), rows and
/// columns with span merging, the margin corrections, the Level 2 spacer merges and the
/// spacer rows.  An empty table gives a grid without rows.
LayoutGrid BuildLayoutGrid(AreaTable areas, const LayoutInput& input);

}  // namespace corvina::generate

#pragma once
/// "Browser-Fit": what a page needs so that today's browsers give every area cell exactly its
/// designed size and place.  The page keeps its band tables and cells; with the option on it
/// also declares its character set, carries a short style sheet for what current engines add
/// to a table cell (default margins of rules, the line box of an anchor or of a text-less
/// spacer, the baseline gap of pictures, the sizes of form controls, the body margins), and
/// sizes area cells and pictures to the area itself rather than one pixel more, so that the
/// columns and rows of a band add up to the design.  With the option off nothing here is used.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Area.h"
#include "generate/LayoutGrid.h"

namespace corvina::generate {

struct PageOptions;

/// The line declaring the page's character set (windows-1252), written first in the head.
std::string FitCharsetLine(const PageOptions& options);

/// The style sheet, written last in the head.
std::string FitStyleSheet(const PageOptions& options);

/// The width and height of an area's cell: the area's own size with the option on, one pixel
/// more each way (as the format has it) with it off.
int64_t AreaCellWidth(const core::area& a, bool fit);
int64_t AreaCellHeight(const core::area& a, bool fit);

/// The widths of the columns of band `band` (1-based), as the grid cut them before any
/// spacer merging: the first loses the left margin and `LeftOffset` (not below 0), the last
/// reaches `MaxRight` or the right edge of an area beyond it (a filler target), whichever is
/// further, so that every band of the page is equally wide.  Written as the band table's column group, so the engine's table
/// layout has nothing left to distribute.
std::vector<int64_t> BandColumnWidths(const LayoutGrid& grid, int band);

/// The band's column group: the widths of BandColumnWidths in pixels, or in the expanding
/// layout as shares of the page's width (to four places, adding up to 100%).
std::string ColumnGroup(const LayoutGrid& grid, int band);

/// `width` as a share of `pageWidth` in percent to four places ("37.1250%"), so that the shares
/// of a band's columns add up to the whole page: the cell widths of the expanding layout.
std::string PageShare(int64_t width, int64_t pageWidth);

/// True when a cell without width is written all the same: with the option on, an empty cell
/// of a column without width (the first, when the band's first edge lies on the left margin),
/// so that every row's cells stay in the columns of the band's column group.
bool KeepsEmptyColumn(const GridCell& cell, bool fit);

/// The width a band table is written with: the sum of its columns with the option on, the
/// format's `MaxRight` - 7 (or - `LeftOffset` - 6) with it off.
int64_t BandTableWidth(const LayoutGrid& grid, int band, bool fit);

/// The opening tag around the content of a text area's cell or of a radio button's or check
/// box's cell (closed by the caller with "</SPAN>"), empty otherwise and with the option off.
/// A SPAN made a block, because the text emitter's own "</DIV>" would close a DIV.
/// It holds the content to the area's height, so a line laid out a little differently from
/// the design cannot make the row taller; a label stays on one line, centred like the cell's
/// content.
/// A text area's block is kTextSpill pixels wider, reaching past the area on the right as the
/// design's lines may (so the browser wraps them where the design does), with a negative right
/// margin as large, so that it takes no more room in its cell or border box than the area.
/// Laid-out text does not wrap in it: the text emitter breaks every line where the design does.
std::string ContentWrapper(const core::area& a, bool fit);


/// " style=\"margin:...\"" for the outermost table of an area's border and shadow boxes
/// (effect code as stored), empty with the option off or without effects: the border sits
/// around the area's content and the shadow beyond its right and bottom edges, as the canvas
/// draws them, without making the cell any larger.
/// `height` is the area cell's height.
std::string EffectBoxStyle(int code, int64_t height, bool fit);

/// " style=\"width:Wpx;height:Hpx\"" sizing a rule, text field, button, multi-line field or
/// selection list to its area (empty with the option off, and for radio buttons and check
/// boxes, which keep their own size inside the cell).
std::string AreaSizeStyle(const core::area& a, bool fit);

}  // namespace corvina::generate

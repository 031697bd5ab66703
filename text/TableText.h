#pragma once
/// The table editor's output: the grid's cells as an HTML table or as a table drawn with
/// characters inside <PRE>.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Area.h"

namespace corvina::text {

class EntityTable;

enum class GridLines { All, Horizontal, Vertical, None };

struct TableOptions {
  int Border = 1;   ///< 0..10
  int Spacing = 1;  ///< 0..10
  GridLines Grid = GridLines::All;
  bool NoFrame = false;
  bool Stretch = false;
  std::optional<core::Color> RowColor;
  std::optional<core::Color> TitleColor;  ///< the first row's background
  std::optional<core::Color> SpaceColor;  ///< the table's own background
  bool Titles = false;                    ///< first row cells are headings
  bool CenterTitles = false;
  bool RightAlignNumbers = true;
  bool SafeTranslation = true;
};

/// Rows of cells; every row as long as the first.
using TableCells = std::vector<std::vector<std::string>>;

/// True when the text, with its first "." removed, reads as a 32-bit whole number.
bool IsTableNumber(std::string_view text);

/// The HTML table; `lineBreak` is the page's output line break, `entities` translates the
/// cell texts when safe translation is on.
std::string HtmlTable(const TableCells& cells, const TableOptions& options, std::string_view lineBreak,
                      const EntityTable& entities);

/// The table drawn with characters: lines end with CR LF; `lineBreak` surrounds "<PRE>".
/// `progress` is told the rows done and the row count after each row.
std::string PreformattedTable(const TableCells& cells, const TableOptions& options, std::string_view lineBreak,
                              const std::function<void(int done, int total)>& progress = {});

}  // namespace corvina::text

namespace corvina::text {

// ---- the table editor's grid: rows of cells, every row as long as the others ----------------

/// A grid of rows × columns empty cells.
TableCells EmptyTable(int rows, int columns);
/// Rows of differing length padded to the longest with empty cells.
TableCells SquareTable(std::vector<std::vector<std::string>> rows);
/// "New Table": every cell emptied, the size kept.
void ClearTable(TableCells& cells);
/// "Add Row" / "Add Column": an empty row (column) at `at`; the ones from there move on.
void AddTableRow(TableCells& cells, int at);
void AddTableColumn(TableCells& cells, int at);
/// "Delete Row" / "Delete Column": removes [first, last]; refused (false, nothing changed)
/// when no row (column) would be left.
bool DeleteTableRows(TableCells& cells, int first, int last);
bool DeleteTableColumns(TableCells& cells, int first, int last);
/// A column dragged from `from` to `to`: the two columns' contents are exchanged.
void ExchangeTableColumns(TableCells& cells, int from, int to);
/// A row dragged from `from` to `to`: it takes its new place, the rows between move up or
/// down by one.
void MoveTableRow(TableCells& cells, int from, int to);

}  // namespace corvina::text

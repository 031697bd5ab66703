/*
 * Writes a grid of cell texts as an HTML table or as aligned plain text in a PRE block, and edits
 * the grid's rows and columns. The first row sets the column count for the whole table: Cell reads
 * missing cells of shorter rows as empty, and extra cells of longer rows are not written. The
 * column edits index each row by that count, so they need a rectangular grid, which SquareTable
 * makes from uneven rows. The edit functions clamp their positions or leave the table alone when
 * given ones that don't fit.
 */
#include "text/TableText.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "text/EntityTable.h"

namespace corvina::text {

namespace {

constexpr const char* kCrLf = "\r\n";

// The lowest byte is printed first, so 0x0000FF gives "FF0000". The buffer holds the six digits
// and the closing zero.
std::string Hex(core::Color c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return buffer;
}

size_t Columns(const TableCells& cells) { return cells.empty() ? 0 : cells[0].size(); }

const std::string& Cell(const TableCells& cells, size_t r, size_t c) {
  // One shared empty string lets the function return a reference even for a cell that is not
  // there.
  static const std::string empty;
  return c < cells[r].size() ? cells[r][c] : empty;
}

// A number that is right-aligned: not in the title row, and only when asked.
bool AlignsRight(const TableOptions& o, size_t row, const std::string& text) {
  if (!o.RightAlignNumbers || (o.Titles && row == 0)) return false;
  return IsTableNumber(text);
}

std::string Repeat(char c, size_t n) { return std::string(n, c); }

}  // namespace

bool IsTableNumber(std::string_view text) {
  std::string s(text);
  // Only the first dot is taken out, so "1.5" is tested as "15" while "1.2.3" still holds a dot
  // and fails.
  if (const size_t dot = s.find('.'); dot != std::string::npos) s.erase(dot, 1);
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over here.
  if (first != last && *first == '+') ++first;
  if (first == last || *first == '+') return false;
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  // The whole text must be used up and the digits must fit 32 bits: "12a" and "2147483648" are not
  // numbers.
  return ec == std::errc() && end == last;
}

std::string HtmlTable(const TableCells& cells, const TableOptions& o, std::string_view L, const EntityTable& entities) {
  std::string out(L);
  out += "<TABLE BORDER=" + std::to_string(o.Border) + " CELLSPACING=" + std::to_string(o.Spacing);
  if (o.Stretch) out += " WIDTH=\"100%\" HEIGHT=\"100%\"";
  if (o.NoFrame) out += " FRAME=\"none\"";
  if (o.Grid == GridLines::Horizontal) out += " RULES=\"rows\"";
  if (o.Grid == GridLines::Vertical) out += " RULES=\"cols\"";
  if (o.Grid == GridLines::None) out += " RULES=\"none\"";
  if (o.SpaceColor) out += " BGCOLOR=\"#" + Hex(*o.SpaceColor) + "\"";
  out += ">";
  out += L;
  for (size_t r = 0; r < cells.size(); ++r) {
    // The title colour depends on the first row alone, not on Titles; without one the first row
    // takes the row colour.
    if (r == 0 && o.TitleColor)
      out += "<TR BGCOLOR=\"#" + Hex(*o.TitleColor) + "\">";
    else if (o.RowColor)
      out += "<TR BGCOLOR=\"#" + Hex(*o.RowColor) + "\">";
    else
      out += "<TR>";
    const bool heading = o.Titles && r == 0;
    for (size_t c = 0; c < Columns(cells); ++c) {
      const std::string& text = Cell(cells, r, c);
      out += heading ? "<TH" : "<TD";
      if (heading && o.CenterTitles) out += " ALIGN=center";
      // AlignsRight is false for a title row, so a cell never gets two ALIGN attributes.
      if (AlignsRight(o, r, text)) out += " ALIGN=right";
      out += ">";
      // Without SafeTranslation the text goes in as it is, and markup in a cell stays markup.
      out += o.SafeTranslation ? entities.Convert(text) : text;
      out += heading ? "</TH>" : "</TD>";
    }
    out += "</TR>";
    out += L;
  }
  out += "</TABLE>";
  out += L;
  return out;
}

std::string PreformattedTable(const TableCells& cells, const TableOptions& o, std::string_view L,
                              const std::function<void(int done, int total)>& progress) {
  const size_t columns = Columns(cells);
  // The widest text of each column, in bytes. It must be known before the first line is written,
  // so the cells are gone through twice.
  std::vector<size_t> w(columns, 0);
  for (size_t r = 0; r < cells.size(); ++r)
    for (size_t c = 0; c < columns; ++c) w[c] = std::max(w[c], Cell(cells, r, c).size());

  const bool border = o.Border > 0;
  const bool frame = border && !o.NoFrame;
  const bool horizontal = o.Grid == GridLines::Horizontal;
  const bool vertical = o.Grid == GridLines::Vertical;
  std::string separator = "  ";
  if (border) separator = " | ";
  // Horizontal rules win over the border: no bar stands between columns. The separators with a
  // border are three wide, to match the joints in the rule lines.
  if (horizontal) separator = "   ";

  std::string out(L);
  out += "<PRE>";
  out += L;
  if (frame) {
    // Each piece is as wide as what stands below it: 2 for the edge, w + 2 for a cell, 3 for a
    // separator. Widths 3 and 5 give 2 + 5 + 3 + 7 + 2 = 19 characters.
    out += "+-";
    for (size_t c = 0; c < columns; ++c) {
      out += Repeat('-', w[c] + 2);
      out += c + 1 < columns ? (horizontal ? "---" : "-+-") : "-+";
    }
    out += kCrLf;
  }
  for (size_t r = 0; r < cells.size(); ++r) {
    const bool last = r + 1 == cells.size();
    const bool heading = o.Titles && r == 0;
    out += frame ? "| " : "  ";
    for (size_t c = 0; c < columns; ++c) {
      const std::string& text = Cell(cells, r, c);
      const size_t gap = w[c] - text.size();
      if (AlignsRight(o, r, text)) {
        out += Repeat(' ', gap + 2) + text;
      } else if (heading && o.CenterTitles) {
        // The gap and the two spare spaces are shared out, with an odd one going in front: a gap
        // of 3 gives 3 spaces before and 2 after.
        const size_t before = (gap + 1) / 2 + 1;
        out += Repeat(' ', before) + text + Repeat(' ', gap + 2 - before);
      } else {
        out += text + Repeat(' ', gap + 2);
      }
      if (c + 1 < columns)
        out += separator;
      else
        out += frame ? " |" : "  ";
    }
    out += kCrLf;
    // A rule line follows each row of a bordered table, except the last when there is no frame to
    // close.
    if (border && (frame || !last)) {
      const bool open = vertical && !last;  // vertical rules only between rows
      if (open && frame)
        out += "| ";
      else if (frame)
        out += "+-";
      else
        out += horizontal ? "--" : "  ";
      // The pieces keep the widths of the row above, so any change to the cell padding or
      // separators must be made here and in the top line too.
      for (size_t c = 0; c < columns; ++c) {
        out += Repeat(open ? ' ' : '-', w[c] + 2);
        if (c + 1 < columns) {
          out += horizontal ? "---" : (open ? " | " : "-+-");
        } else if (!frame) {
          out += vertical ? "  " : "--";
        } else if (vertical) {
          out += last ? " +" : " |";
        } else {
          out += last ? "-+" : "-|";
        }
      }
    }
    out += kCrLf;
    // The count includes the row just written, so the last call reports done equal to total.
    if (progress) progress(static_cast<int>(r + 1), static_cast<int>(cells.size()));
  }
  out += "</PRE>";
  return out;
}

void MoveTableRow(TableCells& cells, int from, int to) {
  const int n = static_cast<int>(cells.size());
  if (from < 0 || to < 0 || from >= n || to >= n || from == to) return;
  // Rotating only the span between the two places keeps the other rows in order: moving row 1 to 3
  // in A B C D gives A C D B, and row 3 to 1 gives A D B C.
  const auto first = cells.begin();
  if (from < to)
    std::rotate(first + from, first + from + 1, first + to + 1);
  else
    std::rotate(first + to, first + from, first + from + 1);
}

}  // namespace corvina::text

namespace corvina::text {

TableCells EmptyTable(int rows, int columns) {
  // Negative counts are taken as zero.
  return TableCells(static_cast<size_t>(std::max(rows, 0)), std::vector<std::string>(static_cast<size_t>(std::max(columns, 0))));
}

TableCells SquareTable(std::vector<std::vector<std::string>> rows) {
  size_t width = 0;
  for (const auto& r : rows) width = std::max(width, r.size());
  // Short rows are filled with empty cells up to the longest: rows of 2 and 3 cells both end with
  // 3.
  for (auto& r : rows) r.resize(width);
  return rows;
}

void ClearTable(TableCells& cells) {
  // Only the texts go; the number of rows and columns stays.
  for (auto& row : cells)
    for (auto& cell : row) cell.clear();
}

void AddTableRow(TableCells& cells, int at) {
  const size_t columns = Columns(cells);
  // A position equal to the row count adds at the end. In a table without rows the new row has no
  // cells.
  const auto pos = static_cast<size_t>(std::clamp(at, 0, static_cast<int>(cells.size())));
  cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(pos), std::vector<std::string>(columns));
}

void AddTableColumn(TableCells& cells, int at) {
  // Without rows there is nothing to add to, and the table stays empty.
  const auto pos = static_cast<size_t>(std::clamp(at, 0, static_cast<int>(Columns(cells))));
  for (auto& row : cells) row.insert(row.begin() + static_cast<std::ptrdiff_t>(pos), std::string());
}

bool DeleteTableRows(TableCells& cells, int first, int last) {
  const int n = static_cast<int>(cells.size());
  first = std::max(first, 0);
  last = std::min(last, n - 1);
  // The range includes both ends, and at least one row must remain: of 3 rows, 0 to 1 can go but 0
  // to 2 is refused.
  if (first > last || last - first + 1 >= n) return false;
  cells.erase(cells.begin() + first, cells.begin() + last + 1);
  return true;
}

bool DeleteTableColumns(TableCells& cells, int first, int last) {
  const int n = static_cast<int>(Columns(cells));
  first = std::max(first, 0);
  last = std::min(last, n - 1);
  if (first > last || last - first + 1 >= n) return false;
  // The range was checked against the first row only, so a shorter row would be erased past its
  // end.
  for (auto& row : cells) row.erase(row.begin() + first, row.begin() + last + 1);
  return true;
}

void ExchangeTableColumns(TableCells& cells, int from, int to) {
  const int n = static_cast<int>(Columns(cells));
  if (from < 0 || to < 0 || from >= n || to >= n) return;
  // Both places must exist in each row, not just in the first.
  for (auto& row : cells) std::swap(row[static_cast<size_t>(from)], row[static_cast<size_t>(to)]);
}

}  // namespace corvina::text

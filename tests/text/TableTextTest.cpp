/*
 * Checks the writing of a grid of cells as an HTML table or as a table drawn with characters, the
 * number test behind right alignment, and the editing of the grid. Both writers take the same
 * cells and TableOptions, and the tests compare whole tables as single strings, with a visible
 * character for the line breaks. The editing functions change the cells in place, and the deleting
 * ones return false when no row or column would be left.
 */
#include "text/TableText.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/Strings.h"
#include "text/EntityTable.h"

using namespace corvina;
using namespace corvina::text;

namespace {

// The preformatted table with CR LF shown as "/" and without the <PRE> envelope.
std::string Drawn(const TableCells& cells, const TableOptions& o) {
  std::string s = PreformattedTable(cells, o, "");
  // With position 0, rfind can match only at the very start, so this proves that the text begins
  // with the tag. The empty line break passed above adds nothing around the envelope.
  EXPECT_EQ(s.rfind("<PRE>", 0), 0u);
  EXPECT_EQ(s.substr(s.size() - 6), "</PRE>");
  // Five characters of <PRE> and six of </PRE> make the 11 that are taken off.
  return core::ReplaceAll(s.substr(5, s.size() - 11), "\r\n", "/");
}

TableOptions With(int border, GridLines grid, bool noFrame = false) {
  TableOptions o;
  o.Border = border;
  o.Grid = grid;
  o.NoFrame = noFrame;
  return o;
}

}  // namespace

TEST(TableText, NumberTest) {
  struct Case {
    const char* text;
    bool number;
  };
  // A number has at most one sign and one decimal point, with no comma and no blank. Its digits
  // without the point must fit a 32-bit integer: 21474836.48 becomes 2147483648, one above the
  // largest value, and is refused, while -2147483648 just fits.
  const Case cases[] = {{"12.50", true},      {"1250", true},   {"-7", true},      {"+7", true},
                        {"1,250", false},     {"1.2.5", false}, {"", false},       {".", false},
                        {"2147483647", true}, {"21474836.48", false}, {"12 ", false}, {"abc", false},
                        {"-2147483648", true}, {"++1", false}};
  for (const Case& c : cases) EXPECT_EQ(IsTableNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(TableText, HtmlTable) {
  const TableCells cells = {{"Item", "12"}, {"A<B", "12.50"}};
  EntityTable entities;
  // Only this character gets an entity, so the cell A<B shows whether translation took place.
  entities.Set('<', "&lt;");
  struct Case {
    const char* name;
    TableOptions options;
    std::string expected;
  };
  TableOptions plain;
  TableOptions titled;
  titled.Titles = true;
  titled.CenterTitles = true;
  titled.SafeTranslation = false;
  // Colours keep red in the low byte, while HTML writes red first: 0x0000FF becomes #FF0000 and
  // 0xFF8000 becomes #0080FF.
  titled.TitleColor = 0x0000FF;
  titled.RowColor = 0xFF8000;
  TableOptions styled = With(3, GridLines::Horizontal, true);
  styled.Spacing = 0;
  styled.Stretch = true;
  styled.SpaceColor = 0x123456;
  styled.RightAlignNumbers = false;
  TableOptions vertical = With(1, GridLines::Vertical);
  // Without titles the row colour goes to every row, the first included; with titles the first row
  // takes the title colour.
  vertical.RowColor = 0x00FF00;
  TableOptions none = With(1, GridLines::None);
  // In the titled case the 12 stands in a title cell and is centred, while 12.50 below it is still
  // aligned right. Stretching sets both width and height to 100%.
  const std::vector<Case> cases = {
      {"defaults", plain,
       "|<TABLE BORDER=1 CELLSPACING=1>|<TR><TD>Item</TD><TD ALIGN=right>12</TD></TR>|"
       "<TR><TD>A&lt;B</TD><TD ALIGN=right>12.50</TD></TR>|</TABLE>|"},
      {"titles, colours, no translation", titled,
       "|<TABLE BORDER=1 CELLSPACING=1>|<TR BGCOLOR=\"#FF0000\"><TH ALIGN=center>Item</TH><TH ALIGN=center>12</TH></TR>|"
       "<TR BGCOLOR=\"#0080FF\"><TD>A<B</TD><TD ALIGN=right>12.50</TD></TR>|</TABLE>|"},
      {"stretched, no frame, rows, space colour", styled,
       "|<TABLE BORDER=3 CELLSPACING=0 WIDTH=\"100%\" HEIGHT=\"100%\" FRAME=\"none\" RULES=\"rows\" "
       "BGCOLOR=\"#563412\">|<TR><TD>Item</TD><TD>12</TD></TR>|<TR><TD>A&lt;B</TD><TD>12.50</TD></TR>|</TABLE>|"},
      {"columns and row colour", vertical,
       "|<TABLE BORDER=1 CELLSPACING=1 RULES=\"cols\">|<TR BGCOLOR=\"#00FF00\"><TD>Item</TD><TD ALIGN=right>12</TD></TR>|"
       "<TR BGCOLOR=\"#00FF00\"><TD>A&lt;B</TD><TD ALIGN=right>12.50</TD></TR>|</TABLE>|"},
      {"no rules", none,
       "|<TABLE BORDER=1 CELLSPACING=1 RULES=\"none\">|<TR><TD>Item</TD><TD ALIGN=right>12</TD></TR>|"
       "<TR><TD>A&lt;B</TD><TD ALIGN=right>12.50</TD></TR>|</TABLE>|"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HtmlTable(cells, c.options, "|", entities), c.expected) << c.name;
}

TEST(TableText, PreformattedTable) {
  // A column is as wide as its longest cell plus four: 2 + 4 = 6 and 3 + 4 = 7. Text has one blank
  // before it and at least three after it; right-aligned numbers have these the other way round.
  const TableCells two = {{"ab", "7"}, {"c", "123"}};
  TableOptions titled;
  titled.Titles = true;
  titled.CenterTitles = true;
  struct Case {
    const char* name;
    TableCells cells;
    TableOptions options;
    std::vector<std::string> lines;
  };
  // Without vertical lines the rule also covers the place of the separator, so it is 6 + 1 + 7 =
  // 14 dashes long. With border 0 or no frame, blanks take the place of the outer edges, which
  // keeps the cells in the same columns. A centred title with an odd number of spare blanks gets
  // the extra one on the left: N in a width of 8 has four before it and three after.
  const std::vector<Case> cases = {
      {"border 1, all grids", two, With(1, GridLines::All),
       {"+------+-------+", "| ab   |     7 |", "+------+-------|", "| c    |   123 |", "+------+-------+"}},
      {"border 0: two spaces, empty line after rows", two, With(0, GridLines::All),
       {"  ab        7  ", "", "  c       123  ", ""}},
      {"horizontal", two, With(1, GridLines::Horizontal),
       {"+--------------+", "| ab         7 |", "+--------------|", "| c        123 |", "+--------------+"}},
      {"vertical", two, With(2, GridLines::Vertical),
       {"+------+-------+", "| ab   |     7 |", "|      |       |", "| c    |   123 |", "+------+------ +"}},
      {"no grid lines", two, With(1, GridLines::None),
       {"+------+-------+", "| ab   |     7 |", "+------+-------|", "| c    |   123 |", "+------+-------+"}},
      {"no frame", two, With(1, GridLines::All, true),
       {"  ab   |     7  ", "  -----+--------", "  c    |   123  ", ""}},
      {"no frame, horizontal", two, With(1, GridLines::Horizontal, true),
       {"  ab         7  ", "----------------", "  c        123  ", ""}},
      {"no frame, vertical", two, With(1, GridLines::Vertical, true),
       {"  ab   |     7  ", "       |        ", "  c    |   123  ", ""}},
      {"centred titles: numbers below right-aligned, not in the title row", {{"Qty", "N"}, {"5", "long"}}, titled,
       {"+-------+--------+", "|  Qty  |    N   |", "+-------+--------|", "|     5 | long   |", "+-------+--------+"}},
  };
  for (const Case& c : cases) {
    std::string expected;
    // Every line ends with a break, the last one too, so an empty string in the list stands for an
    // empty line.
    for (const auto& line : c.lines) expected += line + "/";
    EXPECT_EQ(Drawn(c.cells, c.options), expected) << c.name;
  }
}

TEST(TableText, PreformattedProgressFollowsTheRows) {
  std::vector<std::pair<int, int>> told;
  (void)PreformattedTable({{"a"}, {"b"}, {"c"}}, With(1, GridLines::All), "",
                          [&told](int done, int total) { told.emplace_back(done, total); });
  // The callback is told once per row, with a count that starts at 1 and reaches the total at the
  // last row.
  EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
}

TEST(TableText, PreformattedEnvelopeUsesPageLineBreak) {
  const std::string s = PreformattedTable({{"x"}}, With(0, GridLines::All), "\n");
  // The page's line break is used only around the opening tag; the table's own lines end in CR LF.
  // The cell takes 1 + 4 = 5 characters, and a blank for each outer edge makes 7.
  EXPECT_EQ(s, "\n<PRE>\n  x    \r\n\r\n</PRE>");
}

namespace {

// Shows a grid as one string with "_" for an empty cell, so that added cells can be told from
// missing ones.
std::string Shape(const TableCells& cells) {
  std::string out;
  for (const auto& row : cells) {
    for (size_t c = 0; c < row.size(); ++c) out += (c ? "," : "") + (row[c].empty() ? std::string("_") : row[c]);
    out += "/";
  }
  return out;
}

}  // namespace

TEST(TableGrid, Editing) {
  const TableCells start = {{"a", "b"}, {"c", "d"}, {"e", "f"}};
  struct Case {
    const char* name;
    std::function<bool(TableCells&)> edit;
    bool done;
    std::string shape;
  };
  // Indexes count from 0. Adding inserts before the given index, and an index equal to the row
  // count appends. Deleting takes the first and last index, both included, so 0 and 1 remove two
  // rows. Moving a row takes it out and puts it in at the target index, shifting the rows between,
  // whereas columns are exchanged. A target of 3 lies outside the three rows and changes nothing.
  const std::vector<Case> cases = {
      {"add row at the selection", [](TableCells& t) { AddTableRow(t, 1); return true; }, true, "a,b/_,_/c,d/e,f/"},
      {"add row after the last", [](TableCells& t) { AddTableRow(t, 3); return true; }, true, "a,b/c,d/e,f/_,_/"},
      {"add column at the selection", [](TableCells& t) { AddTableColumn(t, 0); return true; }, true,
       "_,a,b/_,c,d/_,e,f/"},
      {"delete two rows", [](TableCells& t) { return DeleteTableRows(t, 0, 1); }, true, "e,f/"},
      {"deleting every row is refused", [](TableCells& t) { return DeleteTableRows(t, 0, 2); }, false, "a,b/c,d/e,f/"},
      {"delete a column", [](TableCells& t) { return DeleteTableColumns(t, 1, 1); }, true, "a/c/e/"},
      {"deleting the last column is refused",
       [](TableCells& t) { return DeleteTableColumns(t, 1, 1) && DeleteTableColumns(t, 0, 0); }, false, "a/c/e/"},
      {"new table keeps the size", [](TableCells& t) { ClearTable(t); return true; }, true, "_,_/_,_/_,_/"},
      {"dragged column exchanges", [](TableCells& t) { ExchangeTableColumns(t, 0, 1); return true; }, true,
       "b,a/d,c/f,e/"},
      {"row dragged down", [](TableCells& t) { MoveTableRow(t, 0, 2); return true; }, true, "c,d/e,f/a,b/"},
      {"row dragged up", [](TableCells& t) { MoveTableRow(t, 2, 0); return true; }, true, "e,f/a,b/c,d/"},
      {"row dragged to the next", [](TableCells& t) { MoveTableRow(t, 1, 2); return true; }, true, "a,b/e,f/c,d/"},
      {"row dragged outside stays", [](TableCells& t) { MoveTableRow(t, 1, 3); return true; }, true,
       "a,b/c,d/e,f/"},
  };
  for (const Case& c : cases) {
    // Each case edits its own copy, so no edit carries over into the next one.
    TableCells t = start;
    EXPECT_EQ(c.edit(t), c.done) << c.name;
    EXPECT_EQ(Shape(t), c.shape) << c.name;
  }
  // Short rows are filled with empty cells up to the length of the longest row.
  EXPECT_EQ(Shape(SquareTable({{"x"}, {"y", "z"}})), "x,_/y,z/");
  EXPECT_EQ(Shape(EmptyTable(4, 4)), "_,_,_,_/_,_,_,_/_,_,_,_/_,_,_,_/");
}

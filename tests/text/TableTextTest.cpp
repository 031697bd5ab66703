#include "text/TableText.h"

#include <gtest/gtest.h>

#include "core/Strings.h"
#include "text/EntityTable.h"

using namespace corvina;
using namespace corvina::text;

namespace {

// The preformatted table with CR LF shown as "/" and without the <PRE> envelope.
std::string Drawn(const TableCells& cells, const TableOptions& o) {
  std::string s = PreformattedTable(cells, o, "");
  EXPECT_EQ(s.rfind("<PRE>", 0), 0u);
  EXPECT_EQ(s.substr(s.size() - 6), "</PRE>");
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
  const Case cases[] = {{"12.50", true},      {"1250", true},   {"-7", true},      {"+7", true},
                        {"1,250", false},     {"1.2.5", false}, {"", false},       {".", false},
                        {"2147483647", true}, {"21474836.48", false}, {"12 ", false}, {"abc", false},
                        {"-2147483648", true}, {"++1", false}};
  for (const Case& c : cases) EXPECT_EQ(IsTableNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(TableText, HtmlTable) {
  const TableCells cells = {{"Item", "12"}, {"A<B", "12.50"}};
  EntityTable entities;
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
  titled.TitleColor = 0x0000FF;
  titled.RowColor = 0xFF8000;
  TableOptions styled = With(3, GridLines::Horizontal, true);
  styled.Spacing = 0;
  styled.Stretch = true;
  styled.SpaceColor = 0x123456;
  styled.RightAlignNumbers = false;
  TableOptions vertical = With(1, GridLines::Vertical);
  vertical.RowColor = 0x00FF00;
  TableOptions none = With(1, GridLines::None);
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
    for (const auto& line : c.lines) expected += line + "/";
    EXPECT_EQ(Drawn(c.cells, c.options), expected) << c.name;
  }
}

TEST(TableText, PreformattedEnvelopeUsesPageLineBreak) {
  const std::string s = PreformattedTable({{"x"}}, With(0, GridLines::All), "\n");
  EXPECT_EQ(s, "\n<PRE>\n  x    \r\n\r\n</PRE>");
}

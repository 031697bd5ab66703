// "Browser-Fit": what the option adds to a page and what it leaves alone.

#include "generate/BrowserFit.h"

#include <gtest/gtest.h>

#include <set>

#include "core/Document.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "generate/PageOptions.h"
#include "generate/PageWriter.h"
#include "tests/generate/Support.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"

using namespace corvina;

namespace {

// Member order matters: members are initialised in the order declared, so doc must stand before b
// and measurer before options, whose initialisers use them.
struct FitPage {
  core::Document doc;
  corvina::testing::DocumentBuilder b{doc};
  core::FixedWidthMeasurer measurer;
  generate::PageOptions options = corvina::testing::DefaultOptions(measurer);

  // Builds the grid anew on each call, so one document can be written with the option on and then
  // off, and changes made between calls are picked up. The flag must be set first, because both
  // the layout input and the writer receive the options.
  std::string Write(bool fit) {
    options.BrowserFit = fit;
    const auto grid = generate::BuildLayoutGrid(generate::WorkingAreas(doc), generate::LayoutInputFor(doc, options));
    return generate::WritePageHTML(doc, grid, options, nullptr);
  }
};

bool Has(const std::string& html, const std::string& part) { return html.find(part) != std::string::npos; }

}  // namespace

TEST(BrowserFit, OneAreaPageAddsUpToTheDesign) {
  FitPage p;
  p.b.Image({100, 50, 300, 150}, "a.gif");
  const std::string on = p.Write(true);
  // Columns 100 - 9, 200 and 0 wide: the table is as wide as its columns.
  EXPECT_TRUE(Has(on, "<TABLE cellpadding=0 cellspacing=0 border=0 width=291>\r\n"
                      "\t<COLGROUP><COL width=91><COL width=200><COL width=0></COLGROUP>\r\n"));
  EXPECT_TRUE(Has(on, "<TD width=200 height=100><IMG src=\"a.gif\" width=200 height=100 border=0"));
  // Without the option the picture grows by one pixel each way, from 200 by 100 to 201 by 101, and
  // the first row follows the table tag directly.
  const std::string off = p.Write(false);
  EXPECT_TRUE(Has(off, "<TABLE cellpadding=0 cellspacing=0 border=0 width=293>\r\n\t<TR"));
  EXPECT_TRUE(Has(off, "<TD width=201 height=101><IMG src=\"a.gif\" width=201 height=101 border=0"));
  EXPECT_FALSE(Has(off, "COLGROUP"));
}

// The first area starts at 9, the page's left margin, so the first column is 9 - 9 = 0 wide and
// the second 109 - 9 = 100.
TEST(BrowserFit, AnAreaOnTheLeftMarginKeepsTheEmptyFirstColumnInEveryRow) {
  FitPage p;
  p.b.Image({9, 40, 109, 80}, "a.gif");
  p.b.Image({120, 40, 200, 60}, "b.gif");
  const std::string on = p.Write(true);
  // Without the empty cell the picture would take the first column, which has no width.
  EXPECT_TRUE(Has(on, "<COLGROUP><COL width=0><COL width=100>"));
  // The areas' edges cut the rows at 40, 60 and 80. The first row is therefore 20 high, and the
  // left picture, from 40 to 80, spans two rows.
  EXPECT_TRUE(Has(on, "<TR valign=top align=left>\r\n\t\t<TD width=0 height=20></TD>\r\n\t\t<TD rowspan=2 width=100"));
  EXPECT_FALSE(Has(p.Write(false), "width=0 height=20></TD>"));
}

TEST(BrowserFit, HeadDeclaresTheCharacterSetFirstAndTheStyleSheetLast) {
  FitPage p;
  p.b.Rule({40, 40, 140, 44});
  const std::string on = p.Write(true);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test:
  // nothing may come before the character set, the title included.
  EXPECT_EQ(on.rfind("<HTML>\r\n<HEAD>\r\n\t<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">\r\n\t<TITLE>", 0), 0u);
  const size_t style = on.find("\t<STYLE type=\"text/css\">\r\n");
  // Must stop the test on failure: npos is the largest size_t, so the later check that the style
  // sheet follows GENERATOR would pass without a style sheet.
  ASSERT_NE(style, std::string::npos);
  EXPECT_LT(style, on.find("</HEAD>"));
  EXPECT_GT(style, on.find("GENERATOR"));
  EXPECT_TRUE(Has(on, "BODY { margin: 14px 0 0 9px;"));
  EXPECT_TRUE(Has(on, "<HR width=\"100\" size=\"4\""));
  EXPECT_TRUE(Has(on, " style=\"width:100px;height:4px\">"));
  const std::string off = p.Write(false);
  EXPECT_FALSE(Has(off, "charset") || Has(off, "<STYLE") || Has(off, "style="));
}

TEST(BrowserFit, NoCrLfPageStaysOnOneLine) {
  FitPage p;
  p.b.Rule({40, 40, 140, 44});
  // Both strings have to be empty, since an indent alone would still put a character between the
  // HEAD and META tags expected side by side below.
  p.options.LineBreak.clear();
  p.options.IndentUnit.clear();
  const std::string on = p.Write(true);
  EXPECT_TRUE(Has(on, "<HEAD><META HTTP-EQUIV=\"Content-Type\""));
  EXPECT_TRUE(Has(on, "<STYLE type=\"text/css\">BODY {"));
}

TEST(BrowserFit, FormControlsAreSizedToTheirAreasButRadioButtonsKeepTheirOwnSize) {
  FitPage p;
  p.b.Form(core::FormEntry, {40, 40, 200, 64}, "|e|x|");
  p.b.Form(core::FormSelect, {40, 80, 160, 102}, "a|s|");
  p.b.Form(core::FormRadio, {40, 120, 160, 140}, "Pick|r|v||");
  const std::string on = p.Write(true);
  // Sizes are plain edge differences: 200 - 40 = 160 by 64 - 40 = 24 here, and 160 - 40 = 120 by
  // 102 - 80 = 22 for the select.
  EXPECT_TRUE(Has(on, " style=\"width:160px;height:24px\">"));
  EXPECT_TRUE(Has(on, "<SELECT  name=\"s\" style=\"width:120px;height:22px\">"));
  // The radio button's label is held on one line within the area's height, centred.
  EXPECT_TRUE(Has(on, "<SPAN style=\"width:120px;height:20px;overflow:hidden;white-space:nowrap;display:flex;align-items:center\">"));
  EXPECT_FALSE(Has(on, "type=\"radio\" value=\"v\" name=\"r\" style="));
}

TEST(BrowserFit, TextCellsHoldTheirContentToTheAreaInABlockSpan) {
  FitPage p;
  // The area is 160 by 50. The span is 5 pixels wider, 165, and its right margin of -5 takes them
  // back, so the cell still sees 160.
  p.b.Add(core::KindText, core::SubCustomHTML, {40, 40, 200, 90}, "<DIV>x</DIV>");
  const std::string on = p.Write(true);
  // A SPAN, so that a "</DIV>" in the content cannot close it; as wide as a line may run past
  // the area's right edge, and no wider than the area on the outside.
  EXPECT_TRUE(Has(on, "><SPAN class=text style=\"display:block;width:165px;height:50px;margin-right:-5px;overflow:hidden\">"
                      "<DIV>x</DIV></SPAN></TD>"));
}

// Negative margins, in the order top, right, bottom, left, cancel what the effect adds around the
// area. A border takes 1 or 2 pixels on each side, the shadow 18 on the right and 8 at the bottom,
// and the two add up: a thin border with shadow gives 1 + 18 = 19 and 1 + 8 = 9.
TEST(BrowserFit, EffectBoxesOverhangTheCellInsteadOfWideningIt) {
  struct Case {
    const char* name;
    int code;
    const char* style;
  } cases[] = {
      {"none", 1, ""},
      {"thin border", 2, " style=\"margin:-1px -1px -1px -1px\""},
      {"shadow", 3, " style=\"margin:0px -18px -8px 0px\""},
      {"thin border and shadow", 4, " style=\"margin:-1px -19px -9px -1px\""},
      {"thick border", 5, " style=\"margin:-2px -2px -2px -2px\""},
      {"thick border and shadow", 6, " style=\"margin:-2px -20px -10px -2px\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(generate::EffectBoxStyle(c.code, 60, true), c.style) << c.name;
    EXPECT_EQ(generate::EffectBoxStyle(c.code, 60, false), "") << c.name;
  }
  // Below 8 pixels the shadow's corner row and bottom row make it 16 pixels high.
  EXPECT_EQ(generate::EffectBoxStyle(3, 2, true), " style=\"margin:0px -18px -14px 0px\"");
  FitPage p;
  const int n = p.b.Image({40, 40, 140, 100}, "a.gif");
  // Code 3 is the shadow of the table above, and the picture is 100 - 40 = 60 high, so the page
  // must carry the same margins as that case.
  p.doc.MutableArea(n).SetEffects(0, 3);
  const std::string on = p.Write(true);
  EXPECT_TRUE(Has(on, "<TABLE style=\"margin:0px -18px -8px 0px\" cellpadding=0"));
  // The shadow's filler cells hold no text, whose line would be taller than they are.
  EXPECT_TRUE(Has(on, "<TD height=8 width=18></TD></TR>"));
  EXPECT_FALSE(Has(on, "&nbsp"));
  EXPECT_TRUE(Has(p.Write(false), "<TD height=8 width=18>&nbsp</TD></TR>"));
}

TEST(BrowserFit, IsOnOnlyForYes) {
  corvina::testing::TempDir dir;
  core::SettingsStore store(dir.File("corvina.ini"));
  core::Settings settings(store);
  core::FixedWidthMeasurer measurer;
  // Reads the options afresh on each call, so a value just written to the store is seen.
  const auto fit = [&] { return generate::ReadPageOptions(settings, "/site/a.cvd", "/site/", measurer).BrowserFit; };
  EXPECT_FALSE(fit()) << "absent";
  for (const char* off : {"No", "yes", "1", "on", ""}) {
    // A failed write has to end the test, or the value left from the round before would be checked
    // under the wrong label.
    ASSERT_TRUE(store.WriteSetting("Config", "Browser-Fit", off));
    EXPECT_FALSE(fit()) << off;
  }
  ASSERT_TRUE(store.WriteSetting("Config", "Browser-Fit", "Yes"));
  EXPECT_TRUE(fit());
}

// A share is width * 100 / page with four decimals, rounded to the nearest: 2 of 3 gives 66.6667%.
// A page width of 0 cannot be divided by and yields a plain 100% without decimals.
TEST(BrowserFit, PageSharesAreExactToFourPlaces) {
  struct Case {
    const char* name;
    int64_t width, page;
    const char* share;
  };
  const Case cases[] = {
      {"a whole page", 640, 640, "100.0000%"},      {"an eighth", 80, 640, "12.5000%"},
      {"rounded to the nearest", 1, 3, "33.3333%"}, {"rounded up", 2, 3, "66.6667%"},
      {"under a hundredth", 1, 20000, "0.0050%"},   {"nothing", 0, 640, "0.0000%"},
      {"a page without width", 10, 0, "100%"},
  };
  for (const auto& c : cases) EXPECT_EQ(generate::PageShare(c.width, c.page), c.share) << c.name;
}

TEST(BrowserFit, ExpandingLayoutSharesThePageExactly) {
  FitPage p;
  p.b.Image({100, 50, 300, 150}, "a.gif");
  p.b.Image({300, 50, 357, 150}, "b.gif");
  // Layout 4 writes widths as shares of the page, so the columns can stretch with the window.
  p.options.Layout = 4;
  const std::string on = p.Write(true);
  // The page moves to 12 pixels from the edge: columns 3, 200 and 57 of 260 pixels; the empty
  // last one keeps no width at all.
  EXPECT_TRUE(Has(on, "<COLGROUP><COL style=\"width:1.1538%\"><COL style=\"width:76.9231%\">"
                      "<COL style=\"width:21.9231%\"><COL width=0></COLGROUP>"));
  EXPECT_TRUE(Has(on, "<TD align=center width=76.9231% height=100><IMG"));
  // Whole percents of the rightmost edge without the option.
  EXPECT_TRUE(Has(p.Write(false), "<TD align=center width=56% height=101><IMG"));
}

// The cell stretches with the page but the box must not, so a DIV of the design's 200 pixels is
// centred by automatic side margins. The bordered table inside is 200 + 2 = 202 by 100 + 2 = 102,
// and its margins of -1 take the border back out.
TEST(BrowserFit, BorderBoxOfTheExpandingLayoutKeepsItsSizeInTheMiddleOfTheCell) {
  FitPage p;
  const int n = p.b.Image({100, 50, 300, 150}, "a.gif");
  p.doc.MutableArea(n).SetEffects(core::RGB(0, 0, 0), 2);
  p.options.Layout = 4;
  const std::string on = p.Write(true);
  EXPECT_TRUE(Has(on, "<DIV style=\"width:200px;margin:0 auto\"><TABLE style=\"margin:-1px -1px -1px -1px\" "
                      "cellpadding=0 cellspacing=0 border=0 width=202 height=102>"));
  EXPECT_FALSE(Has(p.Write(false), "<DIV style="));
}

TEST(BrowserFit, BandsOfAPageWithFillerTargetsAreEquallyWide) {
  FitPage p;
  // Error control adds a filler target beyond the rightmost edge in the tall band only.
  for (int i = 0; i < 4; ++i) p.b.Image({40 + 60 * i, 40 + 20 * i, 90 + 60 * i, 120 + 20 * i}, "a.gif");
  p.b.Image({40, 300, 120, 340}, "b.gif");
  (void)p.doc.SetErrorControl(true);
  // The grid is built here rather than through Write, because the test needs its areas and cuts;
  // error control must already be on.
  const auto grid = generate::BuildLayoutGrid(generate::WorkingAreas(p.doc), generate::LayoutInputFor(p.doc, p.options));
  ASSERT_GT(grid.Areas.size(), size_t{5});  // a filler stayed
  // With fewer than three cuts the loop below would not run at all and the set would stay empty.
  ASSERT_GE(grid.Cut.size(), size_t{3});
  // A set keeps equal widths once, so a single entry at the end means that the bands agree.
  std::set<int64_t> widths;
  for (int band = 1; band + 1 < static_cast<int>(grid.Cut.size()); ++band)
    widths.insert(generate::BandTableWidth(grid, band, true));
  EXPECT_EQ(widths.size(), size_t{1});
}

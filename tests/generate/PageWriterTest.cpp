/*
 * Tests the page writer at two levels. The PageWriting tests build a document in memory, lay it
 * out and compare the HTML text without touching the disk. The Generating tests run GeneratePage
 * on a document in a temporary folder and check the written file, the returned error, the
 * GenerationState and the recorded status messages. Between them, small tests pin down percentage
 * rounding and the page's file name. Many expected numbers follow from area rectangles given as
 * left, top, right, bottom, so changing a rectangle means working out its page again.
 */
#include "generate/PageWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "core/Document.h"
#include "core/FileIO.h"
#include "generate/ObjectEmitters.h"
#include "generate/PageOptions.h"
#include "generate/TextAreaEmitter.h"
#include "tests/generate/Support.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"

using namespace corvina;
using generate::PageOptions;

namespace {

// The pages below were worked out by hand from the layout, envelope, emitter and writer
// rules; each is compared byte for byte.
constexpr const char* kHeadCrLf =
    "<HTML>\r\n<HEAD>\r\n\t<TITLE>Untitled Page</TITLE>\r\n"
    "\t<META NAME=\"GENERATOR\" CONTENT=\"Lumora Works's Corvina 1.91\">\r\n</HEAD>\r\n"
    "<BODY BGCOLOR=\"#C0C0C0\" LINK=\"#0000FF\" VLINK=\"#000000\" ALINK=\"#FF0000\">";

// The document, the options and the measurer are shared by the helpers, and tests change the first
// two directly before asking for a page.
class PageWriting : public ::testing::Test {
 protected:
  // Lays the document out afresh on each call, so changes to doc or o between two calls show up in
  // the second page. A null emitter stands for running without the rich-text library.
  std::string Page(generate::TextAreaEmitter* emitter = nullptr) {
    const generate::LayoutGrid grid =
        generate::BuildLayoutGrid(generate::WorkingAreas(doc), generate::LayoutInputFor(doc, o));
    return generate::WritePageHTML(doc, grid, o, emitter);
  }
  // In the pages below, code 3 gives a shadow alone, code 4 a shadow with a 1-pixel border, and
  // code 5 a 2-pixel border without a shadow.
  void SetEffects(int n, core::Color border, int code) {
    doc.ModifyArea(n, [&](core::area& a) { a.SetEffects(border, code); });
  }

  core::Document doc;
  corvina::testing::DocumentBuilder build{doc};
  core::FixedWidthMeasurer measurer{7};
  // The options point at the measurer, so it must be declared before them and outlive them.
  PageOptions o = corvina::testing::DefaultOptions(measurer);
};

// The search resumes one character after the last hit, so overlapping matches would be counted
// too.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

// The space above the area is a table of its own, 50 - 14 = 36 high and 300 - 9 = 291 wide. The
// column to the left is 100 - 9 = 91. The area's cell counts both edges, 300 - 100 + 1 = 201 by
// 101, while the rule inside is 200 by 100. The table width is the right edge less 7, which is
// 293.
TEST_F(PageWriting, OneAreaAtLayoutZero) {
  build.Rule({100, 50, 300, 150});
  EXPECT_EQ(Page(), std::string(kHeadCrLf) +
                        "\r\n<TABLE cellpadding=0 cellspacing=0 border=0 width=293>\r\n"
                        "\t<TR valign=top align=left>\r\n"
                        "\t\t<TD width=291 height=36></TD>\r\n"
                        "\t</TR>\r\n"
                        "</TABLE>"
                        "\r\n<TABLE cellpadding=0 cellspacing=0 border=0 width=293>\r\n"
                        "\t<TR valign=top align=left>\r\n"
                        "\t\t<TD width=91 height=100></TD>\r\n"
                        "\t\t<TD width=201 height=101><HR width=\"200\" size=\"100\"></TD>\r\n"
                        "\t</TR>\r\n"
                        "</TABLE>\r\n"
                        "</BODY>\r\n</HTML>\r\n");
}

// The 97 pixels are the offset of 88 plus the usual 9, which leaves 3 for the first column and 203
// for the row above. Of 300 that makes 1% and 67.7%, written as 68%; the area's 201 gives 67%.
// Heights and the rule's own size stay in pixels.
TEST_F(PageWriting, ExpandingLayoutWritesPercentages) {
  build.Rule({100, 50, 300, 150});
  o.Layout = 4;
  // LeftOffset 88: the first column loses 97 pixels; widths are percentages of 300.
  EXPECT_EQ(Page(), std::string(kHeadCrLf) +
                        "\r\n<CENTER>\r\n"
                        "\r\n<TABLE cellpadding=0 cellspacing=0 border=0 width=100%>\r\n"
                        "\t<TR valign=top align=left>\r\n"
                        "\t\t<TD align=center width=68% height=36></TD>\r\n"
                        "\t</TR>\r\n"
                        "</TABLE>"
                        "\r\n<TABLE cellpadding=0 cellspacing=0 border=0 width=100%>\r\n"
                        "\t<TR valign=top align=left>\r\n"
                        "\t\t<TD align=center width=1% height=100></TD>\r\n"
                        "\t\t<TD align=center width=67% height=101><HR width=\"200\" size=\"100\"></TD>\r\n"
                        "\t</TR>\r\n"
                        "</TABLE>\r\n"
                        "</CENTER></BODY>\r\n</HTML>\r\n");
}

// The line ends after the DIV and TABLE opening tags are fixed text and do not follow LineBreak,
// so they survive when it is empty. Layout 1 shifts the page left as layout 4 does, but writes
// pixels: 100 - 97 = 3 and 300 - 97 = 203.
TEST_F(PageWriting, NoCrLfKeepsTheFixedLineEnds) {
  build.Rule({100, 50, 300, 150});
  o.Layout = 1;
  o.LineBreak = "";
  o.IndentUnit = "";
  EXPECT_EQ(Page(),
            "<HTML><HEAD><TITLE>Untitled Page</TITLE>"
            "<META NAME=\"GENERATOR\" CONTENT=\"Lumora Works's Corvina 1.91\"></HEAD>"
            "<BODY BGCOLOR=\"#C0C0C0\" LINK=\"#0000FF\" VLINK=\"#000000\" ALINK=\"#FF0000\">"
            "<DIV ALIGN=LEFT>\r\n"
            "<TABLE cellpadding=0 cellspacing=0 border=0 width=206>\r\n"
            "<TR valign=top align=left><TD width=203 height=36></TD></TR></TABLE>"
            "<TABLE cellpadding=0 cellspacing=0 border=0 width=206>\r\n"
            "<TR valign=top align=left><TD width=3 height=100></TD>"
            "<TD width=201 height=101><HR width=\"200\" size=\"100\"></TD></TR></TABLE>"
            "</DIV></BODY></HTML>");
}

// One row with four kinds of area, 20 pixels apart. The shadow table adds 18 to the image's 101,
// giving 119; its side strip is 51 - 20 = 31 high and its bottom strip 101 - 36 = 65 wide. The
// shadow colour is the background less 18 per component: 0xC0 - 18 = 0xAE. The FORM tag opens
// inside the cell of the first form element, not before the table.
TEST_F(PageWriting, ImageLinkShadowFormElementsAndTarget) {
  doc.SetTitle("Golden");
  const int image = build.Image({20, 50, 120, 100}, "pic.gif|A pic");
  SetEffects(image, 0, 3);
  build.Link(image, 0, 0, "next.htm||_top");
  build.Form(core::FormEntry, {140, 50, 240, 100}, "Desc|name1|val|");
  const int button = build.Form(core::FormButton, {260, 50, 360, 100}, "Go|b1||");
  // With this flag set the button is written as type="submit".
  doc.ModifyArea(button, [](core::area& a) { a.KindFlag1 = 1; });
  build.Target({380, 50, 400, 100}, "#TOP");
  // The fields are method, action, name and extra attributes. The line end after the last one must
  // not reach the FORM tag.
  doc.SetFormDetails("POST|http://example.com/cgi|f1|onSubmit=\"return 1\"\r\n");
  // Shows which line ends follow the option: they turn into "\n", while the one after the TABLE
  // opening tag stays "\r\n".
  o.LineBreak = "\n";
  o.SizeInAlt = false;
  EXPECT_EQ(Page(),
            "<HTML>\n<HEAD>\n\t<TITLE>Golden</TITLE>\n"
            "\t<META NAME=\"GENERATOR\" CONTENT=\"Lumora Works's Corvina 1.91\">\n</HEAD>\n"
            "<BODY BGCOLOR=\"#C0C0C0\" LINK=\"#0000FF\" VLINK=\"#000000\" ALINK=\"#FF0000\">"
            "\n<TABLE cellpadding=0 cellspacing=0 border=0 width=393>\r\n"
            "\t<TR valign=top align=left>\n"
            "\t\t<TD width=391 height=36></TD>\n"
            "\t</TR>\n"
            "</TABLE>"
            "\n<TABLE cellpadding=0 cellspacing=0 border=0 width=393>\r\n"
            "\t<TR valign=top align=left>\n"
            "\t\t<TD width=11 height=50></TD>\n"
            "\t\t<TD width=101 height=51>"
            "<TABLE cellpadding=0 cellspacing=0 border=0 width=119 height=51><TR><TD align=left height=51 colspan=2 "
            "rowspan=2 bgcolor=\"#C0C0C0\" valign=top>"
            "<A href=\"next.htm\" target=\"_top\"><IMG src=\"pic.gif\" width=101 height=51 border=0 alt=\"A pic\"></A>"
            "</TD><TD height=8 width=18>&nbsp</TD></TR><TR><TD width=18 height=31 bgcolor=\"#AEAEAE\">&nbsp;</TD></TR>"
            "<TR><TD height=8 width=18>&nbsp;</TD><TD width=65 height=8 bgcolor=\"#AEAEAE\">&nbsp;</TD>"
            "<TD bgcolor=\"#AEAEAE\" height=8 width=18>&nbsp;</TD></TR></TABLE></TD>\n"
            "\t\t<TD width=20 height=50></TD>\n"
            "\t\t<TD width=101 height=51>"
            "\n<FORM method=POST action=\"http://example.com/cgi\"  name=\"f1\" onSubmit=\"return 1\">\n"
            "<INPUT type=\"text\" value=\"val\" name=\"name1\" size=14></TD>\n"
            "\t\t<TD width=20 height=50></TD>\n"
            "\t\t<TD width=101 height=51><INPUT type=\"submit\" value=\"       Go       \" name=\"b1\"></TD>\n"
            "\t\t<TD width=20 height=50></TD>\n"
            "\t\t<TD width=21 height=51><A name=\"TOP\">&nbsp;</A></TD>\n"
            "\t</TR>\n"
            "</TABLE>\n"
            "</BODY>\n</HTML>\n");
}

// The left edge at 50 costs 47 pixels, so the first column is again 3 wide and the row above is
// 253 of 300, or 84%. Cells of 101 give 34% and the gap of 50 gives 17%. The 2-pixel border makes
// the outer table 51 + 4 = 55 high. No form details are set, so the FORM tag is still written,
// with empty values.
TEST_F(PageWriting, BorderBoxAndRadioInTheExpandingLayout) {
  const int html = build.Add(core::KindText, core::SubCustomHTML, {50, 50, 150, 100}, "<B>Hi</B>");
  SetEffects(html, core::RGB(0xFF, 0, 0), 5);
  const int radio = build.Form(core::FormRadio, {200, 50, 300, 100}, "Yes|r1|1||");
  doc.ModifyArea(radio, [](core::area& a) { a.BackColor = 0xFFFFFF; });
  o.Layout = 4;
  EXPECT_EQ(Page(), std::string(kHeadCrLf) +
                        "\r\n<CENTER>\r\n"
                        "\r\n<TABLE cellpadding=0 cellspacing=0 border=0 width=100%>\r\n"
                        "\t<TR valign=top align=left>\r\n"
                        "\t\t<TD align=center width=84% height=36></TD>\r\n"
                        "\t</TR>\r\n"
                        "</TABLE>"
                        "\r\n<TABLE cellpadding=0 cellspacing=0 border=0 width=100%>\r\n"
                        "\t<TR valign=top align=left>\r\n"
                        "\t\t<TD align=center width=1% height=50></TD>\r\n"
                        "\t\t<TD width=34% height=51>"
                        "<TABLE cellpadding=0 cellspacing=0 border=0 width=100% height=55><TR align=center valign=center>"
                        "<TD bgcolor=\"FF0000\"><TABLE border=0 cellpadding=0 cellspacing=0 width=96% height=51><TR>"
                        "<TD align=left bgcolor=\"#C0C0C0\" valign=top><B>Hi</B>"
                        "</TD></TR></TABLE></TD></TR></TABLE></TD>\r\n"
                        "\t\t<TD align=center width=17% height=50></TD>\r\n"
                        "\t\t<TD align=center width=34% height=51 bgcolor=\"#FFFFFF\" valign=center>"
                        "\r\n<FORM method= action=\"\"  name=\"\">\r\n"
                        "<INPUT type=\"radio\" value=\"1\" name=\"r1\">Yes</INPUT></TD>\r\n"
                        "\t</TR>\r\n"
                        "</TABLE>\r\n"
                        "</CENTER></BODY>\r\n</HTML>\r\n");
}

// The border goes inside the shadow, so the shadow is measured from the bordered width: 201 + 2 =
// 203, then 203 + 18 = 221 for the table and 203 - 36 = 167 for the bottom strip. The height does
// not take the border in: the side strip is 101 - 20 = 81.
TEST_F(PageWriting, BorderAndShadowTogether) {
  const int rule = build.Rule({100, 50, 300, 150});
  SetEffects(rule, core::RGB(0, 0xFF, 0), 4);
  const std::string page = Page();
  EXPECT_NE(page.find("\t\t<TD width=201 height=101>"
                      "<TABLE cellpadding=0 cellspacing=0 border=0 width=221 height=101><TR><TD align=left height=101 "
                      "colspan=2 rowspan=2 bgcolor=\"#C0C0C0\" valign=top>"
                      "<TABLE cellpadding=0 cellspacing=0 border=0 width=203 height=103><TR align=center valign=center>"
                      "<TD bgcolor=\"00FF00\"><TABLE border=0 cellpadding=0 cellspacing=0 width=201 height=101><TR>"
                      "<TD align=left bgcolor=\"#C0C0C0\" valign=top><HR width=\"200\" size=\"100\">"
                      "</TD></TR></TABLE></TD></TR></TABLE>"
                      "</TD><TD height=8 width=18>&nbsp</TD></TR><TR><TD width=18 height=81 bgcolor=\"#AEAEAE\">&nbsp;"
                      "</TD></TR><TR><TD height=8 width=18>&nbsp;</TD><TD width=167 height=8 bgcolor=\"#AEAEAE\">&nbsp;"
                      "</TD><TD bgcolor=\"#AEAEAE\" height=8 width=18>&nbsp;</TD></TR></TABLE></TD>\r\n"),
            std::string::npos)
      << page;
}

// The background is chosen to reach each case. Red 0x10 is 16, and 16 - 18 = -2 becomes 54 (0x36),
// or wraps to 0xFE with NoInvert. Green 0x80 gives 0x6E. Blue 0x12 is exactly 18 and gives 0,
// which is not below zero and stays 00.
TEST_F(PageWriting, ShadowColourRule) {
  const int rule = build.Rule({100, 50, 300, 150});
  SetEffects(rule, 0, 3);
  doc.SetBackgroundColor(core::RGB(0x10, 0x80, 0x12));
  struct Row {
    bool noInvert, noAuto;
    const char* shadow;
  };
  // 18 darker per component; a component that would go below 0 becomes 54, or wraps.
  for (const Row& r : {Row{false, false, "366E00"}, Row{true, false, "FE6E00"}, Row{false, true, "010203"}}) {
    o.Shadows.NoInvert = r.noInvert;
    o.Shadows.NoAutoShadows = r.noAuto;
    o.Shadows.ShadowColor = core::RGB(1, 2, 3);
    // Three cells of the shadow table are filled: the side strip, the bottom strip and the corner
    // between them. The remaining spacer cells carry no colour.
    EXPECT_EQ(Count(Page(), std::string("bgcolor=\"#") + r.shadow + "\""), 3u) << r.shadow;
  }
}

TEST_F(PageWriting, TextCellsCarryTheirAttributesAndTheEmittersContent) {
  // Text areas: the emitter's HTML inside the cell, whose bgcolor follows transparency.
  struct FakeEmitter final : generate::TextAreaEmitter {
    void Analyse(core::Document&, int) override {}
    // The assignment replaces the text, so when several text areas overlap a cell the highest
    // number wins. That is why the cell of area 2 reads TEXT4.
    void EmitText(const core::Document& d, const core::Rect& rect, const PageOptions&, std::string& html) override {
      for (int n = 1; n <= d.AreaCount(); ++n)
        if (d.Area(n).IsText() && generate::OverlapsInterior(d.Area(n), rect)) html = "TEXT" + std::to_string(n);
      // Fails part of the way through the cell of area 3, after adding some text. The exception
      // must not escape from the page writer, and the text added so far must stay in the cell.
      if (rect.Left == 400) {
        html += "<partial>";
        throw std::runtime_error("emitter fault");
      }
    }
  } emitter;
  const int opaque = build.Text({100, 50, 200, 100});
  doc.ModifyArea(opaque, [](core::area& a) { a.BackColor = core::RGB(0xFF, 0xFF, 0); });
  // For a text area this flag means transparent, so its cell gets no bgcolor.
  const int clear = build.Text({250, 50, 350, 100});
  doc.ModifyArea(clear, [](core::area& a) { a.KindFlag1 = 1; });
  build.Text({400, 50, 450, 100});
  build.Text({300, 60, 340, 90});  // overlaps area 2: its HTML is area 2's cell content
  const std::string page = Page(&emitter);
  EXPECT_NE(page.find(" width=101 height=51 bgcolor=\"#FFFF00\">TEXT1</TD>"), std::string::npos) << page;
  EXPECT_NE(page.find(" width=101 height=51>TEXT4</TD>"), std::string::npos) << "transparent: no bgcolor";
  EXPECT_NE(page.find(" width=51 height=51 bgcolor=\"#C0C0C0\">TEXT3<partial></TD>"), std::string::npos)
      << "a fault keeps what the emitter had written";
  // Without the rich-text library: rich text cells are empty, custom HTML verbatim.
  const int custom = build.Add(core::KindText, core::SubCustomHTML, {500, 50, 600, 100}, "<APPLET code=x>");
  // Page() now runs without an emitter, so the yellow cell keeps its attributes but has no
  // content.
  EXPECT_NE(Page().find(" bgcolor=\"#FFFF00\"></TD>"), std::string::npos);
  EXPECT_NE(Page().find("<APPLET code=x></TD>"), std::string::npos) << custom;
}

// The top edge equals the margin, so 14 - 14 = 0 leaves nothing to fill above the area. The spacer
// table is left out and one table with one row remains, 200 - 7 = 193 wide.
TEST_F(PageWriting, TopEdgeAtTheMarginSkipsTheFirstRow) {
  build.Rule({100, 14, 200, 50});
  const std::string page = Page();
  EXPECT_EQ(Count(page, "<TABLE cellpadding=0 cellspacing=0 border=0 width=193>"), 1u) << page;
  EXPECT_EQ(Count(page, "<TR valign=top align=left>"), 1u);
  EXPECT_NE(page.find("\t\t<TD width=91 height=36></TD>\r\n\t\t<TD width=101 height=37>"), std::string::npos);
}

// The other two rules force the splits. The top edge at 100 cuts the first rule's height into two
// rows, and the left edge at 200 cuts its width into two columns. Its content must still appear
// once, in a cell that spans both.
TEST_F(PageWriting, AreaOverTwoColumnsAndRowsIsWrittenOnce) {
  build.Rule({100, 50, 300, 150});
  build.Rule({310, 100, 400, 200});
  build.Rule({200, 160, 300, 170});
  const std::string page = Page();
  EXPECT_NE(page.find("<TD colspan=2 rowspan=2 width=201 height=101><HR width=\"200\" size=\"100\"></TD>"),
            std::string::npos)
      << page;
  EXPECT_EQ(Count(page, "<HR width=\"200\" size=\"100\">"), 1u);
}

TEST_F(PageWriting, PercentModeNeverWritesZeroPercent) {
  build.Rule({13, 50, 15, 60});
  build.Rule({16, 50, 900, 60});
  o.Layout = 4;
  const std::string page = Page();
  EXPECT_EQ(page.find("width=0%"), std::string::npos);
  EXPECT_NE(page.find("<TD align=center width=1% height=11><HR width=\"2\" size=\"10\"></TD>"), std::string::npos)
      << page;
}

// Both elements share the form opened in the first one's cell. The order checks place the FORM tag
// after that cell's TD and before its input.
TEST_F(PageWriting, OneFormOpeningForTwoFormElements) {
  build.Form(core::FormCheck, {100, 50, 200, 70}, "A|a|1||");
  build.Form(core::FormCheck, {100, 80, 200, 100}, "B|b|1||");
  doc.SetFormDetails("GET|/cgi-bin/form|f||");
  const std::string page = Page();
  EXPECT_EQ(Count(page, "<FORM "), 1u);
  EXPECT_LT(page.find("<FORM "), page.find("value=\"1\" name=\"a\""));
  EXPECT_GT(page.find("<FORM "), page.find("<TD width=101 height=21 bgcolor"));
  EXPECT_EQ(page.find("</FORM>"), std::string::npos) << "the form is never closed";
  EXPECT_NE(page.find("<FORM method=GET action=\"./../cgi-bin/form\"  name=\"f\">"), std::string::npos)
      << "the action goes through RewritePath";
}

// Kind 9 has no emitter of its own, so the writer falls back to a picture with the payload as ALT
// text. The picture measures 100 by 40, one less each way than its cell.
TEST_F(PageWriting, AnyOtherKindWritesTheErrorPicture) {
  core::area odd = corvina::testing::AreaOf({100, 50, 200, 90}, 9);
  odd.Payload = "what";
  ASSERT_TRUE(doc.AppendArea(odd));
  EXPECT_NE(Page().find("<TD width=101 height=41><IMG SRC=\"file:///d:/error.gif\" width=100 Height=40 ALT=\"what\"></TD>"),
            std::string::npos);
}

// The tall rule on the left stands beside three short ones with gaps between them, and another
// lies below it. With error control on, the layout adds filler areas, which are written as targets
// without a name.
TEST_F(PageWriting, ErrorControlFillerCellHoldsAnEmptyAnchor) {
  build.Rule({100, 20, 200, 200});
  build.Rule({300, 30, 400, 40});
  build.Rule({300, 50, 400, 60});
  build.Rule({300, 70, 400, 80});
  build.Rule({300, 210, 400, 220});
  ASSERT_TRUE(doc.SetErrorControl(true));
  const std::string page = Page();
  EXPECT_NE(page.find("<A name=\"\">&nbsp;</A>"), std::string::npos) << page;
  EXPECT_NE(page.find("width=404>"), std::string::npos) << "MaxRight grew by 11: 411 - 7";
}

// Exact halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The minimum of 1 is
// applied after rounding and also covers zero, negative widths and a zero base. There is no upper
// limit: 600 of 300 is 200%.
TEST(Percentages, RoundHalfToEvenAndAtLeastOne) {
  EXPECT_EQ(generate::PercentText(1, 200), "1%") << "0.5 rounds to 0, then at least 1";
  EXPECT_EQ(generate::PercentText(3, 200), "2%") << "1.5 rounds to 2";
  EXPECT_EQ(generate::PercentText(5, 200), "2%") << "2.5 rounds to 2";
  EXPECT_EQ(generate::PercentText(7, 200), "4%") << "3.5 rounds to 4";
  EXPECT_EQ(generate::PercentText(0, 300), "1%");
  EXPECT_EQ(generate::PercentText(-40, 300), "1%");
  EXPECT_EQ(generate::PercentText(600, 300), "200%");
  EXPECT_EQ(generate::PercentText(5, 0), "1%") << "no base: the minimum";
  EXPECT_EQ(generate::RoundHalfEven(-5, 2), -2);
}

// The last extension is replaced, so my.page.cvd keeps its inner dot and becomes my.page.htm. A
// name without an extension gets .htm added, and an empty name stays empty.
TEST(HtmlFileName, FolderAndNameUpToTheFirstDot) {
  EXPECT_EQ(generate::HtmlFileNameFor("/site/my.page.cvd"), "/site/my.page.htm");
  EXPECT_EQ(generate::HtmlFileNameFor("/site/index.cvd"), "/site/index.htm");
  EXPECT_EQ(generate::HtmlFileNameFor("page"), "page.htm");
  EXPECT_EQ(generate::HtmlFileNameFor(""), "");
}

// ---- the whole run -------------------------------------------------------------------------

namespace {

class Generating : public ::testing::Test {
 protected:
  // The body runs after the members below are built, so the folder already exists when its path is
  // used here.
  Generating() { doc.SetDocumentFileName(dir.File("my.page.cvd")); }

  corvina::testing::TempDir dir;
  core::Document doc;
  corvina::testing::DocumentBuilder build{doc};
  core::FixedWidthMeasurer measurer;
  // This initializer uses the folder and the measurer, so both must stay declared above it. The
  // path matches the document's name.
  PageOptions o = corvina::testing::DefaultOptions(measurer, dir.File("my.page.cvd"));
  corvina::testing::RecordingStatusSink status;
  generate::GenerationState state;
};

// Reports a length of 99 whatever the area, so that progress comes out in round numbers, and
// records which areas were analysed.
struct CountingEmitter final : generate::TextAreaEmitter {
  int TextLength(const core::Document&, int) const override { return 99; }
  void Analyse(core::Document& d, int n) override {
    analysed.push_back(n);
    // Marks the area's format as up to date. The progress test reads this flag back from the
    // document to see that the analysis reached its runtime data.
    d.Runtime(n).FormatStale = false;
  }
  void EmitText(const core::Document&, const core::Rect&, const PageOptions&, std::string& html) override {
    html = "text";
  }
  std::vector<int> analysed;
};

}  // namespace

// The result, the state and the status sink must agree on success: the same file name in both
// places, the ready flag set, the analysing flag cleared and the progress bar hidden once.
TEST_F(Generating, WritesThePageBesideTheDocument) {
  build.Rule({100, 50, 300, 150});
  auto written = generate::GeneratePage(doc, o, nullptr, status, state);
  ASSERT_TRUE(written) << written.error().Message();
  EXPECT_EQ(*written, dir.File("my.page.htm"));
  EXPECT_EQ(state.HTMLFileName, dir.File("my.page.htm"));
  EXPECT_TRUE(state.HTMLReady);
  EXPECT_FALSE(state.Analysing);
  auto bytes = core::ReadFile(*written);
  ASSERT_TRUE(bytes);
  EXPECT_NE(bytes->find("<HR width=\"200\" size=\"100\">"), std::string::npos);
  EXPECT_EQ(status.statuses.front(), " Analysing...");
  EXPECT_EQ(status.statuses.back(), " Done.");
  EXPECT_NE(std::find(status.statuses.begin(), status.statuses.end(), " Generating HTML..."), status.statuses.end());
  EXPECT_EQ(status.hidden, 1);
}

// The total starts at 1, so a single text of 99 characters ends at 99 / 100 and not at 100%. The
// rule adds no length and is not passed to Analyse.
TEST_F(Generating, AnalysisProgressCountsTheTextLength) {
  build.Text({100, 50, 200, 100});
  build.Rule({100, 120, 200, 130});
  CountingEmitter emitter;
  ASSERT_TRUE(generate::GeneratePage(doc, o, &emitter, status, state));
  EXPECT_EQ(emitter.analysed, std::vector<int>{1});
  EXPECT_NE(std::find(status.statuses.begin(), status.statuses.end(), " Analysing...99%   "), status.statuses.end())
      << "99 characters of a total of 100";
  EXPECT_EQ(status.progress, (std::vector<int>{0, 99}));
  EXPECT_FALSE(doc.Runtime(1).FormatStale);
}

// The last step is 199 / 200 = 99.5, which rounds to the even 100.
TEST_F(Generating, CustomHtmlLengthCountsWithoutTheRichTextLibrary) {
  build.Add(core::KindText, core::SubCustomHTML, {100, 50, 200, 100}, std::string(99, 'x'));
  build.Add(core::KindText, core::SubCustomHTML, {300, 50, 400, 100}, std::string(100, 'y'));
  ASSERT_TRUE(generate::GeneratePage(doc, o, nullptr, status, state));
  // 1 + 99 + 100 = 200: 99 / 200 = 49.5 rounds to 50 (half to even: 49.5 -> 50 is even).
  EXPECT_EQ(status.progress, (std::vector<int>{0, 50, 100}));
}

// Error control and a target with an empty name both make the run work with areas or names that
// the document does not hold.
TEST_F(Generating, LeavesTheDocumentUnchanged) {
  build.Rule({100, 20, 200, 200});
  build.Rule({300, 30, 400, 40});
  build.Rule({300, 50, 400, 60});
  build.Rule({300, 70, 400, 80});
  build.Rule({300, 210, 400, 220});
  build.Target({500, 30, 520, 40}, "");
  ASSERT_TRUE(doc.SetErrorControl(true));
  // Building the document counts as a change, so the flag is cleared first. Otherwise the last
  // check could not tell what the run itself did.
  doc.ClearChanged();
  const core::DocumentContents before = doc.Contents();
  ASSERT_TRUE(generate::GeneratePage(doc, o, nullptr, status, state));
  EXPECT_EQ(doc.Contents(), before) << "fillers and the unnamed target leave no trace";
  EXPECT_EQ(doc.AreaCount(), 6);
  EXPECT_FALSE(doc.DocumentChanged());
}

// The options still hold a file name here, so the refusal comes from the document's own empty
// name.
TEST_F(Generating, UntitledDocumentIsRefused) {
  doc.SetDocumentFileName("");
  auto written = generate::GeneratePage(doc, o, nullptr, status, state);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().code, core::ErrorCode::InvalidArgument);
  EXPECT_FALSE(state.HTMLReady);
}

// The old page is written before the limit applies. The limit object lives inside the lambda, so
// it is gone before the checks read the file back.
TEST_F(Generating, UnwritablePageFailsNamingItAndKeepsTheOldOne) {
  build.Rule({100, 50, 300, 150});
  ASSERT_TRUE(core::WriteFileAtomic(dir.File("my.page.htm"), "old page"));
  auto written = [&] {
    const corvina::testing::FileSizeLimit tooSmall(64);  // no page fits, whoever runs the test
    return generate::GeneratePage(doc, o, nullptr, status, state);
  }();
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().code, core::ErrorCode::WriteFailed);
  EXPECT_EQ(written.error().file, dir.File("my.page.htm"));
  EXPECT_EQ(*core::ReadFile(dir.File("my.page.htm")), "old page");
  EXPECT_FALSE(state.HTMLReady);
}

// A folder that already has the page's name cannot be replaced by a file. The inner folder keeps
// it from being empty, and the check on it shows that the failed run removed nothing.
TEST_F(Generating, PageThatCannotReplaceWhatIsThereFails) {
  build.Rule({100, 50, 300, 150});
  ASSERT_TRUE(core::CreateDirectories(dir.File("my.page.htm/inside")));
  auto written = generate::GeneratePage(doc, o, nullptr, status, state);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().code, core::ErrorCode::WriteFailed);
  EXPECT_EQ(written.error().file, dir.File("my.page.htm"));
  EXPECT_TRUE(core::DirectoryExists(dir.File("my.page.htm/inside")));
  EXPECT_FALSE(state.HTMLReady);
  EXPECT_EQ(status.hidden, 1) << "the progress bar goes away after a failure too";
  EXPECT_NE(status.statuses.back(), " Done.");
}

// The document is renamed after the options were built, so the page's place follows the document.
// The error must name the final page, which the caller can recognise, though its folder does not
// exist.
TEST_F(Generating, MissingFolderFailsNamingThePage) {
  build.Rule({100, 50, 300, 150});
  doc.SetDocumentFileName(dir.File("gone/page.cvd"));
  auto written = generate::GeneratePage(doc, o, nullptr, status, state);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().file, dir.File("gone/page.htm"));
}

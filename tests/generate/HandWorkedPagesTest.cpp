// Whole pages worked out by hand from the layout, envelope, emitter and writer rules, then
// compared byte for byte with what Generate writes.  Text areas are custom HTML only, so the
// rich-text emitter plays no part.  In the expected pages "$N" stands for the line break and
// "$T" for the indentation unit of the run; a literal "\r\n" is a line end that no option
// changes (after a band table's opening line and after the placement wrapper's opening tag).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/StatusSink.h"
#include "core/Strings.h"
#include "core/TextMeasurer.h"
#include "generate/Optimizer.h"
#include "generate/PageOptions.h"
#include "generate/PageWriter.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"

namespace corvina {
namespace {

using core::Rect;

std::string Expand(const std::string& page, const std::string& lineBreak, const std::string& indent) {
  return core::ReplaceAll(core::ReplaceAll(page, "$N", lineBreak), "$T", indent);
}

// ---- the fixed pieces of every page ----------------------------------------------------

std::string Head(const std::string& title = "Untitled Page", const std::string& meta = {}) {
  return "<HTML>$N<HEAD>$N$T<TITLE>" + title + "</TITLE>$N" +
         "$T<META NAME=\"GENERATOR\" CONTENT=\"Lumora Works's Corvina 1.91\">$N" + meta + "</HEAD>$N";
}

std::string Body(const std::string& bg = "C0C0C0", const std::string& background = {}) {
  return "<BODY BGCOLOR=\"#" + bg + "\" LINK=\"#0000FF\" VLINK=\"#000000\" ALINK=\"#FF0000\"" + background + ">";
}

const std::string kEnd = "</BODY>$N</HTML>$N";
const std::string kTr = "$T<TR valign=top align=left>$N";
const std::string kTrEnd = "$T</TR>$N";

std::string Table(const std::string& width) {
  return "$N<TABLE cellpadding=0 cellspacing=0 border=0 width=" + width + ">\r\n";
}

std::string Td(const std::string& attributes, const std::string& content = {}) {
  return "$T$T<TD " + attributes + ">" + content + "</TD>$N";
}

// ---- the fixture: a document beside a private settings store ------------------------------

class HandWorkedPages : public ::testing::Test {
 protected:
  HandWorkedPages() : store(tmp.File("corvina.ini")), settings(store), build(doc) {
    std::filesystem::create_directories(site + "/img");
    doc.SetDocumentFileName(site + "/page.cvd");
  }

  int Html(Rect r, std::string html) { return build.Add(core::KindText, core::SubCustomHTML, r, std::move(html)); }

  void Modify(int n, const std::function<void(core::area&)>& edit) { doc.ModifyArea(n, edit); }

  void WriteFileOfSize(const std::string& path, size_t size) {
    ASSERT_TRUE(core::WriteFileAtomic(path, std::string(size, 'x')).ok()) << path;
  }

  /// Generates the page and returns its bytes.
  std::string Generate() {
    const auto options = generate::ReadPageOptions(settings, doc.DocumentFileName(), site, measurer);
    core::NullStatusSink status;
    generate::GenerationState state;
    auto written = generate::GeneratePage(doc, options, nullptr, status, state);
    EXPECT_TRUE(written.ok()) << (written.ok() ? "" : written.error().Message());
    if (!written.ok()) return {};
    EXPECT_EQ(*written, site + "/page.htm");
    auto bytes = core::ReadFile(site + "/page.htm");
    EXPECT_TRUE(bytes.ok());
    return bytes.ok() ? *bytes : std::string();
  }

  /// Compares byte for byte; a difference names its offset and shows the text around it.
  void ExpectPage(const std::string& expected, const std::string& lineBreak = "\r\n",
                  const std::string& indent = "\t") {
    const std::string want = Expand(expected, lineBreak, indent);
    const std::string got = Generate();
    if (want == got) return;
    size_t at = 0;
    while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
    ADD_FAILURE() << "pages differ at byte " << at << "\n  expected: ..." << Visible(want.substr(at > 60 ? at - 60 : 0, 160))
                  << "\n  written:  ..." << Visible(got.substr(at > 60 ? at - 60 : 0, 160));
  }

  static std::string Visible(const std::string& s) {
    return core::ReplaceAll(core::ReplaceAll(core::ReplaceAll(s, "\r", "\\r"), "\n", "\\n"), "\t", "\\t");
  }

  testing::TempDir tmp;
  std::string site = tmp.File("site");
  core::SettingsStore store;
  core::Settings settings;
  core::Document doc;
  testing::DocumentBuilder build;
  core::FixedWidthMeasurer measurer{7};
};

// ---- one area on the page, under every placement ---------------------------------------------

struct LayoutCase {
  const char* name;
  int layout;
  std::string body;  // everything after the BODY tag up to "</BODY>"
};
inline void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class SingleAreaLayouts : public HandWorkedPages, public ::testing::WithParamInterface<LayoutCase> {};

// One area at (100, 50)-(300, 150): MaxRight 300; cuts 0, 50, 150.  Layouts 1, 2 and 4 shift
// the page left by 100 - 12 = 88, so the first column loses 88 + 9 pixels instead of 9.
const LayoutCase kLayoutCases[] = {
    {"Fixed", 0,
     Table("293") + kTr + Td("width=291 height=36") + kTrEnd + "</TABLE>" +  //
         Table("293") + kTr + Td("width=91 height=100") + Td("width=201 height=101", "X") + kTrEnd +
         "</TABLE>$N"},
    {"AlignLeft", 1,
     "$N<DIV ALIGN=LEFT>\r\n" + Table("206") + kTr + Td("width=203 height=36") + kTrEnd + "</TABLE>" +  //
         Table("206") + kTr + Td("width=3 height=100") + Td("width=201 height=101", "X") + kTrEnd +
         "</TABLE>$N</DIV>"},
    {"Centre", 2,
     "$N<CENTER>\r\n" + Table("206") + kTr + Td("width=203 height=36") + kTrEnd + "</TABLE>" +  //
         Table("206") + kTr + Td("width=3 height=100") + Td("width=201 height=101", "X") + kTrEnd +
         "</TABLE>$N</CENTER>"},
    {"AlignRight", 3,
     "$N<DIV ALIGN=RIGHT>\r\n" + Table("293") + kTr + Td("width=291 height=36") + kTrEnd + "</TABLE>" +  //
         Table("293") + kTr + Td("width=91 height=100") + Td("width=201 height=101", "X") + kTrEnd +
         "</TABLE>$N</DIV>"},
    // Widths as percentages of MaxRight 300: 203 -> 68%, 3 -> 1%, 201 -> 67%; the text cell
    // gets no align=center, the empty cells do.
    {"Expand", 4,
     "$N<CENTER>\r\n" + Table("100%") + kTr + Td("align=center width=68% height=36") + kTrEnd + "</TABLE>" +
         Table("100%") + kTr + Td("align=center width=1% height=100") + Td("width=67% height=101", "X") + kTrEnd +
         "</TABLE>$N</CENTER>"},
    {"UnknownValueActsAsFixed", 7,
     Table("293") + kTr + Td("width=291 height=36") + kTrEnd + "</TABLE>" +  //
         Table("293") + kTr + Td("width=91 height=100") + Td("width=201 height=101", "X") + kTrEnd +
         "</TABLE>$N"},
};

TEST_P(SingleAreaLayouts, PageAsWorkedOut) {
  const auto& c = GetParam();
  ASSERT_TRUE(settings.SetLayout(c.layout).ok());
  Html({100, 50, 300, 150}, "X");
  ExpectPage(Head() + Body() + c.body + kEnd);
}

INSTANTIATE_TEST_SUITE_P(HandLayouts, SingleAreaLayouts, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- line breaks and indentation ----------------------------------------------------------

struct LineBreakCase {
  const char* name;
  bool lfOnly, noCrlf, fancyOff;
  const char* lineBreak;
  const char* indent;
};
inline void PrintTo(const LineBreakCase& c, std::ostream* os) { *os << c.name; }

class LineBreakOptions : public HandWorkedPages, public ::testing::WithParamInterface<LineBreakCase> {};

const LineBreakCase kLineBreakCases[] = {
    {"Defaults", false, false, false, "\r\n", "\t"},
    {"LfOnly", true, false, false, "\n", "\t"},
    {"FancyOff", false, false, true, "\r\n", ""},
    {"LfOnlyFancyOff", true, false, true, "\n", ""},
    {"NoCrlf", false, true, false, "", ""},
    {"NoCrlfWinsOverLfOnly", true, true, false, "", ""},
};

// The centred single-area page: the wrapper's and the band tables' opening lines keep their
// CR LF whatever the options say.
TEST_P(LineBreakOptions, FixedLineEndsStay) {
  const auto& c = GetParam();
  ASSERT_TRUE(settings.SetLayout(2).ok());
  ASSERT_TRUE(settings.SetLFOnly(c.lfOnly).ok());
  ASSERT_TRUE(settings.SetNoCRLF(c.noCrlf).ok());
  ASSERT_TRUE(settings.SetFancyHTML(!c.fancyOff).ok());
  Html({100, 50, 300, 150}, "X");
  ExpectPage(Head() + Body() + "$N<CENTER>\r\n" + Table("206") + kTr + Td("width=203 height=36") + kTrEnd +
                 "</TABLE>" + Table("206") + kTr + Td("width=3 height=100") + Td("width=201 height=101", "X") +
                 kTrEnd + "</TABLE>$N</CENTER>" + kEnd,
             c.lineBreak, c.indent);
}

INSTANTIATE_TEST_SUITE_P(HandLineBreaks, LineBreakOptions, ::testing::ValuesIn(kLineBreakCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- grids --------------------------------------------------------------------------------

// Two areas of one band whose heights differ: the custom HTML area (20,30)-(120,130) spans
// the three rows made by the rule's edges at 60 and 100.  MaxRight 250.  Level 2 merges the
// trailing spacers of rows 2 and 4 into one cell of three columns (130 pixels); the rule's
// row keeps its spacers because only one x-edge of the band lies beyond the rule.
std::string TwoAreasOneBand(bool percent) {
  if (percent)
    return Table("100%") + kTr + Td("align=center width=93% height=16") + kTrEnd + "</TABLE>" + Table("100%") + kTr +
           Td("align=center width=1% height=30") + Td("rowspan=3 width=40% height=101", "A") +
           Td("align=center colspan=3 width=52% height=30") + kTrEnd + kTr + Td("align=center width=1% height=40") +
           Td("align=center width=12% height=40") + Td("align=center width=40% height=41", "<HR width=\"100\" size=\"40\">") +
           kTrEnd + kTr + Td("align=center width=1% height=30") + Td("align=center colspan=3 width=52% height=30") +
           kTrEnd + "</TABLE>$N";
  return Table("243") + kTr + Td("width=241 height=16") + kTrEnd + "</TABLE>" + Table("243") + kTr +
         Td("width=11 height=30") + Td("rowspan=3 width=101 height=101", "A") + Td("colspan=3 width=130 height=30") +
         kTrEnd + kTr + Td("width=11 height=40") + Td("width=30 height=40") +
         Td("width=101 height=41", "<HR width=\"100\" size=\"40\">") + kTrEnd + kTr + Td("width=11 height=30") +
         Td("colspan=3 width=130 height=30") + kTrEnd + "</TABLE>$N";
}

TEST_F(HandWorkedPages, TwoAreasOverlappingInYShareOneBand) {
  Html({20, 30, 120, 130}, "A");
  build.Rule({150, 60, 250, 100});
  ExpectPage(Head() + Body() + TwoAreasOneBand(false) + kEnd);
}

TEST_F(HandWorkedPages, TwoAreasOneBandInPercentMode) {
  ASSERT_TRUE(settings.SetLayout(4).ok());
  Html({20, 30, 120, 130}, "A");
  build.Rule({150, 60, 250, 100});
  ExpectPage(Head() + Body() + "$N<CENTER>\r\n" + TwoAreasOneBand(true) + "</CENTER>" + kEnd);
}

// Four areas of one band (20..140): "one" spans two columns (edges 20, 60, 120) and two rows
// (edges 20, 60, 100); "four" spans three rows.  Row 3 holds no anchor, so its empty cells of
// equal height merge (always); row 4's two leading spacers merge only under Level 2.
std::string SpanningPage(bool level2) {
  return Table("293") + kTr + Td("width=291 height=6") + kTrEnd + "</TABLE>" + Table("293") + kTr +
         Td("width=11 height=40") + Td("colspan=2 rowspan=2 width=101 height=81", "one") + Td("width=20 height=40") +
         Td("colspan=2 width=101 height=41", "two") + Td("width=20 height=40") +
         Td("rowspan=3 width=41 height=121", "four") + kTrEnd + kTr + Td("width=11 height=40") +
         Td("colspan=4 width=140 height=40") + kTrEnd + kTr +
         (level2 ? Td("colspan=2 width=51 height=40") : Td("width=11 height=40") + Td("width=40 height=40")) +
         Td("colspan=3 width=121 height=41", "three") + Td("width=60 height=40") + Td("width=20 height=40") + kTrEnd +
         "</TABLE>$N";
}

TEST_F(HandWorkedPages, AreasSpanningRowsAndColumnsLevel2On) {
  Html({20, 20, 120, 100}, "one");
  Html({140, 20, 240, 60}, "two");
  Html({60, 100, 180, 140}, "three");
  Html({260, 20, 300, 140}, "four");
  ExpectPage(Head() + Body() + SpanningPage(true) + kEnd);
}

TEST_F(HandWorkedPages, AreasSpanningRowsAndColumnsLevel2Off) {
  doc.SetDisableLevel2(true);
  Html({20, 20, 120, 100}, "one");
  Html({140, 20, 240, 60}, "two");
  Html({60, 100, 180, 140}, "three");
  Html({260, 20, 300, 140}, "four");
  ExpectPage(Head() + Body() + SpanningPage(false) + kEnd);
}

// Three areas chained so that every edge from 40 to 100 cuts one of them: one band 14..120.
// The page's top edge is at 14, so the empty first row is not written at all.
std::string OneBandPage() {
  return Table("243") + kTr + Td("width=21 height=26") + Td("rowspan=2 width=101 height=47", "a1") +
         Td("colspan=3 width=120 height=26") + kTrEnd + kTr + Td("width=21 height=20") + Td("width=20 height=20") +
         Td("rowspan=3 width=101 height=61", "a2") + kTrEnd + kTr + Td("colspan=3 width=141 height=20") + kTrEnd +
         kTr + Td("width=21 height=20") + Td("rowspan=2 width=101 height=41", "a3") + Td("width=20 height=20") +
         kTrEnd + kTr + Td("width=21 height=20") + Td("colspan=3 width=120 height=20") + kTrEnd + "</TABLE>$N";
}

void AddOneBandAreas(testing::DocumentBuilder& build) {
  build.Add(core::KindText, core::SubCustomHTML, {30, 14, 130, 60}, "a1");
  build.Add(core::KindText, core::SubCustomHTML, {150, 40, 250, 100}, "a2");
  build.Add(core::KindText, core::SubCustomHTML, {30, 80, 130, 120}, "a3");
}

TEST_F(HandWorkedPages, OneBandPageSkipsTheEmptyTopRow) {
  AddOneBandAreas(build);
  ExpectPage(Head() + Body() + OneBandPage() + kEnd);
}

TEST_F(HandWorkedPages, ErrorControlIsIgnoredWhileLevel2IsDisabled) {
  AddOneBandAreas(build);
  ASSERT_TRUE(doc.SetErrorControl(true));
  doc.SetDisableLevel2(true);  // also clears the error-control switch
  ASSERT_FALSE(doc.ErrorControl());
  // Without Level 2 the first row's trailing spacers stay apart; the last row has no anchor,
  // so its two spacers of equal height still merge, but the zero-width last cell stays out.
  ExpectPage(Head() + Body() +
             Table("243") + kTr + Td("width=21 height=26") + Td("rowspan=2 width=101 height=47", "a1") +
             Td("width=20 height=26") + Td("width=100 height=26") + kTrEnd + kTr + Td("width=21 height=20") +
             Td("width=20 height=20") + Td("rowspan=3 width=101 height=61", "a2") + kTrEnd + kTr +
             Td("colspan=3 width=141 height=20") + kTrEnd + kTr + Td("width=21 height=20") +
             Td("rowspan=2 width=101 height=41", "a3") + Td("width=20 height=20") + kTrEnd + kTr +
             Td("width=21 height=20") + Td("colspan=2 width=120 height=20") + kTrEnd + "</TABLE>$N" + kEnd);
}

// Error control on the one-band page: at the third edge (y = 60) a filler is added at
// (255, 60)-(265, 80); the band's cut comes at the sixth edge (y = 120), so the filler stays,
// reaches down to 120, and MaxRight grows from 250 to 261.  The last column then has a
// negative width (261 - 265), which is never written.
TEST_F(HandWorkedPages, ErrorControlFillerStaysWhenTheCutComesLate) {
  AddOneBandAreas(build);
  ASSERT_TRUE(doc.SetErrorControl(true));
  ExpectPage(Head() + Body() +
             Table("254") + kTr + Td("width=21 height=26") + Td("rowspan=2 width=101 height=47", "a1") +
             Td("colspan=5 width=131 height=26") + kTrEnd + kTr + Td("width=21 height=20") +
             Td("width=20 height=20") + Td("rowspan=3 width=101 height=61", "a2") +
             Td("colspan=3 width=11 height=20") + kTrEnd + kTr + Td("width=21 height=20") +
             Td("width=100 height=20") + Td("width=20 height=20") + Td("width=5 height=20") +
             Td("rowspan=3 width=11 height=61", "<A name=\"\">&nbsp;</A>") + kTrEnd + kTr + Td("width=21 height=20") +
             Td("rowspan=2 width=101 height=41", "a3") + Td("width=20 height=20") + Td("width=5 height=20") + kTrEnd +
             kTr + Td("width=21 height=20") + Td("colspan=3 width=125 height=20") + kTrEnd + "</TABLE>$N" + kEnd);
  EXPECT_EQ(doc.AreaCount(), 3) << "the filler is not left in the document";
}

// A band whose cut comes at the fourth edge: the filler added at the third edge (y = 80) is
// removed again, so the page is the same with and without error control.
TEST_F(HandWorkedPages, ErrorControlFillerIsRemovedWhenTheCutComesEarly) {
  const std::string page =
      Head() + Body() + Table("233") + kTr + Td("width=231 height=6") + kTrEnd + "</TABLE>" + Table("233") + kTr +
      Td("width=11 height=20") + Td("rowspan=3 width=101 height=81", "p") + Td("colspan=3 width=120 height=20") +
      kTrEnd + kTr + Td("width=11 height=40") + Td("width=20 height=40") + Td("width=101 height=41", "q") + kTrEnd +
      kTr + Td("width=11 height=20") + Td("colspan=3 width=120 height=20") + kTrEnd + "</TABLE>" + Table("233") +
      kTr + Td("width=231 height=20") + kTrEnd + "</TABLE>" + Table("233") + kTr + Td("width=11 height=40") +
      Td("width=101 height=41", "r") + Td("width=120 height=40") + kTrEnd + "</TABLE>$N" + kEnd;
  Html({20, 20, 120, 100}, "p");
  Html({140, 40, 240, 80}, "q");
  Html({20, 120, 120, 160}, "r");
  ExpectPage(page);
  ASSERT_TRUE(doc.SetErrorControl(true));
  ExpectPage(page);
}

// ---- file paths in the page ---------------------------------------------------------------

struct PathCase {
  const char* name;
  bool unPath, relativeOff, capFile, lowFile, unixIze;
  // The background, the first image, its low-resolution file, a Windows drive path and a URL
  // as the page writes them; "@" stands for the document's folder.
  const char* bg;
  const char* a;
  const char* low;
  const char* drive;
  const char* url;
};
inline void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class PagePaths : public HandWorkedPages, public ::testing::WithParamInterface<PathCase> {};

const PathCase kPathCases[] = {
    {"Defaults", false, false, false, false, false, "./img/bg.gif", "./img/a.gif", "low.gif",
     "file:///C|\\Web\\Pics\\b.gif", "http://example.com/c.gif"},
    {"AbsolutePaths", false, true, false, false, false, "file://@/img/bg.gif", "file://@/img/a.gif",
     "file://@/low.gif", "file:///C|\\Web\\Pics\\b.gif", "http://example.com/c.gif"},
    {"AbsolutePathsUnixized", false, true, false, false, true, "file://@/img/bg.gif", "file://@/img/a.gif",
     "file://@/low.gif", "file:///C|/Web/Pics/b.gif", "http://example.com/c.gif"},
    {"UnixIze", false, false, false, false, true, "./img/bg.gif", "./img/a.gif", "low.gif",
     "file:///C|/Web/Pics/b.gif", "http://example.com/c.gif"},
    {"UnPath", true, false, false, false, false, "bg.gif", "a.gif", "low.gif", "b.gif", "http://example.com/c.gif"},
    {"UnPathWinsOverCaseAndSlashes", true, false, true, false, true, "bg.gif", "a.gif", "low.gif", "b.gif",
     "http://example.com/c.gif"},
    {"UpperCase", false, false, true, false, false, "./IMG/BG.GIF", "./IMG/A.GIF", "LOW.GIF",
     "file:///C|\\WEB\\PICS\\B.GIF", "HTTP://EXAMPLE.COM/C.GIF"},
    {"LowerCase", false, false, false, true, false, "./img/bg.gif", "./img/a.gif", "low.gif",
     "file:///c|\\web\\pics\\b.gif", "http://example.com/c.gif"},
    {"UpperWinsOverLower", false, false, true, true, false, "./IMG/BG.GIF", "./IMG/A.GIF", "LOW.GIF",
     "file:///C|\\WEB\\PICS\\B.GIF", "HTTP://EXAMPLE.COM/C.GIF"},
};

TEST_P(PagePaths, BackgroundImagesAndLowResolutionFiles) {
  const auto& c = GetParam();
  ASSERT_TRUE(settings.SetUnPath(c.unPath).ok());
  ASSERT_TRUE(settings.SetRelativePaths(!c.relativeOff).ok());
  ASSERT_TRUE(settings.SetCapFile(c.capFile).ok());
  ASSERT_TRUE(settings.SetLowFile(c.lowFile).ok());
  ASSERT_TRUE(settings.SetUnixIze(c.unixIze).ok());
  WriteFileOfSize(site + "/img/a.gif", 5);
  doc.SetBackgroundImage(site + "/img/bg.gif");
  build.Image({20, 20, 120, 70}, site + "/img/a.gif||" + site + "/low.gif||");
  build.Image({20, 90, 120, 140}, "C:\\Web\\Pics\\b.gif");
  build.Image({20, 160, 120, 210}, "http://example.com/c.gif");
  const auto path = [&](const char* p) { return core::ReplaceAll(p, "@", site); };
  // Three images of 100 x 50 in bands of their own; the size of a file that cannot be read
  // is empty, so its alternative text is ", ".
  const std::string page =
      Head() + Body("C0C0C0", " BACKGROUND=\"" + path(c.bg) + "\" ") + Table("113") + kTr + Td("width=111 height=6") +
      kTrEnd + "</TABLE>" + Table("113") + kTr + Td("width=11 height=50") +
      Td("width=101 height=51", "<IMG src=\"" + path(c.a) + "\" width=101 height=51 border=0 alt=\", 5 byte(s).\" lowsrc=\"" +
                                    path(c.low) + "\">") +
      kTrEnd + "</TABLE>" + Table("113") + kTr + Td("width=111 height=20") + kTrEnd + "</TABLE>" + Table("113") + kTr +
      Td("width=11 height=50") +
      Td("width=101 height=51", "<IMG src=\"" + path(c.drive) + "\" width=101 height=51 border=0 alt=\", \">") + kTrEnd +
      "</TABLE>" + Table("113") + kTr + Td("width=111 height=20") + kTrEnd + "</TABLE>" + Table("113") + kTr +
      Td("width=11 height=50") +
      Td("width=101 height=51", "<IMG src=\"" + path(c.url) + "\" width=101 height=51 border=0 alt=\", \">") + kTrEnd +
      "</TABLE>$N" + kEnd;
  ExpectPage(page);
}

INSTANTIATE_TEST_SUITE_P(HandPaths, PagePaths, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- effect boxes and the shadow colour ------------------------------------------------------

// Areas of 100 x 40 at x 20..120, each in a band of its own, so every cell is W 101 x H 41.
// "{S}" is the shadow colour.
const std::string kThinBorder =
    "<TABLE cellpadding=0 cellspacing=0 border=0 width=103 height=43><TR align=center valign=center>"
    "<TD bgcolor=\"112233\"><TABLE border=0 cellpadding=0 cellspacing=0 width=101 height=41><TR>"
    "<TD align=left bgcolor=\"#FFFFCC\" valign=top>one</TD></TR></TABLE></TD></TR></TABLE>";
const std::string kShadow =
    "<TABLE cellpadding=0 cellspacing=0 border=0 width=119 height=41><TR><TD align=left height=41 colspan=2 "
    "rowspan=2 bgcolor=\"#FFFFCC\" valign=top>two</TD><TD height=8 width=18>&nbsp</TD></TR><TR><TD width=18 "
    "height=21 bgcolor=\"#{S}\">&nbsp;</TD></TR><TR><TD height=8 width=18>&nbsp;</TD><TD width=65 height=8 "
    "bgcolor=\"#{S}\">&nbsp;</TD><TD bgcolor=\"#{S}\" height=8 width=18>&nbsp;</TD></TR></TABLE>";
const std::string kThinBorderShadow =
    "<TABLE cellpadding=0 cellspacing=0 border=0 width=121 height=41><TR><TD align=left height=41 colspan=2 "
    "rowspan=2 bgcolor=\"#FFFFCC\" valign=top>"
    "<TABLE cellpadding=0 cellspacing=0 border=0 width=103 height=43><TR align=center valign=center>"
    "<TD bgcolor=\"000000\"><TABLE border=0 cellpadding=0 cellspacing=0 width=101 height=41><TR>"
    "<TD align=left bgcolor=\"#FFFFCC\" valign=top>three</TD></TR></TABLE></TD></TR></TABLE>"
    "</TD><TD height=8 width=18>&nbsp</TD></TR><TR><TD width=18 height=21 bgcolor=\"#{S}\">&nbsp;</TD></TR><TR>"
    "<TD height=8 width=18>&nbsp;</TD><TD width=67 height=8 bgcolor=\"#{S}\">&nbsp;</TD><TD bgcolor=\"#{S}\" "
    "height=8 width=18>&nbsp;</TD></TR></TABLE>";
const std::string kThickBorder =
    "<TABLE cellpadding=0 cellspacing=0 border=0 width=105 height=45><TR align=center valign=center>"
    "<TD bgcolor=\"FF0000\"><TABLE border=0 cellpadding=0 cellspacing=0 width=101 height=41><TR>"
    "<TD align=left bgcolor=\"#FFFFCC\" valign=top>four</TD></TR></TABLE></TD></TR></TABLE>";
const std::string kThickBorderShadow =
    "<TABLE cellpadding=0 cellspacing=0 border=0 width=123 height=41><TR><TD align=left height=41 colspan=2 "
    "rowspan=2 bgcolor=\"#FFFFCC\" valign=top>"
    "<TABLE cellpadding=0 cellspacing=0 border=0 width=105 height=45><TR align=center valign=center>"
    "<TD bgcolor=\"0000FF\"><TABLE border=0 cellpadding=0 cellspacing=0 width=101 height=41><TR>"
    "<TD align=left bgcolor=\"#FFFFCC\" valign=top>five</TD></TR></TABLE></TD></TR></TABLE>"
    "</TD><TD height=8 width=18>&nbsp</TD></TR><TR><TD width=18 height=21 bgcolor=\"#{S}\">&nbsp;</TD></TR><TR>"
    "<TD height=8 width=18>&nbsp;</TD><TD width=69 height=8 bgcolor=\"#{S}\">&nbsp;</TD><TD bgcolor=\"#{S}\" "
    "height=8 width=18>&nbsp;</TD></TR></TABLE>";
const std::string kImageShadow =
    "<TABLE cellpadding=0 cellspacing=0 border=0 width=119 height=41><TR><TD align=left height=41 colspan=2 "
    "rowspan=2 bgcolor=\"#FFFFCC\" valign=top><IMG src=\"http://example.com/p.gif\" width=101 height=41 border=0 "
    "alt=\", \"></TD><TD height=8 width=18>&nbsp</TD></TR><TR><TD width=18 height=21 bgcolor=\"#{S}\">&nbsp;</TD>"
    "</TR><TR><TD height=8 width=18>&nbsp;</TD><TD width=65 height=8 bgcolor=\"#{S}\">&nbsp;</TD><TD "
    "bgcolor=\"#{S}\" height=8 width=18>&nbsp;</TD></TR></TABLE>";

struct ShadowCase {
  const char* name;
  bool noAutoShadows, noInvert;
  const char* shadow;
};
inline void PrintTo(const ShadowCase& c, std::ostream* os) { *os << c.name; }

class EffectBoxes : public HandWorkedPages, public ::testing::WithParamInterface<ShadowCase> {};

// The page colour is red 0x10, green 0x80, blue 0xFF: less 18 each, red would go below 0.
const ShadowCase kShadowCases[] = {
    {"AutomaticDarkRedTurns54", false, false, "366EED"},
    {"AutomaticNoInvertWraps", false, true, "FE6EED"},
    {"FixedShadowColour", true, false, "010203"},
    {"FixedShadowColourIgnoresNoInvert", true, true, "010203"},
};

TEST_P(EffectBoxes, BordersAndShadowsAroundTheContent) {
  const auto& c = GetParam();
  ASSERT_TRUE(settings.SetNoAutoShadows(c.noAutoShadows).ok());
  ASSERT_TRUE(settings.SetNoInvert(c.noInvert).ok());
  ASSERT_TRUE(settings.SetShadowColor(core::RGB(1, 2, 3)).ok());
  doc.SetBackgroundColor(core::RGB(0x10, 0x80, 0xFF));
  const struct {
    const char* html;
    core::Color border;
    int code;
  } boxes[] = {{"one", core::RGB(0x11, 0x22, 0x33), core::EffectThinBorder},
               {"two", 0, core::EffectShadow},
               {"three", 0, core::EffectThinBorderShadow},
               {"four", core::RGB(0xFF, 0, 0), core::EffectThickBorder},
               {"five", core::RGB(0, 0, 0xFF), core::EffectThickBorderShadow}};
  int top = 20;
  for (const auto& box : boxes) {
    const int n = Html({20, top, 120, top + 40}, box.html);
    Modify(n, [&](core::area& a) {
      a.BackColor = core::RGB(0xFF, 0xFF, 0xCC);
      a.SetEffects(box.border, box.code);
    });
    top += 60;
  }
  const int image = build.Image({20, top, 120, top + 40}, "http://example.com/p.gif");
  Modify(image, [](core::area& a) {
    a.BackColor = core::RGB(0xFF, 0xFF, 0xCC);
    a.SetEffects(0, core::EffectShadow);
  });
  std::string bands = Table("113") + kTr + Td("width=111 height=6") + kTrEnd + "</TABLE>";
  bool first = true;
  for (const auto* content : {&kThinBorder, &kShadow, &kThinBorderShadow, &kThickBorder, &kThickBorderShadow, &kImageShadow}) {
    if (!first) bands += Table("113") + kTr + Td("width=111 height=20") + kTrEnd + "</TABLE>";
    first = false;
    bands += Table("113") + kTr + Td("width=11 height=40") + Td("width=101 height=41", *content) + kTrEnd + "</TABLE>";
  }
  ExpectPage(core::ReplaceAll(Head() + Body("1080FF") + bands + "$N" + kEnd, "{S}", c.shadow));
}

INSTANTIATE_TEST_SUITE_P(HandShadows, EffectBoxes, ::testing::ValuesIn(kShadowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// In percent mode the boxes of other kinds than images write their widths as percentages:
// the shadow table's P + 18 of P, the border tables' T + W and W of T + W, and the shadow's
// bottom cells of W.  An image keeps the shadow's pixel widths.  MaxRight 120, LeftOffset 8.
TEST_F(HandWorkedPages, EffectBoxesInPercentMode) {
  ASSERT_TRUE(settings.SetLayout(4).ok());
  const int html = Html({20, 20, 120, 60}, "six");
  const int image = build.Image({20, 80, 120, 120}, "http://example.com/p.gif");
  for (int n : {html, image}) Modify(n, [](core::area& a) { a.SetEffects(0, core::EffectThickBorderShadow); });
  // W 101, H 41, T 4, P 105; shadow C0C0C0 less 18 = AEAEAE.
  const std::string border =
      "<TABLE cellpadding=0 cellspacing=0 border=0 width=100% height=45><TR align=center valign=center>"
      "<TD bgcolor=\"000000\"><TABLE border=0 cellpadding=0 cellspacing=0 width=96% height=41><TR>"
      "<TD align=left bgcolor=\"#C0C0C0\" valign=top>";
  const std::string htmlBox =
      "<TABLE cellpadding=0 cellspacing=0 border=0 width=117% height=41><TR><TD align=left height=41 colspan=2 "
      "rowspan=2 bgcolor=\"#C0C0C0\" valign=top>" +
      border + "six</TD></TR></TABLE></TD></TR></TABLE>" +
      "</TD><TD height=8 width=18>&nbsp</TD></TR><TR><TD width=18 height=21 bgcolor=\"#AEAEAE\">&nbsp;</TD></TR><TR>"
      "<TD height=8 width=18%>&nbsp;</TD><TD width=68% height=8 bgcolor=\"#AEAEAE\">&nbsp;</TD><TD "
      "bgcolor=\"#AEAEAE\" height=8 width=18%>&nbsp;</TD></TR></TABLE>";
  const std::string imageBox =
      "<TABLE cellpadding=0 cellspacing=0 border=0 width=123 height=41><TR><TD align=left height=41 colspan=2 "
      "rowspan=2 bgcolor=\"#C0C0C0\" valign=top>" +
      border +
      "<IMG src=\"http://example.com/p.gif\" width=101 height=41 border=0 alt=\", \"></TD></TR></TABLE></TD></TR>"
      "</TABLE></TD><TD height=8 width=18>&nbsp</TD></TR><TR><TD width=18 height=21 bgcolor=\"#AEAEAE\">&nbsp;</TD>"
      "</TR><TR><TD height=8 width=18>&nbsp;</TD><TD width=69 height=8 bgcolor=\"#AEAEAE\">&nbsp;</TD><TD "
      "bgcolor=\"#AEAEAE\" height=8 width=18>&nbsp;</TD></TR></TABLE>";
  // 103 of 120 -> 86%, 3 -> 2% (2.5 rounds to even), 101 -> 84%.
  ExpectPage(Head() + Body() + "$N<CENTER>\r\n" + Table("100%") + kTr + Td("align=center width=86% height=6") +
             kTrEnd + "</TABLE>" + Table("100%") + kTr + Td("align=center width=2% height=40") +
             Td("width=84% height=41", htmlBox) + kTrEnd + "</TABLE>" + Table("100%") + kTr +
             Td("align=center width=86% height=20") + kTrEnd + "</TABLE>" + Table("100%") + kTr +
             Td("align=center width=2% height=40") + Td("align=center width=84% height=41", imageBox) + kTrEnd +
             "</TABLE>$N</CENTER>" + kEnd);
}

// ---- the left margin and the top margin ----------------------------------------------------------

struct MarginCase {
  const char* name;
  int layout;
  int left;
  std::string body;
};
inline void PrintTo(const MarginCase& c, std::ostream* os) { *os << c.name; }

class LeftMargins : public HandWorkedPages, public ::testing::WithParamInterface<MarginCase> {};

// One area (left, 50)-(200, 150).  LeftOffset is the smallest left minus 12 for layouts 1, 2
// and 4, so it is 0 at a left of 12 (the table is then MaxRight - 7 wide) and negative below.
// (A loaded document has no area left of 9 or above 14, but the areas in memory may.)
const MarginCase kMarginCases[] = {
    {"CentredAtTwelveHasNoOffset", 2, 12,
     "$N<CENTER>\r\n" + Table("193") + kTr + Td("width=191 height=36") + kTrEnd + "</TABLE>" + Table("193") + kTr +
         Td("width=3 height=100") + Td("width=189 height=101", "X") + kTrEnd + "</TABLE>$N</CENTER>"},
    {"CentredAtFiveShiftsRight", 2, 5,
     "$N<CENTER>\r\n" + Table("201") + kTr + Td("width=198 height=36") + kTrEnd + "</TABLE>" + Table("201") + kTr +
         Td("width=3 height=100") + Td("width=196 height=101", "X") + kTrEnd + "</TABLE>$N</CENTER>"},
    // Fixed: the first column would be 5 - 9 wide; it stops at 0 and is not written.
    {"FixedAtFiveDropsTheFirstColumn", 0, 5,
     Table("193") + kTr + Td("width=191 height=36") + kTrEnd + "</TABLE>" + Table("193") + kTr +
         Td("width=196 height=101", "X") + kTrEnd + "</TABLE>$N"},
};

TEST_P(LeftMargins, FirstColumnAndTableWidth) {
  const auto& c = GetParam();
  ASSERT_TRUE(settings.SetLayout(c.layout).ok());
  Html({c.left, 50, 200, 150}, "X");
  ExpectPage(Head() + Body() + c.body + kEnd);
}

INSTANTIATE_TEST_SUITE_P(HandMargins, LeftMargins, ::testing::ValuesIn(kMarginCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A top edge above 14: the first row's height (5 - 14) is not positive, so its row is written
// without a cell.
TEST_F(HandWorkedPages, TopEdgeAbove14LeavesAnEmptyFirstRow) {
  Html({20, 5, 120, 45}, "X");
  ExpectPage(Head() + Body() + Table("113") + kTr + kTrEnd + "</TABLE>" + Table("113") + kTr +
             Td("width=11 height=40") + Td("width=101 height=41", "X") + kTrEnd + "</TABLE>$N" + kEnd);
}

// An area at the very top shares the first row, which loses the 14 pixels of the top margin.
TEST_F(HandWorkedPages, AreaAtTheTopFillsTheFirstRow) {
  Html({20, 0, 120, 40}, "X");
  ExpectPage(Head() + Body() + Table("113") + kTr + Td("width=11 height=26") + Td("width=101 height=41", "X") +
             kTrEnd + "</TABLE>$N" + kEnd);
}

// ---- Level 2 across bands, and overlapping areas ------------------------------------------------

// Band 20..50 holds "a" (0..60) and "b" (60..100); band 50..90 holds "c" (100..140, three
// rows) and "d" (30..80, the middle row).  The first row of the second band has three leading
// spacers; its second column has "b" in the row above and "d" in the row below, so Level 2
// leaves that row alone.  The last row's leading spacers merge.
TEST_F(HandWorkedPages, LeadingSpacersStayUnderAnAreaOfTheBandAbove) {
  Html({0, 20, 60, 50}, "a");
  Html({60, 20, 100, 50}, "b");
  Html({100, 50, 140, 90}, "c");
  Html({30, 60, 80, 70}, "d");
  ExpectPage(Head() + Body() + Table("133") + kTr + Td("width=131 height=6") + kTrEnd + "</TABLE>" + Table("133") +
             kTr + Td("width=61 height=31", "a") + Td("width=41 height=31", "b") + Td("width=40 height=30") + kTrEnd +
             "</TABLE>" + Table("133") + kTr + Td("width=21 height=10") + Td("width=50 height=10") +
             Td("width=20 height=10") + Td("rowspan=3 width=41 height=41", "c") + kTrEnd + kTr +
             Td("width=21 height=10") + Td("width=51 height=11", "d") + Td("width=20 height=10") + kTrEnd + kTr +
             Td("colspan=3 width=91 height=20") + kTrEnd + "</TABLE>$N" + kEnd);
}

// "big" (20,20)-(220,120) and "over" (120,100)-(320,200) overlap in (120..220, 100..120); that
// cell goes to the lower number.  "over" then owns an L of cells with two anchors, (row 3,
// column 4) and (row 4, column 3); only the first is written, the second finds it emitted.
// Both are text areas, so each cell holds the last text area overlapping its area: "over".
TEST_F(HandWorkedPages, OverlappingAreasGoToTheLowerNumber) {
  Html({20, 20, 220, 120}, "big");
  Html({120, 100, 320, 200}, "over");
  ExpectPage(Head() + Body() + Table("313") + kTr + Td("width=311 height=6") + kTrEnd + "</TABLE>" + Table("313") +
             kTr + Td("width=11 height=80") + Td("colspan=2 rowspan=2 width=201 height=101", "over") +
             Td("width=100 height=80") + kTrEnd + kTr + Td("width=11 height=20") +
             Td("rowspan=2 width=201 height=101", "over") + kTrEnd + kTr + Td("colspan=2 width=111 height=80") +
             kTrEnd + "</TABLE>$N" + kEnd);
}

// ---- pages of areas stacked in bands of their own ----------------------------------------------

/// One area of a stacked page: x 20..120, so its cell is 101 wide; spacer bands between.
struct StackedCell {
  int top, height;
  std::string attributes;  // of the area's cell
  std::string content;
};

/// The page body of areas at x 20..120 each in a band of its own (MaxRight 120).
std::string StackedBands(const std::vector<StackedCell>& cells) {
  std::string bands;
  int y = 0;
  for (const auto& c : cells) {
    const int gap = c.top - y - (y == 0 ? 14 : 0);
    bands += Table("113") + kTr + Td("width=111 height=" + std::to_string(gap)) + kTrEnd + "</TABLE>";
    bands += Table("113") + kTr + Td("width=11 height=" + std::to_string(c.height)) + Td(c.attributes, c.content) +
             kTrEnd + "</TABLE>";
    y = c.top + c.height;
  }
  return bands + "$N";
}

// ---- every form element under one FORM -------------------------------------------------------

TEST_F(HandWorkedPages, EveryFormElementUnderOneForm) {
  doc.SetFormDetails("POST|http://example.com/cgi-bin/f.pl|myform|onSubmit=\"v()\"\r\n");
  struct Element {
    uint8_t sub;
    int top, height;
    std::string payload;
    uint8_t flag1, flag2;
  };
  const Element elements[] = {
      {core::FormRadio, 20, 20, "Yes|r1|y1|onClick=\"a()\"\r\nonBlur=\"b()\"|BI  FF00001Arial", 0, 0},
      {core::FormCheck, 60, 20, "Tick| c1 |on| onChange=\"c()\" |", 1, 0},
      {core::FormEntry, 100, 20, "Name|t1|abc|onFocus=\"f()\"", 1, 1},
      {core::FormEntry, 140, 20, "H|h1|secret|", 0, 1},
      {core::FormEntry, 180, 20, "T||plain|  ", 0, 0},
      {core::FormMultiLine, 220, 60, "Memo|m1|hello\r\nworld|", 0, 0},
      {core::FormButton, 300, 30, "Go|b1|ignored|onClick=\"s()\"", 1, 0},
      {core::FormButton, 350, 30, "Push|||", 0, 0},
      {core::FormSelect, 400, 40, "one\r\ntwo|s1|onChange=\"d()\"", 0, 0},
      {core::FormSelect, 460, 40, "||", 0, 0},
  };
  for (const auto& e : elements) {
    const int n = build.Form(e.sub, {20, e.top, 120, e.top + e.height}, e.payload);
    Modify(n, [&](core::area& a) {
      a.KindFlag1 = e.flag1;
      a.KindFlag2 = e.flag2;
    });
  }
  // The measurer gives Courier 10 point 7 pixels a character and 15 a line: 100 pixels are
  // 13 columns; 60 pixels are 1 row.  Button captions grow by a blank on each side while
  // narrower than 100 pixels.
  const std::string page =
      Head() + Body() +
      StackedBands({
          {20, 20, "width=101 height=21 bgcolor=\"#C0C0C0\" valign=center",
           "$N<FORM method=POST action=\"http://example.com/cgi-bin/f.pl\"  name=\"myform\" onSubmit=\"v()\">$N"
           "<INPUT type=\"radio\" value=\"y1\" name=\"r1\" onClick=\"a()\"  onBlur=\"b()\" >"
           "<FONT SIZE=1 COLOR=\"#FF0000\" FACE=\"Arial\"><B><I>Yes</I></B></FONT></INPUT>"},
          {60, 20, "width=101 height=21 valign=center",
           "<INPUT type=\"checkbox\" value=\"on\" name=\" c1 \" onChange=\"c()\" >Tick</INPUT>"},
          {100, 20, "width=101 height=21", "<INPUT type=\"password\" value=\"abc\" name=\"t1\" onFocus=\"f()\" size=14>"},
          {140, 20, "width=101 height=21", "<INPUT type=\"hidden\" value=\"secret\" name=\"h1\" size=14>"},
          {180, 20, "width=101 height=21", "<INPUT type=\"text\" value=\"plain\"  size=14>"},
          {220, 60, "width=101 height=61", "<TEXTAREA  name=\"m1\" cols=13 rows=1 >hello\r\nworld</TEXTAREA>"},
          {300, 30, "width=101 height=31",
           "<INPUT type=\"submit\" value=\"       Go       \" name=\"b1\" onClick=\"s()\">"},
          {350, 30, "width=101 height=31", "<INPUT type=\"button\" value=\"      Push      \">"},
          {400, 40, "width=101 height=41",
           "<SELECT  name=\"s1\" onChange=\"d()\" > <OPTION value=\"one\">one  <OPTION value=\"two\">two "
           " <OPTION value=\"\">______________</SELECT>"},
          {460, 40, "width=101 height=41",
           "<SELECT > <OPTION value=\"10[Selection List]\">10[Selection List]  <OPTION value=\"\">"
           "______________</SELECT>"},
      }) +
      kEnd;
  ExpectPage(page);
}

// An opaque custom HTML area gets its background colour; a radio button in a border keeps
// valign=center in the cell and in the box but loses the cell's colour; an image without a
// file writes nothing; an area of an unknown kind writes the error picture.
TEST_F(HandWorkedPages, CellColoursBoxedRadioEmptyImageUnknownKind) {
  const int opaque = Html({20, 20, 120, 40}, "op");
  Modify(opaque, [](core::area& a) {
    a.KindFlag1 = 0;
    a.BackColor = core::RGB(1, 2, 3);
  });
  const int radio = build.Form(core::FormRadio, {20, 60, 120, 80}, "R|||");
  Modify(radio, [](core::area& a) { a.SetEffects(0, core::EffectThinBorder); });
  build.Image({20, 100, 120, 120}, "");
  const int odd = build.Image({20, 140, 120, 180}, "odd");
  Modify(odd, [](core::area& a) { a.Kind = 9; });
  ExpectPage(Head() + Body() +
             StackedBands({
                 {20, 20, "width=101 height=21 bgcolor=\"#010203\"", "op"},
                 {60, 20, "width=101 height=21 valign=center",
                  "<TABLE cellpadding=0 cellspacing=0 border=0 width=103 height=23><TR align=center valign=center>"
                  "<TD bgcolor=\"000000\"><TABLE border=0 cellpadding=0 cellspacing=0 width=101 height=21><TR>"
                  "<TD align=left bgcolor=\"#C0C0C0\" valign=center>$N<FORM method= action=\"\"  name=\"\">$N"
                  "<INPUT type=\"radio\" value=\"\">R</INPUT></TD></TR></TABLE></TD></TR></TABLE>"},
                 {100, 20, "width=101 height=21", ""},
                 {140, 40, "width=101 height=41", "<IMG SRC=\"file:///d:/error.gif\" width=100 Height=40 ALT=\"odd\">"},
             }) +
             kEnd);
}

// A rule two pixels high has no interior; its cell still finds the rule itself, so the page
// keeps the line instead of an empty cell.
TEST_F(HandWorkedPages, ThinRuleKeepsItsLine) {
  build.Rule({20, 20, 120, 22});
  ExpectPage(Head() + Body() + StackedBands({{20, 2, "width=101 height=3", "<HR width=\"100\" size=\"2\">"}}) + kEnd);
}

// ---- images with links, alternative text, low-resolution files and maps; embeds; rules; targets

class ObjectAreas : public HandWorkedPages, public ::testing::WithParamInterface<bool> {};

TEST_P(ObjectAreas, ObjectsAsWorkedOut) {
  const bool sizeInAlt = GetParam();
  ASSERT_TRUE(settings.SetSizeInAlt(sizeInAlt).ok());
  WriteFileOfSize(site + "/img/a.gif", 123);
  const int picture =
      build.Image({20, 20, 120, 70}, site + "/img/a.gif|A picture|" + site + "/img/low.gif|#map1|pic1");
  build.Link(picture, 0, 0, "http://example.com/|onMouseOver=\"x()\"|_blank");
  const int mapped = build.Image({20, 90, 120, 140}, site + "/img/a.gif||| # |");
  build.Link(mapped, 0, 0, "other.htm");
  const int sound = build.Embed({20, 160, 120, 210}, site + "/snd.mid|No sound|here");
  Modify(sound, [](core::area& a) {
    a.SubKind = 3;
    a.KindFlag1 = 1;
    a.KindFlag2 = 1;
  });
  const int textOnly = build.Embed({20, 230, 120, 280}, "Only text");
  Modify(textOnly, [](core::area& a) { a.SubKind = 2; });
  const int rule = build.Rule({20, 300, 120, 310});
  Modify(rule, [](core::area& a) { a.KindFlag1 = 0; });
  build.Target({20, 330, 120, 350}, "#TOP");
  build.Target({20, 370, 120, 390}, "");
  const std::string page =
      Head() + Body() +
      StackedBands({
          {20, 50, "width=101 height=51",
           "<A href=\"http://example.com/\" target=\"_blank\" onMouseOver=\"x()\"><IMG src=\"./img/a.gif\" width=101 "
           "height=51 border=0 alt=\"A picture" +
               std::string(sizeInAlt ? ", 123 byte(s)." : "") +
               "\" name=\"pic1\" lowsrc=\"./img/low.gif\" USEMAP=\"#map1\"></A>"},
          {90, 50, "width=101 height=51",
           "<A href=\"other.htm\"><IMG src=\"./img/a.gif\" width=101 height=51 border=0" +
               std::string(sizeInAlt ? " alt=\", 123 byte(s).\"" : "") + " ISMAP ></A>"},
          {160, 50, "width=101 height=51",
           "<EMBED src=\"snd.mid\" width=100 height=50 loop=0 autostart=true><NOEMBED>No sound|here</NOEMBED>"},
          // Without a bar the whole payload is the no-embed text, and field 1 (the file) is
          // the whole text as well.
          {230, 50, "width=101 height=51",
           "<EMBED src=\"Only text\" width=100 height=50 loop=2><NOEMBED>Only text</NOEMBED>"},
          {300, 10, "width=101 height=11", "<HR width=\"100\" size=\"10\" NOSHADE>"},
          {330, 20, "width=101 height=21", "<A name=\"TOP\">&nbsp;</A>"},
          {370, 20, "width=101 height=21", "<A name=\" Target ]\">&nbsp;</A>"},
      }) +
      kEnd;
  ExpectPage(page);
}

INSTANTIATE_TEST_SUITE_P(HandObjects, ObjectAreas, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "SizeInAlt" : "NoSizeInAlt"); });

// ---- meta information and the author footer ----------------------------------------------------

// The centred single-area page with a title and a background picture.
std::string CentredPage(const std::string& meta, const std::string& footer) {
  return Head("My Page", meta) + Body("C0C0C0", " BACKGROUND=\"bg.gif\" ") + "$N<CENTER>\r\n" + Table("206") + kTr +
         Td("width=203 height=36") + kTrEnd + "</TABLE>" + Table("206") + kTr + Td("width=3 height=100") +
         Td("width=201 height=101", "X") + kTrEnd + "</TABLE>$N</CENTER>" + footer + kEnd;
}

TEST_F(HandWorkedPages, MetaInformation) {
  ASSERT_TRUE(settings.SetLayout(2).ok());
  doc.SetTitle("My Page");
  doc.SetBackgroundImage(site + "/bg.gif");
  Html({100, 50, 300, 150}, "X");
  const std::string author = "$T<META NAME=\"AUTHOR\" CONTENT=\"Jane Doe\">$N";
  struct {
    const char* name;
    const char* configuredAuthor;
    core::MetaInfo meta;
    std::string lines;
  } cases[] = {
      {"every field", "Jane Doe",
       {"Ignored", "k1, k2", "robots=none\r\nrating=general", "005", "next.htm", "A page"},
       author + "$T<META HTTP-EQUIV=\"KEYWORDS\" CONTENT=\"k1, k2, Corvina\">$N"
                "$T<META NAME=\"robots\" CONTENT=\"none\">$N$T<META NAME=\"rating\" CONTENT=\"general\">$N"
                "$T<META HTTP-EQUIV=\"REFRESH\" CONTENT=\"005; URL=next.htm\">$N"
                "$T<META HTTP-EQUIV=\"DESCRIPTION\" CONTENT=\"A page\">$N"},
      {"999 never refreshes", "Jane Doe", {"", "", "", "999", "next.htm", ""}, author},
      {"a refresh without URL", "Jane Doe", {"", "", "", "010", "", ""},
       author + "$T<META HTTP-EQUIV=\"REFRESH\" CONTENT=\"010\">$N"},
      {"a blank URL", "Jane Doe", {"", "", "", "010", "  ", ""},
       author + "$T<META HTTP-EQUIV=\"REFRESH\" CONTENT=\"010\">$N"},
      {"an empty last line", "Jane Doe", {"", "", "a=b\r\n\r\n", "999", "", ""},
       author + "$T<META NAME=\"a\" CONTENT=\"b\">$N$T<META NAME=\"\" CONTENT=\"\">$N"},
      {"no configured author", "", {"Someone", "k", "", "999", "", ""},
       "$T<META HTTP-EQUIV=\"KEYWORDS\" CONTENT=\"k, Corvina\">$N"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(settings.SetAuthorName(c.configuredAuthor).ok());
    doc.SetMeta(c.meta);
    ExpectPage(CentredPage(c.lines, ""));
  }
}

TEST_F(HandWorkedPages, NoMetaLinesWithoutMetaInformation) {
  ASSERT_TRUE(settings.SetLayout(2).ok());
  ASSERT_TRUE(settings.SetAuthorName("Jane Doe").ok());
  doc.SetTitle("My Page");
  doc.SetBackgroundImage(site + "/bg.gif");
  Html({100, 50, 300, 150}, "X");
  core::area record = doc.PageRecord();
  record.Kind = 0;  // a page record that never held meta information
  doc.SetPageRecord(record);
  ExpectPage(CentredPage("", ""));
}

TEST_F(HandWorkedPages, AuthorFooter) {
  ASSERT_TRUE(settings.SetLayout(2).ok());
  ASSERT_TRUE(settings.SetAuthorName("Jane Doe").ok());
  ASSERT_TRUE(settings.SetMailTo("jane@example.com").ok());
  ASSERT_TRUE(settings.SetFooterColor(core::RGB(0x12, 0x34, 0x56)).ok());
  doc.SetTitle("My Page");
  doc.SetBackgroundImage(site + "/bg.gif");
  Html({100, 50, 300, 150}, "X");
  const struct {
    bool name, mailto, mail;
    std::string footer;
  } cases[] = {
      {true, true, true, "Author : Jane Doe <A href=\"mailto://jane@example.com\">(jane@example.com)</A>"},
      {true, false, false, "Author : Jane Doe "},
      {true, true, false, "Author : Jane Doe <A href=\"mailto://jane@example.com\"></A>"},
      {false, false, true, "(jane@example.com)"},
      {false, true, true, "<A href=\"mailto://jane@example.com\">(jane@example.com)</A>"},
      {false, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.footer);
    ASSERT_TRUE(settings.SetInsName(c.name).ok());
    ASSERT_TRUE(settings.SetUseMailto(c.mailto).ok());
    ASSERT_TRUE(settings.SetInsMail(c.mail).ok());
    // The page record carries meta information (as every saved document's does), so the
    // configured author is named in the head as well.
    ExpectPage(CentredPage(
        "$T<META NAME=\"AUTHOR\" CONTENT=\"Jane Doe\">$N", c.footer.empty() ? "" : "<CENTER><FONT size=3 color=\"#123456\">" + c.footer + "</FONT></CENTER>"));
  }
}

// ---- the optimizer ------------------------------------------------------------------------------

struct OptimizerCase {
  const char* name;
  std::vector<std::pair<int, Rect>> areas;   // kind (sub-kind in the high byte) and rectangle
  int threshold;
  std::vector<Rect> after;
  int modifications;
};
inline void PrintTo(const OptimizerCase& c, std::ostream* os) { *os << c.name; }

class OptimizerByHand : public HandWorkedPages, public ::testing::WithParamInterface<OptimizerCase> {};

const OptimizerCase kOptimizerCases[] = {
    // Band 20..110 (the tall third area holds it together): o runs 1, 100, 200, 250, 300;
    // the second area's left and right edges snap onto 100 and 200.
    {"NearMissesSnapInOneBand",
     {{core::KindImage, {100, 20, 200, 60}}, {core::KindImage, {103, 70, 203, 110}}, {core::KindImage, {250, 20, 300, 110}}},
     4,
     {{100, 20, 200, 60}, {100, 70, 200, 110}, {250, 20, 300, 110}},
     2},
    // o = 1 catches the left edge at 4, which is then pushed to 9; the top edge 10 is
    // pushed to 14.
    {"MarginsPushLeftTo9AndTopTo14",
     {{core::KindImage, {4, 10, 50, 40}}, {core::KindImage, {100, 100, 150, 150}}},
     4,
     {{9, 14, 50, 40}, {100, 100, 150, 150}},
     2},
    {"FarApartNothingMoves",
     {{core::KindImage, {20, 20, 100, 60}}, {core::KindImage, {200, 200, 300, 300}}},
     4,
     {{20, 20, 100, 60}, {200, 200, 300, 300}},
     0},
    // The second area's top at 23 is within 4 of the first one's top at 20.
    {"TopSnapsOntoARowEdge",
     {{core::KindImage, {20, 20, 100, 60}}, {core::KindImage, {120, 23, 200, 33}}},
     4,
     {{20, 20, 100, 60}, {120, 20, 200, 33}},
     1},
    {"RulesNeverMoveVertically",
     {{core::KindImage, {20, 20, 100, 60}}, {core::KindRule, {120, 23, 200, 33}}},
     4,
     {{20, 20, 100, 60}, {120, 23, 200, 33}},
     0},
    // A form element never moves vertically, but its edges are row edges all the same: o
    // walks 20, 23, 33, 60, and at 23 the image's top (3 away) snaps down onto it.
    {"FormElementsStayButTheirEdgesCount",
     {{core::KindImage, {20, 20, 100, 60}}, {core::KindForm | (2 << 8), {120, 23, 200, 33}}},
     4,
     {{20, 23, 100, 60}, {120, 23, 200, 33}},
     1},
    // An embedded object repeated 5 times has sub-kind 5 and likewise stays...
    {"SubKind5StaysButItsEdgesCount",
     {{core::KindImage, {20, 20, 100, 60}}, {core::KindEmbed | (5 << 8), {120, 23, 200, 33}}},
     4,
     {{20, 23, 100, 60}, {120, 23, 200, 33}},
     1},
    // ... while one repeated 4 times moves up onto the image's top.
    {"SubKind4MovesVertically",
     {{core::KindImage, {20, 20, 100, 60}}, {core::KindEmbed | (4 << 8), {120, 23, 200, 33}}},
     4,
     {{20, 20, 100, 60}, {120, 20, 200, 33}},
     1},
    // At o = 98 (the third area's right edge) the first area's left edge 102 would overlap
    // the second area, which still reaches to 100: taken back.  The second area's right edge
    // then snaps to 98 and, at o = 102, on to 102 (touching is no overlap), and so does the
    // third area's; vertically the third area's top snaps from 62 onto 60.
    {"AnOverlappingMoveIsTakenBack",
     {{core::KindImage, {102, 40, 200, 80}}, {core::KindImage, {20, 20, 100, 60}}, {core::KindImage, {50, 62, 98, 70}}},
     4,
     {{102, 40, 200, 80}, {20, 20, 102, 60}, {50, 60, 102, 70}},
     3},
};

TEST_P(OptimizerByHand, EdgesAsWorkedOut) {
  const auto& c = GetParam();
  for (const auto& [kind, r] : c.areas) build.Add(static_cast<uint8_t>(kind & 0xFF), static_cast<uint8_t>(kind >> 8), r);
  doc.TakeUndoRects("Undo Move");
  core::NullStatusSink status;
  const auto result = generate::Optimize(doc, c.threshold, status);
  EXPECT_EQ(result.Modifications, c.modifications);
  for (size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(doc.Area(static_cast<int>(i) + 1).Bounds(), c.after[i]) << i + 1;
  if (c.modifications == 0) {
    EXPECT_EQ(result.StatusText, " * No optimizations performed. Try increasing threshold value. *");
  } else {
    EXPECT_EQ(result.StatusText, "Optimization complete. Total " + std::to_string(c.modifications) +
                                     " modifications to page. Click Generate for new HTML");
  }
}

INSTANTIATE_TEST_SUITE_P(HandOptimizer, OptimizerByHand, ::testing::ValuesIn(kOptimizerCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvina

// How many lines of a text area the page cuts off at the area's bottom, measured with the
// emitter's own layout (every character 8 pixels wide, 12 pt lines 18 high, 21 apart).

#include <gtest/gtest.h>

#include "generate/TextEmitter.h"
#include "tests/generate/TextPage.h"
#include "text/CharFormats.h"

namespace corvina::generate {
namespace {

using testing::TextPage;

TEST(TextFit, CutLinesAreThoseTheEmitterDoesNotWrite) {
  const struct {
    const char* name;
    int bottom;
    int cut;
    bool showsTwo, showsThree;
  } cases[] = {
      {"all three lines fit exactly", 60, 0, true, true},
      {"one pixel short cuts the last line", 59, 1, true, false},
      {"room for one line", 30, 2, false, false},
      {"not even the first line", 10, 3, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextPage page;
    const int n = page.Area({0, 0, 200, c.bottom}, text::PlainRichText("one\r\ntwo\r\nthree"));
    const std::string html = page.Emit(page.doc.Area(n).Bounds());
    EXPECT_EQ(CutLineCount(page.doc, n, page.measurer), c.cut);
    EXPECT_EQ(html.find("two") != std::string::npos, c.showsTwo) << html;
    EXPECT_EQ(html.find("three") != std::string::npos, c.showsThree) << html;
  }
}

TEST(TextFit, WrappedLinesCountAsTheyAreLaidOut) {
  TextPage page;
  // 80 pixels wide: "aaaa bbbb" is 73 pixels, so each pair of words takes one line.
  const int n = page.Area({0, 0, 80, 30}, text::PlainRichText("aaaa bbbb cccc dddd eeee ffff"));
  page.Emit(page.doc.Area(n).Bounds());
  EXPECT_EQ(CutLineCount(page.doc, n, page.measurer), 2);
}

TEST(TextFit, AnUnstoredTextIsMeasuredWithoutChangingTheDocument) {
  TextPage page;
  const int n = page.Area({0, 0, 200, 40}, text::PlainRichText("x"));  // one 24 pt line is 34 high
  text::RichText typed;
  text::CharFormat big;
  big.FontName = "Arial";
  big.PointSize = 24;
  typed.Append("one\r\ntwo", big);
  std::vector<std::string> fonts = page.doc.UsedFonts();
  const core::CharFormatTable table = text::BuildCharFormats(typed, fonts, page.measurer);
  EXPECT_EQ(CutLineCount(page.doc, n, table, fonts, page.measurer), 1);
  EXPECT_EQ(page.doc.UsedFonts().size(), 1u);
  EXPECT_EQ(fonts.size(), 2u);
}

TEST(TextFit, CustomHtmlIsNeverCut) {
  TextPage page;
  const int n = page.b.Add(core::KindText, core::SubCustomHTML, {0, 0, 50, 5}, "<P>a</P>\r\n<P>b</P>");
  page.Emit(page.doc.Area(n).Bounds());
  EXPECT_EQ(CutLineCount(page.doc, n, page.measurer), 0);
}

TEST(TextFit, WarningNamesTheArea) {
  EXPECT_EQ(TextCutWarning(3, 1), "text area 3: 1 line does not fit and will be cut at the area's bottom");
  EXPECT_EQ(TextCutWarning(12, 4), "text area 12: 4 lines do not fit and will be cut at the area's bottom");
}

}  // namespace
}  // namespace corvina::generate

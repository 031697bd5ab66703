/*
 * Pins the HTML written for text areas, mostly as whole strings, so a change to a tag, blank or
 * line break shows. A test adds areas as RTF to one document and calls Emit, which analyses every
 * area before it writes the cell of a rectangle. The document, entity table and options belong to
 * the fixture, so areas and changed settings carry over between calls within a test.
 */
#include "generate/TextEmitter.h"

#include <gtest/gtest.h>

#include "tests/generate/TextPage.h"

using namespace corvina;
using text::CharFormat;
using text::RichText;

namespace {

// Every character 8 pixels wide (a blank counts 9), 12 pt lines 18 pixels high, so a line
// advances 21 pixels.
class TextEmitterTest : public ::testing::Test, public corvina::testing::TextPage {
 protected:
  using TextPage::Emit;
  // Analyses every area, then emits the cell of area n.
  std::string Emit(int n) { return Emit(doc.Area(n).Bounds()); }
};

CharFormat Styled(uint8_t style) {
  CharFormat f;
  f.Style = style;
  return f;
}

const std::string kFont = "<FONT size=\"3\" face=\"Times New Roman\">";

}  // namespace

TEST_F(TextEmitterTest, OneBlackLineInTheFirstFontOpensOneFontElement) {
  const int n = Area({0, 0, 200, 100}, text::PlainRichText("Hello"));
  EXPECT_EQ(Emit(n), kFont + "Hello  ") << "black is never written: the previous colour starts black";
}

TEST_F(TextEmitterTest, ASoftWrapWritesABlankAndAParagraphBreakWritesBR) {
  // The three words need 24 + 9 + 24 + 9 + 24 = 90 pixels, so a width of 59 forces a wrap, which
  // reaches the page as an ordinary blank.
  const int wraps = Area({0, 0, 59, 100}, text::PlainRichText("aaa bbb ccc"));
  EXPECT_EQ(Emit(wraps), kFont + "aaa bbb ccc  ");
  const int paragraphs = Area({0, 200, 200, 300}, text::PlainRichText("one\r\ntwo"));
  EXPECT_EQ(Emit(paragraphs), kFont + "one<BR> two  ");
}

TEST_F(TextEmitterTest, TextPastTheBottomIsCutAndOpenElementsStayOpen) {
  // The lines span 0 to 18, 21 to 39 and 42 to 60, so a bottom of 40 drops the third, while the BR
  // after l2 is still written.
  const int n = Area({0, 0, 200, 40}, text::PlainRichText("l1\r\nl2\r\nl3", Styled(text::StyleBold)));
  EXPECT_EQ(Emit(n), kFont + "<B>l1<BR> l2<BR> ");
}

TEST_F(TextEmitterTest, AlignmentElementsOpenBeforeTheFirstCharacterOfTheirLine) {
  RichText t = text::PlainRichText("Hi\r\nmid\r\nleft");
  t.MutableParagraph(0).Alignment = text::AlignRight;
  t.MutableParagraph(1).Alignment = text::AlignCenter;
  const int n = Area({0, 0, 200, 100}, t);
  // The output starts by closing a DIV that it did not open itself. Left alignment needs a DIV of
  // its own only after another alignment has replaced that one.
  EXPECT_EQ(Emit(n), kFont + "</DIV><DIV align=RIGHT>Hi<BR> </DIV><CENTER>mid<BR> </CENTER><DIV align=LEFT>left  ");
  RichText centred = text::PlainRichText("c");
  centred.MutableParagraph(0).Alignment = text::AlignCenter;
  EXPECT_EQ(Emit(Area({0, 200, 200, 300}, centred)), kFont + "</DIV><CENTER>c  </CENTER>")
      << "a centred last line closes its CENTER";
}

TEST_F(TextEmitterTest, ANumberedListIndentedFurtherOpensAnOrderedList) {
  RichText t = text::PlainRichText("Intro\r\nOne\r\nTwo\r\nAfter");
  t.MutableParagraph(1) = {text::AlignLeft, core::NumArabic, 18};
  t.MutableParagraph(2) = {text::AlignLeft, core::NumArabic, 18};
  const int n = Area({0, 0, 300, 200}, t, core::SubNumbered);
  // Offsets count both characters of a break: One starts at 7, Two at 12, and the break after Two
  // takes 15 and 16.
  b.Para(n, 7, 16, core::NumArabic);
  EXPECT_EQ(Emit(n), kFont + "Intro<BR> \r\n<OL type=\"1\"><LI>One<BR> <LI>Two<BR> </OL><P>\r\nAfter  ");
}

TEST_F(TextEmitterTest, NumberingStylesComeFromTheParagraphRecords) {
  const struct {
    uint8_t style;
    const char* type;
  } cases[] = {{91, "i"}, {92, "I"}, {93, "a"}, {94, "A"}};
  int top = 0;
  for (const auto& c : cases) {
    RichText t = text::PlainRichText("x\r\nitem");
    t.MutableParagraph(1) = {text::AlignLeft, c.style, 20};
    const int n = Area({0, top, 300, top + 100}, t, core::SubNumbered);
    // The item starts at offset 3, after x and its two break characters.
    b.Para(n, 3, 8, c.style);
    EXPECT_NE(Emit(n).find(std::string("<OL type=\"") + c.type + "\"><LI>item"), std::string::npos) << c.type;
    top += 200;
  }
}

TEST_F(TextEmitterTest, BulletsNestByIndentAndCloseAtThePlainParagraph) {
  RichText t = text::PlainRichText("a\r\nb\r\nc\r\nd\r\ne");
  t.MutableParagraph(1) = {text::AlignLeft, text::NumberingBullet, 20};
  t.MutableParagraph(2) = {text::AlignLeft, text::NumberingBullet, 40};
  t.MutableParagraph(3) = {text::AlignLeft, text::NumberingBullet, 20};
  const int n = Area({0, 0, 300, 300}, t);
  // Indent 40 opens a second list inside the first, the return to 20 closes only the inner one,
  // and the plain paragraph closes the outer one.
  EXPECT_EQ(Emit(n), kFont + "a<BR> \r\n<UL><LI>b<BR> \r\n<UL><LI>c<BR> \r\n</UL><LI>d<BR> </UL><P>\r\ne  ");
}

TEST_F(TextEmitterTest, ALinkedBoldWordWritesTheLinkThenBoldAndClosesAfterIt) {
  RichText t = text::PlainRichText("go ");
  CharFormat bold = Styled(text::StyleBold);
  // Text in the page's link colour gets no FONT element inside the link, as the expected string
  // shows.
  bold.TextColor = doc.Page().LinkColor;
  t.Append("bold", bold);
  t.Append(" on", {});
  const int n = Area({0, 0, 300, 100}, t);
  // The word bold takes offsets 3 to 6, so the end, 7, is exclusive. The fields are address, extra
  // attributes and target, and the line break leaves two blanks in the tag.
  b.Link(n, 3, 7, "x.htm|onMouseOver=\"a()\"\r\n|_top");
  EXPECT_EQ(Emit(n), kFont + "go <A href=\"x.htm\" target=\"_top\" onMouseOver=\"a()\"  ><B>b</B><B>o</B><B>l</B><B>d</B></A> on  ")
      << "inside a link bold closes and opens again at every character";
}

TEST_F(TextEmitterTest, ColourSizeAndFaceChangesOpenFurtherFontElements) {
  RichText t;
  CharFormat f;
  t.Append("a", f);
  f.TextColor = core::RGB(255, 0, 0);
  t.Append("b", f);
  f.PointSize = 24;
  t.Append("c", f);
  f.FontName = "Arial";
  t.Append("d", f);
  f.TextColor = 0;
  f.Style = text::StyleItalic | text::StyleUnderline | text::StyleStrikeOut;
  t.Append("e", f);
  f.PointSize = 10;
  t.Append("f", f);
  const int n = Area({0, 0, 300, 100}, t);
  // Each FONT names only the attribute that changed: 24 pt becomes size 6 and 10 pt size 2.
  EXPECT_EQ(Emit(n), kFont + "a<FONT color=\"#FF0000\">b<FONT size=\"6\">c<FONT face=\"Arial\">d"
                             "<FONT color=\"#000000\"><I><U><S>e</S></U></I><FONT size=\"2\"><I><U><S>f  </I></U></S>")
      << "black is written once it differs from the previous colour; styles close before a size change";
}

TEST_F(TextEmitterTest, CharactersAbove127GoThroughTheEntityTable) {
  const int n = Area({0, 0, 300, 100}, text::PlainRichText("<b>caf\xe9"));
  EXPECT_EQ(Emit(n), kFont + "<b>caf&#233;  ") << "markup typed into the area reaches the page";
  // The entry has no closing semicolon; the emitter's output does.
  ASSERT_TRUE(entities.Apply("x\n233;&eacute\n", "intlchar.dat").ok());
  EXPECT_EQ(Emit(n), kFont + "<b>caf&eacute;  ");
  options.ConvertChars = false;
  EXPECT_EQ(Emit(n), kFont + "<b>caf\xe9  ");
}

TEST_F(TextEmitterTest, CustomHtmlIsCopiedAndAnEmptyTextIsNbsp) {
  // Custom HTML gets no FONT element, and its byte 0xE9 stays as it is although conversion is on.
  const int custom = b.Add(core::KindText, core::SubCustomHTML, {0, 0, 100, 100}, "<MARQUEE>\xe9</MARQUEE>");
  EXPECT_EQ(Emit(custom), "<MARQUEE>\xe9</MARQUEE>");
  const int empty = b.Text({0, 200, 100, 300});
  EXPECT_EQ(Emit(empty), "&nbsp; ");
}

TEST_F(TextEmitterTest, TheCellGetsTheLastOverlappingTextArea) {
  Area({0, 0, 100, 100}, text::PlainRichText("first"));
  Area({50, 50, 150, 150}, text::PlainRichText("second"));
  // This area shares only the edge x = 100 with the cell, which does not count as overlap;
  // otherwise, being last, it would win.
  Area({100, 0, 200, 50}, text::PlainRichText("touching"));
  EXPECT_EQ(Emit(core::Rect{0, 0, 100, 100}), kFont + "second  ");
}

TEST_F(TextEmitterTest, LinesAboveTheRequestedRectangleAreNotWritten) {
  const int n = Area({0, 0, 200, 200}, text::PlainRichText("l1\r\nl2\r\nl3"));
  std::string html;
  for (int k = 1; k <= doc.AreaCount(); ++k) emitter.Analyse(doc, k);
  // The first line ends at 18, above 30, so its characters are left out but its BR remains. The
  // second spans 21 to 39 and is written although it starts above the rectangle.
  emitter.EmitText(doc, {0, 30, 200, 200}, options, html);
  EXPECT_EQ(html, kFont + "<BR> l2<BR> l3  ");
  html.clear();
  // The second line starts at 21, beyond 10 + 5 = 15.
  emitter.EmitText(doc, {0, 0, 200, 10}, options, html);
  EXPECT_EQ(html, kFont + "l1<BR> ") << "lines more than 5 pixels below the rectangle are cut";
  (void)n;
}

TEST_F(TextEmitterTest, AWordWiderThanTheAreaStillMovesOn) {
  // Each letter is 8 pixels wide in a 2 pixel area, so a line must take at least one character or
  // the layout would never advance.
  const int n = Area({0, 0, 2, 400}, text::PlainRichText("abc"));
  EXPECT_EQ(Emit(n), kFont + "a b c  ");
}

TEST_F(TextEmitterTest, AnalyseOnlyRebuildsStaleAreasAndTextLengthCountsTheRichText) {
  const int n = Area({0, 0, 200, 100}, text::PlainRichText("ab\r\ncd"));
  EXPECT_EQ(emitter.TextLength(doc, n), 6);
  emitter.Analyse(doc, n);
  EXPECT_FALSE(doc.Runtime(n).FormatStale);
  EXPECT_EQ(emitter.TextLength(doc, n), 7) << "the table holds the blank the analysis appended";
  const std::string payload = doc.Area(n).Payload;
  // The new text has seven characters, so a rebuilt table would hold 8 with the appended blank.
  // The 7 expected below can only be the old table.
  doc.SetAreaPayload(n, text::WriteRtf(text::PlainRichText("changed")));
  emitter.Analyse(doc, n);
  EXPECT_EQ(doc.Runtime(n).CharFormats->TextLength, 7) << "an up-to-date table is kept";
  (void)payload;
}

// Right = 2147483647 wrapped "hello" after every letter ("h e l l "); Bottom = 2147483647
// cut it: sums past the 32-bit fields overflowed.
TEST_F(TextEmitterTest, ExtremeCoordinatesNeitherWrapNorCutTheText) {
  constexpr int32_t kMax = INT32_MAX;
  const struct {
    const char* name;
    core::Rect rect;
    uint8_t alignment;
    std::string expected;
  } cases[] = {
      {"right edge at the limit", {0, 0, kMax, 100}, text::AlignLeft, kFont + "hello  "},
      {"bottom edge at the limit", {0, 0, 200, kMax}, text::AlignLeft, kFont + "hello  "},
      {"both edges at the limit", {0, 0, kMax, kMax}, text::AlignLeft, kFont + "hello  "},
      {"right aligned at the limit", {0, 0, kMax, kMax}, text::AlignRight, kFont + "</DIV><DIV align=RIGHT>hello  "},
      {"centred at the limit", {0, 0, kMax, 100}, text::AlignCenter, kFont + "</DIV><CENTER>hello  </CENTER>"},
  };
  for (const auto& c : cases) {
    // The cases cover the same pixels, so each starts from an empty document.
    doc.ResetDocument();
    RichText t = text::PlainRichText("hello");
    t.MutableParagraph(0).Alignment = c.alignment;
    const int n = Area(c.rect, t);
    EXPECT_EQ(Emit(n), c.expected) << c.name;
  }
}

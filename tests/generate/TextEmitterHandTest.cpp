// Text area HTML worked out by hand from the layout rules, with a fixed-width measurer:
// every character 8 pixels wide (a blank counts 9 when laid out), lines PointSize * 4 / 3 + 2
// pixels high (12 pt: 18, advancing 21; 18 pt: 26; 24 pt: 34, advancing 39).  The wrap limit
// is the area's Right + 5.  Each row states the document, the rectangle asked for and the
// exact HTML; the comments show the arithmetic that decides the line breaks.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/generate/TextPage.h"

using namespace corvina;
using text::CharFormat;
using text::RichText;

namespace {

constexpr core::Color kRed = core::RGB(255, 0, 0);
constexpr core::Color kGreen = core::RGB(0, 128, 0);
constexpr core::Color kBlue = core::RGB(0, 0, 255);  // the page's link colour after a reset

CharFormat Fmt(int size = 12, uint8_t style = 0, core::Color color = 0, const char* font = "Times New Roman") {
  CharFormat f;
  f.FontName = font;
  f.PointSize = size;
  f.Style = style;
  f.TextColor = color;
  return f;
}
// Linked text as the editor shows it: the link colour, underlined.
CharFormat Linked(int size = 12, uint8_t style = 0) { return Fmt(size, style | text::StyleUnderline, kBlue); }

constexpr uint8_t B = text::StyleBold, I = text::StyleItalic, U = text::StyleUnderline, S = text::StyleStrikeOut;

// Paragraphs of one format each; `paras` gives alignment, numbering and indent per paragraph.
RichText Paragraphs(std::initializer_list<std::string> lines, std::initializer_list<text::ParaFormat> paras = {},
                    const CharFormat& f = Fmt()) {
  RichText t;
  bool first = true;
  for (const std::string& line : lines) {
    t.Append(first ? line : "\r\n" + line, f);
    first = false;
  }
  int p = 0;
  for (const text::ParaFormat& pf : paras) t.MutableParagraph(p++) = pf;
  return t;
}

RichText Runs(std::initializer_list<std::pair<std::string, CharFormat>> runs) {
  RichText t;
  for (const auto& [s, f] : runs) t.Append(s, f);
  return t;
}

const text::ParaFormat kLeft{text::AlignLeft, 0, 0};
const text::ParaFormat kCentre{text::AlignCenter, 0, 0};
const text::ParaFormat kRight{text::AlignRight, 0, 0};
text::ParaFormat Item(int indent, uint8_t numbering = text::NumberingBullet) {
  return {text::AlignLeft, numbering, indent};
}

const std::string kFont = "<FONT size=\"3\" face=\"Times New Roman\">";
const std::string kUrl = "http://corvina.test/a.htm";

using Page = corvina::testing::TextPage;

struct HandCase {
  const char* name;
  std::function<core::Rect(Page&)> setup;  // builds the page, returns the rectangle to emit
  std::string expected;
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

// The area's own rectangle.
std::function<core::Rect(Page&)> OneArea(core::Rect r, RichText t, uint8_t subKind = core::SubFormatted) {
  return [=](Page& p) { return p.doc.Area(p.Area(r, t, subKind)).Bounds(); };
}

const HandCase kCases[] = {
    // ---- one font, wrapping, paragraphs ----------------------------------------------------
    {"OneLineInOneFont", OneArea({10, 20, 200, 100}, text::PlainRichText("Hello")),
     // the stored text ends in a blank; a blank follows the line
     kFont + "Hello  "},
    {"SoftWrapAfterTheLastBlankThatFits",
     // limit 105: "The quick " ends at 82, "bro" would reach 106, so the line ends after the
     // blank at 10, which is written; "brown fox " ends at 82, "jum" reaches 106
     OneArea({0, 0, 100, 200}, text::PlainRichText("The quick brown fox jumps")),
     kFont + "The quick  brown fox  jumps  "},
    {"ALineMayEndFivePixelsPastTheRightEdge",
     // from Left 100 the limit is 148: six a end at 148, the blank after them does not fit
     OneArea({100, 0, 143, 100}, text::PlainRichText("aaaaaa b")), kFont + "aaaaaa b  "},
    {"OnePixelLessWrapsInsideTheWord",
     // limit 147: the sixth a ends at 148; with no blank on the line it starts the next
     OneArea({100, 0, 142, 100}, text::PlainRichText("aaaaaa b")), kFont + "aaaaa a b  "},
    {"ParagraphsAreSeparatedByBR", OneArea({0, 0, 200, 100}, Paragraphs({"one", "two"})), kFont + "one<BR> two  "},

    // ---- fonts, sizes, colours -------------------------------------------------------------
    {"MixedFontsSizesAndColours",
     OneArea({0, 0, 400, 200}, Runs({{"ab", Fmt()},
                                     {"cd", Fmt(12, 0, 0, "Arial")},
                                     {"ef", Fmt(18, 0, 0, "Arial")},
                                     {"gh", Fmt(18, 0, kRed, "Arial")},
                                     {"ij", Fmt(10, 0, kGreen)}})),
     kFont + "ab<FONT face=\"Arial\">cd<FONT size=\"5\">ef<FONT color=\"#FF0000\">gh"
             "<FONT color=\"#008000\" size=\"2\" face=\"Times New Roman\">ij  "},
    {"AColouredFirstCharacterPutsEverythingInOneFontElement",
     OneArea({0, 0, 200, 100}, Runs({{"x", Fmt(24, 0, kRed, "Arial")}})),
     "<FONT color=\"#FF0000\" size=\"6\" face=\"Arial\">x  "},
    {"AnotherPointSizeOfTheSameStepOpensAFontAgain",
     OneArea({0, 0, 200, 100}, Runs({{"a", Fmt(11)}, {"b", Fmt(12)}})), kFont + "a<FONT size=\"3\">b  "},

    // ---- bold, italic, underline, strike-through ---------------------------------------------
    {"StyleRunsCloseWhenTheirBitEnds",
     OneArea({0, 0, 200, 100},
             Runs({{"A", Fmt()}, {"B", Fmt(12, B)}, {"C", Fmt(12, B | I)}, {"D", Fmt(12, I)}, {"E", Fmt(12, U | S)},
                   {"F", Fmt()}})),
     kFont + "A<B>B<I>C</B>D</I><U><S>E</S></U>F  "},
    {"OpenStylesCloseAfterTheLastLineBoldFirst", OneArea({0, 0, 200, 100}, Runs({{"x", Fmt(12, B | I | U | S)}})),
     kFont + "<B><I><U><S>x  </B></I></U></S>"},
    {"ASizeChangeClosesAndReopensBold", OneArea({0, 0, 200, 100}, Runs({{"ab", Fmt(12, B)}, {"cd", Fmt(18, B)}})),
     kFont + "<B>ab</B><FONT size=\"5\"><B>cd  </B>"},
    {"AColourChangeClosesAndReopensUnderline",
     OneArea({0, 0, 200, 100}, Runs({{"ab", Fmt(12, U)}, {"cd", Fmt(12, U, kRed)}})),
     kFont + "<U>ab</U><FONT color=\"#FF0000\"><U>cd  </U>"},
    {"TheCharacterThatWrapsOpensItsTagsAtTheEndOfTheLine",
     // limit 55: "aaaa " ends at 41, "bb" would reach 57; the bold of the first b is opened
     // before the line ends
     OneArea({0, 0, 50, 100}, Runs({{"aaaa ", Fmt()}, {"bbbb", Fmt(12, B)}})), kFont + "aaaa <B> bbbb  </B>"},
    {"ALineBreakInAnotherSizeWritesItsFontBeforeBR",
     OneArea({0, 0, 300, 100}, Runs({{"small ", Fmt()}, {"BIG", Fmt(24)}, {"\r\nnext", Fmt()}})),
     kFont + "small <FONT size=\"6\">BIG<FONT size=\"3\"><BR> next  "},

    // ---- alignment -------------------------------------------------------------------------
    {"CentredLine", OneArea({0, 0, 200, 100}, Paragraphs({"Hi"}, {kCentre})), kFont + "</DIV><CENTER>Hi  </CENTER>"},
    {"RightAlignedLine", OneArea({0, 0, 200, 100}, Paragraphs({"Hi"}, {kRight})), kFont + "</DIV><DIV align=RIGHT>Hi  "},
    {"AlignmentChangesBetweenParagraphs",
     OneArea({0, 0, 200, 100}, Paragraphs({"Left", "Mid", "Right", "End"}, {kLeft, kCentre, kRight, kLeft})),
     kFont + "Left<BR> </DIV><CENTER>Mid<BR> </CENTER><DIV align=RIGHT>Right<BR> </DIV><DIV align=LEFT>End  "},
    {"CentredParagraphWraps", OneArea({0, 0, 100, 200}, Paragraphs({"aaaa bbbb cccc"}, {kCentre})),
     kFont + "</DIV><CENTER>aaaa bbbb  cccc  </CENTER>"},
    {"ANearlyFullCentredLineLosesItsLastCharacterInTheWritingPass",
     // thirteen characters end at 104 <= 105 when measured from the left; centred, the line
     // starts at 50 - 96 div 2 = 2 (the last character's own width is not counted), so the
     // thirteenth character reaches 106 when written and starts a line of its own
     OneArea({0, 0, 100, 200}, Paragraphs({"abcdefghijklm", "z"}, {kCentre, kCentre})),
     kFont + "</DIV><CENTER>abcdefghijkl m<BR> z  </CENTER>"},
    {"WithBrowserFitACentredItemClosesItsDivBeforeTheNextItem",
     // a CENTER would take the next item inside it; a left item opens nothing
     [](Page& p) {
       p.options.BrowserFit = true;
       const text::ParaFormat centred{text::AlignCenter, text::NumberingBullet, 0};
       return p.doc.Area(p.Area({0, 0, 200, 100}, Paragraphs({"one", "two"}, {centred, Item(0)}), core::SubBulleted))
           .Bounds();
     },
     kFont + "<LI><DIV align=CENTER>one<BR> </DIV><LI>two  "},
    {"WithBrowserFitEveryAlignedItemOpensItsOwnAlignment",
     // the parser closes the item's block at the next item, so the alignment cannot carry over;
     // a right-aligned item is written 20 pixels further right than it was measured, so its
     // last characters start a line of their own
     [](Page& p) {
       p.options.BrowserFit = true;
       const text::ParaFormat centred{text::AlignCenter, text::NumberingBullet, 0};
       const text::ParaFormat right{text::AlignRight, text::NumberingBullet, 0};
       return p.doc
           .Area(p.Area({0, 0, 200, 140}, Paragraphs({"one", "two", "three", "four"}, {centred, centred, right, right}),
                        core::SubBulleted))
           .Bounds();
     },
     kFont + "<LI><DIV align=CENTER>one<BR> </DIV><LI><DIV align=CENTER>two<BR> </DIV><LI><DIV align=RIGHT>thr<BR> ee<BR> "
             "</DIV><LI><DIV align=RIGHT>fou<BR> r  "},
    {"WithBrowserFitTheListsEndClosesTheItemsAlignment",
     [](Page& p) {
       p.options.BrowserFit = true;
       const text::ParaFormat centred{text::AlignCenter, text::NumberingBullet, 0};
       return p.doc.Area(p.Area({0, 0, 200, 100}, Paragraphs({"one", "two"}, {centred, kCentre}), core::SubBulleted))
           .Bounds();
     },
     kFont + "<LI><DIV align=CENTER>one<BR> </DIV></UL><P>\r\n<DIV align=CENTER>two  </DIV>"},
    {"WithBrowserFitAWrappedLineEndsInABreak",
     // the block does not wrap by itself: lines break where the layout wraps them
     [](Page& p) {
       p.options.BrowserFit = true;
       return p.doc.Area(p.Area({0, 0, 100, 200}, Paragraphs({"aaaa bbbb cccc", "dd"}, {kCentre, kLeft}))).Bounds();
     },
     kFont + "<DIV align=CENTER>aaaa bbbb <BR> cccc<BR> </DIV><DIV align=LEFT>dd  "},

    // ---- lists -----------------------------------------------------------------------------
    {"BulletedListIndentedFurtherThanTheParagraphBefore",
     OneArea({0, 0, 300, 200},
             Paragraphs({"intro", "one", "two", "after"}, {kLeft, Item(10), Item(10), kLeft}), core::SubBulleted),
     kFont + "intro<BR> \r\n<UL><LI>one<BR> <LI>two<BR> </UL><P>\r\nafter  "},
    {"NestedBulletsCloseOneLevelAtATime",
     OneArea({0, 0, 300, 200},
             Paragraphs({"intro", "one", "sub", "two", "after"}, {kLeft, Item(10), Item(30), Item(10), kLeft}),
             core::SubBulleted),
     // the unnumbered paragraph closes only the list it is in
     kFont + "intro<BR> \r\n<UL><LI>one<BR> \r\n<UL><LI>sub<BR> \r\n</UL><LI>two<BR> </UL><P>\r\nafter  "},
    {"AListAtTheStartOfTheTextOpensWhenIndented",
     // nothing before the first paragraph counts as indent 0; the list is never closed
     OneArea({0, 0, 300, 200}, Paragraphs({"one", "two"}, {Item(10), Item(10)}), core::SubBulleted),
     kFont + "\r\n<UL><LI>one<BR> <LI>two  "},
    {"AnItemLineThatFitsWhenMeasuredButNotWhenWrittenBreaksWhereItStops",
     // measuring counts only the marker "0. " (24): "aaaa bbbb" ends at 97 and the blank at
     // 13 reaches 106, so the line would wrap there; writing adds 20 for the item, so the
     // third b reaches 109 and the line ends before it, keeping every character
     OneArea({0, 0, 100, 200}, Paragraphs({"x", "aaaa bbbb cccc"}, {kLeft, Item(0, 90)}), core::SubNumbered),
     kFont + "x<BR> <LI>aaaa bb bb cccc  "},
    {"AnItemStartingWithABlankIsNoListItem",
     // the blank at the line's start is passed over, so the paragraph's start is never seen
     OneArea({0, 0, 300, 200}, Paragraphs({"intro", " item"}, {kLeft, Item(10)}), core::SubBulleted),
     kFont + "intro<BR> item  "},
    {"AnItemEndingAtTheAreasBottomGetsNoLI",
     // line 2 starts at 21 and is 18 high: 21 + 18 = 39 is not below the bottom 39
     OneArea({0, 0, 300, 39}, Paragraphs({"intro", "item"}, {kLeft, Item(10)}), core::SubBulleted),
     kFont + "intro<BR> \r\n<UL>item  "},
    {"AnItemEndingAbovetheAreasBottomGetsLI",
     OneArea({0, 0, 300, 40}, Paragraphs({"intro", "item"}, {kLeft, Item(10)}), core::SubBulleted),
     kFont + "intro<BR> \r\n<UL><LI>item  "},

    // ---- links -----------------------------------------------------------------------------
    {"ALinkedWord",
     [](Page& p) {
       const int n = p.Area({0, 0, 300, 100}, Runs({{"see ", Fmt()}, {"here", Linked()}, {" now", Fmt()}}));
       p.b.Link(n, 4, 8, kUrl + "||");
       return p.doc.Area(n).Bounds();
     },
     kFont + "see <A href=\"" + kUrl + "\">here</A> now  "},
    {"AnEmptyLineGetsABlankAndTheLinkAfterItMovesWithTheText",
     [](Page& p) {
       const int n = p.Area({0, 0, 300, 100}, Runs({{"a\r\n\r\n", Fmt()}, {"b", Linked()}, {" x", Fmt()}}));
       p.b.Link(n, 5, 6, kUrl);
       return p.doc.Area(n).Bounds();
     },
     // the stored text becomes "a\r\n \r\nb x "; the blank line's blank starts its line and
     // is passed over
     kFont + "a<BR> <BR> <A href=\"" + kUrl + "\">b</A> x  "},
    {"ALinkWithTargetAndEventCode",
     [](Page& p) {
       const int n = p.Area({0, 0, 300, 100}, Runs({{"go", Linked()}}));
       p.b.Link(n, 0, 2, kUrl + "|onClick=\"a()\"\r\nonBlur=\"b()\"|_blank");
       return p.doc.Area(n).Bounds();
     },
     // the blank the stored text ends in takes the last character's look (the link colour,
     // underlined) but lies outside the link
     kFont + "<A href=\"" + kUrl + "\" target=\"_blank\" onClick=\"a()\"  onBlur=\"b()\">go</A>"
             "<FONT color=\"#0000FF\"><U>  </U>"},
    {"TheLinksUrlIsRewrittenWithThePagesPathOptions",
     [](Page& p) {
       p.options.Paths.UnPath = true;
       const int n = p.Area({0, 0, 300, 100}, Runs({{"go", Linked()}, {" on", Fmt()}}));
       p.b.Link(n, 0, 2, "docs/sub/page.htm||_top");
       return p.doc.Area(n).Bounds();
     },
     kFont + "<A href=\"page.htm\" target=\"_top\">go</A> on  "},
    {"ABoldLinkedWordWritesItsFontThenTheLinkThenB",
     [](Page& p) {
       const int n = p.Area({0, 0, 300, 100}, Runs({{"x ", Fmt()}, {"Word", Linked(18, B)}, {" y", Fmt()}}));
       p.b.Link(n, 2, 6, kUrl);
       return p.doc.Area(n).Bounds();
     },
     // underline is never opened inside a link; bold and italic close there as underline
     // does and open again, so the link carries bold character by character
     kFont + "x <FONT size=\"5\"><A href=\"" + kUrl + "\"><B>W</B><B>o</B><B>r</B><B>d</B></A><FONT size=\"3\"> y  "},
    {"AdjacentLinksCloseTheFirstBeforeOpeningTheSecond",
     [](Page& p) {
       const int n = p.Area({0, 0, 300, 100}, Runs({{"abcd", Linked()}}));
       p.b.Link(n, 0, 2, "http://corvina.test/1");
       p.b.Link(n, 2, 4, "http://corvina.test/2");
       return p.doc.Area(n).Bounds();
     },
     kFont + "<A href=\"http://corvina.test/1\">ab</A><A href=\"http://corvina.test/2\">cd</A>"
             "<FONT color=\"#0000FF\"><U>  </U>"},
    {"TheLinkColourIsNotWrittenAndThePreviousColourHoldsThroughTheLink",
     [](Page& p) {
       const int n = p.Area({0, 0, 300, 100}, Runs({{"r", Fmt(12, 0, kRed)}, {"L", Linked()}, {"b", Fmt()}}));
       p.b.Link(n, 1, 2, kUrl);
       return p.doc.Area(n).Bounds();
     },
     "<FONT color=\"#FF0000\" size=\"3\" face=\"Times New Roman\">r<A href=\"" + kUrl +
         "\">L</A><FONT color=\"#000000\">b  "},

    // ---- cutting at the area's bottom and at the requested rectangle -------------------------
    {"CutAtTheFirstLineThatDoesNotFitLeavesBOpen",
     // lines at 0, 21, 42: the second ends at 39, within the bottom 39; the third does not
     OneArea({0, 0, 200, 39}, Paragraphs({"l1", "l2", "l3"}, {}, Fmt(12, B))), kFont + "<B>l1<BR> l2<BR> "},
    {"CutOnePixelEarlier", OneArea({0, 0, 200, 38}, Paragraphs({"l1", "l2", "l3"}, {}, Fmt(12, B))),
     kFont + "<B>l1<BR> "},
    {"ATallerCharacterMakesTheLineTaller",
     // line 1 is 34 high and advances 34 + 34 div 6 = 39; line 2 ends at 57
     OneArea({0, 0, 300, 57}, Runs({{"small ", Fmt()}, {"BIG", Fmt(24)}, {"\r\nnext", Fmt()}})),
     kFont + "small <FONT size=\"6\">BIG<FONT size=\"3\"><BR> next  "},
    {"ATallerCharacterCutsTheNextLine", OneArea({0, 0, 300, 56}, Runs({{"small ", Fmt()}, {"BIG", Fmt(24)}, {"\r\nnext", Fmt()}})),
     kFont + "small <FONT size=\"6\">BIG<FONT size=\"3\"><BR> "},
    {"ALineMoreThanFivePixelsBelowTheRectangleIsCut",
     [](Page& p) {
       p.Area({0, 0, 200, 200}, Paragraphs({"l1", "l2", "l3", "l4"}));
       return core::Rect{0, 0, 200, 36};  // line 3 starts at 42 > 36 + 5
     },
     kFont + "l1<BR> l2<BR> "},
    {"ALineFivePixelsBelowTheRectangleIsWritten",
     [](Page& p) {
       p.Area({0, 0, 200, 200}, Paragraphs({"l1", "l2", "l3", "l4"}));
       return core::Rect{0, 0, 200, 37};
     },
     kFont + "l1<BR> l2<BR> l3<BR> "},
    {"LinesAboveTheRectangleAreLaidOutButNotWritten",
     [](Page& p) {
       p.Area({0, 0, 200, 200}, Paragraphs({"l1", "l2", "l3", "l4"}));
       return core::Rect{0, 40, 200, 200};  // line 2 ends at 39, above 40
     },
     kFont + "<BR> <BR> l3<BR> l4  "},
    {"ALineEndingAtTheRectanglesTopIsWritten",
     [](Page& p) {
       p.Area({0, 0, 200, 200}, Paragraphs({"l1", "l2", "l3", "l4"}));
       return core::Rect{0, 39, 200, 200};
     },
     kFont + "<BR> l2<BR> l3<BR> l4  "},

    {"AlignmentIsWrittenOnlyForLinesThatAreWritten",
     [](Page& p) {
       p.Area({0, 0, 200, 200}, Paragraphs({"l1", "l2", "l3"}, {kRight, kRight, kCentre}));
       return core::Rect{0, 40, 200, 200};
     },
     kFont + "<BR> <BR> </DIV><CENTER>l3  </CENTER>"},
    {"ALeadingLineBreakIsALineOfItsOwn", OneArea({0, 0, 200, 100}, text::PlainRichText("\r\nabc")),
     // the break's own tags come first; an empty first line gets no blank
     kFont + "<BR> abc  "},

    // ---- characters above 127 --------------------------------------------------------------
    {"ConvertCharsOnWritesTheNumericEntity", OneArea({0, 0, 200, 100}, text::PlainRichText("caf\xE9")),
     kFont + "caf&#233;  "},
    {"ConvertCharsUsesTheNamedEntity",
     [](Page& p) {
       p.entities.Set(233, "&eacute;");
       return p.doc.Area(p.Area({0, 0, 200, 100}, text::PlainRichText("caf\xE9"))).Bounds();
     },
     kFont + "caf&eacute;  "},
    {"ConvertCharsOffWritesTheByte",
     [](Page& p) {
       p.options.ConvertChars = false;
       return p.doc.Area(p.Area({0, 0, 200, 100}, text::PlainRichText("caf\xE9"))).Bounds();
     },
     kFont + "caf\xE9  "},
    {"MarkupTypedIntoTheTextIsNeverConverted",
     [](Page& p) {
       p.entities.Set('<', "&lt;");
       p.entities.Set('>', "&gt;");
       return p.doc.Area(p.Area({0, 0, 200, 100}, text::PlainRichText("a<b>{&}\\"))).Bounds();
     },
     kFont + "a<b>{&}\\  "},

    // ---- custom HTML, empty text, which areas ------------------------------------------------
    {"CustomHtmlIsCopiedVerbatim",
     [](Page& p) {
       const int n = p.b.Add(core::KindText, core::SubCustomHTML, {0, 0, 200, 100}, "<B>x</B>\r\n\xE9 &amp;  ");
       return p.doc.Area(n).Bounds();
     },
     "<B>x</B>\r\n\xE9 &amp;  "},
    {"AnEmptyTextGivesNbsp",
     [](Page& p) { return p.doc.Area(p.b.Add(core::KindText, core::SubFormatted, {0, 0, 200, 100})).Bounds(); },
     "&nbsp; "},
    {"ATextOfBlanksGivesNbspAndItsBlanks", OneArea({0, 0, 200, 100}, text::PlainRichText("   ")),
     "&nbsp;" + kFont + "   "},
    {"TheLastTextAreaMeetingTheRectanglesInteriorWins",
     [](Page& p) {
       p.Area({0, 0, 100, 50}, text::PlainRichText("one"));
       p.Area({0, 60, 100, 110}, text::PlainRichText("two"));
       p.b.Image({0, 0, 100, 200}, "pic.gif");
       return core::Rect{0, 0, 100, 62};  // the interior reaches y 61, into the second area
     },
     kFont + "two  "},
    {"AnAreaTouchingOnlyTheRectanglesEdgeIsLeftOut",
     [](Page& p) {
       p.Area({0, 0, 100, 50}, text::PlainRichText("one"));
       p.Area({0, 60, 100, 110}, text::PlainRichText("two"));
       return core::Rect{0, 0, 100, 61};  // the interior ends at y 60, where the second starts
     },
     kFont + "one  "},
};

class TextEmitterHand : public ::testing::TestWithParam<HandCase> {};

TEST_P(TextEmitterHand, WritesTheHandWorkedHtml) {
  Page page;
  const core::Rect rect = GetParam().setup(page);
  EXPECT_EQ(page.Emit(rect), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextEmitterHand, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HandCase>& info) { return std::string(info.param.name); });

// Every numbering style: the list opens with its type when the items are indented further
// than the paragraph before them, each item gets LI, the next plain paragraph closes it.
struct StyleCase {
  uint8_t style;
  const char* type;
};
inline void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.type; }

class NumberedListHand : public ::testing::TestWithParam<StyleCase> {};

TEST_P(NumberedListHand, OpensWithItsTypeAndClosesAtThePlainParagraph) {
  Page page;
  const uint8_t style = GetParam().style;
  const RichText t = Paragraphs({"intro", "first", "second", "after"},
                                {kLeft, Item(10, style), Item(10, style), kLeft});
  const int n = page.Area({0, 0, 300, 200}, t, core::SubNumbered);
  page.b.Para(n, 0, t.Length() + 1, style);
  EXPECT_EQ(page.Emit(page.doc.Area(n).Bounds()),
            kFont + "intro<BR> \r\n<OL type=\"" + GetParam().type + "\"><LI>first<BR> <LI>second<BR> </OL><P>\r\nafter  ");
}

INSTANTIATE_TEST_SUITE_P(Styles, NumberedListHand,
                         ::testing::Values(StyleCase{90, "1"}, StyleCase{91, "i"}, StyleCase{92, "I"}, StyleCase{93, "a"},
                                           StyleCase{94, "A"}),
                         [](const ::testing::TestParamInfo<StyleCase>& info) {
                           return "Style" + std::to_string(info.param.style);
                         });

TEST(TextEmitterHandLineBreak, ListsUseThePagesLineBreak) {
  for (const char* lb : {"\n", ""}) {
    const std::string lineBreak = lb;
    Page page;
    page.options.LineBreak = lineBreak;
    const RichText t = Paragraphs({"intro", "one", "after"}, {kLeft, Item(10, 90), kLeft});
    const int n = page.Area({0, 0, 300, 200}, t, core::SubNumbered);
    page.b.Para(n, 0, t.Length() + 1, 90);
    EXPECT_EQ(page.Emit(page.doc.Area(n).Bounds()),
              kFont + "intro<BR> " + lineBreak + "<OL type=\"1\"><LI>one<BR> </OL><P>" + lineBreak + "after  ")
        << "line break of " << lineBreak.size() << " characters";
  }
}

// The lines the page shows, as the layout places them (8-pixel characters, a blank 9 wide when
// laid out, lines 18 high advancing 21): blanks are not part of a line's extent, lines without
// a visible character and lines above the rectangle are left out.
struct LinesCase {
  const char* name;
  core::Rect area;
  RichText text;
  uint8_t subKind;
  core::Rect rect;
  std::vector<generate::LaidOutLine> expected;
};
inline void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

const LinesCase kLineCases[] = {
    {"AWrappedParagraphEndsItsFirstLineBeforeTheBlank", {0, 0, 100, 200}, Paragraphs({"aaaa bbbb cccc"}),
     core::SubFormatted, {0, 0, 100, 200}, {{0, 0, 73, text::AlignLeft, false}, {21, 0, 32, text::AlignLeft, false}}},
    // the text ends in a blank, which the right edge takes
    {"ARightAlignedLineEndsWhereItsTrailingBlankBegins", {0, 0, 200, 100}, Paragraphs({"Hi"}, {kRight}),
     core::SubFormatted, {0, 0, 200, 100}, {{0, 175, 191, text::AlignRight, false}}},
    {"ACentredLineIsCentredWithoutItsTrailingBlank", {0, 0, 200, 100}, Paragraphs({"Hi"}, {kCentre}),
     core::SubFormatted, {0, 0, 200, 100}, {{0, 92, 108, text::AlignCenter, false}}},
    {"AListItemStartsAfterItsMarker", {0, 0, 200, 100}, Paragraphs({"one"}, {Item(0)}), core::SubBulleted,
     {0, 0, 200, 100}, {{0, 36, 60, text::AlignLeft, true}}},
    {"BlanksMakeNoLine", {0, 0, 200, 100}, text::PlainRichText("   "), core::SubFormatted, {0, 0, 200, 100}, {}},
    {"ALineAboveTheRectangleIsLeftOut", {0, 0, 100, 200}, Paragraphs({"one", "two"}), core::SubFormatted,
     {0, 30, 100, 200}, {{21, 0, 24, text::AlignLeft, false}}},
};

class LaidOutLinesHand : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LaidOutLinesHand, AreTheLinesThePageShows) {
  Page page;
  const int n = page.Area(GetParam().area, GetParam().text, GetParam().subKind);
  page.Emit(GetParam().rect);
  EXPECT_EQ(generate::LaidOutLines(page.doc, n, GetParam().rect, page.options, page.entities), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LaidOutLinesHand, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

TEST(LaidOutLinesHand, CustomHtmlHasNone) {
  Page page;
  const int n = page.b.Add(core::KindText, core::SubCustomHTML, {0, 0, 200, 100}, "<B>x</B>");
  EXPECT_TRUE(generate::LaidOutLines(page.doc, n, {0, 0, 200, 100}, page.options, page.entities).empty());
}

// With "Browser-Fit", a face whose characters are all as wide as each other gets the letter
// spacing that takes a browser's fractional width to the layout's whole pixels.
class FractionalMeasurer final : public core::TextMeasurer {
 public:
  FractionalMeasurer(int hundredths, bool fixedPitch) : m_hundredths(hundredths), m_fixedPitch(fixedPitch) {}
  core::TextExtent Measure(std::string_view text, const core::FontSpec& font) const override {
    const int height = font.PointSize * 4 / 3 + 2;
    if (text.size() == 1) return {text[0] == 'i' && !m_fixedPitch ? 5 : (m_hundredths + 50) / 100, height};
    return {static_cast<int>(text.size()) * m_hundredths / 100, height};
  }

 private:
  int m_hundredths;
  bool m_fixedPitch;
};

TEST(TextEmitterHandFit, FixedPitchTextGetsTheLetterSpacingOfItsRounding) {
  struct Case {
    const char* name;
    int hundredths;
    bool fixedPitch, fit;
    std::string font;
  };
  const Case cases[] = {
      {"NarrowerInTheBrowser", 1439, true, true,
       "<FONT size=\"3\" face=\"Times New Roman\" style=\"letter-spacing:-0.39px\">"},
      {"WiderInTheBrowser", 959, true, true, "<FONT size=\"3\" face=\"Times New Roman\" style=\"letter-spacing:0.41px\">"},
      {"WholePixels", 800, true, true, kFont},
      {"Proportional", 1439, false, true, kFont},
      {"OptionOff", 1439, true, false, kFont},
  };
  for (const Case& c : cases) {
    Page page;
    const FractionalMeasurer measurer(c.hundredths, c.fixedPitch);
    page.options.Measurer = &measurer;
    page.options.BrowserFit = c.fit;
    const int n = page.Area({0, 0, 300, 100}, text::PlainRichText("abc"));
    EXPECT_EQ(page.Emit(page.doc.Area(n).Bounds()).substr(0, c.font.size()), c.font) << c.name;
  }
}

}  // namespace

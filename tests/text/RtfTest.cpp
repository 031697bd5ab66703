/*
 * Checks the RTF reader and writer against each other and against typed samples of what other
 * programs write. Most tests read a short RTF text and compare the resulting model, often through
 * the compact descriptions of runs and paragraphs. The writer is judged mainly by reading its
 * output back and asking for an equal model, so a reader fault can show up as a writer failure.
 * Broken input has its own tests: the reader refuses only what does not start as RTF and otherwise
 * keeps what it could read.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/text/RichTextDescribe.h"
#include "text/Rtf.h"

using namespace corvina;
using namespace corvina::text;
using corvina::testing::DescribeParagraphs;
using corvina::testing::DescribeRuns;
using corvina::testing::Plain;

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failure
// the caller goes on with an empty text.
RichText Read(const std::string& rtf) {
  auto r = ReadRtf(rtf);
  EXPECT_TRUE(r.ok()) << rtf;
  return r.ok() ? r.value() : RichText{};
}

// What rich-edit controls and WordPad write, typed from their output.
struct Fixture {
  // Becomes the last part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  const char* rtf;
  // The expected DescribeRuns result, with a new brace group wherever the format changes and "/"
  // for a line break.
  const char* runs;
  // The expected DescribeParagraphs result, one entry for each paragraph, with indents in points.
  const char* paragraphs;
};
// Without this GoogleTest would print the struct as raw bytes, here just pointers that tell
// nothing about the case.
inline void PrintTo(const Fixture& c, std::ostream* os) { *os << c.name; }

const Fixture kFixtures[] = {
    {"WordPadXpPlain",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
     "{\\*\\generator Msftedit 5.41.15.1507;}\\viewkind4\\uc1\\pard\\f0\\fs20 Hello world\\par\r\n}\r\n",
     "{Arial 10 000000}Hello world", "L0"},
    {"RichEdit20MixedFontsAndColours",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
     "{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}{\\f2\\fmodern\\fprq1\\fcharset0 Courier New;}}\r\n"
     "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green128\\blue0;}\r\n"
     "\\viewkind4\\uc1\\pard\\f0\\fs24 Plain \\cf1 red\\cf0  and \\f1\\fs20\\cf2 blue\\f2\\fs18\\cf3  green\\cf0\\f0\\fs24\\par\r\n}",
     "{Times New Roman 12 000000}Plain {Times New Roman 12 FF0000}red{Times New Roman 12 000000} and "
     "{Arial 10 0000FF}blue{Courier New 9 008000} green",
     "L0"},
    {"StyleRuns",
     "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}}\\viewkind4\\uc1\\pard\\f0\\fs24 "
     "\\b bold\\b0 \\i italic\\i0 \\ul under\\ulnone \\strike struck\\strike0 \\b\\i\\ul\\strike all\\b0\\i0\\ulnone\\strike0\\par}",
     "{Times New Roman 12 000000 b}bold{Times New Roman 12 000000 i}italic{Times New Roman 12 000000 u}under"
     "{Times New Roman 12 000000 s}struck{Times New Roman 12 000000 bius}all",
     "L0"},
    {"CentredAndRightParagraphs",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
     "\\viewkind4\\uc1\\pard\\qc\\f0\\fs20 Centred\\par\r\n\\pard\\qr Right\\par\r\n\\pard Left\\par\r\n\\pard\\qj Justified\\par\r\n}",
     "{Arial 10 000000}Centred/Right/Left/Justified", "C0 R0 L0 L0"},
    {"WordPadBulletsWithIndents",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
     "\\viewkind4\\uc1\\pard\\f0\\fs20 Intro\\par\r\n"
     "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-720\\li720 One\\par\r\n"
     "{\\pntext\\f1\\'B7\\tab}Two\\par\r\n"
     "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-720\\li1440 Nested\\par\r\n"
     "\\pard After\\par\r\n}",
     "{Arial 10 000000}Intro/One/Two/Nested/After", "L0 L36* L36* L72* L0"},
    {"RichEdit30NumberedList",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
     "\\viewkind4\\uc1\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\r\n"
     "\\fi-360\\li720\\f0\\fs20 First\\par\r\n{\\pntext\\f0 2.\\tab}Second\\par\r\n"
     "\\pard{\\pntext\\f0 i.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pnlcrm{\\pntxta.}}\\fi-360\\li720 Roman\\par\r\n"
     "\\pard{\\pntext\\f0 A.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pnucltr{\\pntxta.}}\\fi-360\\li720 Letter\\par\r\n"
     "\\pard{\\pntext\\f0 I.\\tab}{\\*\\pn\\pnlvlbody\\pnucrm{\\pntxta.}}\\li720 UpperRoman\\par\r\n"
     "\\pard{\\pntext\\f0 a.\\tab}{\\*\\pn\\pnlvlbody\\pnlcltr{\\pntxta.}}\\li720 LowerLetter\\par\r\n}",
     "{Arial 10 000000}First/Second/Roman/Letter/UpperRoman/LowerLetter", "L36#90 L36#90 L36#91 L36#94 L36#92 L36#93"},
    {"AccentedLettersAndUnicode",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
     "\\viewkind4\\uc1\\pard\\lang1036\\f0\\fs20 Caf\\'e9 na\\'efve \\u8364?5 \\u8212? \\u12354?x \\uc2\\u8211\\'96\\'96!\\par\r\n}",
     "{Arial 10 000000}Caf\xe9 na\xefve \x80" "5 \x97 ?x \x96!", "L0"},
    {"RichEdit10WordPad95",
     "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
     "{\\f2\\fswiss Arial;}}\r\n{\\colortbl\\red0\\green0\\blue0;\\red128\\green0\\blue128;}\r\n"
     "\\deflang1033\\pard\\plain\\f2\\fs20 Line one\\par\r\n"
     "\\plain\\f2\\fs20\\b Bold \\plain\\f2\\fs20\\cf1 purple\\par\r\n}",
     "{Arial 10 000000}Line one/{Arial 10 000000 b}Bold {Arial 10 800080}purple", "L0 L0"},
    {"LineTabAndSymbols",
     "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 a\\tab b\\line c\\~d\\_e\\-f \\lquote q\\rquote  "
     "\\ldblquote w\\rdblquote  \\bullet\\endash\\emdash \\\\ \\{ \\}\\par}",
     "{Arial 10 000000}a\tb/c\xa0" "d-ef \x91q\x92 \x93w\x94 \x95\x96\x97\\ { }", "L0 L0"},
    {"SkippedDestinationsAndUnknownWords",
     "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman{\\*\\panose 02020603050405020304}"
     "{\\*\\falt Times};}}{\\stylesheet{\\s0 Normal;}}{\\info{\\title Secret}{\\author Me}}"
     "{\\*\\generator Riched20 10.0.19041;}\\viewkind4\\uc1\\pard\\f0\\fs24\\foo123\\barbaz-4 A"
     "{\\*\\unknowndest hidden words}B{\\pict\\wmetafile8\\picw100 0a0b0c0d}C{\\object{\\objdata 0102}}"
     "D{\\field{\\*\\fldinst{HYPERLINK \"http://x/\"}}{\\fldrslt{\\ul\\cf1 link}}}E\\bin3 {}xF{\\v hidden}G"
     "{\\header Head}{\\footnote Foot}H\\par}",
     "{Times New Roman 12 000000}ABCD{Times New Roman 12 000000 u}link{Times New Roman 12 000000}EFGH", "L0"},
    {"ListTableFormWordAndLibreOffice",
     "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
     "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1{\\leveltext\\'01\\u8226 ?;}"
     "{\\levelnumbers;}\\fi-360\\li720}{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
     "{\\listname Bullets;}\\listid100}{\\list\\listtemplateid2{\\listlevel\\levelnfc4{\\leveltext\\'02\\'00.;}"
     "{\\levelnumbers\\'01;}}\\listid200}}"
     "{\\*\\listoverridetable{\\listoverride\\listid100\\listoverridecount0\\ls1}{\\listoverride\\listid200\\listoverridecount0\\ls2}}"
     "\\pard\\plain\\ls1\\ilvl0\\li720\\fi-360 {\\listtext\\pard\\plain \\'95\\tab}bullet\\par"
     "\\pard\\plain\\ls1\\ilvl1\\li1440 {\\listtext 1.\\tab}nested\\par"
     "\\pard\\plain\\ls2\\li720 {\\listtext a.\\tab}letter\\par\\pard\\plain plain\\par}",
     "{Times New Roman 12 000000}bullet/nested/letter/plain", "L36* L72#90 L36#93 L0"},
};

class RtfFixture : public ::testing::TestWithParam<Fixture> {};

}  // namespace

// Runs and paragraphs are compared separately, so a failure shows whether character or paragraph
// formats went wrong.
TEST_P(RtfFixture, ReadsEveryAttribute) {
  const Fixture& f = GetParam();
  const RichText t = Read(f.rtf);
  EXPECT_EQ(DescribeRuns(t), f.runs);
  EXPECT_EQ(DescribeParagraphs(t), f.paragraphs);
}

// The first check shows that nothing read is lost in writing. The second shows that writing the
// text read back gives the same bytes, so saving repeatedly does not keep changing a payload.
TEST_P(RtfFixture, OurWriterRoundTripsWhatWasRead) {
  const RichText t = Read(GetParam().rtf);
  const std::string written = WriteRtf(t);
  EXPECT_EQ(Read(written), t) << written;
  EXPECT_EQ(WriteRtf(Read(written)), written) << "writing is stable";
}

// Each fixture runs through both tests above and is named after its first field instead of a
// number.
INSTANTIATE_TEST_SUITE_P(RichEditOutput, RtfFixture, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) { return std::string(info.param.name); });

// A \par ends a paragraph, and the last one does not open another. With two at the end, the second
// therefore belongs to an empty paragraph, and the text is "a" and one break.
TEST(RtfReader, AFinalParEndsTheTextWithoutAnEmptyParagraph) {
  EXPECT_EQ(Plain(Read("{\\rtf1 a\\par}")), "a");
  EXPECT_EQ(Plain(Read("{\\rtf1 a\\par\\par}")), "a/");
  EXPECT_EQ(Plain(Read("{\\rtf1 a\\par b}")), "a/b");
  EXPECT_EQ(Read("{\\rtf1 a\\par\\pard\\qc\\par}").Paragraph(1).Alignment, AlignCenter)
      << "the empty last paragraph keeps its own format";
}

// The first \qc comes after the text "one" and still centres it, because it is in force when \par
// is reached. The last paragraph has no \par and takes the format at the end of the group.
TEST(RtfReader, ParagraphFormatIsTheOneInForceAtTheParagraphMark) {
  const RichText t = Read("{\\rtf1 \\pard one \\qc\\par\\pard two\\par three\\qr}");
  EXPECT_EQ(DescribeParagraphs(t), "C0 L0 R0");
}

// The size changes between the a and the \par, so both characters of the break, at 1 and 2, have
// size 20 while the a keeps 10.
TEST(RtfReader, LineBreaksTakeTheFormatInForceAtTheirMark) {
  const RichText t = Read("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 a\\fs40\\par b}");
  ASSERT_EQ(t.Text(), "a\r\nb");
  EXPECT_EQ(t.Format(0).PointSize, 10);
  EXPECT_EQ(t.Format(1).PointSize, 20);
  EXPECT_EQ(t.Format(2).PointSize, 20);
}

TEST(RtfReader, GroupsRestoreTheFormatTheyChanged) {
  const RichText t = Read("{\\rtf1 a{\\b b{\\i c}d}e}");
  EXPECT_EQ(DescribeRuns(t),
            "{Times New Roman 12 000000}a{Times New Roman 12 000000 b}b{Times New Roman 12 000000 bi}c"
            "{Times New Roman 12 000000 b}d{Times New Roman 12 000000}e");
}

TEST(RtfReader, PlainReturnsToTheDefaultsButKeepsTheUnicodeSkip) {
  CharFormat defaults;
  defaults.FontName = "Arial";
  defaults.PointSize = 10;
  defaults.TextColor = 0x00FF00;
  auto t = ReadRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\uc2\\fs40\\b\\cf1 x\\plain y\\u233XXz}", defaults);
  ASSERT_TRUE(t.ok());
  EXPECT_EQ(DescribeRuns(*t), "{Arial 20 FF0000 b}x{Arial 10 00FF00}y\xe9z");
}

// Font 9 is not in the table, so b falls back to the \deff1 font, Times, and does not keep
// Helvetica. \plain leads to the same font, which is why b and c form one run.
TEST(RtfReader, FontTableWithoutGroupsAndUnknownFontNumbers) {
  const RichText t = Read("{\\rtf1\\deff1{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\froman Times;}\\f0 a\\f9 b\\plain c}");
  EXPECT_EQ(DescribeRuns(t), "{Helvetica 12 000000}a{Times 12 000000}bc");
}

// A size of half a point is raised to 1 and a huge one is cut to 1638. Indents are kept between 0
// and 32767, even when the number given is far larger.
TEST(RtfReader, SizesAndIndentsAreKeptInRange) {
  const RichText t = Read("{\\rtf1\\fs99999999999 a\\fs1 b\\fs-4 c\\li-500 d\\par\\li999999999 e}");
  EXPECT_EQ(t.Format(0).PointSize, 1638);
  EXPECT_EQ(t.Format(1).PointSize, 1);
  EXPECT_EQ(t.Format(2).PointSize, 1) << "a negative size is ignored";
  EXPECT_EQ(DescribeParagraphs(t), "L0 L32767");
}

TEST(RtfReader, RefusesWhatIsNotRtf) {
  const auto r = ReadRtf("Hello {\\rtf1 x}");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().code, core::ErrorCode::BadFormat);
  EXPECT_TRUE(ReadRtf("\xEF\xBB\xBF  {\\rtf1 x}").ok()) << "a byte order mark and blanks may come first";
}

TEST(RtfReader, BrokenInputIsReadAsFarAsItGoes) {
  struct Case {
    const char* rtf;
    const char* plain;
  };
  const Case cases[] = {
      {"{\\rtf1 abc", "abc"},
      {"{\\rtf1 abc}}}} more", "abc"},
      {"{\\rtf1 a\\'zzb\\'", "azzb"},
      {"{\\rtf1 a\\'4", "a4"},
      {"{\\rtf1 a\\", "a"},
      {"{\\rtf1 a\\bin999999 bc", "a"},
      {"{\\rtf1 a{\\*", "a"},
      {"{\\rtf1 a\\u", "a"},
      {"{\\rtf1 \\uc999999\\u233 abc", "\xe9"},
      {"{\\rtf1 {\\fonttbl{\\f0 Arial", ""},
      {"{\\rtf1 {\\colortbl;\\red300;}\\cf1 x\\cf-1 y\\cf99 z}", "xyz"},
      {"{\\rtf1 \\abcdefghijklmnopqrstuvwxyzabcdefghijklmnop x}", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Plain(Read(c.rtf)), c.plain) << c.rtf;
}

// With 200000 groups inside each other, a reader that called itself for each one would run out of
// stack. The b must still get the format set in the innermost group.
TEST(RtfReader, DeepNestingDoesNotExhaustAnything) {
  std::string rtf = "{\\rtf1 a";
  rtf += std::string(200000, '{') + "\\b b" + std::string(200000, '}') + "c}";
  const RichText t = Read(rtf);
  EXPECT_EQ(Plain(t), "abc");
  EXPECT_TRUE(t.Format(1).Has(StyleBold));
}

TEST(RtfReader, UnicodeBeyondCp1252UsesTheWritersFallback) {
  EXPECT_EQ(Plain(Read("{\\rtf1\\uc1 \\u1046*x}")), "*x");
  EXPECT_EQ(Plain(Read("{\\rtf1\\uc0 \\u1046 x}")), "?x") << "no fallback: a question mark stands in";
  EXPECT_EQ(Plain(Read("{\\rtf1\\uc1 \\u-3913?}")), "?") << "negative values count from 65536";
}

// Each Append comes before the paragraph formats it makes room for, because a paragraph must exist
// before it can be changed. The breaks create paragraphs 1 and 2, then 3 and 4. Paragraph 3 is not
// set here and takes over the bullet of paragraph 2, while paragraph 4 is empty and last, yet must
// keep its numbering.
TEST(RtfWriter, RoundTripsEveryAttributeExactly) {
  RichText t;
  CharFormat f;
  t.Append("Plain ", f);
  f.FontName = "Arial";
  f.PointSize = 18;
  f.TextColor = core::RGB(200, 10, 30);
  f.Style = StyleBold | StyleUnderline;
  t.Append("caf\xe9 {braces} back\\slash\ttab;", f);
  t.MutableParagraph(0).Alignment = AlignCenter;
  f = CharFormat{};
  f.FontName = "Courier New";
  f.Style = StyleItalic | StyleStrikeOut;
  t.Append("\r\nsecond\r\n", f);
  t.MutableParagraph(1) = {AlignRight, 90, 40};
  t.MutableParagraph(2) = {AlignLeft, NumberingBullet, 20};
  f.TextColor = 0;
  t.Append("bullet\r\n\r\n", f);
  t.MutableParagraph(4) = {AlignLeft, 94, 0};
  const std::string rtf = WriteRtf(t);
  EXPECT_EQ(Read(rtf), t) << rtf;
}

// The text ends in a break, so its second paragraph is empty. The writer has to add a \par for it,
// or the reader would drop the paragraph and its alignment.
TEST(RtfWriter, WritesTheEmptyTextAndAFinalEmptyParagraph) {
  EXPECT_EQ(Read(WriteRtf(RichText{})), RichText{});
  RichText t = PlainRichText("a\r\n");
  t.MutableParagraph(1).Alignment = AlignRight;
  EXPECT_EQ(Read(WriteRtf(t)), t);
}

// In a font table a semicolon ends the name and a brace opens or closes a group, so the writer has
// to escape them.
TEST(RtfWriter, FontNamesWithRtfCharactersSurvive) {
  CharFormat f;
  f.FontName = "Odd;Name{x}";
  const RichText t = PlainRichText("x", f);
  EXPECT_EQ(Read(WriteRtf(t)).Format(0).FontName, "Odd;Name{x}");
}

TEST(RtfWriter, FontNamesOfAnyLengthSurvive) {
  // Found by fuzzing the HTML importer: a FACE of 300 characters came back cut to 255.
  CharFormat f;
  // The length 2 is passed because a string built from the literal alone would end at the zero
  // byte.
  f.FontName = std::string(300, 'F') + std::string("\0\x93", 2) + "x";
  const RichText t = PlainRichText("x", f);
  EXPECT_EQ(Read(WriteRtf(t)), t);
}

// Black is the model's own default, but the reader may be given another. If the writer left black
// out as a default, this text would come back green.
TEST(RtfWriter, ExplicitColoursDoNotDependOnTheReadersDefault) {
  const RichText t = PlainRichText("x");  // black
  CharFormat green;
  green.TextColor = 0x00FF00;
  auto back = ReadRtf(WriteRtf(t), green);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->Format(0).TextColor, 0u);
  EXPECT_EQ(back->Format(0).PointSize, 12);
}

// Text that does not start as RTF is taken literally, and its line breaks become CR LF as in any
// plain text.
TEST(LoadRichText, PayloadsThatAreNotRtfArePlainText) {
  EXPECT_EQ(Plain(LoadRichText("just\ntext")), "just/text");
  EXPECT_EQ(Plain(LoadRichText("{\\rtf1 rich}")), "rich");
}

TEST(RtfWriter, EachRunOfOneNumberingIsAListOfItsOwnForWordProcessors) {
  // Word processors that read list tables merged every \pn paragraph into one decimal list.
  RichText t = PlainRichText("one\r\ntwo\r\nroman\r\nbullet\r\nplain\r\nagain");
  // The two paragraphs with 90 next to each other share a list. The plain paragraph at index 4
  // separates them from the last one, which has the same numbering but must get a new list.
  const uint8_t numbering[] = {90, 90, 91, NumberingBullet, NumberingNone, 90};
  for (int p = 0; p < 6; ++p) t.MutableParagraph(p).Numbering = numbering[p];
  const std::string rtf = WriteRtf(t);
  // In the list table, 0 stands for the numbering 90, 2 for 91 and 23 for a bullet.
  EXPECT_NE(rtf.find("\\listlevel\\levelnfc0"), std::string::npos);
  EXPECT_NE(rtf.find("\\listlevel\\levelnfc2"), std::string::npos);
  EXPECT_NE(rtf.find("\\listlevel\\levelnfc23"), std::string::npos);
  // The list number written in the paragraph whose text is `word`.
  const auto listOf = [&](const std::string& word) {
    // Relies on the writer putting a blank before the paragraph's text and \par directly after it.
    // From there it goes back to the \pard that opens the paragraph and looks for the first \ls
    // after that.
    const size_t at = rtf.find(" " + word + "\\par");
    const size_t line = rtf.rfind("\\pard", at);
    const size_t ls = rtf.find("\\ls", line);
    // An \ls found beyond the word belongs to a later paragraph, so this one has no list. For
    // "plain" the search runs on to the \ls4 of "again" and gives an empty string. Four characters
    // hold one digit, enough for up to nine lists.
    return at == std::string::npos || ls > at ? std::string() : rtf.substr(ls, 4);
  };
  EXPECT_EQ(listOf("one"), "\\ls1");
  EXPECT_EQ(listOf("two"), "\\ls1");
  EXPECT_EQ(listOf("roman"), "\\ls2");
  EXPECT_EQ(listOf("bullet"), "\\ls3");
  EXPECT_EQ(listOf("plain"), "");
  EXPECT_EQ(listOf("again"), "\\ls4") << "a list after a plain paragraph starts again";
  // The list table written for word processors must not change what our own reader makes of the
  // text.
  EXPECT_EQ(Read(rtf), t);
}

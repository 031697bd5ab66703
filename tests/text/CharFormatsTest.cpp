/*
 * Checks how formatted text becomes a table with one record per character, and how an area's
 * stored payload is normalised before that table is built. BuildCharFormats works on a RichText
 * directly; AnalyseTextArea starts from the payload, writes it back, fills the area's runtime data
 * and shifts its link and paragraph records to match. It acts only while FormatStale is set and
 * must not mark the document as changed, so tests call ClearChanged after their set-up.
 */
#include "text/CharFormats.h"

#include <gtest/gtest.h>

#include "core/TextMeasurer.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/text/RichTextDescribe.h"
#include "text/Rtf.h"

using namespace corvina;
using namespace corvina::text;
using corvina::testing::DocumentBuilder;
using corvina::testing::Plain;

TEST(CharFormats, OneRecordPerCharacterAfterTheHeader) {
  core::Document doc;
  core::FixedWidthMeasurer measurer;
  RichText t;
  CharFormat f;
  f.FontName = "Arial";
  f.PointSize = 18;
  f.TextColor = core::RGB(1, 2, 3);
  f.Style = StyleBold | StyleStrikeOut;
  t.Append("ab\r\n", f);
  // The length 3 has to be given because the text holds a NUL; built from the bare literal, the
  // string would end after "c".
  t.Append(std::string("c\0\b", 3), CharFormat{});
  t.MutableParagraph(0) = {AlignCenter, NumberingBullet, 300};
  t.MutableParagraph(1) = {AlignRight, 92, 20};
  const core::CharFormatTable table = BuildCharFormats(t, doc, measurer);
  // Seven characters: a, b, CR, LF, c, NUL and backspace. Record 0 is the header, so character k,
  // counted from 0, is at Records[k + 1].
  EXPECT_EQ(table.TextLength, 7);
  ASSERT_EQ(table.Records.size(), 8u) << "the header and one record per character";
  const core::CharFormatRecord& a = table.Records[1];
  EXPECT_EQ(a.Char, 'a');
  EXPECT_EQ(a.FontIndex, 1) << "entry 0 is the default font";
  EXPECT_EQ(doc.UsedFonts()[1], "Arial");
  EXPECT_EQ(a.PointSize, 18);
  EXPECT_EQ(a.Height, 18 * 4 / 3 + 2);
  EXPECT_EQ(a.TextColor, core::RGB(1, 2, 3));
  EXPECT_EQ(a.Style, StyleBold | StyleStrikeOut);
  EXPECT_EQ(a.Alignment, AlignCenter);
  EXPECT_EQ(a.Numbering, NumberingBullet);
  // 300 & 0xFF is 44: only the low byte of the indent is kept, whereas a point size too large for
  // a byte is capped.
  EXPECT_EQ(a.LeftIndent, 300 & 0xFF);
  for (int k : {3, 4}) {
    EXPECT_EQ(table.Records[static_cast<size_t>(k)].Char, 0) << "line breaks are stored as 0";
    EXPECT_EQ(table.Records[static_cast<size_t>(k)].Alignment, AlignCenter) << "the break belongs to its paragraph";
  }
  EXPECT_EQ(table.Records[5].Char, 'c');
  EXPECT_EQ(table.Records[5].FontIndex, 0);
  EXPECT_EQ(table.Records[5].Alignment, AlignRight);
  EXPECT_EQ(table.Records[5].Numbering, 92);
  EXPECT_EQ(table.Records[6].Char, 0) << "NUL";
  EXPECT_EQ(table.Records[7].Char, 0) << "backspace";
  EXPECT_EQ(table.Records[7].LeftIndent, 20) << "the last record describes the last character";
}

TEST(CharFormats, SizesAboveAByteAreCappedAndAFullFontTableGivesTheDefault) {
  core::Document doc;
  core::FixedWidthMeasurer measurer;
  // Entry 0 is taken by the default font, so counting from 1 adds MaxUsedFonts - 1 names and
  // leaves no room for another.
  for (int i = 1; i < core::MaxUsedFonts; ++i) doc.UsedFontIndex("Font" + std::to_string(i));
  CharFormat f;
  f.FontName = "OneTooMany";
  f.PointSize = 400;
  const core::CharFormatTable table = BuildCharFormats(PlainRichText("x", f), doc, measurer);
  EXPECT_EQ(table.Records[1].PointSize, 255);
  EXPECT_EQ(table.Records[1].FontIndex, 0);
  EXPECT_EQ(doc.UsedFonts().size(), static_cast<size_t>(core::MaxUsedFonts));
}

TEST(CharFormats, AreaDefaultsFollowTheSettingAndThePage) {
  core::Document doc;
  doc.SetDefaultFontName("Arial");
  doc.SetTextColor(core::RGB(9, 9, 9));
  EXPECT_EQ(AreaDefaultFormat(doc, 3), (CharFormat{"Arial", 12, core::RGB(9, 9, 9), 0}));
  EXPECT_EQ(AreaDefaultFormat(doc, 7).PointSize, 36);
  EXPECT_EQ(AreaDefaultFormat(doc, 1).PointSize, 7);
}

class AnalyseTextArea : public ::testing::Test {
 protected:
  core::Document doc;
  DocumentBuilder b{doc};
  core::FixedWidthMeasurer measurer;
  // The text:: qualifier is needed: inside this fixture the bare name AnalyseTextArea means the
  // class, not the function.
  void Analyse(int n) { text::AnalyseTextArea(doc, n, measurer, CharFormat{}); }
  RichText Stored(int n) { return LoadRichText(doc.Area(n).Payload); }
};

TEST_F(AnalyseTextArea, AnEmptyPayloadBecomesABlank) {
  const int n = b.Text({0, 0, 100, 100});
  doc.ClearChanged();
  Analyse(n);
  EXPECT_EQ(Plain(Stored(n)), " ");
  ASSERT_TRUE(doc.Runtime(n).CharFormats.has_value());
  EXPECT_EQ(doc.Runtime(n).CharFormats->TextLength, 1);
  EXPECT_FALSE(doc.Runtime(n).FormatStale);
  EXPECT_FALSE(doc.DocumentChanged()) << "generating is not an edit";
}

TEST_F(AnalyseTextArea, EmptyLinesGetABlankTheTextEndsInOneAndLinksMoveWithTheirText) {
  // "link" starts at 7, after "a" and three line breaks. The two empty lines before it gain a
  // blank each, so 7..11 becomes 9..13; the blank added at the end of the text stays outside both
  // the link and the paragraph record.
  const int n = b.Text({0, 0, 100, 100}, WriteRtf(PlainRichText("a\r\n\r\n\r\nlink")));
  const int other = b.Text({200, 0, 300, 100}, WriteRtf(PlainRichText("x\r\n\r\ny")));
  b.Link(n, 7, 11, "http://x/");
  b.Link(other, 5, 6, "http://y/");
  b.Para(n, 0, 11, 91);
  doc.ClearChanged();
  Analyse(n);
  const RichText t = Stored(n);
  EXPECT_EQ(t.Text(), "a\r\n \r\n \r\nlink ");
  EXPECT_EQ(doc.Runtime(n).CharFormats->TextLength, t.Length());
  EXPECT_EQ(doc.Link(1).Start, 9);
  EXPECT_EQ(doc.Link(1).End, 13);
  EXPECT_EQ(t.Text().substr(9, 4), "link");
  EXPECT_EQ(doc.Link(2).Start, 5) << "other areas' links stay";
  EXPECT_EQ(doc.ParaInfo(1).End, 13);
  EXPECT_FALSE(doc.DocumentChanged());
}

TEST_F(AnalyseTextArea, OnlyStaleRichTextAreasAreAnalysed) {
  const int custom = b.Add(core::KindText, core::SubCustomHTML, {0, 0, 10, 10}, "<B>x</B>");
  const int fresh = b.Text({20, 0, 30, 10}, "{\\rtf1 y}");
  doc.Runtime(fresh).FormatStale = false;
  Analyse(custom);
  Analyse(fresh);
  EXPECT_EQ(doc.Area(custom).Payload, "<B>x</B>");
  EXPECT_EQ(doc.Area(fresh).Payload, "{\\rtf1 y}");
  // Still stale because the call passed the area over for its subtype; the other area was passed
  // over for its cleared flag.
  EXPECT_TRUE(doc.Runtime(custom).FormatStale);
}

TEST_F(AnalyseTextArea, APlainPayloadIsReadInTheAreaDefaults) {
  const int n = b.Text({0, 0, 100, 100}, "plain words");
  CharFormat defaults;
  defaults.FontName = "Arial";
  defaults.PointSize = 10;
  text::AnalyseTextArea(doc, n, measurer, defaults);
  const RichText t = Stored(n);
  EXPECT_EQ(Plain(t), "plain words ");
  EXPECT_EQ(t.Format(0).FontName, "Arial");
  EXPECT_EQ(t.Format(t.Length() - 1).PointSize, 10);
}

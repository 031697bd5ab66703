/*
 * Checks the formatting that turns imported plain text into a title, topics and body text. The
 * first line with text becomes the title, certain lines that stand alone become topics, and the
 * remaining lines get the style for the rest. The tests apply the options to a text and read the
 * result through Plain, which shows line breaks as "/", and LineLook.
 */
#include "text/TextImportFilter.h"

#include <gtest/gtest.h>

#include "tests/text/RichTextDescribe.h"

using namespace corvina;
using namespace corvina::text;
using corvina::testing::DescribeParagraphs;
using corvina::testing::Plain;

namespace {

// Size, style letters and alignment of the line that starts with `start`.
std::string LineLook(const RichText& t, std::string_view start) {
  // Finds the first occurrence anywhere in the text, so start must not appear earlier. The format
  // of its first character speaks for the whole line.
  const size_t at = t.Text().find(start);
  if (at == std::string::npos) return "missing";
  const CharFormat& f = t.Format(static_cast<int>(at));
  std::string out = std::to_string(f.PointSize);
  if (f.Has(StyleBold)) out += 'b';
  if (f.Has(StyleItalic)) out += 'i';
  if (f.Has(StyleUnderline)) out += 'u';
  out += t.Paragraph(t.ParagraphAt(static_cast<int>(at))).Alignment == AlignCenter ? " C" : " L";
  return out;
}

}  // namespace

TEST(TextImportFilter, TitleTopicsAndRest) {
  RichText t = PlainRichText("My\t\tTitle  \r\nTopic one\r\n\r\nBody line one\r\nline   two\r\n\r\nNext topic\r\n\r\n"
                             "Last para a\r\nb");
  ApplyTextImportFormat(t, DefaultTextImportOptions("Arial"));
  // Runs of blanks and tabs shrink to one blank, even at a line's end, and the text ends with two
  // line breaks.
  EXPECT_EQ(Plain(t), "My Title /Topic one//Body line one/line two//Next topic//Last para a/b//");
  EXPECT_EQ(LineLook(t, "My"), "24 C");
  EXPECT_EQ(LineLook(t, "Topic"), "18u L") << "a line under the title followed by an empty line";
  EXPECT_EQ(LineLook(t, "Body"), "12 L");
  EXPECT_EQ(LineLook(t, "Next"), "18u L") << "a one-line paragraph after an empty line";
  EXPECT_EQ(LineLook(t, "Last"), "12 L");
  EXPECT_EQ(t.Format(0).FontName, "Arial");
}

TEST(TextImportFilter, TheParagraphAcrossAnEmptyLineFromTheTitleIsNotExamined) {
  RichText t = PlainRichText("\r\n\r\nTitle\r\n\r\nPara\r\n\r\nx y\r\nz");
  ApplyTextImportFormat(t, DefaultTextImportOptions("Arial"));
  EXPECT_EQ(LineLook(t, "Title"), "24 C") << "leading line breaks are skipped";
  EXPECT_EQ(LineLook(t, "Para"), "12 L");
  EXPECT_EQ(LineLook(t, "x y"), "12 L");
}

TEST(TextImportFilter, EveryOptionOfAStyleApplies) {
  TextImportOptions o = DefaultTextImportOptions("Arial");
  o.Rest = {10, true, true, true, false, core::RGB(0, 0, 255), "Courier New"};
  // Size 0 keeps the 10 points of the rest, but the flags replace the rest's, so the title is
  // neither bold nor centred.
  o.Title = {0, false, false, true, true, core::RGB(255, 0, 0), "Verdana"};
  RichText t = PlainRichText("Head\r\nbody text\r\nmore");
  ApplyTextImportFormat(t, o);
  EXPECT_EQ(LineLook(t, "Head"), "10iu L") << "a kept size keeps the rest's size";
  EXPECT_EQ(t.Format(0).FontName, "Verdana");
  EXPECT_EQ(t.Format(0).TextColor, core::RGB(255, 0, 0));
  EXPECT_EQ(LineLook(t, "body"), "10bi C");
  // "Head" and its line break take up 0 to 5, so 7 lies in the body.
  EXPECT_EQ(t.Format(7).FontName, "Courier New");
  EXPECT_EQ(t.Format(7).TextColor, core::RGB(0, 0, 255));
}

TEST(TextImportFilter, EmptyAndTinyTexts) {
  RichText empty;
  ApplyTextImportFormat(empty, DefaultTextImportOptions("Arial"));
  EXPECT_EQ(Plain(empty), "//");
  RichText one = PlainRichText("x");
  ApplyTextImportFormat(one, DefaultTextImportOptions("Arial"));
  EXPECT_EQ(LineLook(one, "x"), "24 C");
}

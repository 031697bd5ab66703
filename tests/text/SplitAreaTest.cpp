/*
 * Checks the splitting of a text area in two. SplitRange picks the text to move, Slice copies a
 * piece with its formats, and SplitTextArea cuts the text out, creates an area below and moves the
 * link and paragraph records with it. Offsets count CR LF as two characters, and record ends are
 * exclusive.
 */
#include "text/SplitArea.h"

#include <gtest/gtest.h>

#include "core/Document.h"
#include "tests/support/DocumentBuilder.h"
#include "text/Rtf.h"

using namespace corvina;
using namespace corvina::text;

namespace {

// The second line differs from the first in style, colour and alignment, which shows whether
// formats travel with the text. It starts at 12, after ten characters and CR LF.
RichText Lines() {
  RichText t;
  CharFormat f;
  t.Append("First line\r\n", f);
  f.Style = StyleItalic;
  f.TextColor = 0x0000FF;
  t.Append("Second line", f);
  t.MutableParagraph(1).Alignment = AlignCenter;
  return t;
}

}  // namespace

struct RangeCase {
  const char* name;
  const char* text;
  Selection selection;
  std::optional<Selection> expected;
};
class SplitRangeTest : public ::testing::TestWithParam<RangeCase> {};
TEST_P(SplitRangeTest, Range) {
  EXPECT_EQ(SplitRange(GetParam().text, GetParam().selection), GetParam().expected);
}
// A selection is a start and a length. With length 0 the range runs from the caret to the end, so
// {3, 0} in "abc def" gives {3, 4}, leading blank included. A range of nothing but blanks and line
// breaks gives no result.
INSTANTIATE_TEST_SUITE_P(Cases, SplitRangeTest,
                         ::testing::Values(RangeCase{"CaretToTheEnd", "abc def", {3, 0}, Selection{3, 4}},
                                           RangeCase{"TheSelection", "abc def ghi", {4, 3}, Selection{4, 3}},
                                           RangeCase{"BlankAfterTheCaret", "abc \r\n  ", {3, 0}, std::nullopt},
                                           RangeCase{"CaretAtTheEnd", "abc", {3, 0}, std::nullopt},
                                           RangeCase{"BlankSelection", "a   b", {1, 3}, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplitArea, SliceKeepsFormatsAndTheParagraphOfItsStart) {
  const RichText part = Slice(Lines(), 12, 18);
  EXPECT_EQ(part.Text(), "Second");
  EXPECT_TRUE(part.Format(0).Has(StyleItalic));
  EXPECT_EQ(part.Paragraph(0).Alignment, AlignCenter);
  // Characters 6 to 15 cross the line break, so the piece has two paragraphs.
  EXPECT_EQ(Slice(Lines(), 6, 16).Text(), "line\r\nSeco");
  EXPECT_EQ(Slice(Lines(), 6, 16).ParagraphCount(), 2);
}

TEST(SplitArea, NewAreaBelowWithTheMovedTextAndItsRecords) {
  core::Document doc;
  corvina::testing::DocumentBuilder b{doc};
  const int other = b.Text({300, 0, 400, 50});
  const int n = b.Text({10, 20, 210, 121});
  doc.ModifyArea(n, [](core::area& a) {
    a.BackColor = 0x123456;
    a.KindFlag1 = 1;
    a.SetEffects(0x00FF00, 3);
  });
  b.Link(n, 0, 5, "first.htm||");      // stays
  b.Link(n, 12, 18, "second.htm||");   // wholly inside the moved text
  b.Link(n, 8, 14, "across.htm||");    // straddles the start: stays where it is
  b.Link(other, 12, 18, "other.htm||");
  b.Para(n, 12, 23, 91);
  RichText t = Lines();
  // Start 12 and length 11 cover the second line up to the end of the text at 23.
  auto fresh = SplitTextArea(doc, n, t, {12, 11});
  ASSERT_TRUE(fresh);
  const int m = *fresh;
  EXPECT_EQ(m, 3);
  EXPECT_EQ(t.Text(), "First line\r\n");
  const core::area& split = doc.Area(n);
  const core::area& below = doc.Area(m);
  // The area is 121 - 20 = 101 high. Half of that, rounded down, is 50, so the split falls at 70
  // and the new area ends at 120.
  EXPECT_EQ(split.Bottom, 70);
  EXPECT_EQ(below.Top, 70);
  EXPECT_EQ(below.Bottom, 120);
  EXPECT_EQ(below.Left, 10);
  EXPECT_EQ(below.Right, 210);
  EXPECT_EQ(below.BackColor, 0x123456u);
  EXPECT_EQ(below.KindFlag1, 1);
  EXPECT_EQ(below.Effects, split.Effects);
  EXPECT_EQ(below.SubKind, split.SubKind);
  const RichText moved = LoadRichText(below.Payload);
  EXPECT_EQ(moved.Text(), "Second line");
  EXPECT_TRUE(moved.Format(3).Has(StyleItalic));

  EXPECT_EQ(doc.Link(1).Area, n);
  EXPECT_EQ(doc.Link(2).Area, m);
  // Moved records lose the start of the moved range: 12 to 18 becomes 0 to 6, and the paragraph
  // record's 12 to 23 becomes 0 to 11.
  EXPECT_EQ(doc.Link(2).Start, 0);
  EXPECT_EQ(doc.Link(2).End, 6);
  EXPECT_EQ(doc.Link(3).Area, n);
  EXPECT_EQ(doc.Link(3).Start, 8);
  EXPECT_EQ(doc.Link(4).Area, other) << "another area's links stay";
  EXPECT_EQ(doc.Link(4).Start, 12);
  EXPECT_EQ(doc.ParaInfo(1).Area, m);
  EXPECT_EQ(doc.ParaInfo(1).Start, 0);
  EXPECT_EQ(doc.ParaInfo(1).End, 11);
}

TEST(SplitArea, RecordsAfterAMovedSelectionMoveBack) {
  core::Document doc;
  corvina::testing::DocumentBuilder b{doc};
  const int n = b.Text({0, 0, 100, 100});
  b.Link(n, 14, 18, "after.htm||");
  RichText t = PlainRichText("aaa bbb ccc   dddd");
  // This cuts out "bbb " with its blank, four characters, so the link behind it goes from 14 to 10
  // and stays in its area.
  auto fresh = SplitTextArea(doc, n, t, {4, 4});
  ASSERT_TRUE(fresh);
  EXPECT_EQ(t.Text(), "aaa ccc   dddd");
  EXPECT_EQ(doc.Link(1).Area, n);
  EXPECT_EQ(doc.Link(1).Start, 10);
  EXPECT_EQ(doc.Link(1).End, 14);
}

TEST(SplitArea, AFullPageRefusesAndChangesNothing) {
  core::Document doc;
  corvina::testing::DocumentBuilder b{doc};
  int n = 0;
  for (int i = 0; i < core::MaxAreas; ++i) n = b.Text({0, i, 10, i + 1});
  ASSERT_EQ(doc.AreaCount(), core::MaxAreas);
  RichText t = PlainRichText("abc def");
  // A copy, so that the comparison at the end is with the state before the refused split.
  const core::area before = doc.Area(n);
  EXPECT_FALSE(SplitTextArea(doc, n, t, {3, 4}));
  EXPECT_EQ(t.Text(), "abc def");
  EXPECT_EQ(doc.Area(n), before);
}

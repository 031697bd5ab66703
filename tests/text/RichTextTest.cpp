/*
 * Pins down how the text model keeps characters, their formats and its paragraphs in step while
 * text is appended, inserted and erased. Line breaks are stored as CR LF whatever was passed in,
 * and positions count both characters. An edit must therefore never leave half a break behind, and
 * the paragraph list must follow each break that comes or goes.
 */
#include "text/RichText.h"

#include <gtest/gtest.h>

using namespace corvina::text;

namespace {

CharFormat Bold() {
  CharFormat f;
  f.Set(StyleBold, true);
  return f;
}

}  // namespace

// Five paragraphs of one letter, each break being two characters, start at multiples of 3.
TEST(RichText, EveryKindOfLineBreakBecomesCrLfAndStartsAParagraph) {
  RichText t = PlainRichText("a\r\nb\nc\rd\ve");
  EXPECT_EQ(t.Text(), "a\r\nb\r\nc\r\nd\r\ne");
  EXPECT_EQ(t.ParagraphCount(), 5);
  EXPECT_EQ(t.ParagraphStarts(), (std::vector<int>{0, 3, 6, 9, 12}));
}

TEST(RichText, PositionsCountALineBreakAsTwoCharacters) {
  RichText t = PlainRichText("ab\r\ncd");
  EXPECT_EQ(t.Length(), 6);
  EXPECT_EQ(t.ParagraphAt(0), 0);
  EXPECT_EQ(t.ParagraphAt(2), 0) << "CR belongs to the paragraph it ends";
  EXPECT_EQ(t.ParagraphAt(3), 0) << "so does LF";
  EXPECT_EQ(t.ParagraphAt(4), 1);
  EXPECT_EQ(t.ParagraphAt(99), 1);
}

TEST(RichText, NewParagraphsTakeTheFormatOfTheParagraphTheySplit) {
  RichText t = PlainRichText("one");
  t.MutableParagraph(0).Alignment = AlignCenter;
  t.Append("\r\ntwo", {});
  ASSERT_EQ(t.ParagraphCount(), 2);
  EXPECT_EQ(t.Paragraph(1).Alignment, AlignCenter);
}

// Position 3 lies between CR at 2 and LF at 3, so the X lands at 4 and the c moves to 5.
TEST(RichText, InsertBetweenCrAndLfGoesAfterTheBreak) {
  RichText t = PlainRichText("ab\r\ncd");
  EXPECT_EQ(t.Insert(3, "X", Bold()), 1);
  EXPECT_EQ(t.Text(), "ab\r\nXcd");
  EXPECT_TRUE(t.Format(4).Has(StyleBold));
  EXPECT_FALSE(t.Format(5).Has(StyleBold));
}

TEST(RichText, InsertWithBreaksSplitsTheParagraph) {
  RichText t = PlainRichText("abcd");
  t.MutableParagraph(0).Numbering = NumberingBullet;
  t.Insert(2, "\n", {});
  EXPECT_EQ(t.Text(), "ab\r\ncd");
  ASSERT_EQ(t.ParagraphCount(), 2);
  EXPECT_EQ(t.Paragraph(1).Numbering, NumberingBullet);
}

TEST(RichText, EraseAcrossBreaksMergesIntoTheFirstParagraph) {
  RichText t = PlainRichText("ab\r\ncd\r\nef");
  t.MutableParagraph(0).Alignment = AlignRight;
  t.MutableParagraph(2).Alignment = AlignCenter;
  // Takes positions 1 to 8 with both breaks, so only the a at 0 and the f at 9 stay.
  t.Erase(1, 9);
  EXPECT_EQ(t.Text(), "af");
  ASSERT_EQ(t.ParagraphCount(), 1);
  EXPECT_EQ(t.Paragraph(0).Alignment, AlignRight);
}

TEST(RichText, EraseThatSplitsABreakTakesTheWholeBreak) {
  RichText t = PlainRichText("ab\r\ncd");
  t.Erase(3, 4);  // just the LF
  EXPECT_EQ(t.Text(), "abcd");
  EXPECT_EQ(t.ParagraphCount(), 1);
  t = PlainRichText("ab\r\ncd");
  t.Erase(1, 3);  // b and the CR
  EXPECT_EQ(t.Text(), "acd");
}

/*
 * Covers measuring how far down imported text reaches and offering to enlarge an area that is too
 * small for it. The first test measures laid-out text with a fixed-width measurer. The fixture
 * tests hand FitAreaToText a last-line position and an editor width, then check the result, the
 * messages recorded by the scripted prompter and the area's bounds. Answers are queued before the
 * call that asks for them.
 */
#include "text/FitArea.h"

#include <gtest/gtest.h>

#include "core/Document.h"
#include "core/ScriptedPrompter.h"
#include "core/TextMeasurer.h"
#include "tests/support/DocumentBuilder.h"
#include "text/RichText.h"

using namespace corvina;
using namespace corvina::text;

TEST(LastCharacterTop, WrapsAtBlanksAndBreaksAndAdvancesLikeThePage) {
  // Characters are 8 pixels wide, so a 64-pixel line holds eight: "aaa bbb" fits, while ccc wraps
  // to the second line at 21.
  const core::FixedWidthMeasurer m(8);  // 12 pt lines are 18 pixels: advance 18 + 3
  EXPECT_EQ(LastCharacterTop(RichText{}, 100, m), 0);
  EXPECT_EQ(LastCharacterTop(PlainRichText("aaa bbb"), 64, m), 0);
  EXPECT_EQ(LastCharacterTop(PlainRichText("aaa bbb ccc"), 64, m), 21);
  EXPECT_EQ(LastCharacterTop(PlainRichText("a\r\nb"), 64, m), 21);
  EXPECT_EQ(LastCharacterTop(PlainRichText("a\r\n\r\nb"), 64, m), 42) << "an empty line has its height";
  EXPECT_EQ(LastCharacterTop(PlainRichText("abcdefghijkl"), 64, m), 21) << "a word longer than the line is cut";
  CharFormat big;
  big.PointSize = 36;  // 50 pixels: advance 58
  RichText t = PlainRichText("A\r\n", big);
  t.Append("b", {});
  // The advance comes from the tallest character of the line being left, 50 + 8, and not from the
  // 12 pt b that follows.
  EXPECT_EQ(LastCharacterTop(t, 64, m), 58);
}

class FitAreaToText : public ::testing::Test {
 protected:
  core::Document doc;
  corvina::testing::DocumentBuilder b{doc};
  core::ScriptedPrompter prompter;
  int n = b.Text({100, 100, 200, 200});
};

TEST_F(FitAreaToText, TextThatFitsAsksNothing) {
  EXPECT_EQ(text::FitAreaToText(doc, n, 10, 300, prompter), FitResult::Fits);
  // The area is 100 pixels high and 20 are kept for the last line, so a top of 80 just fits while
  // 90 in the next test does not.
  EXPECT_EQ(text::FitAreaToText(doc, n, 80, 300, prompter), FitResult::Fits);
  EXPECT_TRUE(prompter.Requests().empty());
}

TEST_F(FitAreaToText, DeclinedLeavesTheArea) {
  prompter.QueueAnswer(core::Answer::No);
  EXPECT_EQ(text::FitAreaToText(doc, n, 90, 300, prompter), FitResult::Declined);
  ASSERT_EQ(prompter.Requests().size(), 1u);
  EXPECT_EQ(prompter.Requests()[0].text,
            "The imported text is much larger than the specified area.\r\nDo you want to try to automatically increase "
            "the Area size \r\nto what is approximately needed?");
  EXPECT_EQ(doc.Area(n).Bounds(), (core::Rect{100, 100, 200, 200}));
}

TEST_F(FitAreaToText, YesGrowsTheAreaToTheTextAndTheEditorWidth) {
  prompter.QueueAnswer(core::Answer::Yes);
  EXPECT_EQ(text::FitAreaToText(doc, n, 90, 300, prompter), FitResult::Resized);
  // Right is 100 + 300 from the editor width; bottom is 100 + 90 + 20 for the last line.
  EXPECT_EQ(doc.Area(n).Bounds(), (core::Rect{100, 100, 400, 210}));
  EXPECT_EQ(prompter.Texts().back(),
            "The area has been resized. Please note that this is only \r\nan approximation, and may still need to be "
            "manually resized.");
  prompter.QueueAnswer(core::Answer::Yes);
  EXPECT_EQ(text::FitAreaToText(doc, n, 40000, 50, prompter), FitResult::Resized);
  // 100 + 40000 + 20 is far past the largest coordinate accepted here, so the bottom stops at
  // 32760.
  EXPECT_EQ(doc.Area(n).Bottom, 32760);
  EXPECT_EQ(doc.Area(n).Right, 400) << "a wider area keeps its width";
}

TEST_F(FitAreaToText, AnotherAreaInTheWayRefusesTheResize) {
  // The wanted bottom is 100 + 200 + 20 = 320, which would run over this rule at 250. The editor
  // width of 50 asks for no widening, so height alone causes the refusal.
  b.Rule({100, 250, 200, 260});
  prompter.QueueAnswer(core::Answer::Yes);
  EXPECT_EQ(text::FitAreaToText(doc, n, 200, 50, prompter), FitResult::Blocked);
  EXPECT_EQ(prompter.Texts().back(),
            "The area could not be resized. This could be because of \r\nother areas that are near this one. Note that "
            "you can still resize it manually.");
  EXPECT_EQ(doc.Area(n).Bottom, 200);
}

/*
 * Checks how an editing session keeps an area's link and paragraph records in step with its text,
 * and how the session ends. TrackEdit adjusts the records after a change, CommitEditor stores the
 * text in the area's payload, and RestoreSnapshot brings back what TakeSnapshot saved.
 * DetachRecords takes records away from an area so that they can still be restored, until
 * DropDetachedRecords removes them for good. Records of all areas share one list in the document,
 * so several tests add a second area whose records must stay as they are.
 */
#include "text/EditorSession.h"

#include <gtest/gtest.h>

#include "core/Document.h"
#include "tests/support/DocumentBuilder.h"
#include "text/Rtf.h"

namespace corvina::text {
namespace {

using testing::DocumentBuilder;

struct LinkBounds {
  int start, end;
  bool operator==(const LinkBounds&) const = default;
};

TEST(EditTracking, LinkBoundsFollowTheText) {
  // An edit lists the text length before and after, the caret after, the selected length after and
  // the caret before. {20, 18, 1, 0, 3} thus removes characters 1 and 2, and the link 5..10 moves
  // to 3..8. The two ends differ on purpose: text typed at 10 joins the link, while text typed at
  // 5 pushes it along.
  const struct {
    const char* name;
    TextEdit edit;
    LinkBounds after;
  } cases[] = {
      // The link covers characters 5..9 of a 20-character text.
      {"typing at the link's end extends it", {20, 21, 11, 0, 10}, {5, 11}},
      {"typing at the link's start does not join it", {20, 21, 6, 0, 5}, {6, 11}},
      {"typing inside grows it", {20, 22, 9, 0, 7}, {5, 12}},
      {"typing after it leaves it", {20, 21, 15, 0, 14}, {5, 10}},
      {"deleting before it moves it back", {20, 18, 1, 0, 3}, {3, 8}},
      {"deleting all its text collapses it to the deletion point", {20, 15, 5, 0, 10}, {5, 5}},
      {"deleting its tail cuts it", {20, 17, 7, 0, 10}, {5, 7}},
      {"deleting after it leaves it", {20, 18, 12, 0, 14}, {5, 10}},
      {"nothing changed", {20, 20, 3, 0, 3}, {5, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    core::Document doc;
    DocumentBuilder b(doc);
    const int n = b.Text({0, 0, 200, 100});
    const int other = b.Text({300, 0, 400, 100});
    b.Link(n, 5, 10, "a.htm");
    b.Link(other, 5, 10, "b.htm");
    TrackEdit(doc, n, c.edit, false, 0);
    EXPECT_EQ((LinkBounds{doc.Link(1).Start, doc.Link(1).End}), c.after);
    EXPECT_EQ((LinkBounds{doc.Link(2).Start, doc.Link(2).End}), (LinkBounds{5, 10})) << "another area's link moved";
  }
}

// The length stays 8, so only the selection left by the drop tells this from an edit that changed
// nothing. The two characters moved from before the link to behind it, which takes 6..8 to 4..6.
TEST(EditTracking, DraggingTextForwardMovesTheLinksItPassed) {
  core::Document doc;
  DocumentBuilder b(doc);
  const int n = b.Text({0, 0, 200, 100});
  b.Link(n, 6, 8, "a.htm");  // "gh" of "abcdefgh"
  // "cd" dragged behind "gh": "abefghcd", the caret at the end of the dropped selection of 2,
  // the caret before the drag at 2.
  TrackEdit(doc, n, {8, 8, 8, 2, 2}, false, 0);
  EXPECT_EQ(doc.Link(1).Start, 4);
  EXPECT_EQ(doc.Link(1).End, 6);
}

TEST(EditTracking, NumberedListRecordsFollowDeletionAndInsertion) {
  core::Document doc;
  DocumentBuilder b(doc);
  const int n = b.Add(core::KindText, core::SubNumbered, {0, 0, 200, 100});
  b.Para(n, 0, 10, core::NumArabic);
  b.Para(n, 12, 20, core::NumUpperRoman);
  TrackEdit(doc, n, {22, 20, 4, 0, 6}, true, 0);  // two characters removed inside the first
  EXPECT_EQ(doc.ParaInfo(1).End, 8);
  EXPECT_EQ(doc.ParaInfo(2).Start, 10);
  EXPECT_EQ(doc.ParaInfo(2).End, 18);
  TrackEdit(doc, n, {20, 23, 14, 0, 11}, true, 0);  // three typed in the second
  EXPECT_EQ(doc.ParaInfo(1).End, 8);
  EXPECT_EQ(doc.ParaInfo(2).Start, 10);
  EXPECT_EQ(doc.ParaInfo(2).End, 21);
  // Removes characters 10 to 20, the whole second record. A paragraph record left without text is
  // deleted, whereas a link in the same position stays as an empty range.
  TrackEdit(doc, n, {23, 12, 10, 0, 21}, true, 0);  // the second record's text removed
  EXPECT_EQ(doc.ParaInfoCount(), 1);
}

TEST(EditTracking, TypingInANumberedListWithoutRecordsAddsOne) {
  core::Document doc;
  DocumentBuilder b(doc);
  const int n = b.Add(core::KindText, core::SubNumbered, {0, 0, 200, 100});
  // The area has no record yet, so the first typed character creates one; the last argument, 3,
  // picks its style.
  TrackEdit(doc, n, {0, 1, 1, 0, 0}, true, 3);
  ASSERT_EQ(doc.ParaInfoCount(), 1);
  EXPECT_EQ(doc.ParaInfo(1).Area, n);
  EXPECT_EQ(doc.ParaInfo(1).Style, core::NumLowerAlpha);
}

TEST(EditTracking, SecondBlankIsTheOneToDelete) {
  // The result is the index of the blank just before the caret, and only if another blank precedes
  // it. At caret 1 there is no room for two, so the answer is -1.
  EXPECT_EQ(SecondBlankToDelete("ab  ", 4), 3);
  EXPECT_EQ(SecondBlankToDelete("ab c", 3), -1);
  EXPECT_EQ(SecondBlankToDelete(" ", 1), -1);
}

TEST(Snapshot, CancelRestoresLinksRecordsAndBackgroundExactly) {
  core::Document doc;
  DocumentBuilder b(doc);
  const int n = b.Text({0, 0, 200, 100});
  const int other = b.Text({300, 0, 400, 100});
  b.Link(other, 0, 3, "keep.htm");
  b.Link(n, 1, 4, "mine.htm");
  b.Para(n, 0, 5, core::NumArabic);
  const EditorSnapshot s = TakeSnapshot(doc, n);
  b.Link(n, 6, 8, "new.htm");
  // Removes all the text under the link 1..4 and the paragraph record 0..5, so restoring has to
  // bring back lost records and not just shift offsets.
  TrackEdit(doc, n, {10, 5, 0, 0, 5}, true, 0);
  doc.ModifyArea(n, [](core::area& a) { a.BackColor = 0x123456; });
  DetachRecords(doc, n);
  RestoreSnapshot(doc, n, s);
  EXPECT_EQ(TakeSnapshot(doc, n), s);
  EXPECT_EQ(doc.Area(n).BackColor, s.BackColor);
}

TEST(Snapshot, DetachedRecordsAreDroppedOnceTheImportIsTaken) {
  core::Document doc;
  DocumentBuilder b(doc);
  const int n = b.Text({0, 0, 200, 100});
  const int other = b.Text({300, 0, 400, 100});
  b.Link(n, 1, 4, "mine.htm");
  b.Link(other, 0, 3, "keep.htm");
  b.Para(n, 0, 5, core::NumArabic);
  DetachRecords(doc, n);
  // Position 2 lay inside the link 1..4, but a detached link no longer belongs to the area and is
  // not found.
  EXPECT_EQ(doc.FindLink(n, 2), 0);
  DropDetachedRecords(doc);
  ASSERT_EQ(doc.LinkCount(), 1);
  // The remaining link moves up to number 1, so link numbers must not be kept across this call.
  EXPECT_EQ(doc.Link(1).Text, "keep.htm");
  EXPECT_EQ(doc.ParaInfoCount(), 0);
}

TEST(Commit, RichTextIsStoredAsRtfEndingInABlankWithEmptyLinesFilled) {
  core::Document doc;
  DocumentBuilder b(doc);
  const int n = b.Text({0, 0, 200, 100});
  b.Link(n, 7, 10, "x.htm");  // "two" after the empty line
  doc.ClearChanged();
  // Cleared by hand, like the changed mark above, so that the checks at the end prove the commit
  // sets both.
  doc.Runtime(n).FormatStale = false;
  RichText t;
  CharFormat arial;
  arial.FontName = "Arial";
  t.Append("one\r\n\r\n", CharFormat{});
  t.Append("two", arial);
  const RichText stored = CommitEditor(doc, n, {t, true, true});
  EXPECT_EQ(stored.Text(), "one\r\n \r\ntwo ");
  const RichText reread = LoadRichText(doc.Area(n).Payload);
  EXPECT_EQ(reread.Text(), "one\r\n \r\ntwo ");
  EXPECT_EQ(reread.Format(8).FontName, "Arial");
  // The blank put into the empty line moves the link from 7..10 to 8..11; the closing blank at 11
  // stays outside it.
  EXPECT_EQ(doc.Link(1).Start, 8);
  EXPECT_EQ(doc.Link(1).End, 11);
  EXPECT_EQ(doc.UsedFonts().back(), "Arial");
  EXPECT_TRUE(doc.Runtime(n).FormatStale);
  EXPECT_TRUE(doc.DocumentChanged());
  EXPECT_EQ(doc.Area(n).KindFlag1, 1);
  EXPECT_EQ(doc.Area(n).KindFlag2, 1);
}

TEST(Commit, CustomHtmlIsStoredAsTheSourceAsTyped) {
  core::Document doc;
  const int n = DocumentBuilder(doc).Add(core::KindText, core::SubCustomHTML, {0, 0, 200, 100});
  // Custom HTML gets no blank in its empty line and none at its end, as that would alter the
  // source. Only an entirely empty text is stored as one blank.
  CommitEditor(doc, n, {PlainRichText("<B>x</B>\r\n\r\n<P>"), false, false});
  EXPECT_EQ(doc.Area(n).Payload, "<B>x</B>\r\n\r\n<P>");
  EXPECT_EQ(CustomHtmlSource(doc, n), "<B>x</B>\r\n\r\n<P>");
  CommitEditor(doc, n, {PlainRichText(""), false, false});
  EXPECT_EQ(doc.Area(n).Payload, " ");
}

TEST(Transparency, RefusedForAreasWithEffects) {
  core::area a;
  a.SetEffects(0, core::EffectNone);
  EXPECT_FALSE(TransparencyRefused(a));
  // Nothing but the effect differs between the two checks, so the shadow alone causes the refusal.
  a.SetEffects(0, core::EffectShadow);
  EXPECT_TRUE(TransparencyRefused(a));
}

}  // namespace
}  // namespace corvina::text

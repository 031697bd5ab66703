// The project index put into a text area: where it goes, the links it makes and moves, and
// what happens when the page's link table is full.

#include <gtest/gtest.h>

#include "core/Document.h"
#include "project/IndexInsert.h"
#include "text/RichText.h"
#include "tests/support/DocumentBuilder.h"

using namespace corvina;

namespace {

// Checks how a project index goes into a text area that already holds a link. Each test starts
// from an Editing, whose text "Hello world" has a link on "world", from 6 to 11. The text lives
// beside the document while the links live in it, and InsertProjectIndex changes both, so the
// tests compare positions in one with the other.
struct Editing {
  core::Document doc;
  int area = 0;
  text::RichText text = text::PlainRichText("Hello world");
  Editing() {
    corvina::testing::DocumentBuilder b(doc);
    area = b.Text({10, 10, 300, 200});
    b.Link(area, 6, 11, "world.htm||");
  }
};

project::IndexText TwoPages() {
  return project::BuildIndex({{"A", "a.cvd", true}, {"B", "b.cvd", true}}, {});
}

TEST(IndexInsert, GoesInAtTheCaretAndMovesTheLaterLinks) {
  Editing e;
  const auto done = project::InsertProjectIndex(e.text, e.doc, e.area, {6, 0}, TwoPages());
  EXPECT_EQ(e.text.Text(), "Hello \r\n[ A | B ]\r\nworld");
  // The index is 13 characters long: 9 for "[ A | B ]" and 2 for each line end. The old link
  // therefore moves from 6-11 to 19-24.
  EXPECT_EQ(done.caret, 6 + 13);
  EXPECT_EQ(done.linksAdded, 2);
  ASSERT_EQ(e.doc.LinkCount(), 3);
  EXPECT_EQ(e.doc.Link(1).Start, 19) << "the old link moved with its text";
  EXPECT_EQ(e.doc.Link(1).End, 24);
  // Links count from 1 and new ones follow the old: A at offset 10 is link 2, B at 14 is link 3.
  EXPECT_EQ(e.doc.Link(2).Text, "a.htm||");
  EXPECT_EQ(e.text.Text().substr(e.doc.Link(2).Start, 1), "A");
  EXPECT_EQ(e.text.Text().substr(e.doc.Link(3).Start, 1), "B");
  EXPECT_EQ(e.doc.Link(2).Area, e.area);
  // Shown as links, small and centred, since nothing was selected.
  const text::CharFormat& a = e.text.Format(e.doc.Link(2).Start);
  EXPECT_TRUE(a.Style & text::StyleUnderline);
  EXPECT_EQ(a.TextColor, e.doc.Page().LinkColor);
  EXPECT_EQ(a.PointSize, 7);
  EXPECT_EQ(e.text.Paragraph(e.text.ParagraphAt(e.doc.Link(2).Start)).Alignment, text::AlignCenter);
  EXPECT_EQ(e.text.Paragraph(0).Alignment, text::AlignLeft) << "the paragraph before stays as it was";
  EXPECT_EQ(e.text.Format(0).PointSize, 12) << "the text before keeps its size";
}

TEST(IndexInsert, ASelectionIsCollapsedToItsStartAndKeepsTheSize) {
  Editing e;
  // The selection is a start and a length; "Hello" is not replaced.
  const auto done = project::InsertProjectIndex(e.text, e.doc, e.area, {0, 5}, TwoPages());
  EXPECT_EQ(e.text.Text(), "\r\n[ A | B ]\r\nHello world");
  EXPECT_EQ(done.caret, 13);
  // Offset 4 is the A, after the line end, the bracket and a space.
  EXPECT_EQ(e.text.Format(4).PointSize, 12);
}

TEST(IndexInsert, StopsLinkingWhenTheLinkTableIsFull) {
  Editing e;
  while (e.doc.LinkCount() < core::MaxLinks - 1) (void)e.doc.AddLink(e.area, 0, 1, "x.htm", "", "", 0, 0);
  // One slot is free, so A is linked and B is only counted as left out.
  const auto done = project::InsertProjectIndex(e.text, e.doc, e.area, {11, 0}, TwoPages());
  EXPECT_EQ(done.linksAdded, 1);
  EXPECT_EQ(done.linksLeftOut, 1);
  EXPECT_EQ(e.doc.LinkCount(), core::MaxLinks);
  EXPECT_EQ(e.text.Text(), "Hello world\r\n[ A | B ]\r\n") << "the text goes in all the same";
}

}  // namespace

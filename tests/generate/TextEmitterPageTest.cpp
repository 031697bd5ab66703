// The text emitter inside the whole Generate run.

#include <gtest/gtest.h>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/TextMeasurer.h"
#include "generate/PageWriter.h"
#include "generate/TextEmitter.h"
#include "tests/generate/Support.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"
#include "text/EntityTable.h"
#include "text/Rtf.h"

using namespace corvina;

// Runs GeneratePage on a real document in a temporary folder and reads the written page back. The
// first area holds rich text, the second custom HTML, so both kinds pass through one emitter.
TEST(TextEmitterPage, TextCellsHoldTheirTextAndTheDocumentStaysUnchanged) {
  corvina::testing::TempDir dir;
  core::Document doc;
  doc.SetDocumentFileName(dir.File("page.cvd"));
  corvina::testing::DocumentBuilder b(doc);
  text::RichText t;
  text::CharFormat bold;
  bold.Style = text::StyleBold;
  t.Append("Hello ", {});
  t.Append("world", bold);
  b.Text({100, 50, 300, 150}, text::WriteRtf(t));
  b.Add(core::KindText, core::SubCustomHTML, {100, 200, 300, 250}, "<I>raw</I>");
  // Building the document marks it as changed; clearing that here lets the later DocumentChanged
  // check speak for the Generate run alone.
  doc.ClearChanged();
  core::FixedWidthMeasurer measurer;
  text::EntityTable entities;
  generate::TextEmitter emitter(measurer, entities);
  const generate::PageOptions options = corvina::testing::DefaultOptions(measurer, dir.File("page.cvd"));
  corvina::testing::RecordingStatusSink status;
  generate::GenerationState state;
  auto written = generate::GeneratePage(doc, options, &emitter, status, state);
  ASSERT_TRUE(written) << written.error().Message();
  const auto page = core::ReadFile(*written);
  ASSERT_TRUE(page);
  // Both blanks after "world" stay inside B: the stored text ends in one and another follows the
  // line, and open styles close only after them.
  EXPECT_NE(page->find("<FONT size=\"3\" face=\"Times New Roman\">Hello <B>world  </B></TD>"), std::string::npos) << *page;
  EXPECT_NE(page->find("><I>raw</I></TD>"), std::string::npos);
  // The lengths add up to 1 + 11 + 10 = 22, and "Hello world" accounts for 11 of them, hence 50%.
  // The match is exact, padding blanks included.
  EXPECT_NE(std::find(status.statuses.begin(), status.statuses.end(), " Analysing...50%   "), status.statuses.end())
      << "11 characters of rich text of 1 + 11 + 10";
  EXPECT_FALSE(doc.DocumentChanged());
  EXPECT_FALSE(doc.Runtime(1).FormatStale);

  // Emitter and state are reused on purpose, so anything the first run left in them or in the
  // document would show as a different page.
  auto again = generate::GeneratePage(doc, options, &emitter, status, state);
  ASSERT_TRUE(again);
  EXPECT_EQ(core::ReadFile(*again).value_or(""), *page) << "a second run gives the same page";
}

// Areas analysed side by side ahead of the run must leave the document exactly as analysing
// them one after the other does: blanks put into empty lines move the links behind them, font
// names are numbered in the order the areas use them, and an area changed after the work ahead
// is analysed afresh.
TEST(TextEmitterPage, AnalysisAheadLeavesTheDocumentAsAnalysingInOrderDoes) {
  const auto build = [](core::Document& doc) {
    corvina::testing::DocumentBuilder b(doc);
    for (int k = 0; k < 12; ++k) {
      text::RichText t;
      text::CharFormat f;
      // First uses in area order run Courier New, Arial, Georgia, Verdana; numbering fonts as
      // threads happen to finish could give another order.
      f.FontName = k % 3 == 0 ? "Courier New" : k % 3 == 1 ? "Arial" : "Verdana";
      t.Append("line\r\n\r\nafter an empty line ", f);
      f.FontName = k % 2 ? "Georgia" : "Arial";
      t.Append("and more", f);
      const int a = b.Text({10, 10 + 60 * k, 300, 60 + 60 * k}, text::WriteRtf(t));
      // Offsets count from 0 with both CR and LF included: "after" starts at 8, so the link runs
      // from its "r" at 12 up to, not including, 20. A failed assertion here leaves only the
      // lambda, not the test.
      ASSERT_TRUE(doc.AddLink(a, 12, 20, "next.htm", "", "", 0, 0));
    }
    b.Add(core::KindText, core::SubCustomHTML, {400, 10, 500, 50}, "<B>custom</B>");
  };
  core::Document ahead, inOrder;
  build(ahead);
  build(inOrder);
  core::FixedWidthMeasurer measurer;
  text::EntityTable entities;
  generate::TextEmitter parallel(measurer, entities), serial(measurer, entities);
  parallel.SetThreads(4);
  serial.SetThreads(1);
  parallel.AnalyseAhead(ahead);
  // An area changed after the work ahead: that work no longer holds for it.
  text::RichText changed;
  changed.Append("changed\r\n\r\ntext", {});
  // Both documents get the same change, so they remain comparable.
  for (core::Document* doc : {&ahead, &inOrder}) doc->SetAreaPayload(5, text::WriteRtf(changed));
  for (int n = 1; n <= ahead.AreaCount(); ++n) {
    EXPECT_EQ(parallel.TextLength(ahead, n), serial.TextLength(inOrder, n)) << n;
    parallel.Analyse(ahead, n);
    serial.Analyse(inOrder, n);
  }
  EXPECT_EQ(ahead.UsedFonts(), inOrder.UsedFonts());
  for (int n = 1; n <= ahead.AreaCount(); ++n) {
    EXPECT_EQ(ahead.Area(n).Payload, inOrder.Area(n).Payload) << n;
    EXPECT_EQ(ahead.Runtime(n).CharFormats, inOrder.Runtime(n).CharFormats) << n;
    EXPECT_EQ(ahead.Runtime(n).FormatStale, inOrder.Runtime(n).FormatStale) << n;
  }
  // Stops the test on unequal counts, since the loop below indexes both documents by one count.
  ASSERT_EQ(ahead.LinkCount(), inOrder.LinkCount());
  for (int i = 1; i <= ahead.LinkCount(); ++i) {
    EXPECT_EQ(ahead.Link(i).Start, inOrder.Link(i).Start) << i;
    EXPECT_EQ(ahead.Link(i).End, inOrder.Link(i).End) << i;
  }
  // Equality alone would also hold if neither document had moved its links. The blank goes in at
  // offset 6, between the two line breaks, so 12 becomes 13.
  EXPECT_EQ(ahead.Link(1).Start, 13) << "the blank in the empty line moved the link";
}

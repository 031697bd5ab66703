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
  EXPECT_NE(page->find("<FONT size=\"3\" face=\"Times New Roman\">Hello <B>world  </B></TD>"), std::string::npos) << *page;
  EXPECT_NE(page->find("><I>raw</I></TD>"), std::string::npos);
  EXPECT_NE(std::find(status.statuses.begin(), status.statuses.end(), " Analysing...50%   "), status.statuses.end())
      << "11 characters of rich text of 1 + 11 + 10";
  EXPECT_FALSE(doc.DocumentChanged());
  EXPECT_FALSE(doc.Runtime(1).FormatStale);

  auto again = generate::GeneratePage(doc, options, &emitter, status, state);
  ASSERT_TRUE(again);
  EXPECT_EQ(core::ReadFile(*again).value_or(""), *page) << "a second run gives the same page";
}

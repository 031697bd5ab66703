/*
 * Checks how a file dropped on the canvas becomes an area. The path runs through four steps: the
 * extension gives a kind, the kind and page width give a record with a size, the rectangle is
 * centred on the drop point and pushed clear of margins and other areas, and the record is added
 * to the document. A drop that cannot be placed must come back as a capacity error and leave the
 * document as it was.
 */
#include "design/DropPlacement.h"

#include <gtest/gtest.h>

#include "core/Document.h"
#include "design/DesignState.h"
#include "shell/WindowState.h"
#include "tests/support/DocumentBuilder.h"

using namespace corvina;
using namespace corvina::core;
using namespace corvina::design;
using corvina::testing::DocumentBuilder;

namespace {

struct KindCase {
  const char* name;
  const char* path;
  DropKind kind;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in a
// failure, in place of the raw bytes of the struct.
inline void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class DropKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(DropKinds, TheExtensionDecides) { EXPECT_EQ(design::ClassifyDrop(GetParam().path), GetParam().kind); }

// Long extensions are cut before they are compared, so .html counts as .htm, .jpeg as .jpe and
// .midi as .mid. The case names become part of the test names, which may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropKinds,
    ::testing::Values(KindCase{"project", "/s/site.cvp", design::DropKind::Project},
                      KindCase{"document_any_case", "/s/Page.CvD", design::DropKind::Document},
                      KindCase{"template_is_ignored", "/s/start.cvt", design::DropKind::Ignored},
                      KindCase{"word", "/s/a.doc", design::DropKind::Text},
                      KindCase{"plain_text", "/s/a.txt", design::DropKind::Text},
                      KindCase{"rich_text", "/s/a.rtf", design::DropKind::Text},
                      KindCase{"html_cut_to_four_characters", "/s/a.html", design::DropKind::Text},
                      KindCase{"htm", "/s/a.HTM", design::DropKind::Text},
                      KindCase{"jpeg_cut_to_jpe", "/s/a.jpeg", design::DropKind::Image},
                      KindCase{"gif", "/s/a.gif", design::DropKind::Image},
                      KindCase{"tga", "/s/a.tga", design::DropKind::Image},
                      KindCase{"pcx", "/s/a.pcx", design::DropKind::Image},
                      KindCase{"bmp", "/s/a.bmp", DropKind::Image},
                      KindCase{"png_is_not_offered", "/s/a.png", DropKind::Ignored},
                      KindCase{"wave", "/s/a.wav", DropKind::Embed},
                      KindCase{"midi_cut", "/s/a.midi", DropKind::Embed},
                      KindCase{"avi", "/s/a.avi", DropKind::Embed},
                      KindCase{"no_extension", "/s/README", DropKind::Ignored},
                      KindCase{"dot_in_folder_only", "/s.cvd/file", DropKind::Ignored}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DroppedAreaRecord, SizesFollowTheKindAndTheCanvasWidth) {
  PageProperties page;
  page.PageWidth = 800;
  page.BackgroundColor = RGB(1, 2, 3);
  // Half of the 800 pixel page gives the width of 400, and a text area is made as high as it is
  // wide.
  const area text = design::DroppedAreaRecord(DropKind::Text, "/s/a.rtf", 300, 100, page);
  EXPECT_EQ(text.Kind, KindText);
  EXPECT_EQ(text.Width(), 400);
  EXPECT_EQ(text.Height(), 400);
  EXPECT_EQ(text.BackColor, RGB(1, 2, 3));
  EXPECT_EQ(text.Payload, "/s/a.rtf");
  EXPECT_EQ(text.KindFlag1, 0);

  // The picture is scaled to half the page width: 640 x 480 becomes 400 wide and 480 * 400 / 640 =
  // 300 high.
  const area image = design::DroppedAreaRecord(DropKind::Image, "/s/a.jpg", 300, 100, page, {640, 480});
  EXPECT_EQ(image.Kind, KindImage);
  EXPECT_EQ(image.Width(), 400);
  EXPECT_EQ(image.Height(), 300) << "the picture's aspect ratio";
  EXPECT_EQ(image.KindFlag1, 0) << "best fit";
  EXPECT_EQ(image.KindFlag2, 1) << "do not enlarge";
  EXPECT_EQ(image.EditLock.Value(), 0.0);
  EXPECT_EQ(image.Effects.Value(), 0.0);

  // An embedded file gets a fixed 200 x 40, whatever the page width, and its path is stored twice
  // with a bar between.
  const area embed = design::DroppedAreaRecord(DropKind::Embed, "/s/a.wav", 300, 100, page);
  EXPECT_EQ(embed.Kind, KindEmbed);
  EXPECT_EQ(embed.Width(), 200);
  EXPECT_EQ(embed.Height(), 40);
  EXPECT_EQ(embed.Payload, "/s/a.wav|/s/a.wav");
}

TEST(PlaceDroppedRect, CentresOnTheDropPointAndKeepsTheMargins) {
  Document doc;
  DesignState surface{doc};
  shell::WindowState window{doc};
  // The width is 3 and its half rounds down to 1, so the left edge lands at 300 - 1 = 299.
  EXPECT_EQ(design::PlaceDroppedRect(doc, {300, 100, 303, 140}, 300), (Rect{299, 100, 302, 140}));
  // Centring would put the left edge at 50 - 100 = -50. The rectangle is shifted to the margin
  // rather than cut, so it stays 200 wide.
  EXPECT_EQ(design::PlaceDroppedRect(doc, {50, 100, 250, 140}, 50), (Rect{10, 100, 210, 140})) << "left edge at 10";
  EXPECT_EQ(design::PlaceDroppedRect(doc, {300, 2, 340, 42}, 320), (Rect{300, 14, 340, 54})) << "top margin";
}

TEST(PlaceDroppedRect, MovesAwayFromAreasAlongTheNearerEdge) {
  Document doc;
  DesignState surface{doc};
  shell::WindowState window{doc};
  DocumentBuilder b(doc);
  b.Rule({100, 100, 220, 400});  // tall: its right edge is nearer than its bottom
  // Centred on 200, the 100 wide rectangle starts at 150, inside the rule. Fourteen steps of 5
  // bring it to 220, where it only touches the rule's right edge, and touching counts as free.
  const Rect right = design::PlaceDroppedRect(doc, {0, 150, 100, 190}, 200);
  EXPECT_FALSE(doc.MeetsAnyArea(right));
  EXPECT_EQ(right.Top, 150) << "moved right only";
  EXPECT_EQ(right.Left, 220) << "in steps of 5 from 150";

  Document wide;
  DocumentBuilder(wide).Rule({100, 100, 700, 130});  // wide: its bottom is nearer
  // Centring gives a left edge of 300 - 50 = 250. Four steps of 5 take the top from 110 to 130,
  // the bottom edge of the rule.
  const Rect down = design::PlaceDroppedRect(wide, {0, 110, 100, 150}, 300);
  EXPECT_FALSE(wide.MeetsAnyArea(down));
  EXPECT_EQ(down.Left, 250) << "moved down only";
  EXPECT_EQ(down.Top, 130);
}

TEST(AddDroppedArea, GrowsTheCanvasAndLeavesTheSelectionAlone) {
  Document doc;
  DesignState surface{doc};
  shell::WindowState window{doc};
  doc.SetPageSize(800, 600);
  DocumentBuilder(doc).Rule({20, 20, 100, 24});
  surface.SetSelected(1, true);
  surface.SetCurrentArea(1);
  // The text record is 400 high, half of the page width, so from a top of 500 it ends at 900,
  // below the page height of 600.
  const area record = design::DroppedAreaRecord(DropKind::Text, "/s/a.txt", 400, 500, doc.Page());
  auto n = design::AddDroppedArea(doc, record, 400);
  ASSERT_TRUE(n);
  EXPECT_EQ(*n, 2);
  EXPECT_EQ(doc.Area(2).Bottom, 900);
  EXPECT_EQ(doc.Page().PageHeight, 920) << "bottom + 20";
  EXPECT_EQ(surface.CurrentArea(), 1);
  EXPECT_FALSE(surface.IsSelected(2));
  EXPECT_TRUE(window.Commands().Optimize) << "two areas";
  EXPECT_TRUE(doc.DocumentChanged());
}

TEST(AddDroppedArea, FullPageRefusesAndChangesNothing) {
  Document doc;
  DesignState surface{doc};
  shell::WindowState window{doc};
  DocumentBuilder b(doc);
  // One pixel rules, each starting where the one before it ends, fill the document to its limit
  // without overlapping.
  for (int i = 0; i < MaxAreas; ++i) b.Rule({20, 20 + i, 21, 21 + i});
  const area record = design::DroppedAreaRecord(DropKind::Embed, "/s/a.wav", 400, 500, doc.Page());
  auto n = design::AddDroppedArea(doc, record, 400);
  ASSERT_FALSE(n);
  EXPECT_EQ(n.error().code, ErrorCode::Capacity);
  EXPECT_EQ(doc.AreaCount(), MaxAreas);
}

// An area that covers the page to its end leaves no free place: the search stops at the end
// of the page, and an area laid over another one would break the page's layout.
TEST(AddDroppedArea, NoFreePlaceBeforeTheEndOfThePageRefusesAndChangesNothing) {
  Document doc;
  DesignState surface{doc};
  shell::WindowState window{doc};
  // The area starts at the left margin of 10 and the top margin of 14 and runs to the page limit,
  // so moving right or down never finds a gap.
  DocumentBuilder(doc).Text({10, 14, kMaxPageExtent, kMaxPageExtent});
  // Adding the text area marks the document as changed. Without this reset the last check could
  // not tell whether the refused drop touched it.
  doc.ClearChanged();
  const area record = design::DroppedAreaRecord(DropKind::Image, "/s/a.gif", 400, 500, doc.Page(), {40, 20});
  auto n = design::AddDroppedArea(doc, record, 400);
  ASSERT_FALSE(n);
  EXPECT_EQ(n.error().code, ErrorCode::Capacity);
  EXPECT_EQ(n.error().Message(), "/s/a.gif: " + std::string(design::kNoRoomForDrop));
  EXPECT_EQ(doc.AreaCount(), 1);
  EXPECT_FALSE(doc.DocumentChanged());
}

}  // namespace

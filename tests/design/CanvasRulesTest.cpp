/*
 * Checks the rules behind the design canvas with fixed inputs and expected values: grid and hit
 * geometry, frame and handle drawing, shadows, labels, form control texts and file paths.
 * Snapping, handle zones and frames run from tables through parameterised suites, while the other
 * tests call the functions directly. Where a rule needs content, a test fills its own Document
 * through DocumentBuilder or sets up a bare area, so the tests share no state and can run in any
 * order.
 */
#include "design/CanvasRules.h"

#include <gtest/gtest.h>

#include "core/Document.h"
#include "tests/support/DocumentBuilder.h"

namespace corvina::design {
using namespace corvina::core;
namespace {

using testing::DocumentBuilder;

struct SnapCase {
  const char* name;
  int32_t v;
  GridState grid;
  int32_t expected;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name when a
// check fails, where it would otherwise dump the struct's bytes.
inline void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }

class SnapToGridTest : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SnapToGridTest, SnapsToTheNearerGridLine) {
  EXPECT_EQ(design::SnapToGrid(GetParam().v, GetParam().grid), GetParam().expected);
}

// The remainder decides the direction, and it is compared with half the size in integer
// arithmetic. For 12 on a grid of 5 the remainder is 2 and 5 / 2 is also 2, so the value goes up
// to 15 although 10 is nearer. The lambda turns each name into part of the test name, so names
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnapToGridTest,
    ::testing::Values(SnapCase{"below_half_goes_down", 23, {true, 10}, 20},
                      SnapCase{"half_goes_up", 25, {true, 10}, 30}, SnapCase{"above_half_goes_up", 47, {true, 10}, 50},
                      SnapCase{"on_the_line_stays", 40, {true, 10}, 40},
                      SnapCase{"odd_size_halves_by_integer_division", 12, {true, 5}, 15},
                      SnapCase{"grid_off_leaves_it", 23, {false, 10}, 23},
                      SnapCase{"size_zero_counts_as_ten", 47, {true, 0}, 50}),
    [](const auto& info) { return std::string(info.param.name); });

// Grid lines stay multiples of the grid size and are not counted from the margin. That is why the
// left margin gives 10 for size 10 but 12 for size 4, and why a start of 31 moves on to 40.
TEST(GridDots, FirstLineRespectsTheMargins) {
  EXPECT_EQ(design::FirstGridLine(0, design::kMarginLeft, 10), 10);
  EXPECT_EQ(design::FirstGridLine(0, design::kMarginTop, 10), 20);
  EXPECT_EQ(design::FirstGridLine(31, design::kMarginTop, 10), 40);
  EXPECT_EQ(design::FirstGridLine(0, design::kMarginLeft, 4), 12);
}

// Each channel is subtracted from 255, so 16, 0, 200 becomes 239, 255, 55. Gray is the exception
// because its inverse would be almost the same gray, leaving the dots invisible.
TEST(GridDots, ColourIsTheInverseOfThePageExceptOnGray) {
  EXPECT_EQ(design::GridDotColor(design::kSilver), 0x3F3F3Fu);
  EXPECT_EQ(design::GridDotColor(design::kGray), design::kSilver);
  // A flag in the top byte of the colour must not stop gray from being recognised.
  EXPECT_EQ(design::GridDotColor(design::kGray | 0x02000000), design::kSilver);
  EXPECT_EQ(design::GridDotColor(design::kWhite), design::kBlack);
  EXPECT_EQ(design::GridDotColor(RGB(16, 0, 200)), RGB(239, 255, 55));
}

// Corners are numbered 1 to 4 clockwise from the top left; the edges are 5 top, 6 left, 7 bottom
// and 8 right. Zero means no handle, for the body as well as for points outside.
struct HandleCase {
  const char* name;
  int32_t x, y;
  int expected;
};
inline void PrintTo(const HandleCase& c, std::ostream* os) { *os << c.name; }

class HandleAtTest : public ::testing::TestWithParam<HandleCase> {};

// The area (100, 100) - (200, 160): midpoints x 150, y 130.
TEST_P(HandleAtTest, FindsTheHandleZone) {
  const Rect a{100, 100, 200, 160};
  EXPECT_EQ(design::HandleAt(a, GetParam().x, GetParam().y), GetParam().expected);
}

// Corner zones reach past the area on both sides: 95 still hits the top left, and on the right 203
// hits while 204 misses. Edge zones lie inside only, so x 103 finds the left edge and x 99 does
// not.
INSTANTIATE_TEST_SUITE_P(
    Zones, HandleAtTest,
    ::testing::Values(HandleCase{"top_left_corner", 100, 100, 1}, HandleCase{"top_left_outer_edge", 95, 95, 1},
                      HandleCase{"top_right", 203, 97, 2}, HandleCase{"top_right_outside", 204, 100, 0},
                      HandleCase{"bottom_right", 200, 160, 3}, HandleCase{"bottom_left", 97, 163, 4},
                      HandleCase{"top_edge", 150, 107, 5}, HandleCase{"bottom_edge", 145, 153, 7},
                      HandleCase{"left_edge", 103, 130, 6}, HandleCase{"left_edge_not_outside", 99, 130, 0},
                      HandleCase{"right_edge", 193, 135, 8}, HandleCase{"body", 150, 130, 0},
                      HandleCase{"corner_wins_over_edge", 105, 105, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Area numbers start at 1, which leaves 0 free to mean that nothing was found. Both areas cover
// (120, 120), so the lower number wins until it is passed as the one to exclude.
TEST(AreaAt, FindsTheLowestNumberedAreaAndSkipsTheExcludedOne) {
  Document doc;
  DocumentBuilder b(doc);
  const int first = b.Text({50, 50, 150, 150});
  const int second = b.Text({100, 100, 200, 200});
  EXPECT_EQ(design::AreaAt(doc, design::Point{120, 120}), first);
  EXPECT_EQ(design::AreaAt(doc, Rect{120, 120, 130, 130}, first), second);
  EXPECT_EQ(design::AreaAt(doc, design::Point{160, 160}), second);
  EXPECT_EQ(design::AreaAt(doc, design::Point{20, 20}), 0);
}

// Right and bottom coordinates are exclusive: an area ending at 100 contains 99 but not 100.
TEST(AreaAt, AreasThatOnlyShareAnEdgeDoNotMeet) {
  Document doc;
  DocumentBuilder b(doc);
  b.Text({50, 50, 100, 100});
  EXPECT_EQ(design::AreaAt(doc, Rect{100, 50, 150, 100}), 0);
  EXPECT_EQ(design::AreaAt(doc, design::Point{100, 60}), 0);
  EXPECT_EQ(design::AreaAt(doc, design::Point{99, 99}), 1);
  // A rectangle given corner first is normalised; a zero-width one is one pixel wide.
  EXPECT_EQ(design::AreaAt(doc, Rect{120, 120, 60, 60}), 1);
  // Widened to x 60 to 61, this rectangle runs from y 40 to 60 and so crosses the area's top at
  // 50.
  EXPECT_EQ(design::AreaAt(doc, Rect{60, 40, 60, 60}), 1);
}

// A right edge of 101 shrinks to 100, which only touches the area's left side; 102 shrinks to 101
// and overlaps by one pixel. An empty rectangle inside the area must still count as meeting it.
TEST(MeetsRegion, TheRepaintRectangleIsShrunkByOnePixel) {
  const Rect area{100, 100, 200, 200};
  EXPECT_FALSE(design::MeetsRegion(area, Rect{0, 0, 101, 101}));
  EXPECT_TRUE(design::MeetsRegion(area, Rect{0, 0, 102, 102}));
  EXPECT_TRUE(design::MeetsRegion(area, Rect{150, 150, 150, 150}));
}

struct FrameCase {
  const char* name;
  uint8_t kind, sub;
  bool boxes, selected;
  int count;
  FrameStyle expected;
};
inline void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class FrameForTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameForTest, FollowsTheFrameTable) {
  const auto& c = GetParam();
  EXPECT_EQ(design::FrameFor(c.kind, c.sub, c.boxes, c.selected, c.count), c.expected);
}

// With kind and sub both 0, aqua marks a selected area and red an unselected one, and the last
// flag drops to false once two are selected. Sub 1 keeps red even when selected. For the nonzero
// kinds the boxes setting decides the first flag, whereas kind 0 has it true even with boxes off.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameForTest,
    ::testing::Values(FrameCase{"select_unselected", 0, 0, false, false, 0, {true, design::kRed, true}},
                      FrameCase{"select_one_selected", 0, 0, false, true, 1, {true, design::kAqua, true}},
                      FrameCase{"select_two_selected", 0, 0, true, true, 2, {true, design::kAqua, false}},
                      FrameCase{"clone", 0, 1, false, true, 1, {true, design::kRed, false}},
                      FrameCase{"creating_with_boxes", 2, 0, true, false, 0, {true, design::kRed, false}},
                      FrameCase{"creating_without_boxes", 1, 0, false, false, 0, {false, design::kRed, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// Marks centre on the last pixel inside the area, so a right edge of 201 gives 199 to 202 around
// 200. Midpoints use integer division: (100 + 201) / 2 is 150. Middle marks are two pixels long
// along their edge, corner marks three. The array order differs from the handle numbers HandleAt
// returns, so the two can't index each other.
TEST(HandleMarks, SitAtTheCornersAndMidpoints) {
  const auto marks = design::HandleMarks({100, 100, 201, 161});
  EXPECT_EQ(marks[0], (Rect{99, 99, 102, 102}));     // top-left
  EXPECT_EQ(marks[1], (Rect{149, 99, 151, 102}));    // top-middle, mx = 150
  EXPECT_EQ(marks[2], (Rect{199, 159, 202, 162}));   // bottom-right
  EXPECT_EQ(marks[4], (Rect{199, 129, 202, 131}));   // right-middle, my = 130
  EXPECT_EQ(marks[7], (Rect{99, 159, 102, 162}));    // bottom-left
  // The painted pixels extend one further than the mark on every side.
  EXPECT_EQ(design::HandleMarkPixels(marks[0]), (Rect{98, 98, 103, 103}));
}

TEST(HandleMarks, AreBlackUnlessTheFrameHasThePageColour) {
  EXPECT_EQ(design::HandleMarkColor(design::kRed, design::kSilver), design::kBlack);
  EXPECT_EQ(design::HandleMarkColor(design::kRed, design::kRed), design::kRed);
}

// The shadow is two strips, one on the right and one below, starting 18 in from the top or left
// and ending 19 beyond the right and bottom. Each begins one pixel inside the area, at 199 and
// 149, and they overlap in the lower right corner.
TEST(Effects, ShadowsBordersAndTheDrawnRectangle) {
  const Rect r{100, 100, 200, 150};
  const auto shadow = design::ShadowRects(r);
  EXPECT_EQ(shadow[0], (Rect{199, 118, 219, 169}));
  EXPECT_EQ(shadow[1], (Rect{118, 149, 219, 169}));
  for (int code : {3, 4, 6}) EXPECT_TRUE(design::EffectHasShadow(code)) << code;
  for (int code : {0, 1, 2, 5}) EXPECT_FALSE(design::EffectHasShadow(code)) << code;
  EXPECT_EQ(design::EffectBorderWidth(2), 1);
  EXPECT_EQ(design::EffectBorderWidth(6), 2);
  EXPECT_EQ(design::EffectBorderWidth(3), 0);
  // Code 2 pulls the outline in by one pixel at the right and bottom, while code 5 keeps the full
  // rectangle.
  EXPECT_EQ(design::BorderOutline(r, 2), (Rect{100, 100, 199, 149}));
  EXPECT_EQ(design::BorderOutline(r, 5), r);

  area a;
  a.SetBounds(r);
  a.SetEffects(0, 3);
  // The drawn rectangle is the bounds joined with both strips, hence 219 and 169; the allowance
  // below adds only 18.
  EXPECT_EQ(design::DrawnRect(a), (Rect{100, 100, 219, 169}));
  EXPECT_EQ(design::WithShadowAllowance(a, r), (Rect{100, 100, 218, 168}));
  a.SetEffects(0, 2);
  EXPECT_EQ(design::DrawnRect(a), r);
}

// The two lines carry opposite amounts and run along opposite sides. A rule's line uses the
// rectangle's own coordinates, such as 110, but a placeholder's stays on the last pixel inside,
// 109 and 79. Its second line starts where the first ends, so the edge closes at the top right
// corner.
TEST(Shading, RulesAndPlaceholdersRunAlongTheirEdges) {
  const auto rule = design::RuleShading({10, 20, 110, 24});
  EXPECT_EQ(rule[0].Amount, -24);
  EXPECT_EQ(rule[0].Points, (std::vector<design::Point>{{10, 24}, {10, 20}, {110, 20}}));
  EXPECT_EQ(rule[1].Amount, 24);
  const auto edge = design::PlaceholderEdge({10, 20, 110, 80});
  EXPECT_EQ(edge[0].Points.back(), (design::Point{109, 20}));
  EXPECT_EQ(edge[1].Points, (std::vector<design::Point>{{109, 20}, {109, 79}, {10, 79}}));
  EXPECT_EQ(edge[1].Amount, 36);
}

TEST(Labels, KindsTargetsAndEmbeddedObjects) {
  EXPECT_EQ(design::CreationLabel(3, KindImage), "3[Image]");
  EXPECT_EQ(design::CreationLabel(12, KindRule), "12[Hz.Rule]");
  // An unnamed target reads its default name inside a second pair of brackets.
  EXPECT_EQ(design::TargetLabel(design::TargetPayload("")), "[ [ Target ] ]");
  EXPECT_EQ(design::TargetLabel(design::TargetPayload("#TOP")), "[ #TOP ]");
  // Everything from the first bar on is dropped before the folder is stripped, leaving just the
  // file name.
  EXPECT_EQ(design::EmbedCaption("/media/songs/tune.mid|no sound"), " Embedded : [ tune.mid ]");
  EXPECT_EQ(design::EmbedCaption(""), " Embedded : [  ]");
  EXPECT_EQ(design::EmbedFileOf("a.wav|alt|x"), "a.wav");
}

// Payload fields are separated by bars: file, alternative text, low resolution file. The default
// text is added only when the second field is absent, and the third field is used only when the
// first is empty.
TEST(ImagePayload, DefaultsTheAlternativeTextAndFallsBackToTheLowResolutionFile) {
  EXPECT_EQ(design::ImagePayloadDefaults("logo.gif"), "logo.gif|[Image]  ");
  EXPECT_EQ(design::ImagePayloadDefaults("logo.gif|Logo"), "logo.gif|Logo");
  EXPECT_EQ(design::ImageFileOf("logo.gif|Logo|low.gif"), "logo.gif");
  EXPECT_EQ(design::ImageFileOf("|Logo|low.gif"), "low.gif");
  EXPECT_EQ(design::ImageFileOf(""), "");
}

TEST(ImagePayload, LabelsUseTheLinkColourForLinkedAndMappedImages) {
  Document doc;
  DocumentBuilder b(doc);
  const int plain = b.Image({20, 20, 60, 60}, "a.gif|alt");
  // The empty third field has to stay, because the map name is read from the fourth.
  const int mapped = b.Image({80, 20, 120, 60}, "a.gif|alt||#map");
  const int linked = b.Image({140, 20, 180, 60}, "a.gif|alt");
  b.Link(linked, 0, 0, "page.htm||");
  EXPECT_FALSE(design::ImageLabelInLinkColor(doc, plain, true));
  EXPECT_TRUE(design::ImageLabelInLinkColor(doc, mapped, true));
  EXPECT_TRUE(design::ImageLabelInLinkColor(doc, linked, true));
  EXPECT_FALSE(design::ImageLabelInLinkColor(doc, linked, false));
}

// The shown text sits in a different field for each control: the first for a radio button, the
// third for an entry. An empty field counts as missing, and only the default text uses the area
// number.
TEST(FormElements, ControlTextsFallBackToTheDefaultText) {
  area radio;
  radio.Kind = KindForm;
  radio.SubKind = FormRadio;
  EXPECT_EQ(design::FormControlText(4, radio), "4[Radio button]");
  radio.Payload = "Yes please|grp|on||";
  EXPECT_EQ(design::FormControlText(4, radio), "Yes please");
  area entry;
  entry.Kind = KindForm;
  entry.SubKind = FormEntry;
  entry.Payload = "text|name|John|";
  EXPECT_EQ(design::FormControlText(2, entry), "John");
  entry.Payload = "|name||";
  EXPECT_EQ(design::FormControlText(2, entry), "2[Entry] default value");
  EXPECT_EQ(design::FormDefaultText(5, FormMultiLine), "5[TextArea] default value");
  EXPECT_EQ(design::FormDefaultText(1, FormCheck), "1[Check Box]");
  EXPECT_EQ(design::FormHint(FormButton), "Click this push-button for details.");
}

// The same flags mean different things by control. The first makes an entry a password field but a
// check box transparent, and the second hides an entry; the multi-line and button rows set both to
// show that they have no effect there.
TEST(FormElements, ControlStyleFollowsKindAndFlags) {
  struct Case {
    const char* name;
    uint8_t subKind, flag1, flag2;
    FontSpec font;
    bool captioned, transparent, password, hidden;
  };
  const Case cases[] = {
      {"multi_line", FormMultiLine, 1, 1, {"Courier New", 10}, false, false, false, false},
      {"entry", FormEntry, 0, 0, {"Arial", 9}, false, false, false, false},
      {"password_entry", FormEntry, 1, 0, {"Arial", 9}, false, false, true, false},
      {"hidden_entry", FormEntry, 0, 1, {"Arial", 9}, false, false, false, true},
      {"button", FormButton, 1, 1, {"Arial", 9}, false, false, false, false},
      {"select", FormSelect, 0, 0, {"Arial", 9}, false, false, false, false},
      {"radio", FormRadio, 0, 1, {"MS Sans Serif", 8}, true, false, false, false},
      {"transparent_check", FormCheck, 1, 0, {"MS Sans Serif", 8}, true, true, false, false},
  };
  for (const auto& c : cases) {
    area a;
    a.Kind = KindForm;
    a.SubKind = c.subKind;
    a.KindFlag1 = c.flag1;
    a.KindFlag2 = c.flag2;
    EXPECT_EQ(design::FormStyleOf(a), (design::FormControlStyle{c.font, c.captioned, c.transparent, c.password, c.hidden})) << c.name;
  }
}

// A break at the end closes the last item without adding an empty one. An empty list still yields
// one item, the numbered default.
TEST(FormElements, SelectListItemsEndAtEachLineBreak) {
  EXPECT_EQ(design::SelectListItems(3, "Red\r\nGreen\r\nBlue|colour|"), (std::vector<std::string>{"Red", "Green", "Blue"}));
  EXPECT_EQ(design::SelectListItems(3, "Red\r\nGreen\r\n|colour|"), (std::vector<std::string>{"Red", "Green"}));
  EXPECT_EQ(design::SelectListItems(3, "|colour|"), (std::vector<std::string>{"3[Selection List]"}));
}

// The text is positional: four style characters, six for the colour, one size digit, then the
// face. X leaves a style off.
TEST(DescriptionFont, ReadsStylesColourSizeAndFace) {
  const auto f = design::ParseDescriptionFont("BXXXFF00005Arial");
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->Bold);
  EXPECT_FALSE(f->Italic);
  EXPECT_FALSE(f->Underline);
  EXPECT_EQ(f->TextColor, RGB(255, 0, 0));
  EXPECT_EQ(f->HtmlSize, 5);
  EXPECT_EQ(f->Face, "Arial");

  // A colour name shorter than six characters is padded with spaces so that the size digit keeps
  // its place.
  const auto named = design::ParseDescriptionFont("XIUSnavy  3");
  ASSERT_TRUE(named);
  EXPECT_TRUE(named->Italic);
  EXPECT_TRUE(named->Underline);
  EXPECT_EQ(named->TextColor, RGB(0, 0, 128));
  EXPECT_EQ(named->Face, "");

  // Text that ends early keeps what could be read and leaves the rest unset. Only an empty string
  // gives no font at all, and an unknown colour leaves just the colour unset.
  const auto broken = design::ParseDescriptionFont("BX");
  ASSERT_TRUE(broken);
  EXPECT_TRUE(broken->Bold);
  EXPECT_FALSE(broken->TextColor);
  EXPECT_FALSE(broken->HtmlSize);
  EXPECT_FALSE(design::ParseDescriptionFont(""));
  EXPECT_FALSE(design::ParseDescriptionFont("XXXXzzzzzz9")->TextColor);
}

// Spaces are part of the expected text, including the leading one and the double one before Area.
TEST(ToolHints, ReadAsTheButtonsSayThem) {
  EXPECT_EQ(design::ToolHint(1, 0), " Create Text Area");
  EXPECT_EQ(design::ToolHint(5, 5), "Add Select List");
  EXPECT_EQ(design::ToolHint(6, 3), "Place Target");
  EXPECT_EQ(design::ToolHint(0, 1), "Clone Tool : Use To Clone (Copy)  Area");
}

// Backslashes are turned into slashes. A document path that is itself relative is first placed
// under the working folder, so samples/welcome.cvd leads to /work/samples. Without a document the
// working folder is used directly, and an empty name stays empty so that it can't resolve to a
// folder.
TEST(ResolveDocumentFile, RelativeNamesStartAtTheDocumentsFolder) {
  EXPECT_EQ(design::ResolveDocumentFile("img/a.gif", "/site/page.cvd", "/work"), "/site/img/a.gif");
  EXPECT_EQ(design::ResolveDocumentFile("img\\a.gif", "/site/page.cvd", "/work"), "/site/img/a.gif");
  EXPECT_EQ(design::ResolveDocumentFile("a.gif", "", "/work"), "/work/a.gif");
  EXPECT_EQ(design::ResolveDocumentFile("logo.gif", "samples/welcome.cvd", "/work"), "/work/samples/logo.gif");
  EXPECT_EQ(design::ResolveDocumentFile("/pics/a.gif", "/site/page.cvd", "/work"), "/pics/a.gif");
  EXPECT_EQ(design::ResolveDocumentFile("", "/site/page.cvd", "/work"), "");
}

}  // namespace
}  // namespace corvina::design

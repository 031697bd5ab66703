/*
 * Checks the arithmetic that decides where an area lands on a page and how large it may be. Most
 * expectations are plain calls with literal rectangles, so a failure points at one rule. A
 * document is built where neighbours or existing areas matter, and a fixed-width measurer stands
 * in for real fonts to keep text sizes predictable. Picture fitting runs from a table of cases;
 * the rest covers fixed heights, list widths, warning cards, canvas ranges and the form record.
 */
#include "design/PlacementRules.h"

#include <gtest/gtest.h>

#include "core/Document.h"
#include "core/TextMeasurer.h"
#include "tests/support/DocumentBuilder.h"

namespace corvina::design {
using namespace corvina::core;
namespace {

using testing::DocumentBuilder;

// The name also becomes part of the generated test name, so it has to be unique and made of
// letters, digits and underscores, as GoogleTest demands.
struct FitCase {
  const char* name;
  bool stretch, limit;
  int32_t pw, ph;
  Rect in;
  Rect out;
  bool limited;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name on failure instead
// of the raw bytes of the struct.
inline void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class AspectFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(AspectFitTest, FitsTheRectangleToThePicture) {
  const auto& c = GetParam();
  const AspectFitResult r = AspectFit(c.stretch, c.limit, c.pw, c.ph, c.in);
  EXPECT_EQ(r.Rectangle, c.out);
  EXPECT_EQ(r.Limited, c.limited);
}

// The rectangles here include their right and bottom edges: {10, 20, 109, 69} is 100 by 50 and so
// matches a 200 by 100 picture exactly. In the tall case the area is 51 wide, the height 25.5 is
// cut to 25, and the width is then taken again as 2 x 25 = 50, hence 149.
INSTANTIATE_TEST_SUITE_P(
    Cases, AspectFitTest,
    ::testing::Values(
        // A wide area for a square picture keeps the height and is re-centred horizontally.
        FitCase{"wide_area_square_picture", false, false, 100, 100, {100, 100, 300, 200}, {150, 100, 250, 200}, false},
        // A tall area for a wide picture keeps the width (truncated) and centres vertically.
        FitCase{"tall_area_wide_picture", false, false, 200, 100, {100, 100, 150, 300}, {100, 188, 149, 212}, false},
        FitCase{"exact_ratio_unchanged", false, false, 200, 100, {10, 20, 109, 69}, {10, 20, 109, 69}, false},
        FitCase{"stretch_keeps_the_rectangle", true, false, 10, 10, {10, 20, 200, 40}, {10, 20, 200, 40}, false},
        // Limited to a smaller picture: both sides shrink, and the ratio then matches.
        FitCase{"limit_shrinks_to_the_picture", false, true, 50, 40, {10, 20, 209, 119}, {10, 20, 59, 59}, true},
        FitCase{"limit_with_a_larger_picture", false, true, 400, 400, {10, 20, 109, 119}, {10, 20, 109, 119}, false},
        // round(1.5 x 3) = 4: halves go to the even neighbour.
        FitCase{"halves_round_to_even", false, false, 3, 2, {0, 0, 4, 99}, {0, 49, 3, 51}, false},
        FitCase{"picture_without_pixels", false, true, 0, 0, {10, 20, 50, 60}, {10, 20, 50, 60}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Fitting has to be repeatable. If rounding moved the result again on the second pass, a picture
// would creep or shrink with repeated fitting.
TEST(AspectFit, AFittedRectangleStaysWhereItIs) {
  const AspectFitResult once = AspectFit(false, false, 400, 300, {20, 30, 400, 200});
  const AspectFitResult twice = AspectFit(false, false, 400, 300, once.Rectangle);
  EXPECT_EQ(twice.Rectangle, once.Rectangle);
}

TEST(FixedHeights, OneLineFieldsAndTargets) {
  const FixedWidthMeasurer measurer;
  // The heights below follow from this one: top 40 plus 25 gives the bottom 65, whatever height
  // was dragged.
  EXPECT_EQ(design::FormFieldHeight(), 25);  // 10-point Arial is 13 pixels high at 96 per inch
  // A text entry field dragged 60 pixels high is stored one line high.
  EXPECT_EQ(design::WithFixedHeight({20, 40, 200, 100}, KindForm, FormEntry, measurer), (Rect{20, 40, 200, 65}));
  EXPECT_EQ(design::WithFixedHeight({20, 40, 200, 100}, KindForm, FormSelect, measurer), (Rect{20, 40, 200, 65}));
  EXPECT_EQ(design::WithFixedHeight({20, 40, 200, 100}, KindForm, FormMultiLine, measurer), (Rect{20, 40, 200, 100}));
  EXPECT_EQ(design::WithFixedHeight({20, 40, 200, 100}, KindTarget, 0, measurer), (Rect{20, 40, 200, 40 + 14}));
  EXPECT_EQ(design::WithFixedHeight({20, 40, 200, 100}, KindText, 0, measurer), (Rect{20, 40, 200, 100}));
}

TEST(ListBoxWidth, AsksForRoomForTheLongestOption) {
  const FixedWidthMeasurer measurer(8);  // the average character is 8 pixels wide
  const Rect r{10, 10, 110, 35};         // 100 pixels: 11 characters fit
  EXPECT_EQ(design::ListBoxWidthNeeded(r, 30, measurer), 240);
  EXPECT_EQ(design::ListBoxWidthNeeded(r, 14, measurer), 112);
  // Thirteen characters come to 104 pixels, more than the 100 available, yet no widening is asked
  // for; fourteen is the first count tested here that does ask.
  EXPECT_EQ(design::ListBoxWidthNeeded(r, 13, measurer), std::nullopt);
  // Options are separated by line breaks and end at the first bar, so the "c" field does not count
  // and "Turquoise" gives 9.
  EXPECT_EQ(design::LongestOption("Red\r\nTurquoise\r\nBlue|c|"), 9);
  EXPECT_EQ(design::LongestOption("|c|"), 0);
}

TEST(CheckPlacement, CardsForThinAreasRulesAndCustomHtml) {
  Document doc;
  DocumentBuilder b(doc);
  b.Rule({20, 100, 300, 104});
  const int text = b.Text({400, 100, 500, 150});

  EXPECT_EQ(design::CheckPlacement(doc, {20, 300, 22, 340}, KindText, 0, 0, true).Cards, (std::vector<int>{4}));
  // The top at 110 lies 6 pixels below the rule's bottom at 104, close enough for the neighbour
  // card.
  EXPECT_EQ(design::CheckPlacement(doc, {20, 110, 100, 150}, KindText, 0, 0, true).Cards, (std::vector<int>{2}));
  EXPECT_EQ(design::CheckPlacement(doc, {20, 200, 100, 250}, KindText, SubCustomHTML, 0, true).Cards,
            (std::vector<int>{3}));

  // A rule 150 pixels high earns card 1 and comes back cut to 100, with its top kept and the
  // bottom moved from 450 to 400.
  const PlacementCheck tall = CheckPlacement(doc, {20, 300, 200, 450}, KindRule, 0, 0, true);
  EXPECT_EQ(tall.Cards, (std::vector<int>{1}));
  EXPECT_EQ(tall.Rectangle, (Rect{20, 300, 200, 400}));

  // A rule moved next to a text area earns card 2; the area being moved is not its own neighbour.
  EXPECT_EQ(design::CheckPlacement(doc, {400, 155, 500, 159}, KindRule, 0, 0, false).Cards, (std::vector<int>{2}));
  EXPECT_TRUE(design::CheckPlacement(doc, {400, 100, 500, 150}, KindText, 0, text, false).Cards.empty());
  // Thinness only matters for new areas.
  EXPECT_TRUE(design::CheckPlacement(doc, {600, 300, 602, 340}, KindText, 0, 0, false).Cards.empty());
}

TEST(CanvasGrowth, RangesStayWithinTheLimit) {
  // The range is the larger of the old range and the sum of the other two values, 400 + 200 = 600,
  // and is capped at 32766.
  EXPECT_EQ(design::RangeAfterResize(500, 400, 200), 600);
  EXPECT_EQ(design::RangeAfterResize(900, 400, 200), 900);
  EXPECT_EQ(design::RangeAfterResize(40000, 400, 0), 32766);
  EXPECT_EQ(design::RangeForDraggedBottom(800), 850);
  // 32760 + 50 would pass the cap; this limit is one lower than the 32766 used for the other two
  // ranges.
  EXPECT_EQ(design::RangeForDraggedBottom(32760), 32765);
  EXPECT_EQ(design::RangeForEdge(1000), 1020);
  EXPECT_EQ(design::RangeForEdge(32760), 32766);

  Document doc;
  DocumentBuilder b(doc);
  EXPECT_EQ(design::LowestBottom(doc), 0);
  b.Text({20, 20, 40, 300});
  b.Text({50, 20, 80, 90});
  // The first area reaches further down than the second, so taking the last area added would give
  // 90.
  EXPECT_EQ(design::LowestBottom(doc), 300);
}

TEST(FormDetails, MethodIsGetUnlessPostAndTheRecordIsCut) {
  // The method is compared with regard to case: "post" falls back to GET, while "POST" further
  // down is kept.
  const FormDetailsFields f = ReadFormDetails("post|/cgi/x|Order|onSubmit");
  EXPECT_EQ(f.Method, "GET");
  EXPECT_EQ(f.Url, "/cgi/x");
  EXPECT_EQ(f.FormName, "Order");
  EXPECT_EQ(design::ReadFormDetails("POST|a||").Method, "POST");
  EXPECT_TRUE(design::NeedsFormDetails(""));
  // A form name alone is not enough; the details are still needed while the URL is blank.
  EXPECT_TRUE(design::NeedsFormDetails("GET||MyForm|"));
  EXPECT_FALSE(design::NeedsFormDetails("GET|mailto:a@b|MyForm|"));

  design::FormDetailsFields longUrl{"POST", std::string(300, 'u'), "F", ""};
  // Uncut, the record would be 5 + 300 + 3 = 308 characters, so the cut falls inside the URL and
  // the form name is lost.
  EXPECT_EQ(design::FormDetailsRecord(longUrl).size(), 255u);
  EXPECT_EQ(design::FormDetailsRecord({"GET", "a.cgi", "F", "x"}), "GET|a.cgi|F|x");
}

}  // namespace
}  // namespace corvina::design

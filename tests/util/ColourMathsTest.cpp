/*
 * Checks the arithmetic and text formats behind choosing a colour: slider positions, hex and
 * number fields, preset and custom wells, named colours, the chart and the sample colour of a text
 * area. The conversions are mostly driven by tables, with one parameterized test per direction and
 * named cases. Slider positions run from 0 to 255 for hue as well, not to 360. The tests share no
 * state; those for named colours read either a temporary folder or the source data folder.
 */
#include "util/ColourMaths.h"

#include <gtest/gtest.h>

#include <set>

#include "core/FileIO.h"
#include "tests/support/TempDir.h"

using namespace corvina;
using namespace corvina::util;
using core::RGB;

namespace {

// The Hsv initializers are ordered hue, value, saturation, not in the order of the letters: mid
// grey is {0, 128, 0}.
struct HsvCase {
  const char* name;
  Color colour;
  Hsv hsv;
};
// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
inline void PrintTo(const HsvCase& c, std::ostream* os) { *os << c.name; }

// Worked example for the dull orange: the largest component is 200 and the smallest 50, so
// saturation is 150 * 255 / 200 = 191.25, stored as 191. Hue is (100 - 50) / 150 = 1/3 of the
// first of six sectors, and 255 / 6 / 3 = 14.17 gives 14. Yellow, at 42.5, is likewise expected as
// 42.
const HsvCase kHsvCases[] = {
    {"pure red has hue 0 and full value and saturation", RGB(255, 0, 0), {0, 255, 255}},
    {"pure green sits a third round", RGB(0, 255, 0), {85, 255, 255}},
    {"pure blue sits two thirds round", RGB(0, 0, 255), {170, 255, 255}},
    {"yellow", RGB(255, 255, 0), {42, 255, 255}},
    {"magenta wraps below red", RGB(255, 0, 255), {212, 255, 255}},
    {"mid grey has no hue or saturation", RGB(128, 128, 128), {0, 128, 0}},
    {"black", RGB(0, 0, 0), {0, 0, 0}},
    {"white", RGB(255, 255, 255), {0, 255, 0}},
    {"a dull orange", RGB(200, 100, 50), {14, 200, 191}},
};

class RgbToHsvTable : public ::testing::TestWithParam<HsvCase> {};

TEST_P(RgbToHsvTable, SlidersTakeTheConvertedPositions) {
  EXPECT_EQ(RgbToHsv(GetParam().colour), GetParam().hsv);
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so the readable
// case names are converted; they must still differ afterwards.
INSTANTIATE_TEST_SUITE_P(Colours, RgbToHsvTable, ::testing::ValuesIn(kHsvCases), [](const auto& info) {
  std::string n = info.param.name;
  // The cast matters because isalnum is undefined for negative char values.
  for (char& c : n)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

struct RgbCase {
  const char* name;
  Hsv hsv;
  Color colour;
};
inline void PrintTo(const RgbCase& c, std::ostream* os) { *os << c.name; }

class HsvToRgbTable : public ::testing::TestWithParam<RgbCase> {};

TEST_P(HsvToRgbTable, SlidersGiveTheColour) { EXPECT_EQ(HsvToRgb(GetParam().hsv), GetParam().colour); }

// The sector is the whole part of hue * 6 / 255. Hue 60 gives 1.41, so in sector 1 red has fallen
// to 255 * (1 - 0.41) = 150. Hue 140 gives 3.29, and with value 128 green is 128 * (1 - 0.29) =
// 90. Hue 255 gives exactly 6, which has to wrap to sector 0.
INSTANTIATE_TEST_SUITE_P(
    Sliders, HsvToRgbTable,
    ::testing::Values(RgbCase{"sector_0_red", {0, 255, 255}, RGB(255, 0, 0)},
                      RgbCase{"sector_2_green", {85, 255, 255}, RGB(0, 255, 0)},
                      RgbCase{"sector_4_blue", {170, 255, 255}, RGB(0, 0, 255)},
                      RgbCase{"top_of_the_hue_slider_is_red_again", {255, 255, 255}, RGB(255, 0, 0)},
                      RgbCase{"no_saturation_is_grey_whatever_the_hue", {200, 77, 0}, RGB(77, 77, 77)},
                      RgbCase{"sector_1_yellow_greens", {60, 255, 255}, RGB(150, 255, 0)},
                      RgbCase{"sector_3_half_value", {140, 128, 255}, RGB(0, 90, 128)},
                      RgbCase{"sector_5_half_saturation", {230, 255, 128}, RGB(255, 127, 202)},
                      RgbCase{"out_of_range_positions_are_clamped", {-5, 400, 300}, RGB(255, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// With saturation 0 the hue has no effect, so the result rests on the value alone.
TEST(ColourMaths, MovingTheHueOfAGreyLeavesTheColour) {
  const Hsv grey = RgbToHsv(RGB(128, 128, 128));
  for (int h : {0, 40, 128, 255}) EXPECT_EQ(HsvToRgb({h, grey.v, grey.s}), RGB(128, 128, 128)) << h;
}

// The primaries convert to hues 0, 85 and 170, which fall exactly on sector edges (85 * 6 / 255 =
// 2), so no fraction is lost on the way back.
TEST(ColourMaths, PrimariesAndGreysSurviveTheRoundTripThroughTheSliders) {
  // Touching a slider after a primary or a grey was set must not drift it; the mixed hues
  // (yellow at 42) land between slider steps, which is why the sliders never feed back.
  for (const Color c : {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255), RGB(0, 0, 0),
                        RGB(77, 77, 77)})
    EXPECT_EQ(HsvToRgb(RgbToHsv(c)), c) << std::hex << c;
}

TEST(ColourMaths, EveryValueOfTheValueSliderIsTheLargestComponent) {
  for (int v = 0; v < 256; ++v) EXPECT_EQ(RgbToHsv(RGB(0, static_cast<uint8_t>(v), 0)).v, v) << v;
}

// A colour number keeps red in its lowest byte, so printing the number itself would put blue
// first; the text needs the bytes in reverse order.
TEST(ColourMaths, HexTextIsRedFirstUpperCase) {
  EXPECT_EQ(HexText(RGB(255, 0, 0)), "FF0000");
  EXPECT_EQ(HexText(RGB(0x12, 0xAB, 0x0C)), "12AB0C");
  EXPECT_EQ(HexText(0xFF000000u | RGB(1, 2, 3)), "010203") << "bits above the colour are dropped";
}

// In these cases colour is nullopt exactly when empty is true: a reading either empties the field
// or yields a colour.
struct HexCase {
  const char* name;
  const char* text;
  bool empty;
  std::optional<Color> colour;
};
inline void PrintTo(const HexCase& c, std::ostream* os) { *os << c.name; }

class HexFieldTable : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexFieldTable, ReadsTheField) {
  const HexFieldReading r = ReadHexField(GetParam().text);
  EXPECT_EQ(r.empty, GetParam().empty);
  EXPECT_EQ(r.colour, GetParam().colour);
}

// Text that is a number but has the wrong length is not rejected: "FF" reads as black, not as
// 0000FF, and the field stays filled. Only text that cannot be read as a number empties it.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexFieldTable,
    ::testing::Values(HexCase{"six_digits_red_first", "FF0000", false, RGB(255, 0, 0)},
                      HexCase{"lower_case_digits", "00ff80", false, RGB(0, 255, 128)},
                      HexCase{"mixed_digits", "12AB0c", false, RGB(0x12, 0xAB, 0x0C)},
                      HexCase{"a_non_hex_character_empties_the_field", "FF00G0", true, std::nullopt},
                      HexCase{"a_hash_is_not_a_digit", "#FF0000", true, std::nullopt},
                      HexCase{"an_empty_field_is_emptied", "", true, std::nullopt},
                      HexCase{"too_long_for_a_number", "123456789", true, std::nullopt},
                      HexCase{"fewer_digits_are_a_number_but_black", "FF", false, Color{0}},
                      HexCase{"seven_digits_are_black", "FFFFFFF", false, Color{0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Blanks around the number are accepted, but the rest must be numeric as a whole: "12x" gives 0,
// not 12.
TEST(ColourMaths, NumberFieldsClampAndReadUnreadableAsZero) {
  EXPECT_EQ(ReadNumberField("128"), 128);
  EXPECT_EQ(ReadNumberField(" 7 "), 7);
  EXPECT_EQ(ReadNumberField("300"), 255);
  EXPECT_EQ(ReadNumberField("-4"), 0);
  EXPECT_EQ(ReadNumberField("12x"), 0);
  EXPECT_EQ(ReadNumberField(""), 0);
}

TEST(ColourMaths, PresetWellsHoldTheSixteenStandardColoursFirstAndNoTwins) {
  const auto& wells = PresetWells();
  EXPECT_EQ(wells[0], RGB(0, 0, 0));
  EXPECT_EQ(wells[9], RGB(255, 0, 0));
  EXPECT_EQ(wells[12], RGB(0, 0, 255));
  EXPECT_EQ(wells[15], RGB(255, 255, 255));
  // A set drops duplicates, so equal sizes prove that all wells differ.
  EXPECT_EQ(std::set<Color>(wells.begin(), wells.end()).size(), wells.size());
}

// The cube has the steps 0, 51, 102, 153, 204 and 255, and each component goes to the nearest. 25
// / 51 = 0.49 falls to 0 while 26 / 51 = 0.51 rises to 51; likewise 76 goes to 51 and 77 to 102.
TEST(ColourMaths, SolidColoursSnapEachComponentToTheCube) {
  EXPECT_EQ(NearestSolidColour(RGB(255, 0, 0)), RGB(255, 0, 0));
  EXPECT_EQ(NearestSolidColour(RGB(25, 26, 76)), RGB(0, 51, 51));
  EXPECT_EQ(NearestSolidColour(RGB(77, 128, 230)), RGB(102, 153, 255));
  EXPECT_EQ(NearestSolidColour(RGB(254, 1, 153)), RGB(255, 0, 153));
}

// Each well takes eight hex digits of a 32-bit number with blue above green above red, hence
// 563412 for 12, 34, 56. Well 15 starts at 15 * 8 = 120. Zero is its own negation, and it reads
// back as a used black.
TEST(CustomWells, UsedWellsStoreTheirColourAndUnusedOnesItsNegation) {
  CustomWells wells{};
  wells[0] = {RGB(0x12, 0x34, 0x56), true};
  wells[1] = {RGB(255, 255, 255), false};
  wells[15] = {RGB(0, 0, 0), true};
  const std::string stored = WriteCustomWells(wells);
  ASSERT_EQ(stored.size(), 16u * 8);
  EXPECT_EQ(stored.substr(0, 8), "00563412");
  EXPECT_EQ(stored.substr(8, 8), "FF000001") << "two's complement of 0x00FFFFFF";
  EXPECT_EQ(stored.substr(120, 8), "00000000");
  EXPECT_EQ(ReadCustomWells(stored), wells);
}

TEST(CustomWells, BrokenOrShortStoredTextLeavesTheRestUnusedWhite) {
  const CustomWells fresh{};
  EXPECT_EQ(ReadCustomWells(""), fresh);
  CustomWells first{};
  first[0] = {RGB(0, 0, 255), true};
  // The adjacent literals form one string of 20 characters: a valid blue, eight characters that
  // are no hex, and half a value.
  EXPECT_EQ(ReadCustomWells("00FF0000" "ZZZZZZZZ" "0000"), first) << "a bad value and a cut-off value are skipped";
  EXPECT_EQ(ReadCustomWells("00ff0000"), first) << "lower-case digits read too";
}

// A line end closes a line and does not open another, so a final one adds no empty name. Blanks
// and tabs in any number separate the components.
TEST(NamedColours, NamesAndValuesAreReadLineForLine) {
  EXPECT_EQ(ParseColourNames("Alice Blue\r\nRed\r\n"), (std::vector<std::string>{"Alice Blue", "Red"}));
  EXPECT_EQ(ParseColourNames("a\nb"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ParseColourNames(""), std::vector<std::string>{});
  EXPECT_EQ(ParseColourValues("240 248 255\r\n255\t0 0\n  1   2    3  \n"),
            (std::vector<Color>{RGB(240, 248, 255), RGB(255, 0, 0), RGB(1, 2, 3)}));
}

// Names and values are paired by line index, so dropping a bad line would shift every later colour
// to the wrong name. Unreadable or absent components become 0 and the others are clamped: "999 -3"
// gives 255, 0, 0.
TEST(NamedColours, BadValueLinesKeepTheirPlace) {
  EXPECT_EQ(ParseColourValues("12 x 7\n\n999 -3\n1 2 3\n"),
            (std::vector<Color>{RGB(12, 0, 7), RGB(0, 0, 0), RGB(255, 0, 0), RGB(1, 2, 3)}));
  NamedColours named{{"a", "b", "c"}, {RGB(1, 1, 1), RGB(2, 2, 2)}};
  EXPECT_EQ(named.ColourAt(1), RGB(2, 2, 2));
  EXPECT_EQ(named.ColourAt(2), std::nullopt) << "the values file is shorter";
  EXPECT_EQ(named.ColourAt(-1), std::nullopt);
}

// The names file is written first, so the values file is the one missing and the error has to name
// it. Adding it to the same folder then makes the load succeed.
TEST(NamedColours, AMissingFileFailsNamingIt) {
  corvina::testing::TempDir dir;
  const std::string folder = dir.Path() + "/";
  ASSERT_TRUE(core::WriteFileAtomic(dir.File("rgbnames.txt"), "Red\n").ok());
  const auto r = LoadNamedColours(folder);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().Message().find("rgbcolor.txt"), std::string::npos) << r.error().Message();
  ASSERT_TRUE(core::WriteFileAtomic(dir.File("rgbcolor.txt"), "255 0 0\n").ok());
  const auto ok = LoadNamedColours(folder);
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok->ColourAt(0), RGB(255, 0, 0));
}

TEST(NamedColours, TheShippedFilesMatchLineForLine) {
  const auto named = LoadNamedColours(std::string(CORVINA_SOURCE_DATA_DIR) + "/");
  ASSERT_TRUE(named.ok()) << named.error().Message();
  EXPECT_GT(named->names.size(), 100u);
  EXPECT_EQ(named->names.size(), named->colours.size());
  // An unknown name returns nullopt, which fails the comparison below. The looked-up names matter
  // because equal line counts alone would not reveal a shifted pairing.
  const auto at = [&](const std::string& name) {
    for (size_t i = 0; i < named->names.size(); ++i)
      if (named->names[i] == name) return named->ColourAt(static_cast<int>(i));
    return std::optional<Color>{};
  };
  EXPECT_EQ(at("Red"), RGB(255, 0, 0));
  EXPECT_EQ(at("Navy"), RGB(0, 0, 128));
  EXPECT_EQ(at("Alice Blue"), RGB(240, 248, 255));
}

// The arguments are column, row, width and height. With 129 rows the middle is exactly row 64,
// where the full hue lies. Row 32 is halfway from white to it, so green and blue are 255 * (1 - 32
// / 64) = 127.5, expected as 128.
TEST(ColourMaths, ChartRunsFromWhiteThroughTheHueToBlack) {
  EXPECT_EQ(ChartColour(0, 0, 256, 129), RGB(255, 255, 255));
  EXPECT_EQ(ChartColour(0, 64, 256, 129), RGB(255, 0, 0)) << "the middle row is the full hue";
  EXPECT_EQ(ChartColour(255, 64, 256, 129), RGB(255, 0, 0)) << "the hue wraps to red at the right";
  EXPECT_EQ(ChartColour(170, 64, 256, 129), RGB(0, 0, 255));
  EXPECT_EQ(ChartColour(100, 128, 256, 129), RGB(0, 0, 0));
  EXPECT_EQ(ChartColour(-9, 500, 256, 129), RGB(0, 0, 0)) << "clamped to the bottom-left corner";
  EXPECT_EQ(ChartColour(0, 32, 256, 129), RGB(255, 128, 128));
}

}  // namespace

#include "tests/support/DocumentBuilder.h"

namespace {

// The arguments after the document are the edited area, the clicked area and the selection, with 0
// for none. An area that exists but holds no text ends the search with nullopt, whereas a number
// beyond the areas is passed over and the next candidate is tried.
TEST(ColourMaths, TheSecondSampleFollowsTheEditedClickedOrFirstSelectedTextArea) {
  core::Document doc;
  corvina::testing::DocumentBuilder build(doc);
  const int rule = build.Rule({10, 10, 50, 20});
  const int text = build.Text({10, 40, 100, 90});
  const int other = build.Text({10, 100, 100, 150});
  // The two text areas get different colours so that each result shows which area was picked.
  doc.ModifyArea(text, [](core::area& a) { a.BackColor = RGB(1, 2, 3); });
  doc.ModifyArea(other, [](core::area& a) { a.BackColor = RGB(9, 9, 9); });

  EXPECT_EQ(TextSampleColour(doc, text, other), RGB(1, 2, 3)) << "the edited area first";
  EXPECT_EQ(TextSampleColour(doc, 0, other), RGB(9, 9, 9)) << "then the area under the last click";
  EXPECT_EQ(TextSampleColour(doc, 0, 0), std::nullopt) << "nothing selected";
  // The rule decides although it is listed second: it was built before the other area, so "first"
  // does not mean the order of this list.
  EXPECT_EQ(TextSampleColour(doc, 0, 0, {other, rule}), std::nullopt) << "the first selected area is no text area";
  EXPECT_EQ(TextSampleColour(doc, 0, 0, {other}), RGB(9, 9, 9));
  EXPECT_EQ(TextSampleColour(doc, 0, rule, {other}), std::nullopt) << "a clicked rule is no text area";
  EXPECT_EQ(TextSampleColour(doc, 99, 0, {other}), RGB(9, 9, 9)) << "a number beyond the areas counts as none";
}

}  // namespace

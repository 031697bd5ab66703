// Zoom steps, the selection in picture pixels, crop and frame of an acquired picture.

#include "images/TouchUp.h"

#include <gtest/gtest.h>

#include <array>

namespace corvina::images {
namespace {

struct ZoomCase {
  const char* name;
  // Above 0 the picture is enlarged by position + 1, below 0 it is divided by 1 - position, so 2
  // triples it and -5 leaves a sixth. Positions past 5 count as 5.
  int position;
  const char* label;
  PixelSize size;  // of a 120 x 60 picture
};

class Zoom : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(Zoom, LabelAndSize) {
  EXPECT_EQ(ZoomLabel(GetParam().position), GetParam().label);
  EXPECT_EQ(ZoomedSize(120, 60, GetParam().position), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Positions, Zoom,
                         ::testing::Values(ZoomCase{"one_to_one", 0, "1:1", {120, 60}},
                                           ZoomCase{"minus_one_halves", -1, "2:1", {60, 30}},
                                           ZoomCase{"two_triples", 2, "1:3", {360, 180}},
                                           ZoomCase{"smallest", -5, "6:1", {20, 10}},
                                           ZoomCase{"largest", 5, "1:6", {720, 360}},
                                           ZoomCase{"beyond_the_slider_is_clamped", 9, "1:6", {720, 360}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TouchUpSelection, ViewPixelsBecomePicturePixels) {
  // 100 x 50 view pixels at twofold enlargement are 50 x 25 picture pixels.
  EXPECT_EQ(ViewToPicture({10, 20, 110, 70}, 1, 500, 500), (PixelRect{5, 10, 55, 35}));
  // At half size each view pixel stands for two picture pixels, so the coordinates double.
  EXPECT_EQ(ViewToPicture({10, 20, 110, 70}, -1, 500, 500), (PixelRect{20, 40, 220, 140}));
  // Dragged backwards and past the picture.
  EXPECT_EQ(ViewToPicture({300, 300, 20, 10}, 0, 100, 80), (PixelRect{20, 10, 100, 80}));
  EXPECT_EQ(AcquiredSizeText(640, 480), " x : 640, y : 480");
}

// Stores each pixel's own column in blue and row in green, so a moved pixel tells where it came
// from. This works for sides of up to 256 pixels.
Image Numbered(int w, int h) {
  Image p = Image::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      p.Row(y)[3 * x] = static_cast<uint8_t>(x);
      p.Row(y)[3 * x + 1] = static_cast<uint8_t>(y);
    }
  return p;
}

TEST(TouchUpCrop, KeepsTheSelectedPixels) {
  Image p = Numbered(200, 100);
  // At twofold enlargement the view rectangle becomes 10, 5 to 60, 30 in the picture, which makes
  // 50 x 25 pixels.
  ASSERT_TRUE(CropPicture(p, ViewToPicture({20, 10, 120, 60}, 1, p.width, p.height)));
  EXPECT_EQ(p.width, 50);
  EXPECT_EQ(p.height, 25);
  EXPECT_EQ(p.Row(0)[0], 10);
  EXPECT_EQ(p.Row(0)[1], 5);
  // The last kept pixel was at (59, 29), since the right and bottom edges are exclusive.
  EXPECT_EQ(p.Row(24)[3 * 49], 59);
  EXPECT_EQ(p.Row(24)[3 * 49 + 1], 29);
  Image same = p;
  // Left equals right, so nothing is selected: the crop is refused and the pixels stay as they
  // were.
  EXPECT_FALSE(CropPicture(p, {5, 5, 5, 9}));
  EXPECT_EQ(p.pixels, same.pixels);
}

TEST(TouchUpFrame, PaintsOnlyOutside) {
  Image p = Numbered(10, 8);
  // Columns 2 to 6 and rows 3 to 5 are kept. The colour holds red in its lowest byte, so in the
  // blue, green, red order of the pixels it reads 33, 22, 11.
  FramePicture(p, {2, 3, 7, 6}, 0x00332211);
  auto at = [&](int x, int y) { return std::array<int, 3>{p.Row(y)[3 * x], p.Row(y)[3 * x + 1], p.Row(y)[3 * x + 2]}; };
  EXPECT_EQ(at(0, 0), (std::array<int, 3>{0x33, 0x22, 0x11}));
  EXPECT_EQ(at(9, 7), (std::array<int, 3>{0x33, 0x22, 0x11}));
  EXPECT_EQ(at(1, 4), (std::array<int, 3>{0x33, 0x22, 0x11}));
  // Column 7 is the exclusive right edge and is painted already.
  EXPECT_EQ(at(7, 4), (std::array<int, 3>{0x33, 0x22, 0x11}));
  EXPECT_EQ(at(2, 3), (std::array<int, 3>{2, 3, 0}));
  EXPECT_EQ(at(6, 5), (std::array<int, 3>{6, 5, 0}));
}

}  // namespace
}  // namespace corvina::images

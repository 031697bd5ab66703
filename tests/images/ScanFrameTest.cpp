// Scanner frames of every sample layout become the same 24-bit picture.

#include "images/ScanFrame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace corvina::images {
namespace {

// Blue, green, red of pixel (x, y).
std::array<int, 3> Px(const Image& p, int x, int y) {
  // Three bytes a pixel are assumed, so this is valid for 24-bit pictures alone.
  const uint8_t* px = p.Row(y) + 3 * x;
  return {px[0], px[1], px[2]};
}

struct FrameCase {
  const char* name;
  // Channel, bits per sample, pixels per line and bytes per line. The height is not given; it
  // follows from the number of bytes.
  ScanFrameFormat format;
  std::vector<uint8_t> bytes;
  int width, height;
  std::array<int, 3> first, last;  // pixel (0,0) and the last pixel
};

class ScanFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ScanFrames, BecomePictures) {
  const FrameCase& c = GetParam();
  Image picture;
  ASSERT_TRUE(StoreScanFrame(c.format, c.bytes, picture).ok());
  // Fatal, because the last pixel is addressed below with the expected size.
  ASSERT_EQ(picture.width, c.width);
  ASSERT_EQ(picture.height, c.height);
  EXPECT_EQ(Px(picture, 0, 0), c.first);
  EXPECT_EQ(Px(picture, c.width - 1, c.height - 1), c.last);
}

// Samples of 16 bits are laid out in the machine's own byte order through memcpy. The second
// sample has two equal bytes.
uint16_t kHigh = 0xAB00;
std::vector<uint8_t> Sixteen() {
  std::vector<uint8_t> b(4);
  std::memcpy(b.data(), &kHigh, 2);
  const uint16_t low = 0x0101;
  std::memcpy(b.data() + 2, &low, 2);
  return b;
}

// In the padded case, 9 bytes at 4 a line make 2 whole lines. In line art the top bit is the
// leftmost pixel: 0x80 sets pixel 0, and 0x40 in the second byte sets pixel 9.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ScanFrames,
    ::testing::Values(
        FrameCase{"grey_8", {ScanChannel::Gray, 8, 2, 2}, {10, 20, 30, 40}, 2, 2, {10, 10, 10}, {40, 40, 40}},
        FrameCase{"rgb_8_red_first", {ScanChannel::Rgb, 8, 1, 3}, {200, 100, 50, 1, 2, 3}, 1, 2, {50, 100, 200}, {3, 2, 1}},
        // Line padding beyond the pixels is skipped; an incomplete last line is dropped.
        FrameCase{"padded_lines", {ScanChannel::Gray, 8, 1, 4}, {7, 0, 0, 0, 9, 0, 0, 0, 5}, 1, 2, {7, 7, 7}, {9, 9, 9}},
        FrameCase{"lineart_set_bit_is_black", {ScanChannel::Gray, 1, 10, 2}, {0x80, 0x40}, 10, 1, {0, 0, 0}, {0, 0, 0}},
        FrameCase{"lineart_clear_bit_is_white", {ScanChannel::Gray, 1, 10, 2}, {0x00, 0x00}, 10, 1, {255, 255, 255}, {255, 255, 255}},
        FrameCase{"grey_16_keeps_high_byte", {ScanChannel::Gray, 16, 2, 4}, Sixteen(), 2, 1, {0xAB, 0xAB, 0xAB}, {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each pass sends one colour as a frame of its own, so the three calls must share one picture. The
// first finds it empty and gives it its size.
TEST(ScanFrames, ColourPassesFillTheirChannels) {
  Image picture;
  const ScanFrameFormat red{ScanChannel::Red, 8, 2, 2};
  ASSERT_TRUE(StoreScanFrame(red, std::vector<uint8_t>{1, 2}, picture).ok());
  ASSERT_TRUE(StoreScanFrame({ScanChannel::Green, 8, 2, 2}, std::vector<uint8_t>{3, 4}, picture).ok());
  ASSERT_TRUE(StoreScanFrame({ScanChannel::Blue, 8, 2, 2}, std::vector<uint8_t>{5, 6}, picture).ok());
  EXPECT_EQ(Px(picture, 0, 0), (std::array<int, 3>{5, 3, 1}));
  EXPECT_EQ(Px(picture, 1, 0), (std::array<int, 3>{6, 4, 2}));
  // A pass 3 pixels wide does not fit the picture of 2 pixels begun above.
  EXPECT_FALSE(StoreScanFrame({ScanChannel::Blue, 8, 3, 3}, std::vector<uint8_t>{5, 6, 7}, picture).ok());
}

TEST(ScanFrames, UnsoundFormatsAreRefused) {
  Image picture;
  // Four RGB pixels need 12 bytes a line, but the format claims 6.
  EXPECT_FALSE(StoreScanFrame({ScanChannel::Rgb, 8, 4, 6}, std::vector<uint8_t>(12), picture).ok());
  EXPECT_FALSE(StoreScanFrame({ScanChannel::Gray, 12, 4, 6}, std::vector<uint8_t>(12), picture).ok());
  // Three bytes do not fill one line of 4.
  EXPECT_FALSE(StoreScanFrame({ScanChannel::Gray, 8, 4, 4}, std::vector<uint8_t>(3), picture).ok());
  EXPECT_FALSE(StoreScanFrame({ScanChannel::Gray, 8, 0, 0}, std::vector<uint8_t>(3), picture).ok());
  // A refused frame leaves the picture untouched.
  EXPECT_TRUE(picture.Empty());
}

}  // namespace
}  // namespace corvina::images

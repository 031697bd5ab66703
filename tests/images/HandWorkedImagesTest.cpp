// Cases of the image library worked out by hand (or with a throw-away script), checked
// against the library's output to the last byte: resampling, the optimizer's texts and
// sizes, animated GIF frames, the fallback beyond 256 colours, the text effects, the shadow
// colour rule, and every picture format the decoders read, built byte by byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/FileIO.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "images/Bmp.h"
#include "images/Effects.h"
#include "images/Gif.h"
#include "images/Image.h"
#include "images/ImageFile.h"
#include "images/Optimizer.h"
#include "images/Pcx.h"
#include "images/Resample.h"
#include "images/Tga.h"
#include "tests/support/TempDir.h"

namespace corvina::images {
namespace {

using core::Color;
using core::RGB;

// GoogleTest accepts only letters, digits and underscores in the names of parameterised tests, so
// "Box 3x3 to 4x6" becomes Box_3x3_to_4x6. Names within one suite must still differ after this
// replacement. The cast is needed because isalnum is undefined for negative char values.
std::string RowName(std::string name) {
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// Replaces the whole pixel buffer, so bgr must hold exactly width x height x 3 bytes, blue first,
// with no padding between rows.
Image FromBytes(int32_t width, int32_t height, const std::vector<uint8_t>& bgr) {
  Image image = Image::Create(width, height, PixelFormat::Bgr24);
  image.pixels = bgr;
  return image;
}

// A one-row picture with equal channels, so that a resampling case can be followed as plain
// numbers. GreyValues is its counterpart for the result.
Image GreyRow(const std::vector<uint8_t>& values) {
  Image image = Image::Create(static_cast<int32_t>(values.size()), 1, PixelFormat::Bgr24);
  for (size_t i = 0; i < values.size(); ++i) image.SetPixel(static_cast<int32_t>(i), 0, RGB(values[i], values[i], values[i]));
  return image;
}

// Reads the red channel of row 0 only, which is enough for pictures that began as a GreyRow.
std::vector<uint8_t> GreyValues(const Image& image) {
  std::vector<uint8_t> out;
  for (int32_t x = 0; x < image.width; ++x) out.push_back(core::RedOf(image.Pixel(x, 0)));
  return out;
}

// A failed ASSERT leaves only this function, so the calling test runs on and fails again when it
// opens the file. ASSERT also requires the function to return void.
void WriteFile(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(core::WriteFileAtomic(path, bytes).ok()) << path;
}

// The file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::string& path) { return core::ReadFile(path).value_or(std::string()); }

// ---- Resampling: pictures of pseudo-random pixels, expected bytes from single-precision
// weights with the mirrored edges, avoiding sums that land on a half. ----

struct ResampleCase {
  const char* name;
  const char* filter;
  int32_t sourceWidth, sourceHeight;
  std::vector<uint8_t> source;  // blue, green, red; rows top to bottom
  int32_t destWidth, destHeight;
  std::vector<uint8_t> expected;
};
// GoogleTest finds this function by the parameter's type and prints the name with a failure;
// otherwise it would dump the contents of the struct.
inline void PrintTo(const ResampleCase& c, std::ostream* os) { *os << c.name; }

// Empty on purpose: it ties the parameter type to a suite name. The leading :: is needed because
// testing alone would find corvina::testing, which TempDir.h brings in.
class ResampleBytes : public ::testing::TestWithParam<ResampleCase> {};

TEST_P(ResampleBytes, EveryFilterGivesTheseExactBytes) {
  const ResampleCase& c = GetParam();
  // The lookup goes by name, and the pointer is checked before use because an unknown name gives
  // null.
  const ResampleFilter* filter = FindResampleFilter(c.filter);
  ASSERT_NE(filter, nullptr) << c.filter;
  // The destination's size is the only statement of the wanted size. Its initial format does not
  // matter, since the result must come back as Bgr24.
  Image destination = Image::Create(c.destWidth, c.destHeight);
  ASSERT_TRUE(Resample(FromBytes(c.sourceWidth, c.sourceHeight, c.source), destination, *filter).ok());
  EXPECT_EQ(destination.format, PixelFormat::Bgr24);
  ASSERT_EQ(destination.width, c.destWidth);
  ASSERT_EQ(destination.height, c.destHeight);
  EXPECT_EQ(destination.pixels, c.expected);
}

// The first and last pixels of both rows coincide, so 3 to 4 pixels puts the outputs at source
// positions 0, 0.67, 1.33 and 2. Triangle then gives blue 68 / 3 + 60 x 2 / 3 = 62.7, stored as
// 63. Bell, B-Spline and Mitchell change even the corner pixels, as their kernels are below 1 at
// the centre. The negative lobes of Lanczos3 overshoot, which is why its rows hold clamped values
// of 0 and 255.
INSTANTIATE_TEST_SUITE_P(HandWorked, ResampleBytes, ::testing::Values(
    ResampleCase{"Box 3x3 to 4x6", "Box", 3, 3, {68, 32, 130, 60, 253, 230, 241, 194, 107, 48, 249, 14, 199, 221, 1, 228, 136, 117, 52, 162, 15, 11, 13, 4, 195, 110, 216}, 4, 6, {68, 32, 130, 60, 253, 230, 60, 253, 230, 241, 194, 107, 68, 32, 130, 60, 253, 230, 60, 253, 230, 241, 194, 107, 48, 249, 14, 199, 221, 1, 199, 221, 1, 228, 136, 117, 48, 249, 14, 199, 221, 1, 199, 221, 1, 228, 136, 117, 52, 162, 15, 11, 13, 4, 11, 13, 4, 195, 110, 216, 52, 162, 15, 11, 13, 4, 11, 13, 4, 195, 110, 216}},
    ResampleCase{"Box 6x5 to 3x2", "Box", 6, 5, {245, 141, 146, 100, 37, 33, 130, 170, 129, 190, 206, 93, 126, 122, 251, 36, 40, 217, 213, 26, 225, 179, 6, 244, 129, 70, 172, 116, 72, 50, 200, 154, 19, 43, 87, 235, 77, 135, 26, 88, 7, 231, 77, 177, 212, 33, 157, 224, 239, 180, 6, 184, 80, 135, 90, 247, 182, 31, 127, 87, 106, 250, 46, 171, 173, 29, 201, 175, 58, 154, 130, 42, 153, 233, 237, 145, 60, 11, 145, 110, 244, 61, 1, 29, 190, 97, 151, 49, 16, 216}, 3, 2, {184, 44, 198, 92, 100, 110, 138, 120, 189, 129, 136, 136, 80, 98, 106, 169, 104, 158}},
    ResampleCase{"Triangle 3x3 to 4x6", "Triangle", 3, 3, {68, 32, 130, 60, 253, 230, 241, 194, 107, 48, 249, 14, 199, 221, 1, 228, 136, 117, 52, 162, 15, 11, 13, 4, 195, 110, 216}, 4, 6, {68, 32, 130, 63, 179, 197, 120, 233, 189, 241, 194, 107, 60, 119, 84, 97, 199, 120, 156, 217, 129, 236, 171, 111, 52, 206, 37, 132, 220, 43, 191, 201, 70, 231, 148, 115, 49, 232, 14, 124, 197, 6, 182, 163, 47, 221, 131, 137, 50, 197, 15, 75, 130, 7, 127, 104, 61, 208, 120, 176, 52, 162, 15, 25, 63, 8, 72, 45, 75, 195, 110, 216}},
    ResampleCase{"Triangle 6x5 to 3x2", "Triangle", 6, 5, {121, 66, 189, 242, 33, 6, 240, 132, 119, 98, 240, 243, 203, 77, 118, 77, 199, 7, 32, 81, 21, 154, 15, 137, 242, 198, 218, 202, 227, 68, 187, 49, 18, 69, 253, 111, 132, 223, 154, 215, 197, 179, 208, 118, 172, 14, 143, 83, 167, 53, 108, 136, 145, 63, 32, 246, 247, 45, 176, 34, 210, 77, 10, 150, 218, 212, 60, 22, 23, 193, 169, 142, 120, 18, 158, 3, 39, 55, 16, 101, 208, 149, 134, 79, 21, 173, 160, 184, 70, 193}, 3, 2, {153, 118, 124, 168, 136, 120, 130, 163, 81, 87, 122, 130, 103, 119, 111, 142, 125, 136}},
    ResampleCase{"Hermite 3x3 to 4x6", "Hermite", 3, 3, {68, 32, 130, 60, 253, 230, 241, 194, 107, 48, 249, 14, 199, 221, 1, 228, 136, 117, 52, 162, 15, 11, 13, 4, 195, 110, 216}, 4, 6, {68, 32, 130, 62, 196, 204, 107, 238, 198, 241, 194, 107, 61, 108, 89, 96, 207, 134, 142, 224, 139, 236, 174, 111, 50, 226, 26, 150, 225, 25, 197, 203, 48, 229, 142, 116, 48, 240, 14, 146, 210, 4, 192, 182, 34, 225, 133, 127, 51, 193, 15, 71, 114, 6, 111, 95, 49, 207, 119, 181, 52, 162, 15, 22, 52, 7, 59, 38, 59, 195, 110, 216}},
    ResampleCase{"Hermite 6x5 to 3x2", "Hermite", 6, 5, {28, 46, 43, 184, 86, 157, 128, 108, 18, 81, 220, 201, 190, 227, 137, 18, 14, 186, 238, 163, 194, 216, 84, 90, 120, 118, 12, 90, 166, 88, 69, 184, 93, 228, 212, 186, 181, 185, 228, 82, 204, 236, 127, 250, 142, 255, 181, 232, 236, 179, 233, 249, 113, 166, 85, 137, 245, 158, 155, 208, 159, 106, 250, 187, 38, 174, 4, 97, 54, 30, 25, 139, 116, 54, 69, 136, 125, 107, 30, 216, 16, 29, 185, 184, 88, 127, 12, 42, 58, 34}, 3, 2, {162, 130, 152, 138, 158, 121, 156, 145, 164, 127, 134, 157, 108, 151, 139, 82, 85, 91}},
    ResampleCase{"Bell 3x3 to 4x6", "Bell", 3, 3, {168, 29, 10, 145, 40, 0, 90, 126, 137, 221, 186, 137, 39, 208, 250, 199, 176, 202, 124, 200, 85, 63, 254, 104, 150, 94, 251}, 4, 6, {166, 72, 47, 140, 78, 56, 119, 102, 94, 118, 131, 142, 168, 98, 72, 132, 104, 89, 114, 122, 123, 131, 142, 156, 170, 154, 123, 115, 162, 155, 104, 166, 183, 157, 161, 188, 159, 190, 140, 102, 201, 174, 98, 192, 205, 166, 161, 210, 136, 205, 120, 93, 220, 144, 95, 198, 186, 155, 141, 223, 117, 211, 99, 87, 229, 113, 94, 198, 165, 144, 122, 230}},
    ResampleCase{"Bell 6x5 to 3x2", "Bell", 6, 5, {68, 32, 130, 60, 253, 230, 241, 194, 107, 48, 249, 14, 199, 221, 1, 228, 136, 117, 52, 162, 15, 11, 13, 4, 195, 110, 216, 14, 113, 224, 253, 119, 176, 118, 112, 235, 148, 11, 213, 51, 95, 151, 61, 170, 216, 97, 155, 145, 255, 201, 17, 245, 124, 206, 212, 88, 187, 191, 44, 224, 55, 83, 201, 189, 250, 15, 240, 22, 157, 201, 87, 86, 116, 6, 102, 118, 207, 176, 180, 235, 137, 2, 196, 66, 105, 218, 28, 246, 186, 102}, 3, 2, {94, 104, 137, 124, 142, 138, 190, 139, 141, 123, 109, 160, 126, 154, 128, 193, 146, 110}},
    ResampleCase{"BSpline 3x3 to 4x6", "B-Spline", 3, 3, {185, 240, 246, 145, 213, 116, 228, 2, 209, 132, 121, 113, 5, 151, 154, 171, 72, 158, 11, 112, 129, 10, 78, 14, 237, 233, 151}, 4, 6, {145, 198, 178, 129, 187, 159, 143, 130, 156, 190, 53, 182, 133, 185, 168, 116, 177, 154, 130, 128, 154, 182, 60, 177, 106, 157, 145, 86, 155, 141, 105, 126, 147, 168, 82, 165, 75, 131, 123, 58, 132, 120, 89, 126, 130, 165, 116, 152, 45, 115, 107, 39, 115, 96, 88, 131, 106, 176, 155, 141, 24, 106, 97, 28, 104, 76, 92, 135, 85, 190, 187, 133}},
    ResampleCase{"BSpline 6x5 to 3x2", "B-Spline", 6, 5, {68, 32, 130, 60, 253, 230, 241, 194, 107, 48, 249, 14, 199, 221, 1, 228, 136, 117, 52, 162, 15, 11, 13, 4, 195, 110, 216, 14, 113, 224, 253, 119, 176, 118, 112, 235, 148, 11, 213, 51, 95, 151, 61, 170, 216, 97, 155, 145, 255, 201, 17, 245, 124, 206, 212, 88, 187, 191, 44, 224, 55, 83, 201, 189, 250, 15, 240, 22, 157, 201, 87, 86, 116, 6, 102, 118, 207, 176, 180, 235, 137, 2, 196, 66, 105, 218, 28, 246, 186, 102}, 3, 2, {100, 110, 141, 127, 141, 137, 184, 142, 134, 118, 115, 155, 130, 149, 131, 186, 148, 113}},
    ResampleCase{"Lanczos3 3x3 to 4x6", "Lanczos3", 3, 3, {68, 32, 130, 60, 253, 230, 241, 194, 107, 48, 249, 14, 199, 221, 1, 228, 136, 117, 52, 162, 15, 11, 13, 4, 195, 110, 216}, 4, 6, {68, 32, 130, 44, 174, 203, 111, 255, 208, 241, 194, 107, 62, 94, 99, 77, 202, 149, 152, 249, 159, 239, 180, 103, 52, 211, 38, 129, 240, 42, 218, 220, 66, 233, 150, 106, 46, 255, 0, 129, 218, 0, 215, 157, 16, 221, 125, 133, 48, 221, 1, 71, 140, 0, 140, 82, 30, 206, 113, 176, 52, 162, 15, 8, 60, 0, 58, 19, 63, 195, 110, 216}},
    ResampleCase{"Lanczos3 6x5 to 3x2", "Lanczos3", 6, 5, {68, 32, 130, 60, 253, 230, 241, 194, 107, 48, 249, 14, 199, 221, 1, 228, 136, 117, 52, 162, 15, 11, 13, 4, 195, 110, 216, 14, 113, 224, 253, 119, 176, 118, 112, 235, 148, 11, 213, 51, 95, 151, 61, 170, 216, 97, 155, 145, 255, 201, 17, 245, 124, 206, 212, 88, 187, 191, 44, 224, 55, 83, 201, 189, 250, 15, 240, 22, 157, 201, 87, 86, 116, 6, 102, 118, 207, 176, 180, 235, 137, 2, 196, 66, 105, 218, 28, 246, 186, 102}, 3, 2, {64, 82, 125, 121, 144, 144, 205, 126, 156, 140, 85, 183, 107, 170, 122, 214, 138, 95}},
    ResampleCase{"Mitchell 3x3 to 4x6", "Mitchell", 3, 3, {68, 32, 130, 60, 253, 230, 241, 194, 107, 48, 249, 14, 199, 221, 1, 228, 136, 117, 52, 162, 15, 11, 13, 4, 195, 110, 216}, 4, 6, {67, 78, 127, 67, 185, 177, 129, 236, 177, 230, 191, 114, 67, 127, 95, 92, 203, 129, 156, 228, 137, 230, 178, 110, 66, 208, 39, 129, 224, 43, 195, 205, 70, 228, 153, 110, 61, 229, 11, 122, 200, 0, 186, 162, 42, 218, 133, 129, 54, 190, 10, 71, 130, 0, 128, 98, 54, 201, 118, 167, 48, 151, 14, 26, 71, 1, 77, 48, 70, 187, 107, 199}},
    ResampleCase{"Mitchell 6x5 to 3x2", "Mitchell", 6, 5, {68, 32, 130, 60, 253, 230, 241, 194, 107, 48, 249, 14, 199, 221, 1, 228, 136, 117, 52, 162, 15, 11, 13, 4, 195, 110, 216, 14, 113, 224, 253, 119, 176, 118, 112, 235, 148, 11, 213, 51, 95, 151, 61, 170, 216, 97, 155, 145, 255, 201, 17, 245, 124, 206, 212, 88, 187, 191, 44, 224, 55, 83, 201, 189, 250, 15, 240, 22, 157, 201, 87, 86, 116, 6, 102, 118, 207, 176, 180, 235, 137, 2, 196, 66, 105, 218, 28, 246, 186, 102}, 3, 2, {83, 95, 130, 122, 144, 142, 197, 133, 149, 130, 98, 168, 119, 162, 127, 203, 144, 105}}
    ), [](const auto& info) { return RowName(info.param.name); });

struct GreyResampleCase {
  const char* name;
  // Chosen by kind here, while ResampleCase goes through the name, so both ways of reaching a
  // filter are exercised.
  FilterKind filter;
  std::vector<uint8_t> source;
  int32_t destWidth;
  std::vector<uint8_t> expected;
};
inline void PrintTo(const GreyResampleCase& c, std::ostream* os) { *os << c.name; }

// A suite of its own, because a GoogleTest fixture takes one parameter type.
class ResampleRow : public ::testing::TestWithParam<GreyResampleCase> {};

TEST_P(ResampleRow, GivesTheWorkedRow) {
  const GreyResampleCase& c = GetParam();
  Image destination = Image::Create(c.destWidth, 1);
  // Both pictures are one row high, so the vertical pass must leave the values as they are, and
  // the expected numbers describe the horizontal weights alone.
  ASSERT_TRUE(Resample(GreyRow(c.source), destination, FilterOf(c.filter)).ok());
  EXPECT_EQ(GreyValues(destination), c.expected);
}

// The box reduced from four to two covers three pixels: output 0 is (90 + 0 + 90) / 3 = 60 and
// output 1 is (180 + 30 + 30) / 3 = 80. For the B-spline, the second output at position 0.5 takes
// 0.479 x 240 = 115 from pixel 1 and another 0.021 x 240 = 5 from index -1, which mirrors to pixel
// 1 again, together 120.
INSTANTIATE_TEST_SUITE_P(HandWorked, ResampleRow, ::testing::Values(
    // Scale 2: the middle pixel lies halfway, 0.5 x 255 = 127.5 rounds to 128.
    GreyResampleCase{"triangle pair enlarged to three", FilterKind::Triangle, {0, 255}, 3, {0, 128, 255}},
    // The box holds -0.5 < x <= 0.5: at a half it takes the pixel to the left of the centre only.
    GreyResampleCase{"box at a half takes one side only", FilterKind::Box, {0, 255}, 3, {0, 0, 255}},
    // Scale 1/3: output 0 sits on pixel 0 and mirrors about it (pixel 1 counted twice); output 1
    // sits on pixel 3 and mirrors with the edge pixel repeated (pixel 3 counted twice).
    GreyResampleCase{"four reduced to two mirror unevenly", FilterKind::Box, {0, 90, 180, 30}, 2, {60, 80}},
    // Beyond the left edge index -1 reads pixel 1 (bright); beyond the right edge index 3 reads
    // pixel 2 (dark), so the left end keeps twice the brightness of the right end.
    GreyResampleCase{"edge pixels keep mirrored brightness", FilterKind::BSpline, {0, 240, 0}, 5, {80, 120, 160, 115, 40}},
    // Scale 1/2 and support 6: index -5 mirrors to 5, still beyond the right edge, so it reads
    // the edge pixel 2 (0) rather than mirroring again to pixel 0 (255).
    GreyResampleCase{"support wider than the picture clamps after one mirror", FilterKind::Lanczos3, {255, 0, 0}, 2, {131, 0}},
    GreyResampleCase{"same size box copies", FilterKind::Box, {7, 250, 3, 128}, 4, {7, 250, 3, 128}}
    ), [](const auto& info) { return RowName(info.param.name); });

// With a single source pixel the distance between first and last pixel is zero, so the ratio used
// for wider pictures cannot be formed. Every output must still be that one colour.
TEST(ResampleEdges, SinglePixelEnlargedIsUniform) {
  Image source = Image::Create(1, 1, PixelFormat::Bgr24, RGB(30, 20, 10));
  Image destination = Image::Create(3, 3);
  ASSERT_TRUE(Resample(source, destination, FilterOf(FilterKind::Triangle)).ok());
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(PlainColor(destination.Pixel(x, y)), RGB(30, 20, 10)) << x << "," << y;
}

// Tries zero width, zero height and both. The error must come before the destination is touched,
// which the copy taken beforehand shows.
TEST(ResampleEdges, SourceWithoutWidthOrHeightIsRefusedAndTheDestinationKept) {
  for (const auto& [w, h] : {std::pair{0, 3}, std::pair{3, 0}, std::pair{0, 0}}) {
    Image destination = Image::Create(2, 2, PixelFormat::Bgr24, RGB(1, 2, 3));
    const Image before = destination;
    const core::Status status = Resample(Image::Create(w, h), destination, FilterOf(FilterKind::Lanczos3));
    ASSERT_FALSE(status.ok()) << w << "x" << h;
    EXPECT_EQ(status.error().detail, "Source bitmap too small");
    EXPECT_EQ(destination, before);
  }
}

TEST(ResampleEdges, ThirtyTwoBitAndPaletteSourcesGiveTwentyFourBits) {
  Image source = Image::Create(2, 2, PixelFormat::Bgra32, RGB(9, 8, 7));
  source.SetPixel(1, 1, RGB(200, 100, 50));
  Image destination = Image::Create(2, 2, PixelFormat::Bgra32);
  // Gives the destination 32 bits and a palette of its own, so the checks below show that Resample
  // replaces the format and clears the palette rather than keeping what it found.
  destination.palette = {RGB(1, 1, 1)};
  ASSERT_TRUE(Resample(source, destination, FilterOf(FilterKind::Box)).ok());
  EXPECT_EQ(destination.format, PixelFormat::Bgr24);
  EXPECT_TRUE(destination.palette.empty());
  // Twelve bytes for four pixels: three per pixel in the order blue, green, red, with the fourth
  // byte of the source gone. A box at equal size copies, so the colours are unchanged.
  EXPECT_EQ(destination.pixels, (std::vector<uint8_t>{7, 8, 9, 7, 8, 9, 7, 8, 9, 50, 100, 200}));
}

struct KernelCase {
  const char* name;
  FilterKind filter;
  const char* tableName;
  // How far the kernel reaches to either side of its centre, in source pixels when enlarging. The
  // samples include points at or beyond it, where the value is 0 except at the box's closed end.
  float width;
  std::vector<std::pair<float, float>> samples;  // x, f(x)
};
inline void PrintTo(const KernelCase& c, std::ostream* os) { *os << c.name; }

// Checks the kernels directly, so that a wrong byte in a resampling case can be traced to the
// weights or to the edge handling.
class KernelValues : public ::testing::TestWithParam<KernelCase> {};

TEST_P(KernelValues, FollowTheFilterTable) {
  const KernelCase& c = GetParam();
  const ResampleFilter& filter = FilterOf(c.filter);
  EXPECT_STREQ(filter.name, c.tableName);
  EXPECT_EQ(filter.width, c.width);
  // Compares addresses, not contents: lookup by name and by kind must lead to the same table
  // entry.
  EXPECT_EQ(FindResampleFilter(c.tableName), &filter);
  for (const auto& [x, fx] : c.samples) EXPECT_NEAR(filter.kernel(x), fx, 2e-6) << "x = " << x;
}

// The box is 1 at 0.5 and 0 at -0.5, so a pixel exactly on the border counts on one side only.
// Hermite at 0.25 is 2 x 0.015625 - 3 x 0.0625 + 1 = 0.84375. Bell, B-Spline and Mitchell sum to 1
// over whole steps: for Bell 0.125 + 0.75 + 0.125.
INSTANTIATE_TEST_SUITE_P(HandWorked, KernelValues, ::testing::Values(
    KernelCase{"box", FilterKind::Box, "Box", 0.5f, {{0.f, 1.f}, {0.5f, 1.f}, {-0.5f, 0.f}, {-0.49f, 1.f}, {0.51f, 0.f}}},
    KernelCase{"triangle", FilterKind::Triangle, "Triangle", 1.f, {{0.f, 1.f}, {0.25f, 0.75f}, {-0.25f, 0.75f}, {1.f, 0.f}, {-1.5f, 0.f}}},
    KernelCase{"hermite", FilterKind::Hermite, "Hermite", 1.f, {{0.f, 1.f}, {0.5f, 0.5f}, {-0.25f, 0.84375f}, {1.f, 0.f}}},
    KernelCase{"bell", FilterKind::Bell, "Bell", 1.5f, {{0.f, 0.75f}, {0.25f, 0.6875f}, {-0.5f, 0.5f}, {1.f, 0.125f}, {1.5f, 0.f}}},
    KernelCase{"b spline", FilterKind::BSpline, "B-Spline", 2.f, {{0.f, 2.f / 3.f}, {0.5f, 0.4791667f}, {-1.f, 1.f / 6.f}, {1.5f, 0.0208333f}, {2.f, 0.f}}},
    KernelCase{"lanczos3", FilterKind::Lanczos3, "Lanczos3", 3.f, {{0.f, 1.f}, {0.5f, 0.6079271f}, {-1.f, 0.f}, {1.5f, -0.1350949f}, {3.f, 0.f}}},
    KernelCase{"mitchell", FilterKind::Mitchell, "Mitchell", 2.f, {{0.f, 0.8888889f}, {-1.f, 0.0555556f}, {1.5f, -0.0347222f}, {2.f, 0.f}}}
    ), [](const auto& info) { return RowName(info.param.name); });

// An unknown name gives null rather than a default filter, and the case of the letters counts:
// "Box" exists, "box" does not.
TEST(ResampleEdges, UnknownFilterNameFindsNothing) {
  EXPECT_EQ(FindResampleFilter("Gaussian"), nullptr);
  EXPECT_EQ(FindResampleFilter("box"), nullptr);
}

// ---- The optimizer's texts ----

struct DownloadCase {
  const char* name;
  int64_t bytes;
  std::string at144;
  std::string at288;
};
inline void PrintTo(const DownloadCase& c, std::ostream* os) { *os << c.name; }

// One size is checked at both speeds in the same test, so each row of the table needs two texts.
class DownloadTimes : public ::testing::TestWithParam<DownloadCase> {};

TEST_P(DownloadTimes, ShowMinutesOnlyWhenThereAreAny) {
  const DownloadCase& c = GetParam();
  EXPECT_EQ(DownloadTimeText(c.bytes, BytesPerSecond144), c.at144);
  EXPECT_EQ(DownloadTimeText(c.bytes, BytesPerSecond288), c.at288);
}

// The table fixes the speeds: 98280 bytes in 60 s is 1638 bytes a second, and the second column
// follows from 3480. Minutes are cut to whole ones before the seconds are rounded, so 59.96 s
// reads "60.0 secs." and not "1 min 0.0 secs.". There are no hours: 5896800 / 1638 = 3600 s is
// shown as 60 min.
INSTANTIATE_TEST_SUITE_P(HandWorked, DownloadTimes, ::testing::Values(
    DownloadCase{"empty file", 0, "0.0 secs.", "0.0 secs."},
    DownloadCase{"under a tenth of a second", 100, "0.1 secs.", "0.0 secs."},  // 0.061 s, 0.029 s
    DownloadCase{"thirty thousand bytes", 30000, "18.3 secs.", "8.6 secs."},   // 18.315 s, 8.621 s
    DownloadCase{"two hundred thousand bytes", 200000, "2 min 2.1 secs.", "57.5 secs."},  // 122.10 s, 57.47 s
    DownloadCase{"exactly one minute", 98280, "1 min 0.0 secs.", "28.2 secs."},  // 60 s, 28.24 s
    // 59.96 s has no whole minute; the seconds round up in the text only.
    DownloadCase{"just under a minute", 98215, "60.0 secs.", "28.2 secs."},
    DownloadCase{"a megabyte", 1000000, "10 min 10.5 secs.", "4 min 47.4 secs."},  // 610.50 s, 287.36 s
    DownloadCase{"an hour at the slow modem", 5896800, "60 min 0.0 secs.", "28 min 14.5 secs."}
    ), [](const auto& info) { return RowName(info.param.name); });

struct SizeTextCase {
  const char* name;
  int64_t source, converted;
  // Text and colour are compared together, so a right number in the wrong colour fails as well.
  SizeText expected;
};
inline void PrintTo(const SizeTextCase& c, std::ostream* os) { *os << c.name; }

class ConvertedSizeText : public ::testing::TestWithParam<SizeTextCase> {};

TEST_P(ConvertedSizeText, ShowsTheReductionInBlackOrTheSizeInRed) {
  const SizeTextCase& c = GetParam();
  EXPECT_EQ(NewSizeText(c.source, c.converted), c.expected);
}

// The percentage is the saving, rounded to the nearest whole: from 3 bytes to 1 saves 66.7, shown
// as 67. The colour depends on the byte counts, not on the percentage, so saving one byte of
// 100000 shows 0% and is still black, while an equal size is red and has no percentage.
INSTANTIATE_TEST_SUITE_P(HandWorked, ConvertedSizeText, ::testing::Values(
    SizeTextCase{"sixty percent smaller", 100000, 40000, {"40000 (60% reduction)", TextColor::Black}},
    SizeTextCase{"two thirds rounds up", 3, 1, {"1 (67% reduction)", TextColor::Black}},
    SizeTextCase{"one third rounds down", 3, 2, {"2 (33% reduction)", TextColor::Black}},
    SizeTextCase{"a byte less is still smaller", 100000, 99999, {"99999 (0% reduction)", TextColor::Black}},
    SizeTextCase{"nothing left", 5000, 0, {"0 (100% reduction)", TextColor::Black}},
    SizeTextCase{"same size is red", 100000, 100000, {"100000", TextColor::Red}},
    SizeTextCase{"larger is red", 100000, 140000, {"140000", TextColor::Red}}
    ), [](const auto& info) { return RowName(info.param.name); });

TEST(OptimizerTexts, SizesFramesAndCounts) {
  EXPECT_EQ(DimensionsText(300, 200), "300(w) x 200(h)");
  EXPECT_EQ(ResizeText(300, 200, 150, 100), "( 300 x 200 ) -> ( 150 x 100 )");
  // The number is filled with zeros to four digits but never cut, so 12345 keeps its fifth digit.
  EXPECT_EQ(FrameText(7), "Frame:0007");
  EXPECT_EQ(FrameText(12345), "Frame:12345");
  EXPECT_EQ(FrameCountText(3), "( 3 frames )");
}

// ---- Target sizes ----

struct PresetCase {
  const char* name;
  int32_t width, height;
  // The text as typed or picked, which need not be a number. shownEntry is what the field holds
  // afterwards, so the two differ when the text was replaced by "100".
  const char* entry;
  TargetSize expected;
  const char* shownEntry;
};
inline void PrintTo(const PresetCase& c, std::ostream* os) { *os << c.name; }

class Presets : public ::testing::TestWithParam<PresetCase> {};

TEST_P(Presets, ScaleBothSidesAndRound) {
  const PresetCase& c = GetParam();
  // The size and the corrected entry come back together; a caller that used only the size would
  // leave the unreadable text on show.
  const PresetResult r = PresetSize(c.width, c.height, c.entry);
  EXPECT_EQ(r.size, c.expected);
  EXPECT_EQ(r.entry, c.shownEntry);
}

// Each side is scaled, rounded and then held between 1 and 9999 on its own. 3 x 10% = 0.3 would
// round to 0 and becomes 1; 5000 x 300% = 15000 becomes 9999 while the height still triples to
// 120, so at the limit the proportions are not kept.
INSTANTIATE_TEST_SUITE_P(HandWorked, Presets, ::testing::Values(
    PresetCase{"half", 300, 200, "50", {150, 100}, "50"},
    PresetCase{"a third", 300, 200, "33", {99, 66}, "33"},
    PresetCase{"three quarters rounds up", 301, 201, "75", {226, 151}, "75"},  // 225.75, 150.75
    PresetCase{"a tenth rounds down", 333, 124, "10", {33, 12}, "10"},          // 33.3, 12.4
    PresetCase{"three times", 120, 45, "300", {360, 135}, "300"},
    PresetCase{"unreadable counts as a hundred", 300, 200, "half", {300, 200}, "100"},
    PresetCase{"empty counts as a hundred", 64, 48, "", {64, 48}, "100"},
    PresetCase{"never below one pixel", 3, 3, "10", {1, 1}, "10"},
    PresetCase{"never beyond the field", 5000, 40, "300", {9999, 120}, "300"}
    ), [](const auto& info) { return RowName(info.param.name); });

// The first two arguments are the original width and height, the third is the new other side.
// Height for width 151 is 200 x 151 / 300 = 100.67, so 101; width for height 34 is 300 x 34 / 200
// = 51 exactly.
TEST(TargetSizeRules, ProportionalSidesRoundToTheNearestPixel) {
  EXPECT_EQ(ProportionalHeight(300, 200, 150), 100);
  EXPECT_EQ(ProportionalHeight(300, 200, 151), 101);  // 100.67
  EXPECT_EQ(ProportionalHeight(300, 200, 152), 101);  // 101.33
  EXPECT_EQ(ProportionalWidth(300, 200, 50), 75);
  EXPECT_EQ(ProportionalWidth(300, 200, 34), 51);
  EXPECT_EQ(ProportionalWidth(200, 300, 100), 67);  // 66.67
}

// Width and height fall back to 32 independently, and an empty value counts like a missing one.
// The same Settings object is asked each time, so it has to notice what is written to the store
// after it was made.
TEST(TargetSizeRules, ThumbnailTakesTheConfiguredSidesOr32) {
  corvina::testing::TempDir dir;
  core::SettingsStore store(dir.File("corvina.ini"));
  core::Settings settings(store);
  EXPECT_EQ(ThumbnailSize(settings), (TargetSize{32, 32}));
  ASSERT_TRUE(store.WriteSetting("Config", "Thumbnail width", "64").ok());
  ASSERT_TRUE(store.WriteSetting("Config", "Thumbnail height", "").ok());
  EXPECT_EQ(ThumbnailSize(settings), (TargetSize{64, 32}));
  ASSERT_TRUE(store.WriteSetting("Config", "Thumbnail width", "").ok());
  ASSERT_TRUE(store.WriteSetting("Config", "Thumbnail height", "40").ok());
  EXPECT_EQ(ThumbnailSize(settings), (TargetSize{32, 40}));
}

// ---- Animated GIFs, built byte by byte ----

void Put16(std::string& s, uint32_t v) {
  // GIF, BMP, PCX and TGA all store numbers with the low byte first, so the writers below share
  // this helper and Put32.
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
// The order of BMP and TGA pixels and palettes; GIF and PCX need PutRgb. Swapping the two would
// exchange red and blue without changing the length of the file.
void PutBgr(std::string& s, Color c) {
  s.push_back(static_cast<char>(core::BlueOf(c)));
  s.push_back(static_cast<char>(core::GreenOf(c)));
  s.push_back(static_cast<char>(core::RedOf(c)));
}
void PutRgb(std::string& s, Color c) {
  s.push_back(static_cast<char>(core::RedOf(c)));
  s.push_back(static_cast<char>(core::GreenOf(c)));
  s.push_back(static_cast<char>(core::BlueOf(c)));
}

struct GifFrameLayout {
  // Position and size within the GIF's screen. A frame may be smaller than the screen, and indices
  // must then hold width x height values of the frame, not of the screen.
  int32_t left, top, width, height;
  std::vector<uint8_t> indices;  // 0..3, rows top to bottom
  // A negative value means no transparent colour; 0 is a valid index, so it cannot serve as the
  // mark.
  int transparentIndex = -1;
  bool interlaced = false;  // indices are then given in the file's row order
};

// LZW with 2-bit colours and 3-bit codes: a clear code before every pair of pixels keeps the
// table from ever needing wider codes.
std::string LzwData(const std::vector<uint8_t>& indices) {
  // Pixels {0, 2, 2, 0} give the codes 4 0 2 4 2 0 5, 21 bits in all, which pack to 84 28 14. The
  // result is 02 03 84 28 14 00: code size, block length, data, end.
  std::vector<uint8_t> codes;
  for (size_t i = 0; i < indices.size(); ++i) {
    // Code 4 clears the table. Two pixels after a clear add just one entry, 6, so the limit of
    // 3-bit codes at 8 is never reached.
    if (i % 2 == 0) codes.push_back(4);
    codes.push_back(indices[i]);
  }
  // Code 5 ends the data; 4 and 5 follow directly after the four colour codes.
  codes.push_back(5);
  std::string bytes;
  uint32_t acc = 0;
  int bits = 0;
  for (uint8_t code : codes) {
    // Codes fill each byte from its lowest bit, so a new code goes above the bits still waiting,
    // and full bytes leave from the bottom.
    acc |= static_cast<uint32_t>(code) << bits;
    bits += 3;
    while (bits >= 8) {
      bytes.push_back(static_cast<char>(acc & 0xFF));
      acc >>= 8;
      bits -= 8;
    }
  }
  // The last codes seldom end on a byte boundary; without this the end code could be lost.
  if (bits > 0) bytes.push_back(static_cast<char>(acc & 0xFF));
  // The data starts with the number of bits per colour, from which a decoder derives the first
  // code width, 2 + 1 = 3.
  std::string out(1, '\x02');
  // GIF data travels in blocks of at most 255 bytes, each with its length in front. The empty
  // block after the loop tells the reader that the frame is over.
  for (size_t i = 0; i < bytes.size(); i += 255) {
    const size_t n = std::min<size_t>(255, bytes.size() - i);
    out.push_back(static_cast<char>(n));
    out += bytes.substr(i, n);
  }
  out.push_back('\0');
  return out;
}

// palette4 must have exactly four colours, because the flags byte announces a table of that size
// and a reader takes the next 12 bytes as colours. backgroundIndex only matters where a frame
// leaves part of the screen uncovered.
std::string GifFile(int32_t width, int32_t height, const std::vector<Color>& palette4,
                    const std::vector<GifFrameLayout>& frames, int backgroundIndex = 0) {
  std::string s = "GIF89a";
  Put16(s, static_cast<uint32_t>(width));
  Put16(s, static_cast<uint32_t>(height));
  s.push_back(static_cast<char>(0xF1));  // global table of 4 colours
  s.push_back(static_cast<char>(backgroundIndex));
  s.push_back('\0');
  for (Color c : palette4) PutRgb(s, c);
  for (const GifFrameLayout& f : frames) {
    // A control block precedes every frame, even one without transparency, and applies to the
    // frame that follows. Zero bytes are pushed one by one, since appending a string literal would
    // stop at them.
    s += "\x21\xF9\x04";
    s.push_back(static_cast<char>(f.transparentIndex >= 0 ? 0x09 : 0x08));  // disposal 2
    Put16(s, 10);
    // The index is written as 0 when there is none; bit 0 of the flags above tells a reader
    // whether to use it.
    s.push_back(static_cast<char>(f.transparentIndex >= 0 ? f.transparentIndex : 0));
    s.push_back('\0');
    s.push_back('\x2C');
    Put16(s, static_cast<uint32_t>(f.left));
    Put16(s, static_cast<uint32_t>(f.top));
    Put16(s, static_cast<uint32_t>(f.width));
    Put16(s, static_cast<uint32_t>(f.height));
    // The flag only announces the row order; the indices are written as given, so the caller has
    // to supply them already interlaced.
    s.push_back(f.interlaced ? '\x40' : '\0');
    s += LzwData(f.indices);
  }
  s.push_back('\x3B');
  return s;
}

// Index 0 is red, 1 green, 2 blue and 3 white. All are far apart, so a mixed-up index shows
// clearly in a failed comparison.
const std::vector<Color> kGifPalette = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};

// Turns indices into the colours a decoder should deliver. Each index must be below the palette's
// size, as the access is not checked.
std::vector<Color> Colours(const std::vector<uint8_t>& indices, const std::vector<Color>& palette) {
  std::vector<Color> out;
  for (uint8_t i : indices) out.push_back(palette[i]);
  return out;
}

// The size is asserted first, because expected is addressed with width and a picture of another
// size would compare the wrong pixels. Colours are compared without the flag byte. As in
// WriteFile, a failed ASSERT ends this helper and not the test.
void ExpectPixels(const Image& image, int32_t width, int32_t height, const std::vector<Color>& expected) {
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      EXPECT_EQ(PlainColor(image.Pixel(x, y)), expected[static_cast<size_t>(y * width + x)]) << "pixel " << x << "," << y;
}

// Every test of this fixture opens the same three-frame file afresh, so a change one of them makes
// to its source does not reach the others.
class AnimatedGif : public ::testing::Test {
 protected:
  void SetUp() override {
    m_path = m_dir.File("spin.GIF");
    // The three frames differ in what matters to the tests: the first fills the 4 x 2 screen and
    // has no transparent colour, the second is 2 x 2 at (1, 0) with white transparent, the third
    // fills the screen with green transparent. The extension in capitals must be recognised too.
    WriteFile(m_path, GifFile(4, 2, kGifPalette,
                              {{0, 0, 4, 2, {0, 1, 2, 3, 3, 2, 1, 0}},
                               {1, 0, 2, 2, {2, 3, 3, 0}, 3},
                               {0, 0, 4, 2, {1, 1, 0, 0, 2, 2, 1, 1}, 1}}));
  }
  corvina::testing::TempDir m_dir;
  std::string m_path;
};

TEST_F(AnimatedGif, OpensWithEveryFrameAndTheFirstShown) {
  auto source = OpenOptimizerSource(m_path);
  ASSERT_TRUE(source.ok()) << source.error().Message();
  EXPECT_TRUE(source->isGif);
  ASSERT_EQ(source->frames.size(), 3u);
  EXPECT_EQ(source->framesText, "( 3 frames )");
  ExpectPixels(source->picture, 4, 2, Colours({0, 1, 2, 3, 3, 2, 1, 0}, kGifPalette));
  EXPECT_EQ(source->dimsText, "4(w) x 2(h)");
  EXPECT_FALSE(source->frames[0].transparent.has_value());
  // The transparent colour is given as a colour, looked up in the palette: index 3 is white.
  EXPECT_EQ(source->frames[1].transparent, RGB(255, 255, 255));
  EXPECT_EQ(source->frames[2].transparent, RGB(0, 255, 0));

  // The target equals the picture's size, so resampling starts switched off. Transparency follows
  // the first frame alone, although the later two have it, and the colour then stays at white.
  const OptimizerSettings s = InitialSettings(*source, {4, 2});
  EXPECT_EQ(s.format, OutputFormat::Gif);
  EXPECT_FALSE(s.resample);
  EXPECT_FALSE(s.useTransparent);  // the first frame has no transparent colour
  EXPECT_EQ(PlainColor(s.transparentColor), RGB(255, 255, 255));
  EXPECT_TRUE(s.interlaced);
}

TEST_F(AnimatedGif, SelectingAFrameShowsItWithItsTransparentColour) {
  auto source = OpenOptimizerSource(m_path);
  ASSERT_TRUE(source.ok());
  // SelectFrame counts from 1, like the label, while source->frames counts from 0: frame 2 here is
  // frames[1].
  const FrameView second = SelectFrame(*source, 2);
  EXPECT_EQ(second.label, "Frame:0002");
  EXPECT_EQ(second.transparent, RGB(255, 255, 255));
  // The frame's own 2 x 2 pixels, not laid onto the screen, and with the transparent index 3 still
  // shown as white.
  ExpectPixels(second.picture, 2, 2, Colours({2, 3, 3, 0}, kGifPalette));
  const FrameView third = SelectFrame(*source, 3);
  EXPECT_EQ(third.label, "Frame:0003");
  EXPECT_EQ(third.transparent, RGB(0, 255, 0));
  const FrameView first = SelectFrame(*source, 1);
  EXPECT_FALSE(first.transparent.has_value());
  EXPECT_EQ(first.label, "Frame:0001");
}

TEST_F(AnimatedGif, AnalysisConvertsTheFrameShown) {
  auto source = OpenOptimizerSource(m_path);
  ASSERT_TRUE(source.ok());
  OptimizerSettings s = InitialSettings(*source, {2, 2});
  // The frame must be set before Analyse, which converts that frame instead of the picture opened
  // first.
  s.frame = 2;
  s.interlaced = false;
  auto result = Analyse(*source, s, m_dir.Path());
  ASSERT_TRUE(result.ok()) << result.error().Message();
  EXPECT_FALSE(result->gifRefused);
  EXPECT_EQ(result->format, OutputFormat::Gif);
  // The working file has a fixed name in the given folder, and its extension follows the format
  // actually written.
  EXPECT_EQ(std::filesystem::path(result->workingFile).filename(), "~$$$.gif");
  ExpectPixels(result->converted, 2, 2, Colours({2, 3, 3, 0}, kGifPalette));
  EXPECT_EQ(result->resizeText, "( 2 x 2 ) -> ( 2 x 2 )");  // the frame shown is the source
}

TEST(GifSource, TransparentFirstFrameChecksTransparencyAndSingleFrameShowsNoCount) {
  corvina::testing::TempDir dir;
  const std::string path = dir.File("dot.gif");
  WriteFile(path, GifFile(2, 2, kGifPalette, {{0, 0, 2, 2, {0, 2, 2, 0}, 2}}));
  auto source = OpenOptimizerSource(path);
  ASSERT_TRUE(source.ok()) << source.error().Message();
  // The count appears only for more than one frame; here the text is empty rather than "( 1 frames
  // )".
  EXPECT_EQ(source->framesText, "");
  const OptimizerSettings s = InitialSettings(*source, {2, 2});
  EXPECT_EQ(s.format, OutputFormat::Gif);
  // Now the first frame has a transparent colour, so the option starts switched on with index 2,
  // blue.
  EXPECT_TRUE(s.useTransparent);
  EXPECT_EQ(PlainColor(s.transparentColor), RGB(0, 0, 255));

  const auto loaded = LoadImageFile(path);
  ASSERT_TRUE(loaded.has_value());
  // The plain loader keeps transparent pixels in their palette colour; they are not replaced by
  // anything else.
  ExpectPixels(*loaded, 2, 2, Colours({0, 2, 2, 0}, kGifPalette));
}

TEST(GifSource, InterlacedRowsComeBackInPictureOrder) {
  // Five rows are stored as 0, 4 (pass 1 and 2 share nothing else), 2, then 1 and 3.
  const std::vector<uint8_t> stored = {0, 0, 3, 3, 2, 2, 1, 1, 1, 3};
  // The passes take row 0, then 4, then 2, then 1 and 3. The stored pairs 00 33 22 11 13 therefore
  // belong to rows 0, 4, 2, 1, 3, and picture order is 00 11 22 13 33. Rows 1 and 3 differ, so
  // exchanging them would be noticed.
  auto gif = DecodeGif(GifFile(2, 5, kGifPalette, {{0, 0, 2, 5, stored, -1, true}}));
  ASSERT_TRUE(gif.ok()) << gif.error().Message();
  ExpectPixels(gif->frames.at(0).image, 2, 5, Colours({0, 0, 1, 1, 2, 2, 1, 3, 3, 3}, kGifPalette));
}

TEST(GifSource, FirstFrameSmallerThanTheScreenShowsTransparentOrBackgroundAround) {
  // Background index 2 (blue); a 1 x 1 frame at (1, 1) of a 3 x 2 screen.
  const std::string plain = GifFile(3, 2, kGifPalette, {{1, 1, 1, 1, {0}}}, 2);
  auto opaque = DecodeImage(plain, ".gif");
  ASSERT_TRUE(opaque.ok()) << opaque.error().Message();
  const Color b = RGB(0, 0, 255), r = RGB(255, 0, 0), g = RGB(0, 255, 0);
  // Without a transparent colour the five uncovered pixels take the background index, here blue.
  ExpectPixels(*opaque, 3, 2, {b, b, b, b, r, b});
  // With transparent index 1 the uncovered pixels take that colour, green, and the background
  // index 2 is passed over.
  const std::string seeThrough = GifFile(3, 2, kGifPalette, {{1, 1, 1, 1, {0}, 1}}, 2);
  auto clear = DecodeImage(seeThrough, ".GIF");
  ASSERT_TRUE(clear.ok());
  ExpectPixels(*clear, 3, 2, {g, g, g, g, r, g});
}

// ---- Conversion and the fallback beyond 256 colours ----

Image DistinctColours(int32_t width, int32_t height) {
  // The pixel number is split over red and green, so no colour repeats up to 65536 pixels. Pixel
  // 299 of a 20 x 15 picture has red 43 and green 1, as 256 + 43 = 299.
  Image image = Image::Create(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const int i = y * width + x;
      image.SetPixel(x, y, RGB(static_cast<uint8_t>(i & 0xFF), static_cast<uint8_t>(i >> 8), 77));
    }
  return image;
}

TEST(Conversion, GifOfMoreThan256ColoursFallsBackToJpeg) {
  corvina::testing::TempDir dir;
  const std::string path = dir.File("photo.bmp");
  WriteFile(path, EncodeBmp(DistinctColours(20, 15)));  // 300 colours
  auto source = OpenOptimizerSource(path);
  ASSERT_TRUE(source.ok());
  OptimizerSettings s = InitialSettings(*source, {20, 15});
  // A bitmap starts out as JPEG, so GIF has to be asked for explicitly to reach the refusal.
  EXPECT_EQ(s.format, OutputFormat::Jpeg);
  s.format = OutputFormat::Gif;
  // Resampling would mix neighbouring colours and change their number, so it is kept out of the
  // way here.
  s.resample = false;
  auto result = Analyse(*source, s, dir.Path());
  ASSERT_TRUE(result.ok()) << result.error().Message();
  // A refused GIF is not an error: the result is ok, and gifRefused together with format tells the
  // caller that a JPEG was written instead.
  EXPECT_TRUE(result->gifRefused);
  EXPECT_EQ(result->format, OutputFormat::Jpeg);
  EXPECT_EQ(result->statusText, "Can't convert to GIF : more than 256 colors");
  EXPECT_EQ(result->messageText, "Can't convert to GIF : more than 256 colors. Try converting to Jpeg");
  EXPECT_EQ(std::filesystem::path(result->workingFile).filename(), "~$$$.jpg");
  EXPECT_TRUE(std::filesystem::exists(result->workingFile));
  EXPECT_EQ(result->converted.width, 20);
  EXPECT_EQ(result->converted.height, 15);
  // The size and the texts derived from it must describe the JPEG that was written, not the GIF
  // that was asked for.
  EXPECT_EQ(result->newSize, static_cast<int64_t>(std::filesystem::file_size(result->workingFile)));
  EXPECT_EQ(result->sizeText, NewSizeText(source->fileSize, result->newSize));
  EXPECT_EQ(result->time144, DownloadTimeText(result->newSize, BytesPerSecond144));
  EXPECT_EQ(result->time288, DownloadTimeText(result->newSize, BytesPerSecond288));
}

// The other side of the limit: 16 x 16 gives exactly 256 colours, which still fit a GIF palette,
// so each pixel must come back unchanged.
TEST(Conversion, Exactly256ColoursStayGifAndLossless) {
  corvina::testing::TempDir dir;
  const std::string path = dir.File("chart.bmp");
  const Image picture = DistinctColours(16, 16);
  WriteFile(path, EncodeBmp(picture));
  auto source = OpenOptimizerSource(path);
  ASSERT_TRUE(source.ok());
  OptimizerSettings s = InitialSettings(*source, {16, 16});
  s.format = OutputFormat::Gif;
  s.resample = false;
  auto result = Analyse(*source, s, dir.Path());
  ASSERT_TRUE(result.ok()) << result.error().Message();
  EXPECT_FALSE(result->gifRefused);
  EXPECT_EQ(result->format, OutputFormat::Gif);
  EXPECT_EQ(result->statusText, "");
  ASSERT_EQ(result->converted.width, 16);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) EXPECT_EQ(PlainColor(result->converted.Pixel(x, y)), picture.Pixel(x, y));
}

TEST(Conversion, TransparentColourIsTheNearestOfThePicture) {
  corvina::testing::TempDir dir;
  const std::string path = dir.File("flag.bmp");
  Image picture = Image::Create(4, 1, PixelFormat::Bgr24, RGB(250, 250, 250));
  // Black and a near white are the only colours in the picture, so the pure white asked for below
  // is not among them.
  picture.SetPixel(0, 0, RGB(0, 0, 0));
  WriteFile(path, EncodeBmp(picture));
  auto source = OpenOptimizerSource(path);
  ASSERT_TRUE(source.ok());
  OptimizerSettings s = InitialSettings(*source, {4, 1});
  s.format = OutputFormat::Gif;
  s.resample = false;
  s.useTransparent = true;
  // White is 5 away from 250 in each channel and 255 away from black, so the grey of 250 becomes
  // the transparent colour. An exact match is not required.
  s.transparentColor = 0xFFFFFF;
  auto result = Analyse(*source, s, dir.Path());
  ASSERT_TRUE(result.ok()) << result.error().Message();
  // Read back from the file, since the transparent index is a property of the file and not of the
  // decoded pixels.
  auto gif = DecodeGif(ReadBytes(result->workingFile));
  ASSERT_TRUE(gif.ok());
  EXPECT_EQ(gif->frames.at(0).transparent, RGB(250, 250, 250));
}

// The flags byte of the first image descriptor, found by walking past the global colour table
// and the extension blocks.
std::optional<uint8_t> FirstDescriptorFlags(const std::string& gif) {
  // Signature and screen description take 6 + 7 = 13 bytes, and byte 10 holds the flags. The
  // caller must pass at least 11 bytes, as that byte is read straight away.
  size_t at = 13;
  // The low three bits n stand for 2 to the power n + 1 colours of 3 bytes each: n = 1 gives 3 <<
  // 2 = 12 bytes to skip.
  if (static_cast<uint8_t>(gif[10]) & 0x80) at += 3u << ((static_cast<uint8_t>(gif[10]) & 7) + 1);
  while (at < gif.size()) {
    const auto tag = static_cast<uint8_t>(gif[at]);
    // The flags follow the tag and four 16-bit numbers for position and size, so they lie 9 bytes
    // after the tag.
    if (tag == 0x2C) return at + 9 < gif.size() ? std::optional<uint8_t>(static_cast<uint8_t>(gif[at + 9])) : std::nullopt;
    if (tag != 0x21) return std::nullopt;
    // Skips the extension's tag and label. Then each block is passed by its length plus the length
    // byte itself, until a length of zero.
    at += 2;
    while (at < gif.size() && gif[at] != 0) at += 1 + static_cast<uint8_t>(gif[at]);
    // Steps over that zero, so that the loop resumes at the next tag.
    ++at;
  }
  return std::nullopt;
}

// All four combinations run on the same source, so neither option may depend on the other or leave
// something behind for the next round.
TEST(Conversion, InterlaceAndTransparencyReachTheGifFile) {
  corvina::testing::TempDir dir;
  const std::string path = dir.File("plan.bmp");
  Image picture = Image::Create(6, 9, PixelFormat::Bgr24, RGB(255, 255, 255));
  // One dark pixel off the centre makes the rows distinguishable. Nine rows stored interlaced come
  // in the order 0 8 4 2 6 1 3 5 7, so a reader or writer that missed the reordering would move
  // the pixel out of row 3.
  picture.SetPixel(2, 3, RGB(9, 9, 9));
  WriteFile(path, EncodeBmp(picture));
  std::vector<Color> expected;
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 6; ++x) expected.push_back(picture.Pixel(x, y));
  auto source = OpenOptimizerSource(path);
  ASSERT_TRUE(source.ok());
  for (const bool interlaced : {true, false})
    for (const bool transparent : {true, false}) {
      OptimizerSettings s = InitialSettings(*source, {6, 9});
      s.format = OutputFormat::Gif;
      s.resample = false;
      s.interlaced = interlaced;
      s.useTransparent = transparent;
      auto result = Analyse(*source, s, dir.Path());
      ASSERT_TRUE(result.ok()) << result.error().Message();
      const std::string bytes = ReadBytes(result->workingFile);
      // The raw byte is looked at because a decoder hides interlacing: the pixels come out the
      // same either way.
      const auto flags = FirstDescriptorFlags(bytes);
      ASSERT_TRUE(flags.has_value());
      EXPECT_EQ((*flags & 0x40) != 0, interlaced);
      auto gif = DecodeGif(bytes);
      ASSERT_TRUE(gif.ok());
      EXPECT_EQ(gif->frames.size(), 1u);
      EXPECT_EQ(gif->frames[0].left, 0);
      EXPECT_EQ(gif->frames[0].top, 0);
      // White occurs in the picture, so the nearest colour is white itself and the comparison can
      // be exact.
      EXPECT_EQ(gif->frames[0].transparent, transparent ? std::optional<Color>(RGB(255, 255, 255)) : std::nullopt);
      ExpectPixels(result->converted, 6, 9, expected);
    }
}

// Looks for 0xFF followed by the marker anywhere in the file. Within compressed JPEG data an 0xFF
// byte is followed by 0 or a restart marker, so the picture data cannot imitate the frame markers
// asked for here.
bool HasMarker(const std::string& jpeg, uint8_t marker) {
  for (size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (static_cast<uint8_t>(jpeg[i]) == 0xFF && static_cast<uint8_t>(jpeg[i + 1]) == marker) return true;
  return false;
}

TEST(Conversion, ProgressiveAndQualityReachTheJpegFile) {
  corvina::testing::TempDir dir;
  const std::string path = dir.File("photo.bmp");
  WriteFile(path, EncodeBmp(DistinctColours(48, 40)));
  auto source = OpenOptimizerSource(path);
  ASSERT_TRUE(source.ok());
  OptimizerSettings s = InitialSettings(*source, {48, 40});
  EXPECT_TRUE(s.progressive);
  EXPECT_EQ(s.quality, 100);
  // Filled in loop order: progressive at quality 100 and 10, then not progressive at 100 and 10.
  // The comparisons after the loop pair 1 with 0 and 3 with 2, so changing the loops means
  // changing those indices.
  std::vector<int64_t> sizes;
  for (const bool progressive : {true, false})
    for (const int quality : {100, 10}) {
      s.progressive = progressive;
      s.quality = quality;
      auto result = Analyse(*source, s, dir.Path());
      ASSERT_TRUE(result.ok()) << result.error().Message();
      // Read within the loop, because each run writes its working file into the same folder under
      // the same name.
      const std::string bytes = ReadBytes(result->workingFile);
      // 0xC2 starts a progressive frame and 0xC0 a baseline one. Both are checked, so a file with
      // neither or with both fails.
      EXPECT_EQ(HasMarker(bytes, 0xC2), progressive) << quality;
      EXPECT_EQ(HasMarker(bytes, 0xC0), !progressive) << quality;
      sizes.push_back(result->newSize);
    }
  EXPECT_LT(sizes[1], sizes[0]);
  EXPECT_LT(sizes[3], sizes[2]);
}

TEST(Conversion, JpegSizesAndTextsDescribeTheWorkingFile) {
  corvina::testing::TempDir dir;
  const std::string path = dir.File("photo.bmp");
  WriteFile(path, EncodeBmp(DistinctColours(40, 30)));
  auto source = OpenOptimizerSource(path);
  ASSERT_TRUE(source.ok());
  EXPECT_EQ(source->sizeText, std::to_string(source->fileSize));
  EXPECT_EQ(source->time144, DownloadTimeText(source->fileSize, BytesPerSecond144));
  // The target differs from the 40 x 30 source, and that alone switches resampling on. The other
  // values are the starting options for a picture that is no GIF.
  OptimizerSettings s = InitialSettings(*source, {20, 15});
  EXPECT_EQ(s.format, OutputFormat::Jpeg);
  EXPECT_TRUE(s.resample);
  EXPECT_TRUE(s.progressive);
  EXPECT_TRUE(s.interlaced);
  EXPECT_FALSE(s.useTransparent);
  EXPECT_EQ(s.target, (TargetSize{20, 15}));
  s.quality = 40;
  auto result = Analyse(*source, s, dir.Path());
  ASSERT_TRUE(result.ok()) << result.error().Message();
  EXPECT_EQ(result->resizeText, "( 40 x 30 ) -> ( 20 x 15 )");
  // The working picture must be exactly what Lanczos3 gives, since it is taken before compression.
  // The converted one has been through JPEG at quality 40, so its pixels cannot be predicted and
  // only its height is checked.
  Image lanczos = Image::Create(20, 15);
  ASSERT_TRUE(Resample(source->picture, lanczos, FilterOf(FilterKind::Lanczos3)).ok());
  EXPECT_EQ(result->working.pixels, lanczos.pixels);
  EXPECT_EQ(result->converted.height, 15);
  EXPECT_LT(result->newSize, source->fileSize);
  EXPECT_EQ(result->sizeText.color, TextColor::Black);
  // The converted size is compared with the file opened, not with the resampled picture.
  EXPECT_EQ(result->sizeText, NewSizeText(source->fileSize, result->newSize));
}

// ---- The shadow colour rule ----

struct ShadeCase {
  const char* name;
  Color color;
  int amount;
  DarkShadows handling;
  Color expected;  // without the flag
};
inline void PrintTo(const ShadeCase& c, std::ostream* os) { *os << c.name; }

// The same rule as in EffectsTest, but the whole value including the flag byte is compared at
// once.
class Shades : public ::testing::TestWithParam<ShadeCase> {};

TEST_P(Shades, AddTheAmountToEveryChannel) {
  const ShadeCase& c = GetParam();
  EXPECT_EQ(ShadeColor(c.color, c.amount, c.handling), c.expected | PaletteRelativeFlag);
}

// A channel that ends below zero becomes three times the amount under Invert: 10 - 24 = -14 gives
// 72, and 23 - 24 = -1 gives 72 as well, since the size of the shortfall plays no part. With -100
// the triple is 300, of which the low byte 44 remains. An amount of 0 still replaces the flag byte
// of the input.
INSTANTIATE_TEST_SUITE_P(HandWorked, Shades, ::testing::Values(
    ShadeCase{"red 10 inverts to 72", RGB(10, 100, 200), -24, DarkShadows::Invert, RGB(72, 76, 176)},
    ShadeCase{"red 10 wraps to 242", RGB(10, 100, 200), -24, DarkShadows::Wrap, RGB(242, 76, 176)},
    ShadeCase{"dark red inverts every channel", RGB(16, 0, 0), -18, DarkShadows::Invert, RGB(54, 54, 54)},
    ShadeCase{"dark red wraps every channel", RGB(16, 0, 0), -18, DarkShadows::Wrap, RGB(254, 238, 238)},
    ShadeCase{"white brightened wraps", RGB(255, 255, 255), 36, DarkShadows::Invert, RGB(35, 35, 35)},
    ShadeCase{"exactly zero stays zero", RGB(24, 25, 23), -24, DarkShadows::Invert, RGB(0, 1, 72)},
    ShadeCase{"three times a large amount keeps its low byte", RGB(0, 0, 0), -100, DarkShadows::Invert, RGB(44, 44, 44)},
    ShadeCase{"flag byte of the colour is ignored", 0x01102030, 0, DarkShadows::Wrap, 0x00102030},
    ShadeCase{"page grey darkened", RGB(192, 192, 192), -18, DarkShadows::Invert, RGB(174, 174, 174)}
    ), [](const auto& info) { return RowName(info.param.name); });

TEST(ShadeRule, NoInvertYesWraps) {
  corvina::testing::TempDir dir;
  core::SettingsStore store(dir.File("corvina.ini"));
  core::Settings settings(store);
  // Without an entry the rule is Invert, the same as with "No"; of the values tried here "Yes"
  // alone switches to wrapping.
  EXPECT_EQ(DarkShadowsSetting(settings), DarkShadows::Invert);
  ASSERT_TRUE(store.WriteSetting("Config", "No-Invert", "No").ok());
  EXPECT_EQ(DarkShadowsSetting(settings), DarkShadows::Invert);
  ASSERT_TRUE(store.WriteSetting("Config", "No-Invert", "Yes").ok());
  EXPECT_EQ(DarkShadowsSetting(settings), DarkShadows::Wrap);
}

// ---- Blur: in place, rows from the top ----

Image FromColours(int32_t width, int32_t height, const std::vector<Color>& colours) {
  // Takes the colours row by row from the top and needs width x height of them. Used for whole
  // pictures as well as for background tiles.
  Image image = Image::Create(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) image.SetPixel(x, y, colours[static_cast<size_t>(y * width + x)]);
  return image;
}

struct BlurCase {
  const char* name;
  int32_t width, height;
  int radius;
  BlurScope scope;
  std::vector<Color> before;
  std::vector<Color> after;
};
inline void PrintTo(const BlurCase& c, std::ostream* os) { *os << c.name; }

// Compares whole pictures, because with an in-place filter one wrong mean passes into the pixels
// that follow.
class Blur : public ::testing::TestWithParam<BlurCase> {};

TEST_P(Blur, UsesNeighboursAlreadyBlurred) {
  const BlurCase& c = GetParam();
  Image picture = FromColours(c.width, c.height, c.before);
  // The background is white in every case, but it only decides something under SkipBackground,
  // where white pixels are left as they are.
  BlurFilter(picture, c.radius, RGB(255, 255, 255), c.scope);
  ExpectPixels(picture, c.width, c.height, c.after);
}

// The first skipping case shows that white pixels still count in the mean. The first byte of pixel
// (2, 0) is (4 x 255 + 0x56 + 0x51) / 6 = 197.8, stored as 0xC6. Pixel (1, 1) then reads that new
// value: (7 x 255 + 0xC6 + 0x51) / 9 = 229.3, stored as 0xE5.
INSTANTIATE_TEST_SUITE_P(HandWorked, Blur, ::testing::Values(
    // 0 92 30: (0+92)/2 = 46; (46+92+30)/3 = 56; (56+30)/2 = 43.  A copy-based filter gives 46 41 61.
    BlurCase{"row of three in place", 3, 1, 1, BlurScope::AllPixels,
             {RGB(0, 0, 0), RGB(92, 92, 92), RGB(30, 30, 30)}, {RGB(46, 46, 46), RGB(56, 56, 56), RGB(43, 43, 43)}},
    BlurCase{"radius zero changes nothing", 2, 1, 0, BlurScope::AllPixels,
             {RGB(0, 0, 0), RGB(92, 10, 30)}, {RGB(0, 0, 0), RGB(92, 10, 30)}},
    BlurCase{"radius 1 skips the background", 4, 3, 1, BlurScope::SkipBackground, {0xFFFFFF, 0xFFFFFF, 0x56B82B, 0xFFFFFF, 0xFFFFFF, 0x51126C, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x1289E3}, {0xFFFFFF, 0xFFFFFF, 0xC6CCC3, 0xFFFFFF, 0xFFFFFF, 0xE5DFE8, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xC4E2F8}},
    BlurCase{"radius 1 over all pixels", 4, 3, 1, BlurScope::AllPixels, {0x61E7EE, 0x305FF3, 0x152E48, 0xFFFFFF, 0x0750E7, 0xFFFFFF, 0x7B6112, 0xFFFFFF, 0xFFFFFF, 0x967764, 0x8EEA2B, 0xA1822A}, {0x66A5F2, 0x5D7BB1, 0xA7ACAC, 0xC8C3AF, 0x90A6D2, 0x9FB0A4, 0xA1A77F, 0xB5C088, 0xB1B3B6, 0x9CAE8A, 0xA0B36C, 0xA6A767}},
    BlurCase{"radius 2 over all pixels", 5, 4, 2, BlurScope::AllPixels, {0xF2BD42, 0xFFFFFF, 0x84F006, 0xFFFFFF, 0xCBF3F0, 0xFFFFFF, 0x07C74D, 0xFFFFFF, 0x0F9A15, 0xFFFFFF, 0xCADAC6, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x1231BB, 0xDF846F, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, {0xCEECB4, 0xC4ECBD, 0xB8E0C0, 0xB3DCCB, 0xB4D4CF, 0xD4E7CE, 0xC9E3C6, 0xCEDED1, 0xC9E0D7, 0xD0DFE5, 0xDDE5D1, 0xDEE8D7, 0xD1DDD6, 0xCDDFDD, 0xC4D7DC, 0xDFDFD0, 0xDEE9DE, 0xDBE7DE, 0xD9E6DF, 0xD5E3DF}},
    BlurCase{"radius 2 skips the background", 5, 4, 2, BlurScope::SkipBackground, {0xF2BD42, 0xFFFFFF, 0x84F006, 0xFFFFFF, 0xCBF3F0, 0xFFFFFF, 0x07C74D, 0xFFFFFF, 0x0F9A15, 0xFFFFFF, 0xCADAC6, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x1231BB, 0xDF846F, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, {0xCEECB4, 0xFFFFFF, 0xBCE1C5, 0xFFFFFF, 0xBDD8D5, 0xFFFFFF, 0xD4E8D0, 0xFFFFFF, 0xD6E6E3, 0xFFFFFF, 0xEBECDF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xDDE6EF, 0xF4EDE6, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}}
    ), [](const auto& info) { return RowName(info.param.name); });

// ---- Thick, outlined, drop shadow: one letter pixel at (1, 1) on white ----

constexpr Color kWhite = RGB(255, 255, 255);
constexpr Color kInk = RGB(0, 0, 0);

// The dot lies one pixel away from the top left corner, so there is room to see a shift of one to
// the left, while larger ones leave the picture. The size must be at least 2.
Image OneDot(int32_t size = 6) {
  Image image = Image::Create(size, size, PixelFormat::Bgr24, kWhite);
  image.SetPixel(1, 1, kInk);
  return image;
}

// The expected picture: white except for the marks, each given as x, y and colour. A later mark
// replaces an earlier one at the same place, and the positions must lie inside the grid.
std::vector<Color> Grid(int32_t size, const std::vector<std::tuple<int, int, Color>>& marks) {
  std::vector<Color> out(static_cast<size_t>(size * size), kWhite);
  for (const auto& [x, y, c] : marks) out[static_cast<size_t>(y * size + x)] = c;
  return out;
}

TEST(TextStyles, ThickCopiesTheLetterEightTimesRightAndDown) {
  // Shifts (dx, dy) in 0..2 x 0..2 without (0, 0): the dot's own place is not among them.
  std::vector<std::tuple<int, int, Color>> marks;
  // Yields eight marks from (2, 1) to (3, 3); the dot's own place (1, 1) turns white in the
  // result.
  for (int dy = 0; dy <= 2; ++dy)
    for (int dx = 0; dx <= 2; ++dx)
      if (dx || dy) marks.emplace_back(1 + dx, 1 + dy, kInk);
  ExpectPixels(StyleText(OneDot(), kWhite, TextStyle::Thick), 6, 6, Grid(6, marks));
}

TEST(TextStyles, ThickLetterGrowsTwoPixelsRightAndDown) {
  Image bar = Image::Create(6, 5, PixelFormat::Bgr24, kWhite);
  // Ink in the very corner and in an L shape, so the copies overlap and the result is no longer a
  // simple square.
  for (int x = 0; x < 3; ++x) bar.SetPixel(x, 0, kInk);  // a bar touching the top-left corner
  bar.SetPixel(0, 1, kInk);
  const Image thick = StyleText(bar, kWhite, TextStyle::Thick);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      // The three pixels of row 0 reach columns 0 to 4 and rows 0 to 2. The pixel at (0, 1) adds
      // row 3 with columns 0 to 2. No copy lands on (0, 0), as that would take the missing shift
      // (0, 0).
      const bool covered = (y <= 2 && x <= 4 && !(x == 0 && y == 0)) || (y == 3 && x <= 2);
      EXPECT_EQ(PlainColor(thick.Pixel(x, y)), covered ? kInk : kWhite) << x << "," << y;
    }
}

// Starts from the same eight copies as the thick style and then cuts out the letter shifted by (1,
// 1). For the dot that is (2, 2), which leaves a ring of seven, open at (1, 1).
TEST(TextStyles, OutlinedClearsTheLetterShiftedByOne) {
  std::vector<std::tuple<int, int, Color>> marks;
  for (int dy = 0; dy <= 2; ++dy)
    for (int dx = 0; dx <= 2; ++dx)
      if ((dx || dy) && !(dx == 1 && dy == 1)) marks.emplace_back(1 + dx, 1 + dy, kInk);
  ExpectPixels(StyleText(OneDot(), kWhite, TextStyle::Outlined), 6, 6, Grid(6, marks));
}

TEST(TextStyles, NoneIsTheRenderedText) {
  // Only the pixel bytes are compared, which is enough to show that this style adds nothing.
  EXPECT_EQ(StyleText(OneDot(), kWhite, TextStyle::None).pixels, OneDot().pixels);
}

struct ShadowCase {
  const char* name;
  int dx, dy;
  // What differs from white in the result, with the letter and the shadow each listed where they
  // stay visible.
  std::vector<std::tuple<int, int, Color>> marks;
};
inline void PrintTo(const ShadowCase& c, std::ostream* os) { *os << c.name; }

class DropShadows : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(DropShadows, LieAtTheOffsetUnderTheLetter) {
  const ShadowCase& c = GetParam();
  // The colour carries the flag as ShadeColor would return it, while the marks are plain;
  // ExpectPixels strips the flag before comparing.
  const Color shadow = RGB(128, 64, 32) | PaletteRelativeFlag;
  ExpectPixels(DropShadow(OneDot(), kWhite, shadow, c.dx, c.dy, ShadowBlur::None), 6, 6, Grid(6, c.marks));
}

// The shadow of the dot lies at (1 + dx, 1 + dy). Parts outside the picture are dropped and do not
// come in again on the other side: 1 + 5 = 6 is beyond the last column 5. At (0, 0) the shadow
// lies wholly under the letter, which is painted last.
INSTANTIATE_TEST_SUITE_P(HandWorked, DropShadows, ::testing::Values(
    ShadowCase{"three right three down", 3, 3, {{1, 1, kInk}, {4, 4, RGB(128, 64, 32)}}},
    ShadowCase{"two left", -2, 0, {{1, 1, kInk}}},  // (-1, 1) lies outside
    ShadowCase{"one left", -1, 0, {{1, 1, kInk}, {0, 1, RGB(128, 64, 32)}}},
    ShadowCase{"under the letter", 0, 0, {{1, 1, kInk}}},
    ShadowCase{"beyond the picture", 5, 0, {{1, 1, kInk}}}
    ), [](const auto& info) { return RowName(info.param.name); });

// Sets the background alone, so everything else shows the defaults of TextEffects: shadow on,
// offset (3, 3), no blur. 13684944 is 0xD0D0D0, a grey of 208 in each channel.
TEST(TextEffectsDefaults, ShadowThreeRightThreeDownInTheDefaultColour) {
  TextEffects effects;
  effects.background = kWhite;
  ExpectPixels(RenderTextEffects(OneDot(), effects), 6, 6, Grid(6, {{1, 1, kInk}, {4, 4, PlainColor(13684944)}}));
}

TEST(TextEffectsDefaults, SoftenOnTextLeavesTheBackgroundAndBlurChangesIt) {
  TextEffects effects;
  effects.background = kWhite;
  // The shadow is on by default and would add a second pixel that is not background, so it is
  // switched off.
  effects.dropShadow = false;
  effects.filter = TextFilter::Soften;
  const Image soft = RenderTextEffects(OneDot(), effects);
  // Only the dot is filtered: mean of its 3 x 3 square, eight white and one black = 227.
  ExpectPixels(soft, 6, 6, Grid(6, {{1, 1, RGB(227, 227, 227)}}));
  effects.filter = TextFilter::Blur;
  // Blur does not skip the background, so the white corner next to the dot must darken.
  const Image blurred = RenderTextEffects(OneDot(), effects);
  EXPECT_NE(PlainColor(blurred.Pixel(0, 0)), kWhite);
}

TEST(TextEffectsShadowBlur, BlurFiltersOnlyTheShadowPixels) {
  // L holds one shadow pixel at (4, 4); radius 1 over the pixels not of the background:
  // (8 x 255 + 128) / 9 = 240.9, (8 x 255 + 64) / 9 = 233.8, (8 x 255 + 32) / 9 = 230.2.
  const Image l = DropShadow(OneDot(), kWhite, RGB(128, 64, 32), 3, 3, ShadowBlur::Blur);
  ExpectPixels(l, 6, 6, Grid(6, {{1, 1, kInk}, {4, 4, RGB(241, 234, 230)}}));
}

// The first changed pixel is (2, 2), whose 5 x 5 square just reaches the shadow at (4, 4): red is
// (24 x 255 + 120) / 25 = 249.6, so 250. The next, (3, 2), already reads that 250: (23 x 255 + 250
// + 120) / 25 = 249.4, so 249. The letter is black at (1, 1) and leaves no trace around it, since
// it is painted after the blur.
TEST(TextEffectsShadowBlur, BlurMoreFiltersEveryPixelWithRadiusTwoInPlace) {
  const Image l = DropShadow(OneDot(), kWhite, RGB(120, 70, 10), 3, 3, ShadowBlur::BlurMore);
  ExpectPixels(l, 6, 6,
               {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                RGB(255, 255, 255), RGB(0, 0, 0),       RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                RGB(255, 255, 255), RGB(255, 255, 255), RGB(250, 248, 245), RGB(249, 247, 245), RGB(248, 245, 242), RGB(245, 241, 237),
                RGB(255, 255, 254), RGB(254, 254, 254), RGB(249, 247, 244), RGB(248, 246, 243), RGB(246, 243, 239), RGB(243, 239, 234),
                RGB(254, 254, 253), RGB(253, 253, 252), RGB(246, 243, 239), RGB(245, 241, 236), RGB(242, 237, 231), RGB(249, 247, 244),
                RGB(253, 252, 251), RGB(252, 251, 249), RGB(251, 249, 247), RGB(250, 248, 245), RGB(248, 246, 243), RGB(247, 245, 241)});
}

TEST(TextEffectsBackground, TilesAlignToThePageAndTheTextLiesOnTop) {
  // Four different colours, so each result tells which tile row and column it came from. The tile
  // reads a b above c d.
  const Color a = RGB(1, 1, 1), b = RGB(2, 2, 2), c = RGB(3, 3, 3), d = RGB(4, 4, 4);
  const Image tile = FromColours(2, 2, {a, b, c, d});
  Image text = Image::Create(3, 2, PixelFormat::Bgr24, kWhite);
  text.SetPixel(2, 1, kInk);
  // The text picture's corner lies at (1, 0) of the tiling: its column 0 is tile column 1.
  ExpectPixels(IncludeBackground(text, kWhite, RGB(9, 9, 9), tile, 1, 0), 3, 2, {b, a, b, d, c, kInk});
  // An offset beyond the tile wraps: (3, 1) falls on tile column 1 and row 1, so the first row
  // reads d c d. The ink at (2, 1) covers the tile in both cases.
  ExpectPixels(IncludeBackground(text, kWhite, RGB(9, 9, 9), tile, 3, 1), 3, 2, {d, c, d, b, a, kInk});
  const Color w = RGB(9, 9, 9);
  // An empty tile picture is allowed and fills with the window colour instead.
  ExpectPixels(IncludeBackground(text, kWhite, w, Image{}, 0, 0), 3, 2, {w, w, w, w, w, kInk});
}

// The text picture is blank, so after the background is laid in, each pixel comes from the tile
// and a change can only be due to the filter.
TEST(TextEffectsBackground, FilterOnTextSparesTheBackgroundAndOverEverythingBlursIt) {
  const Color k0 = RGB(0, 0, 0), k60 = RGB(60, 60, 60);
  const Image tile = FromColours(2, 1, {k0, k60});
  TextEffects effects;
  effects.background = kWhite;
  effects.dropShadow = false;
  effects.filter = TextFilter::Blur;
  effects.includeBackground = true;
  effects.tiling = BackgroundTiling{RGB(9, 9, 9), &tile, 0, 0};
  const Image empty = Image::Create(4, 1, PixelFormat::Bgr24, kWhite);
  ExpectPixels(RenderTextEffects(empty, effects), 4, 1, {k0, k60, k0, k60});
  // Radius 2 in place over 0 60 0 60: 20; (20+60+0+60)/4 = 35; (20+35+0+60)/4 = 28.75; (35+29+60)/3 = 41.3.
  effects.filterOnlyOnText = false;
  ExpectPixels(RenderTextEffects(empty, effects), 4, 1, {RGB(20, 20, 20), RGB(35, 35, 35), RGB(29, 29, 29), RGB(41, 41, 41)});
}

// ---- Picture formats built byte by byte: every picture is 3 wide and 2 high ----

constexpr int32_t kW = 3;
// Width 3 leaves the rows of all bitmap depths below 32 bits short of a multiple of four bytes, so
// the padding is tested; two rows are enough to reveal an upside-down picture.
constexpr int32_t kH = 2;
// No two entries share a value in any channel, so a swapped channel or a shifted palette gives a
// wrong colour.
const std::vector<Color> kPalette4 = {RGB(10, 20, 30), RGB(200, 100, 50), RGB(0, 255, 128), RGB(250, 250, 5)};
const std::vector<Color> kPalette2 = {RGB(30, 60, 90), RGB(240, 200, 160)};
// Uses all four entries, and the two rows differ, so both the index packing and the row order are
// checked.
const std::vector<uint8_t> kIndices4 = {0, 1, 2, 3, 0, 1};  // rows top to bottom
const std::vector<uint8_t> kIndices2 = {0, 1, 1, 1, 0, 0};
const std::vector<Color> kTrue = {RGB(1, 2, 3), RGB(250, 128, 7), RGB(64, 0, 200), RGB(90, 180, 45), RGB(255, 255, 255), RGB(0, 0, 0)};
// Channels of 0 or full scale only, for 5- and 6-bit channels.
const std::vector<Color> kPure = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0), RGB(0, 0, 0), RGB(255, 255, 255)};
// Holds both ends of the range and, with 200, 254 and 255, values that PCX has to escape.
const std::vector<uint8_t> kGrey = {0, 17, 128, 200, 254, 255};

std::vector<Color> GreyColours() {
  std::vector<Color> out;
  for (uint8_t g : kGrey) out.push_back(RGB(g, g, g));
  return out;
}

// Keeps the top bits of each channel and puts red highest: pure red in 5-6-5 is 31 << 11 = 0xF800.
// The low bits are lost, so only channels of 0 or 255, as in kPure, can be expected back exactly.
uint32_t Pack(Color c, int rBits, int gBits, int bBits) {
  const auto scale = [](uint8_t v, int bits) { return static_cast<uint32_t>(v) >> (8 - bits); };
  return scale(core::RedOf(c), rBits) << (gBits + bBits) | scale(core::GreenOf(c), gBits) << bBits | scale(core::BlueOf(c), bBits);
}

// ---- Windows bitmaps ----

struct BmpLayout {
  // What varies between the bitmap cases. palette is for depths up to 8 bits and masks for
  // compression 3; both stay empty otherwise, and their sizes move the start of the pixels.
  int bpp;
  uint32_t compression;
  std::vector<Color> palette;
  std::vector<uint32_t> masks;
  bool topDown = false;
  bool writeColoursUsed = true;  // 0 in the header means "as many as the depth allows"
};

std::string BmpFile(const BmpLayout& layout, const std::string& data) {
  // 14 bytes of file header, 40 of picture header, then four for each mask and palette entry: with
  // kPalette4 the pixels start at 54 + 16 = 70.
  const uint32_t offset = 14 + 40 + static_cast<uint32_t>(layout.masks.size() * 4 + layout.palette.size() * 4);
  std::string s = "BM";
  Put32(s, offset + static_cast<uint32_t>(data.size()));
  Put32(s, 0);
  Put32(s, offset);
  Put32(s, 40);
  Put32(s, kW);
  // Only the sign of the height says that the first stored row is the top one; data must be laid
  // out to match, as BmpRows does for the same flag.
  Put32(s, static_cast<uint32_t>(layout.topDown ? -kH : kH));
  Put16(s, 1);
  Put16(s, static_cast<uint32_t>(layout.bpp));
  Put32(s, layout.compression);
  Put32(s, static_cast<uint32_t>(data.size()));
  Put32(s, 2835);
  Put32(s, 2835);
  Put32(s, layout.writeColoursUsed ? static_cast<uint32_t>(layout.palette.size()) : 0);
  Put32(s, 0);
  // The masks come directly after the 40-byte header and before any palette.
  for (uint32_t m : layout.masks) Put32(s, m);
  for (Color c : layout.palette) {
    PutBgr(s, c);
    // Palette entries take four bytes; the fourth is unused.
    s.push_back('\0');
  }
  return s + data;
}

// Uncompressed rows, bottom first unless top-down, each padded to four bytes.
std::string BmpRows(bool topDown, const std::function<std::string(int32_t)>& row) {
  std::string s;
  for (int32_t i = 0; i < kH; ++i) {
    // row is asked for picture rows counted from the top, and this line alone decides the order in
    // the file. The caller must pass the same topDown here as in the layout.
    std::string r = row(topDown ? i : kH - 1 - i);
    while (r.size() % 4) r.push_back('\0');
    s += r;
  }
  return s;
}

// Takes int values, so bytes of 0x80 and above can be listed without a cast and zeros are kept,
// which a string literal appended to a string would not allow.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  // Tells DecodeImage which format to try, and becomes the end of the file name in the test that
  // goes through a file.
  std::string extension;
  std::vector<Color> expected;
};
inline void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

std::vector<DecodeCase> BmpCases() {
  const auto indexRow = [](const std::vector<uint8_t>& idx, int bpp) {
    // The picture data is captured by value, since the returned function is called after indexRow
    // has finished and its parameters are gone.
    return [idx, bpp](int32_t y) {
      std::string r;
      uint32_t acc = 0;
      int bits = 0;
      for (int32_t x = 0; x < kW; ++x) {
        // Collects indices with the leftmost highest. The 1-bit row 0 1 1 gives 3 after three
        // pixels, and the remainder is then moved to the top of the byte: 3 << 5 = 0x60.
        acc = acc << bpp | idx[static_cast<size_t>(y * kW + x)];
        bits += bpp;
        // Hits 8 exactly because the depths used here, 1, 4 and 8, divide it.
        if (bits == 8) {
          r.push_back(static_cast<char>(acc));
          acc = 0;
          bits = 0;
        }
      }
      if (bits) r.push_back(static_cast<char>(acc << (8 - bits)));
      return r;
    };
  };
  const auto packedRow = [](const std::vector<Color>& colours, int rBits, int gBits, int bBits) {
    return [colours, rBits, gBits, bBits](int32_t y) {
      std::string r;
      for (int32_t x = 0; x < kW; ++x) Put16(r, Pack(colours[static_cast<size_t>(y * kW + x)], rBits, gBits, bBits));
      return r;
    };
  };
  const auto trueRow = [](int bytesPerPixel) {
    return [bytesPerPixel](int32_t y) {
      std::string r;
      for (int32_t x = 0; x < kW; ++x) {
        PutBgr(r, kTrue[static_cast<size_t>(y * kW + x)]);
        // The fourth byte has a value of its own, neither 0 nor 255, so a decoder that let it into
        // the colour would be caught.
        if (bytesPerPixel == 4) r.push_back('\x7F');
      }
      return r;
    };
  };
  // RLE pictures: bottom row 2 1 2, top row 2 2 1.
  const std::vector<uint8_t> rleIndices = {2, 2, 1, 2, 1, 2};
  // The order matters: LoadImageFileRules takes entry 8 of this list, the 24-bit case, and expects
  // kTrue from it.
  std::vector<DecodeCase> cases;
  cases.push_back({"bmp 1 bit", BmpFile({1, 0, kPalette2, {}}, BmpRows(false, indexRow(kIndices2, 1))), ".bmp", Colours(kIndices2, kPalette2)});
  cases.push_back({"bmp 4 bits", BmpFile({4, 0, kPalette4, {}}, BmpRows(false, indexRow(kIndices4, 4))), ".bmp", Colours(kIndices4, kPalette4)});
  cases.push_back({"bmp 8 bits", BmpFile({8, 0, kPalette4, {}}, BmpRows(false, indexRow(kIndices4, 8))), ".bmp", Colours(kIndices4, kPalette4)});
  cases.push_back({"bmp 8 bits top down", BmpFile({8, 0, kPalette4, {}, true}, BmpRows(true, indexRow(kIndices4, 8))), ".bmp", Colours(kIndices4, kPalette4)});
  // Bottom row as a run of alternating nibbles, top row in absolute mode padded to a word.
  cases.push_back({"bmp rle4", BmpFile({4, 2, kPalette4, {}}, Bytes({3, 0x21, 0, 0, 0, 3, 0x22, 0x10, 0, 1})), ".bmp", Colours(rleIndices, kPalette4)});
  // Runs of one for the bottom row: 2, 1, 2, then 0 0 ends the row. 0 3 announces three literal
  // pixels, 2 2 1, followed by a zero that fills up to an even number of bytes, and 0 1 ends the
  // picture.
  cases.push_back({"bmp rle8", BmpFile({8, 1, kPalette4, {}}, Bytes({1, 2, 1, 1, 1, 2, 0, 0, 0, 3, 2, 2, 1, 0, 0, 1})), ".bmp", Colours(rleIndices, kPalette4)});
  // Without compression 16 bits mean 5-5-5 with the top bit unused, so no masks are written.
  cases.push_back({"bmp 16 bits 555", BmpFile({16, 0, {}, {}}, BmpRows(false, packedRow(kPure, 5, 5, 5))), ".bmp", kPure});
  // Here the masks state the layout: six bits of green. Reading it as 5-5-5 would give other
  // colours.
  cases.push_back({"bmp 16 bits 565 bit fields", BmpFile({16, 3, {}, {0xF800, 0x07E0, 0x001F}}, BmpRows(false, packedRow(kPure, 5, 6, 5))), ".bmp", kPure});
  cases.push_back({"bmp 24 bits", BmpFile({24, 0, {}, {}}, BmpRows(false, trueRow(3))), ".bmp", kTrue});
  cases.push_back({"bmp 24 bits top down", BmpFile({24, 0, {}, {}, true}, BmpRows(true, trueRow(3))), ".BMP", kTrue});
  cases.push_back({"bmp 32 bits", BmpFile({32, 0, {}, {}}, BmpRows(false, trueRow(4))), ".bmp", kTrue});
  cases.push_back({"bmp 32 bit fields", BmpFile({32, 3, {}, {0x00FF0000, 0x0000FF00, 0x000000FF}}, BmpRows(false, trueRow(4))), ".bmp", kTrue});
  {
    // A count of 0 in the header means the full 16 entries, so the palette is filled up; with just
    // four written, a reader would take pixel bytes for colours. The filler colour must not appear
    // in the result.
    std::vector<Color> full = kPalette4;
    full.resize(16, RGB(7, 7, 7));
    cases.push_back({"bmp 4 bits colours used 0", BmpFile({4, 0, full, {}, false, false}, BmpRows(false, indexRow(kIndices4, 4))), ".bmp",
                     Colours(kIndices4, kPalette4)});
  }
  return cases;
}

// ---- PCX ----

struct PcxLayout {
  int bitsPerPixel;
  int planes;
  // Bytes of one plane's line after padding; a whole line holds this many for each plane.
  int bytesPerLine;
  std::vector<Color> headerPalette;
};

// The first line of the 8-bit case, 200 200 3 0, becomes C2 C8 03 00. In the second, 0 255 1 0,
// the lone 255 needs a count of one and gives 00 C1 FF 01 00.
std::string PcxRle(const std::string& line) {
  std::string out;
  for (size_t i = 0; i < line.size();) {
    size_t n = 1;
    while (i + n < line.size() && line[i + n] == line[i] && n < 63) ++n;
    const auto v = static_cast<uint8_t>(line[i]);
    if (n > 1 || v >= 0xC0) out.push_back(static_cast<char>(0xC0 | n));
    out.push_back(line[i]);
    i += n;
  }
  return out;
}

// planeLine returns the unpacked bytes of one plane for a picture row; padding and encoding happen
// here. An empty endPalette means that no palette is appended.
std::string PcxFile(const PcxLayout& layout, const std::function<std::string(int32_t, int)>& planeLine,
                    const std::vector<Color>& endPalette = {}) {
  std::string s = Bytes({0x0A, 5, 1, layout.bitsPerPixel});
  Put16(s, 0);
  Put16(s, 0);
  // Last column and last row, counted from 0; a decoder has to add 1 to get the size.
  Put16(s, kW - 1);
  Put16(s, kH - 1);
  Put16(s, 72);
  Put16(s, 72);
  // The header has room for exactly 16 colours, so missing ones are written as black to keep the
  // fields after them in place.
  for (int i = 0; i < 16; ++i) PutRgb(s, i < static_cast<int>(layout.headerPalette.size()) ? layout.headerPalette[static_cast<size_t>(i)] : 0);
  s.push_back('\0');
  s.push_back(static_cast<char>(layout.planes));
  Put16(s, static_cast<uint32_t>(layout.bytesPerLine));
  Put16(s, 1);
  // Fills the unused rest, as the picture data always begins at byte 128.
  s.resize(128, '\0');
  for (int32_t y = 0; y < kH; ++y) {
    std::string line;
    for (int p = 0; p < layout.planes; ++p) {
      std::string plane = planeLine(y, p);
      // Brings each plane to the announced length, so that the next plane starts where a reader
      // expects it.
      plane.resize(static_cast<size_t>(layout.bytesPerLine), '\0');
      line += plane;
    }
    // The planes of a row are joined before encoding, so a run may go from one plane into the
    // next, but not into the next row.
    s += PcxRle(line);
  }
  if (!endPalette.empty()) {
    s.push_back('\x0C');
    for (int i = 0; i < 256; ++i) PutRgb(s, i < static_cast<int>(endPalette.size()) ? endPalette[static_cast<size_t>(i)] : 0);
  }
  return s;
}

std::vector<DecodeCase> PcxCases() {
  const auto bitPlane = [](const std::vector<uint8_t>& idx, int bit) {
    // Collects one bit of each index, leftmost pixel in the highest bit. For the row 0 1 2 plane 0
    // is 0x40 and plane 1 is 0x20. A single byte is enough as long as kW is at most 8.
    return [idx, bit](int32_t y) {
      uint8_t b = 0;
      for (int32_t x = 0; x < kW; ++x)
        if (idx[static_cast<size_t>(y * kW + x)] >> bit & 1) b |= static_cast<uint8_t>(0x80 >> x);
      return std::string(1, static_cast<char>(b));
    };
  };
  std::vector<DecodeCase> cases;
  const std::vector<Color> blackWhite = {RGB(0, 0, 0), RGB(255, 255, 255)};
  cases.push_back({"pcx 1 bit", PcxFile({1, 1, 2, blackWhite}, [&](int32_t y, int) { return bitPlane(kIndices2, 0)(y); }), ".pcx",
                   Colours(kIndices2, blackWhite)});
  // Plane p carries bit p of the index. kPalette4 needs two bits, so planes 2 and 3 are all zero
  // and the header palette gives the colours.
  cases.push_back({"pcx 4 bit planes", PcxFile({1, 4, 2, kPalette4}, [&](int32_t y, int p) { return bitPlane(kIndices4, p)(y); }), ".pcx",
                   Colours(kIndices4, kPalette4)});
  // The same pixels packed two to a byte: the row 0 1 2 becomes 0x01 0x20, with the left pixel in
  // the high half.
  cases.push_back({"pcx one 4 bit plane", PcxFile({4, 1, 2, kPalette4}, [&](int32_t y, int) {
                     const auto at = [&](int32_t x) { return kIndices4[static_cast<size_t>(y * kW + x)]; };
                     return Bytes({at(0) << 4 | at(1), at(2) << 4});
                   }), ".pcx", Colours(kIndices4, kPalette4)});
  // Index 200 is at or above 0xC0 and must travel as a run of one.
  std::vector<Color> palette256(256, RGB(9, 9, 9));
  // Reaches from 0 to 255, so both ends of the end palette are read. The entries that are not used
  // keep a colour absent from the expected picture.
  const std::vector<uint8_t> indices8 = {200, 200, 3, 0, 255, 1};
  palette256[200] = RGB(1, 2, 3);
  palette256[3] = RGB(33, 66, 99);
  palette256[0] = RGB(10, 20, 30);
  palette256[255] = RGB(255, 254, 253);
  palette256[1] = RGB(100, 0, 50);
  cases.push_back({"pcx 8 bits", PcxFile({8, 1, 4, {}}, [&](int32_t y, int) {
                     std::string r;
                     for (int32_t x = 0; x < kW; ++x) r.push_back(static_cast<char>(indices8[static_cast<size_t>(y * kW + x)]));
                     return r;
                   }, palette256), ".pcx", Colours(indices8, palette256)});
  // Version 5, 8 bits, no palette at the end: grey levels.
  cases.push_back({"pcx 8 bits grey", PcxFile({8, 1, 4, {}}, [&](int32_t y, int) {
                     std::string r;
                     for (int32_t x = 0; x < kW; ++x) r.push_back(static_cast<char>(kGrey[static_cast<size_t>(y * kW + x)]));
                     return r;
                   }), ".pcx", GreyColours()});
  // Three planes of 8 bits: all reds of a row, then all greens, then all blues, each padded from 3
  // to 4 bytes.
  cases.push_back({"pcx 24 bits", PcxFile({8, 3, 4, {}}, [&](int32_t y, int p) {
                     std::string r;
                     for (int32_t x = 0; x < kW; ++x) {
                       const Color c = kTrue[static_cast<size_t>(y * kW + x)];
                       r.push_back(static_cast<char>(p == 0 ? core::RedOf(c) : p == 1 ? core::GreenOf(c) : core::BlueOf(c)));
                     }
                     return r;
                   }), ".pcx", kTrue});
  return cases;
}

// ---- TGA ----

struct TgaLayout {
  // Types 1, 2 and 3 are colour mapped, true colour and grey; adding 8 gives their run-length
  // forms.
  int type;
  int bpp;
  int descriptor;  // 0x20 top to bottom, 0x10 right to left, low bits alpha
  std::vector<Color> colourMap;
  // Pixel values count from this number, so a stored value v means colourMap[v - firstEntry].
  int firstEntry = 0;      // index of the map's first entry
  int entryBits = 24;      // 16, 24 or 32
  std::string id;          // the optional identification field
};

std::string TgaFile(const TgaLayout& layout, const std::string& data) {
  // The first byte is the length of the identification field, the second says whether a colour map
  // follows. The length must fit in a byte.
  std::string s = Bytes({static_cast<int>(layout.id.size()), layout.colourMap.empty() ? 0 : 1, layout.type});
  Put16(s, static_cast<uint32_t>(layout.firstEntry));
  Put16(s, static_cast<uint32_t>(layout.colourMap.size()));
  s.push_back(layout.colourMap.empty() ? '\0' : static_cast<char>(layout.entryBits));
  Put16(s, 0);
  Put16(s, 0);
  Put16(s, kW);
  Put16(s, kH);
  s.push_back(static_cast<char>(layout.bpp));
  s.push_back(static_cast<char>(layout.descriptor));
  // The identification comes between header and colour map; a decoder that forgot its length would
  // read the map or the pixels shifted.
  s += layout.id;
  for (Color c : layout.colourMap) {
    if (layout.entryBits == 16) {
      // Five bits per channel lose the low three, so a map of this depth is used with kPure only.
      Put16(s, Pack(c, 5, 5, 5));
      continue;
    }
    PutBgr(s, c);
    if (layout.entryBits == 32) s.push_back('\xFF');
  }
  return s + data;
}

// Pixels in file order for the layout's direction; `pixel` gives the bytes of logical pixel i.
std::string TgaPixels(int descriptor, const std::function<std::string(size_t)>& pixel) {
  std::string s;
  for (int32_t r = 0; r < kH; ++r) {
    // TGA rows run from the bottom unless bit 0x20 is set, and bit 0x10 reverses each row. The
    // descriptor given here must be the one in the layout, or pixels and header contradict each
    // other.
    const int32_t y = (descriptor & 0x20) ? r : kH - 1 - r;
    for (int32_t c = 0; c < kW; ++c) {
      const int32_t x = (descriptor & 0x10) ? kW - 1 - c : c;
      s += pixel(static_cast<size_t>(y * kW + x));
    }
  }
  return s;
}

std::vector<DecodeCase> TgaCases() {
  const auto index = [](size_t i) { return std::string(1, static_cast<char>(kIndices4[i])); };
  const auto grey = [](size_t i) { return std::string(1, static_cast<char>(kGrey[i])); };
  const auto bgr = [](size_t i) {
    std::string s;
    PutBgr(s, kTrue[i]);
    return s;
  };
  const auto bgra = [](size_t i) {
    std::string s;
    PutBgr(s, kTrue[i]);
    s.push_back('\x80');
    return s;
  };
  const auto pure16 = [](size_t i) {
    std::string s;
    // The top bit is no part of the colour; it is set here and left clear in pure15, and both must
    // decode to the same picture.
    Put16(s, 0x8000 | Pack(kPure[i], 5, 5, 5));
    return s;
  };
  std::vector<DecodeCase> cases;
  cases.push_back({"tga colour mapped", TgaFile({1, 8, 0, kPalette4}, TgaPixels(0, index)), ".tga", Colours(kIndices4, kPalette4)});
  cases.push_back({"tga colour mapped top down", TgaFile({1, 8, 0x20, kPalette4}, TgaPixels(0x20, index)), ".tga", Colours(kIndices4, kPalette4)});
  cases.push_back({"tga 16 bits", TgaFile({2, 16, 1, {}}, TgaPixels(0, pure16)), ".tga", kPure});
  cases.push_back({"tga 24 bits", TgaFile({2, 24, 0, {}}, TgaPixels(0, bgr)), ".tga", kTrue});
  cases.push_back({"tga 24 bits right to left", TgaFile({2, 24, 0x10, {}}, TgaPixels(0x10, bgr)), ".tga", kTrue});
  // 0x28 is 0x20 for top to bottom plus 8 alpha bits. The alpha of 0x80 must not darken the
  // colours.
  cases.push_back({"tga 32 bits top down", TgaFile({2, 32, 0x28, {}}, TgaPixels(0x28, bgra)), ".tga", kTrue});
  cases.push_back({"tga grey", TgaFile({3, 8, 0, {}}, TgaPixels(0, grey)), ".tga", GreyColours()});
  const auto pure15 = [](size_t i) {
    std::string s;
    Put16(s, Pack(kPure[i], 5, 5, 5));
    return s;
  };
  // Raises each index by 2 to match a map that starts at entry 2, so the picture stays the same as
  // in the plain case.
  const auto shifted = [](size_t i) { return std::string(1, static_cast<char>(kIndices4[i] + 2)); };
  cases.push_back({"tga 15 bits", TgaFile({2, 15, 0, {}}, TgaPixels(0, pure15)), ".tga", kPure});
  cases.push_back({"tga colour map starting at 2", TgaFile({1, 8, 0, kPalette4, 2}, TgaPixels(0, shifted)), ".tga", Colours(kIndices4, kPalette4)});
  cases.push_back({"tga colour map of 32 bit entries", TgaFile({1, 8, 0, kPalette4, 0, 32}, TgaPixels(0, index)), ".tga", Colours(kIndices4, kPalette4)});
  // Six colours are needed here, so the map is kPure itself and each pixel simply stores its own
  // number.
  cases.push_back({"tga colour map of 16 bit entries", TgaFile({1, 8, 0, kPure, 0, 16}, TgaPixels(0, [](size_t i) {
                     return std::string(1, static_cast<char>(i));
                   })), ".tga", kPure});
  cases.push_back({"tga with an id field", TgaFile({2, 24, 0, {}, 0, 24, "hello"}, TgaPixels(0, bgr)), ".tga", kTrue});
  // Run-length: file order (bottom row first) is indices 3 0 1 | 0 1 2.  A raw packet of two,
  // then a run packet crossing into the next row would be rejected by strict readers, so the
  // packets end at the row: raw(3 0 1), raw(0 1 2).
  cases.push_back({"tga rle colour mapped", TgaFile({9, 8, 0, kPalette4}, Bytes({0x02, 3, 0, 1, 0x02, 0, 1, 2})), ".tga",
                   Colours(kIndices4, kPalette4)});
  {
    // Top to bottom: a run of three of kTrue[0]'s colour and a raw packet of three.
    std::string data = Bytes({0x82});
    PutBgr(data, RGB(5, 6, 7));
    data.push_back('\x02');
    // Pixels 3 to 5 are the lower row, as this file runs from the top. The run before them fills
    // the upper row with a colour that kTrue does not contain.
    for (size_t i = 3; i < 6; ++i) PutBgr(data, kTrue[i]);
    std::vector<Color> expected = {RGB(5, 6, 7), RGB(5, 6, 7), RGB(5, 6, 7), kTrue[3], kTrue[4], kTrue[5]};
    cases.push_back({"tga rle 24 bits", TgaFile({10, 24, 0x20, {}}, data), ".tga", expected});
  }
  {
    // 32 bits, bottom row first: a run of two, then a raw packet of four reaching into the top
    // row (packets crossing rows are common in files of older writers).
    std::string data = Bytes({0x81});
    PutBgr(data, kTrue[3]);
    data.push_back('\x40');
    data += Bytes({0x03});
    // The raw packet starts with pixel 5, the last of the bottom row, and goes on with 0, 1, 2 of
    // the top row. The bottom row is therefore 3 3 5, which is why kTrue[3] is expected twice and
    // kTrue[4] not at all.
    for (const size_t i : {5u, 0u, 1u, 2u}) {
      PutBgr(data, kTrue[i]);
      data.push_back('\x40');
    }
    cases.push_back({"tga rle 32 bits across rows", TgaFile({10, 32, 8, {}}, data), ".tga",
                     {kTrue[0], kTrue[1], kTrue[2], kTrue[3], kTrue[3], kTrue[5]}});
  }
  {
    // 0x81 repeats 40 twice, 0x00 takes one literal 90, and 0x82 repeats 7 three times.
    std::string data = Bytes({0x81, 40, 0x00, 90, 0x82, 7});  // bottom row 40 40 90, top row 7 7 7
    cases.push_back({"tga rle grey", TgaFile({11, 8, 0, {}}, data), ".tga",
                     {RGB(7, 7, 7), RGB(7, 7, 7), RGB(7, 7, 7), RGB(40, 40, 40), RGB(40, 40, 40), RGB(90, 90, 90)}});
  }
  return cases;
}

// One list for all three formats, so a case added to any of them runs through every Decoders test.
// The names must be unique across the formats, too.
std::vector<DecodeCase> AllDecodeCases() {
  std::vector<DecodeCase> all = BmpCases();
  // The loop goes over pointers to the two functions, and each list is a temporary, so its cases
  // can be moved out.
  for (auto* more : {&PcxCases, &TgaCases})
    for (DecodeCase& c : more()) all.push_back(std::move(c));
  return all;
}

class Decoders : public ::testing::TestWithParam<DecodeCase> {};

// Decodes straight from memory, so a failure here points to the decoder and not to the file
// handling that the next test adds.
TEST_P(Decoders, GiveThePixelsWritten) {
  const DecodeCase& c = GetParam();
  auto image = DecodeImage(c.bytes, c.extension);
  ASSERT_TRUE(image.ok()) << image.error().Message();
  ExpectPixels(*image, kW, kH, c.expected);
}

TEST_P(Decoders, LoadFromAFileByItsName) {
  const DecodeCase& c = GetParam();
  corvina::testing::TempDir dir;
  // LoadImageFile is given nothing but the path, so the extension has to lead it to the right
  // decoder.
  const std::string path = dir.File("picture" + c.extension);
  WriteFile(path, c.bytes);
  const auto image = LoadImageFile(path);
  ASSERT_TRUE(image.has_value());
  ExpectPixels(*image, kW, kH, c.expected);
}

// Whether a damaged file decodes or gives an error is left open, so the results are thrown away.
// The test passes when every call returns; a crash or an exception is what it would reveal.
TEST_P(Decoders, SurviveEveryTruncationAndDamagedHeaders) {
  const DecodeCase& c = GetParam();
  // Cuts the file after every possible number of bytes, from nothing at all up to one byte short.
  for (size_t n = 0; n < c.bytes.size(); ++n) (void)DecodeImage(c.bytes.substr(0, n), c.extension);
  for (size_t i = 0; i < std::min<size_t>(c.bytes.size(), 64); ++i)
    for (int v : {0x00, 0x7F, 0x80, 0xFF}) {
      // A fresh copy each time, so exactly one byte is overwritten. The values are both extremes
      // and the two sides of the sign bit, which turn sizes, counts and offsets into zero, huge or
      // negative ones.
      std::string damaged = c.bytes;
      damaged[i] = static_cast<char>(v);
      (void)DecodeImage(damaged, c.extension);
    }
  SUCCEED();
}

INSTANTIATE_TEST_SUITE_P(HandWorked, Decoders, ::testing::ValuesIn(AllDecodeCases()),
                         [](const auto& info) { return RowName(info.param.name); });

// A missing file, a damaged one, an empty one and a folder all look the same to the caller: no
// picture and no error to tell them apart.
TEST(LoadImageFileRules, MissingOrUndecodableGivesNothing) {
  corvina::testing::TempDir dir;
  EXPECT_FALSE(LoadImageFile(dir.File("absent.bmp")).has_value());
  // Begins like a JPEG, so the decoder has to start reading before it finds that nothing usable
  // follows.
  WriteFile(dir.File("broken.jpg"), "\xFF\xD8\xFF\xE0 not really a jpeg");
  EXPECT_FALSE(LoadImageFile(dir.File("broken.jpg")).has_value());
  WriteFile(dir.File("empty.gif"), "");
  EXPECT_FALSE(LoadImageFile(dir.File("empty.gif")).has_value());
  EXPECT_FALSE(LoadImageFile(dir.Path()).has_value());  // a folder
}

TEST(LoadImageFileRules, ExtensionsCompareInUpperCase) {
  corvina::testing::TempDir dir;
  // Entry 8 is the uncompressed 24-bit case, whose colours are kTrue. A case inserted before it in
  // BmpCases shifts this index.
  const std::string bmp = BmpCases()[8].bytes;
  // Small, capital and mixed letters must all lead to the same decoder, as the bytes are
  // identical.
  for (const char* name : {"a.bmp", "b.BMP", "c.Bmp"}) {
    WriteFile(dir.File(name), bmp);
    const auto image = LoadImageFile(dir.File(name));
    ASSERT_TRUE(image.has_value()) << name;
    ExpectPixels(*image, kW, kH, kTrue);
  }
}

}  // namespace
}  // namespace corvina::images

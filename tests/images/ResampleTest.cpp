/*
 * Checks the image rescaler against values worked out by hand and against RefResample, a slow
 * version that borrows just the kernel functions and their widths. RandomImage makes repeatable
 * input, Resampled runs the rescaler, and ResampleMatchesReference compares the resulting bytes
 * over a grid of filters and sizes. A further test holds the plain, vector and threaded paths to
 * the same bytes, so a change that reorders float sums or rounds differently shows up here. The
 * last test covers Stretch, which picks source pixels without a filter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "images/Resample.h"
#include "tests/images/Fixtures.h"

namespace corvina::images {
namespace {

using core::RGB;

// Fills the whole pixel buffer, including the fourth byte of 32-bit pixels. The C++ standard fixes
// the output of mt19937, so a seed gives the same picture on every machine.
Image RandomImage(int w, int h, uint32_t seed, PixelFormat format = PixelFormat::Bgr24) {
  Image image = Image::Create(w, h, format);
  std::mt19937 rng(seed);
  for (auto& b : image.pixels) b = static_cast<uint8_t>(rng() & 0xFF);
  return image;
}

// A second, deliberately plain implementation of the rescaler: contributors computed per
// pixel on the fly, sums in list order, rounding by lround.  The fast one must match it bit
// for bit.
struct RefContributor {
  // Already mirrored and clamped, so it can address a source pixel directly. The same index may
  // occur several times in one list.
  int index;
  float weight;
};

// Lists the source pixels that feed output i along one axis. For 4 -> 2 with the triangle, output
// 1 has its centre at 3 and support 3, so j runs from 0 to 6; j = 4 mirrors to 3 and j = 5 to 2,
// while j = 0 and j = 6 have no weight.
std::vector<RefContributor> RefContributors(int srcSize, int dstSize, int i, FilterKernel f, float fw) {
  // The first and last pixels of both sides coincide, hence the minus ones. A side of one pixel
  // would make this 0 or divide by zero, so the plain ratio is used there.
  const float scale = (srcSize == 1 || dstSize == 1) ? static_cast<float>(dstSize) / static_cast<float>(srcSize)
                                                     : static_cast<float>(dstSize - 1) / static_cast<float>(srcSize - 1);
  const float centre = static_cast<float>(i) / scale;
  const bool reduce = scale < 1.0f;
  // When reducing, the filter is widened to cover the skipped source pixels: a box of 0.5 at scale
  // 1/3 reaches 1.5.
  const float support = reduce ? fw / scale : fw;
  std::vector<RefContributor> list;
  for (int j = static_cast<int>(std::floor(centre - support)); j <= static_cast<int>(std::ceil(centre + support)); ++j) {
    // The extra factor scale makes up for the widened filter and keeps the sum of the weights near
    // 1, as in three box weights of 1/3 for 4 -> 2.
    const float w = reduce ? f((centre - static_cast<float>(j)) * scale) * scale : f(centre - static_cast<float>(j));
    // Floor and ceil take in pixels at or past the rim of the filter, and these drop out here.
    if (w == 0.0f) continue;
    // One mirror, on the side the index lies beyond; what is still outside is clamped.
    int n = j < 0 ? -j : j >= srcSize ? 2 * srcSize - 1 - j : j;
    // With 2 source pixels, j = -3 mirrors to 3 and is clamped to 1, and j = 4 mirrors to -1 and
    // is clamped to 0.
    n = std::clamp(n, 0, srcSize - 1);
    list.push_back({n, w});
  }
  return list;
}

// The range is tested before the conversion because filters with negative lobes give sums below 0
// and above 255, which a cast to a byte would not saturate. Halves go up: 127.5 gives 128.
uint8_t RefRound(float s) {
  if (s > 255.0f) return 255;
  if (s < 0.0f) return 0;
  return static_cast<uint8_t>(std::lround(s));
}

// Scales the rows first and the columns second. The result of the first pass is rounded to bytes
// in work, and that rounding is part of the expected output: swapping the passes or keeping floats
// between them would change some bytes.
Image RefResample(const Image& src, int dw, int dh, FilterKernel f, float fw) {
  Image work = Image::Create(dw, src.height);
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < dw; ++x) {
      const auto list = RefContributors(src.width, dw, x, f, fw);
      for (int c = 0; c < 3; ++c) {
        float sum = 0.0f;
        // Float addition depends on its order, so the products are added strictly in list order.
        // Bpp() steps over the fourth byte of 32-bit sources, which has no part in the result.
        for (const auto& k : list) sum += static_cast<float>(src.Row(y)[k.index * src.Bpp() + c]) * k.weight;
        work.Row(y)[x * 3 + c] = RefRound(sum);
      }
    }
  Image dst = Image::Create(dw, dh);
  for (int y = 0; y < dh; ++y) {
    const auto list = RefContributors(src.height, dh, y, f, fw);
    for (int x = 0; x < dw; ++x)
      for (int c = 0; c < 3; ++c) {
        float sum = 0.0f;
        // Here the contributors are rows of work, all read at the same column.
        for (const auto& k : list) sum += static_cast<float>(work.Row(k.index)[x * 3 + c]) * k.weight;
        dst.Row(y)[x * 3 + c] = RefRound(sum);
      }
  }
  return dst;
}

Image Resampled(const Image& src, int w, int h, FilterKind kind) {
  Image dst = Image::Create(w, h);
  // The size of dst tells Resample what to scale to. This is EXPECT because ASSERT macros return
  // without a value and so cannot stand in a function that returns an image.
  EXPECT_TRUE(Resample(src, dst, FilterOf(kind)).ok());
  return dst;
}

TEST(ResampleFilters, TableHoldsTheSevenNamedFiltersWithTheirWidths) {
  const std::vector<std::pair<std::string, float>> expected = {
      {"Box", 0.5f}, {"Triangle", 1.0f}, {"Hermite", 1.0f}, {"Bell", 1.5f},
      {"B-Spline", 2.0f}, {"Lanczos3", 3.0f}, {"Mitchell", 2.0f}};
  ASSERT_EQ(ResampleFilters().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ResampleFilters()[i].name, expected[i].first);
    EXPECT_EQ(ResampleFilters()[i].width, expected[i].second);
    // Compares addresses: the lookup has to return the entry inside the table, not a copy of it.
    EXPECT_EQ(FindResampleFilter(expected[i].first), &ResampleFilters()[i]);
  }
  // Names are matched with their case.
  EXPECT_EQ(FindResampleFilter("lanczos3"), nullptr);
}

struct KernelCase {
  const char* name;
  FilterKernel kernel;
  float x;
  float expected;
};

// The box is open on the left and closed on the right, so a point halfway between two pixels
// counts for one of them. The values at whole distances add up to 1, as in 2/3 + 2 * 1/6 for the
// B-spline and 8/9 + 2 * 1/18 for Mitchell.
TEST(ResampleFilters, KernelValues) {
  const KernelCase cases[] = {
      {"box inside", BoxKernel, 0.5f, 1.0f},       {"box open left edge", BoxKernel, -0.5f, 0.0f},
      {"box outside", BoxKernel, 0.51f, 0.0f},     {"triangle", TriangleKernel, -0.25f, 0.75f},
      {"triangle edge", TriangleKernel, 1.0f, 0.0f}, {"hermite half", HermiteKernel, 0.5f, 0.5f},
      {"hermite centre", HermiteKernel, 0.0f, 1.0f}, {"bell centre", BellKernel, 0.0f, 0.75f},
      {"bell outer", BellKernel, 1.0f, 0.125f},    {"bell beyond", BellKernel, 1.5f, 0.0f},
      {"b-spline centre", BSplineKernel, 0.0f, 2.0f / 3.0f}, {"b-spline one", BSplineKernel, -1.0f, 1.0f / 6.0f},
      {"b-spline beyond", BSplineKernel, 2.0f, 0.0f}, {"lanczos centre", Lanczos3Kernel, 0.0f, 1.0f},
      {"lanczos half", Lanczos3Kernel, 0.5f, 0.6079271f}, {"lanczos lobe", Lanczos3Kernel, -1.5f, -0.1350949f},
      {"lanczos beyond", Lanczos3Kernel, 3.0f, 0.0f}, {"mitchell centre", MitchellKernel, 0.0f, 8.0f / 9.0f},
      {"mitchell one", MitchellKernel, 1.0f, 1.0f / 18.0f}, {"mitchell beyond", MitchellKernel, -2.0f, 0.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.kernel(c.x), c.expected, 1e-6f) << c.name;
  // The sine of a float pi need not be exactly zero, so the zero crossing has a tolerance.
  EXPECT_NEAR(Lanczos3Kernel(1.0f), 0.0f, 1e-7f);
}

// The scale is the plain ratio 3 here. Output 1 has its centre at 1/3 and gets the weights 2/3 and
// 1/3, both from pixel 0, so the colour comes through unchanged.
TEST(Resample, SinglePixelEnlargedWithTriangleStaysUniform) {
  Image src = Image::Create(1, 1, PixelFormat::Bgr24, RGB(200, 100, 37));
  const Image dst = Resampled(src, 3, 3, FilterKind::Triangle);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(dst.Pixel(x, y), RGB(200, 100, 37)) << x << "," << y;
}

TEST(Resample, BlackAndWhitePairEnlargedToThreeGivesMidGreyRoundedUp) {
  Image src = Image::Create(2, 1);
  src.SetPixel(1, 0, RGB(255, 255, 255));
  const Image dst = Resampled(src, 3, 1, FilterKind::Triangle);
  EXPECT_EQ(dst.Pixel(0, 0), RGB(0, 0, 0));
  // The scale is 2, so the centre lies at 0.5 and each pixel weighs one half: 127.5 rounds to 128.
  EXPECT_EQ(dst.Pixel(1, 0), RGB(128, 128, 128));
  EXPECT_EQ(dst.Pixel(2, 0), RGB(255, 255, 255));
}

TEST(Resample, ScaleIsMeasuredBetweenFirstAndLastPixelCentres) {
  // 4 -> 2 uses scale 1/3: the outputs sit on source pixels 0 and 3 (scale 1/2 would put
  // the second on pixel 2).
  const Contributors c = BuildContributors(4, 2, TriangleKernel, 1.0f);
  // The entries of output i run from first[i] up to but not including first[i + 1], so two outputs
  // need three offsets.
  ASSERT_EQ(c.first.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    int best = -1;
    float bestWeight = -1;
    for (int k = c.first[i]; k < c.first[i + 1]; ++k)
      if (c.weight[k] > bestWeight) {
        bestWeight = c.weight[k];
        best = c.index[k];
      }
    EXPECT_EQ(best, i == 0 ? 0 : 3);
    // The triangle is 1 at its centre, and the factor for reducing makes that 1/3.
    EXPECT_NEAR(bestWeight, 1.0f / 3.0f, 1e-6f);
  }
  Image src = Image::Create(4, 1);
  for (int x = 0; x < 4; ++x) src.SetPixel(x, 0, RGB(static_cast<uint8_t>(x * 60), 0, 0));
  const Image dst = Resampled(src, 2, 1, FilterKind::Box);
  // Box of support 1.5 around pixel 0 takes pixels -1 (mirrored to 1), 0 and 1.
  EXPECT_EQ(core::RedOf(dst.Pixel(0, 0)), 40);
  // Pixels 2, 3 and 4 are taken. On this side the mirror repeats the edge, so 4 becomes 3 and the
  // sum is (120 + 180 + 180) / 3.
  EXPECT_EQ(core::RedOf(dst.Pixel(1, 0)), 160);
}

TEST(Resample, ContributorsBeyondTheEdgeReuseMirroredPixels) {
  // Output 0 of 6 -> 2 (scale 1/5) takes source -4..4; the mirrored -4..-1 are the bright
  // pixels 1..4, so the dark edge pixel comes out at 0.8 of the brightness, not 0.4.
  Image src = Image::Create(6, 1, PixelFormat::Bgr24, RGB(200, 200, 200));
  src.SetPixel(0, 0, 0);
  const Image dst = Resampled(src, 2, 1, FilterKind::Triangle);
  // The weights at distances 1 to 4 are 0.16, 0.12, 0.08 and 0.04. That makes 0.4 on each side,
  // and 0.8 * 200 is 160.
  EXPECT_EQ(dst.Pixel(0, 0), RGB(160, 160, 160));
  const Contributors c = BuildContributors(6, 2, TriangleKernel, 1.0f);
  for (int k = c.first[0]; k < c.first[1]; ++k) {
    EXPECT_GE(c.index[k], 0);
    EXPECT_LT(c.index[k], 6);
    EXPECT_NE(c.weight[k], 0.0f);
  }
}

TEST(Resample, IndicesStillOutsideAfterMirroringAreClamped) {
  // A 2-pixel source enlarged with a wide filter reaches -3..4: mirrored, 4 becomes -1.
  const Contributors c = BuildContributors(2, 3, Lanczos3Kernel, 3.0f);
  // The low side needs the clamp as well: output 1 has its centre at 0.5 and reaches -2, which
  // mirrors to 2 in a source of two pixels.
  for (int32_t index : c.index) {
    EXPECT_GE(index, 0);
    EXPECT_LE(index, 1);
  }
}

TEST(Resample, SourceWithoutWidthOrHeightFailsAndLeavesDestination) {
  for (const auto& [w, h] : {std::pair{0, 5}, std::pair{5, 0}}) {
    Image src = Image::Create(w, h);
    Image dst = Image::Create(2, 2, PixelFormat::Bgra32, RGB(1, 2, 3));
    // A full copy in a format other than the 24-bit result, so a destination reshaped before the
    // source is checked would be noticed.
    const Image before = dst;
    const core::Status st = Resample(src, dst, FilterOf(FilterKind::Lanczos3));
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().detail, SourceTooSmallText);
    EXPECT_EQ(dst, before);
  }
}

TEST(Resample, DestinationBecomesTwentyFourBitsWithoutPalette) {
  Image src = RandomImage(5, 4, 7, PixelFormat::Bgra32);
  Image dst = Image::Create(3, 3, PixelFormat::Bgra32);
  // Neither the 32-bit format nor this palette entry may survive the call.
  dst.palette = {RGB(1, 1, 1)};
  ASSERT_TRUE(Resample(src, dst, FilterOf(FilterKind::Mitchell)).ok());
  EXPECT_EQ(dst.format, PixelFormat::Bgr24);
  EXPECT_TRUE(dst.palette.empty());
  EXPECT_EQ(dst.width, 3);
  EXPECT_EQ(dst.height, 3);
}

struct SizeCase {
  const char* name;
  int sw, sh, dw, dh;
};
// Without this, GoogleTest prints the raw bytes of the struct in its messages, and those contain a
// pointer.
inline void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
}  // namespace
// The filter of a row by its name (found beside the enum, in its namespace).
inline void PrintTo(FilterKind k, std::ostream* os) { *os << FilterOf(k).name; }
namespace {

// Runs for each pair of filter and size, and each run tries 24-bit and 32-bit sources.
class ResampleMatchesReference : public ::testing::TestWithParam<std::tuple<FilterKind, SizeCase>> {};

TEST_P(ResampleMatchesReference, PixelForPixel) {
  const auto& [kind, size] = GetParam();
  const ResampleFilter& filter = FilterOf(kind);
  for (PixelFormat format : {PixelFormat::Bgr24, PixelFormat::Bgra32}) {
    // The seed depends on the size alone, so all filters see the same picture for a given size and
    // format.
    const Image src = RandomImage(size.sw, size.sh, static_cast<uint32_t>(size.sw * 131 + size.dh), format);
    const Image expected = RefResample(src, size.dw, size.dh, filter.kernel, filter.width);
    const Image actual = Resampled(src, size.dw, size.dh, kind);
    // The sizes must agree before the byte loop, which indexes expected by the length of actual.
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    size_t differing = 0;
    // Counting makes a failure report one number instead of two long byte lists.
    for (size_t i = 0; i < actual.pixels.size(); ++i) differing += actual.pixels[i] != expected.pixels[i];
    EXPECT_EQ(differing, 0u) << filter.name << " " << size.name;
  }
}

// Some rows enlarge one axis while reducing the other, as column_to_row does with 1 -> 4 and 5 ->
// 1. same_size is no plain copy for each filter: the B-spline still gives the neighbours 1/6 each
// and blurs.
const SizeCase kSizes[] = {
    {"single_to_3x3", 1, 1, 3, 3},     {"pair_to_3", 2, 1, 3, 1},         {"column_to_row", 1, 5, 4, 1},
    {"same_size", 9, 9, 9, 9},         {"reduce_to_single", 10, 10, 1, 1}, {"pair_to_single", 2, 2, 1, 1},
    {"mixed", 17, 13, 5, 29},          {"reduce_odd", 40, 9, 7, 3},        {"enlarge", 3, 2, 20, 11},
    {"tall_block_tail", 6, 19, 11, 23}, {"wide_reduce", 301, 17, 37, 8},    {"enlarge_big", 23, 21, 97, 64},
    // Destination rows wider than one column strip of the fast path.
    {"wide_strips", 1500, 9, 1400, 5}, {"wide_enlarge", 700, 4, 1450, 7},
};

INSTANTIATE_TEST_SUITE_P(
    AllFiltersAndSizes, ResampleMatchesReference,
    ::testing::Combine(::testing::Values(FilterKind::Box, FilterKind::Triangle, FilterKind::Hermite, FilterKind::Bell,
                                         FilterKind::BSpline, FilterKind::Lanczos3, FilterKind::Mitchell),
                       ::testing::ValuesIn(kSizes)),
    [](const auto& info) {
      std::string name = FilterOf(std::get<0>(info.param)).name;
      // Test names may hold only letters, digits and underscores, so "B-Spline" becomes "BSpline".
      name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
      return name + "_" + std::get<1>(info.param).name;
    });

// The vector passes and any split of the rows among threads give the plain passes' bytes.
// Sizes cover row blocks with a tail, odd destination widths (a column summed alone) and
// row lengths that leave 8-byte and single-byte tails; hard black-and-white edges make the
// sums overshoot both ends of the range.
TEST(Resample, VectorPathsAndThreadsMatchThePlainPasses) {
  struct Case {
    const char* name;
    int sw, sh, dw, dh;
  };
  const Case cases[] = {
      {"reduce", 203, 131, 51, 37}, {"enlarge", 37, 29, 171, 133}, {"odd_width", 64, 19, 33, 13},
      {"one_column", 9, 70, 1, 300}, {"one_row", 300, 1, 157, 3},  {"tall_threads", 13, 777, 11, 901},
  };
  for (const Case& c : cases) {
    for (uint32_t seed : {1u, 2u}) {
      Image src = RandomImage(c.sw, c.sh, seed * 977 + static_cast<uint32_t>(c.sw));
      if (seed == 2)
        for (size_t i = 0; i < src.pixels.size(); ++i) src.pixels[i] = ((i / 3 + i / (3 * c.sw)) % 2) ? 255 : 0;
      for (const ResampleFilter& filter : ResampleFilters()) {
        Image plain = Image::Create(c.dw, c.dh);
        // The plain path on one thread is the yardstick for the other runs with this picture and
        // filter.
        ASSERT_TRUE(Resample(src, plain, filter, {ResamplePath::Plain, 1}).ok());
        for (ResamplePath path : {ResamplePath::Best, ResamplePath::VectorTwoPass})
          for (int threads : {1, 3, 8}) {
            Image fast = Image::Create(c.dw, c.dh);
            ASSERT_TRUE(Resample(src, fast, filter, {path, threads}).ok());
            EXPECT_EQ(fast.pixels, plain.pixels) << c.name << " " << filter.name << " seed " << seed << " threads "
                                                 << threads << " path " << static_cast<int>(path);
          }
        // Splitting the plain path is tested by itself, which tells a fault in sharing out rows
        // from one in the vector code.
        Image plainThreaded = Image::Create(c.dw, c.dh);
        ASSERT_TRUE(Resample(src, plainThreaded, filter, {ResamplePath::Plain, 5}).ok());
        EXPECT_EQ(plainThreaded.pixels, plain.pixels) << c.name << " " << filter.name;
      }
    }
  }
}

TEST(Stretch, EachPixelTakesTheSourcePixelUnderItsCentre) {
  const std::vector<core::Color> colours = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0), RGB(40, 0, 0)};
  Image src = testing::ImageOf(2, 2, colours);
  src.palette = colours;
  const Image big = Stretch(src, 4, 3);
  EXPECT_EQ(big.palette, src.palette);
  // The centres of 4 columns over 2 fall at 0.25, 0.75, 1.25 and 1.75, giving columns 0, 0, 1, 1.
  // The centres of 3 rows fall at 1/3, 1 and 5/3, giving rows 0, 1, 1.
  const uint8_t expected[3][4] = {{10, 10, 20, 20}, {30, 30, 40, 40}, {30, 30, 40, 40}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(core::RedOf(big.Pixel(x, y)), expected[y][x]) << x << "," << y;
  const Image small = Stretch(src, 1, 1);
  // The single centre lies at (1, 1), exactly on the corner shared by the four pixels, and belongs
  // to the last of them.
  EXPECT_EQ(small.Pixel(0, 0), RGB(40, 0, 0));
  EXPECT_TRUE(Stretch(src, 0, 3).Empty());
}

}  // namespace
}  // namespace corvina::images

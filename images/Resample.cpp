#include "images/Resample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace corvina::images {

namespace {

float Sinc(float x) {
  if (x == 0.0f) return 1.0f;
  const double v = static_cast<double>(x) * std::numbers::pi;
  return static_cast<float>(std::sin(v) / v);
}

constexpr std::array<ResampleFilter, 7> kFilters = {{
    {FilterKind::Box, "Box", &BoxKernel, 0.5f},
    {FilterKind::Triangle, "Triangle", &TriangleKernel, 1.0f},
    {FilterKind::Hermite, "Hermite", &HermiteKernel, 1.0f},
    {FilterKind::Bell, "Bell", &BellKernel, 1.5f},
    {FilterKind::BSpline, "B-Spline", &BSplineKernel, 2.0f},
    {FilterKind::Lanczos3, "Lanczos3", &Lanczos3Kernel, 3.0f},
    {FilterKind::Mitchell, "Mitchell", &MitchellKernel, 2.0f},
}};

// Clamped to 0..255, then rounded to the nearest whole number (halves away from zero).
inline uint8_t RoundClamp(float sum) {
  if (sum > 255.0f) return 255;
  if (!(sum >= 0.0f)) return 0;
  const int whole = static_cast<int>(sum);
  return static_cast<uint8_t>(whole + (sum - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

float Scale(int32_t sourceSize, int32_t destSize) {
  if (sourceSize == 1 || destSize == 1)
    return static_cast<float>(destSize) / static_cast<float>(sourceSize);
  return static_cast<float>(destSize - 1) / static_cast<float>(sourceSize - 1);
}

// One reflection, chosen by the side the index lies beyond; an index that the reflection
// leaves outside (a support wider than the picture) goes to the nearest edge pixel, it is
// not reflected a second time.
int32_t MirrorIndex(int64_t j, int32_t size) {
  if (j < 0)
    j = -j;
  else if (j >= size)
    j = 2 * int64_t{size} - 1 - j;
  return static_cast<int32_t>(std::clamp<int64_t>(j, 0, size - 1));
}

// Rows are filtered eight at a time: the block is transposed so that the 24 channel values of
// one source column lie side by side, and every lane sums its own contributors in list order,
// which keeps each sum exactly the sequential single-precision sum.
constexpr int kBlockRows = 8;
constexpr int kLanes = kBlockRows * 3;

// Wider vectors where the processor has them; lanes stay independent, so the sums are the
// same in every version (no fused multiply-add: "avx2" does not bring FMA).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__OPTIMIZE__)
#define CORVINA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define CORVINA_VECTOR_CLONES
#endif

// `progress` hears of each block of rows; the pass ends early (false) when told to stop.
CORVINA_VECTOR_CLONES bool FilterRows(const Image& src, Image& work, const Contributors& contrib,
                                      const Progress& progress) {
  const int32_t sw = src.width;
  const int32_t dw = work.width;
  std::vector<float> block(static_cast<size_t>(sw) * kLanes, 0.0f);
  for (int32_t y0 = 0; y0 < src.height; y0 += kBlockRows) {
    const int rows = std::min<int32_t>(kBlockRows, src.height - y0);
    for (int r = 0; r < rows; ++r) {
      const uint8_t* s = src.Row(y0 + r);
      float* b = block.data() + r * 3;
      for (int32_t n = 0; n < sw; ++n, s += 3, b += kLanes) {
        b[0] = s[0];
        b[1] = s[1];
        b[2] = s[2];
      }
    }
    for (int32_t i = 0; i < dw; ++i) {
      float acc[kLanes] = {};
      for (int32_t k = contrib.first[i]; k < contrib.first[i + 1]; ++k) {
        const float w = contrib.weight[k];
        const float* p = block.data() + static_cast<size_t>(contrib.index[k]) * kLanes;
        for (int l = 0; l < kLanes; ++l) acc[l] += w * p[l];
      }
      for (int r = 0; r < rows; ++r) {
        uint8_t* d = work.Row(y0 + r) + static_cast<size_t>(i) * 3;
        d[0] = RoundClamp(acc[r * 3]);
        d[1] = RoundClamp(acc[r * 3 + 1]);
        d[2] = RoundClamp(acc[r * 3 + 2]);
      }
    }
    if (!progress.Report(y0 + rows, src.height)) return false;
  }
  return true;
}

// Columns: every channel value of a destination row has the same contributors, so the row is
// summed tap by tap; strips keep the sums in the first-level cache.
constexpr size_t kStrip = 4096;

CORVINA_VECTOR_CLONES bool FilterColumns(const Image& work, Image& dst, const Contributors& contrib,
                                         const Progress& progress) {
  const size_t rowBytes = dst.Stride();
  std::vector<float> acc(std::min(rowBytes, kStrip));
  for (int32_t y = 0; y < dst.height; ++y) {
    uint8_t* d = dst.Row(y);
    for (size_t x0 = 0; x0 < rowBytes; x0 += kStrip) {
      const size_t len = std::min(kStrip, rowBytes - x0);
      float* a = acc.data();
      std::fill(a, a + len, 0.0f);
      for (int32_t k = contrib.first[y]; k < contrib.first[y + 1]; ++k) {
        const float w = contrib.weight[k];
        const uint8_t* s = work.Row(contrib.index[k]) + x0;
        for (size_t x = 0; x < len; ++x) a[x] += w * static_cast<float>(s[x]);
      }
      for (size_t x = 0; x < len; ++x) d[x0 + x] = RoundClamp(a[x]);
    }
    if (y % kBlockRows == kBlockRows - 1 && !progress.Report(contrib.first[y + 1], contrib.first[dst.height]))
      return false;
  }
  return true;
}

}  // namespace

float BoxKernel(float x) { return (x > -0.5f && x <= 0.5f) ? 1.0f : 0.0f; }

float TriangleKernel(float x) {
  const float a = std::fabs(x);
  return a < 1.0f ? 1.0f - a : 0.0f;
}

float HermiteKernel(float x) {
  const float a = std::fabs(x);
  return a < 1.0f ? (2.0f * a - 3.0f) * a * a + 1.0f : 0.0f;
}

float BellKernel(float x) {
  const float a = std::fabs(x);
  if (a < 0.5f) return 0.75f - a * a;
  if (a < 1.5f) {
    const float t = a - 1.5f;
    return 0.5f * (t * t);
  }
  return 0.0f;
}

float BSplineKernel(float x) {
  const float a = std::fabs(x);
  if (a < 1.0f) return 0.5f * a * a * a - a * a + 2.0f / 3.0f;
  if (a < 2.0f) {
    const float t = 2.0f - a;
    return t * t * t / 6.0f;
  }
  return 0.0f;
}

float Lanczos3Kernel(float x) {
  const float a = std::fabs(x);
  return a < 3.0f ? Sinc(a) * Sinc(a / 3.0f) : 0.0f;
}

float MitchellKernel(float x) {
  const float a = std::fabs(x);
  const float a2 = a * a;
  if (a < 1.0f) return (7.0f * a2 * a - 12.0f * a2 + 16.0f / 3.0f) / 6.0f;
  if (a < 2.0f) return (-(7.0f / 3.0f) * a2 * a + 12.0f * a2 - 20.0f * a + 32.0f / 3.0f) / 6.0f;
  return 0.0f;
}

std::span<const ResampleFilter> ResampleFilters() { return kFilters; }

const ResampleFilter& FilterOf(FilterKind kind) { return kFilters[static_cast<size_t>(kind)]; }

const ResampleFilter* FindResampleFilter(std::string_view name) {
  for (const auto& f : kFilters)
    if (name == f.name) return &f;
  return nullptr;
}

Contributors BuildContributors(int32_t sourceSize, int32_t destSize, FilterKernel kernel,
                               float filterWidth) {
  Contributors c;
  c.first.reserve(static_cast<size_t>(std::max(destSize, 0)) + 1);
  c.first.push_back(0);
  if (sourceSize <= 0 || destSize <= 0) return c;
  const float scale = Scale(sourceSize, destSize);
  const bool reducing = scale < 1.0f;
  const float support = reducing ? filterWidth / scale : filterWidth;
  for (int32_t i = 0; i < destSize; ++i) {
    const float centre = static_cast<float>(i) / scale;
    const auto left = static_cast<int64_t>(std::floor(centre - support));
    const auto right = static_cast<int64_t>(std::ceil(centre + support));
    for (int64_t j = left; j <= right; ++j) {
      const float d = centre - static_cast<float>(j);
      const float weight = reducing ? kernel(d * scale) * scale : kernel(d);
      if (weight == 0.0f) continue;
      c.index.push_back(MirrorIndex(j, sourceSize));
      c.weight.push_back(weight);
    }
    c.first.push_back(static_cast<int32_t>(c.index.size()));
  }
  return c;
}

core::Status Resample(const Image& source, Image& destination, FilterKernel kernel, float filterWidth) {
  return Resample(source, destination, kernel, filterWidth, Progress());
}

core::Status Resample(const Image& source, Image& destination, FilterKernel kernel, float filterWidth,
                      const Progress& progress) {
  if (source.Empty())
    return core::MakeError(core::ErrorCode::InvalidArgument, "", SourceTooSmallText);
  const Image src24 = source.format == PixelFormat::Bgr24 ? Image() : ToBgr24(source);
  const Image& src = source.format == PixelFormat::Bgr24 ? source : src24;
  const int32_t dw = std::max(destination.width, 0);
  const int32_t dh = std::max(destination.height, 0);
  destination = Image::Create(dw, dh, PixelFormat::Bgr24);
  if (destination.Empty()) return {};

  Image work = Image::Create(dw, src.height, PixelFormat::Bgr24);
  const Contributors across = BuildContributors(src.width, dw, kernel, filterWidth);
  const Contributors down = BuildContributors(src.height, dh, kernel, filterWidth);
  // The share of each pass follows its number of weighted sums.
  const double rowSums = static_cast<double>(src.height) * static_cast<double>(across.index.size());
  const double columnSums = static_cast<double>(dw) * static_cast<double>(down.index.size());
  const int split = rowSums + columnSums > 0 ? static_cast<int>(100.0 * rowSums / (rowSums + columnSums)) : 50;
  if (!FilterRows(src, work, across, progress.Part(0, split)) ||
      !FilterColumns(work, destination, down, progress.Part(split, 100)))
    return StoppedError();
  return {};
}

core::Status Resample(const Image& source, Image& destination, const ResampleFilter& filter) {
  return Resample(source, destination, filter.kernel, filter.width);
}

core::Status Resample(const Image& source, Image& destination, const ResampleFilter& filter,
                      const Progress& progress) {
  return Resample(source, destination, filter.kernel, filter.width, progress);
}

Image Stretch(const Image& source, int32_t width, int32_t height) {
  if (source.Empty() || width <= 0 || height <= 0) return Image{0, 0, source.format, {}, {}};
  Image out = Image::Create(width, height, source.format);
  out.palette = source.palette;
  const int bpp = source.Bpp();
  std::vector<size_t> column(static_cast<size_t>(width));
  for (int32_t x = 0; x < width; ++x)
    column[x] = static_cast<size_t>((int64_t{2} * x + 1) * source.width / (int64_t{2} * width)) * bpp;
  for (int32_t y = 0; y < height; ++y) {
    const auto sy = static_cast<int32_t>((int64_t{2} * y + 1) * source.height / (int64_t{2} * height));
    const uint8_t* s = source.Row(sy);
    uint8_t* d = out.Row(y);
    for (int32_t x = 0; x < width; ++x, d += bpp)
      std::copy_n(s + column[x], bpp, d);
  }
  return out;
}

}  // namespace corvina::images

#include "images/Resample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <thread>

#include "images/ResamplePasses.h"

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

// Rows of a pass shared among threads in chunks of whole row blocks; each thread writes its
// own rows only, so the output does not depend on the split.
template <class Pass>
void ForRowChunks(int32_t rows, int threads, Pass&& pass) {
  constexpr int32_t kChunkAlign = 8;
  const int32_t chunks = std::max(1, std::min<int32_t>(threads, rows / (4 * kChunkAlign)));
  if (chunks <= 1) {
    pass(0, rows);
    return;
  }
  const int32_t per = (rows + chunks - 1) / chunks;
  const int32_t step = (per + kChunkAlign - 1) / kChunkAlign * kChunkAlign;
  std::vector<std::thread> pool;
  for (int32_t begin = step; begin < rows; begin += step)
    pool.emplace_back([&pass, begin, end = std::min(rows, begin + step)] { pass(begin, end); });
  pass(0, std::min(rows, step));
  for (auto& t : pool) t.join();
}

// A pass over `rows` rows in steps, so that progress is heard and a stop takes effect between
// steps; each step is shared among the threads as a whole pass would be, and since every row
// is computed on its own the steps change no byte.  False when told to stop.
template <class Pass>
bool ForRowSteps(int32_t rows, int threads, const Progress& progress, Pass&& pass) {
  // Unheard, the pass runs in one step, every thread sharing all of it.
  constexpr int kSteps = 16;
  const int32_t step = progress.Listening() ? std::max<int32_t>(8, (rows + kSteps - 1) / kSteps) : std::max(rows, 1);
  for (int32_t from = 0; from < rows; from += step) {
    const int32_t to = std::min(rows, from + step);
    ForRowChunks(to - from, threads, [&](int32_t begin, int32_t end) { pass(from + begin, from + end); });
    if (!progress.Report(to, rows)) return false;
  }
  return true;
}

constexpr size_t kMaxRingBytes = size_t{16} << 20;

// Below about a million multiply-adds a second thread costs more than it saves.
int ThreadsFor(const ResampleOptions& options, int64_t work) {
  if (options.threads > 0) return options.threads;
  if (work < (int64_t{1} << 22)) return 1;
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // Work that someone follows leaves a core to the one following it (a window that must keep
  // answering while it waits).
  return options.progress.Listening() ? std::max(1, cores - 1) : cores;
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

bool ResampleVectorPathAvailable() { return passes::VectorPassesAvailable(); }

core::Status Resample(const Image& source, Image& destination, FilterKernel kernel, float filterWidth,
                      const ResampleOptions& options) {
  if (source.Empty())
    return core::MakeError(core::ErrorCode::InvalidArgument, "", SourceTooSmallText);
  const Image src24 = source.format == PixelFormat::Bgr24 ? Image() : ToBgr24(source);
  const Image& src = source.format == PixelFormat::Bgr24 ? source : src24;
  const int32_t dw = std::max(destination.width, 0);
  const int32_t dh = std::max(destination.height, 0);
  // A destination already of the target's size and format is filled in place: every byte is
  // written below, so its storage is reused rather than allocated a second time.
  if (destination.format != PixelFormat::Bgr24 ||
      destination.pixels.size() != static_cast<size_t>(dw) * static_cast<size_t>(dh) * 3)
    destination = Image::Create(dw, dh, PixelFormat::Bgr24);
  destination.width = dw;
  destination.height = dh;
  destination.palette.clear();
  if (destination.Empty()) return {};

  const bool vector = options.path != ResamplePath::Plain && passes::VectorPassesAvailable();
  const auto rowPass = vector ? passes::FilterRowsVector : passes::FilterRowsPlain;
  const auto columnPass = vector ? passes::FilterColumnsVector : passes::FilterColumnsPlain;

  const Contributors across = BuildContributors(src.width, dw, kernel, filterWidth);
  const Contributors down = BuildContributors(src.height, dh, kernel, filterWidth);
  const int64_t taps = static_cast<int64_t>(across.index.size()) * src.height +
                       static_cast<int64_t>(down.index.size()) * dw;
  const int threads = ThreadsFor(options, taps * 3);

  // Without a full intermediate picture where the ring of rows that replaces it stays small.
  if (vector && options.path == ResamplePath::Best) {
    const size_t ringBytes = passes::StreamSlots(passes::RowSpan(down, 0, dh)) * destination.Stride() * sizeof(float);
    if (ringBytes <= kMaxRingBytes) {
      // Every thread keeps a ring and a row block of its own: together they stay below an
      // eighth of the two pictures, so that many threads do not cost much memory.
      const size_t perThread = ringBytes + static_cast<size_t>(src.width) * 24 * sizeof(float);
      const size_t budget = (src.pixels.size() + destination.pixels.size()) / 8;
      const int streams = static_cast<int>(std::clamp<size_t>(budget / perThread, 1, static_cast<size_t>(threads)));
      if (!ForRowSteps(dh, options.threads > 0 ? threads : streams, options.progress, [&](int32_t begin, int32_t end) {
            passes::ResampleStreamedVector(src, destination, across, down, begin, end);
          }))
        return StoppedError();
      return {};
    }
  }
  Image work = Image::Create(dw, src.height, PixelFormat::Bgr24);
  // The share of each pass follows its number of weighted sums.
  const double rowSums = static_cast<double>(src.height) * static_cast<double>(across.index.size());
  const double columnSums = static_cast<double>(dw) * static_cast<double>(down.index.size());
  const int split = rowSums + columnSums > 0 ? static_cast<int>(100.0 * rowSums / (rowSums + columnSums)) : 50;
  if (!ForRowSteps(src.height, threads, options.progress.Part(0, split),
                   [&](int32_t begin, int32_t end) { rowPass(src, work, across, begin, end); }) ||
      !ForRowSteps(dh, threads, options.progress.Part(split, 100),
                   [&](int32_t begin, int32_t end) { columnPass(work, destination, down, begin, end); }))
    return StoppedError();
  return {};
}

core::Status Resample(const Image& source, Image& destination, FilterKernel kernel, float filterWidth) {
  return Resample(source, destination, kernel, filterWidth, ResampleOptions{});
}

core::Status Resample(const Image& source, Image& destination, const ResampleFilter& filter) {
  return Resample(source, destination, filter.kernel, filter.width, ResampleOptions{});
}

core::Status Resample(const Image& source, Image& destination, const ResampleFilter& filter,
                      const ResampleOptions& options) {
  return Resample(source, destination, filter.kernel, filter.width, options);
}

core::Status Resample(const Image& source, Image& destination, FilterKernel kernel, float filterWidth,
                      const Progress& progress) {
  ResampleOptions options;
  options.progress = progress;
  return Resample(source, destination, kernel, filterWidth, options);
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

#pragma once
/// Filtered rescaling of pictures: a separable two-pass rescaler (rows first, then columns)
/// with single-precision weights.  Its output is fixed to the last bit by the contributor
/// rules below, so pictures scaled here look the same wherever they are scaled.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "images/Image.h"
#include "images/Progress.h"

namespace corvina::images {

/// A reconstruction kernel: weight of a source pixel at distance x (in source pixels).
using FilterKernel = float (*)(float x);

float BoxKernel(float x);
float TriangleKernel(float x);
float HermiteKernel(float x);
float BellKernel(float x);
float BSplineKernel(float x);
float Lanczos3Kernel(float x);
float MitchellKernel(float x);

enum class FilterKind { Box, Triangle, Hermite, Bell, BSpline, Lanczos3, Mitchell };

struct ResampleFilter {
  FilterKind kind;
  const char* name;  ///< "Box", "Triangle", "Hermite", "Bell", "B-Spline", "Lanczos3", "Mitchell"
  FilterKernel kernel;
  float width;  ///< support in source pixels
};

/// The seven filters in table order.
std::span<const ResampleFilter> ResampleFilters();
const ResampleFilter& FilterOf(FilterKind kind);
/// The filter of that exact name; nullptr when there is none.
const ResampleFilter* FindResampleFilter(std::string_view name);

/// The message of the error raised for a source without width or height.
inline constexpr const char* SourceTooSmallText = "Source bitmap too small";

/// For every destination index i, the (source index, weight) pairs that make it up, in the
/// order they are summed.  Scale = (destSize - 1) / (sourceSize - 1), measured between the
/// first and last pixel centres; destSize / sourceSize when the source has one pixel, and
/// also when the destination has one (where the first rule would give scale 0).
/// Indices beyond an edge are mirrored, then clamped; zero weights are left out.
struct Contributors {
  std::vector<int32_t> first;  ///< destSize + 1 offsets into index/weight
  std::vector<int32_t> index;
  std::vector<float> weight;
  int32_t Count(int32_t i) const { return first[i + 1] - first[i]; }
};
Contributors BuildContributors(int32_t sourceSize, int32_t destSize, FilterKernel kernel,
                               float filterWidth);

/// Fills `destination` (already sized to the target; it becomes 24-bit, palette dropped) with
/// `source` rescaled by the kernel.  A source without width or height fails with
/// SourceTooSmallText and leaves the destination as it was.
core::Status Resample(const Image& source, Image& destination, FilterKernel kernel, float filterWidth);
core::Status Resample(const Image& source, Image& destination, const ResampleFilter& filter);

/// Which version of the filtering passes runs; every version gives the same bytes.
enum class ResamplePath {
  Best,   ///< the vector passes where the processor has them, else the plain ones
  Plain,  ///< the plain passes everywhere
  /// The vector passes over a full intermediate picture, as Best does for extreme reductions
  /// (where the ring of rows it streams through otherwise would grow large).
  VectorTwoPass,
};

struct ResampleOptions {
  ResamplePath path = ResamplePath::Best;
  /// Threads sharing the rows of each pass; 0 chooses: one for small pictures, one per
  /// processor core for large ones (one core fewer while a progress follows the work).  The
  /// output is the same for every count.
  int threads = 0;
  /// Hears how far the passes are; when told to stop, Resample ends with StoppedError and the
  /// destination holds a partial picture.
  Progress progress{};
};

core::Status Resample(const Image& source, Image& destination, const ResampleFilter& filter,
                      const ResampleOptions& options);
core::Status Resample(const Image& source, Image& destination, FilterKernel kernel, float filterWidth,
                      const ResampleOptions& options);

/// The same, telling `progress` how far it is (see ResampleOptions::progress).
core::Status Resample(const Image& source, Image& destination, FilterKernel kernel, float filterWidth,
                      const Progress& progress);
core::Status Resample(const Image& source, Image& destination, const ResampleFilter& filter,
                      const Progress& progress);

/// True when ResamplePath::Best runs vector passes on this processor.
bool ResampleVectorPathAvailable();

/// Plain stretching without filtering: each destination pixel takes the source pixel under
/// its centre.  The result has the source's pixel format and palette; an empty source or
/// size gives an empty picture.
Image Stretch(const Image& source, int32_t width, int32_t height);

}  // namespace corvina::images

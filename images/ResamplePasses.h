#pragma once
/// The two filtering passes of the resampler, in a plain version and (on x86-64 processors
/// that have it) an AVX2 version.  Both produce the same bytes: every channel value is the
/// sequential single-precision sum of its contributors in list order, clamped and rounded.
/// Each pass works on a range of rows so that the rows can be shared among threads.

#include <cstdint>

#include "images/Image.h"
#include "images/Resample.h"

namespace corvina::images::passes {

/// Rows [rowBegin, rowEnd) of the 24-bit `src` filtered horizontally into the same rows of
/// `work` (dw x src.height, 24 bits).
void FilterRowsPlain(const Image& src, Image& work, const Contributors& contrib, int32_t rowBegin, int32_t rowEnd);
/// Rows [rowBegin, rowEnd) of `dst` filtered vertically from `work`.
void FilterColumnsPlain(const Image& work, Image& dst, const Contributors& contrib, int32_t rowBegin, int32_t rowEnd);

/// True when this processor runs the AVX2 passes.
bool VectorPassesAvailable();
void FilterRowsVector(const Image& src, Image& work, const Contributors& contrib, int32_t rowBegin, int32_t rowEnd);
void FilterColumnsVector(const Image& work, Image& dst, const Contributors& contrib, int32_t rowBegin,
                         int32_t rowEnd);

/// Widest range of source rows (last - first + 1) one destination row in [rowBegin, rowEnd)
/// takes from.
int32_t RowSpan(const Contributors& contrib, int32_t rowBegin, int32_t rowEnd);
/// Float rows the streamed pass keeps for that span.
size_t StreamSlots(int32_t span);
/// Rows [rowBegin, rowEnd) of `dst` filtered from `src` in both directions without a full
/// intermediate picture, the same bytes as the two passes give; AVX2 processors only.
void ResampleStreamedVector(const Image& src, Image& dst, const Contributors& across, const Contributors& down,
                            int32_t rowBegin, int32_t rowEnd);

}  // namespace corvina::images::passes

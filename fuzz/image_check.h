/*
 * Aborts, which the fuzzer reports as a crash, when a decoded picture's sides, buffer, palette or
 * area break their limits; a failed decode passes unchecked.
 */
#pragma once
// What every decoded picture must satisfy, whatever the input.
#include <cstdlib>

#include "core/Result.h"
#include "images/Image.h"

inline void CheckPicture(const corvina::images::Image& image) {
  // A negative side wraps in these unsigned casts, but the sign test below still rejects it.
  const size_t expected = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) *
                          static_cast<size_t>(image.Bpp());
  if (image.width < 0 || image.height < 0 || image.pixels.size() != expected || image.palette.size() > 256)
    std::abort();
  if (int64_t{image.width} * image.height > corvina::images::MaxDecodedPixels * 2) std::abort();
}

inline void CheckPicture(const corvina::core::Result<corvina::images::Image>& image) {
  if (image) CheckPicture(*image);
}

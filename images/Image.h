#pragma once
/// The picture type of the image library: rows top to bottom, pixels blue-green-red (24 bits)
/// or blue-green-red-alpha (32 bits), with the palette of the file it came from when it had one.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Area.h"

namespace corvina::images {

enum class PixelFormat : uint8_t {
  Bgr24,   ///< three bytes per pixel: blue, green, red
  Bgra32,  ///< four bytes per pixel: blue, green, red, alpha (or unused)
};

/// Largest picture a decoder accepts (width x height); larger headers are refused as corrupt
/// rather than allocating gigabytes for a hostile file.
inline constexpr int64_t MaxDecodedPixels = int64_t{1} << 26;

inline constexpr int BytesPerPixel(PixelFormat format) { return format == PixelFormat::Bgr24 ? 3 : 4; }

struct Image {
  int32_t width = 0;
  int32_t height = 0;
  PixelFormat format = PixelFormat::Bgr24;
  /// width * height * BytesPerPixel(format) bytes, rows packed without padding.
  std::vector<uint8_t> pixels;
  /// The colour table of a palette picture (GIF, 1/4/8-bit BMP, PCX, TGA); every pixel holds
  /// one of its colours.  Empty for true-colour pictures.
  std::vector<core::Color> palette;

  /// A picture of the given size filled with one colour (alpha 0 for 32 bits).  Negative
  /// sizes give an empty picture.
  static Image Create(int32_t width, int32_t height, PixelFormat format = PixelFormat::Bgr24,
                      core::Color fill = 0);

  bool Empty() const { return width <= 0 || height <= 0; }
  int Bpp() const { return BytesPerPixel(format); }
  size_t Stride() const { return static_cast<size_t>(width) * Bpp(); }
  uint8_t* Row(int32_t y) { return pixels.data() + static_cast<size_t>(y) * Stride(); }
  const uint8_t* Row(int32_t y) const { return pixels.data() + static_cast<size_t>(y) * Stride(); }

  /// The colour at (x, y) as 0x00BBGGRR; the coordinates must lie inside.
  core::Color Pixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, core::Color color);
  bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }

  bool operator==(const Image&) const = default;
};

/// The same picture with 24-bit pixels (alpha dropped); the palette is kept.
Image ToBgr24(const Image& image);

/// Drops the flag byte of a colour (the palette-relative flag 0x02000000 and the like).
inline constexpr core::Color PlainColor(core::Color c) { return c & 0x00FFFFFFu; }

}  // namespace corvina::images

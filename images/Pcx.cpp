/*
 * Decodes PCX bytes into an Image in three stages: the header is checked and measured, the
 * run-length stream is unpacked into one buffer of raw lines, and each pixel is then assembled
 * from its line. The size and line length checks must come before unpacking, because the pixel
 * loop indexes the buffer without further tests. Palette pictures pass through an index into a
 * table from the header, the file's end or a fixed fallback.
 */
#include "images/Pcx.h"

#include <vector>

#include "images/ByteReader.h"

namespace corvina::images {

namespace {

using detail::Bad;
using detail::ByteReader;

constexpr size_t kHeaderSize = 128;

// The run-length stream decoded into `out` (planes of each line one after the other).  Runs
// that cross line ends are followed, as many writers produce them.
void Unpack(const ByteReader& in, std::vector<uint8_t>& out) {
  // A byte with both top bits set is a count for the byte after it: C3 07 yields three bytes of
  // 07, while 07 alone yields one. Data bytes from C0 up therefore need a run, such as C1 FF. A
  // count of zero writes nothing, and both loops stop at the end of `out`, so an overlong run
  // cannot write past it.
  size_t at = kHeaderSize, filled = 0;
  while (filled < out.size() && in.Has(at, 1)) {
    uint8_t b = in.U8(at++);
    size_t count = 1;
    if ((b & 0xC0) == 0xC0) {
      count = b & 0x3F;
      if (!in.Has(at, 1)) break;
      b = in.U8(at++);
    }
    for (; count > 0 && filled < out.size(); --count) out[filled++] = b;
  }
}

std::vector<core::Color> HeaderPalette(const ByteReader& in) {
  std::vector<core::Color> palette(16);
  for (int i = 0; i < 16; ++i) palette[i] = core::RGB(in.U8(16 + 3 * i), in.U8(17 + 3 * i), in.U8(18 + 3 * i));
  return palette;
}

// The 256-colour table: 0x0C and 768 bytes at the end of the file.
std::vector<core::Color> TrailerPalette(const ByteReader& in) {
  // Requiring 128 + 769 bytes keeps the table clear of the header. An empty result tells the
  // caller that there is no table.
  if (in.Size() < kHeaderSize + 769 || in.U8(in.Size() - 769) != 0x0C) return {};
  const size_t at = in.Size() - 768;
  std::vector<core::Color> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = core::RGB(in.U8(at + 3 * i), in.U8(at + 3 * i + 1), in.U8(at + 3 * i + 2));
  return palette;
}

std::vector<core::Color> GreyPalette() {
  std::vector<core::Color> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = core::RGB(i, i, i);
  return palette;
}

}  // namespace

bool LooksLikePcx(std::string_view bytes) {
  const ByteReader in(bytes);
  return in.Has(0, kHeaderSize) && in.U8(0) == 0x0A && in.U8(1) <= 5 && in.U8(2) == 1;
}

core::Result<Image> DecodePcx(std::string_view bytes) {
  const ByteReader in(bytes);
  if (!LooksLikePcx(bytes)) return Bad("not a PCX picture");
  const int bits = in.U8(3);
  const int planes = in.U8(65);
  const size_t bytesPerLine = in.U16(66);
  // The header stores inclusive corners, hence the + 1: 0 to 639 is 640 pixels.
  const int64_t width = int64_t{in.U16(8)} - in.U16(4) + 1;
  const int64_t height = int64_t{in.U16(10)} - in.U16(6) + 1;
  if (width <= 0 || height <= 0) return Bad("PCX picture without width or height");
  if (width * height > MaxDecodedPixels) return Bad("PCX picture too large");
  const bool mono = bits == 1 && planes == 1;
  const bool planar16 = bits == 1 && planes == 4;
  const bool packed16 = bits == 4 && planes == 1;
  const bool indexed = bits == 8 && planes == 1;
  const bool rgb = bits == 8 && planes == 3;
  if (!mono && !planar16 && !packed16 && !indexed && !rgb) return Bad("unsupported PCX depth");
  // Each plane's line must hold a full row of pixels: 10 pixels of 1 bit need 2 bytes, as 16 >=
  // 10. This keeps the reads below within the line.
  if (bytesPerLine * 8 < static_cast<size_t>(width * bits)) return Bad("bad PCX line length");
  const size_t lineBytes = bytesPerLine * planes;
  const size_t total = lineBytes * static_cast<size_t>(height);
  // A run of 63 bytes takes two bytes of input; more than that cannot be sound.
  if (total / 32 > in.Size()) return Bad("PCX picture too large for its data");

  // Zero-filled, so whatever a truncated stream does not reach stays zero.
  std::vector<uint8_t> raw(total, 0);
  Unpack(in, raw);
  Image image = Image::Create(static_cast<int32_t>(width), static_cast<int32_t>(height));
  if (mono) image.palette = {core::RGB(0, 0, 0), core::RGB(255, 255, 255)};
  if (planar16 || packed16) image.palette = HeaderPalette(in);
  if (indexed) {
    image.palette = TrailerPalette(in);
    if (image.palette.empty()) image.palette = GreyPalette();
  }
  for (int32_t y = 0; y < image.height; ++y) {
    const uint8_t* line = raw.data() + lineBytes * static_cast<size_t>(y);
    for (int32_t x = 0; x < image.width; ++x) {
      if (rgb) {
        image.SetPixel(x, y, core::RGB(line[x], line[bytesPerLine + x], line[2 * bytesPerLine + x]));
        continue;
      }
      // The index always fits its palette: 8 bits for 256 entries, 4 for 16, 1 for 2. In packed
      // lines the high nibble is the left pixel. In bit planes, plane p supplies bit p, leftmost
      // pixel in the top bit: x = 10 reads byte 1, shifted right by 5.
      uint32_t index = 0;
      if (indexed) index = line[x];
      if (packed16) index = (line[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
      if (mono || planar16)
        for (int p = 0; p < planes; ++p)
          index |= ((line[bytesPerLine * p + (x >> 3)] >> (7 - (x & 7))) & 1u) << p;
      image.SetPixel(x, y, image.palette[index]);
    }
  }
  return image;
}

}  // namespace corvina::images

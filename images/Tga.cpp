/*
 * Decodes TGA pictures, plain or run-length encoded, into 24-bit or 32-bit images. ReadHeader
 * comes first: its checks on depth, size and data offset are what the later steps rely on when
 * they read without testing again. ReadPixels then yields one flat buffer in file order, whichever
 * way the data was stored. DecodeTga finally walks that buffer, looks up or converts each colour
 * and places it according to the header's two direction flags.
 */
#include "images/Tga.h"

#include <algorithm>
#include <vector>

#include "images/ByteReader.h"

namespace corvina::images {

namespace {

using detail::Bad;
using detail::ByteReader;

constexpr size_t kHeaderSize = 18;

struct TgaHeader {
  int type = 0;  // 1 colour-mapped, 2 true-colour, 3 grey; +8 run-length encoded
  int depth = 0;
  int32_t width = 0, height = 0;
  bool rightToLeft = false, topDown = false;
  size_t mapFirst = 0, mapLength = 0;
  int mapDepth = 0;
  size_t dataOffset = 0;
};

// A 15/16-bit value: five bits each of red, green and blue, each scaled to eight bits.
core::Color From555(uint32_t v) {
  // Repeating the top three bits at the bottom stretches the range fully: 31 becomes 248 | 7 =
  // 255, and 16 becomes 128 | 4 = 132.
  auto scale = [](uint32_t c) { return static_cast<uint8_t>((c << 3) | (c >> 2)); };
  return core::RGB(scale((v >> 10) & 31), scale((v >> 5) & 31), scale(v & 31));
}

// One pixel or map entry of `depth` bits at p: colour and alpha.
core::Color ReadColor(const uint8_t* p, int depth, uint8_t* alpha) {
  *alpha = 0;
  // Colour bytes are stored blue first. The default case reads a fourth byte, so it relies on
  // ReadHeader having let only 32 bits get that far; the top bit of a 16-bit value is ignored.
  switch (depth) {
    case 8: return core::RGB(p[0], p[0], p[0]);
    case 15:
    case 16: return From555(p[0] | (p[1] << 8));
    case 24: return core::RGB(p[2], p[1], p[0]);
    default: *alpha = p[3]; return core::RGB(p[2], p[1], p[0]);
  }
}

core::Result<TgaHeader> ReadHeader(const ByteReader& in) {
  if (!in.Has(0, kHeaderSize)) return Bad("not a TGA picture");
  TgaHeader h;
  const int mapType = in.U8(1);
  h.type = in.U8(2);
  h.mapFirst = in.U16(3);
  h.mapLength = in.U16(5);
  h.mapDepth = in.U8(7);
  h.width = in.U16(12);
  h.height = in.U16(14);
  h.depth = in.U8(16);
  h.rightToLeft = (in.U8(17) & 0x10) != 0;
  h.topDown = (in.U8(17) & 0x20) != 0;
  const int base = h.type & 7;
  // Clearing only bit 3 folds the run-length types onto the plain ones (10 becomes 2) yet keeps
  // higher bits, so 17 is refused although its low three bits are 1.
  if (mapType > 1 || (h.type & ~8) < 1 || (h.type & ~8) > 3) return Bad("not a TGA picture");
  if (h.width == 0 || h.height == 0) return Bad("TGA picture without width or height");
  if (int64_t{h.width} * h.height > MaxDecodedPixels) return Bad("TGA picture too large");
  const bool depthOk = (base == 1 && h.depth == 8) || (base == 3 && h.depth == 8) ||
                       (base == 2 && (h.depth == 15 || h.depth == 16 || h.depth == 24 || h.depth == 32));
  if (!depthOk) return Bad("unsupported TGA depth");
  if (base == 1 && (mapType != 1 || h.mapLength == 0)) return Bad("TGA picture without colour map");
  const bool mapDepthOk = h.mapDepth == 15 || h.mapDepth == 16 || h.mapDepth == 24 || h.mapDepth == 32;
  if (mapType == 1 && !mapDepthOk) return Bad("unsupported TGA colour map");
  // A map is counted even for true-colour and grey pictures, because its bytes still lie before
  // the pixels. With a 10-byte field after the header and 256 entries of 24 bits, the data starts
  // at 18 + 10 + 768 = 796.
  const size_t mapBytes = mapType == 1 ? h.mapLength * ((h.mapDepth + 7) / 8) : 0;
  h.dataOffset = kHeaderSize + in.U8(0) + mapBytes;
  if (!in.Has(0, h.dataOffset)) return Bad("truncated TGA picture");
  return h;
}

std::vector<core::Color> ReadMap(const ByteReader& in, const TgaHeader& h) {
  // Pixels hold absolute indices, so the entries before mapFirst exist as colour 0: a first index
  // of 16 and a length of 4 give 20 entries.
  std::vector<core::Color> palette(h.mapFirst + h.mapLength, 0);
  const size_t entry = (h.mapDepth + 7) / 8;
  const size_t at = kHeaderSize + in.U8(0);
  uint8_t alpha = 0;
  for (size_t i = 0; i < h.mapLength; ++i) palette[h.mapFirst + i] = ReadColor(in.Data(at + i * entry), h.mapDepth, &alpha);
  return palette;
}

// Pixel data in file order, expanded from the run-length packets when the type says so.
std::vector<uint8_t> ReadPixels(const ByteReader& in, const TgaHeader& h, size_t pixelBytes, bool* ok) {
  const size_t total = static_cast<size_t>(h.width) * h.height * pixelBytes;
  *ok = true;
  if ((h.type & 8) == 0) {
    if (!in.Has(h.dataOffset, total)) {
      *ok = false;
      return {};
    }
    return std::vector<uint8_t>(in.Data(h.dataOffset), in.Data(h.dataOffset) + total);
  }
  // Run-length data that ends early is not an error: pixels never reached stay zero and ok remains
  // true. Only the plain branch above reports truncation.
  std::vector<uint8_t> out(total, 0);
  size_t at = h.dataOffset, filled = 0;
  while (filled < total && in.Has(at, 1 + pixelBytes)) {
    const uint8_t packet = in.U8(at++);
    // The low seven bits hold the count less one, so 0x83 repeats the next pixel four times and
    // 0x03 is followed by four separate pixels. Packets may run across row ends, since filled
    // counts through the whole picture.
    const size_t count = (packet & 0x7F) + 1u;
    if (packet & 0x80) {
      const uint8_t* value = in.Data(at);
      at += pixelBytes;
      for (size_t i = 0; i < count && filled < total; ++i, filled += pixelBytes)
        std::copy_n(value, pixelBytes, out.data() + filled);
      continue;
    }
    for (size_t i = 0; i < count && filled < total && in.Has(at, pixelBytes); ++i, filled += pixelBytes, at += pixelBytes)
      std::copy_n(in.Data(at), pixelBytes, out.data() + filled);
  }
  return out;
}

}  // namespace

core::Result<Image> DecodeTga(std::string_view bytes) {
  const ByteReader in(bytes);
  auto header = ReadHeader(in);
  if (!header) return header.error();
  const TgaHeader& h = *header;
  const size_t pixelBytes = (h.depth + 7) / 8;
  // A packet of 128 pixels takes 1 + pixelBytes bytes of input; more than that is not sound.
  if ((h.type & 8) && static_cast<size_t>(h.width) * h.height / 128 > in.Size())
    return Bad("TGA picture too large for its data");
  bool ok = true;
  const std::vector<uint8_t> data = ReadPixels(in, h, pixelBytes, &ok);
  if (!ok) return Bad("truncated TGA picture");

  const bool alpha = h.depth == 32;
  Image image = Image::Create(h.width, h.height, alpha ? PixelFormat::Bgra32 : PixelFormat::Bgr24);
  const bool mapped = (h.type & 7) == 1;
  if (mapped) {
    image.palette = ReadMap(in, h);
    if (image.palette.size() > 256) image.palette.resize(256);  // 8-bit indices reach no further
  }
  for (int32_t r = 0; r < h.height; ++r) {
    // Without the topDown flag the first stored row is the bottom one: at height 10, r = 0 goes to
    // y = 9.
    const int32_t y = h.topDown ? r : h.height - 1 - r;
    for (int32_t c = 0; c < h.width; ++c) {
      const int32_t x = h.rightToLeft ? h.width - 1 - c : c;
      const uint8_t* p = data.data() + (static_cast<size_t>(r) * h.width + c) * pixelBytes;
      uint8_t a = 0;
      // An index beyond the palette gives colour 0 instead of reading past its end.
      const core::Color color = mapped ? (p[0] < image.palette.size() ? image.palette[p[0]] : 0)
                                       : ReadColor(p, h.depth, &a);
      image.SetPixel(x, y, color);
      if (alpha) image.Row(y)[4 * static_cast<size_t>(x) + 3] = a;
    }
  }
  return image;
}

}  // namespace corvina::images

/*
 * Turns the bytes of a Windows bitmap into an Image and an Image back into bytes. DecodeBmp reads
 * the header, checks that depth and compression fit together, creates the picture, loads the
 * palette for 8 bits and less, and then takes either the run-length path or the row-by-row path.
 * Both map file rows to picture rows by the topDown flag, because bitmaps normally store the
 * bottom row first. EncodeBmp goes the other way without compression. U8, U16 and U32 give 0 past
 * the end of the data, while Data does no check, so its range must be tested first.
 */
#include "images/Bmp.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "images/ByteReader.h"

namespace corvina::images {

namespace {

using detail::Bad;
using detail::ByteReader;

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;

struct BmpHeader {
  int32_t width = 0;
  int32_t height = 0;  // always positive here
  bool topDown = false;
  int bpp = 0;
  uint32_t compression = kRgb;
  size_t dataOffset = 0;
  size_t paletteOffset = 0;
  int paletteEntrySize = 4;
  uint32_t colorsUsed = 0;
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
};

// Settles the size, so later code can count on a positive width and height and at most
// MaxDecodedPixels pixels; depth and compression are left to DecodeBmp. The first 26 bytes are the
// 14-byte file header plus the smallest, 12-byte info header.
core::Result<BmpHeader> ReadHeader(const ByteReader& in) {
  if (!in.Has(0, 26) || in.U8(0) != 'B' || in.U8(1) != 'M') return Bad("not a Windows bitmap");
  BmpHeader h;
  h.dataOffset = in.U32(10);
  const uint32_t headerSize = in.U32(14);
  int64_t height = 0;
  if (headerSize == 12) {
    h.width = in.U16(18);
    height = static_cast<int16_t>(in.U16(20));
    h.bpp = in.U16(24);
    h.paletteEntrySize = 3;
  } else if (headerSize >= 40 && in.Has(14, 40)) {
    h.width = in.I32(18);
    height = in.I32(22);
    h.bpp = in.U16(28);
    h.compression = in.U32(30);
    h.colorsUsed = in.U32(46);
  } else {
    return Bad("unknown bitmap header");
  }
  // The palette follows the info header: 14 + 40 puts it at byte 54, or at 66 when three 4-byte
  // masks lie between.
  h.paletteOffset = 14 + static_cast<size_t>(headerSize);
  if (h.compression == kBitfields) {
    // Masks follow a 40-byte header and sit inside the larger ones, at the same place.
    for (int i = 0; i < 3; ++i) h.masks[i] = in.U32(54 + 4 * i);
    if (headerSize >= 56) h.masks[3] = in.U32(66);
    if (headerSize == 40) h.paletteOffset += 12;
  }
  h.topDown = height < 0;
  // Taken in 64 bits because a height of -2147483648 has no positive 32-bit counterpart; it
  // becomes 2147483648 and the next test refuses it.
  height = std::llabs(height);
  if (h.width <= 0 || height <= 0 || height > INT32_MAX) return Bad("bitmap without width or height");
  h.height = static_cast<int32_t>(height);
  if (int64_t{h.width} * h.height > MaxDecodedPixels) return Bad("bitmap too large");
  return h;
}

// Needs a depth of 8 or less. A colour count above the depth's maximum is cut, so 300 at 4 bits
// gives 16 entries, and entries past the end of the data stay black. File entries hold blue,
// green, red.
std::vector<core::Color> ReadPalette(const ByteReader& in, const BmpHeader& h) {
  const uint32_t full = 1u << h.bpp;
  const uint32_t count = h.colorsUsed == 0 ? full : std::min(h.colorsUsed, full);
  std::vector<core::Color> palette(count, 0);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = h.paletteOffset + static_cast<size_t>(i) * h.paletteEntrySize;
    if (!in.Has(at, 3)) break;
    palette[i] = core::RGB(in.U8(at + 2), in.U8(at + 1), in.U8(at));
  }
  return palette;
}

void PutIndex(Image& image, int32_t x, int32_t y, uint32_t index) {
  const core::Color c = index < image.palette.size() ? image.palette[index] : 0;
  image.SetPixel(x, y, c);
}

// A mask's value scaled to 8 bits; an empty mask reads as `absent`.
uint8_t MaskValue(uint32_t value, uint32_t mask, uint8_t absent) {
  if (mask == 0) return absent;
  const int shift = std::countr_zero(mask);
  // For mask 0x03E0 the shift is 5 and max is 31, so a field of 16 gives (4080 + 15) / 31 = 132;
  // adding half of max rounds to nearest.
  const uint32_t max = mask >> shift;
  const uint32_t v = (value & mask) >> shift;
  return static_cast<uint8_t>((v * 255 + max / 2) / max);
}

void DecodeRow(const uint8_t* row, const BmpHeader& h, Image& image, int32_t y) {
  for (int32_t x = 0; x < h.width; ++x) {
    switch (h.bpp) {
      case 1: PutIndex(image, x, y, (row[x >> 3] >> (7 - (x & 7))) & 1); break;
      case 4: PutIndex(image, x, y, (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF); break;
      case 8: PutIndex(image, x, y, row[x]); break;
      case 16: {
        const uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
        image.SetPixel(x, y, core::RGB(MaskValue(v, h.masks[0], 0), MaskValue(v, h.masks[1], 0),
                                       MaskValue(v, h.masks[2], 0)));
        break;
      }
      case 24: std::copy_n(row + 3 * x, 3, image.Row(y) + 3 * static_cast<size_t>(x)); break;
      case 32: {
        uint8_t* d = image.Row(y) + 4 * static_cast<size_t>(x);
        if (h.compression != kBitfields) {
          std::copy_n(row + 4 * x, 4, d);
          break;
        }
        const uint32_t v = row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16) |
                           (static_cast<uint32_t>(row[4 * x + 3]) << 24);
        // Stored blue first, hence the reversed mask order; without an alpha mask the fourth byte
        // becomes 0.
        d[0] = MaskValue(v, h.masks[2], 0);
        d[1] = MaskValue(v, h.masks[1], 0);
        d[2] = MaskValue(v, h.masks[0], 0);
        d[3] = MaskValue(v, h.masks[3], 0);
        break;
      }
    }
  }
}

core::Status DecodeUncompressed(const ByteReader& in, const BmpHeader& h, Image& image) {
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which gives 16 bytes, one of
  // them padding.
  const size_t stride = ((static_cast<size_t>(h.width) * h.bpp + 31) / 32) * 4;
  // Tests all rows at once, before DecodeRow reads through raw pointers.
  if (!in.Has(h.dataOffset, stride * static_cast<size_t>(h.height))) return Bad("truncated bitmap");
  for (int32_t r = 0; r < h.height; ++r) {
    const int32_t y = h.topDown ? r : h.height - 1 - r;
    DecodeRow(in.Data(h.dataOffset + stride * static_cast<size_t>(r)), h, image, y);
  }
  return {};
}

// RLE4 and RLE8: runs and absolute blocks, with end-of-line, end-of-bitmap and delta escapes.
// Pixels beyond the right edge are dropped; the stream ends early at the end of the data.
void DecodeRle(const ByteReader& in, const BmpHeader& h, Image& image) {
  const bool four = h.compression == kRle4;
  size_t at = h.dataOffset;
  int64_t x = 0, r = 0;
  // x moves on even when the pixel is dropped, so later codes in the same line keep their place.
  auto put = [&](uint32_t index) {
    if (x < h.width && r < h.height) PutIndex(image, static_cast<int32_t>(x), static_cast<int32_t>(h.topDown ? r : h.height - 1 - r), index);
    ++x;
  };
  while (in.Has(at, 2) && r < h.height) {
    const uint8_t count = in.U8(at), value = in.U8(at + 1);
    at += 2;
    if (count > 0) {
      // In RLE4 one byte holds two alternating indices, high half first: count 3 with 0x12 gives
      // 1, 2, 1.
      for (int i = 0; i < count; ++i) put(four ? ((i & 1) ? value & 0xF : value >> 4) : value);
      continue;
    }
    if (value == 0) {
      x = 0;
      ++r;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      x += in.U8(at);
      r += in.U8(at + 1);
      at += 2;
    } else {
      const size_t bytes = four ? (value + 1) / 2 : value;
      for (int i = 0; i < value && in.Has(at + (four ? i / 2 : i), 1); ++i) {
        const uint8_t b = in.U8(at + (four ? i / 2 : i));
        put(four ? ((i & 1) ? b & 0xF : b >> 4) : b);
      }
      // Absolute blocks are padded to an even length: 5 RLE4 pixels take 3 bytes and the next code
      // starts after 4.
      at += bytes + (bytes & 1);
    }
  }
}

}  // namespace

core::Result<Image> DecodeBmp(std::string_view bytes) {
  const ByteReader in(bytes);
  auto header = ReadHeader(in);
  if (!header) return header.error();
  BmpHeader h = *header;
  const bool rle = h.compression == kRle8 || h.compression == kRle4;
  if (rle && h.bpp != (h.compression == kRle8 ? 8 : 4)) return Bad("bad bitmap compression");
  if (h.compression == kBitfields && h.bpp != 16 && h.bpp != 32) return Bad("bad bitmap compression");
  if (h.compression > kBitfields) return Bad("unsupported bitmap compression");
  if (h.bpp != 1 && h.bpp != 4 && h.bpp != 8 && h.bpp != 16 && h.bpp != 24 && h.bpp != 32)
    return Bad("unsupported bitmap depth");
  // Uncompressed 16-bit files carry no masks; five bits per channel is the format's default.
  if (h.bpp == 16 && h.compression == kRgb) {
    h.masks[0] = 0x7C00;
    h.masks[1] = 0x03E0;
    h.masks[2] = 0x001F;
  }
  if (h.dataOffset >= in.Size()) return Bad("truncated bitmap");
  // Refused before the picture is allocated: 1024 x 1024 pixels need a file of at least 4096
  // bytes.
  if (rle && int64_t{h.width} * h.height / 256 > static_cast<int64_t>(in.Size()))
    return Bad("bitmap too large for its data");

  Image image = Image::Create(h.width, h.height, h.bpp == 32 ? PixelFormat::Bgra32 : PixelFormat::Bgr24);
  // RLE escapes can pass over pixels, so the picture starts out in palette entry 0, which such
  // pixels then keep. The palette stays with the picture although its pixels hold full colours.
  if (h.bpp <= 8) {
    image.palette = ReadPalette(in, h);
    if (!image.palette.empty() && image.palette[0] != 0)
      for (int32_t y = 0; y < h.height; ++y)
        for (int32_t x = 0; x < h.width; ++x) image.SetPixel(x, y, image.palette[0]);
  }
  if (rle) {
    DecodeRle(in, h, image);
    return image;
  }
  if (auto st = DecodeUncompressed(in, h, image); !st) return st.error();
  return image;
}

std::string EncodeBmp(const Image& image) {
  if (image.Empty()) return {};
  const int bpp = image.Bpp();
  const size_t stride = (static_cast<size_t>(image.width) * bpp + 3) / 4 * 4;
  const size_t dataSize = stride * static_cast<size_t>(image.height);
  std::string out;
  out.reserve(54 + dataSize);
  out += "BM";
  detail::PutU32(out, static_cast<uint32_t>(54 + dataSize));
  detail::PutU32(out, 0);
  detail::PutU32(out, 54);
  detail::PutU32(out, 40);
  detail::PutU32(out, static_cast<uint32_t>(image.width));
  // A positive height says that the bottom row comes first, which the loop below must match.
  detail::PutU32(out, static_cast<uint32_t>(image.height));
  detail::PutU16(out, 1);
  detail::PutU16(out, static_cast<uint32_t>(bpp * 8));
  detail::PutU32(out, kRgb);
  detail::PutU32(out, static_cast<uint32_t>(dataSize));
  detail::PutU32(out, 3780);  // 96 pixels per inch
  detail::PutU32(out, 3780);
  detail::PutU32(out, 0);
  detail::PutU32(out, 0);
  const std::string padding(stride - static_cast<size_t>(image.width) * bpp, '\0');
  for (int32_t y = image.height - 1; y >= 0; --y) {
    out.append(reinterpret_cast<const char*>(image.Row(y)), image.Stride());
    out += padding;
  }
  return out;
}

}  // namespace corvina::images

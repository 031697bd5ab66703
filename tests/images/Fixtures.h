/*
 * Builds BMP, PCX and TGA test data in memory and converts between pictures and colour lists. For
 * a bitmap, PackedRows or TrueRows lays out the rows, the result goes into BmpSpec::pixelData, and
 * BmpFile puts the headers, masks and palette in front. PcxFile encodes the plain lines it is
 * given itself, whereas TgaHeader returns just the start of a file: the caller appends the colour
 * map and the pixels, raw or from TgaRle. The pattern functions, ImageOf and Colours all order
 * pixels row by row from the top, so their results can be compared directly.
 */
#pragma once
// Picture files built in code for the decoder tests: each writer produces the bytes of one
// format from a grid of palette indices or colours, the way common writers lay them out.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Area.h"
#include "images/Image.h"

namespace corvina::images::testing {

using core::Color;

/// A small pattern of palette indices, different in every row and column.
inline std::vector<uint8_t> IndexPattern(int w, int h, int colours) {
  // Needs colours between 1 and 256, as the value is reduced modulo colours and stored in a byte.
  // With 16 colours row 0 starts 0, 3, 6, 9 and row 1 starts 5, 9, 13, 1.
  std::vector<uint8_t> v(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) v[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((x * 3 + y * 5 + x * y) % colours);
  return v;
}

inline std::vector<Color> TestPalette(int n) {
  std::vector<Color> p;
  // Channels wrap at 256: entry 7 has red 7 x 37 + 11 = 270, stored as 14. The steps 37, 13 and 91
  // are odd, so no channel repeats a value within the first 256 entries.
  for (int i = 0; i < n; ++i) p.push_back(core::RGB(static_cast<uint8_t>(i * 37 + 11), static_cast<uint8_t>(255 - i * 13), static_cast<uint8_t>(i * 91 + 5)));
  return p;
}

inline std::vector<Color> ColourPattern(int w, int h) {
  std::vector<Color> v;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) v.push_back(core::RGB(static_cast<uint8_t>(x * 40 + 3), static_cast<uint8_t>(y * 60 + 7), static_cast<uint8_t>((x * y * 29 + 100) % 256)));
  return v;
}

// Low byte first; bits above the sixteenth are dropped.
inline void U16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void U32(std::string& s, uint32_t v) {
  U16(s, v & 0xFFFF);
  U16(s, v >> 16);
}
inline void Bgr(std::string& s, Color c) {
  s.push_back(static_cast<char>(core::BlueOf(c)));
  s.push_back(static_cast<char>(core::GreenOf(c)));
  s.push_back(static_cast<char>(core::RedOf(c)));
}

// ---- Windows bitmaps ----

struct BmpSpec {
  int width = 0, height = 0, bpp = 24;
  uint32_t compression = 0;
  bool topDown = false;
  std::vector<Color> palette;   // bpp <= 8
  std::string pixelData;        // rows as stored in the file
  std::vector<uint32_t> masks;  // BI_BITFIELDS
};

// The tail is finished before the offset is computed, because the pixels start after both headers,
// the masks and the palette: four palette entries give 14 + 40 + 16 = 70.
inline std::string BmpFile(const BmpSpec& b) {
  std::string header, tail;
  U32(header, 40);
  U32(header, static_cast<uint32_t>(b.width));
  // A negative height marks rows stored from the top; the cast keeps its two's complement bits.
  U32(header, static_cast<uint32_t>(b.topDown ? -b.height : b.height));
  U16(header, 1);
  U16(header, static_cast<uint32_t>(b.bpp));
  U32(header, b.compression);
  U32(header, static_cast<uint32_t>(b.pixelData.size()));
  U32(header, 2835);
  U32(header, 2835);
  U32(header, static_cast<uint32_t>(b.palette.size()));
  U32(header, 0);
  for (uint32_t m : b.masks) U32(tail, m);
  for (Color c : b.palette) {
    Bgr(tail, c);
    tail.push_back('\0');
  }
  std::string file = "BM";
  const uint32_t offset = static_cast<uint32_t>(14 + header.size() + tail.size());
  U32(file, offset + static_cast<uint32_t>(b.pixelData.size()));
  U32(file, 0);
  U32(file, offset);
  return file + header + tail + b.pixelData;
}

/// Rows of a palette bitmap of 1, 4 or 8 bits, bottom-up unless topDown.
inline std::string PackedRows(int w, int h, int bpp, const std::vector<uint8_t>& idx, bool topDown) {
  // Rows are padded to whole groups of 32 bits: 3 pixels of 4 bits are 12 bits, (12 + 31) / 32 x 4
  // = 4 bytes.
  const size_t stride = (static_cast<size_t>(w) * bpp + 31) / 32 * 4;
  std::string out;
  for (int r = 0; r < h; ++r) {
    const int y = topDown ? r : h - 1 - r;
    std::string row(stride, '\0');
    for (int x = 0; x < w; ++x) {
      const uint8_t v = idx[static_cast<size_t>(y) * w + x];
      const size_t bit = static_cast<size_t>(x) * bpp;
      // The leftmost pixel takes the highest bits: at 4 bits pixel 0 is shifted by 4 and pixel 1
      // by 0. An index must fit in bpp bits, or it would spill into its neighbour.
      row[bit / 8] = static_cast<char>(static_cast<uint8_t>(row[bit / 8]) | (v << (8 - bpp - bit % 8)));
    }
    out += row;
  }
  return out;
}

/// Rows of true-colour pixels: `put` appends the bytes of one pixel.
inline std::string TrueRows(int w, int h, int bytesPerPixel, bool topDown,
                            const std::function<void(std::string&, int, int)>& put) {
  const size_t stride = (static_cast<size_t>(w) * bytesPerPixel + 3) / 4 * 4;
  std::string out;
  for (int r = 0; r < h; ++r) {
    const int y = topDown ? r : h - 1 - r;
    std::string row;
    for (int x = 0; x < w; ++x) put(row, x, y);
    // Pads to the stride, but would also cut, so put must append exactly bytesPerPixel bytes.
    row.resize(stride, '\0');
    out += row;
  }
  return out;
}

// ---- PCX ----

/// Run-length encoding as PCX writers do it: runs of up to 63, and single bytes >= 0xC0
/// escaped as runs of one.  Each line is encoded on its own.
inline std::string PcxRle(const std::string& line) {
  std::string out;
  for (size_t i = 0; i < line.size();) {
    size_t n = 1;
    while (i + n < line.size() && line[i + n] == line[i] && n < 63) ++n;
    // The top two bits mark a count byte, which leaves six bits for the count. The bytes 05 05 C8
    // become C2 05 C1 C8.
    if (n > 1 || (static_cast<uint8_t>(line[i]) & 0xC0) == 0xC0) out.push_back(static_cast<char>(0xC0 | n));
    out.push_back(line[i]);
    i += n;
  }
  return out;
}

inline std::string PcxFile(int w, int h, int bits, int planes, int bytesPerLine,
                           const std::vector<std::string>& lines, const std::vector<Color>& headerPalette,
                           const std::vector<Color>* trailer = nullptr) {
  std::string hdr(128, '\0');
  hdr[0] = 0x0A;
  hdr[1] = 5;
  hdr[2] = 1;
  hdr[3] = static_cast<char>(bits);
  auto put16 = [&](size_t at, uint32_t v) {
    hdr[at] = static_cast<char>(v & 0xFF);
    hdr[at + 1] = static_cast<char>(v >> 8);
  };
  // The header stores the last column and row, not the width and height.
  put16(8, static_cast<uint32_t>(w - 1));
  put16(10, static_cast<uint32_t>(h - 1));
  for (size_t i = 0; i < headerPalette.size() && i < 16; ++i) {
    hdr[16 + 3 * i] = static_cast<char>(core::RedOf(headerPalette[i]));
    hdr[17 + 3 * i] = static_cast<char>(core::GreenOf(headerPalette[i]));
    hdr[18 + 3 * i] = static_cast<char>(core::BlueOf(headerPalette[i]));
  }
  hdr[65] = static_cast<char>(planes);
  put16(66, static_cast<uint32_t>(bytesPerLine));
  std::string file = hdr;
  for (const auto& line : lines) file += PcxRle(line);
  if (trailer) {
    file.push_back(0x0C);
    // Always 256 entries, filled up with black, since readers look for this palette at a fixed
    // distance from the end of the file.
    for (size_t i = 0; i < 256; ++i) {
      const Color c = i < trailer->size() ? (*trailer)[i] : 0;
      file.push_back(static_cast<char>(core::RedOf(c)));
      file.push_back(static_cast<char>(core::GreenOf(c)));
      file.push_back(static_cast<char>(core::BlueOf(c)));
    }
  }
  return file;
}

// ---- TGA ----

inline std::string TgaHeader(int type, int w, int h, int depth, uint8_t descriptor, int mapLength = 0, int mapDepth = 0) {
  std::string s;
  // Matches the three letters appended at the end, which a decoder has to skip to reach the map or
  // the pixels.
  s.push_back(3);  // identification field length
  s.push_back(mapLength > 0 ? 1 : 0);
  s.push_back(static_cast<char>(type));
  U16(s, 0);
  U16(s, static_cast<uint32_t>(mapLength));
  s.push_back(static_cast<char>(mapDepth));
  U16(s, 0);
  U16(s, 0);
  U16(s, static_cast<uint32_t>(w));
  U16(s, static_cast<uint32_t>(h));
  s.push_back(static_cast<char>(depth));
  s.push_back(static_cast<char>(descriptor));
  return s + "id!";
}

/// TGA run-length packets over pixels of `bpp` bytes: runs of equal pixels, raw packets between.
inline std::string TgaRle(const std::string& pixels, size_t bpp) {
  std::string out;
  const size_t n = pixels.size() / bpp;
  auto px = [&](size_t i) { return pixels.substr(i * bpp, bpp); };
  for (size_t i = 0; i < n;) {
    size_t run = 1;
    while (i + run < n && run < 128 && px(i + run) == px(i)) ++run;
    if (run > 1) {
      out.push_back(static_cast<char>(0x80 | (run - 1)));
      out += px(i);
      i += run;
      continue;
    }
    // A raw packet stops where two equal pixels follow, leaving them for a run. One-byte pixels 7
    // 7 7 1 2 give 82 07 01 01 02: a run of three, then two raw pixels.
    size_t raw = 1;
    while (i + raw < n && raw < 128 && !(i + raw + 1 < n && px(i + raw) == px(i + raw + 1))) ++raw;
    out.push_back(static_cast<char>(raw - 1));
    out += pixels.substr(i * bpp, raw * bpp);
    i += raw;
  }
  return out;
}

/// A picture from expected colours, for comparing with a decoder's output.
inline Image ImageOf(int w, int h, const std::vector<Color>& colours) {
  Image image = Image::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.SetPixel(x, y, colours[static_cast<size_t>(y) * w + x]);
  return image;
}

inline std::vector<Color> Colours(const Image& image) {
  std::vector<Color> v;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) v.push_back(image.Pixel(x, y));
  return v;
}

}  // namespace corvina::images::testing

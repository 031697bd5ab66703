// BMP, PCX and TGA pictures of every depth and layout, built in code, decode to their pixels.
#include <gtest/gtest.h>

#include <functional>

#include "images/Bmp.h"
#include "images/ImageFile.h"
#include "images/Pcx.h"
#include "images/Tga.h"
#include "tests/images/Fixtures.h"

namespace corvina::images {
namespace {

using namespace corvina::images::testing;
using core::RGB;

// A row of 13 pixels takes 2 bytes at 1 bit, with three bits unused, and 39 bytes at 24 bits,
// which BMP pads to 40.
constexpr int W = 13, H = 7;  // odd sizes exercise row padding and partial bytes

// One picture and what it must decode to. The file is a function, so its bytes are built only when
// the case runs; the builders capture by copy because their locals are gone by then. Expected
// colours run row by row from the top left, whatever order the file stores them in. A palette size
// of 0 means the decoded image reports no palette.
struct FormatCase {
  const char* name;
  std::function<std::string()> file;
  std::vector<Color> expected;
  PixelFormat format = PixelFormat::Bgr24;
  size_t paletteSize = 0;
};

// A failed ASSERT returns only from this helper, so the calling loop goes on to its next case.
// Paletted files also decode to true-colour pixels, with the palette reported beside them.
void ExpectDecodes(const FormatCase& c, const core::Result<Image>& image) {
  ASSERT_TRUE(image.ok()) << c.name << ": " << image.error().detail;
  EXPECT_EQ(image->width, W) << c.name;
  EXPECT_EQ(image->height, H) << c.name;
  EXPECT_EQ(image->format, c.format) << c.name;
  EXPECT_EQ(image->palette.size(), c.paletteSize) << c.name;
  EXPECT_EQ(Colours(*image), c.expected) << c.name;
}

// Indices are not checked against the palette, so the pattern must be made with a limit no larger
// than the palette's size.
std::vector<Color> FromIndices(const std::vector<uint8_t>& idx, const std::vector<Color>& palette) {
  std::vector<Color> v;
  for (uint8_t i : idx) v.push_back(palette[i]);
  return v;
}

// ---- BMP ----

BmpSpec PaletteBmp(int bpp, bool topDown) {
  BmpSpec b{W, H, bpp};
  b.palette = TestPalette(1 << bpp);
  b.topDown = topDown;
  // The row order given here must match the header's topDown flag, or the decoded picture comes
  // out upside down.
  b.pixelData = PackedRows(W, H, bpp, IndexPattern(W, H, 1 << bpp), topDown);
  return b;
}

std::vector<FormatCase> BmpCases() {
  std::vector<FormatCase> cases;
  // Three depths in two row orders give six cases. Both orders expect the same colours, since only
  // the storage differs.
  for (int bpp : {1, 4, 8})
    for (bool topDown : {false, true})
      cases.push_back({topDown ? "palette top-down" : "palette bottom-up", [=] { return BmpFile(PaletteBmp(bpp, topDown)); },
                       FromIndices(IndexPattern(W, H, 1 << bpp), TestPalette(1 << bpp)), PixelFormat::Bgr24,
                       static_cast<size_t>(1) << bpp});
  const auto colours = ColourPattern(W, H);
  cases.push_back({"24 bits", [=] {
                     BmpSpec b{W, H, 24};
                     b.pixelData = TrueRows(W, H, 3, false, [&](std::string& s, int x, int y) { Bgr(s, colours[y * W + x]); });
                     return BmpFile(b);
                   },
                   colours});
  cases.push_back({"32 bits", [=] {
                     BmpSpec b{W, H, 32};
                     // The fourth byte of each pixel is filler that the colour comparison does not
                     // look at; the case checks that the format becomes Bgra32.
                     b.pixelData = TrueRows(W, H, 4, true, [&](std::string& s, int x, int y) {
                       Bgr(s, colours[y * W + x]);
                       s.push_back('\x7F');
                     });
                     b.topDown = true;
                     return BmpFile(b);
                   },
                   colours, PixelFormat::Bgra32});
  // 16 bits: each field scaled to eight bits, rounded.
  auto scaled = [](int v, int max) { return static_cast<uint8_t>((v * 255 + max / 2) / max); };
  std::vector<Color> five, sixGreen;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // The factors keep the fields in range: x * 2 and y * 4 reach 24 of 31, and y * 8 reaches 48
      // of 63. For y = 1 the five-bit green is (4 * 255 + 15) / 31 = 33 and the six-bit green is
      // (8 * 255 + 31) / 63 = 32, so mixing up the two layouts shows.
      five.push_back(RGB(scaled(x * 2, 31), scaled(y * 4, 31), 255));
      sixGreen.push_back(RGB(scaled(x * 2, 31), scaled(y * 8, 63), 255));
    }
  cases.push_back({"16 bits 555", [=] {
                     BmpSpec b{W, H, 16};
                     b.pixelData = TrueRows(W, H, 2, false, [&](std::string& s, int x, int y) { U16(s, (x * 2) << 10 | (y * 4) << 5 | 31); });
                     return BmpFile(b);
                   },
                   five});
  cases.push_back({"16 bits 565 bitfields", [=] {
                     BmpSpec b{W, H, 16, 3};
                     // Green takes six bits here, which moves red up to bit 11, where the 555
                     // layout has it at bit 10.
                     b.masks = {0xF800, 0x07E0, 0x001F};
                     b.pixelData = TrueRows(W, H, 2, false, [&](std::string& s, int x, int y) { U16(s, (x * 2) << 11 | (y * 8) << 5 | 31); });
                     return BmpFile(b);
                   },
                   sixGreen});
  return cases;
}

TEST(BmpDecoder, EveryDepthGivesItsPixels) {
  for (const auto& c : BmpCases()) {
    SCOPED_TRACE(c.name);
    ExpectDecodes(c, DecodeBmp(c.file()));
  }
}

TEST(BmpDecoder, Rle8RunsAbsoluteBlocksDeltaAndEndOfLine) {
  // The fourth value is the compression field: 1 is RLE8, and the next test uses 2 for RLE4.
  BmpSpec b{6, 3, 8, 1};
  b.palette = TestPalette(8);
  // Row 0 (bottom): run of 3 x index 1, absolute 2,3,4 (padded), end of line.
  // Row 1: delta (2, 0) then a run of 2 x index 5 up to x = 4, end of line.
  // Row 2 (top): a run of 9 that overflows the row (clipped), end of bitmap.
  b.pixelData = std::string("\x03\x01\x00\x03\x02\x03\x04\x00\x00\x00"
                            "\x00\x02\x02\x00\x02\x05\x00\x00"
                            "\x09\x07\x00\x01",
                            22);
  auto image = DecodeBmp(BmpFile(b));
  ASSERT_TRUE(image.ok()) << image.error().detail;
  const auto& p = b.palette;
  // The list starts at the top row although the stream starts at the bottom. Pixels that the delta
  // or an early end of line skips take palette entry 0, and the run of 9 fills its six pixels
  // without spilling into another row.
  const std::vector<Color> expected = {p[7], p[7], p[7], p[7], p[7], p[7],   //
                                       p[0], p[0], p[5], p[5], p[0], p[0],   //
                                       p[1], p[1], p[1], p[2], p[3], p[4]};
  EXPECT_EQ(Colours(*image), expected);
}

TEST(BmpDecoder, Rle4AlternatesNibbles) {
  BmpSpec b{5, 2, 4, 2};
  // The byte 0x12 holds two indices, high nibble first, so a run of 5 gives 1, 2, 1, 2, 1. The
  // explicit length of 12 is needed because the stream contains zero bytes, which would end a
  // plain C string.
  b.palette = TestPalette(16);
  // Bottom row: run of 5 alternating 1 and 2.  Top row: absolute 3,4,5 (two bytes, padded).
  b.pixelData = std::string("\x05\x12\x00\x00\x00\x03\x34\x50\x00\x00\x00\x01", 12);
  auto image = DecodeBmp(BmpFile(b));
  ASSERT_TRUE(image.ok()) << image.error().detail;
  const auto& p = b.palette;
  // The top row's block covers three pixels, so its last two keep entry 0.
  const std::vector<Color> expected = {p[3], p[4], p[5], p[0], p[0], p[1], p[2], p[1], p[2], p[1]};
  EXPECT_EQ(Colours(*image), expected);
}

TEST(BmpDecoder, RefusesBrokenFiles) {
  const std::string good = BmpFile(PaletteBmp(8, false));
  struct Broken {
    const char* name;
    std::string bytes;
  };
  std::string noWidth = good;
  // Bytes 18 to 21 hold the width, low byte first, and byte 28 the bits per pixel.
  noWidth[18] = noWidth[19] = noWidth[20] = noWidth[21] = 0;
  std::string depth = good;
  depth[28] = 7;
  std::string huge = good;
  // Setting the high byte gives 0x7F00000D pixels, a width the decoder has to refuse from the
  // header instead of trying to allocate it.
  huge[21] = 0x7F;  // width near 2^31
  const Broken cases[] = {{"empty", ""},
                          {"not BM", "XX" + good.substr(2)},
                          {"truncated pixels", good.substr(0, good.size() - 5)},
                          {"header only", good.substr(0, 30)},
                          {"zero width", noWidth},
                          {"depth 7", depth},
                          {"absurd size", huge}};
  for (const auto& c : cases) {
    auto image = DecodeBmp(c.bytes);
    EXPECT_FALSE(image.ok()) << c.name;
    // The error may be read only when there is one, hence the second test of the result.
    if (!image.ok()) {
      EXPECT_EQ(image.error().code, core::ErrorCode::BadFormat) << c.name;
    }
  }
}

TEST(BmpEncoder, WritesWhatTheDecoderReadsBack) {
  for (PixelFormat format : {PixelFormat::Bgr24, PixelFormat::Bgra32}) {
    Image image = ImageOf(W, H, ColourPattern(W, H));
    if (format == PixelFormat::Bgra32) {
      // The pattern image is 24 bits, so the 32-bit one is filled from it pixel by pixel.
      Image wide = Image::Create(W, H, PixelFormat::Bgra32);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) wide.SetPixel(x, y, image.Pixel(x, y));
      image = wide;
    }
    const std::string bytes = EncodeBmp(image);
    // The headers take 14 + 40 = 54 bytes. A 24-bit row is 39 bytes padded to 40, giving 54 + 280
    // = 334; a 32-bit row is 52 and needs no padding, giving 54 + 364 = 418.
    EXPECT_EQ(bytes.size(), 54 + ((W * image.Bpp() + 3) / 4 * 4) * H);
    auto back = DecodeBmp(bytes);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->format, format);
    EXPECT_EQ(Colours(*back), ColourPattern(W, H));
  }
  // An image without pixels encodes to no bytes at all, not to a bare header.
  EXPECT_TRUE(EncodeBmp(Image{}).empty());
}

// ---- PCX ----

std::string Bits(const std::vector<uint8_t>& idx, int bytesPerLine, int y, int bit) {
  // Builds one plane of row y from the given bit of each index, leftmost pixel in the highest bit:
  // x = 9 sets 0x40 in byte 1. The line needs at least 2 bytes for 13 pixels.
  std::string line(static_cast<size_t>(bytesPerLine), '\0');
  for (int x = 0; x < W; ++x)
    if ((idx[y * W + x] >> bit) & 1) line[x / 8] = static_cast<char>(static_cast<uint8_t>(line[x / 8]) | (0x80 >> (x % 8)));
  return line;
}

std::vector<FormatCase> PcxCases() {
  std::vector<FormatCase> cases;
  const auto mono = IndexPattern(W, H, 2);
  // No palette is passed, yet two entries are expected: the decoder supplies black for 0 and white
  // for 1.
  cases.push_back({"1 bit", [=] {
                     std::vector<std::string> lines;
                     for (int y = 0; y < H; ++y) lines.push_back(Bits(mono, 2, y, 0));
                     return PcxFile(W, H, 1, 1, 2, lines, {});
                   },
                   FromIndices(mono, {RGB(0, 0, 0), RGB(255, 255, 255)}), PixelFormat::Bgr24, 2});
  const auto sixteen = IndexPattern(W, H, 16);
  cases.push_back({"4 bit planes", [=] {
                     std::vector<std::string> lines;
                     for (int y = 0; y < H; ++y) {
                       std::string line;
                       // Plane p carries bit p of every index, so the four 2-byte planes of a row
                       // follow one another and make an 8-byte line.
                       for (int p = 0; p < 4; ++p) line += Bits(sixteen, 2, y, p);
                       lines.push_back(line);
                     }
                     return PcxFile(W, H, 1, 4, 2, lines, TestPalette(16));
                   },
                   FromIndices(sixteen, TestPalette(16)), PixelFormat::Bgr24, 16});
  cases.push_back({"4 bits packed", [=] {
                     std::vector<std::string> lines;
                     for (int y = 0; y < H; ++y) {
                       std::string line(8, '\0');
                       // The even pixel goes into the high nibble. Thirteen pixels fill six and a
                       // half bytes, and the rest of the 8-byte line is padding the decoder must
                       // skip.
                       for (int x = 0; x < W; ++x) line[x / 2] = static_cast<char>(line[x / 2] | (sixteen[y * W + x] << (x % 2 ? 0 : 4)));
                       lines.push_back(line);
                     }
                     return PcxFile(W, H, 4, 1, 8, lines, TestPalette(16));
                   },
                   FromIndices(sixteen, TestPalette(16)), PixelFormat::Bgr24, 16});
  const auto many = IndexPattern(W, H, 256);
  const auto palette256 = TestPalette(256);
  auto lines8 = [=] {
    std::vector<std::string> lines;
    for (int y = 0; y < H; ++y) {
      // Lines are 14 bytes for 13 pixels, so a decoder that ignored the line length would shift
      // each row by one more pixel.
      std::string line(14, '\xC7');  // pad byte >= 0xC0 must be escaped
      for (int x = 0; x < W; ++x) line[x] = static_cast<char>(many[y * W + x]);
      lines.push_back(line);
    }
    return lines;
  };
  cases.push_back({"8 bits with palette", [=] { return PcxFile(W, H, 8, 1, 14, lines8(), {}, &palette256); },
                   FromIndices(many, palette256), PixelFormat::Bgr24, 256});
  // Without a palette the same bytes are read as grey levels, and a palette of 256 entries is
  // still reported.
  std::vector<Color> greys;
  for (uint8_t i : many) greys.push_back(RGB(i, i, i));
  cases.push_back({"8 bits without palette", [=] { return PcxFile(W, H, 8, 1, 14, lines8(), {}); }, greys,
                   PixelFormat::Bgr24, 256});
  const auto colours = ColourPattern(W, H);
  cases.push_back({"24 bits", [=] {
                     std::vector<std::string> lines;
                     for (int y = 0; y < H; ++y) {
                       std::string line;
                       // Each line holds all its reds, then its greens, then its blues, each plane
                       // padded from 13 to 14 bytes.
                       for (auto channel : {core::RedOf, core::GreenOf, core::BlueOf}) {
                         for (int x = 0; x < W; ++x) line.push_back(static_cast<char>(channel(colours[y * W + x])));
                         line.push_back('\0');
                       }
                       lines.push_back(line);
                     }
                     return PcxFile(W, H, 8, 3, 14, lines, {});
                   },
                   colours});
  return cases;
}

TEST(PcxDecoder, EveryDepthGivesItsPixels) {
  for (const auto& c : PcxCases()) {
    SCOPED_TRACE(c.name);
    ExpectDecodes(c, DecodePcx(c.file()));
  }
}

TEST(PcxDecoder, RunsMayCrossLineEnds) {
  // One run of 28 bytes fills both 14-byte lines of a 13 x 2 picture.
  std::string file = PcxFile(W, 2, 8, 1, 14, {}, {});
  // A byte of 0xC0 or more is a run whose low six bits are the count: 0xDC - 0xC0 = 28, followed
  // by the value 5. The file is built without lines so that this run is its only pixel data.
  file += "\xDC\x05";
  auto image = DecodePcx(file);
  ASSERT_TRUE(image.ok());
  for (Color c : Colours(*image)) EXPECT_EQ(c, RGB(5, 5, 5));
}

TEST(PcxDecoder, TruncatedStreamKeepsWhatWasDecodedAndRefusesTheRest) {
  // Only the first of two lines is present. The missing one stays black and the decode still
  // succeeds, unlike a BMP with truncated pixels.
  auto image = DecodePcx(PcxFile(W, 2, 8, 1, 14, {std::string(14, '\x09')}, {}));
  ASSERT_TRUE(image.ok());
  EXPECT_EQ(image->Pixel(0, 0), RGB(9, 9, 9));
  EXPECT_EQ(image->Pixel(0, 1), RGB(0, 0, 0));
  // Two bits in one plane is a layout the decoder does not support. The next two inputs are a
  // header cut off after four bytes, and 200 bytes that do not start with the PCX mark 0x0A.
  std::string twoBits = PcxFile(W, H, 2, 1, 4, {}, {});
  EXPECT_FALSE(DecodePcx(twoBits).ok());
  EXPECT_FALSE(DecodePcx("\x0A\x05\x01\x08").ok());
  EXPECT_FALSE(DecodePcx(std::string(200, 'x')).ok());
}

// ---- TGA ----

std::string TgaPixels(int depth, bool topDown, bool rightToLeft, const std::vector<Color>& colours,
                      const std::vector<uint8_t>* indices = nullptr) {
  // Here r and c count in file order, while x and y are the picture position they stand for. With
  // both flags off, the first pixel written is x = 0 of the bottom row.
  std::string s;
  for (int r = 0; r < H; ++r) {
    const int y = topDown ? r : H - 1 - r;
    for (int c = 0; c < W; ++c) {
      const int x = rightToLeft ? W - 1 - c : c;
      const Color col = colours[y * W + x];
      // Indices take precedence over the depth, but the colours are read first regardless, so they
      // must still cover the whole picture.
      if (indices) s.push_back(static_cast<char>((*indices)[y * W + x]));
      else if (depth == 8) s.push_back(static_cast<char>(core::RedOf(col)));
      else if (depth == 16) U16(s, (core::RedOf(col) >> 3) << 10 | (core::GreenOf(col) >> 3) << 5 | (core::BlueOf(col) >> 3));
      else {
        Bgr(s, col);
        if (depth == 32) s.push_back('\x40');
      }
    }
  }
  return s;
}

std::vector<FormatCase> TgaCases() {
  std::vector<FormatCase> cases;
  const auto colours = ColourPattern(W, H);
  for (bool rle : {false, true}) {
    for (uint8_t orientation : {uint8_t{0}, uint8_t{0x20}, uint8_t{0x30}}) {
      // Bit 0x20 of the descriptor means the top row comes first, and bit 0x10 that rows run from
      // right to left.
      const bool top = orientation & 0x20, rtl = orientation & 0x10;
      cases.push_back({rle ? "24 bits rle" : "24 bits", [=] {
                         const std::string px = TgaPixels(24, top, rtl, colours);
                         // The run-length form of a type is the plain type plus 8: 2 becomes 10, 3
                         // becomes 11 and 1 becomes 9. The second argument of TgaRle is the pixel
                         // size in bytes, which changes with the depth.
                         return TgaHeader(rle ? 10 : 2, W, H, 24, orientation) + (rle ? TgaRle(px, 3) : px);
                       },
                       colours});
    }
    cases.push_back({rle ? "32 bits rle" : "32 bits", [=] {
                       const std::string px = TgaPixels(32, true, false, colours);
                       // In 0x28 the low bits announce 8 alpha bits, and 0x20 puts the top row
                       // first.
                       return TgaHeader(rle ? 10 : 2, W, H, 32, 0x28) + (rle ? TgaRle(px, 4) : px);
                     },
                     colours, PixelFormat::Bgra32});
    std::vector<Color> five;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) five.push_back(RGB(static_cast<uint8_t>(x * 16 + 8), static_cast<uint8_t>(y * 32 + 8), 0x84));
    std::vector<Color> fiveScaled;
    for (Color c : five) {
      // The file keeps the upper five bits, and the decoder is expected to fill the lower three
      // from the top three: 200 is stored as 25 and returns as 200 + 6 = 206. This is not the
      // rounding of the 16-bit BMP cases: a stored 3 gives 24 here, where rounding would give 25.
      auto s = [](uint8_t v) { return static_cast<uint8_t>(((v >> 3) << 3) | (v >> 5)); };
      fiveScaled.push_back(RGB(s(core::RedOf(c)), s(core::GreenOf(c)), s(core::BlueOf(c))));
    }
    cases.push_back({rle ? "16 bits rle" : "16 bits", [=] {
                       const std::string px = TgaPixels(16, false, false, five);
                       return TgaHeader(rle ? 10 : 2, W, H, 16, 0) + (rle ? TgaRle(px, 2) : px);
                     },
                     fiveScaled});
    std::vector<Color> greys;
    // The values pass 255 near the end and wrap, 90 * 3 = 270 becoming 14, but the three channels
    // stay equal, as a grey needs.
    for (int i = 0; i < W * H; ++i) greys.push_back(RGB(static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i * 3)));
    cases.push_back({rle ? "8 bits grey rle" : "8 bits grey", [=] {
                       const std::string px = TgaPixels(8, false, false, greys);
                       return TgaHeader(rle ? 11 : 3, W, H, 8, 0) + (rle ? TgaRle(px, 1) : px);
                     },
                     greys});
    const auto idx = IndexPattern(W, H, 5);
    const auto palette = TestPalette(5);
    cases.push_back({rle ? "8 bits colour-mapped rle" : "8 bits colour-mapped", [=] {
                       std::string map;
                       for (Color c : palette) Bgr(map, c);
                       const std::string px = TgaPixels(8, false, false, FromIndices(idx, palette), &idx);
                       // The colour map stands between header and pixels and is never run-length
                       // packed; only the indices after it are. The header announces its 5 entries
                       // of 24 bits.
                       return TgaHeader(rle ? 9 : 1, W, H, 8, 0, 5, 24) + map + (rle ? TgaRle(px, 1) : px);
                     },
                     FromIndices(idx, palette), PixelFormat::Bgr24, 5});
  }
  return cases;
}

TEST(TgaDecoder, EveryDepthOrientationAndCompressionGivesItsPixels) {
  for (const auto& c : TgaCases()) {
    SCOPED_TRACE(c.name);
    ExpectDecodes(c, DecodeTga(c.file()));
  }
}

TEST(TgaDecoder, KeepsAlphaOfThirtyTwoBitFiles) {
  auto image = DecodeTga(TgaHeader(2, W, H, 32, 0x28) + TgaPixels(32, true, false, ColourPattern(W, H)));
  ASSERT_TRUE(image.ok());
  // Byte 3 of a row is the alpha of its first pixel. The shared check compares colours only, so
  // alpha needs this test.
  EXPECT_EQ(image->Row(0)[3], 0x40);
}

TEST(TgaDecoder, RefusesBrokenFiles) {
  const std::string px = TgaPixels(24, false, false, ColourPattern(W, H));
  // Only 20 of the 13 * 3 * 7 = 273 pixel bytes are there, and uncompressed data that is too short
  // is refused.
  EXPECT_FALSE(DecodeTga(TgaHeader(2, W, H, 24, 0) + px.substr(0, 20)).ok());
  EXPECT_FALSE(DecodeTga(TgaHeader(2, W, H, 12, 0) + px).ok());
  EXPECT_FALSE(DecodeTga(TgaHeader(7, W, H, 24, 0) + px).ok());
  EXPECT_FALSE(DecodeTga(TgaHeader(1, W, H, 8, 0) + px).ok()) << "colour-mapped without a map";
  EXPECT_FALSE(DecodeTga(TgaHeader(2, 0, H, 24, 0)).ok());
  // A run-length stream that ends early keeps its first pixels.
  auto partial = DecodeTga(TgaHeader(10, W, H, 24, 0x20) + std::string("\x81\x01\x02\x03", 4));
  ASSERT_TRUE(partial.ok());
  // The packet byte 0x81 is a run of 1 + 1 = 2 pixels, with its colour stored as blue, green, red.
  // Pixels 0 and 1 of the top row are therefore set, and pixel 2 stays black.
  EXPECT_EQ(partial->Pixel(1, 0), RGB(3, 2, 1));
  EXPECT_EQ(partial->Pixel(2, 0), RGB(0, 0, 0));
}

}  // namespace
}  // namespace corvina::images

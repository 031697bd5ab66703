// JPEG and GIF through their libraries, and the loader's choice by extension.
#include <gtest/gtest.h>
#include <gif_lib.h>

#include <cstdio>
#include <csetjmp>
#include <cstdlib>

#include <jpeglib.h>

#include "core/FileIO.h"
#include "images/Bmp.h"
#include "images/Gif.h"
#include "images/ImageFile.h"
#include "images/Jpeg.h"
#include "images/Pcx.h"
#include "tests/images/Fixtures.h"
#include "tests/support/TempDir.h"

namespace corvina::images {
namespace {

using namespace corvina::images::testing;
using core::RGB;

// Red grows from 0 to 255 across and green from 0 to 255 down, with blue fixed. Width and height
// must each be at least 2, as the divisors are w - 1 and h - 1. Smooth slopes suit JPEG, which
// keeps the tolerances in the tests small.
Image Gradient(int w, int h) {
  Image image = Image::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.SetPixel(x, y, RGB(static_cast<uint8_t>(x * 255 / (w - 1)), static_cast<uint8_t>(y * 255 / (h - 1)), 128));
  return image;
}

// Gives the largest difference between two bytes at the same place. The loop ends with the shorter
// buffer, so pictures of different size may compare as equal; the tests check width and height
// separately where that matters.
int MaxDifference(const Image& a, const Image& b) {
  int worst = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
    worst = std::max(worst, std::abs(int{a.pixels[i]} - int{b.pixels[i]}));
  return worst;
}

// Looks for the byte pair FF, marker anywhere in the stream. In JPEG scan data an FF byte is
// followed by a stuffed 00 or a restart marker, so compressed pixels cannot be mistaken for a
// frame header.
bool HasMarker(const std::string& bytes, uint8_t marker) {
  for (size_t i = 0; i + 1 < bytes.size(); ++i)
    if (static_cast<uint8_t>(bytes[i]) == 0xFF && static_cast<uint8_t>(bytes[i + 1]) == marker) return true;
  return false;
}

// A JPEG of another colour space written straight through libjpeg.
std::string RawJpeg(int w, int h, int components, J_COLOR_SPACE space, const std::vector<uint8_t>& samples) {
  jpeg_compress_struct c{};
  // The standard error manager ends the process on a fatal error, so this helper has no failure
  // path and must be given valid parameters.
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // With a null buffer and size 0 libjpeg allocates the output itself and enlarges it as needed.
  // Both variables must live until the compression is finished, since their final values are
  // stored then.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  // Size, component count and colour space must be set before jpeg_set_defaults, which derives the
  // file's colour space from them. The quality comes after it, because the defaults would
  // overwrite it.
  c.input_components = components;
  c.in_color_space = space;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  // jpeg_write_scanlines advances next_scanline, which ends the loop. Rows are packed without
  // padding, so row y starts at y * w * components.
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + c.next_scanline * static_cast<size_t>(w) * components);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // Destroying the compressor does not free the memory buffer; it belongs to the caller, and its
  // bytes are copied before it is released.
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

TEST(Jpeg, RoundTripStaysCloseAtFullQuality) {
  const Image src = Gradient(40, 24);
  // FF C2 starts a progressive frame and FF C0 a baseline one, so exactly one of the two must be
  // present. JPEG loses a little even at quality 100, hence the allowed difference of 6 per byte.
  for (bool progressive : {false, true}) {
    auto bytes = EncodeJpeg(src, {100, progressive, 0});
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(HasMarker(*bytes, 0xC2), progressive);
    EXPECT_EQ(HasMarker(*bytes, 0xC0), !progressive);
    auto back = DecodeJpeg(*bytes);
    ASSERT_TRUE(back.ok()) << back.error().detail;
    EXPECT_EQ(back->width, 40);
    EXPECT_EQ(back->height, 24);
    EXPECT_EQ(back->format, PixelFormat::Bgr24);
    EXPECT_LE(MaxDifference(src, *back), 6);
  }
}

TEST(Jpeg, QualityIsLimitedToTenThroughHundred) {
  const Image src = Gradient(64, 64);
  // Equal bytes show the limiting: quality 1 must give the very file of quality 10, and 500 that
  // of 100. The size comparison rules out that the quality is ignored altogether.
  auto q = [&](int quality) { return EncodeJpeg(src, {quality, false, 0}).value(); };
  EXPECT_EQ(q(1), q(10));
  EXPECT_EQ(q(500), q(100));
  EXPECT_LT(q(10).size(), q(100).size());
}

TEST(Jpeg, ThirtyTwoBitPicturesEncodeWithoutAlpha) {
  // The decoder gives back 24-bit pixels, so the result is compared with a 24-bit picture of the
  // same colour. A picture without pixels is refused rather than written as an empty file.
  Image wide = Image::Create(8, 8, PixelFormat::Bgra32, RGB(200, 40, 90));
  auto back = DecodeJpeg(EncodeJpeg(wide, {95, true, 0}).value());
  ASSERT_TRUE(back.ok());
  EXPECT_LE(MaxDifference(Image::Create(8, 8, PixelFormat::Bgr24, RGB(200, 40, 90)), *back), 3);
  EXPECT_FALSE(EncodeJpeg(Image{}).ok());
}

TEST(Jpeg, GreyAndCmykFilesDecodeToColour) {
  // An 8 x 8 picture of one value is a single flat block, so nearly all of the remaining
  // difference comes from rounding in the colour conversion.
  auto grey = DecodeJpeg(RawJpeg(8, 8, 1, JCS_GRAYSCALE, std::vector<uint8_t>(64, 77)));
  ASSERT_TRUE(grey.ok()) << grey.error().detail;
  EXPECT_LE(MaxDifference(Image::Create(8, 8, PixelFormat::Bgr24, RGB(77, 77, 77)), *grey), 1);
  // Adobe CMYK is stored inverted: 255 means no ink.  Full red: no cyan ink, full magenta
  // and yellow ink, no black.
  std::vector<uint8_t> cmyk;
  for (int i = 0; i < 64; ++i) cmyk.insert(cmyk.end(), {255, 0, 0, 255});
  auto red = DecodeJpeg(RawJpeg(8, 8, 4, JCS_CMYK, cmyk));
  ASSERT_TRUE(red.ok()) << red.error().detail;
  EXPECT_LE(MaxDifference(Image::Create(8, 8, PixelFormat::Bgr24, RGB(255, 0, 0)), *red), 3);
}

TEST(Jpeg, CorruptDataFailsAndAShortStreamKeepsItsTop) {
  const Image src = Gradient(256, 256);
  // The baseline format matters here: it stores the picture from top to bottom, so half a file
  // holds finished upper rows. A progressive file would hold a coarse version of the whole picture
  // instead.
  const std::string good = EncodeJpeg(src, {100, false, 0}).value();
  EXPECT_FALSE(DecodeJpeg("").ok());
  EXPECT_FALSE(DecodeJpeg("not a jpeg at all").ok());
  EXPECT_FALSE(DecodeJpeg(good.substr(0, 100)).ok()) << "cut before the scan";
  std::string badStart = good;
  // A JPEG starts with FF D8; with D9 in second place the start marker is gone, although
  // everything behind it is intact.
  badStart[1] = '\xD9';
  EXPECT_FALSE(DecodeJpeg(badStart).ok());
  auto half = DecodeJpeg(good.substr(0, good.size() / 2));
  ASSERT_TRUE(half.ok()) << half.error().detail;
  ASSERT_EQ(half->width, 256);
  // Only the first eight rows are compared, as a cut stream promises nothing about the rows below
  // the cut. The picture keeps its full size of 256 x 256 all the same.
  Image top = Image::Create(256, 8), topOfSource = Image::Create(256, 8);
  std::copy_n(half->pixels.begin(), top.pixels.size(), top.pixels.begin());
  std::copy_n(src.pixels.begin(), top.pixels.size(), topOfSource.pixels.begin());
  EXPECT_LE(MaxDifference(topOfSource, top), 6);
}

// ---- GIF ----

Image PalettePicture(int w, int h, int colours) {
  // The pixels hold full colours and the palette is merely attached to the picture, so the encoder
  // has to find the index of each pixel again.
  const auto palette = TestPalette(colours);
  Image image = ImageOf(w, h, [&] {
    std::vector<Color> v;
    for (uint8_t i : IndexPattern(w, h, colours)) v.push_back(palette[i]);
    return v;
  }());
  image.palette = palette;
  return image;
}

TEST(Gif, SingleFrameRoundTripIsExactInEitherLineOrder) {
  // GIF colour tables hold a power of two, so 40 colours need 64 entries and the decoded palette
  // may be longer than the source's. The palette check therefore covers just the source's entries.
  // The odd height gives the interlace passes unequal numbers of lines.
  const Image src = PalettePicture(23, 17, 40);
  for (bool interlaced : {false, true}) {
    auto bytes = EncodeGif(src, {interlaced, std::nullopt});
    ASSERT_TRUE(bytes.ok()) << bytes.error().detail;
    // Without a transparent colour no extension block is needed, so the older signature is enough;
    // the transparency test below expects GIF89a.
    EXPECT_EQ(bytes->substr(0, 6), "GIF87a");
    auto gif = DecodeGif(*bytes);
    ASSERT_TRUE(gif.ok()) << gif.error().detail;
    ASSERT_EQ(gif->frames.size(), 1u);
    const GifFrame& f = gif->frames[0];
    EXPECT_EQ(f.left, 0);
    EXPECT_EQ(f.top, 0);
    EXPECT_FALSE(f.transparent);
    EXPECT_EQ(Colours(f.image), Colours(src));
    // The colour table keeps the picture's palette order.
    EXPECT_TRUE(std::equal(src.palette.begin(), src.palette.end(), f.image.palette.begin()));
    EXPECT_EQ(FirstFrameImage(*gif), f.image);
  }
}

TEST(Gif, InterlaceFlagIsWritten) {
  const Image src = PalettePicture(9, 9, 4);
  auto flags = [&](bool interlaced) {
    // The flag byte follows the separator and four two-byte numbers of the image descriptor, so it
    // lies at 13 + 12 + 9 = 34. This holds while the table has exactly four entries and no control
    // block stands before the image, which is why no transparent colour is asked for.
    const std::string bytes = EncodeGif(src, {interlaced, std::nullopt}).value();
    // Screen descriptor 13 bytes, a 4-entry global table, then the image descriptor.
    return static_cast<uint8_t>(bytes[13 + 3 * 4 + 9]);
  };
  // Bit 0x40 of that byte is the interlace flag; the remaining bits are left out of the
  // comparison.
  EXPECT_EQ(flags(true) & 0x40, 0x40);
  EXPECT_EQ(flags(false) & 0x40, 0);
}

TEST(Gif, RefusesMoreThan256ColoursWithItsOwnError) {
  Image image = Image::Create(257, 1);
  // Red wraps to 0 at x = 256, but there x / 256 makes green 1, so all 257 pixels differ. One
  // colour fewer, in the picture below, must just fit.
  for (int x = 0; x < 257; ++x) image.SetPixel(x, 0, RGB(static_cast<uint8_t>(x), static_cast<uint8_t>(x / 256), 7));
  auto refused = EncodeGif(image);
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(IsTooManyColors(refused.error()));
  Image fits = Image::Create(256, 1);
  for (int x = 0; x < 256; ++x) fits.SetPixel(x, 0, RGB(static_cast<uint8_t>(x), 0, 7));
  auto ok = EncodeGif(fits);
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(Colours(DecodeGif(*ok)->frames[0].image), Colours(fits));
  // An empty picture fails too, but with another error, so a caller that offers to reduce the
  // colours does not do so for nothing.
  EXPECT_FALSE(IsTooManyColors(EncodeGif(Image{}).error()));
}

TEST(Gif, PaletteThatDoesNotHoldThePixelsIsNotUsed) {
  // A stale palette of 256 colours must not make a two-colour picture fail.
  Image image = Image::Create(4, 4, PixelFormat::Bgr24, RGB(1, 2, 3));
  // The picture has two colours and the attached palette 256. The encoder must judge by the
  // pixels, or these two would be counted on top of a full table.
  image.SetPixel(0, 0, RGB(9, 9, 9));
  image.palette = TestPalette(256);
  auto bytes = EncodeGif(image);
  ASSERT_TRUE(bytes.ok());
  EXPECT_EQ(Colours(DecodeGif(*bytes)->frames[0].image), Colours(image));
}

TEST(Gif, TransparentColourIsTheNearestColourOfThePicture) {
  Image image = Image::Create(4, 2, PixelFormat::Bgr24, RGB(0, 0, 255));
  image.SetPixel(1, 1, RGB(255, 0, 0));
  image.SetPixel(2, 1, RGB(250, 250, 250));
  // The colour asked for does not occur in the picture. Pure red is 15, 20 and 10 away in its
  // three parts, far nearer than blue or the light grey, so red becomes transparent.
  auto bytes = EncodeGif(image, {false, RGB(240, 20, 10)});
  ASSERT_TRUE(bytes.ok());
  EXPECT_EQ(bytes->substr(0, 6), "GIF89a");
  auto gif = DecodeGif(*bytes);
  ASSERT_TRUE(gif.ok());
  ASSERT_TRUE(gif->frames[0].transparent);
  EXPECT_EQ(*gif->frames[0].transparent, RGB(255, 0, 0));
  // The squared distance to white is 3025 + 3025 + 27225 = 33275, to black 40000 + 40000 + 8100 =
  // 88100. With no colours to choose from, the wanted colour itself comes back, without its high
  // byte.
  EXPECT_EQ(NearestColor({RGB(0, 0, 0), RGB(255, 255, 255)}, RGB(200, 200, 90)), RGB(255, 255, 255));
  EXPECT_EQ(NearestColor({}, RGB(1, 2, 3) | 0x02000000), RGB(1, 2, 3));
}

// An animated GIF written through giflib: frame 1 full screen with the global table, frame
// 2 smaller with a local table and a transparent index, frame 3 offset and interlaced.
std::string AnimatedGif() {
  std::string out;
  int error = 0;
  // The callback appends to the string behind UserData and returns the number of bytes taken; a
  // smaller number would count as a write error. The string must outlive the gif handle, as
  // closing still writes the end of the file.
  GifFileType* gif = EGifOpen(&out, [](GifFileType* g, const GifByteType* b, int n) {
    static_cast<std::string*>(g->UserData)->append(reinterpret_cast<const char*>(b), static_cast<size_t>(n));
    return n;
  }, &error);
  GifColorType global[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  GifColorType local[2] = {{10, 20, 30}, {200, 100, 50}};
  ColorMapObject* globalMap = GifMakeMapObject(4, global);
  ColorMapObject* localMap = GifMakeMapObject(2, local);
  // The version is written together with the screen descriptor, so it has to be chosen first.
  EGifSetGifVersion(gif, true);
  // The 3 is the background's index in the global table, which is white; the reading test expects
  // that colour.
  EGifPutScreenDesc(gif, 6, 4, 8, 3, globalMap);
  // A control block applies to the image that follows it, so this must be called before
  // EGifPutImageDesc.
  auto gcb = [&](int delay, int transparent) {
    GraphicsControlBlock g{DISPOSAL_UNSPECIFIED, false, delay, transparent};
    GifByteType ext[4];
    EGifGCBToExtension(&g, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
  };
  gcb(10, NO_TRANSPARENT_COLOR);
  EGifPutImageDesc(gif, 0, 0, 6, 4, false, nullptr);
  for (int y = 0; y < 4; ++y) {
    GifPixelType row[6];
    // The diagonal pattern lets single pixels be checked: (1, 0) and (3, 2) both give index 1, as
    // 5 % 4 = 1, which is green.
    for (int x = 0; x < 6; ++x) row[x] = static_cast<GifPixelType>((x + y) % 4);
    EGifPutLine(gif, row, 6);
  }
  // Index 1 refers to this frame's local table and so means (200, 100, 50), not the green of the
  // global table.
  gcb(20, 1);
  EGifPutImageDesc(gif, 1, 1, 3, 2, false, localMap);
  GifPixelType small[6] = {0, 1, 0, 1, 1, 0};
  EGifPutLine(gif, small, 3);
  EGifPutLine(gif, small + 3, 3);
  // No control block is written for this frame, so the delay and the transparency of the second
  // frame must not carry over to it.
  EGifPutImageDesc(gif, 2, 0, 2, 3, true, nullptr);
  GifPixelType rows[3][2] = {{0, 0}, {1, 1}, {2, 2}};  // file order of an interlaced 3-line frame: 0, 2, 1
  // giflib writes lines in the order of the calls, even for an interlaced image, so the caller has
  // to supply them in file order.
  EGifPutLine(gif, rows[0], 2);
  EGifPutLine(gif, rows[2], 2);
  EGifPutLine(gif, rows[1], 2);
  // Closing writes the trailer and releases the handle. The colour maps were copied by giflib and
  // stay with this function, which frees them itself.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(globalMap);
  GifFreeMapObject(localMap);
  return out;
}

TEST(Gif, ReadsEveryFrameWithItsPlaceDelayAndTransparentColour) {
  auto gif = DecodeGif(AnimatedGif());
  ASSERT_TRUE(gif.ok()) << gif.error().detail;
  EXPECT_EQ(gif->width, 6);
  EXPECT_EQ(gif->height, 4);
  EXPECT_EQ(gif->background, RGB(255, 255, 255));
  ASSERT_EQ(gif->frames.size(), 3u);
  const auto& f1 = gif->frames[0];
  EXPECT_EQ(f1.delay, 10);
  EXPECT_FALSE(f1.transparent);
  EXPECT_EQ(f1.image.Pixel(1, 0), RGB(0, 255, 0));
  EXPECT_EQ(f1.image.Pixel(3, 2), RGB(0, 255, 0));
  const auto& f2 = gif->frames[1];
  EXPECT_EQ(f2.left, 1);
  EXPECT_EQ(f2.top, 1);
  EXPECT_EQ(f2.delay, 20);
  ASSERT_TRUE(f2.transparent);
  EXPECT_EQ(*f2.transparent, RGB(200, 100, 50));
  EXPECT_EQ(f2.image.palette.size(), 2u);
  EXPECT_EQ(Colours(f2.image), (std::vector<Color>{RGB(10, 20, 30), RGB(200, 100, 50), RGB(10, 20, 30),
                                                   RGB(200, 100, 50), RGB(200, 100, 50), RGB(10, 20, 30)}));
  const auto& f3 = gif->frames[2];
  EXPECT_FALSE(f3.transparent) << "a control block applies to one frame only";
  EXPECT_EQ(f3.left, 2);
  // Red, green and blue from top to bottom show that the decoder has put the interlaced lines back
  // into picture order; file order would give red, blue, green.
  EXPECT_EQ(f3.image.Pixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(f3.image.Pixel(0, 1), RGB(0, 255, 0));
  EXPECT_EQ(f3.image.Pixel(0, 2), RGB(0, 0, 255));
}

TEST(Gif, FirstFrameIsPlacedOnTheScreen) {
  GifPicture gif;
  gif.width = 4;
  gif.height = 3;
  gif.background = RGB(9, 9, 9);
  GifFrame f;
  // A frame of 2 x 1 placed at (1, 2) covers just (1, 2) and (2, 2) of the 4 x 3 screen. The rest
  // takes the background, or the transparent colour once the frame has one.
  f.image = Image::Create(2, 1, PixelFormat::Bgr24, RGB(1, 1, 1));
  f.left = 1;
  f.top = 2;
  gif.frames.push_back(f);
  Image onScreen = FirstFrameImage(gif);
  EXPECT_EQ(onScreen.width, 4);
  EXPECT_EQ(onScreen.height, 3);
  EXPECT_EQ(onScreen.Pixel(0, 0), RGB(9, 9, 9));
  EXPECT_EQ(onScreen.Pixel(2, 2), RGB(1, 1, 1));
  gif.frames[0].transparent = RGB(7, 7, 7);
  EXPECT_EQ(FirstFrameImage(gif).Pixel(0, 0), RGB(7, 7, 7)) << "uncovered parts are transparent";
}

TEST(Gif, BrokenStreamsKeepWhatWasReadAndGarbageFails) {
  const std::string full = AnimatedGif();
  EXPECT_FALSE(DecodeGif("").ok());
  EXPECT_FALSE(DecodeGif("GIF89a").ok());
  EXPECT_FALSE(DecodeGif("PNG not a gif").ok());
  // Header and screen descriptor take 13 bytes and the global table 12, so 20 bytes end inside the
  // table, before any frame.
  EXPECT_FALSE(DecodeGif(full.substr(0, 20)).ok());
  // Cut inside the third frame: the first two are kept.
  auto cut = DecodeGif(full.substr(0, full.size() - 8));
  ASSERT_TRUE(cut.ok());
  EXPECT_GE(cut->frames.size(), 2u);
  EXPECT_EQ(cut->frames[1].image.Pixel(1, 0), RGB(200, 100, 50));
}

// ---- The loader ----

class LoadImageFileTest : public ::testing::Test {
 protected:
  // Returns the path so that the call can stand directly inside a loader call. A failed write is
  // reported but does not end the test.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = m_dir.File(name);
    EXPECT_TRUE(core::WriteFileAtomic(path, bytes).ok());
    return path;
  }
  corvina::testing::TempDir m_dir;
};

TEST_F(LoadImageFileTest, ChoosesTheReaderByExtensionInAnyCase) {
  const Image src = PalettePicture(7, 5, 6);
  const std::string bmp = EncodeBmp(src), gif = EncodeGif(src, {}).value(), jpg = EncodeJpeg(src).value();
  struct Case {
    const char* name;
    const std::string* bytes;
    bool loads;
  };
  // The last three cases show that for these extensions the name decides: a JPEG named .bmp does
  // not load. An extension that names no format, as in "i.pic", is settled by the content.
  const Case cases[] = {{"a.bmp", &bmp, true},   {"b.BMP", &bmp, true},    {"c.gif", &gif, true},
                        {"d.Gif", &gif, true},   {"e.jpg", &jpg, true},    {"f.JPG", &jpg, true},
                        {"g.jpeg", &jpg, true},  {"h.dib", &bmp, true},    {"i.pic", &gif, true},
                        {"j.bmp", &jpg, false},  {"k.jpg", &bmp, false},   {"l.gif", &bmp, false}};
  for (const auto& c : cases) {
    auto image = LoadImageFile(Write(c.name, *c.bytes));
    EXPECT_EQ(image.has_value(), c.loads) << c.name;
    if (image) {
      EXPECT_EQ(image->width, 7) << c.name;
    }
  }
}

TEST_F(LoadImageFileTest, ReadsPcxAndTgaByContentAndName) {
  // Both strings are built with an explicit length, which would keep zero bytes too. TGA stores
  // blue first, so the second pixel's bytes 4, 5, 6 read as RGB(6, 5, 4).
  const auto tga = TgaHeader(2, 2, 1, 24, 0x20) + std::string("\x01\x02\x03\x04\x05\x06", 6);
  auto fromTga = LoadImageFile(Write("p.tga", tga));
  ASSERT_TRUE(fromTga);
  EXPECT_EQ(fromTga->Pixel(1, 0), RGB(6, 5, 4));
  EXPECT_FALSE(LoadImageFile(Write("p.dat", tga))) << "TGA has no signature: only by its name";
  const auto pcx = PcxFile(2, 1, 8, 1, 2, {std::string("\x10\x20", 2)}, {});
  auto fromPcx = LoadImageFile(Write("q.pcx", pcx));
  ASSERT_TRUE(fromPcx);
  EXPECT_EQ(fromPcx->Pixel(1, 0), RGB(0x20, 0x20, 0x20));
}

TEST_F(LoadImageFileTest, WritesGifByNameAndABitmapOtherwise) {
  const Image drawing = PalettePicture(9, 4, 3);
  // The upper-case extension must select GIF just as the lower-case one does. The same options are
  // then passed for a bitmap, where they have no effect.
  ASSERT_TRUE(WriteImageFile(m_dir.File("t.GIF"), drawing, {true, drawing.palette[1]}).ok());
  auto gif = DecodeGif(core::ReadFile(m_dir.File("t.GIF")).value());
  ASSERT_TRUE(gif.ok());
  EXPECT_EQ(gif->frames[0].transparent, drawing.palette[1]);
  ASSERT_TRUE(WriteImageFile(m_dir.File("t.bmp"), drawing, {true, drawing.palette[1]}).ok());
  EXPECT_EQ(core::ReadFile(m_dir.File("t.bmp")).value().substr(0, 2), "BM") << "transparency does not apply";
  Image photo = Image::Create(300, 1);
  // Red repeats after 256 pixels, but green is then 128 higher, so the 300 colours all differ and
  // GIF has to refuse them. Pixel 299 holds 299 - 256 = 43 and 299 / 2 = 149.
  for (int x = 0; x < 300; ++x) photo.SetPixel(x, 0, RGB(static_cast<uint8_t>(x), static_cast<uint8_t>(x / 2), 0));
  // The refusal carries the file's name and leaves no file behind, so a failed save cannot pass
  // for a finished one.
  const core::Status refused = WriteImageFile(m_dir.File("p.gif"), photo);
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(IsTooManyColors(refused.error()));
  EXPECT_EQ(refused.error().file, m_dir.File("p.gif"));
  EXPECT_FALSE(core::FileExists(m_dir.File("p.gif")));
  EXPECT_TRUE(WriteImageFile(m_dir.File("p.bmp"), photo).ok());
  EXPECT_EQ(LoadImageFile(m_dir.File("p.bmp"))->Pixel(299, 0), RGB(43, 149, 0));
}

TEST_F(LoadImageFileTest, MissingOrUndecodableFilesGiveNothing) {
  EXPECT_FALSE(LoadImageFile(m_dir.File("missing.jpg")));
  EXPECT_FALSE(LoadImageFile(Write("empty.gif", "")));
  EXPECT_FALSE(LoadImageFile(Write("noise.png", std::string(300, '\x5A'))));
  EXPECT_FALSE(LoadImageFile(m_dir.Path()));
  // LoadImageFile reports every failure as an empty result; ReadImageFile gives the reason and the
  // file, and tells a missing file from a damaged one.
  auto error = ReadImageFile(Write("broken.bmp", "BM broken"));
  ASSERT_FALSE(error.ok());
  EXPECT_EQ(error.error().file, m_dir.File("broken.bmp"));
  EXPECT_EQ(ReadImageFile(m_dir.File("gone.bmp")).error().code, core::ErrorCode::NotFound);
}

}  // namespace
}  // namespace corvina::images

/*
 * Checks the image optimizer from end to end: the texts and sizes it shows, then the conversion of
 * real files in a temporary directory. The early tests call pure text and size helpers, or feed
 * them settings kept in a temporary ini file. The later ones share a fixture and follow one path:
 * a generated picture is encoded to disk, opened as an OptimizerSource, turned into
 * OptimizerSettings by InitialSettings, and converted by Analyse, which leaves its output in a
 * working file. Conversions in one test share a directory, so a later one can overwrite an earlier
 * one's working file, and the bytes must be read before that happens.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/FileIO.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "images/Bmp.h"
#include "images/Gif.h"
#include "images/Optimizer.h"
#include "images/Resample.h"
#include "tests/images/Fixtures.h"
#include "tests/support/TempDir.h"

namespace corvina::images {
namespace {

using core::RGB;

TEST(DownloadTime, MinutesAndTenthsOfSeconds) {
  struct Case {
    int64_t bytes;
    int rate;
    const char* expected;
  };
  // Minutes are split off before the seconds are rounded. At 3480 bytes a second the last case
  // takes 59.9997 s, which is still under a minute and so reads "60.0 secs.", while 98280 bytes at
  // the slower rate is exactly 60 s and reads "1 min 0.0 secs.".
  const Case cases[] = {
      {30000, BytesPerSecond144, "18.3 secs."},     {30000, BytesPerSecond288, "8.6 secs."},
      {200000, BytesPerSecond144, "2 min 2.1 secs."}, {0, BytesPerSecond144, "0.0 secs."},
      {98280, BytesPerSecond144, "1 min 0.0 secs."},  {1000, BytesPerSecond288, "0.3 secs."},
      {3480 * 59 + 3479, BytesPerSecond288, "60.0 secs."},
  };
  for (const auto& c : cases) EXPECT_EQ(DownloadTimeText(c.bytes, c.rate), c.expected) << c.bytes << " at " << c.rate;
}

TEST(NewSizeText, ReductionInBlackLargerInRed) {
  EXPECT_EQ(NewSizeText(100000, 40000), (SizeText{"40000 (60% reduction)", TextColor::Black}));
  EXPECT_EQ(NewSizeText(100000, 120000), (SizeText{"120000", TextColor::Red}));
  // An equal size counts as no gain: red, and without a percentage.
  EXPECT_EQ(NewSizeText(5000, 5000), (SizeText{"5000", TextColor::Red}));
  // Two of three bytes saved is 66.67 %, rounded to 67.
  EXPECT_EQ(NewSizeText(3, 1), (SizeText{"1 (67% reduction)", TextColor::Black}));
  EXPECT_EQ(NewSizeText(200, 199), (SizeText{"199 (1% reduction)", TextColor::Black})) << "0.5 rounds up";
}

TEST(OptimizerTexts, DimensionsFramesAndSizes) {
  EXPECT_EQ(DimensionsText(300, 200), "300(w) x 200(h)");
  EXPECT_EQ(ResizeText(300, 200, 150, 100), "( 300 x 200 ) -> ( 150 x 100 )");
  EXPECT_EQ(FrameText(3), "Frame:0003");
  // The number is padded to four digits but not cut when it is longer.
  EXPECT_EQ(FrameText(12345), "Frame:12345");
  EXPECT_EQ(FrameCountText(7), "( 7 frames )");
}

TEST(TargetSize, PresetsScaleBothSides) {
  struct Case {
    const char* entry;
    int sw, sh;
    TargetSize expected;
    const char* shownEntry;
  };
  // Each side is scaled on its own and then limited to 1..9999. So 300 % of 4000 x 3000 gives 9999
  // x 9000 and loses the aspect ratio, and 10 % of 4 is 0.4, raised to 1. An entry that is not a
  // number, or is empty, counts as 100 and is shown as such.
  const Case cases[] = {
      {"50", 300, 200, {150, 100}, "50"},   {"33", 300, 200, {99, 66}, "33"},
      {"300", 300, 200, {900, 600}, "300"}, {"abc", 300, 200, {300, 200}, "100"},
      {"", 300, 200, {300, 200}, "100"},    {"300", 4000, 3000, {9999, 9000}, "300"},
      {"10", 4, 4, {1, 1}, "10"},           {"75", 3, 3, {2, 2}, "75"},
  };
  for (const auto& c : cases) {
    const PresetResult r = PresetSize(c.sw, c.sh, c.entry);
    EXPECT_EQ(r.size, c.expected) << c.entry;
    EXPECT_EQ(r.entry, c.shownEntry) << c.entry;
  }
  EXPECT_EQ(PresetPercentages.front(), std::string("300"));
  EXPECT_EQ(PresetPercentages.back(), std::string("10"));
}

TEST(TargetSize, ProportionalSidesFollowTheSourceAspect) {
  EXPECT_EQ(ProportionalHeight(300, 200, 150), 100);
  EXPECT_EQ(ProportionalWidth(300, 200, 50), 75);
  EXPECT_EQ(ProportionalHeight(3, 1, 1), 1) << "0.33 is limited to one pixel";
  // The exact width is 1000 * 20 / 1 = 20000, cut to the upper limit of 9999.
  EXPECT_EQ(ProportionalWidth(1000, 1, 20), 9999);
  EXPECT_EQ(ProportionalHeight(640, 480, 100), 75);
}

TEST(TargetSize, ThumbnailComesFromTheSettings) {
  corvina::testing::TempDir dir;
  core::SettingsStore store(dir.File("corvina.ini"));
  core::Settings settings(store);
  // Nothing has been written to the ini file yet, so these are the defaults.
  EXPECT_EQ(ThumbnailSize(settings), (TargetSize{32, 32}));
  ASSERT_TRUE(settings.SetThumbnailWidth(48).ok());
  ASSERT_TRUE(settings.SetThumbnailHeight(20).ok());
  EXPECT_EQ(ThumbnailSize(settings), (TargetSize{48, 20}));
}

TEST(TargetSize, ShrinkingBelowTheThresholdOffersTheOptimizer) {
  corvina::testing::TempDir dir;
  core::SettingsStore store(dir.File("corvina.ini"));
  core::Settings settings(store);
  const core::Rect quarter{10, 10, 60, 60};  // 50 x 50 of a 100 x 100 picture: 25 %
  const core::Rect third{0, 0, 58, 52};      // 3016 of 10000 pixels: 30 %
  // With no threshold set, 25 % is offered and 30.16 % is not, so the default lies between the
  // two.
  EXPECT_TRUE(OffersThumbnailOptimizer(quarter, 100, 100, settings));
  EXPECT_FALSE(OffersThumbnailOptimizer(third, 100, 100, settings));
  // A picture without width has no area to compare with; the answer is no.
  EXPECT_FALSE(OffersThumbnailOptimizer(quarter, 0, 100, settings));
  ASSERT_TRUE(settings.SetThumbThreshold(20).ok());
  EXPECT_FALSE(OffersThumbnailOptimizer(quarter, 100, 100, settings));
  // Raising the threshold above 25 % again means the size alone no longer rules the offer out, so
  // the refusal below comes from Auto-Thumb. That value is written through the store after
  // settings was built, and the next call must still see it.
  ASSERT_TRUE(settings.SetThumbThreshold(30).ok());
  ASSERT_TRUE(store.WriteSetting("Config", "Auto-Thumb", "No").ok());
  EXPECT_FALSE(OffersThumbnailOptimizer(quarter, 100, 100, settings));
}

// A noisy photograph-like picture: far more than 256 colours.
Image Photo(int w, int h) {
  Image image = Image::Create(w, h);
  // The fixed seed makes repeated calls with the same size give the same picture, so separate
  // conversions can be compared. The noise of 0..39 on each channel is what pushes the colour
  // count past the 256 a GIF table can hold. In the third channel the sum can pass 255 (up to 259
  // at 64 x 48) and wraps in the cast.
  std::mt19937 rng(5);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.SetPixel(x, y, RGB(static_cast<uint8_t>(x * 3 + rng() % 40), static_cast<uint8_t>(y * 4 + rng() % 40),
                               static_cast<uint8_t>((x + y) * 2 + rng() % 40)));
  return image;
}

// A drawing: a few flat colours.
Image Drawing(int w, int h) {
  // The result has three colours: a white ground, a red band over rows h/4 to h/2 - 1, and a
  // one-pixel blue column at w/3 drawn last, so it crosses the band. At 6 x 4 that is row 1 and
  // column 2, which leaves pixel (0, 0) white.
  Image image = Image::Create(w, h, PixelFormat::Bgr24, RGB(255, 255, 255));
  for (int y = h / 4; y < h / 2; ++y)
    for (int x = 0; x < w; ++x) image.SetPixel(x, y, RGB(200, 0, 0));
  for (int y = 0; y < h; ++y) image.SetPixel(w / 3, y, RGB(0, 0, 160));
  return image;
}

// Gives each test its own fixture object, with helpers to put a picture on disk and open it as a
// source. Sources and working files share one directory.
class OptimizerFiles : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = m_dir.File(name);
    // A helper that returns a value cannot use ASSERT, so a failed write is recorded and the test
    // carries on with the path.
    EXPECT_TRUE(core::WriteFileAtomic(path, bytes).ok());
    return path;
  }
  OptimizerSource Open(const std::string& path) {
    auto source = OpenOptimizerSource(path);
    EXPECT_TRUE(source.ok()) << source.error().Message();
    // On failure an empty source is returned, after the failure has been recorded, so value() is
    // not called on an error.
    return source.ok() ? std::move(source).value() : OptimizerSource{};
  }
  std::string Work() const { return m_dir.Path(); }
  corvina::testing::TempDir m_dir;
};

TEST_F(OptimizerFiles, OpeningShowsSizeTimesAndDimensions) {
  const std::string path = Write("photo.bmp", EncodeBmp(Photo(64, 48)));
  const OptimizerSource source = Open(path);
  // The BMP headers take 14 + 40 = 54 bytes. A row is 64 * 3 = 192 bytes, already a multiple of
  // four, so no padding is added and the total is 9270.
  EXPECT_EQ(source.fileSize, 54 + 64 * 48 * 3);
  EXPECT_EQ(source.sizeText, std::to_string(54 + 64 * 48 * 3));
  EXPECT_EQ(source.time144, DownloadTimeText(source.fileSize, BytesPerSecond144));
  EXPECT_EQ(source.time288, DownloadTimeText(source.fileSize, BytesPerSecond288));
  EXPECT_EQ(source.dimsText, "64(w) x 48(h)");
  EXPECT_TRUE(source.framesText.empty());
  EXPECT_FALSE(source.isGif);
  const OptimizerSettings s = InitialSettings(source, {32, 24});
  EXPECT_EQ(s.format, OutputFormat::Jpeg);
  EXPECT_TRUE(s.resample);
  EXPECT_EQ(s.quality, 100);
  EXPECT_TRUE(s.progressive);
  EXPECT_TRUE(s.interlaced);
  EXPECT_FALSE(s.useTransparent);
  // White is the starting colour when the source brings no transparent colour of its own.
  EXPECT_EQ(s.transparentColor, RGB(255, 255, 255));
  EXPECT_EQ(s.target, (TargetSize{32, 24}));
  // Targets outside the range are limited to 1..9999 for each side instead of being refused.
  EXPECT_EQ(InitialSettings(source, {0, 20000}).target, (TargetSize{1, 9999}));
}

TEST_F(OptimizerFiles, UnreadableSourcesFailNamingTheFile) {
  auto missing = OpenOptimizerSource(m_dir.File("none.jpg"));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().file, m_dir.File("none.jpg"));
  // The signature is valid but the data after it is not, so this fails in decoding, not in
  // reading. The error must still carry the path.
  auto broken = OpenOptimizerSource(Write("broken.gif", "GIF89a broken"));
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error().file, m_dir.File("broken.gif"));
}

TEST_F(OptimizerFiles, JpegConversionWritesTheWorkingFileAndShowsItsSize) {
  const OptimizerSource source = Open(Write("photo.bmp", EncodeBmp(Photo(64, 48))));
  OptimizerSettings s = InitialSettings(source, {32, 24});
  auto r = Analyse(source, s, Work());
  ASSERT_TRUE(r.ok()) << r.error().Message();
  EXPECT_EQ(r->format, OutputFormat::Jpeg);
  EXPECT_EQ(r->workingFile, m_dir.File("~$$$.jpg"));
  // Compared before the next Analyse call, which writes its JPEG into the same directory.
  EXPECT_EQ(r->newSize, core::FileSize(r->workingFile));
  EXPECT_EQ(r->resizeText, "( 64 x 48 ) -> ( 32 x 24 )");
  EXPECT_EQ(r->converted.width, 32);
  EXPECT_EQ(r->converted.height, 24);
  EXPECT_EQ(r->sizeText, NewSizeText(source.fileSize, r->newSize));
  EXPECT_EQ(r->sizeText.color, TextColor::Black);
  EXPECT_EQ(r->time144, DownloadTimeText(r->newSize, BytesPerSecond144));
  EXPECT_FALSE(r->gifRefused);
  // Lower quality gives a smaller file; plain stretching gives a different working picture.
  s.quality = 10;
  auto low = Analyse(source, s, Work());
  ASSERT_TRUE(low.ok());
  EXPECT_LT(low->newSize, r->newSize);
  s.resample = false;
  auto stretched = Analyse(source, s, Work());
  ASSERT_TRUE(stretched.ok());
  // The working picture is the resized one before encoding, so the lower quality still set here
  // has no part in the difference.
  EXPECT_NE(stretched->working, r->working);
}

TEST_F(OptimizerFiles, PhotographToGifFallsBackToJpegWithTheMessages) {
  const OptimizerSource source = Open(Write("photo.bmp", EncodeBmp(Photo(64, 48))));
  // The target equals the source size, so shrinking cannot reduce the number of colours.
  OptimizerSettings s = InitialSettings(source, {64, 48});
  s.format = OutputFormat::Gif;
  auto r = Analyse(source, s, Work());
  // A refused GIF is not an error: the call succeeds, gifRefused is set, and the rest of the
  // result describes the JPEG written in its place.
  ASSERT_TRUE(r.ok()) << r.error().Message();
  EXPECT_TRUE(r->gifRefused);
  EXPECT_EQ(r->format, OutputFormat::Jpeg);
  EXPECT_EQ(r->statusText, "Can't convert to GIF : more than 256 colors");
  EXPECT_EQ(r->messageText, "Can't convert to GIF : more than 256 colors. Try converting to Jpeg");
  EXPECT_EQ(r->workingFile, m_dir.File("~$$$.jpg"));
  EXPECT_TRUE(core::FileExists(r->workingFile));
  EXPECT_GT(r->newSize, 0);
}

TEST_F(OptimizerFiles, DrawingToGifKeepsItsColoursAndTransparentColour) {
  const OptimizerSource source = Open(Write("drawing.bmp", EncodeBmp(Drawing(60, 40))));
  OptimizerSettings s = InitialSettings(source, {30, 20});
  s.format = OutputFormat::Gif;
  // Resampling may blend neighbouring colours at the edges into new ones; plain stretching keeps
  // the drawing to its few flat colours.
  s.resample = false;
  s.useTransparent = true;
  // The squared distance to white is 25 + 25 + 225 = 275, against 122600 to the red, so the file
  // must store white and not the colour asked for.
  s.transparentColor = RGB(250, 250, 240);  // nearest colour of the picture: white
  auto r = Analyse(source, s, Work());
  ASSERT_TRUE(r.ok()) << r.error().Message();
  EXPECT_FALSE(r->gifRefused);
  EXPECT_EQ(r->format, OutputFormat::Gif);
  EXPECT_EQ(r->workingFile, m_dir.File("~$$$.gif"));
  EXPECT_EQ(testing::Colours(r->converted), testing::Colours(r->working)) << "a GIF keeps every pixel";
  auto gif = DecodeGif(core::ReadFile(r->workingFile).value());
  ASSERT_TRUE(gif.ok());
  ASSERT_TRUE(gif->frames[0].transparent);
  EXPECT_EQ(*gif->frames[0].transparent, RGB(255, 255, 255));
  EXPECT_EQ(r->newSize, core::FileSize(r->workingFile));
}

// The command line's conversion writes the very bytes the window's does, reports the same
// sizes and texts, and leaves the decoded view empty; a refused GIF still falls back to JPEG.
TEST_F(OptimizerFiles, ConversionForTheFileWritesTheSameBytesWithoutDecodingThem) {
  struct Case {
    const char* name;
    Image picture;
    OutputFormat format;
    bool resample, transparent;
  };
  const Case cases[] = {
      {"jpeg", Photo(64, 48), OutputFormat::Jpeg, true, false},
      {"gif_transparent", Drawing(60, 40), OutputFormat::Gif, false, true},
      {"gif_refused", Photo(40, 30), OutputFormat::Gif, true, false},
  };
  for (const Case& c : cases) {
    const OptimizerSource source = Open(Write(std::string(c.name) + ".bmp", EncodeBmp(c.picture)));
    // Integer division rounds down: the 40 x 30 picture becomes 30 x 22, whose 660 pixels still
    // hold too many colours for a GIF.
    OptimizerSettings s = InitialSettings(source, {c.picture.width * 3 / 4, c.picture.height * 3 / 4});
    s.format = c.format;
    s.resample = c.resample;
    s.useTransparent = c.transparent;
    s.transparentColor = RGB(250, 250, 240);
    auto shown = Analyse(source, s, Work());
    ASSERT_TRUE(shown.ok()) << c.name;
    // Read now, because the next conversion uses the same directory and would replace this file.
    const std::string shownBytes = core::ReadFile(shown->workingFile).value();
    // AnalyseForFile empties the pixels of the source it is given, so it gets a copy. The original
    // stays whole for comparing the texts, which must survive the release.
    OptimizerSource released = source;
    auto forFile = AnalyseForFile(released, s, Work());
    ASSERT_TRUE(forFile.ok()) << c.name;
    EXPECT_EQ(core::ReadFile(forFile->workingFile).value(), shownBytes) << c.name;
    EXPECT_EQ(forFile->newSize, static_cast<int64_t>(shownBytes.size())) << c.name;
    EXPECT_EQ(forFile->sizeText, shown->sizeText) << c.name;
    EXPECT_EQ(forFile->resizeText, shown->resizeText) << c.name;
    EXPECT_EQ(forFile->gifRefused, shown->gifRefused) << c.name;
    EXPECT_EQ(forFile->working, shown->working) << c.name;
    EXPECT_TRUE(forFile->converted.pixels.empty()) << c.name;
    EXPECT_FALSE(shown->converted.pixels.empty()) << c.name;
    EXPECT_TRUE(released.picture.pixels.empty()) << c.name;
    EXPECT_EQ(released.dimsText, source.dimsText) << c.name;
  }
}

TEST_F(OptimizerFiles, LargerResultIsShownInRed) {
  // A tiny GIF source converted to a large JPEG grows.
  const OptimizerSource source = Open(Write("dot.gif", EncodeGif(Drawing(8, 8), {}).value()));
  OptimizerSettings s = InitialSettings(source, {200, 200});
  // A GIF source starts with GIF as its output format, so JPEG has to be chosen explicitly.
  s.format = OutputFormat::Jpeg;
  auto r = Analyse(source, s, Work());
  ASSERT_TRUE(r.ok());
  EXPECT_GT(r->newSize, source.fileSize);
  EXPECT_EQ(r->sizeText.color, TextColor::Red);
  EXPECT_EQ(r->sizeText.text, std::to_string(r->newSize));
}

// Builds a two-frame GIF by joining two single-image files, so the frames can differ in size,
// colours and transparency.
std::string TwoFrameGif() {
  // Frame 1: a 6 x 4 drawing; frame 2: 3 x 2 with its own transparent colour.
  const std::string first = EncodeGif(Drawing(6, 4), {false, std::nullopt}).value();
  Image second = Image::Create(3, 2, PixelFormat::Bgr24, RGB(0, 255, 0));
  second.SetPixel(0, 0, RGB(1, 2, 3));
  const std::string other = EncodeGif(second, {false, RGB(0, 255, 0)}).value();
  // Splice: the first file without its trailer, then the second's control block and image
  // (with its colour table made local).
  const size_t firstEnd = first.size() - 1;
  // The table follows the 6-byte header and the 7-byte screen descriptor. Its length holds only
  // while the second picture has exactly two colours, at three bytes each.
  const size_t secondTable = 13, secondTableSize = 3 * 2;  // two colours
  const std::string table = other.substr(secondTable, secondTableSize);
  std::string rest = other.substr(secondTable + secondTableSize);  // extension, image, trailer
  // 0x2C starts the image descriptor. The first match is taken, so the control block ahead of it
  // must not contain that byte.
  const size_t desc = rest.find('\x2C');
  std::string image = rest.substr(desc, 10);
  // The last of the descriptor's 10 bytes holds its flags: 0x80 announces a local table and the
  // low three bits n give 2^(n+1) entries, here 2. Replacing the whole byte also clears the
  // interlace bit, so the second image must be stored without interlacing.
  image[9] = static_cast<char>(0x80 | 0x00);  // local table of 2 entries
  // The local table has to stand between the descriptor and the image data. The control block
  // stays in front, so its transparent index still refers to the second frame's own colours.
  return first.substr(0, firstEnd) + rest.substr(0, desc) + image + table + rest.substr(desc + 10);
}

TEST_F(OptimizerFiles, GifSourceSelectsGifWithoutResamplingAndOffersItsFrames) {
  // The upper-case extension must not keep the source from being recognised as a GIF.
  const OptimizerSource source = Open(Write("anim.GIF", TwoFrameGif()));
  ASSERT_EQ(source.frames.size(), 2u);
  EXPECT_TRUE(source.isGif);
  EXPECT_EQ(source.framesText, "( 2 frames )");
  EXPECT_EQ(source.dimsText, "6(w) x 4(h)");
  const OptimizerSettings s = InitialSettings(source, {6, 4});
  EXPECT_EQ(s.format, OutputFormat::Gif);
  EXPECT_FALSE(s.resample);
  EXPECT_FALSE(s.useTransparent) << "the first frame has no transparent colour";

  const FrameView second = SelectFrame(source, 2);
  EXPECT_EQ(second.label, "Frame:0002");
  ASSERT_TRUE(second.transparent);
  EXPECT_EQ(*second.transparent, RGB(0, 255, 0));
  EXPECT_EQ(second.picture.width, 3);
  // Frames count from 1, and a number past the end selects the last frame.
  EXPECT_EQ(SelectFrame(source, 99).label, "Frame:0002");

  OptimizerSettings frame2 = s;
  frame2.frame = 2;
  frame2.target = {3, 2};
  auto r = Analyse(source, frame2, Work());
  ASSERT_TRUE(r.ok()) << r.error().Message();
  // The source size in the text is that of the chosen frame, 3 x 2, not the 6 x 4 shown when the
  // file was opened.
  EXPECT_EQ(r->resizeText, "( 3 x 2 ) -> ( 3 x 2 )");
  EXPECT_EQ(r->converted.Pixel(0, 0), RGB(1, 2, 3));
}

TEST_F(OptimizerFiles, GifWithTransparencyStartsWithItChecked) {
  Image picture = Drawing(6, 4);
  // At 6 x 4 the red band is row 1, so the transparent colour really occurs in the picture.
  const OptimizerSource source = Open(Write("t.gif", EncodeGif(picture, {true, RGB(200, 0, 0)}).value()));
  const OptimizerSettings s = InitialSettings(source, {6, 4});
  EXPECT_TRUE(s.useTransparent);
  EXPECT_EQ(s.transparentColor, RGB(200, 0, 0));
}

TEST_F(OptimizerFiles, SavingReplacesTheTargetWithTheWorkingFile) {
  const OptimizerSource source = Open(Write("photo.bmp", EncodeBmp(Photo(16, 16))));
  auto r = Analyse(source, InitialSettings(source, {8, 8}), Work());
  ASSERT_TRUE(r.ok());
  const std::string target = Write("out.jpg", "old contents");
  // Read before saving, because the working file is gone once SaveConverted has succeeded.
  const std::string bytes = core::ReadFile(r->workingFile).value();
  ASSERT_TRUE(SaveConverted(*r, target).ok());
  EXPECT_EQ(core::ReadFile(target).value(), bytes);
  EXPECT_FALSE(core::FileExists(r->workingFile));
}

}  // namespace
}  // namespace corvina::images

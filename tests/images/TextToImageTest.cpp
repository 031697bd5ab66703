/*
 * Checks the steps that turn a text area into a picture: proposing a file name, building the
 * alternative text, looking for links, encoding the file, and putting an image area in place of
 * the text. The encoded files are read back through the BMP and GIF decoders, so the tests judge
 * pixels and not just signatures. Areas are built with DocumentBuilder and addressed by the
 * numbers it returns.
 */
#include "images/TextToImage.h"

#include <gtest/gtest.h>

#include "core/Document.h"
#include "images/Bmp.h"
#include "images/Gif.h"
#include "tests/support/DocumentBuilder.h"

namespace corvina::images {
namespace {

struct NameCase {
  const char* name;
  const char* document;
  int area;
  const char* expected;
};
class ProposedNameTest : public ::testing::TestWithParam<NameCase> {};
TEST_P(ProposedNameTest, Proposes) {
  // The area number replaces the extension. A dot counts as the start of an extension only after
  // the last slash, so "/my.site/page" stays whole.
  EXPECT_EQ(ProposedPictureName(GetParam().document, GetParam().area), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(TextToImage, ProposedNameTest,
                         ::testing::Values(NameCase{"Untitled", "", 3, "untitled3"},
                                           NameCase{"Named", "/site/home.cvd", 12, "/site/home12"},
                                           NameCase{"DotInFolderOnly", "/my.site/page", 1, "/my.site/page1"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AltCase {
  const char* name;
  std::string text;
  std::string expected;
};
class AltTextTest : public ::testing::TestWithParam<AltCase> {};
// Up to 45 characters stay as they are, and longer text is cut there and gets dots. Carriage
// return and line feed each become a blank. A bar is replaced because it separates the fields of
// an area's payload.
TEST_P(AltTextTest, Builds) { EXPECT_EQ(ConversionAltText(GetParam().text), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(
    TextToImage, AltTextTest,
    ::testing::Values(AltCase{"Short", "Welcome", "[Welcome]"},
                      AltCase{"SixtyCharacters", std::string(60, 'a'), "[" + std::string(45, 'a') + "...]"},
                      AltCase{"FortyFiveCharacters", std::string(45, 'b'), "[" + std::string(45, 'b') + "]"},
                      AltCase{"LineBreakBecomesBlank", "one\r\ntwo", "[one  two]"},
                      AltCase{"BarBecomes166", "a|b", std::string("[a") + static_cast<char>(166) + "b]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextToImage, LinksOfTheAreaOnly) {
  core::Document doc;
  testing::DocumentBuilder b(doc);
  const int a = b.Text({20, 20, 100, 60});
  const int c = b.Text({120, 20, 200, 60});
  b.Link(c, 0, 4, "x.htm||");
  EXPECT_FALSE(AreaHasLinks(doc, a));
  EXPECT_TRUE(AreaHasLinks(doc, c));
}

TEST(TextToImage, BmpNameWritesABitmapEvenWhenTransparentIsChosen) {
  Image p = Image::Create(4, 3, PixelFormat::Bgr24, 0xFFFFFF);
  p.SetPixel(1, 1, 0x0000FF);
  // The extension picks the format whatever its case, and it outranks the transparency setting.
  const auto bmp = PictureFileBytes(p, "/x/pic.BMP", {true, 0xFFFFFF});
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->substr(0, 2), "BM");
  const auto back = DecodeBmp(*bmp);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Pixel(1, 1), 0x0000FFu);
  const auto gif = PictureFileBytes(p, "/x/pic.Gif", {false, 0xFEFEFE});
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->substr(0, 3), "GIF");
  const auto decoded = DecodeGif(*gif);
  ASSERT_TRUE(decoded);
  const Image first = FirstFrameImage(*decoded);
  EXPECT_EQ(first.width, 4);
  // The mask drops the top byte, so just the colour is compared.
  EXPECT_EQ(first.Pixel(1, 1) & 0xFFFFFF, 0x0000FFu);
}

TEST(TextToImage, GifOfManyColoursIsRefused) {
  // Gives 400 different colours, more than the 256 a GIF colour table can hold. The largest
  // component is 19 * 12 = 228, which still fits a byte.
  Image p = Image::Create(20, 20, PixelFormat::Bgr24, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) p.SetPixel(x, y, core::RGB(static_cast<uint8_t>(x * 12), static_cast<uint8_t>(y * 12), 7));
  const auto gif = PictureFileBytes(p, "a.gif", {});
  ASSERT_FALSE(gif);
  EXPECT_TRUE(IsTooManyColors(gif.error()));
}

TEST(TextToImage, ImageAreaTakesTheTextAreasPlace) {
  core::Document doc;
  testing::DocumentBuilder b(doc);
  b.Rule({300, 20, 400, 40});
  // Areas are numbered from 1, so the text is number 2, between the two rules.
  const int t = b.Text({20, 20, 120, 60});
  b.Rule({300, 80, 400, 100});
  const core::area image = ConvertedImageArea(doc.Area(t), 0x00FF00, "/site/home2.gif", "[Hello]");
  const auto n = ReplaceWithImage(doc, t, image);
  ASSERT_TRUE(n);
  // The text area is removed and the image is added at the end, so the count stays 3 and the
  // second rule moves down to number 2.
  EXPECT_EQ(*n, 3);
  ASSERT_EQ(doc.AreaCount(), 3);
  const core::area& a = doc.Area(3);
  // The image is set in by 2 pixels on each side of the text area.
  EXPECT_EQ(a.Bounds(), (core::Rect{22, 22, 118, 58}));
  EXPECT_EQ(a.Kind, core::KindImage);
  EXPECT_EQ(a.BackColor, 0x00FF00u);
  EXPECT_EQ(a.Payload, "/site/home2.gif|[Hello]");
  EXPECT_EQ(a.KindFlag1, 0);
  EXPECT_EQ(a.KindFlag2, 1);
  EXPECT_EQ(a.EffectCodeValue(), 1);
  EXPECT_EQ(a.EditLock.Value(), 1.0);
}

}  // namespace
}  // namespace corvina::images

/*
 * Checks the text effects on small pictures whose expected pixels can be counted by hand: the
 * shadow colour rule, the blur, thick and outlined letters, drop shadows and the tiled background.
 * Canvas paints ink on a white page, an effect runs on that picture, and single pixels of the
 * result are compared. BlurFilter changes its argument, so tests that need the original keep a
 * copy; StyleText, DropShadow and RenderTextEffects return a new picture. The last test changes
 * one TextEffects step by step, so its checks depend on their order.
 */
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "images/Effects.h"
#include "tests/images/Fixtures.h"
#include "tests/support/TempDir.h"

namespace corvina::images {
namespace {

using core::Color;
using core::RGB;

constexpr Color kPage = RGB(255, 255, 255);
constexpr Color kInk = RGB(0, 0, 0);

Image Canvas(int w, int h, std::initializer_list<std::pair<int, int>> ink, Color inkColour = kInk) {
  Image image = Image::Create(w, h, PixelFormat::Bgra32, kPage);
  for (auto [x, y] : ink) image.SetPixel(x, y, inkColour);
  return image;
}

TEST(ShadeColor, ChannelsBelowZeroInvertOrWrap) {
  struct Case {
    const char* name;
    Color color;
    int amount;
    DarkShadows handling;
    Color expected;
  };
  // With -24 a red of 10 becomes -14: Invert replaces it by 3 x 24 = 72, Wrap keeps the low byte,
  // 256 - 14 = 242. A sum above 255 wraps even under Invert, 255 + 36 - 256 = 35, and a sum of
  // exactly 0 is not below zero, so it stays.
  const Case cases[] = {
      {"red 10 darkened by 24", RGB(10, 200, 100), -24, DarkShadows::Invert, RGB(72, 176, 76)},
      {"red 10 wraps", RGB(10, 200, 100), -24, DarkShadows::Wrap, RGB(242, 176, 76)},
      {"all channels below zero", RGB(16, 0, 0), -18, DarkShadows::Invert, RGB(54, 54, 54)},
      {"all channels wrap", RGB(16, 0, 0), -18, DarkShadows::Wrap, RGB(254, 238, 238)},
      {"white lightened wraps", RGB(255, 255, 255), 36, DarkShadows::Invert, RGB(35, 35, 35)},
      {"input flag ignored", RGB(100, 100, 100) | PaletteRelativeFlag, -32, DarkShadows::Invert, RGB(68, 68, 68)},
      {"exactly zero stays", RGB(24, 24, 24), -24, DarkShadows::Invert, RGB(0, 0, 0)},
  };
  for (const auto& c : cases) {
    const Color shade = ShadeColor(c.color, c.amount, c.handling);
    // The top byte must equal the flag, whether or not the input carried it; the channels are then
    // compared without it.
    EXPECT_EQ(shade & 0xFF000000u, PaletteRelativeFlag) << c.name;
    EXPECT_EQ(PlainColor(shade), c.expected) << c.name;
  }
}

TEST(ShadeColor, NoInvertYesSwitchesToWrapping) {
  // Spelled in full because a bare testing inside corvina::images would find images::testing from
  // Fixtures.h.
  corvina::testing::TempDir dir;
  core::SettingsStore store(dir.File("corvina.ini"));
  core::Settings settings(store);
  EXPECT_EQ(DarkShadowsSetting(settings), DarkShadows::Invert);
  ASSERT_TRUE(store.WriteSetting("Config", "No-Invert", "Yes").ok());
  EXPECT_EQ(DarkShadowsSetting(settings), DarkShadows::Wrap);
  ASSERT_TRUE(store.WriteSetting("Config", "No-Invert", "No").ok());
  EXPECT_EQ(DarkShadowsSetting(settings), DarkShadows::Invert);
}

TEST(BlurFilter, WorksInPlaceSoEarlierPixelsAlreadyHoldTheirNewValues) {
  Image row = Image::Create(3, 1, PixelFormat::Bgra32);
  row.SetPixel(1, 0, RGB(90, 30, 3));
  BlurFilter(row, 1, kPage, BlurScope::AllPixels);
  // (0 + 90) / 2 = 45; then (45 + 90 + 0) / 3 = 45; then (45 + 0) / 2 = 22.5, rounded up.
  EXPECT_EQ(row.Pixel(0, 0), RGB(45, 15, 2));
  // Each mean is built from rounded results: blue goes 1.5 to 2, then (2 + 3 + 0) / 3 = 1.67 to 2,
  // then (2 + 0) / 2 = 1.
  EXPECT_EQ(row.Pixel(1, 0), RGB(45, 15, 2));
  EXPECT_EQ(row.Pixel(2, 0), RGB(23, 8, 1));
}

TEST(BlurFilter, SquareIsClippedAtTheEdgesAndRowsRunTopDown) {
  Image p = Image::Create(3, 3, PixelFormat::Bgr24);
  p.SetPixel(1, 1, RGB(180, 0, 0));
  BlurFilter(p, 1, kPage, BlurScope::AllPixels);
  EXPECT_EQ(core::RedOf(p.Pixel(0, 0)), 45);   // 180 / 4
  EXPECT_EQ(core::RedOf(p.Pixel(1, 0)), 38);   // (45 + 180) / 6 = 37.5
  EXPECT_EQ(core::RedOf(p.Pixel(2, 0)), 55);   // (38 + 0 + 180 + 0) / 4 = 54.5
  EXPECT_EQ(core::RedOf(p.Pixel(0, 1)), 44);   // (45 + 38 + 180 + 0 + 0 + 0) / 6 = 43.8
}

TEST(BlurFilter, SkippingTheBackgroundLeavesItUnchanged) {
  const Image text = Canvas(7, 5, {{3, 2}, {4, 2}});
  // The untouched text decides below which pixels are background, since the filter overwrites its
  // own picture.
  Image softened = text;
  BlurFilter(softened, 1, kPage, BlurScope::SkipBackground);
  Image blurred = text;
  BlurFilter(blurred, 2, kPage, BlurScope::AllPixels);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      if (text.Pixel(x, y) == kPage) {
        EXPECT_EQ(softened.Pixel(x, y), kPage) << x << "," << y;
      }
  // Background pixels are not rewritten but still count in the mean: (3, 2) becomes 7 x 255 / 9 =
  // 198.
  EXPECT_NE(softened.Pixel(3, 2), kInk);
  EXPECT_NE(blurred.Pixel(2, 2), kPage) << "Blur reaches the background next to letters";
  Image none = text;
  BlurFilter(none, 0, kPage, BlurScope::AllPixels);
  EXPECT_EQ(none, text);
}

TEST(TextStyle, ThickGrowsLettersTwoPixelsRightAndDown) {
  const Image r = Canvas(8, 8, {{2, 2}, {2, 3}});
  const Image s = StyleText(r, kPage, TextStyle::Thick);
  // Ink at (2, 2) and (2, 3), shifted by 0 to 2 both ways but not by (0, 0), covers columns 2 to 4
  // and rows 2 to 5. Within that block no shifted copy reaches (2, 2).
  for (int y = 2; y <= 5; ++y)
    for (int x = 2; x <= 4; ++x)
      if (x != 2 || y != 2) {
        EXPECT_EQ(s.Pixel(x, y), kInk) << x << "," << y;
      }
  EXPECT_EQ(s.Pixel(2, 2), kPage) << "the unshifted copy is left out";
  EXPECT_EQ(s.Pixel(5, 5), kPage);
  EXPECT_EQ(s.Pixel(1, 2), kPage);
  EXPECT_EQ(StyleText(r, kPage, TextStyle::None), r);
}

TEST(TextStyle, OutlinedLeavesARingInTheLetterColour) {
  const Color red = RGB(200, 0, 0);
  const Image r = Canvas(8, 8, {{2, 2}}, red);
  const Image s = StyleText(r, kPage, TextStyle::Outlined);
  EXPECT_EQ(s.Pixel(3, 3), kPage) << "the letter shifted by (1, 1) is cut out";
  for (auto [x, y] : {std::pair{3, 2}, {4, 2}, {2, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}})
    EXPECT_EQ(s.Pixel(x, y), red) << x << "," << y;
}

TEST(DropShadow, ShadowFollowsTheOffset) {
  const Color shadow = RGB(100, 100, 100) | PaletteRelativeFlag;
  const Image s = Canvas(10, 6, {{4, 1}});
  const Image p = DropShadow(s, kPage, shadow, 3, 3, ShadowBlur::None);
  EXPECT_EQ(p.Pixel(4, 1), kInk);
  EXPECT_EQ(p.Pixel(7, 4), RGB(100, 100, 100));
  const Image left = DropShadow(s, kPage, shadow, -2, 0, ShadowBlur::None);
  EXPECT_EQ(left.Pixel(2, 1), RGB(100, 100, 100));
  EXPECT_EQ(left.Pixel(4, 1), kInk);
  // A shadow under a letter is covered by it.
  const Image wide = Canvas(10, 6, {{4, 1}, {5, 1}});
  EXPECT_EQ(DropShadow(wide, kPage, shadow, 1, 0, ShadowBlur::None).Pixel(5, 1), kInk);
}

TEST(DropShadow, BlurSoftensOnlyTheShadowUnlessBlurMore) {
  const Image s = Canvas(12, 12, {{4, 4}, {5, 4}, {4, 5}, {5, 5}});
  const Color shadow = RGB(0, 0, 160);
  const Image soft = DropShadow(s, kPage, shadow, 3, 3, ShadowBlur::Blur);
  // The shadow fills (7, 7) to (8, 8), so (10, 7) lies two columns away, within reach of BlurMore.
  EXPECT_EQ(soft.Pixel(10, 7), kPage) << "background next to the shadow stays";
  EXPECT_NE(soft.Pixel(7, 7), shadow);
  const Image more = DropShadow(s, kPage, shadow, 3, 3, ShadowBlur::BlurMore);
  EXPECT_NE(more.Pixel(10, 7), kPage);
  EXPECT_EQ(more.Pixel(4, 4), kInk) << "letters are painted after the blur";
}

TEST(RenderTextEffects, BackgroundIsTiledFromTheOriginThenFilteredWhenNotOnlyOnText) {
  const Image tile = testing::ImageOf(2, 2, {RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3), RGB(4, 4, 4)});
  TextEffects e;
  e.background = kPage;
  e.dropShadow = false;
  e.includeBackground = true;
  // Window colour, tile, then where the picture's corner lies in the tiling: picture x 2 is tiling
  // x 3, which is tile column 1.
  e.tiling = {RGB(9, 9, 9), &tile, 1, 0};
  const Image text = Canvas(4, 2, {{0, 0}}, RGB(200, 0, 0));
  const Image p = RenderTextEffects(text, e);
  EXPECT_EQ(p.Pixel(0, 0), RGB(200, 0, 0));
  EXPECT_EQ(p.Pixel(1, 0), RGB(1, 1, 1)) << "picture x 1 is tiling x 2";
  EXPECT_EQ(p.Pixel(2, 0), RGB(2, 2, 2));
  EXPECT_EQ(p.Pixel(0, 1), RGB(4, 4, 4));
  e.tiling.tile = nullptr;
  EXPECT_EQ(RenderTextEffects(text, e).Pixel(3, 1), RGB(9, 9, 9)) << "no tile: the window colour";

  e.tiling.tile = &tile;
  e.filter = TextFilter::Soften;
  e.filterOnlyOnText = true;
  const Image onText = RenderTextEffects(text, e);
  EXPECT_EQ(onText.Pixel(1, 1), RGB(3, 3, 3)) << "softening before the background leaves it sharp";
  // Now the background goes in before the filter. Soften skips pixels of the page colour, and the
  // tile has none, so the tile's pixels are averaged too.
  e.filterOnlyOnText = false;
  const Image everywhere = RenderTextEffects(text, e);
  EXPECT_NE(everywhere.Pixel(1, 1), RGB(3, 3, 3)) << "the background is no longer of colour a";
}

}  // namespace
}  // namespace corvina::images

/*
 * Draws the special effects of rendered text on pictures in memory and works out shadow colours.
 * RenderTextEffects is the main path: it styles the letters, can lay a shadow under them, and
 * filters before or after a background is put behind them. The steps hand on no mask; they find
 * the letters again as the pixels that differ from the background colour, so the same background
 * must be given throughout. BlurFilter and ApplyTextFilter change their picture in place, while
 * the painting steps build a new one.
 */
#include "images/Effects.h"

#include <algorithm>
#include <cstdlib>

#include "core/Settings.h"

namespace corvina::images {

namespace {

bool IsBackground(const Image& p, int32_t x, int32_t y, core::Color background) {
  return p.Pixel(x, y) == PlainColor(background);
}

// Paints the pixels of `src` that are not of colour `skip`, shifted by (dx, dy), onto `dst`,
// each in its own colour or, when `paint` is given, in that colour.
void PaintShifted(const Image& src, core::Color skip, int dx, int dy, Image& dst,
                  const core::Color* paint = nullptr) {
  for (int32_t y = 0; y < src.height; ++y) {
    for (int32_t x = 0; x < src.width; ++x) {
      // Pixels shifted outside the picture are dropped, not wrapped. `src` and `dst` must be
      // different pictures, or pixels already painted would be read again as source.
      if (!dst.Contains(x + dx, y + dy) || IsBackground(src, x, y, skip)) continue;
      dst.SetPixel(x + dx, y + dy, paint ? *paint : src.Pixel(x, y));
    }
  }
}

Image FilledLike(const Image& like, core::Color color) {
  return Image::Create(like.width, like.height, like.format, PlainColor(color));
}

// Remainder in 0..m-1 for a positive m, where % alone can give a negative one: -3 with m = 8 gives
// 5.
int32_t FloorMod(int64_t v, int32_t m) {
  const int64_t r = v % m;
  return static_cast<int32_t>(r < 0 ? r + m : r);
}

}  // namespace

DarkShadows DarkShadowsSetting(const core::Settings& settings) {
  return settings.NoInvert() ? DarkShadows::Wrap : DarkShadows::Invert;
}

core::Color ShadeColor(core::Color color, int amount, DarkShadows handling) {
  auto shade = [&](int channel) -> core::Color {
    const int v = channel + amount;
    // With amount -18, channel 10 falls to -8: Invert gives 54, Wrap gives 248. The inverted value
    // does not depend on the channel.
    if (v < 0 && handling == DarkShadows::Invert) return static_cast<core::Color>(std::abs(3 * amount)) & 0xFF;
    return static_cast<core::Color>(v) & 0xFF;
  };
  return shade(core::RedOf(color)) | (shade(core::GreenOf(color)) << 8) | (shade(core::BlueOf(color)) << 16) |
         PaletteRelativeFlag;
}

core::Color ShadowColor(core::Color page, bool autoShadows, core::Color configured, DarkShadows handling) {
  return autoShadows ? ShadeColor(page, kAutoShadowShade, handling) : configured;
}

void BlurFilter(Image& picture, int radius, core::Color background, BlurScope scope) {
  if (radius <= 0) return;
  const int bpp = picture.Bpp();
  for (int32_t y = 0; y < picture.height; ++y) {
    const int32_t y0 = std::max(0, y - radius), y1 = std::min(picture.height - 1, y + radius);
    for (int32_t x = 0; x < picture.width; ++x) {
      // The pixel tested still has its original colour, as the loops have not reached it before.
      // Skipped pixels still count in the means of their neighbours.
      if (scope == BlurScope::SkipBackground && IsBackground(picture, x, y, background)) continue;
      const int32_t x0 = std::max(0, x - radius), x1 = std::min(picture.width - 1, x + radius);
      uint32_t sum[3] = {0, 0, 0};
      for (int32_t v = y0; v <= y1; ++v) {
        const uint8_t* p = picture.Row(v) + static_cast<size_t>(x0) * bpp;
        for (int32_t u = x0; u <= x1; ++u, p += bpp) {
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
        }
      }
      const auto count = static_cast<uint32_t>((y1 - y0 + 1) * (x1 - x0 + 1));
      uint8_t* d = picture.Row(y) + static_cast<size_t>(x) * bpp;
      // Adds one half before dividing: sum 10 over 4 pixels gives (20 + 4) / 8 = 3. The fourth
      // byte of 32-bit pictures is left alone.
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((2 * sum[c] + count) / (2 * count));
    }
  }
}

Image StyleText(const Image& rendered, core::Color background, TextStyle style) {
  if (style == TextStyle::None) return rendered;
  Image styled = FilledLike(rendered, background);
  for (int dx = 0; dx <= 2; ++dx)
    for (int dy = 0; dy <= 2; ++dy)
      if (dx != 0 || dy != 0) PaintShifted(rendered, background, dx, dy, styled);
  // Must come after the eight copies, which would otherwise fill the hollow again.
  if (style == TextStyle::Outlined) {
    const core::Color a = PlainColor(background);
    PaintShifted(rendered, background, 1, 1, styled, &a);
  }
  return styled;
}

Image DropShadow(const Image& styled, core::Color background, core::Color shadow, int dx, int dy,
                 ShadowBlur blur) {
  Image layer = FilledLike(styled, background);
  const core::Color colour = PlainColor(shadow);
  PaintShifted(styled, background, dx, dy, layer, &colour);
  // Blurring before the letters are painted keeps them sharp. BlurMore lets the shadow spread into
  // the background, whereas Blur changes just the pixels already in shadow.
  if (blur == ShadowBlur::BlurMore) BlurFilter(layer, 2, background, BlurScope::AllPixels);
  if (blur == ShadowBlur::Blur) BlurFilter(layer, 1, background, BlurScope::SkipBackground);
  PaintShifted(styled, background, 0, 0, layer);
  return layer;
}

void ApplyTextFilter(Image& picture, TextFilter filter, core::Color background) {
  if (filter == TextFilter::Soften) BlurFilter(picture, 1, background, BlurScope::SkipBackground);
  if (filter == TextFilter::Blur) BlurFilter(picture, 2, background, BlurScope::AllPixels);
}

Image IncludeBackground(const Image& text, core::Color background, core::Color windowColor,
                        const Image& tile, int32_t originX, int32_t originY) {
  Image out = FilledLike(text, windowColor);
  if (!tile.Empty()) {
    // The position is added in 64 bits so that a large origin does not overflow. With originX = -3
    // and a tile 8 wide, column 0 shows tile column 5.
    for (int32_t y = 0; y < out.height; ++y)
      for (int32_t x = 0; x < out.width; ++x)
        out.SetPixel(x, y, tile.Pixel(FloorMod(int64_t{x} + originX, tile.width), FloorMod(int64_t{y} + originY, tile.height)));
  }
  PaintShifted(text, background, 0, 0, out);
  return out;
}

Image RenderTextEffects(const Image& rendered, const TextEffects& e) {
  Image styled = StyleText(rendered, e.background, e.style);
  Image picture = e.dropShadow ? DropShadow(styled, e.background, e.shadowColor, e.shadowDx, e.shadowDy, e.shadowBlur)
                               : std::move(styled);
  // Filtering here leaves the tile sharp; the later call works on text and tile together.
  if (e.filterOnlyOnText) ApplyTextFilter(picture, e.filter, e.background);
  if (e.includeBackground) {
    static const Image kNoTile;
    const Image& tile = e.tiling.tile ? *e.tiling.tile : kNoTile;
    picture = IncludeBackground(picture, e.background, e.tiling.windowColor, tile, e.tiling.originX, e.tiling.originY);
  }
  if (!e.filterOnlyOnText) ApplyTextFilter(picture, e.filter, e.background);
  return picture;
}

}  // namespace corvina::images

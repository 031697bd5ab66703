#pragma once
/// The colour rule for shadows and the special effects of text rendered as a picture: thick
/// and outlined lettering, drop shadows, the blur filter and the page background behind the
/// text.  All work on pictures in memory.

#include <cstdint>

#include "core/Area.h"
#include "images/Image.h"

namespace corvina::core {
class Settings;
}

namespace corvina::images {

/// Colours drawn as the nearest colour of the system palette carry this flag.
inline constexpr core::Color PaletteRelativeFlag = 0x02000000;

/// What happens to a channel that would go below 0.
enum class DarkShadows {
  Invert,  ///< it becomes |3 x amount| (low 8 bits): very dark pages get light shadows
  Wrap,    ///< it keeps its low 8 bits
};

/// Config "No-Invert" = "Yes" wraps; anything else inverts.
DarkShadows DarkShadowsSetting(const core::Settings& settings);

/// Red, green and blue of `color` each plus `amount`; a channel above 255 keeps its low
/// 8 bits, one below 0 follows `handling`.  The flag byte of `color` is ignored; the result
/// carries PaletteRelativeFlag.
core::Color ShadeColor(core::Color color, int amount, DarkShadows handling);

/// How far the page colour is shaded for automatic shadows.
inline constexpr int kAutoShadowShade = -18;

/// The colour of shadow effects, on the canvas and in the page alike: the page colour shaded
/// by kAutoShadowShade while shadows follow the page, else the configured colour.
core::Color ShadowColor(core::Color page, bool autoShadows, core::Color configured, DarkShadows handling);

enum class BlurScope {
  AllPixels,       ///< every pixel is filtered
  SkipBackground,  ///< pixels of the background colour stay as they are
};

/// Each filtered pixel becomes, channel by channel, the rounded mean (halves up) of the
/// (2r + 1) x (2r + 1) square around it, clipped to the picture.  The work is in place, rows
/// from the top and left to right, so neighbours above and to the left already hold their
/// new values.  Radius 0 or less changes nothing.
void BlurFilter(Image& picture, int radius, core::Color background, BlurScope scope);

enum class TextStyle { None, Thick, Outlined };
enum class TextFilter { None, Soften, Blur };
enum class ShadowBlur { None, Blur, BlurMore };

/// The styled text S of the rendered text R on background `a`.  Thick: R's letter pixels
/// (those not of colour a) copied eight times, shifted right by dx and down by dy for every
/// (dx, dy) in 0..2 x 0..2 except (0, 0); Outlined: Thick, then R's letter pixels shifted by
/// (1, 1) painted in colour a, leaving a ring one pixel wide.  None: a copy of R.
Image StyleText(const Image& rendered, core::Color background, TextStyle style);

/// The drop shadow step: L filled with the background, the letter pixels of `styled` shifted
/// by (dx, dy) painted in `shadow` (flag byte dropped), L blurred (BlurMore: radius 2 over all
/// pixels; Blur: radius 1 skipping the background), then `styled` painted over L with its
/// background pixels left out.  Returns L.
Image DropShadow(const Image& styled, core::Color background, core::Color shadow, int dx, int dy,
                 ShadowBlur blur);

/// Soften: radius 1 skipping the background; Blur: radius 2 over all pixels; None: nothing.
void ApplyTextFilter(Image& picture, TextFilter filter, core::Color background);

/// A picture of text's size filled with `windowColor`, `tile` repeated over it with its
/// origin at (-originX, -originY) in the picture's coordinates (the picture's top-left
/// corner lies at (originX, originY) of the tiling), then `text` painted over it with its
/// background pixels left out.  An empty tile only fills.
Image IncludeBackground(const Image& text, core::Color background, core::Color windowColor,
                        const Image& tile, int32_t originX, int32_t originY);

struct BackgroundTiling {
  core::Color windowColor = 0xFFFFFF;
  const Image* tile = nullptr;  ///< the page's background picture; nullptr or empty: none
  int32_t originX = 0;          ///< the text picture's position in the tiling
  int32_t originY = 0;
};

struct TextEffects {
  core::Color background = 0xFFFFFF;  ///< a: the text area's colour
  TextStyle style = TextStyle::None;
  bool dropShadow = true;
  core::Color shadowColor = 13684944;
  int shadowDx = 3;
  int shadowDy = 3;
  ShadowBlur shadowBlur = ShadowBlur::None;
  TextFilter filter = TextFilter::None;
  bool filterOnlyOnText = true;
  bool includeBackground = false;
  BackgroundTiling tiling;
};

/// The result picture P of rendered text R: style, drop shadow, the filter on the text, the
/// background, the filter over everything, in that order.
Image RenderTextEffects(const Image& rendered, const TextEffects& effects);

}  // namespace corvina::images

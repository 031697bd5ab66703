#pragma once
/// The rules of the colour selector: the slider conversions between red/green/blue and
/// hue/value/saturation, the hexadecimal and number fields, the preset wells, the solid-colour
/// rule, the custom wells as the settings store keeps them, the named-colour files and the
/// picker chart.  Colours are 0x00BBGGRR throughout.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Area.h"
#include "core/Result.h"

namespace corvina::core {
class Document;
}

namespace corvina::util {

using core::Color;

/// Slider positions of the hue ("Hue"), value ("Lum") and saturation ("Sat") sliders, 0..255.
struct Hsv {
  int h = 0;
  int v = 0;
  int s = 0;
  bool operator==(const Hsv&) const = default;
};

/// The slider positions for a colour.  Greys (and black) have hue and saturation 0; pure red
/// gives (0, 255, 255), pure blue hue 170.
Hsv RgbToHsv(Color colour);
/// The colour of slider positions (each clamped to 0..255).  With saturation 0 the colour is
/// the grey of the value whatever the hue.
Color HsvToRgb(Hsv hsv);

/// Six upper-case hexadecimal digits, red first ("FF0000" for red); higher bits are dropped.
std::string HexText(Color colour);

/// What a change of the hexadecimal field does.
struct HexFieldReading {
  bool empty = false;          ///< the text is not a hexadecimal number: the field is emptied
  std::optional<Color> colour; ///< the colour to take while the field has the focus
};
/// Reads the hexadecimal field.  A hexadecimal number (at most 8 digits, either case) that is
/// not six digits red-green-blue reads as black, as an unreadable HTML colour does; anything
/// that is not a hexadecimal number (also the empty text) empties the field.
HexFieldReading ReadHexField(std::string_view text);

/// The slider value a number field sets: the decimal number clamped to 0..255, 0 when the
/// text is not a number.
int ReadNumberField(std::string_view text);

/// The 36 preset wells in display order (12 per row): the sixteen standard colours, greys and
/// tints.
inline constexpr int kPresetWellCount = 36;
const std::array<Color, kPresetWellCount>& PresetWells();

/// The nearest colour of the 216-colour cube (each component a multiple of 51) that every
/// screen shows without dithering, for "Show solid colors only".
Color NearestSolidColour(Color colour);

/// One of the sixteen custom wells.
struct CustomWell {
  Color colour = 0xFFFFFF;
  bool used = false;
  bool operator==(const CustomWell&) const = default;
};
inline constexpr int kCustomWellCount = 16;
using CustomWells = std::array<CustomWell, kCustomWellCount>;

/// The custom wells stored in Colors/"Custom": sixteen 8-digit hexadecimal values in well
/// order, the colour for a used well, its two's complement for an unused one.  A value that
/// is missing or not hexadecimal leaves its well unused and white; bits above the colour are
/// dropped.
CustomWells ReadCustomWells(std::string_view stored);
std::string WriteCustomWells(const CustomWells& wells);

/// The named colours: the names of "rgbnames.txt" and, line for line, the colours of
/// "rgbcolor.txt".
inline constexpr std::string_view kColourNamesFile = "rgbnames.txt";
inline constexpr std::string_view kColourValuesFile = "rgbcolor.txt";
struct NamedColours {
  std::vector<std::string> names;
  std::vector<Color> colours;
  /// The colour on the same line as name `index`; nothing when the values file is shorter.
  std::optional<Color> ColourAt(int index) const;
  bool operator==(const NamedColours&) const = default;
};
/// The lines of a names file (CR LF or LF; a final line break ends the last line, it does not
/// start an empty one).  Names are kept as written, trailing control characters removed.
std::vector<std::string> ParseColourNames(std::string_view content);
/// The lines of a values file: red, green and blue as decimal numbers separated by blanks
/// (every character below code 32 counts as a blank).  A component that is missing or not a
/// number reads 0, one above 255 reads 255, so every line keeps its place.
std::vector<Color> ParseColourValues(std::string_view content);
/// Reads both files from `folder` (with a final "/").  A missing or unreadable file fails
/// naming it.
core::Result<NamedColours> LoadNamedColours(std::string_view folder);

/// The colour of the picker's chart at (x, y) of a chart `width` x `height`: hue runs from
/// left to right, and from top to bottom the colour runs from white through the full hue to
/// black.  Points outside the chart are clamped to its edge.
Color ChartColour(int x, int y, int width, int height);

/// The background of the selector's second sample: the `BackColor` of the area being edited,
/// else of the area under the last click, else of the first selected area, when that area is
/// a text area (areas are numbered from 1; 0 means none).  Nothing otherwise.
std::optional<Color> TextSampleColour(const core::Document& doc, int editing, int underLastClick,
                                      const std::vector<int>& selected = {});

}  // namespace corvina::util

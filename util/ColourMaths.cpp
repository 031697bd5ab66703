/*
 * Converts and parses colours for the colour selector, with no window code of its own. Text and
 * file input is read leniently: unusable numbers become 0, black or a default well, so that
 * positions in lists and files keep their meaning. Most results are built through Rgb, which
 * limits each component to 0..255 and packs it into a Color. The functions keep no state between
 * calls apart from the constant table of preset wells. ChartColour builds on HsvToRgb, and
 * LoadNamedColours joins two parsers whose results are matched by line number.
 */
#include "util/ColourMaths.h"

#include <algorithm>
#include <cmath>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Strings.h"

namespace corvina::util {

namespace {

// Cuts towards zero instead of rounding, so 99.6 becomes 99; the slider conversions below depend
// on this.
int Trunc(double x) { return static_cast<int>(std::trunc(x)); }

// Takes 64 bits so that a large parsed number is limited to 255 before it is narrowed to int.
int Clamp255(int64_t x) { return static_cast<int>(std::clamp<int64_t>(x, 0, 255)); }

Color Rgb(int r, int g, int b) {
  return core::RGB(static_cast<uint8_t>(Clamp255(r)), static_cast<uint8_t>(Clamp255(g)),
                   static_cast<uint8_t>(Clamp255(b)));
}

// A hexadecimal number of 1..8 digits, as a 32-bit value.
std::optional<uint32_t> ParseHex(std::string_view text) {
  // Eight digits fill exactly 32 bits, so the loop below cannot overflow.
  if (text.empty() || text.size() > 8) return std::nullopt;
  uint32_t value = 0;
  for (const char c : text) {
    const int d = core::HexDigitValue(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<uint32_t>(d);
  }
  return value;
}

// Lines of a text file; a final line break ends the last line.
std::vector<std::string_view> Lines(std::string_view content) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    lines.push_back(content.substr(start, end - start));
    // Stepping past the line feed makes "a\nb\n" two lines, not three. A CR before the line feed
    // stays in the line and is left to the parsers.
    start = end + 1;
  }
  return lines;
}

// The cast keeps characters above 127 from turning negative and passing as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

Hsv RgbToHsv(Color colour) {
  // Components are scaled to 0..65535 so that 255 is the full value.
  const double r = core::RedOf(colour) * 257.0;
  const double g = core::GreenOf(colour) * 257.0;
  const double b = core::BlueOf(colour) * 257.0;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  const double delta = max - min;
  // Black has a maximum of 0 and would divide by zero. Greys give 0 here as well, and the test on
  // s then avoids dividing by a zero delta.
  const double s = max == 0 ? 0 : delta / max;
  double h = 0;
  if (s != 0) {
    const double rc = (max - r) / delta;
    const double gc = (max - g) / delta;
    const double bc = (max - b) / delta;
    if (r == max) h = bc - gc;
    else if (g == max) h = 2 + rc - bc;
    else h = 4 + gc - rc;
    // The factor lies slightly above one sixth, which keeps truncation from losing a step: pure
    // blue has h = 4, giving 0.666668, and times 255 that is 170.0003, so 170.
    h *= 0.166667;
    // Reds that lean towards blue come out negative and wrap to the top of the range: (255, 0,
    // 128) gives about -0.084, then 0.916, and hue 233.
    if (h < 0) h += 1;
  }
  const double v = max / 65535.0;
  return Hsv{Trunc(h * 255), Trunc(v * 255), Trunc(s * 255)};
}

Color HsvToRgb(Hsv hsv) {
  const int v = std::clamp(hsv.v, 0, 255);
  const int sl = std::clamp(hsv.s, 0, 255);
  const int c = v;
  if (sl == 0) return Rgb(c, c, c);
  double hue = std::clamp(hsv.h, 0, 255) / 255.0 * 6;
  // Slider position 255 reaches 6 and wraps to 0, so both ends of the hue slider are red.
  if (hue >= 6) hue = 0;
  // k is the sixth of the colour circle and f the position within it.
  const int k = Trunc(hue);
  const double f = hue - k;
  const double vv = v / 255.0;
  const double s = sl / 255.0;
  // p is the lowest component, q falls and t rises across the sixth. For h 10, v 200, s 128: k is
  // 0, f about 0.235, p 99 and t 123, which gives (200, 123, 99).
  const int p = Trunc((1 - s) * vv * 255);
  const int q = Trunc((1 - f * s) * vv * 255);
  const int t = Trunc((1 - (1 - f) * s) * vv * 255);
  switch (k) {
    case 0: return Rgb(c, t, p);
    case 1: return Rgb(q, c, p);
    case 2: return Rgb(p, c, t);
    case 3: return Rgb(p, q, c);
    case 4: return Rgb(t, p, c);
    // Only k = 5 arrives here, since hue is at least 0 and below 6.
    default: return Rgb(c, p, q);
  }
}

std::string HexText(Color colour) {
  return core::Format("%02X%02X%02X", core::RedOf(colour), core::GreenOf(colour), core::BlueOf(colour));
}

HexFieldReading ReadHexField(std::string_view text) {
  if (!ParseHex(text)) return HexFieldReading{true, std::nullopt};
  // A valid number of another length, such as "FFF", reads as black; it is not expanded.
  if (text.size() != 6) return HexFieldReading{false, Color{0}};
  const uint32_t rgb = *ParseHex(text);
  // The text has red in its highest byte but Color has it in the lowest, so the bytes are taken
  // apart and repacked: "FF8000" becomes 0x000080FF.
  return HexFieldReading{false, Rgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF)};
}

int ReadNumberField(std::string_view text) {
  const auto n = core::ParseInt(text);
  return n ? Clamp255(*n) : 0;
}

const std::array<Color, kPresetWellCount>& PresetWells() {
  static const std::array<Color, kPresetWellCount> wells{
      // The sixteen standard colours.
      Rgb(0, 0, 0), Rgb(128, 0, 0), Rgb(0, 128, 0), Rgb(128, 128, 0), Rgb(0, 0, 128), Rgb(128, 0, 128),
      Rgb(0, 128, 128), Rgb(128, 128, 128), Rgb(192, 192, 192), Rgb(255, 0, 0), Rgb(0, 255, 0),
      Rgb(255, 255, 0), Rgb(0, 0, 255), Rgb(255, 0, 255), Rgb(0, 255, 255), Rgb(255, 255, 255),
      // Greys between them.
      Rgb(32, 32, 32), Rgb(64, 64, 64), Rgb(96, 96, 96), Rgb(160, 160, 160), Rgb(224, 224, 224),
      Rgb(240, 240, 240), Rgb(248, 248, 248), Rgb(221, 221, 221),
      // Tints and the colours between the primaries.
      Rgb(255, 192, 192), Rgb(255, 224, 192), Rgb(255, 255, 192), Rgb(192, 255, 192), Rgb(192, 255, 255),
      Rgb(192, 192, 255), Rgb(255, 192, 255), Rgb(255, 128, 0), Rgb(128, 64, 0), Rgb(255, 128, 128),
      Rgb(128, 192, 255), Rgb(128, 255, 128)};
  return wells;
}

Color NearestSolidColour(Color colour) {
  // Adding 25 before the integer division rounds to the nearest multiple of 51: 25 gives 0, 26
  // gives 51 and 255 stays 255.
  const auto snap = [](int c) { return (c + 25) / 51 * 51; };
  return Rgb(snap(core::RedOf(colour)), snap(core::GreenOf(colour)), snap(core::BlueOf(colour)));
}

CustomWells ReadCustomWells(std::string_view stored) {
  CustomWells wells{};
  for (int i = 0; i < kCustomWellCount; ++i) {
    const size_t at = static_cast<size_t>(i) * 8;
    // An incomplete value at the end is ignored, and the remaining wells keep their default.
    if (at + 8 > stored.size()) break;
    const auto value = ParseHex(stored.substr(at, 8));
    // Skips just this well; the fixed width of 8 keeps the later ones in place.
    if (!value) continue;
    const auto signedValue = static_cast<int32_t>(*value);
    const bool used = signedValue >= 0;
    // A set top bit marks an unused well, whose colour is recovered by negation: FF000001 gives
    // FFFFFF, unused. Negating in 64 bits avoids overflow for 80000000.
    const auto magnitude = static_cast<uint64_t>(used ? signedValue : -static_cast<int64_t>(signedValue));
    wells[static_cast<size_t>(i)] = CustomWell{static_cast<Color>(magnitude & 0xFFFFFF), used};
  }
  return wells;
}

std::string WriteCustomWells(const CustomWells& wells) {
  std::string out;
  for (const CustomWell& well : wells) {
    const uint32_t value = well.used ? well.colour : static_cast<uint32_t>(0u - well.colour);
    out += core::Format("%08X", value);
  }
  return out;
}

std::optional<Color> NamedColours::ColourAt(int index) const {
  // The index is checked against the colours, not the names, because the values file may be
  // shorter.
  if (index < 0 || static_cast<size_t>(index) >= colours.size()) return std::nullopt;
  return colours[static_cast<size_t>(index)];
}

std::vector<std::string> ParseColourNames(std::string_view content) {
  std::vector<std::string> names;
  for (std::string_view line : Lines(content)) {
    while (!line.empty() && static_cast<unsigned char>(line.back()) < 32) line.remove_suffix(1);
    // Empty lines are kept as empty names; dropping one would shift later names against their
    // colours.
    names.emplace_back(line);
  }
  return names;
}

std::vector<Color> ParseColourValues(std::string_view content) {
  std::vector<Color> colours;
  for (const std::string_view line : Lines(content)) {
    int rgb[3] = {0, 0, 0};
    size_t i = 0;
    for (int& component : rgb) {
      while (i < line.size() && IsBlank(line[i])) ++i;
      const size_t start = i;
      while (i < line.size() && !IsBlank(line[i])) ++i;
      // At the end of the line this piece is empty and the component becomes 0, so "255 128" reads
      // as (255, 128, 0). Text after the third number is ignored.
      const auto n = core::ParseInt(line.substr(start, i - start));
      component = n ? Clamp255(*n) : 0;
    }
    colours.push_back(Rgb(rgb[0], rgb[1], rgb[2]));
  }
  return colours;
}

core::Result<NamedColours> LoadNamedColours(std::string_view folder) {
  // The names are simply appended, so the folder must already end in a separator.
  const std::string namesPath = std::string(folder) + std::string(kColourNamesFile);
  const std::string valuesPath = std::string(folder) + std::string(kColourValuesFile);
  auto names = core::ReadFile(namesPath);
  if (!names) return names.error();
  auto values = core::ReadFile(valuesPath);
  if (!values) return values.error();
  return NamedColours{ParseColourNames(*names), ParseColourValues(*values)};
}

Color ChartColour(int x, int y, int width, int height) {
  // A width of 1 would make the hue calculation below divide by zero.
  if (width < 2 || height < 2) return Rgb(255, 255, 255);
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const Color full = HsvToRgb(Hsv{x * 255 / (width - 1), 255, 255});
  // The row at half shows the full hue. With height 101, half is 50: a component of 0 is 255 in
  // row 0, 128 in row 25 and 0 in row 50.
  const int half = (height - 1) / 2;
  const auto mix = [](int from, int to, int step, int steps) { return from + (to - from) * step / steps; };
  int r = core::RedOf(full), g = core::GreenOf(full), b = core::BlueOf(full);
  if (y <= half) {
    r = mix(255, r, y, half);
    g = mix(255, g, y, half);
    b = mix(255, b, y, half);
  } else {
    // The lower part has its own step count, so the last row comes out exactly black even when the
    // two parts differ in height.
    const int steps = height - 1 - half;
    r = mix(r, 0, y - half, steps);
    g = mix(g, 0, y - half, steps);
    b = mix(b, 0, y - half, steps);
  }
  return Rgb(r, g, b);
}

std::optional<Color> TextSampleColour(const core::Document& doc, int editing, int underLastClick,
                                      const std::vector<int>& selected) {
  const auto valid = [&](int n) { return n >= 1 && n <= doc.AreaCount(); };
  int n = valid(editing) ? editing : valid(underLastClick) ? underLastClick : 0;
  // The lowest area number counts as first, whatever the order of the list.
  if (n == 0 && !selected.empty()) n = *std::min_element(selected.begin(), selected.end());
  // Rejects 0 and also a selected number that the document does not have. The choice is final: if
  // the chosen area is not text, the next candidate is not tried.
  if (!valid(n)) return std::nullopt;
  if (n == 0 || !doc.Area(n).IsText()) return std::nullopt;
  return doc.Area(n).BackColor;
}

}  // namespace corvina::util

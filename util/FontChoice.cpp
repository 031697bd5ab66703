/*
 * Packs the four style flags into one byte and back, prepares the family list for display, and
 * merges a confirmed choice into a caller's font. The functions share no state. FamilyIndexFor
 * returns a position in the list it is handed, so that list must be the one on display.
 */
#include "util/FontChoice.h"

#include <algorithm>

#include "core/Strings.h"

namespace corvina::util {

uint8_t FontChoice::StyleBits() const {
  return static_cast<uint8_t>((bold ? kFontBold : 0) | (italic ? kFontItalic : 0) |
                              (underline ? kFontUnderline : 0) | (strikeout ? kFontStrikeout : 0));
}

void FontChoice::SetStyleBits(uint8_t bits) {
  bold = bits & kFontBold;
  italic = bits & kFontItalic;
  underline = bits & kFontUnderline;
  strikeout = bits & kFontStrikeout;
}

std::vector<std::string> FontFamilyList(const std::vector<FontFamily>& families) {
  std::vector<std::string> names;
  for (const FontFamily& family : families) {
    if (!family.scalable || family.name.empty()) continue;
    names.push_back(family.name.substr(0, kMaxFaceName));
  }
  const auto less = [](const std::string& a, const std::string& b) {
    const std::string ua = core::ToUpper(a), ub = core::ToUpper(b);
    // Bytes decide between names that differ only in case: "ARIAL" comes before "Arial", and both
    // stay. Exact duplicates end up side by side, as std::unique needs.
    return ua != ub ? ua < ub : a < b;
  };
  std::sort(names.begin(), names.end(), less);
  // Runs after the cut, so long names that share their first 32 bytes become one entry.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

int FamilyIndexFor(const std::vector<std::string>& families, std::string_view face) {
  if (families.empty()) return -1;
  for (size_t i = 0; i < families.size(); ++i)
    if (core::EqualsIgnoreCase(families[i], face)) return static_cast<int>(i);
  return 0;
}

std::string ShownSample(std::string_view sample) {
  if (core::Trim(sample).empty()) return std::string(kDefaultSampleText);
  return std::string(sample);
}

FontChoice TakeChosenFont(const FontChoice& existing, const FontChoice& chosen) {
  FontChoice result = existing;
  result.face = chosen.face;
  if (!chosen.keepAttributes) result.SetStyleBits(chosen.StyleBits());
  return result;
}

}  // namespace corvina::util

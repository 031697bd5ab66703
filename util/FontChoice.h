#pragma once
/// The value the font dialog exchanges with its callers, and the rules around it: the style
/// bits, the family list, the family shown for a name, the sample text and how a caller takes
/// the chosen font over.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Area.h"

namespace corvina::util {

/// Style bits of the dialog's font record.
enum FontStyleBit : uint8_t {
  kFontBold = 1,
  kFontItalic = 2,
  kFontUnderline = 4,
  kFontStrikeout = 8,
};

inline constexpr std::string_view kDefaultSampleText = "Sample Text";
/// Face names longer than this are cut when the family list is filled.
inline constexpr size_t kMaxFaceName = 32;

struct FontChoice {
  std::string face;          ///< cp1252
  int pointSize = 0;         ///< carried through unchanged: the dialog has no size control
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  core::Color colour = 0;    ///< the sample's text colour
  /// Written by the caller before showing (optional): the sample text and the preview's
  /// background.  An empty sample keeps the one the dialog showed last.
  std::string sample;
  core::Color previewBackground = 0xFFFFFF;
  /// "Keep existing attributes.": the caller ignores the four style boxes when set.
  bool keepAttributes = true;

  uint8_t StyleBits() const;
  void SetStyleBits(uint8_t bits);
  bool operator==(const FontChoice&) const = default;
};

/// A family as the font system reports it.
struct FontFamily {
  std::string name;
  bool scalable = true;  ///< false for bitmap-only (raster) families, which are left out
};

/// The font list: every scalable family's name cut to kMaxFaceName, sorted without regard to
/// case, each name once.
std::vector<std::string> FontFamilyList(const std::vector<FontFamily>& families);

/// The list row selected on show: the family equal to `face` (without regard to case), else
/// the first; -1 for an empty list.
int FamilyIndexFor(const std::vector<std::string>& families, std::string_view face);

/// The sample shown: "Sample Text" when the text is empty after trimming blanks.
std::string ShownSample(std::string_view sample);

/// What a caller's text takes from a confirmed choice: the face always; the style bits only
/// when "Keep existing attributes." was cleared.  Everything else of `existing` stays.
FontChoice TakeChosenFont(const FontChoice& existing, const FontChoice& chosen);

}  // namespace corvina::util

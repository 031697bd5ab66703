#pragma once
/// Custom styles: named sets of text attributes kept in a style library (".cvl"), a plain
/// sequence of 109-byte records, and how one is applied to a text area's rich text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Area.h"
#include "core/Result.h"
#include "text/EditorRules.h"
#include "text/RichText.h"

namespace corvina::core {
class Document;
}

namespace corvina::text {

inline constexpr size_t kStyleRecordSize = 109;
inline constexpr int kMaxStyles = 256;
inline constexpr size_t kMaxStyleName = 64;
inline constexpr size_t kMaxStyleFont = 32;
inline constexpr std::string_view kDefaultStyleLibrary = "default.cvl";
inline constexpr std::string_view kStyleLibraryExtension = ".cvl";

struct CustomStyle {
  std::string Name;      ///< up to 64 characters
  std::string FontName;  ///< up to 32; empty means "Times New Roman"
  core::Color Color = 0;
  int Size = 3;            ///< HTML size 1..7
  uint8_t Style = 0;       ///< StyleBit values
  uint8_t Alignment = 0;   ///< 0 left, 1 right, 2 centre
  bool BlankAbove = false;
  bool BlankBelow = false;
  bool ToSelection = true;  ///< false: the entire area
  bool operator==(const CustomStyle&) const = default;
};

/// The shown font: the record's, or "Times New Roman" when it has none.
std::string StyleFontName(const CustomStyle& style);

/// Reads a library.  A file whose size is not a whole number of records, that holds more than
/// kMaxStyles records, or a record whose name or font length runs past its field, is refused
/// with a message naming `path`.  Sizes outside 1..7 are brought into range; an alignment
/// other than right or centre reads as left.
core::Result<std::vector<CustomStyle>> ReadStyleLibrary(std::string_view bytes, std::string_view path);

/// The file content: one record per style, names and fonts cut to their fields.
std::string WriteStyleLibrary(const std::vector<CustomStyle>& styles);

/// Where the library lives: the configured file when it exists, else "default.cvl" in
/// `programFolder`.
std::string StyleLibraryPath(std::string_view configured, std::string_view programFolder,
                             bool (*exists)(std::string_view path));

/// True when `path` ends in ".cvl" in any case.
bool HasStyleLibraryExtension(std::string_view path);

/// Formats [from, to) of area n's text with the style: font and style bits (as the font
/// command), colour, the size of HTML size n, and the alignment of its paragraphs.
void ApplyCustomStyle(RichText& text, core::Document& doc, int n, int from, int to, const CustomStyle& style);

/// The same style in a custom HTML area: the selection of `text` (the HTML source) wrapped in
/// the font face, colour, size and alignment tags and those of each style bit the style sets;
/// a selection style's blank lines go in as line breaks before and after.  The text and the
/// selection of the same characters again.
TagEdit CustomStyleTags(std::string_view text, Selection selection, const CustomStyle& style);

}  // namespace corvina::text

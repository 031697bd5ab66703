/*
 * Converts custom styles to and from fixed-size binary records and applies a style to rich text or
 * to HTML source. ReadStyleLibrary and WriteStyleLibrary share the field offsets below, so a
 * change of layout must reach both of them and kStyleRecordSize. Reading refuses the whole library
 * at the first broken record but brings odd sizes and alignments into range. ApplyCustomStyle and
 * CustomStyleTags are the two ways to use a style: the first sets formats on a range, the second
 * wraps the selection in tags.
 */
#include "text/StyleLibrary.h"

#include <algorithm>

#include "core/Strings.h"
#include "text/EditorRules.h"
#include "text/SizeTable.h"

namespace corvina::text {

namespace {

// The fields follow each other without gaps. A text field is one length byte plus its room: the
// name takes 1 + 64 bytes, so the font starts at 65, and its 1 + 32 bytes put the colour at 98.
// The last flag, at 108, completes the 109 bytes.
constexpr size_t kNameAt = 0;
constexpr size_t kFontAt = 65;
constexpr size_t kColorAt = 98;
constexpr size_t kSizeAt = 102;
constexpr size_t kStyleAt = 104;
constexpr size_t kAlignAt = 105;
constexpr size_t kAboveAt = 106;
constexpr size_t kBelowAt = 107;
constexpr size_t kApplyAt = 108;

// Going through unsigned char keeps bytes from 0x80 up positive, which the lengths and the shifts
// below rely on.
int Byte(std::string_view s, size_t at) { return static_cast<unsigned char>(s[at]); }

// A length-prefixed text of a field holding up to `room` characters; nothing when its
// length runs past the field.
std::optional<std::string> Counted(std::string_view r, size_t at, size_t room) {
  const auto length = static_cast<size_t>(Byte(r, at));
  if (length > room) return std::nullopt;
  return std::string(r.substr(at + 1, length));
}

void PutCounted(std::string& r, size_t at, size_t room, std::string_view text) {
  const size_t length = std::min(text.size(), room);
  r[at] = static_cast<char>(length);
  // As many bytes are replaced as are put in, so the record keeps its size and the unused room
  // stays zero.
  r.replace(at + 1, length, text.substr(0, length));
}

}  // namespace

std::string StyleFontName(const CustomStyle& style) {
  return style.FontName.empty() ? std::string(kDefaultFontName) : style.FontName;
}

core::Result<std::vector<CustomStyle>> ReadStyleLibrary(std::string_view bytes, std::string_view path) {
  const auto bad = [&](std::string detail) {
    return core::MakeError(core::ErrorCode::BadFormat, std::string(path), std::move(detail));
  };
  // Empty input passes both size checks and gives an empty list.
  if (bytes.size() % kStyleRecordSize != 0)
    return bad("not a Corvina style library: its size is not a whole number of styles");
  if (bytes.size() / kStyleRecordSize > static_cast<size_t>(kMaxStyles))
    return bad("the library holds more than " + std::to_string(kMaxStyles) + " styles");
  std::vector<CustomStyle> styles;
  for (size_t at = 0; at < bytes.size(); at += kStyleRecordSize) {
    const std::string_view r = bytes.substr(at, kStyleRecordSize);
    const auto name = Counted(r, kNameAt, kMaxStyleName);
    const auto font = Counted(r, kFontAt, kMaxStyleFont);
    // Styles are counted from 1 in the messages.
    const std::string number = std::to_string(styles.size() + 1);
    if (!name) return bad("style " + number + " has a broken name");
    if (!font) return bad("style " + number + " has a broken font name");
    CustomStyle s;
    s.Name = *name;
    s.FontName = *font;
    // The colour is stored low byte first. The top byte is widened to uint32_t before its shift,
    // since a value from 0x80 up does not fit a signed int when moved up 24 bits.
    s.Color = static_cast<core::Color>(Byte(r, kColorAt) | Byte(r, kColorAt + 1) << 8 | Byte(r, kColorAt + 2) << 16 |
                                       static_cast<uint32_t>(Byte(r, kColorAt + 3)) << 24);
    // Two bytes, low byte first; a stored 0 reads as 1 and a stored 9 as 7.
    s.Size = std::clamp(Byte(r, kSizeAt) | Byte(r, kSizeAt + 1) << 8, 1, 7);
    s.Style = static_cast<uint8_t>(Byte(r, kStyleAt) & 0x0F);
    const int align = Byte(r, kAlignAt);
    s.Alignment = static_cast<uint8_t>(align == AlignRight || align == AlignCenter ? align : int{AlignLeft});
    s.BlankAbove = Byte(r, kAboveAt) != 0;
    s.BlankBelow = Byte(r, kBelowAt) != 0;
    s.ToSelection = Byte(r, kApplyAt) != 0;
    styles.push_back(std::move(s));
  }
  return styles;
}

std::string WriteStyleLibrary(const std::vector<CustomStyle>& styles) {
  std::string out;
  for (const CustomStyle& s : styles) {
    std::string r(kStyleRecordSize, '\0');
    PutCounted(r, kNameAt, kMaxStyleName, s.Name);
    PutCounted(r, kFontAt, kMaxStyleFont, s.FontName);
    for (int i = 0; i < 4; ++i) r[kColorAt + static_cast<size_t>(i)] = static_cast<char>((s.Color >> (8 * i)) & 0xFF);
    const int size = std::clamp(s.Size, 1, 7);
    // Only the low byte is written; the high byte keeps the zero the record was filled with.
    r[kSizeAt] = static_cast<char>(size);
    r[kStyleAt] = static_cast<char>(s.Style & 0x0F);
    r[kAlignAt] = static_cast<char>(s.Alignment);
    r[kAboveAt] = s.BlankAbove ? 1 : 0;
    r[kBelowAt] = s.BlankBelow ? 1 : 0;
    r[kApplyAt] = s.ToSelection ? 1 : 0;
    out += r;
  }
  return out;
}

std::string StyleLibraryPath(std::string_view configured, std::string_view programFolder,
                             bool (*exists)(std::string_view path)) {
  // Only the configured path is tested; the default path is returned whether or not the file
  // exists.
  if (!configured.empty() && exists(configured)) return std::string(configured);
  std::string folder(programFolder);
  // An empty folder gets no slash, so the result is the bare relative file name.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + std::string(kDefaultStyleLibrary);
}

bool HasStyleLibraryExtension(std::string_view path) {
  if (path.size() < kStyleLibraryExtension.size()) return false;
  return core::ToUpper(path.substr(path.size() - kStyleLibraryExtension.size())) == ".CVL";
}

void ApplyCustomStyle(RichText& text, core::Document& doc, int n, int from, int to, const CustomStyle& style) {
  ApplyFont(text, doc, n, from, to, FontApply{StyleFontName(style), false, style.Style});
  ApplyColour(text, doc, n, from, to, style.Color);
  // Rows run opposite to HTML sizes: size 3 is row 4, size 7 is row 0. The blank-line flags and
  // ToSelection are not used here; the caller chooses the range.
  ApplySizeRow(text, from, to, 7 - std::clamp(style.Size, 1, 7));
  SetAlignment(text, from, to, style.Alignment);
}

TagEdit CustomStyleTags(std::string_view text, Selection selection, const CustomStyle& style) {
  TagEdit edit{std::string(text), selection};
  // Each wrap works on the text and selection left by the one before, so the selection stays in
  // step as tags are added.
  const auto wrap = [&](const TagPair& tags) { edit = InsertTags(edit.Text, edit.Selected, tags); };
  wrap(FontFaceTags(StyleFontName(style)));
  wrap(ColourTags(style.Color));
  wrap(SizeTags(7 - std::clamp(style.Size, 1, 7)));
  wrap(AlignmentTags(style.Alignment));
  for (const StyleBit bit : {StyleBold, StyleItalic, StyleUnderline, StyleStrikeOut})
    if (style.Style & bit) wrap(StyleTags(bit));
  if (!style.ToSelection) return edit;
  // The blank lines go round the tagged block, outside its tags.
  const size_t blockEnd = static_cast<size_t>(selection.End()) + (edit.Text.size() - text.size());
  // The lower break goes in first; the upper one would shift blockEnd by two.
  if (style.BlankBelow) edit.Text.insert(blockEnd, "\r\n");
  if (style.BlankAbove) {
    edit.Text.insert(static_cast<size_t>(selection.Start), "\r\n");
    edit.Selected.Start += 2;
  }
  return edit;
}

}  // namespace corvina::text

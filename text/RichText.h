#pragma once
/// The rich text a text area holds: cp1252 characters with a character format each, grouped
/// into paragraphs with a paragraph format each.  Line breaks are stored as the two characters
/// CR LF, so a position in the text is a position as links and paragraph records count it.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Area.h"

namespace corvina::text {

/// Style bits of a character.
enum StyleBit : uint8_t {
  StyleBold = 1,
  StyleItalic = 2,
  StyleUnderline = 4,
  StyleStrikeOut = 8,
};

/// Paragraph alignment values.
enum Alignment : uint8_t {
  AlignLeft = 0,
  AlignRight = 1,
  AlignCenter = 2,
};

/// Paragraph numbering values: 0 none, 1 bullet, 90..94 a numbered-list style.
inline constexpr uint8_t NumberingNone = 0;
inline constexpr uint8_t NumberingBullet = 1;

inline constexpr std::string_view kDefaultFontName = "Times New Roman";

struct CharFormat {
  std::string FontName{kDefaultFontName};
  int PointSize = 12;
  core::Color TextColor = 0;
  uint8_t Style = 0;  ///< StyleBit values

  bool Has(StyleBit bit) const { return (Style & bit) != 0; }
  void Set(StyleBit bit, bool on) { Style = on ? (Style | bit) : (Style & ~bit); }
  bool operator==(const CharFormat&) const = default;
};

struct ParaFormat {
  uint8_t Alignment = AlignLeft;
  uint8_t Numbering = NumberingNone;
  int LeftIndent = 0;  ///< points
  bool operator==(const ParaFormat&) const = default;
};

/// Characters, one format per character, one paragraph format per paragraph.  Paragraph i
/// runs from its first character up to and including the CR LF that ends it; the last
/// paragraph has no CR LF.  The text always holds CR and LF as adjacent pairs only.
///
/// Characters do not carry a copy of their format: each holds the number of an entry in a
/// table of the text's formats, so a run of one format costs four bytes a character and two
/// characters with the same number have the same format (the converse holds for formats set
/// through anything but MutableFormat).
class RichText {
 public:
  RichText() : m_paras(1) {}

  const std::string& Text() const { return m_text; }
  int Length() const { return static_cast<int>(m_text.size()); }
  bool Empty() const { return m_text.empty(); }

  /// The format of the character at `pos` (0-based); asserts on a bad position.
  const CharFormat& Format(int pos) const { return m_formats[FormatIndex(pos)]; }
  /// The number of the format of the character at `pos`: equal numbers, equal formats.
  uint32_t FormatIndex(int pos) const {
    assert(pos >= 0 && pos < Length() && "character position out of range");
    return m_formatOf[static_cast<size_t>(std::clamp(pos, 0, Length() - 1))];
  }
  /// The format that number `index` stands for.
  const CharFormat& FormatByIndex(uint32_t index) const { return m_formats[index]; }
  /// A format of the character at `pos` alone, to change in place.  Every call gives the
  /// character an entry of its own: to change many characters, ChangeFormats is cheaper.
  CharFormat& MutableFormat(int pos);
  /// Sets the format of the character at `pos`.
  void SetFormat(int pos, const CharFormat& format);
  /// Applies `change` to the format of every character in [from, to) (clamped).  `change`
  /// sees each distinct format once, so it must depend on the format alone.
  void ChangeFormats(int from, int to, const std::function<void(CharFormat&)>& change);

  int ParagraphCount() const { return static_cast<int>(m_paras.size()); }
  const ParaFormat& Paragraph(int i) const;
  ParaFormat& MutableParagraph(int i);
  /// The paragraph that holds `pos`; a position past the text belongs to the last one.
  int ParagraphAt(int pos) const;
  /// The first position of every paragraph, in order.
  std::vector<int> ParagraphStarts() const;
  /// The last paragraph (where appended text goes).
  ParaFormat& LastParagraph() { return m_paras.back(); }

  /// Appends text in one format.  CR LF, a lone CR, a lone LF and a vertical tab each become
  /// one line break (CR LF); each line break starts a paragraph with the format of the one
  /// it ends.
  void Append(std::string_view text, const CharFormat& format);
  /// Room for `characters` characters in all, so that appending up to them does not move the
  /// text already there.
  void Reserve(size_t characters);
  /// Inserts text at `pos` (clamped to the text; a position between CR and LF moves past
  /// the LF), with line breaks treated as Append treats them.  Returns the number of
  /// characters inserted.
  int Insert(int pos, std::string_view text, const CharFormat& format);
  /// Removes [from, to) (clamped; a range that splits a CR LF pair is widened to hold it);
  /// paragraphs whose breaks are removed merge into the first, which keeps its format.
  void Erase(int from, int to);

  /// The same characters, formats and paragraph formats.
  bool operator==(const RichText& other) const;

 private:
  uint32_t Intern(const CharFormat& format);

  std::string m_text;
  std::vector<uint32_t> m_formatOf;  ///< per character: its entry in m_formats
  std::deque<CharFormat> m_formats;  ///< a deque, so MutableFormat's references stay valid
  std::vector<bool> m_shared;        ///< per entry: may be given to other characters
  std::unordered_multimap<uint64_t, uint32_t> m_lookup;  ///< shared entries by hash, once there are many
  uint32_t m_lastInterned = 0;
  std::vector<ParaFormat> m_paras;
};

/// The text's plain form with default formats: lone CR, lone LF and vertical tabs become
/// CR LF; every other byte is kept.
RichText PlainRichText(std::string_view text, const CharFormat& format = {});

}  // namespace corvina::text

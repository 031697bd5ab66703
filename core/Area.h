#pragma once
/// The records of a page document: areas, links and paragraph numbering records.

#include <cstdint>
#include <string>

#include "core/Real48.h"

namespace corvina::core {

/// 0x00BBGGRR, red in the low byte.
using Color = uint32_t;

inline constexpr Color RGB(uint8_t r, uint8_t g, uint8_t b) {
  return Color{r} | (Color{g} << 8) | (Color{b} << 16);
}
inline constexpr uint8_t RedOf(Color c) { return c & 0xFF; }
inline constexpr uint8_t GreenOf(Color c) { return (c >> 8) & 0xFF; }
inline constexpr uint8_t BlueOf(Color c) { return (c >> 16) & 0xFF; }

inline constexpr int MaxAreas = 192;
inline constexpr int MaxLinks = 235;
inline constexpr int MaxParaInfo = 255;
inline constexpr int MaxUsedFonts = 32;
inline constexpr int MaxLinkText = 255;

/// Area kinds (`Kind`).
enum AreaKind : uint8_t {
  KindText = 1,
  KindImage = 2,
  KindRule = 3,
  KindEmbed = 4,
  KindForm = 5,
  KindTarget = 6,
  KindPageRecord = 0x80,
};

/// Sub-kinds of text areas.
enum TextSubKind : uint8_t {
  SubFormatted = 0,
  SubBulleted = 1,
  SubNumbered = 2,
  SubCustomHTML = 3,
};

/// Sub-kinds of form elements.
enum FormSubKind : uint8_t {
  FormRadio = 1,
  FormEntry = 2,
  FormButton = 3,
  FormMultiLine = 4,
  FormSelect = 5,
  FormCheck = 6,
};

/// Effect codes (low byte of `Effects`); 0 counts as 1.
enum EffectCode : int {
  EffectNone = 1,
  EffectThinBorder = 2,
  EffectShadow = 3,
  EffectThinBorderShadow = 4,
  EffectThickBorder = 5,
  EffectThickBorderShadow = 6,
};

/// Numbering styles of paragraph records.
enum NumberingStyle : uint8_t {
  NumArabic = 90,      // 1,2,3,...
  NumLowerRoman = 91,  // i,ii,iii,...
  NumUpperRoman = 92,  // I,II,III,...
  NumLowerAlpha = 93,  // a,b,c,...
  NumUpperAlpha = 94,  // A,B,C,...
};

struct Rect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  /// Open intersection: rectangles that only touch do not meet.
  bool Meets(const Rect& o) const {
    return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
  }
  bool Contains(int32_t x, int32_t y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  bool operator==(const Rect&) const = default;
};

/// One area of the page (slot 0 of the table is the page record).
struct area {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  Color BackColor = 0;
  uint8_t Kind = 0;
  uint8_t SubKind = 0;
  uint8_t PageAlign = 0;  ///< 0 left, 1 right, 2 centred on the page
  std::string Payload;    ///< cp1252 bytes; see the payload grammar per kind
  uint8_t KindFlag1 = 0;
  uint8_t KindFlag2 = 0;
  Real48 EditLock{};
  Real48 Effects{};

  Rect Bounds() const { return {Left, Top, Right, Bottom}; }
  void SetBounds(const Rect& r) {
    Left = r.Left;
    Top = r.Top;
    Right = r.Right;
    Bottom = r.Bottom;
  }
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }

  /// The effect code 1..6 (0 reads as 1).
  int EffectCodeValue() const;
  /// The border colour carried above the effect code.
  Color BorderColor() const;
  /// Effects greater than 2 draw a shadow: the drawn box is 18 pixels wider and taller.
  bool HasShadowRoom() const { return Effects.Value() > 2.0; }
  void SetEffects(Color borderColor, int code);
  /// Double-click does not open an area whose lock is -1.
  bool IsEditLocked() const { return EditLock.Value() == -1.0; }

  bool IsText() const { return Kind == KindText; }
  bool IsRichText() const { return Kind == KindText && SubKind != SubCustomHTML; }
  bool IsCustomHTML() const { return Kind == KindText && SubKind == SubCustomHTML; }

  bool operator==(const area&) const = default;
};

/// A link record; record 0 of the table is the form record.
struct link_type {
  std::string Text;      ///< URL|event code|target frame, or "#NAME" for a target; at most 255 bytes
  uint8_t Area = 0;      ///< owner area number
  int32_t Start = 0;     ///< first character position of the linked range (0-based, CR LF counts 2)
  int32_t End = 0;       ///< just past the range; equal to Start only for images and targets
  uint8_t PrevStyle = 0; ///< style bits before linking: 1 bold, 2 italic, 4 underline, 8 strike-out
  Color PrevColor = 0;   ///< colour before linking
  bool operator==(const link_type&) const = default;
};

/// The numbering style of a range of a numbered list; record 0 is the header.
struct parainfo_type {
  uint8_t Area = 0;
  int32_t Start = 0;
  int32_t End = 0;
  uint8_t Style = NumArabic;
  bool operator==(const parainfo_type&) const = default;
};

/// One record of a text area's character format table (14 bytes in the original layout).
struct CharFormatRecord {
  uint8_t Char = 0;          ///< line breaks, NUL and backspace are stored as 0
  uint16_t FontIndex = 0;    ///< into the used-font table
  uint8_t PointSize = 0;
  uint16_t Height = 0;       ///< font height in screen pixels
  Color TextColor = 0;
  uint8_t Style = 0;         ///< 1 bold, 2 italic, 4 underline, 8 strike-out
  uint8_t Alignment = 0;     ///< 0 left, 1 right, 2 centre
  uint8_t Numbering = 0;     ///< 0 none, 1 bullet, 90..94 numbered-list style
  uint8_t LeftIndent = 0;    ///< low byte of the paragraph's left indent
  bool operator==(const CharFormatRecord&) const = default;
};

/// The label drawn on the canvas for a kind ("[Text]", "[Image]", ...); empty for others.
const char* KindLabel(uint8_t kind);

}  // namespace corvina::core

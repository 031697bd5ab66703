#pragma once
// Compact descriptions of rich text for test expectations.

#include <cstdio>
#include <ostream>
#include <string>

#include "text/RichText.h"

namespace corvina::testing {

/// The point size of the first occurrence of `marker` in the text; -1 when it does not occur.
inline int PointSizeOf(const text::RichText& t, char marker) {
  const size_t at = t.Text().find(marker);
  return at == std::string::npos ? -1 : t.Format(static_cast<int>(at)).PointSize;
}

/// Every run of one format as "{Font size RRGGBB biusx}text", line breaks shown as "/".
inline std::string DescribeRuns(const text::RichText& t) {
  std::string out;
  for (int i = 0; i < t.Length();) {
    const text::CharFormat& f = t.Format(i);
    char color[8];
    std::snprintf(color, sizeof color, "%02X%02X%02X", f.TextColor & 0xFF, (f.TextColor >> 8) & 0xFF,
                  (f.TextColor >> 16) & 0xFF);
    std::string style;
    if (f.Has(text::StyleBold)) style += 'b';
    if (f.Has(text::StyleItalic)) style += 'i';
    if (f.Has(text::StyleUnderline)) style += 'u';
    if (f.Has(text::StyleStrikeOut)) style += 's';
    out += "{" + f.FontName + " " + std::to_string(f.PointSize) + " " + color + (style.empty() ? "" : " " + style) + "}";
    for (; i < t.Length() && t.Format(i) == f; ++i) {
      const char c = t.Text()[static_cast<size_t>(i)];
      if (c == '\r') continue;
      out += c == '\n' ? '/' : c;
    }
  }
  return out;
}

/// The text with line breaks as "/".
inline std::string Plain(const text::RichText& t) {
  std::string out;
  for (const char c : t.Text())
    if (c != '\r') out += c == '\n' ? '/' : c;
  return out;
}

/// Paragraph formats as "L0", "C0", "R0" (alignment and left indent) with "*" for a bullet
/// and "#90".."#94" for numbering, separated by blanks.
inline std::string DescribeParagraphs(const text::RichText& t) {
  std::string out;
  for (int p = 0; p < t.ParagraphCount(); ++p) {
    const text::ParaFormat& f = t.Paragraph(p);
    if (p) out += ' ';
    out += f.Alignment == text::AlignCenter ? 'C' : f.Alignment == text::AlignRight ? 'R' : 'L';
    out += std::to_string(f.LeftIndent);
    if (f.Numbering == text::NumberingBullet) out += '*';
    if (f.Numbering >= 90) out += "#" + std::to_string(f.Numbering);
  }
  return out;
}

}  // namespace corvina::testing

namespace corvina::text {
// How GoogleTest shows rich text in failure messages.
inline void PrintTo(const RichText& t, std::ostream* os) {
  *os << testing::DescribeRuns(t) << " | " << testing::DescribeParagraphs(t);
}
}  // namespace corvina::text

/*
 * Converts text between Windows-1252 and UTF-8 by way of single code points. Only the bytes 0x80
 * to 0x9F need the kHigh table; the rest of cp1252 has the same numbers as Unicode. Cp1252ToUtf8
 * and MessageToUtf8 decode a byte and encode it with AppendUtf8, while Utf8ToCp1252 goes the other
 * way and gives up at the first character it cannot place.
 */
#include "core/Cp1252.h"

namespace corvina::core {

namespace {
// 0x80..0x9F
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each branch puts the high bits in the lead byte and six bits in each following one: U+20AC takes
// the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
  return byte;
}

// The table is searched by value, so U+20AC at index 0 gives 0x80, while U+0080 is in no entry and
// gives -1.
int UnicodeToCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return 0x80 + i;
  return -1;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char b : text) AppendUtf8(out, Cp1252ToUnicode(b));
  return out;
}

namespace {

// The length of the well-formed UTF-8 sequence of two or more bytes at `at`; 0 when there is
// none (ASCII, a stray byte, an overlong form, a surrogate or a value beyond U+10FFFF).
size_t MultiByteSequenceAt(std::string_view text, size_t at) {
  const auto b = static_cast<unsigned char>(text[at]);
  size_t length = 0;
  char32_t c = 0;
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    c = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    c = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    c = b & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto cont = static_cast<unsigned char>(text[at + k]);
    if ((cont & 0xC0) != 0x80) return 0;
    c = (c << 6) | (cont & 0x3F);
  }
  const char32_t least = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
  // E0 80 80 decodes to 0, below the 0x800 where three-byte forms begin, and is refused here.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string MessageToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (const size_t n = MultiByteSequenceAt(text, i); n > 0) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    // A lone E9 followed by a space is no sequence, so it is read as cp1252 and written as C3 A9.
    AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(text[i])));
    ++i;
  }
  return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view text, char32_t* badChar) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    char32_t c = 0;
    int extra = 0;
    if (b < 0x80) c = b;
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; extra = 3; }
    else {
      if (badChar) *badChar = 0;
      return std::nullopt;
    }
    for (int k = 1; k <= extra; ++k) {
      if (i + static_cast<size_t>(k) >= text.size()) {
        if (badChar) *badChar = 0;
        return std::nullopt;
      }
      const auto cont = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((cont & 0xC0) != 0x80) {
        if (badChar) *badChar = 0;
        return std::nullopt;
      }
      c = (c << 6) | (cont & 0x3F);
    }
    // The whole sequence has been read, so the position moves past it before the lookup; E2 82 AC
    // advances by three and yields the byte 0x80.
    i += static_cast<size_t>(extra) + 1;
    const int byte = UnicodeToCp1252(c);
    if (byte < 0) {
      if (badChar) *badChar = c;
      return std::nullopt;
    }
    out += static_cast<char>(byte);
  }
  return out;
}

}  // namespace corvina::core

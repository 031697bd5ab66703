/*
 * Works on cp1252 text one byte at a time and returns new strings, so no result points into its
 * input and no state is kept between calls. The two character case functions are the base of
 * whole-string case changes and of each comparison that ignores case. BarField and JoinBar read
 * and write records whose fields are separated by bars. The number parsers report bad input as an
 * empty optional rather than as zero.
 */
#include "core/Strings.h"

#include <cstdarg>
#include <cstdio>
#include <limits>

namespace corvina::core {

// Skips n - 1 bars, then cuts at the next one, except that from field 5 on the rest is returned
// with its bars. For "a|b|c|d|e|f", field 3 is "c" and field 5 is "e|f".
std::string BarField(std::string_view text, int n) {
  if (n < 1) return {};
  size_t start = 0;
  for (int field = 1; field < n; ++field) {
    const size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) return {};
    start = bar + 1;
  }
  if (n >= 5) return std::string(text.substr(start));
  const size_t end = text.find('|', start);
  return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// Bars inside a field are not escaped, so BarField gives the fields back unchanged only when the
// first four hold none.
std::string JoinBar(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += '|';
    out += fields[i];
  }
  return out;
}

// Narrower than the trimming functions, which drop every byte up to the space: a form feed is
// trimmed there but makes ParseInt fail.
static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

std::string TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
  return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

char ToUpperChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  // cp1252: Latin-1 lower-case letters except the division sign, and the three extras.
  if (u >= 0xE0 && u != 0xF7 && u != 0xFF) return static_cast<char>(u - 32);
  if (u == 0x9A) return static_cast<char>(0x8A);  // s caron
  if (u == 0x9C) return static_cast<char>(0x8C);  // oe
  if (u == 0x9E) return static_cast<char>(0x8E);  // z caron
  if (u == 0xFF) return static_cast<char>(0x9F);  // y diaeresis
  return c;
}

char ToLowerChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
  // 0xD7 is the multiplication sign; adding 32 would turn it into the division sign 0xF7. The
  // range stops before 0xDF, the sharp s, which has no capital in cp1252.
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
  if (u == 0x8A) return static_cast<char>(0x9A);
  if (u == 0x8C) return static_cast<char>(0x9C);
  if (u == 0x8E) return static_cast<char>(0x9E);
  if (u == 0x9F) return static_cast<char>(0xFF);
  return c;
}

std::string ToUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ToUpperChar(c);
  return out;
}

std::string ToLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ToLowerChar(c);
  return out;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ToUpperChar(a[i]) != ToUpperChar(b[i])) return false;
  return true;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view s, std::string_view suffix) {
  // The size test must come first: the unsigned subtraction would wrap for a suffix longer than
  // the text, and substr would throw.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}
bool EndsWithIgnoreCase(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && EqualsIgnoreCase(s.substr(s.size() - suffix.size()), suffix);
}

std::optional<int64_t> ParseInt(std::string_view s) {
  size_t i = 0, n = s.size();
  while (i < n && IsBlank(s[i])) ++i;
  while (n > i && IsBlank(s[n - 1])) --n;
  if (i == n) return std::nullopt;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') {
    negative = s[i] == '-';
    ++i;
  }
  if (i == n) return std::nullopt;
  int64_t value = 0;
  for (; i < n; ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    // Tested before multiplying, so that value * 10 plus any digit still fits; this also keeps the
    // negation at the end in range.
    if (value > (std::numeric_limits<int64_t>::max() - 9) / 10) return std::nullopt;
    value = value * 10 + (s[i] - '0');
  }
  return negative ? -value : value;
}

std::optional<int32_t> ParseInt32(std::string_view s) {
  auto v = ParseInt(s);
  if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(*v);
}

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  // The first vsnprintf call only measures and uses up its argument list, so the second needs a
  // list of its own.
  va_copy(copy, args);
  const int size = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string out;
  if (size > 0) {
    // One byte more than the text for the terminating NUL, which is cut off again afterwards.
    out.resize(static_cast<size_t>(size) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<size_t>(size));
  }
  va_end(args);
  return out;
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  // An empty search text would be found at every position without moving forward, and the loop
  // would not end.
  if (from.empty()) return std::string(s);
  std::string out;
  size_t pos = 0;
  while (true) {
    const size_t hit = s.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(s.substr(pos, hit - pos));
    out.append(to);
    // Continues after the match, so replaced text is not searched again: "aaa" with "aa" replaced
    // by "b" gives "ba".
    pos = hit + from.size();
  }
  out.append(s.substr(pos));
  return out;
}

// A separator at the end yields a last empty part: "a||b||" split at "||" gives "a", "b" and "".
// An empty separator gives the whole text as one part.
std::vector<std::string> Split(std::string_view s, std::string_view separator) {
  std::vector<std::string> parts;
  if (s.empty()) return parts;
  size_t pos = 0;
  while (true) {
    const size_t hit = separator.empty() ? std::string_view::npos : s.find(separator, pos);
    if (hit == std::string_view::npos) {
      parts.emplace_back(s.substr(pos));
      break;
    }
    parts.emplace_back(s.substr(pos, hit - pos));
    pos = hit + separator.size();
  }
  return parts;
}

}  // namespace corvina::core

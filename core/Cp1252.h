#pragma once
/// Windows-1252, the 8-bit text of documents, settings and pages.

#include <optional>
#include <string>
#include <string_view>

namespace corvina::core {

/// The Unicode code point of a cp1252 byte (the five unassigned bytes map to U+0081 etc.).
char32_t Cp1252ToUnicode(unsigned char byte);
/// The cp1252 byte of a code point, or -1 when cp1252 cannot hold it.
int UnicodeToCp1252(char32_t codePoint);
std::string Cp1252ToUtf8(std::string_view text);
/// A message the program composed from its own cp1252 texts and file paths, which are the
/// file system's bytes (UTF-8 here), as UTF-8: each well-formed UTF-8 sequence of two to four
/// bytes is kept as it is (a path's "é" or "日本"), every other byte is read as cp1252.
std::string MessageToUtf8(std::string_view text);
/// Nothing when the text is not valid UTF-8 or holds a character cp1252 cannot hold;
/// `badChar` then receives the first such code point (0 for invalid UTF-8).
std::optional<std::string> Utf8ToCp1252(std::string_view text, char32_t* badChar = nullptr);

}  // namespace corvina::core

#pragma once
/// Small text helpers used across the system.  Text is cp1252 bytes; case rules are ASCII-only
/// except where a cp1252 letter is named.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvina::core {

/// Field n (1..5) of a "|"-separated text: field 1 is the whole text when it has no bar,
/// fields beyond the last bar are empty, field 5 is everything after the fourth bar.
std::string BarField(std::string_view text, int n);
/// Joins fields with "|".
std::string JoinBar(const std::vector<std::string>& fields);

std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
/// Upper/lower case of the cp1252 letters (ASCII and the Latin-1 range).
std::string ToUpper(std::string_view s);
std::string ToLower(std::string_view s);
char ToUpperChar(char c);
char ToLowerChar(char c);
/// The value of a hexadecimal digit (either case); -1 for any other character.
int HexDigitValue(char c);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view s, std::string_view suffix);

/// A decimal integer with optional sign and surrounding blanks; nothing for anything else.
std::optional<int64_t> ParseInt(std::string_view s);
/// ParseInt limited to the int32 range.
std::optional<int32_t> ParseInt32(std::string_view s);

/// printf-style formatting into a std::string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// Replaces every occurrence of `from` with `to`.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);
/// Splits at every occurrence of the separator (an empty text gives no parts).
std::vector<std::string> Split(std::string_view s, std::string_view separator);

}  // namespace corvina::core

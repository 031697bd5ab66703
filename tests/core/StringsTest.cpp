/*
 * Checks the text helpers: fields between bars, number parsing, letter case, hex digits,
 * splitting, replacing and formatting. Text is handled as single bytes in the Western Windows code
 * page, so accented letters are one char each.
 */
#include "core/Strings.h"

#include <gtest/gtest.h>

#include "tests/support/CaseName.h"

using namespace corvina::core;

struct BarCase {
  const char* text;
  int n;
  const char* expected;
};
inline void PrintTo(const BarCase& c, std::ostream* os) { *os << "\"" << c.text << "\"#" << c.n; }


class BarFieldTable : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarFieldTable, ReadsField) {
  EXPECT_EQ(BarField(GetParam().text, GetParam().n), GetParam().expected)
      << "field " << GetParam().n << " of \"" << GetParam().text << "\"";
}

// Fields count from 1, and a field that is missing, empty or numbered 0 reads as empty. The fifth
// is special: it takes the whole rest, bars included, so field 5 of "a|b|c|d|e|f|g" is "e|f|g".
INSTANTIATE_TEST_SUITE_P(Table, BarFieldTable,
                         ::testing::Values(BarCase{"abc", 1, "abc"}, BarCase{"abc", 2, ""},
                                           BarCase{"a|b", 1, "a"}, BarCase{"a|b", 2, "b"},
                                           BarCase{"a|b", 3, ""}, BarCase{"", 1, ""},
                                           BarCase{"|x", 1, ""}, BarCase{"|x", 2, "x"},
                                           BarCase{"a|b|c|d|e|f|g", 4, "d"},
                                           BarCase{"a|b|c|d|e|f|g", 5, "e|f|g"},
                                           BarCase{"a|b|c|d", 5, ""}, BarCase{"a||c", 2, ""},
                                           BarCase{"a||c", 3, "c"}, BarCase{"a|b", 0, ""}),
                         [](const auto& info) { return corvina::testing::CaseName(std::to_string(info.index) + "_" + std::string(info.param.text) + "_" + std::to_string(info.param.n)); });

// Outer blanks and a sign are accepted, but trailing letters, a lone sign and overflow are
// refused. 4294967296 is 2 to the 32nd, which would wrap to 0 if ParseInt32 merely cut it down.
TEST(Strings, ParseIntAcceptsOnlyDecimalNumbers) {
  EXPECT_EQ(ParseInt("42"), 42);
  EXPECT_EQ(ParseInt(" -7 "), -7);
  EXPECT_EQ(ParseInt("+3"), 3);
  EXPECT_FALSE(ParseInt(""));
  EXPECT_FALSE(ParseInt("12a"));
  EXPECT_FALSE(ParseInt("-"));
  EXPECT_FALSE(ParseInt("99999999999999999999999"));
  EXPECT_FALSE(ParseInt32("4294967296"));
  EXPECT_EQ(ParseInt32("-2147483648"), INT32_MIN);
}

// Subtracting 0x20 works for \xE9 but not everywhere: \xFF has its capital at \x9F, and \xF7 would
// turn into the multiplication sign \xD7.
TEST(Strings, CaseRulesCoverWesternLetters) {
  EXPECT_EQ(ToUpper("abc\xE9\xFF"), "ABC\xC9\x9F");
  EXPECT_EQ(ToLower("ABC\xC9"), "abc\xE9");
  EXPECT_TRUE(EqualsIgnoreCase("Size-in-ALT", "size-In-alt"));
  EXPECT_FALSE(EqualsIgnoreCase("Grid", "Grids"));
  EXPECT_EQ(ToUpper("\xF7"), "\xF7") << "the division sign has no case";
}

// The refused characters sit right beside the valid ranges: '/' and ':' around the digits, '@'
// before 'A', and 'G' and 'g' after the last hex letters.
TEST(Strings, HexDigitsOfEitherCase) {
  const std::pair<char, int> cases[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'F', 15}, {'f', 15},
                                        {'g', -1}, {'G', -1}, {'/', -1}, {':', -1}, {'@', -1}, {'\xE9', -1}};
  for (const auto& [c, v] : cases) EXPECT_EQ(HexDigitValue(c), v) << c;
}

// A separator at the end yields a last empty part, yet an empty text yields no parts at all.
TEST(Strings, SplitAndReplace) {
  EXPECT_EQ(Split("a\r\nb\r\n", "\r\n"), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_TRUE(Split("", ",").empty());
  EXPECT_EQ(ReplaceAll("a\"b\"", "\"", " "), "a b ");
  EXPECT_EQ(Format("%.3d", 7), "007");
}

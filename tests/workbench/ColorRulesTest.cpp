/*
 * Checks how colour rules for source text become coloured character ranges. ParseRule turns a
 * rule's text lines into upper-case keywords and length-limited regions, CollectMatches finds them
 * in a text, and ResolveRuns flattens overlapping matches into separate runs by z order. The later
 * tests run the HTML source rules over a small page through ColourText and look at single
 * characters. Positions count from zero, and both ends of a range belong to it.
 */
#include "workbench/ColorRules.h"

#include <gtest/gtest.h>

#include <optional>

namespace corvina::workbench {
namespace {

// A Color holds red in its lowest byte and blue in its highest, so pure red is 0x0000FF and pure
// blue 0xFF0000, the reverse of HTML hex notation.
constexpr core::Color kRed = 0x0000FF, kGreen = 0x008000, kFuchsia = 0xFF00FF, kBlue = 0xFF0000, kGray = 0x808080,
                      kNavy = 0x800000;

/// The colour of the character at `at` (the first occurrence of `needle` plus `offset`), or
/// nothing when no run covers it.
std::optional<core::Color> ColourAt(const std::vector<Match>& runs, size_t at) {
  // Last is inclusive, hence the <= on both sides. The first run that covers the position decides,
  // which is enough because resolved runs do not overlap.
  for (const Match& r : runs)
    if (r.First <= at && at <= r.Last) return r.Colour;
  return std::nullopt;
}

// ---- colour names -------------------------------------------------------------------------

struct NameCase {
  // Becomes the suffix of the test name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  const char* value;
  core::Color expected;
};
class ColorByNameTest : public ::testing::TestWithParam<NameCase> {};
TEST_P(ColorByNameTest, Reads) { EXPECT_EQ(ColorByName(GetParam().value), GetParam().expected); }
// Names are read without regard to case or outer blanks, but must match as a whole: "REDDISH" is
// not red. Hex digits run red, green, blue, with or without the hash, so 00ff80 gives 0x80FF00.
// Text that cannot be read gives white, 0xFFFFFF.
INSTANTIATE_TEST_SUITE_P(Memo, ColorByNameTest,
                         ::testing::Values(NameCase{"Green", "green", 0x008000}, NameCase{"PaddedFuchsia", "  Fuchsia ", 0xFF00FF},
                                           NameCase{"Navy", "NAVY", 0x800000}, NameCase{"Silver", "silver", 0xC0C0C0},
                                           NameCase{"HexIsRedFirst", "#FF0000", 0x0000FF},
                                           NameCase{"HexWithoutHash", "00ff80", 0x80FF00},
                                           NameCase{"NameWithTail", "REDDISH", 0xFFFFFF},
                                           NameCase{"Unreadable", "sunset", 0xFFFFFF}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- parsing ------------------------------------------------------------------------------

TEST(MemoParse, KeywordLinesAndTheirColours) {
  ColorRule r;
  r.KeyDrawingType = DrawingType::KeyShow;
  // Four lines give three keywords, as the empty one is dropped. The semicolon separates keyword
  // from colour, so "&nbsp;green" becomes "&NBSP" in green without its own semicolon. "  width= "
  // is trimmed and put in upper case, and the 40 characters of the last line are cut to the limit.
  r.Keywords = {"&nbsp;green", "", "  width= ", std::string(40, 'x')};
  const ParsedRule p = ParseRule(r);
  ASSERT_EQ(p.Keywords.size(), 3u);
  EXPECT_EQ(p.Keywords[0].Text, "&NBSP");
  EXPECT_EQ(p.Keywords[0].Colour, kGreen);
  EXPECT_EQ(p.Keywords[1].Text, "WIDTH=");
  EXPECT_EQ(p.Keywords[1].Colour, kRed);  // the rule's default
  EXPECT_EQ(p.Keywords[2].Text.size(), kMaxKeywordLength);
}

TEST(MemoParse, RegionLinesAreCutToSixCharacters) {
  ColorRule r;
  // Two of the four lines survive: one has an empty begin and "noend" has no end at all. "<SCRIPT
  // " and "</SCRIPT>" are cut to "<SCRIP" and "</SCRI". The comment region names no colour and so
  // gets the default red.
  r.KeyBegEndLst = {"<SCRIPT ;</SCRIPT>;navy", ";ignored;red", "<!--;-->", "noend"};
  const ParsedRule p = ParseRule(r);
  ASSERT_EQ(p.Regions.size(), 2u);
  EXPECT_EQ(p.Regions[0].Begin, "<SCRIP");
  EXPECT_EQ(p.Regions[0].End, "</SCRI");
  EXPECT_EQ(p.Regions[0].Colour, kNavy);
  EXPECT_EQ(p.Regions[1].Begin, "<!--");
  EXPECT_EQ(p.Regions[1].Colour, kRed);
}

TEST(MemoParse, AtMostFortyRegions) {
  ColorRule r;
  // Fifty valid regions, b0 to b49, go in. Those beyond the limit are dropped without an error.
  for (int i = 0; i < 50; ++i) r.KeyBegEndLst.push_back("b" + std::to_string(i) + ";e");
  EXPECT_EQ(ParseRule(r).Regions.size(), kMaxRegions);
}

// ---- matching -----------------------------------------------------------------------------

struct KeywordCase {
  const char* name;
  const char* text;
  bool partWord;
  bool keyCase;
  std::vector<size_t> starts;  // where "VALUE=" is coloured
};
class KeywordTest : public ::testing::TestWithParam<KeywordCase> {};
TEST_P(KeywordTest, WordBoundaries) {
  ColorRule r;
  r.KeyDrawingType = DrawingType::KeyShow;
  r.Keywords = {"VALUE="};
  r.PartWord = GetParam().partWord;
  r.KeyCase = GetParam().keyCase;
  // Only the start positions are compared, so a case fails on a missing, extra or misplaced match
  // but not on its length or colour.
  std::vector<size_t> starts;
  for (const Match& m : CollectMatches(GetParam().text, {ParseRule(r)})) starts.push_back(m.First);
  EXPECT_EQ(starts, GetParam().starts);
}
// Unless PartWord is set, a letter or an at sign just before the keyword blocks it, while a digit
// or underscore does not. What follows does not matter here: the 1 in " value=1" touches the
// keyword. In "Twice" the first match fills 0 to 5 and a blank sits at 6, so the second starts at
// 7.
INSTANTIATE_TEST_SUITE_P(Memo, KeywordTest,
                         ::testing::Values(KeywordCase{"AfterBlank", " value=1", false, false, {1}},
                                           KeywordCase{"AfterLetter", "xvalue=1", false, false, {}},
                                           KeywordCase{"AfterDigit", "1value=1", false, false, {1}},
                                           KeywordCase{"AfterUnderscore", "_value=1", false, false, {1}},
                                           KeywordCase{"AfterAtSign", "@value=1", false, false, {}},
                                           KeywordCase{"PartWordInsideWord", "xvalue=1", true, false, {1}},
                                           KeywordCase{"CaseSensitiveMisses", " value=1", false, true, {}},
                                           KeywordCase{"Twice", "VALUE= VALUE=", false, false, {0, 7}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MemoMatch, BeginWithoutEndColoursNothing) {
  ColorRule r;
  r.KeyBegEndLst = {"<SCRIPT ;</SCRIPT>;navy"};
  // The region opens but "</SCRI" never follows, so the rest of the text must stay plain rather
  // than turn navy to the end.
  EXPECT_TRUE(CollectMatches("<SCRIPT language=x> a = 1;", {ParseRule(r)}).empty());
}

TEST(MemoMatch, EarliestBeginThenItsOwnEnd) {
  ColorRule r;
  r.KeyBegEndLst = {"[;];red", "(;);blue"};
  // The round bracket at 2 opens first and runs to its own end at 6, so the square one at 4 is
  // passed over as content. The search goes on after 6, where the lone "]" at 8 opens nothing, and
  // "[x]" matches at 10 to 12.
  const auto m = CollectMatches("a ( [ ) ] [x]", {ParseRule(r)});
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0], (Match{2, 6, kBlue, 0, false}));  // "( [ )"
  EXPECT_EQ(m[1], (Match{10, 12, kRed, 0, false}));
}

TEST(MemoMatch, BeginToLineEndStopsBeforeTheBreak) {
  ColorRule r;
  r.KeyDrawingType = DrawingType::BeginLineEnd;
  r.KeyLineEndLst = {"//;green"};
  // The first match ends at 8, the "e" of "note", leaving out the carriage return at 9. The second
  // has no line break after it and ends at 18, the last character of the text.
  const auto m = CollectMatches("a // note\r\nb // two", {ParseRule(r)});
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].First, 2u);
  EXPECT_EQ(m[0].Last, 8u);
  EXPECT_EQ(m[1].Last, 18u);
}

TEST(MemoMatch, DisabledRulesTakeNoPart) {
  ColorRule r;
  r.KeyBegEndLst = {"<;>"};
  // The region would match "<b>" as it stands, so this flag alone is what keeps the result empty.
  r.Enabled = false;
  EXPECT_TRUE(CollectMatches("<b>", {ParseRule(r)}).empty());
}

TEST(MemoRuns, HigherZWinsAndLaterWinsTies) {
  // Green has the higher z and hides the blue at 3. The blue at 6 to 7 ties with red and wins
  // because it comes later in the list. Red is left with 0 to 1, 5, and 8 to 9, and positions 10
  // and 11 get no run.
  const std::vector<Match> matches{{0, 9, kRed, 1, false}, {2, 4, kGreen, 2, false}, {3, 3, kBlue, 1, false},
                                   {6, 7, kBlue, 1, false}};
  const auto runs = ResolveRuns(12, matches);
  const std::vector<Match> expected{{0, 1, kRed, 1, false}, {2, 4, kGreen, 2, false}, {5, 5, kRed, 1, false},
                                    {6, 7, kBlue, 1, false}, {8, 9, kRed, 1, false}};
  EXPECT_EQ(runs, expected);
}

// ---- the source window's rules, character class by character class ------------------------

struct ClassCase {
  const char* name;
  const char* needle;  // the first occurrence in the page
  size_t offset;       // the character within it
  // No value means that the character must lie outside every run and stay plain.
  std::optional<core::Color> colour;
};

// Cases look up the first occurrence of their needle, so new text placed earlier in the page can
// silently move a check. "WIDTH=" finds the table's attribute, and the one in the comment is
// reached only as "WIDTH=3".
constexpr const char* kPage =
    "<TABLE WIDTH=\"100\" border=0>\r\n"
    "<TR><TD>Plain words &nbsp;here</TD></TR>\r\n"
    "<!-- a comment WIDTH=3 -->\r\n"
    "<A href=\"x.htm\">link text</A> after\r\n"
    "<SCRIPT language=js>var v=1;</SCRIPT>\r\n"
    "<INPUT xvalue=1 9value=2>\r\n";

class SourceRulesTest : public ::testing::TestWithParam<ClassCase> {};
TEST_P(SourceRulesTest, Colour) {
  const std::string page = kPage;
  const size_t at = page.find(GetParam().needle);
  // Stops here when the needle is not in the page; otherwise the offset would be added to npos and
  // point at an unrelated character.
  ASSERT_NE(at, std::string::npos) << GetParam().needle;
  const auto runs = ColourText(page, ParseRules(HtmlSourceRules()));
  EXPECT_EQ(ColourAt(runs, at + GetParam().offset), GetParam().colour);
}
// Where rules overlap, the expected colour shows which one wins: an attribute name stays fuchsia
// inside a gray comment, but a value inside a script stays navy. The semicolon of "&nbsp;", at
// offset 5, is plain because the keyword ends before it. The "v" of "xvalue=" keeps the tag's red,
// while the one after the 9 counts as a keyword.
INSTANTIATE_TEST_SUITE_P(
    Memo, SourceRulesTest,
    ::testing::Values(ClassCase{"TagOpenIsRed", "<TABLE", 0, kRed}, ClassCase{"TagNameIsRed", "<TABLE", 3, kRed},
                      ClassCase{"AttributeNameIsFuchsia", "WIDTH=", 0, kFuchsia},
                      ClassCase{"AttributeEqualsIsFuchsia", "WIDTH=", 5, kFuchsia},
                      ClassCase{"QuotedValueIsGreen", "\"100\"", 1, kGreen},
                      ClassCase{"UnknownAttributeAfterAValueIsGreen", "border=0", 1, kGreen},
                      ClassCase{"ValueUpToTheCloseIsGreen", "=0>", 1, kGreen},
                      ClassCase{"TextOutsideTagsIsPlain", "Plain words", 2, std::nullopt},
                      ClassCase{"NbspIsGreen", "&nbsp;", 1, kGreen}, ClassCase{"NbspSemicolonIsPlain", "&nbsp;", 5, std::nullopt},
                      ClassCase{"CommentIsGray", "a comment", 0, kGray},
                      ClassCase{"CommentOpenIsGray", "<!--", 0, kGray},
                      ClassCase{"AttributeInCommentIsFuchsia", "WIDTH=3", 0, kFuchsia},
                      ClassCase{"LinkTextIsBlue", "link text", 0, kBlue},
                      ClassCase{"LinkTagIsBlue", "<A href", 0, kBlue},
                      ClassCase{"LinkHrefValueIsGreen", "\"x.htm\"", 2, kGreen},
                      ClassCase{"TextAfterLinkIsPlain", " after", 2, std::nullopt},
                      ClassCase{"ScriptBodyIsNavy", "var v", 0, kNavy},
                      ClassCase{"ScriptValueIsNavy", "v=1", 2, kNavy},
                      ClassCase{"ValueAfterLetterIsNotAKeyword", "xvalue=", 1, kRed},
                      ClassCase{"ValueAfterDigitIsAKeyword", "9value=", 1, kFuchsia}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemoSourceRules, CommentsMayStartTenLinesAbove) {
  const auto rules = ParseRules(HtmlSourceRules());
  ASSERT_FALSE(rules.empty());
  // Looks at the first rule only, so it depends on the order in which HtmlSourceRules returns
  // them.
  EXPECT_EQ(rules.front().KeyMaxHeight, 10);
}

}  // namespace
}  // namespace corvina::workbench

/*
 * Checks the rules that work on page source as plain bytes and positions, without a window. The
 * first tests settle whether a position counts as tag or text. Wrapping builds on that: WrapRange
 * picks or refuses a stretch, and Wrap then puts the tag pair around it. The rest covers the
 * translation of typed characters, the Enter variants, turning plain text into a page, and the
 * caption and status texts. Most groups are tables of cases, where a new case is one more row with
 * its positions counted from zero.
 */
#include "workbench/TagRules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "text/EntityTable.h"

namespace corvina::workbench {
namespace {

// ---- where the caret stands ----------------------------------------------------------------

struct PlaceCase {
  const char* name;
  const char* text;
  size_t pos;
  bool inTag;
};
class InTagTest : public ::testing::TestWithParam<PlaceCase> {};
TEST_P(InTagTest, Classifies) { EXPECT_EQ(InTag(GetParam().text, GetParam().pos), GetParam().inTag); }
// The next bracket decides: text before a closing bracket counts as tag even when nothing opened
// it, while an opened tag that is never closed counts as text. A position at the end of the text
// is text.
INSTANTIATE_TEST_SUITE_P(Workbench, InTagTest,
                         ::testing::Values(PlaceCase{"OpeningBracket", "a<B>c", 1, true},
                                           PlaceCase{"InsideName", "a<B>c", 2, true},
                                           PlaceCase{"ClosingBracket", "a<B>c", 3, true},
                                           PlaceCase{"TextBefore", "a<B>c", 0, false},
                                           PlaceCase{"TextAfter", "a<B>c", 4, false},
                                           PlaceCase{"UnclosedTagIsText", "a<B c", 3, false},
                                           PlaceCase{"StrayCloseMakesTag", "ab>c", 0, true},
                                           PlaceCase{"PastTheEnd", "<P>", 3, false},
                                           PlaceCase{"EmptyText", "", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- wrapping ------------------------------------------------------------------------------

struct WrapCase {
  const char* name;
  const char* text;
  // Half open; two equal values mean a bare caret. In "SelectionOnly" the end 14 stands on the
  // opening bracket of the closing P tag and is still accepted, because the last selected
  // character is 13.
  size_t selBegin, selEnd;
  // When false, ends that stand inside tags are accepted and the wrapping goes exactly where the
  // selection is.
  bool check;
  Format format;
  const char* expected;  ///< nullptr: refused
};
class WrapTest : public ::testing::TestWithParam<WrapCase> {};
TEST_P(WrapTest, Wraps) {
  const WrapCase& c = GetParam();
  const auto range = WrapRange(c.text, c.selBegin, c.selEnd, c.check);
  if (!c.expected) {
    // Returns at once, since there is no range to hand to Wrap.
    EXPECT_FALSE(range) << "should be refused";
    return;
  }
  ASSERT_TRUE(range);
  EXPECT_EQ(Wrap(c.text, *range, TagsFor(c.format)), c.expected);
}
// A caret takes the whole text between the nearest tags: 5 in the Hello paragraph becomes 3 to 8.
// A selection may cross whole tags as long as both its ends lie in text, as 0 to 10 in the Center
// case does.
INSTANTIATE_TEST_SUITE_P(
    Workbench, WrapTest,
    ::testing::Values(
        WrapCase{"CaretInWordTakesWholeParagraphText", "<P>Hello</P>", 5, 5, true, Format::Bold, "<P><B>Hello</B></P>"},
        WrapCase{"CaretAtTextStart", "<P>Hello</P>", 3, 3, true, Format::Italic, "<P><I>Hello</I></P>"},
        WrapCase{"SelectionOnly", "<P>Hello world</P>", 9, 14, true, Format::Underline, "<P>Hello <U>world</U></P>"},
        WrapCase{"SelectionStartsInTag", "<P>Hello</P>", 1, 6, true, Format::Bold, nullptr},
        WrapCase{"SelectionEndsInTag", "<P>Hello</P>", 3, 10, true, Format::Bold, nullptr},
        WrapCase{"SelectionCrossingTagAllowedUnchecked", "<P>Hello</P>", 1, 6, false, Format::Strikeout,
                 "<<S>P>Hel</S>lo</P>"},
        WrapCase{"CaretInTagRefused", "<P>Hello</P>", 1, 1, true, Format::H1, nullptr},
        WrapCase{"SelectionSpanningTagsEndsInText", "a<B>b</B>c", 0, 10, true, Format::Center,
                 "<CENTER>a<B>b</B>c</CENTER>"},
        WrapCase{"HeadingSix", "x", 0, 0, true, Format::H6, "<H6>x</H6>"},
        WrapCase{"RightJustify", "<BODY>t</BODY>", 6, 7, true, Format::Right, "<BODY><DIV ALIGN=RIGHT>t</DIV></BODY>"},
        WrapCase{"LeftJustifyPlainText", "line", 2, 2, true, Format::Left, "<DIV ALIGN=LEFT>line</DIV>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorkbenchTags, ColourAndFaceTags) {
  EXPECT_EQ(ColorTags(0x0000FF), (TagPair{"<FONT COLOR=\"#FF0000\">", "</FONT>"}));  // red first
  // The number holds blue, green and red from the high byte down, here 80, 40 and 20, and the tag
  // writes them the other way round.
  EXPECT_EQ(ColorTags(0x804020), (TagPair{"<FONT COLOR=\"#204080\">", "</FONT>"}));
  EXPECT_EQ(FaceTags("Arial"), (TagPair{"<FONT FACE=\"Arial\">", "</FONT>"}));
}

TEST(WorkbenchTags, TagAroundCaret) {
  // Ranges end one past the last character: the FONT tag starts at 2 and is 13 characters long,
  // hence 15. A caret on the opening bracket finds the same tag.
  EXPECT_EQ(TagAround("ab<FONT SIZE=2>cd", 6), (Range{2, 15}));
  EXPECT_EQ(TagAround("ab<FONT SIZE=2>cd", 2), (Range{2, 15}));
  EXPECT_EQ(TagAround("<B", 1), (Range{0, 2}));  // unclosed: to the end
  EXPECT_EQ(TextAround("<P>a b</P>", 4), (Range{3, 6}));
  // An empty text gives an empty range at 0.
  EXPECT_EQ(TextAround("", 0), (Range{0, 0}));
}

// ---- typed characters ------------------------------------------------------------------------

struct TypedCase {
  const char* name;
  std::string text;
  // Position of the typed character itself, which is already in the text as a single byte.
  size_t pos;
  std::optional<std::string> expected;
};
class TypedTest : public ::testing::TestWithParam<TypedCase> {};
TEST_P(TypedTest, Translates) {
  text::EntityTable table;
  // Only character 233 gets a name here, so 252 has to come out as a number. The entry is written
  // without its semicolon, yet the translation ends in one.
  ASSERT_TRUE(table.Apply("header\n233;&eacute\n", "intlchar.dat").ok());
  EXPECT_EQ(TypedTranslation(table, GetParam().text, GetParam().pos), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Workbench, TypedTest,
                         ::testing::Values(TypedCase{"NamedEntityInText", "<P>caf\xE9</P>", 6, "&eacute;"},
                                           TypedCase{"NumericEntityInText", "x\xFC", 1, "&#252;"},
                                           TypedCase{"InsideTagUnchanged", "<P TITLE=\xE9>", 9, std::nullopt},
                                           TypedCase{"AsciiUnchanged", "<P>a</P>", 3, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorkbenchKeys, EnterWithModifiers) {
  // No value means that Enter without modifiers inserts no tag.
  EXPECT_EQ(EnterInsertion(false, false), std::nullopt);
  EXPECT_EQ(EnterInsertion(true, false), "<BR>");
  EXPECT_EQ(EnterInsertion(false, true), "<P>");
  EXPECT_EQ(EnterInsertion(true, true), "<BR><P>");
}

// ---- opening files -----------------------------------------------------------------------------

TEST(WorkbenchOpen, PlainTextBecomesAPage) {
  text::EntityTable table;
  const std::string page = WithEnvelope(PlainTextToHtml(table, "a\nb\n\nc"));
  EXPECT_EQ(page, "<HTML>\r\n<BODY>\r\na<BR>\r\nb\r\n<P>\r\nc\r\n</BODY>\r\n</HTML>\r\n");
  // Both kinds of line break are read and the longer one is written. A single break becomes BR and
  // an empty line becomes P. An opening bracket in the text passes through as it is, and with an
  // empty table 233 turns into a number.
  EXPECT_EQ(PlainTextToHtml(table, "a\r\nb\r\n\r\nc<\xE9"), "a<BR>\r\nb\r\n<P>\r\nc<&#233;");
}

TEST(WorkbenchOpen, ConversionTellsItsProgress) {
  text::EntityTable table;
  std::string text;
  // Each round adds 15 bytes, 4500 in all, so a step of 1000 has to give at least four reports.
  for (int i = 0; i < 300; ++i) text += "line\r\n\r\nmore \xE9\n";
  std::vector<size_t> told;
  const std::string page = PlainTextToHtml(table, text, [&](size_t done) { told.push_back(done); }, 1000);
  EXPECT_EQ(page, PlainTextToHtml(table, text));
  ASSERT_GE(told.size(), 4u);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  // The last report is the full size, so a progress display reaches its end.
  EXPECT_EQ(told.back(), text.size());
}

TEST(WorkbenchOpen, EnvelopeKeepsWhatIsThere) {
  EXPECT_EQ(WithEnvelope("<html><body>x</body></html>"), "<html><body>x</body></html>");
  // Only the missing parts are added. The tags are recognised in either case and with attributes,
  // so this page gets just its two closing tags.
  EXPECT_EQ(WithEnvelope("<HTML><BODY BGCOLOR=\"#FFFFFF\">x"), "<HTML><BODY BGCOLOR=\"#FFFFFF\">x\r\n</BODY>\r\n</HTML>\r\n");
}

TEST(WorkbenchOpen, HtmlExtensions) {
  EXPECT_TRUE(IsHtmlFile("/p/page.htm"));
  EXPECT_TRUE(IsHtmlFile("/p/PAGE.HTML"));
  EXPECT_FALSE(IsHtmlFile("/p/notes.txt"));
  // Only the file name counts, not a dot in a folder's name.
  EXPECT_FALSE(IsHtmlFile("/p.htm/notes"));
  EXPECT_FALSE(IsHtmlFile("doc.rtf"));
}

TEST(WorkbenchTexts, CaptionAndStatus) {
  EXPECT_EQ(CaptionFor(false), "HTML Workbench");
  EXPECT_EQ(CaptionFor(true), "HTML Workbench*");
  EXPECT_EQ(StatusFor(120, 0, false), "120 character(s) total.");
  // A selection replaces the total in the status text.
  EXPECT_EQ(StatusFor(120, 5, false), "5 character(s) selected.");
  EXPECT_EQ(StatusFor(7, 0, true), "7 character(s) total. [ cursor inside tag ]");
}

}  // namespace
}  // namespace corvina::workbench

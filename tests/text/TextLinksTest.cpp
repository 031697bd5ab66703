/*
 * Checks how links are laid over the characters of a text area and how text is searched. A link
 * lives in two places, as a record in the document with its range and earlier look, and as colour
 * and underline in the rich text, so the tests compare both after each call. The path under test
 * runs from PrepareLink, which turns a caret or selection into a link number and range, to
 * ApplyLink and ClearLink, which take them. FindText and Occurrences supply ranges, and
 * LinkOccurrences links them in bulk.
 */
#include "text/TextLinks.h"

#include <gtest/gtest.h>

#include "core/Document.h"
#include "core/Strings.h"
#include "tests/support/DocumentBuilder.h"

using namespace corvina;
using namespace corvina::text;

namespace {

constexpr core::Color kGreen = 0x008000;

// One uniform format over the whole text, so a test can compare against a freshly built Green text
// to prove that a cleared link left no trace.
RichText Green(std::string_view s) {
  RichText t;
  CharFormat f;
  f.TextColor = kGreen;
  f.Style = StyleBold;
  t.Append(s, f);
  return t;
}

// The member order matters: b works on doc, and n is the number of the area that b adds while the
// struct is being initialised.
struct Page {
  core::Document doc;
  corvina::testing::DocumentBuilder b{doc};
  int n = b.Text({10, 10, 200, 100});
};

}  // namespace

TEST(TextLinks, CaretInsideALinkSelectsItAndPresetsItsParts) {
  Page p;
  // A record's range excludes its end, so 6 to 11 is the selection {6, 5}. The bars part URL,
  // event code and target.
  p.b.Link(p.n, 6, 11, "b.htm|onClick=\"go()\"|_top");
  p.b.Link(p.n, 20, 24, "a.htm||   ");
  p.b.Link(p.n, 30, 34, "b.htm||");
  const LinkPrompt inside = PrepareLink(p.doc, p.n, {8, 0});
  EXPECT_EQ(inside.Link, 1);
  EXPECT_EQ(inside.Selected, (Selection{6, 5}));
  EXPECT_EQ(inside.Url, "b.htm");
  EXPECT_EQ(inside.EventCode, "onClick=\"go()\"");
  EXPECT_EQ(inside.Target, "_top");
  EXPECT_EQ(inside.Urls, (std::vector<std::string>{"a.htm", "b.htm"})) << "each URL once, sorted";

  // The probe is at 20 + 1 = 21, inside 20 to 24. The link has 4 characters and the selection 8,
  // so the selection stands; {21, 2} below is shorter and grows to the link's {20, 4}.
  const LinkPrompt longer = PrepareLink(p.doc, p.n, {20, 8});
  EXPECT_EQ(longer.Link, 2) << "with a selection the link at its start + 1";
  EXPECT_EQ(longer.Selected, (Selection{20, 8})) << "the longer of selection and link";
  EXPECT_EQ(PrepareLink(p.doc, p.n, {21, 2}).Selected, (Selection{20, 4}));
  // The probe at 19 + 1 = 20 is only the link's start edge, which does not count as on it, just as
  // for the caret at 6 below.
  EXPECT_EQ(PrepareLink(p.doc, p.n, {19, 3}).Link, 0) << "a selection starting before the link";
  EXPECT_EQ(longer.Target, "") << "a blank target is not preset";

  const LinkPrompt atStart = PrepareLink(p.doc, p.n, {6, 0});
  EXPECT_EQ(atStart.Link, 0) << "a caret before the first character is not on the link";
}

TEST(TextLinks, OkOnANewSelectionAppendsARecordKeepingTheOldLook) {
  Page p;
  RichText t = Green("one two three");
  // Link number 0 asks for a new record; the result is that record's number, counted from 1.
  auto link = ApplyLink(t, p.doc, p.n, 0, {4, 3}, JoinLinkText("two.htm", "", "_blank"));
  ASSERT_TRUE(link);
  const core::link_type& r = p.doc.Link(*link);
  EXPECT_EQ(r.Text, "two.htm||_blank");
  EXPECT_EQ(r.Area, p.n);
  EXPECT_EQ(r.Start, 4);
  EXPECT_EQ(r.End, 7);
  // The earlier look has to be stored before the link's colour and underline overwrite it, since
  // ClearLink has nothing else to restore from.
  EXPECT_EQ(r.PrevColor, kGreen);
  EXPECT_EQ(r.PrevStyle, StyleBold);
  EXPECT_EQ(t.Format(5).TextColor, p.doc.Page().LinkColor);
  EXPECT_TRUE(t.Format(5).Has(StyleUnderline));
  EXPECT_EQ(t.Format(7).TextColor, kGreen) << "the blank after the word stays as it was";

  ClearLink(t, p.doc, *link, {4, 3});
  EXPECT_EQ(p.doc.LinkCount(), 0);
  EXPECT_EQ(t, Green("one two three")) << "Clear Link gives back the colour and style";
}

TEST(TextLinks, OkOnAnExistingLinkReplacesItsTextAndKeepsOneRecord) {
  Page p;
  RichText t = Green("one two three");
  auto first = ApplyLink(t, p.doc, p.n, 0, {4, 3}, "old.htm||");
  ASSERT_TRUE(first);
  // The caret at 5 lies in 4 to 7, so the prompt returns link 1 and the full {4, 3}, which go
  // straight back into ApplyLink.
  const LinkPrompt again = PrepareLink(p.doc, p.n, {5, 0});
  ASSERT_TRUE(ApplyLink(t, p.doc, p.n, again.Link, again.Selected, "new.htm|x|_top"));
  ASSERT_EQ(p.doc.LinkCount(), 1);
  EXPECT_EQ(p.doc.Link(1).Text, "new.htm|x|_top");
  // By now the text itself has the link colour. Reading the look again here would make a later
  // ClearLink restore that colour instead of green.
  EXPECT_EQ(p.doc.Link(1).PrevColor, kGreen) << "the look before the first link is kept";
}

TEST(TextLinks, ALinkRunningPastTheNewOneKeepsOnlyItsTail) {
  Page p;
  RichText t = Green("one two three four");
  p.b.Link(p.n, 4, 13, "long.htm||");
  // The new link takes 0 to 7, so the old 4 to 13 is trimmed to 7 to 13.
  ASSERT_TRUE(ApplyLink(t, p.doc, p.n, 0, {0, 7}, "short.htm||"));
  ASSERT_EQ(p.doc.LinkCount(), 2);
  EXPECT_EQ(p.doc.Link(1).Start, 7);
  EXPECT_EQ(p.doc.Link(1).End, 13);
  // One that would be left with nothing goes.
  p.b.Link(p.n, 14, 18, "four.htm||");
  // This range is 8 to 18 and swallows the link at 14 to 18 whole; an empty record must not
  // remain.
  ASSERT_TRUE(ApplyLink(t, p.doc, p.n, 0, {8, 10}, "end.htm||"));
  for (int i = 1; i <= p.doc.LinkCount(); ++i) EXPECT_LT(p.doc.Link(i).Start, p.doc.Link(i).End) << i;
  EXPECT_EQ(core::BarField(p.doc.Link(p.doc.LinkCount()).Text, 1), "end.htm");
}

TEST(TextLinks, LinkTextIsCutAt255) {
  // Uncut it would be 300 + 2 bars + 2 letters = 304 characters.
  EXPECT_EQ(JoinLinkText(std::string(300, 'u'), "e", "t").size(), 255u);
  EXPECT_EQ(JoinLinkText("a", "", ""), "a||");
}

TEST(TextLinks, AFullLinkTableRefusesAndLeavesTheTextAlone) {
  Page p;
  // The fillers start at 100, well past the seven characters of the text, so the new link overlaps
  // none of them and cannot free a record.
  for (int i = 0; i < core::MaxLinks; ++i) p.b.Link(p.n, 100 + i, 101 + i, "x||");
  RichText t = Green("one two");
  auto refused = ApplyLink(t, p.doc, p.n, 0, {0, 3}, "a||");
  EXPECT_FALSE(refused);
  EXPECT_EQ(t, Green("one two"));
  EXPECT_EQ(p.doc.LinkCount(), core::MaxLinks);
}

struct FindCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  const char* text;
  const char* what;
  // A downward search starts at the end of this selection, an upward one looks for matches
  // starting before its start.
  Selection from;
  // In order: match case, whole word, search down. Left empty it searches down and ignores case.
  FindOptions options;
  std::optional<Selection> expected;
};

class FindTextTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTextTest, Finds) {
  const FindCase& c = GetParam();
  EXPECT_EQ(FindText(c.text, c.what, c.from, c.options), c.expected);
}

// Offsets count single-byte characters. In the accented-neighbour case the match at 1 follows
// another accented letter and so is not a whole word, which leaves the one at 4. In the overrun
// case the match starts at 2, before the caret at 3, though it ends at 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindTextTest,
    ::testing::Values(
        FindCase{"DownFromTheSelectionEnd", "cat cat cat", "cat", {0, 3}, {}, Selection{4, 3}},
        FindCase{"DownIgnoresCaseByDefault", "The CAT sat", "cat", {0, 0}, {}, Selection{4, 3}},
        FindCase{"MatchCaseSkipsOtherCase", "The CAT cat", "cat", {0, 0}, {true, false, true}, Selection{8, 3}},
        FindCase{"AccentedLettersFoldCase", "caf\xC9 caf\xE9", "caf\xE9", {0, 0}, {}, Selection{0, 4}},
        FindCase{"WholeWordSkipsPartOfAWord", "concat cat", "cat", {0, 0}, {false, true, true}, Selection{7, 3}},
        FindCase{"WholeWordAcceptsPunctuation", "(cat).", "cat", {0, 0}, {false, true, true}, Selection{1, 3}},
        FindCase{"WholeWordAccentedNeighbour", "\xE9t\xE9 t\xE9", "t\xE9", {0, 0}, {false, true, true}, Selection{4, 2}},
        FindCase{"DownNothingAfter", "cat dog", "cat", {1, 0}, {}, std::nullopt},
        FindCase{"UpTakesTheLastBeforeTheCaret", "cat cat cat", "cat", {8, 3}, {false, false, false}, Selection{4, 3}},
        FindCase{"UpMatchMayRunOverTheCaret", "abcdef", "cde", {3, 0}, {false, false, false}, Selection{2, 3}},
        FindCase{"UpNothingBefore", "cat", "cat", {0, 0}, {false, false, false}, std::nullopt},
        FindCase{"EmptySearchFindsNothing", "cat", "", {0, 0}, {}, std::nullopt},
        FindCase{"AcrossALineBreak", "a\r\nb", "a\r\nb", {0, 0}, {}, Selection{0, 4}}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST(TextLinks, OccurrencesDoNotOverlap) {
  // The search resumes behind each match, so the pair starting at 1 is passed over.
  EXPECT_EQ(Occurrences("aaaa", "aa", 0, {}), (std::vector<Selection>{{0, 2}, {2, 2}}));
  EXPECT_EQ(Occurrences("Ann ann ANN", "ann", 1, {}), (std::vector<Selection>{{4, 3}, {8, 3}}));
}

TEST(TextLinks, FindAndLinkEveryOccurrenceOrOnlyTheFirst) {
  Page p;
  RichText t = Green("Ann met Ann and Ann");
  const auto found = Occurrences(t.Text(), "Ann", 1, {});
  ASSERT_EQ(found.size(), 2u);
  // The two flags are clear and all. With both false only the first range, at 8, is linked, and
  // the result counts one.
  auto one = LinkOccurrences(t, p.doc, p.n, found, "ann.htm", false, false);
  ASSERT_TRUE(one);
  EXPECT_EQ(*one, 1);
  ASSERT_EQ(p.doc.LinkCount(), 1);
  EXPECT_EQ(p.doc.Link(1).Start, 8);
  EXPECT_EQ(p.doc.Link(1).Text, "ann.htm") << "the URL alone";
  EXPECT_EQ(t.Format(0).TextColor, kGreen) << "the text before the caret is not linked";

  ASSERT_TRUE(LinkOccurrences(t, p.doc, p.n, found, "other.htm", false, true));
  ASSERT_EQ(p.doc.LinkCount(), 2) << "the first occurrence's link is updated, not doubled";
  EXPECT_EQ(p.doc.Link(1).Text, "other.htm");
  EXPECT_EQ(p.doc.Link(2).Start, 16);
  EXPECT_EQ(p.doc.Link(1).PrevColor, kGreen);

  // With the clear flag the URL is unused and each range loses its record and gets its old look
  // back.
  ASSERT_TRUE(LinkOccurrences(t, p.doc, p.n, found, "", true, true));
  EXPECT_EQ(p.doc.LinkCount(), 0);
  EXPECT_EQ(t, Green("Ann met Ann and Ann"));
}

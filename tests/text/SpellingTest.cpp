/*
 * Checks how a text is cut into words, how a spelling run walks them against a dictionary, and how
 * word lists are read and extended. Next yields the next unknown word, and Replace, Ignore or
 * IgnoreAll settles it before Next is called again. The run's own text takes each replacement, so
 * later positions count in the changed text.
 */
#include "text/Spelling.h"

#include <gtest/gtest.h>

#include <set>

using namespace corvina::text;

namespace {

std::vector<std::string> WordsOf(std::string_view text, bool html) {
  std::vector<std::string> out;
  for (const SpellWord& w : SpellWords(text, html)) out.emplace_back(text.substr(w.Start, w.Length));
  return out;
}

// Matches whole words exactly, case included, so each test decides which words are unknown. Accept
// adds to the same set that Knows reads.
class ListChecker final : public SpellChecker {
 public:
  explicit ListChecker(std::set<std::string> known) : m_known(std::move(known)) {}
  bool Knows(std::string_view word) const override { return m_known.count(std::string(word)) != 0; }
  std::vector<std::string> Suggest(std::string_view) const override { return {}; }
  void Accept(std::string_view word) override { m_known.insert(std::string(word)); }

 private:
  std::set<std::string> m_known;
};

struct WordsCase {
  const char* name;
  const char* text;
  bool html;
  std::vector<std::string> expected;
};

}  // namespace

class SpellWordsTest : public ::testing::TestWithParam<WordsCase> {};
TEST_P(SpellWordsTest, Words) { EXPECT_EQ(WordsOf(GetParam().text, GetParam().html), GetParam().expected); }
// The literal for the German word is split before its last letter because e is a hex digit and
// would otherwise join the \xDF escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpellWordsTest,
    ::testing::Values(
        WordsCase{"PlainWords", "Hello, wrold!\r\nNext line.", false, {"Hello", "wrold", "Next", "line"}},
        WordsCase{"ApostrophesInside", "don't 'quoted' it\x92s", false, {"don't", "quoted", "it\x92s"}},
        WordsCase{"AccentedLetters", "caf\xE9 na\xEFve Stra\xDF" "e", false, {"caf\xE9", "na\xEFve", "Stra\xDF" "e"}},
        WordsCase{"NumbersAndCodesAreNotWords", "route 66 A4 x_y ok", false, {"route", "ok"}},
        WordsCase{"TagsOfCustomHtmlAreLeftOut", "<FONT FACE=\"Ariel\">Helo</FONT> <B>wrld</B>", true, {"Helo", "wrld"}},
        WordsCase{"TagsAreWordsInRichText", "<B>bold</B>", false, {"B", "bold", "B"}},
        WordsCase{"AnUnclosedTagRunsToTheEnd", "text <A HREF=\"x", true, {"text"}},
        WordsCase{"Empty", "", true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpellRun, IgnoreIgnoreAllAndChangeWalkTheText) {
  ListChecker dict({"the", "cat", "sat"});
  SpellRun run("teh cat sat on teh mat", 10, false);
  ASSERT_EQ(run.Next(dict), (SpellWord{0, 3}));
  EXPECT_EQ(run.CheckedWord(), "teh");
  auto change = run.Replace("the");
  ASSERT_TRUE(change);
  EXPECT_EQ(*change, (SpellRun::Change{10, 3, "the"})) << "counted in the whole text";
  // The words cat and sat are known, so the run goes on to "on"; the replacement has the length of
  // the old word, so offsets stay as they were.
  ASSERT_EQ(run.Next(dict), (SpellWord{12, 2}));
  run.Ignore();
  ASSERT_EQ(run.Next(dict), (SpellWord{15, 3}));
  run.IgnoreAll();
  ASSERT_EQ(run.Next(dict), (SpellWord{19, 3}));
  EXPECT_EQ(run.CheckedWord(), "mat");
  change = run.Replace("rug");
  ASSERT_TRUE(change);
  // The word starts at 19 in the run's text, and the base of 10 given to the constructor makes
  // that 29.
  EXPECT_EQ(change->Position, 29);
  EXPECT_FALSE(run.Next(dict));
  EXPECT_EQ(run.Text(), "the cat sat on teh rug");
}

TEST(SpellRun, ChangesThatChangeNothingMoveOn) {
  ListChecker dict({});
  SpellRun run("abc abc", 0, false);
  ASSERT_TRUE(run.Next(dict));
  // An empty replacement yields no change but still settles the word, so Next goes on to the
  // second abc at 4.
  EXPECT_FALSE(run.Replace(""));
  ASSERT_EQ(run.Next(dict), (SpellWord{4, 3}));
  EXPECT_FALSE(run.Replace("abc"));
  EXPECT_FALSE(run.Next(dict));
  EXPECT_EQ(run.Text(), "abc abc");
}

TEST(SpellRun, AReplacementThatIsAlsoUnknownIsNotCheckedAgain) {
  ListChecker dict({});
  SpellRun run("aa bb", 0, false);
  ASSERT_TRUE(run.Next(dict));
  ASSERT_TRUE(run.Replace("xx yy"));
  // The replacement is three characters longer, which moves bb from 3 to 6. With an empty
  // dictionary, resuming any earlier would stop at xx.
  ASSERT_EQ(run.Next(dict), (SpellWord{6, 2}));
}

TEST(SpellRun, AcceptedWordsAreKnownFromThenOn) {
  ListChecker dict({});
  SpellRun run("Corvina and Corvina", 0, false);
  ASSERT_TRUE(run.Next(dict));
  dict.Accept(run.CheckedWord());
  // Accept touches only the dictionary, so Ignore settles the current word in the run.
  run.Ignore();
  ASSERT_EQ(run.Next(dict), (SpellWord{8, 3}));
}

TEST(WordList, ReadAndAdd) {
  // Both CR LF and LF end a line, blanks around a word are trimmed and empty lines are dropped.
  EXPECT_EQ(ReadWordList("one\r\n\r\n  two \nthree"), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(AddToWordList("one\r\ntwo", "three"), "one\ntwo\nthree\n");
  EXPECT_EQ(AddToWordList("one\n", "one"), "one\n");
  EXPECT_EQ(AddToWordList("", ""), "");
}

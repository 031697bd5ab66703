/*
 * Exercises finding, opening, querying and extending Hunspell dictionaries, with words passed as
 * cp1252 bytes while the dictionary on disk is in another encoding. Each case first builds a
 * Latin1Dictionary, which writes the files and sets DICPATH, so it has to exist before any
 * dictionary is looked up or opened. The personal word list is an ordinary file in the same
 * temporary folder, and its contents are checked both through the checker and on disk.
 */
#include "platform/HunspellChecker.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/FileIO.h"
#include "tests/support/TempDir.h"

using namespace corvina;

namespace {

/// A dictionary in ISO-8859-1 on $DICPATH, so the cp1252 words go through a conversion.
struct Latin1Dictionary {
  corvina::testing::TempDir dir;
  Latin1Dictionary() {
    // The literal is split because a hex escape takes every hex digit that follows: unsplit,
    // \xE9aefc would be one oversized escape. TRY lists the letters Hunspell substitutes when it
    // looks for suggestions.
    EXPECT_TRUE(core::WriteFileAtomic(dir.File("xx_TEST.aff"), "SET ISO8859-1\nTRY \xE9" "aefc\n").ok());
    EXPECT_TRUE(core::WriteFileAtomic(dir.File("xx_TEST.dic"), "3\ncaf\xE9\nna\xEFve\nhouse\n").ok());
    EXPECT_TRUE(core::WriteFileAtomic(dir.File("lonely.dic"), "1\nx\n").ok());  // no .aff: not a dictionary
    setenv("DICPATH", dir.Path().c_str(), 1);
  }
  ~Latin1Dictionary() { unsetenv("DICPATH"); }
};

}  // namespace

TEST(HunspellChecker, FindsDictionariesOnDicpath) {
  Latin1Dictionary d;
  const auto installed = platform::InstalledDictionaries();
  EXPECT_NE(std::find(installed.begin(), installed.end(), "xx_TEST"), installed.end());
  EXPECT_EQ(std::find(installed.begin(), installed.end(), "lonely"), installed.end());
  // en_US wins even when listed second; without it the first entry is taken, and an empty list
  // gives an empty name.
  EXPECT_EQ(platform::DefaultDictionary({"de_DE", "en_US"}), "en_US");
  EXPECT_EQ(platform::DefaultDictionary({"de_DE", "fr_FR"}), "de_DE");
  EXPECT_EQ(platform::DefaultDictionary({}), "");
}

TEST(HunspellChecker, AccentedWordsCrossTheDictionaryEncoding) {
  Latin1Dictionary d;
  auto checker = platform::HunspellChecker::Open("xx_TEST", d.dir.File("words.dic"));
  ASSERT_TRUE(checker.ok()) << checker.error().Message();
  EXPECT_TRUE((*checker)->Knows("caf\xE9"));
  EXPECT_TRUE((*checker)->Knows("na\xEFve"));
  EXPECT_FALSE((*checker)->Knows("cafe"));
  // One substitution leads there: the last a of cafa replaced by \xE9, which stands in the TRY
  // line.
  const auto suggested = (*checker)->Suggest("cafa");
  EXPECT_NE(std::find(suggested.begin(), suggested.end(), "caf\xE9"), suggested.end());
}

TEST(HunspellChecker, PersonalWordsAreKeptAndReadBack) {
  Latin1Dictionary d;
  const std::string list = d.dir.File("words.dic");
  // The list starts with a CR LF ending, so a stray \r kept as part of the word would make the
  // lookup below fail.
  ASSERT_TRUE(core::WriteFileAtomic(list, "Zorkmid\r\n").ok());
  {
    auto checker = platform::HunspellChecker::Open("xx_TEST", list);
    ASSERT_TRUE(checker.ok());
    EXPECT_TRUE((*checker)->Knows("Zorkmid"));
    EXPECT_FALSE((*checker)->Knows("gr\xFC" "ezi"));
    ASSERT_TRUE((*checker)->AddToWordList("gr\xFC" "ezi").ok());
    EXPECT_TRUE((*checker)->Knows("gr\xFC" "ezi"));
  }
  // Adding a word leaves the file with LF endings throughout, the old entry first and the new one
  // after it, still as a cp1252 byte.
  EXPECT_EQ(*core::ReadFile(list), "Zorkmid\ngr\xFC" "ezi\n");
  auto again = platform::HunspellChecker::Open("xx_TEST", list);
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE((*again)->Knows("gr\xFC" "ezi"));
}

TEST(HunspellChecker, AMissingDictionaryFailsNamingIt) {
  Latin1Dictionary d;
  auto checker = platform::HunspellChecker::Open("zz_NONE", d.dir.File("words.dic"));
  ASSERT_FALSE(checker.ok());
  EXPECT_EQ(checker.error().file, "zz_NONE.dic");
}

TEST(HunspellChecker, AnUnwritableWordListIsReported) {
  Latin1Dictionary d;
  // Opening succeeds although the folder of the word list does not exist; the failure shows only
  // when a word is to be written.
  auto checker = platform::HunspellChecker::Open("xx_TEST", d.dir.File("no/such/folder/words.dic"));
  ASSERT_TRUE(checker.ok());
  EXPECT_FALSE((*checker)->AddToWordList("Zorkmid").ok());
  EXPECT_TRUE((*checker)->Knows("Zorkmid")) << "still accepted for this run";
}

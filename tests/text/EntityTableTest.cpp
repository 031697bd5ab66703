/*
 * Pins how a table holding one spelling per character code is filled, read and searched. Each test
 * starts from the defaults and may lay a file of code;name lines over them through Apply or
 * LoadFile. It then reads entries back with Text, looks codes up with Find, or rewrites strings
 * with Convert and ConvertHigh. The shipped data file is loaded too, so an edit to that file can
 * fail a test here.
 */
#include "text/EntityTable.h"

#include <gtest/gtest.h>

#include "core/FileIO.h"
#include "tests/support/TempDir.h"

using namespace corvina;
using namespace corvina::text;

TEST(EntityTable, DefaultsAreTheCharactersThenNumericForms) {
  EntityTable t;
  EXPECT_EQ(t.Text('A'), "A");
  EXPECT_EQ(t.Text('&'), "&");
  EXPECT_EQ(t.Text(127), "\x7f");
  EXPECT_EQ(t.Text(128), "&#128;");
  EXPECT_EQ(t.Text(233), "&#233;");
}

TEST(EntityTable, FileLinesReplaceEntriesAndTheFirstLineIsSkipped) {
  EntityTable t;
  // The heading is itself a well-formed entry for 65, which proves it is skipped by position and
  // not because it fails to parse. Names in the file carry no semicolon: the table adds it, after
  // trimming the blanks behind &amp.
  ASSERT_TRUE(t.Apply("65;&bogus\r\n233;&eacute\r\n\r\n38;&amp  \r\n", "intlchar.dat").ok());
  EXPECT_EQ(t.Text('A'), "A") << "the first line is a heading";
  EXPECT_EQ(t.Text(233), "&eacute;");
  EXPECT_EQ(t.Text('&'), "&amp;");
}

TEST(EntityTable, AMalformedLineIsReportedAndChangesNothing) {
  EntityTable t;
  const auto r = t.Apply("heading\n233;&eacute\n300;&big\n", "/x/intlchar.dat");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().code, core::ErrorCode::BadFormat);
  EXPECT_EQ(r.error().file, "/x/intlchar.dat");
  EXPECT_NE(r.error().detail.find("line 3"), std::string::npos);
  EXPECT_EQ(t.Text(233), "&#233;");
  EXPECT_FALSE(t.Apply("h\nabc\n", "f").ok());
  EXPECT_FALSE(t.Apply("h\n65;\n", "f").ok());
}

TEST(EntityTable, AMissingFileKeepsTheDefaultsAndNamesTheFile) {
  corvina::testing::TempDir dir;
  EntityTable t;
  const auto r = t.LoadFile(dir.File("intlchar.dat"));
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().Message().find("intlchar.dat"), std::string::npos);
  EXPECT_EQ(t.Text(233), "&#233;");
}

TEST(EntityTable, FindPrefersTheExactSpellingThenIgnoresCase) {
  EntityTable t;
  ASSERT_TRUE(t.Apply("h\n192;&Agrave\n224;&agrave\n", "f").ok());
  EXPECT_EQ(t.Find("&agrave;"), 224) << "a lower-case name must not become the capital letter";
  EXPECT_EQ(t.Find("&Agrave;"), 192);
  // No entry has this spelling. Ignoring case, both 192 and 224 match, and the lower code is the
  // answer.
  EXPECT_EQ(t.Find("&AGRAVE;"), 192);
  EXPECT_EQ(t.Find("&#233;"), 233);
  EXPECT_EQ(t.Find("&nosuch;"), -1);
  EXPECT_EQ(t.Find("&#65;"), -1) << "entries below 128 are the characters themselves";
}

TEST(EntityTable, TheShippedFileNamesLatinOne) {
  EntityTable t;
  ASSERT_TRUE(t.LoadFile(std::string(CORVINA_SOURCE_DATA_DIR) + "/intlchar.dat").ok());
  EXPECT_EQ(t.Text(160), "&nbsp;");
  EXPECT_EQ(t.Text(169), "&copy;");
  EXPECT_EQ(t.Text(233), "&eacute;");
  EXPECT_EQ(t.Text(255), "&yuml;");
  EXPECT_EQ(t.Text('<'), "&lt;");
  EXPECT_EQ(t.Text(128), "&#128;") << "cp1252's extra characters keep the numeric form";
  // Index 1 is the character after the ampersand, so a # there means the file gave that code no
  // name.
  for (int code = 160; code < 256; ++code) EXPECT_NE(t.Text(static_cast<unsigned char>(code))[1], '#') << code;
}

TEST(EntityTable, ConvertHighKeepsMarkupTyped) {
  EntityTable t;
  ASSERT_TRUE(t.Apply("h\n233;&eacute\n60;&lt\n", "f").ok());
  // 0xE9 is code 233 and changes in both calls; the < is below 128, so ConvertHigh passes it
  // through although the table names it.
  EXPECT_EQ(t.ConvertHigh("<b>caf\xe9"), "<b>caf&eacute;");
  EXPECT_EQ(t.Convert("<b>caf\xe9"), "&lt;b>caf&eacute;");
}

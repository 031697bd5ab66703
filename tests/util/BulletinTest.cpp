/*
 * Feeds announcement replies to ParseBulletin and compares the returned Bulletin with an expected
 * one, field by field. The replies sit in a table built by Cases(), and one loop runs them all.
 * Expected values start from a default-constructed Bulletin, so a field that a case does not set
 * is checked to have kept its initial text. Since that comparison would follow along if the
 * defaults changed, a separate test pins several of them to literal texts.
 */
#include "util/Bulletin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using corvina::util::Bulletin;
using corvina::util::ParseBulletin;

namespace {

// A bulletin text from lines joined with CR LF.
std::string Lines(const std::vector<std::string>& lines, const char* end = "\r\n") {
  // The last line gets its terminator too, so cases that need a text without one write the reply
  // as a plain literal.
  std::string text;
  for (const auto& line : lines) text += line + end;
  return text;
}

// The greeting before the first marker must be ignored, the blanks around "Layers" must be
// trimmed, and the empty lines close the sections that span several lines.
const std::vector<std::string> kFullBlock = {
    "Lumora information service",
    "*** PRODUCT",
    "Corvina",
    "*** TITLE",
    "Corvina 2.0 is out",
    "*** DATED",
    "March 3",
    "*** VERSION",
    "2.0",
    "*** LASTVERSION",
    "1.91",
    "*** FILESIZE",
    "1234567",
    "*** WHATSNEW",
    "  Layers  ",
    "Faster generation",
    "",
    "*** SITES",
    "https://example.invalid/corvina/",
    "",
    "*** COMMENTS",
    "Thanks for the reports.",
    "",
    "*** ENDPRODUCT",
};

// One expected value serves the CR LF, LF and CR replies, because news, sites and comments are
// rebuilt with CR LF after each line whatever the reply used.
Bulletin Full() {
  Bulletin b;
  b.found = true;
  b.productName = "Corvina";
  b.title = "Corvina 2.0 is out";
  b.date = "March 3";
  b.version = "2.0";
  b.lastVersion = "1.91";
  // The text is the value line with " bytes." added, while fileSize holds the number read from
  // that same line.
  b.fileSizeText = "1234567 bytes.";
  b.fileSize = 1234567;
  b.news = "Layers\r\nFaster generation\r\n";
  b.sites = "https://example.invalid/corvina/\r\n";
  b.comments = "Thanks for the reports.\r\n";
  return b;
}

struct Case {
  const char* name;
  std::string reply;
  Bulletin expected;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  cases.push_back({"full block", Lines(kFullBlock), Full()});
  cases.push_back({"line ends LF only", Lines(kFullBlock, "\n"), Full()});
  cases.push_back({"line ends CR only", Lines(kFullBlock, "\r"), Full()});
  {
    // The 9.9 must not leak into the result: Full() expects version 2.0 from the block that
    // follows.
    std::vector<std::string> lines = {"*** PRODUCT", "Raven Paint", "*** VERSION", "9.9", "*** ENDPRODUCT"};
    lines.insert(lines.end(), kFullBlock.begin(), kFullBlock.end());
    cases.push_back({"another product's block first is skipped", Lines(lines), Full()});
  }
  cases.push_back({"only another product", Lines({"*** PRODUCT", "Raven Paint", "*** VERSION", "9.9", "*** ENDPRODUCT"}),
                   Bulletin{}});
  // Skipping runs up to an end marker, so the second product marker counts as part of the skipped
  // block and Corvina is not found.
  cases.push_back({"another product without end marker hides what follows",
                   Lines({"*** PRODUCT", "Raven Paint", "*** PRODUCT", "Corvina", "*** ENDPRODUCT"}), Bulletin{}});
  cases.push_back({"no product marker", Lines({"Login: corvina", "Plan:", "*** VERSION", "2.0"}), Bulletin{}});
  cases.push_back({"empty reply", "", Bulletin{}});
  // No line follows the marker, so there is no name to read and nothing may be read past the end.
  cases.push_back({"product marker at the very end", "*** PRODUCT", Bulletin{}});
  {
    Bulletin b;
    b.found = true;
    // The name is trimmed but keeps the reply's own case; only the comparison ignores case.
    b.productName = "corvina";
    b.version = "2.0";
    cases.push_back({"markers indented and in lower case, name matched without case",
                     Lines({"   *** product  ", "  corvina  ", "\t*** version", "2.0", "*** endproduct"}), b});
  }
  {
    Bulletin b;
    b.found = true;
    b.productName = "Corvina";
    cases.push_back({"a marker counts only at the start of the line",
                     Lines({"*** PRODUCT", "Corvina", "see *** VERSION", "2.0", "*** ENDPRODUCT"}), b});
  }
  {
    Bulletin b;
    b.found = true;
    b.productName = "Corvina";
    // Unlike the name and the news lines, title and version keep their outer blanks.
    b.title = "  Spaced Title  ";
    b.version = " 2.0 ";
    cases.push_back({"value lines are kept as read",
                     Lines({"*** PRODUCT", "Corvina", "*** TITLE", "  Spaced Title  ", "*** VERSION", " 2.0 "}), b});
  }
  {
    Bulletin b;
    b.found = true;
    b.productName = "Corvina";
    b.version = "2.0";
    cases.push_back({"an empty value line leaves the field at its initial text",
                     Lines({"*** PRODUCT", "Corvina", "*** LASTVERSION", "", "*** TITLE", "", "*** VERSION", "2.0"}), b});
  }
  {
    Bulletin b;
    b.found = true;
    b.productName = "Corvina";
    // The suffix is added even to text that is no number, and fileSize stays 0.
    b.fileSizeText = "about 1 MB bytes.";
    cases.push_back({"a size that is not a number is 0",
                     Lines({"*** PRODUCT", "Corvina", "*** FILESIZE", "about 1 MB"}), b});
  }
  {
    Bulletin b;
    b.found = true;
    b.productName = "Corvina";
    b.fileSizeText = "-5 bytes.";
    b.fileSize = -5;
    cases.push_back({"a negative size is read as it stands", Lines({"*** PRODUCT", "Corvina", "*** FILESIZE", "-5"}), b});
  }
  {
    Bulletin b;
    b.found = true;
    b.productName = "Corvina";
    // Twenty digits exceed the signed 64-bit maximum of 9223372036854775807; the result is 0, not
    // that maximum.
    b.fileSizeText = "99999999999999999999 bytes.";
    cases.push_back({"a size beyond 64 bits is 0",
                     Lines({"*** PRODUCT", "Corvina", "*** FILESIZE", "99999999999999999999"}), b});
  }
  {
    Bulletin b;
    b.found = true;
    b.productName = "Corvina";
    // The last line has neither a line end nor a blank line after it, yet it is trimmed and gets
    // its CR LF.
    b.news = "one\r\ntwo\r\n";
    cases.push_back({"news runs to the end of the text", "*** PRODUCT\r\nCorvina\r\n*** WHATSNEW\r\none\r\n  two", b});
  }
  {
    Bulletin b;
    b.found = true;
    b.productName = "Corvina";
    b.news = "one\r\n";
    b.version = "2.0";
    cases.push_back({"a line of blanks ends the news",
                     Lines({"*** PRODUCT", "Corvina", "*** WHATSNEW", "one", "   ", "*** VERSION", "2.0"}), b});
  }
  {
    Bulletin b;
    b.found = true;
    b.productName = "Corvina";
    b.version = "2.0";
    cases.push_back({"fields after the end marker are not read",
                     Lines({"*** PRODUCT", "Corvina", "*** VERSION", "2.0", "*** ENDPRODUCT", "*** TITLE", "Late"}), b});
  }
  {
    Bulletin b;
    b.found = true;
    b.productName = "Corvina";
    b.version = "2.0";
    cases.push_back({"the first block of the program is the one read",
                     Lines({"*** PRODUCT", "Corvina", "*** VERSION", "2.0", "*** ENDPRODUCT", "*** PRODUCT", "Corvina",
                            "*** VERSION", "3.0", "*** ENDPRODUCT"}),
                     b});
  }
  {
    Bulletin b;
    b.found = true;
    b.productName = "Corvina";
    b.lastVersion = "1.5";
    // LASTVERSION contains VERSION, so a plain substring search would fill the wrong field.
    cases.push_back({"last version is not taken for version",
                     Lines({"*** PRODUCT", "Corvina", "*** LASTVERSION", "1.5"}), b});
  }
  {
    Bulletin b;
    b.found = true;
    b.productName = "Corvina";
    // The title marker consumes the next line unseen, which leaves "2.0" as a stray line and
    // version at its initial text.
    b.title = "*** VERSION";
    cases.push_back({"a value line is taken even when it looks like a marker",
                     Lines({"*** PRODUCT", "Corvina", "*** TITLE", "*** VERSION", "2.0"}), b});
  }
  {
    Bulletin b;
    b.found = true;
    b.productName = "Corvina";
    // The NUL is joined as a std::string of length 1, since a conversion from a C string would
    // stop at it. The title is 7 bytes long.
    b.title = std::string("Caf\xE9 ", 5) + std::string(1, '\0') + "x";
    cases.push_back({"8-bit and NUL bytes pass through",
                     "*** PRODUCT\nCorvina\n*** TITLE\n" + b.title + "\n", b});
  }
  return cases;
}

}  // namespace

TEST(Bulletin, ParsesTheProgramsBlock) {
  for (const Case& c : Cases()) {
    // All cases share the same EXPECT lines, so the trace is what tells which case failed.
    SCOPED_TRACE(c.name);
    const Bulletin got = ParseBulletin(c.reply);
    EXPECT_EQ(got.found, c.expected.found);
    EXPECT_EQ(got.productName, c.expected.productName);
    EXPECT_EQ(got.title, c.expected.title);
    EXPECT_EQ(got.date, c.expected.date);
    EXPECT_EQ(got.version, c.expected.version);
    EXPECT_EQ(got.lastVersion, c.expected.lastVersion);
    EXPECT_EQ(got.fileSizeText, c.expected.fileSizeText);
    EXPECT_EQ(got.fileSize, c.expected.fileSize);
    EXPECT_EQ(got.news, c.expected.news);
    EXPECT_EQ(got.sites, c.expected.sites);
    EXPECT_EQ(got.comments, c.expected.comments);
  }
}

// The size text has no dashes around it, unlike the name and the two versions.
TEST(Bulletin, InitialFieldsAreTheNotAvailableTexts) {
  const Bulletin b;
  EXPECT_EQ(b.productName, "-not available-");
  EXPECT_EQ(b.version, "-not available-");
  EXPECT_EQ(b.lastVersion, "-not available-");
  EXPECT_EQ(b.fileSizeText, "not available");
  EXPECT_EQ(b.fileSize, 0);
  EXPECT_TRUE(b.title.empty() && b.date.empty() && b.news.empty());
}

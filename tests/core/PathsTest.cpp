/*
 * Pins down how the path helpers treat plain strings: telling URLs from paths, making a file path
 * relative to a document's folder, splitting names, and naming the generated page. Functions that
 * need a base folder take it as an argument, so the expected results don't depend on where the
 * tests run. The relative-path cases run as a parameterized table, one test per row, while the
 * other groups check literals directly or loop over a local array.
 */
#include "core/Paths.h"

#include <gtest/gtest.h>

using namespace corvina::core;

// Positions count from zero: "ftp:x" has its colon at 3 and passes, while "C:\Web" has it at 1, so
// a drive letter is not mistaken for a URL scheme.
TEST(Paths, IsUrlNeedsTheColonAtPositionThreeOrLater) {
  EXPECT_TRUE(IsUrl("http://www.example.com/"));
  EXPECT_TRUE(IsUrl("mailto:someone@example.com"));
  EXPECT_TRUE(IsUrl("ftp:x"));
  EXPECT_FALSE(IsUrl("C:\\Web\\a.gif"));
  EXPECT_FALSE(IsUrl("images/a.gif"));
  EXPECT_FALSE(IsUrl(":x"));
  EXPECT_FALSE(IsUrl("/home/u/a.gif"));
}

// The name becomes the test's suffix, so it must be unique in the table and use only letters,
// digits and underscores.
struct RelCase {
  const char* name;
  const char* file;
  const char* document;
  const char* expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of RelCase;
// without it a failure would print the struct's raw bytes.
inline void PrintTo(const RelCase& c, std::ostream* os) { *os << c.name; }


class RelativePathTable : public ::testing::TestWithParam<RelCase> {};

TEST_P(RelativePathTable, MakesPathRelativeToTheDocumentFolder) {
  const auto& c = GetParam();
  // The third argument stands in for the document's folder when the document is empty, as in the
  // untitled row.
  EXPECT_EQ(MakeRelativePath(c.file, c.document, "/work/current"), c.expected);
}

// Folders are compared as whole, case-sensitive names: "/a/bd" and "/a/bc" share only "/a", hence
// one step up and then "bd". From "/a/b/c" to "/a" takes two steps, giving "./../../x.gif". A file
// in the document's own folder gets no "./" prefix.
INSTANTIATE_TEST_SUITE_P(
    Table, RelativePathTable,
    ::testing::Values(
        // The sibling-folder case: one level up, then the other folder (names kept as given).
        RelCase{"sibling", "/Web/Img/a.gif", "/Web/Site/page.cvd", "./../Img/a.gif"},
        RelCase{"same_folder", "/Web/Site/a.gif", "/Web/Site/page.cvd", "a.gif"},
        RelCase{"sub_folder", "/Web/Site/img/a.gif", "/Web/Site/page.cvd", "./img/a.gif"},
        RelCase{"two_up", "/a/x.gif", "/a/b/c/page.cvd", "./../../x.gif"},
        RelCase{"common_prefix_not_folder", "/a/bd/x.gif", "/a/bc/page.cvd", "./../bd/x.gif"},
        RelCase{"case_differs", "/web/site/a.gif", "/Web/Site/page.cvd", "./../../web/site/a.gif"},
        RelCase{"url", "http://example.com/a.gif", "/Web/Site/page.cvd", "http://example.com/a.gif"},
        RelCase{"windows_drive", "D:\\Img\\a.gif", "/Web/Site/page.cvd", "D:\\Img\\a.gif"},
        RelCase{"windows_relative", ".\\IMG\\a.gif", "/work/current/page.cvd", "./IMG/a.gif"},
        RelCase{"windows_separators", "/Web/Img\\a.gif", "/Web/Site/page.cvd", "./../Img/a.gif"},
        RelCase{"untitled_uses_current", "/work/current/pics/a.gif", "", "./pics/a.gif"},
        RelCase{"dots_resolved", "/Web/Site/../Img/./a.gif", "/Web/Site/page.cvd", "./../Img/a.gif"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Paths, FileNameParts) {
  EXPECT_EQ(ExtractFileName("/a/b/page.cvd"), "page.cvd");
  EXPECT_EQ(ExtractFileName("C:\\Web\\page.cvd"), "page.cvd");
  EXPECT_EQ(ExtractFilePath("/a/b/page.cvd"), "/a/b/");
  EXPECT_EQ(ExtractFileDir("/a/b/page.cvd"), "/a/b");
  // The root keeps its slash, since dropping it would leave an empty string, the result for a name
  // with no folder.
  EXPECT_EQ(ExtractFileDir("/page.cvd"), "/");
  EXPECT_EQ(ExtractFileDir("page.cvd"), "");
  // A dot in a folder name doesn't start an extension.
  EXPECT_EQ(ExtractFileExt("/a/b.c/page"), "");
  EXPECT_EQ(ChangeFileExt("/a/page.cvd", ".bak"), "/a/page.bak");
  EXPECT_EQ(ChangeFileExt("/a.b/page", ".htm"), "/a.b/page.htm");
  EXPECT_EQ(BaseNameToFirstDot("/x/page.old.cvd"), "page");
  EXPECT_EQ(GeneratedPageName("/x.y/page.cvd"), "/x.y/page.htm");
  // An empty document name gives an empty page name, not a bare ".htm".
  EXPECT_EQ(GeneratedPageName(""), "");
  EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(LocalPathToFileUrl("/home/u/a.gif"), "file:///home/u/a.gif");
  EXPECT_EQ(LocalPathToFileUrl("img/a.gif"), "img/a.gif");
}

// "a.b.cvd" and "a.cvd" wrote the same "a.htm", and ".hidden.cvd" a page named ".htm".
TEST(PathsTest, PageNameReplacesOnlyTheExtensionSoPagesNeverCollide) {
  struct Case {
    const char* name;
    const char* document;
    const char* page;
  };
  // A leading dot belongs to the name, so ".hidden" counts as having no extension and gains
  // ".htm".
  const Case cases[] = {
      {"one extension", "/x/a.cvd", "/x/a.htm"},
      {"several dots", "/x/a.b.cvd", "/x/a.b.htm"},
      {"dotted folder", "/x.y/page.cvd", "/x.y/page.htm"},
      {"hidden document", "/x/.hidden.cvd", "/x/.hidden.htm"},
      {"hidden without extension", "/x/.hidden", "/x/.hidden.htm"},
      {"no extension", "/x/page", "/x/page.htm"},
      {"relative", "a.b.cvd", "a.b.htm"},
  };
  for (const Case& c : cases) EXPECT_EQ(GeneratedPageName(c.document), c.page) << c.name;
  EXPECT_NE(GeneratedPageName("/x/a.b.cvd"), GeneratedPageName("/x/a.cvd"));
}

// `corvina generate 'back\slash.cvd'` generated "back/slash.cvd": a back slash given here is
// part of the name, while names stored by Windows writers still read it as a separator.
TEST(PathsTest, ABackSlashGivenOnThisSystemIsPartOfTheName) {
  struct Case {
    const char* name;
    const char* path;
    const char* local;
  };
  // With "/site" as base, "../b/./c\d.cvd" climbs out of "site" to "/b", and the back slash
  // survives inside the last name.
  const Case cases[] = {
      {"relative with a back slash", "back\\slash.cvd", "/site/back\\slash.cvd"},
      {"absolute with a back slash", "/x/a\\b.cvd", "/x/a\\b.cvd"},
      {"dots still resolve", "../b/./c\\d.cvd", "/b/c\\d.cvd"},
      {"empty stays empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LocalAbsolutePath(c.path, "/site"), c.local) << c.name;
  EXPECT_EQ(ExpandFileName(".\\img\\a.gif", "/site"), "/site/img/a.gif") << "stored names keep their reading";
}

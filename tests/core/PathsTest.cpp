#include "core/Paths.h"

#include <gtest/gtest.h>

using namespace corvina::core;

TEST(Paths, IsUrlNeedsTheColonAtPositionThreeOrLater) {
  EXPECT_TRUE(IsUrl("http://www.example.com/"));
  EXPECT_TRUE(IsUrl("mailto:someone@example.com"));
  EXPECT_TRUE(IsUrl("ftp:x"));
  EXPECT_FALSE(IsUrl("C:\\Web\\a.gif"));
  EXPECT_FALSE(IsUrl("images/a.gif"));
  EXPECT_FALSE(IsUrl(":x"));
  EXPECT_FALSE(IsUrl("/home/u/a.gif"));
}

struct RelCase {
  const char* name;
  const char* file;
  const char* document;
  const char* expected;
};
inline void PrintTo(const RelCase& c, std::ostream* os) { *os << c.name; }


class RelativePathTable : public ::testing::TestWithParam<RelCase> {};

TEST_P(RelativePathTable, MakesPathRelativeToTheDocumentFolder) {
  const auto& c = GetParam();
  EXPECT_EQ(MakeRelativePath(c.file, c.document, "/work/current"), c.expected);
}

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
  EXPECT_EQ(ExtractFileDir("/page.cvd"), "/");
  EXPECT_EQ(ExtractFileDir("page.cvd"), "");
  EXPECT_EQ(ExtractFileExt("/a/b.c/page"), "");
  EXPECT_EQ(ChangeFileExt("/a/page.cvd", ".bak"), "/a/page.bak");
  EXPECT_EQ(ChangeFileExt("/a.b/page", ".htm"), "/a.b/page.htm");
  EXPECT_EQ(BaseNameToFirstDot("/x/page.old.cvd"), "page");
  EXPECT_EQ(GeneratedPageName("/x/page.old.cvd"), "/x/page.htm");
  EXPECT_EQ(GeneratedPageName("/x.y/page.cvd"), "/x.y/page.htm");
  EXPECT_EQ(GeneratedPageName(""), "");
  EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(LocalPathToFileUrl("/home/u/a.gif"), "file:///home/u/a.gif");
  EXPECT_EQ(LocalPathToFileUrl("img/a.gif"), "img/a.gif");
}

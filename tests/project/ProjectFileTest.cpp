// The project file: what is read from texts as users and older versions wrote them, what is
// written, and the errors that name the file.

#include <gtest/gtest.h>

#include "core/FileIO.h"
#include "project/Project.h"
#include "project/ProjectFile.h"
#include "tests/support/TempDir.h"

using namespace corvina;
using project::ParseProjectFile;
using project::ProjectFile;

namespace {

struct ParseCase {
  const char* name;
  std::string text;
  std::string projectName;
  std::string folder;
  std::vector<std::string> members;
};

class ParseProjectFileTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseProjectFileTest, ReadsHeaderAndMemberPairs) {
  const ParseCase& c = GetParam();
  const ProjectFile file = ParseProjectFile(c.text);
  EXPECT_EQ(file.Header.Name, c.projectName);
  EXPECT_EQ(file.Header.Folder, c.folder);
  std::vector<std::string> members;
  for (const auto& m : file.Members) members.push_back(m.FileName);
  EXPECT_EQ(members, c.members);
}

const std::string kSig = "Corvina Project File v1.4 (do not edit manually)";

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseProjectFileTest,
    ::testing::Values(
        ParseCase{"crlf", kSig + "\r\nSite\r\n/s/\r\na.cvd\r\nOK\r\nb.cvd\r\nOK\r\n", "Site", "/s/", {"a.cvd", "b.cvd"}},
        ParseCase{"lf_only", kSig + "\nSite\n/s/\na.cvd\nOK\n", "Site", "/s/", {"a.cvd"}},
        ParseCase{"no_final_line_end", kSig + "\r\nSite\r\n/s/\r\na.cvd\r\nOK", "Site", "/s/", {"a.cvd"}},
        ParseCase{"status_line_missing_at_end", kSig + "\r\nSite\r\n/s/\r\na.cvd\r\nOK\r\nb.cvd", "Site", "/s/",
                  {"a.cvd", "b.cvd"}},
        ParseCase{"status_not_checked", kSig + "\r\nSite\r\n/s/\r\na.cvd\r\nBAD\r\n", "Site", "/s/", {"a.cvd"}},
        ParseCase{"signature_not_checked", "anything\r\nSite\r\n/s/\r\na.cvd\r\nOK\r\n", "Site", "/s/", {"a.cvd"}},
        ParseCase{"windows_folder_kept", kSig + "\r\nSite\r\nC:\\web\\site\\\r\n", "Site", "C:\\web\\site\\", {}},
        ParseCase{"header_only", kSig + "\r\nSite\r\n/s/\r\n", "Site", "/s/", {}},
        ParseCase{"truncated_header", kSig + "\r\nSite", "Site", "", {}},
        ParseCase{"empty_file", "", "", "", {}},
        ParseCase{"empty_member_line_skipped", kSig + "\r\nSite\r\n/s/\r\n\r\nOK\r\na.cvd\r\nOK\r\n", "Site", "/s/",
                  {"a.cvd"}},
        ParseCase{"spaces_in_names", kSig + "\r\nSite A\r\n/my site/\r\nmy page.cvd\r\nOK\r\n", "Site A", "/my site/",
                  {"my page.cvd"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProjectFile, WritesSignatureHeaderAndPairsWithCrLf) {
  ProjectFile file;
  file.Header.Name = "Site A";
  file.Header.Folder = "/web/a/";
  file.Members = {{"index.cvd", "whatever"}, {"b.cvd", "OK"}};
  EXPECT_EQ(project::SerialiseProjectFile(file),
            "Corvina Project File v1.4 (do not edit manually)\r\nSite A\r\n/web/a/\r\nindex.cvd\r\nOK\r\nb.cvd\r\nOK\r\n");
}

TEST(ProjectFile, RoundTripsThroughTheDisk) {
  corvina::testing::TempDir dir;
  ProjectFile file;
  file.Header.Name = "Round";
  file.Header.Folder = dir.Path() + "/";
  file.Members = {{"a.cvd", "OK"}, {"b.cvd", "OK"}};
  ASSERT_TRUE(project::WriteProjectFile(dir.File("r.cvp"), file));
  auto back = project::ReadProjectFile(dir.File("r.cvp"));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, file);
}

TEST(ProjectFile, ErrorsNameTheFile) {
  corvina::testing::TempDir dir;
  const auto missing = project::ReadProjectFile(dir.File("none.cvp"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().file, dir.File("none.cvp"));

  (void)core::WriteFileAtomic(dir.File("bin.cvp"), std::string("VQ\0\0binary", 10));
  const auto binary = project::ReadProjectFile(dir.File("bin.cvp"));
  ASSERT_FALSE(binary);
  EXPECT_EQ(binary.error().file, dir.File("bin.cvp"));

  const auto unwritable = project::WriteProjectFile(dir.File("no/such/folder/x.cvp"), {});
  ASSERT_FALSE(unwritable);
  EXPECT_NE(unwritable.error().Message().find("x.cvp"), std::string::npos);
}

TEST(ProjectFile, RelativeOrEmptyFolderIsTakenFromTheProjectFile) {
  corvina::testing::TempDir dir;
  std::filesystem::create_directories(dir.File("pages"));
  ProjectFile file;
  file.Header.Folder = "pages";
  EXPECT_EQ(project::ProjectFromFile(file, dir.File("s.cvp")).Folder, dir.File("pages") + "/");
  file.Header.Folder = "";
  EXPECT_EQ(project::ProjectFromFile(file, dir.File("s.cvp")).Folder, dir.Path() + "/");
  file.Header.Folder = "/absolute/elsewhere/";
  EXPECT_EQ(project::ProjectFromFile(file, dir.File("s.cvp")).Folder, "/absolute/elsewhere/");
}

TEST(ProjectFile, MembersAreNotReadWhenTheFolderDoesNotExist) {
  ProjectFile file;
  file.Header.Name = "Lost";
  file.Header.Folder = "/no/such/folder/anywhere/";
  file.Members = {{"a.cvd", "OK"}};
  const project::Project p = project::ProjectFromFile(file, "/tmp/lost.cvp");
  EXPECT_EQ(p.Name, "Lost");
  EXPECT_EQ(p.Folder, "/no/such/folder/anywhere/");
  EXPECT_TRUE(p.Members.empty());
}

}  // namespace

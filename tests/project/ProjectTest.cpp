// The project manager's rules: titles, the non-member list, adding and removing, the question
// on save, Update, Copy, deleting, the caption.

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "core/FileIO.h"
#include "project/Project.h"
#include "tests/project/SiteFixture.h"

using namespace corvina;
using project::Project;

namespace {

// Checks the project manager's rules against real files in a temporary site. SiteFixture gives
// each test a fresh folder and a project whose members are index.cvd and about.cvd, in that order,
// and the tests then alter files or members before calling one rule. Several rules report members
// by their index, so that starting order matters to the expected numbers. Changed is the flag that
// adding and removing set and saving clears.
TEST(ProjectTitles, ComeFromTheHeaderWithoutCheckingTheMagic) {
  corvina::testing::SiteFixture site;
  EXPECT_EQ(project::DocumentTitle(site.Path("index.cvd")), "Home");
  EXPECT_EQ(project::DocumentTitle(site.Path("none.cvd")), "* file not available *");
  // A header with another magic still gives its title string.
  std::string header(113, '\0');
  // The byte at 4 is the length of the 9 characters placed from offset 5. The bar splits them:
  // "Odd" is the title, "b.gif" the background image. Replacing 9 bytes with 9 keeps the header at
  // 113 bytes.
  header[0] = 'X';
  header[4] = 9;
  header.replace(5, 9, "Odd|b.gif");
  (void)core::WriteFileAtomic(site.Path("odd.cvd"), header);
  EXPECT_EQ(project::DocumentTitle(site.Path("odd.cvd")), "Odd");
  EXPECT_EQ(project::ReadHeaderTitle(site.Path("odd.cvd"))->BackgroundImage, "b.gif");
}

TEST(ProjectNonMembers, ListOtherDocumentsPaddedAndSorted) {
  corvina::testing::SiteFixture site;
  site.SaveDocument("zeta.cvd", "A very long title that goes past thirty characters", [](auto&, auto&) {});
  site.SaveDocument("alpha.cvd", "Alpha", [](auto&, auto&) {});
  // With index.cvd as the only member, about.cvd joins the two new documents in the list, while
  // logo.gif stays out because it is not a document.
  site.project.Members = {{"index.cvd", "Home"}};
  const auto list = project::ListNonMembers(site.project);
  ASSERT_EQ(list.size(), 3u);
  // Titles are cut to 30 characters and a dot follows; shorter ones are filled with dots to the
  // same width, so the file names line up.
  EXPECT_EQ(list[0].Entry, "A very long title that goes pa. [ zeta.cvd ]");
  EXPECT_EQ(list[1].Entry, "About.......................... [ about.cvd ]");
  EXPECT_EQ(list[2].Entry, "Alpha.......................... [ alpha.cvd ]");
  // The file name must be recoverable from the shown entry, whatever the title was.
  for (const auto& n : list) EXPECT_EQ(project::FileNameOfEntry(n.Entry), n.FileName);
}

TEST(ProjectMembers, AddKeepsOrderSkipsDuplicatesAndMarksChanged) {
  corvina::testing::SiteFixture site;
  site.project.Members.clear();
  // "ABOUT.CVD" repeats about.cvd once case is ignored, and " index.cvd " repeats index.cvd once
  // trimmed, so four names add two members. Titles are looked up from the documents.
  EXPECT_EQ(project::AddMembers(site.project, {"about.cvd", "index.cvd", "ABOUT.CVD", " index.cvd "}), 2);
  ASSERT_EQ(site.project.Members.size(), 2u);
  EXPECT_EQ(site.project.Members[0], (project::Member{"about.cvd", "About"}));
  EXPECT_EQ(site.project.Members[1], (project::Member{"index.cvd", "Home"}));
  EXPECT_TRUE(site.project.Changed);
  site.project.Changed = false;
  // Adding nothing new must not mark the project as changed.
  EXPECT_EQ(project::AddMembers(site.project, {"index.cvd"}), 0);
  EXPECT_FALSE(site.project.Changed);
}

TEST(ProjectMembers, RemoveLeavesTheFiles) {
  corvina::testing::SiteFixture site;
  // The repeated 0 removes one member only; taking it twice would also remove about.cvd, which
  // moves up to 0. Index 7 is out of range and ignored.
  project::RemoveMembers(site.project, {0, 0, 7});
  ASSERT_EQ(site.project.Members.size(), 1u);
  EXPECT_EQ(site.project.Members[0].FileName, "about.cvd");
  EXPECT_TRUE(site.project.Changed);
  EXPECT_TRUE(core::FileExists(site.Path("index.cvd")));
}

TEST(ProjectAddOnSave, OnlyNonMembersOfTheProjectFolder) {
  corvina::testing::SiteFixture site;
  struct Case {
    const char* name;
    std::string path;
    bool offers;
  };
  // Only a file directly in the project folder is offered, and member names are compared without
  // regard to case.
  const Case cases[] = {
      {"non-member in the folder", site.Path("new.cvd"), true},
      {"member", site.Path("index.cvd"), false},
      {"member in other case", site.Path("INDEX.CVD"), false},
      {"other folder", "/elsewhere/new.cvd", false},
      {"sub folder", site.Path("sub/new.cvd"), false},
      {"untitled", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(project::OffersToAdd(site.project, c.path), c.offers) << c.name;
  EXPECT_FALSE(project::OffersToAdd(Project{}, site.Path("new.cvd"))) << "no project open";
}

TEST(ProjectUpdate, RegeneratesMissingOrOlderPagesOnly) {
  corvina::testing::SiteFixture site;
  site.SaveDocument("old.cvd", "Old", [](auto&, auto&) {});
  site.WriteBytes("old.htm", 10);
  namespace fs = std::filesystem;
  // All times are set from one value, so the result does not depend on how fast the files were
  // written.
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(site.Path("index.cvd"), now);
  fs::last_write_time(site.Path("index.htm"), now - std::chrono::hours(1));  // older than its document
  fs::last_write_time(site.Path("old.cvd"), now - std::chrono::hours(2));
  fs::last_write_time(site.Path("old.htm"), now);                             // newer: skipped
  site.project.Members.push_back({"old.cvd", "Old"});
  site.project.Members.push_back({"gone.cvd", "* file not available *"});  // no document: skipped
  // The numbers are positions in Members: index.cvd is 0 and about.cvd 1, while old.cvd at 2 and
  // gone.cvd at 3 are left out.
  EXPECT_EQ(project::MembersToUpdate(site.project), (std::vector<int>{0, 1}));
}

TEST(ProjectCopy, CopiesIntoTheFolderAndRefusesItself) {
  corvina::testing::SiteFixture site;
  corvina::testing::TempDir other;
  (void)core::WriteFileAtomic(other.File("extra.cvd"), "content");
  EXPECT_EQ(project::CopyTarget(site.project, other.File("extra.cvd")), site.Path("extra.cvd"));
  auto copied = project::CopyIntoProject(site.project, other.File("extra.cvd"));
  ASSERT_TRUE(copied);
  EXPECT_EQ(*core::ReadFile(site.Path("extra.cvd")), "content");
  // Here the source already lies in the project folder, so source and target are the same file.
  EXPECT_FALSE(project::CopyIntoProject(site.project, site.Path("index.cvd")));
  const auto missing = project::CopyIntoProject(site.project, other.File("none.cvd"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().file, other.File("none.cvd"));
}

TEST(ProjectDelete, RemovesMemberDocumentsOnly) {
  corvina::testing::SiteFixture site;
  ASSERT_TRUE(project::DeleteMemberFiles(site.project));
  EXPECT_FALSE(core::FileExists(site.Path("index.cvd")));
  EXPECT_FALSE(core::FileExists(site.Path("about.cvd")));
  EXPECT_TRUE(core::FileExists(site.Path("logo.gif")));
}

TEST(ProjectCaption, NamesFileAndProject) {
  Project p;
  // Without a path and a name the caption falls back to both untitled texts; later it shows only
  // the last part of FilePath.
  EXPECT_EQ(project::ManagerCaption(p), "Project Manager - Untitled.cvp [Untitled Project]");
  p.Name = "Site A";
  EXPECT_EQ(project::ProposedProjectFileName(p), "Site A.cvp");
  p.FilePath = "/x/Site A.cvp";
  EXPECT_EQ(project::ManagerCaption(p), "Project Manager - Site A.cvp [Site A]");
}

TEST(ProjectSave, WritesTheFileAndClearsChanged) {
  corvina::testing::SiteFixture site;
  site.project.Changed = true;
  ASSERT_TRUE(project::SaveProjectFile(site.project));
  EXPECT_FALSE(site.project.Changed);
  auto opened = project::OpenProjectFile(site.project.FilePath);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->Members, site.project.Members);
  EXPECT_EQ(opened->Folder, site.project.Folder);
  EXPECT_EQ(opened->Name, "Test Site");
  Project untitled;
  // A project without a FilePath has nowhere to be written, so saving fails.
  EXPECT_FALSE(project::SaveProjectFile(untitled));
}

}  // namespace

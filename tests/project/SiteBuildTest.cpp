// Site builds on a pool of workers, and the site check.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "core/FileIO.h"
#include "core/Paths.h"
#include "project/PageBatch.h"
#include "project/SiteBuild.h"
#include "tests/project/SiteFixture.h"

using namespace corvina;
using namespace corvina::project;

namespace {

// Outcomes stand in the order of the members, whichever worker finished first, so they can be
// checked by position. The two failing members come after the two of the fixture.
TEST(GenerateSite, AFailingDocumentIsNamedAndTheRestGoOn) {
  corvina::testing::SiteFixture site;
  site.project.Members.push_back({"broken.cvd", ""});
  site.project.Members.push_back({"later.cvd", ""});
  // Several workers may call this at the same time, so it just reads what it captures. It gets the
  // full path of the document.
  const auto outcomes = GenerateSite(site.project, 4, [&](const std::string& doc, unsigned) -> core::Result<std::string> {
    if (doc == site.Path("broken.cvd")) return core::MakeError(core::ErrorCode::BadFormat, doc, "not a Corvina document");
    // This error names no file. The outcome still begins with the document's path, so the build
    // has to fill it in; the error above brings its own, which is not repeated.
    if (doc == site.Path("later.cvd")) return core::MakeError(core::ErrorCode::ReadFailed, {}, "no such file");
    return doc + ".htm";
  });
  ASSERT_EQ(outcomes.size(), 4u);
  EXPECT_TRUE(outcomes[0].ok());
  EXPECT_EQ(outcomes[0].page, site.Path("index.cvd") + ".htm");
  EXPECT_TRUE(outcomes[1].ok());
  EXPECT_EQ(outcomes[2].error, site.Path("broken.cvd") + ": not a Corvina document");
  EXPECT_EQ(outcomes[3].error, site.Path("later.cvd") + ": no such file");
}

// The names in `folder` of the ".NAME.tmpNNNN" kind.
std::vector<std::string> Temporaries(const std::string& folder) {
  std::vector<std::string> found;
  // Looks at this folder only, not below it, and in no fixed order; callers therefore compare with
  // an empty list or use the size.
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name[0] == '.' && name.find(".tmp") != std::string::npos) found.push_back(name);
  }
  return found;
}

// The number makes each page recognisable and the filler varies its length: page 1 gets 37 extra
// characters, and page 136 gets 5032 % 5000 = 32.
std::string PageText(size_t i) { return "<HTML>page " + std::to_string(i) + std::string(i * 37 % 5000, 'x') + "</HTML>"; }

// More members than a worker's group, so that groups are committed while others are built.
TEST(BuildSite, WritesEveryPageOnAnyNumberOfWorkersAndLeavesNoTemporaries) {
  corvina::testing::TempDir dir;
  Project project;
  project.Folder = dir.File("");
  // Three full groups and five members over, so the end of the build has to commit what has not
  // filled a group.
  const size_t count = PageBatch::kGroup * 3 + 5;
  for (size_t i = 0; i < count; ++i) {
    project.Members.push_back({"p" + std::to_string(i) + ".cvd", ""});
    ASSERT_TRUE(core::WriteFileAtomic(dir.File("p" + std::to_string(i) + ".htm"), "old"));
  }
  // The rounds share one folder, so the later ones replace pages that an earlier one wrote.
  for (const unsigned threads : {1u, 2u, 8u}) {
    const auto outcomes = BuildSite(project, threads, [&](const std::string& doc, unsigned) -> core::Result<GeneratedPage> {
      // For p12.cvd this parses "12.cvd", and stoul stops at the dot, giving 12.
      const size_t i = std::stoul(core::ExtractFileName(doc).substr(1));
      if (i == 7) return core::MakeError(core::ErrorCode::BadFormat, doc, "not a Corvina document");
      // Adding the thread count gives each round other contents, so a page left over from the
      // round before cannot pass as written.
      return GeneratedPage{doc.substr(0, doc.size() - 4) + ".htm", PageText(i + threads)};
    });
    ASSERT_EQ(outcomes.size(), count);
    for (size_t i = 0; i < count; ++i) {
      const std::string page = dir.File("p" + std::to_string(i) + ".htm");
      if (i == 7) {
        EXPECT_EQ(outcomes[i].error, dir.File("p7.cvd") + ": not a Corvina document");
        EXPECT_EQ(*core::ReadFile(page), "old") << "the page of a document that failed stays as it was";
        continue;
      }
      EXPECT_TRUE(outcomes[i].ok()) << outcomes[i].error;
      EXPECT_EQ(outcomes[i].page, page);
      EXPECT_EQ(*core::ReadFile(page), PageText(i + threads)) << i << " on " << threads;
    }
    EXPECT_EQ(Temporaries(dir.File("")), std::vector<std::string>{}) << threads;
  }
}

// A page that cannot be written keeps its old content and is named; the others are written.
TEST(BuildSite, APageThatCannotBeWrittenKeepsItsOldContent) {
  corvina::testing::TempDir dir;
  Project project;
  project.Folder = dir.File("");
  for (const char* name : {"small.cvd", "huge.cvd", "folder.cvd", "nowhere.cvd"}) project.Members.push_back({name, ""});
  ASSERT_TRUE(core::WriteFileAtomic(dir.File("huge.htm"), "old huge"));
  ASSERT_TRUE(core::WriteFileAtomic(dir.File("small.htm"), "old small"));
  std::filesystem::create_directories(dir.File("folder.htm/inside"));  // a rename over it fails
  // Files may not grow beyond 64 KB for the length of the build: the huge page's write fails.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored,
  // the write returns an error that the build can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // Only the soft limit is lowered. The hard one stays as it was, so the old value can be set
  // again without privileges.
  limited.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const auto outcomes = BuildSite(project, 2, [&](const std::string& doc, unsigned) -> core::Result<GeneratedPage> {
    const std::string name = core::ExtractFileName(doc);
    if (name == "nowhere.cvd") return GeneratedPage{dir.File("no such folder/nowhere.htm"), "lost"};
    const std::string page = doc.substr(0, doc.size() - 4) + ".htm";
    // 100 KB is above the limit of 64 KB, while the other pages stay far below it.
    return GeneratedPage{page, name == "huge.cvd" ? std::string(100 * 1024, 'h') : "new " + name};
  });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // Limit and handler apply to the whole process. They are put back before the checks, since a
  // failing ASSERT leaves the function and would pass them on to later tests.
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_EQ(outcomes.size(), 4u);
  EXPECT_TRUE(outcomes[0].ok()) << outcomes[0].error;
  EXPECT_EQ(*core::ReadFile(dir.File("small.htm")), "new small.cvd");
  EXPECT_NE(outcomes[1].error.find(dir.File("huge.htm")), std::string::npos) << outcomes[1].error;
  // A failed page reports no path, so a caller cannot take it for written.
  EXPECT_EQ(outcomes[1].page, "");
  EXPECT_EQ(*core::ReadFile(dir.File("huge.htm")), "old huge");
  EXPECT_NE(outcomes[2].error.find(dir.File("folder.htm")), std::string::npos) << outcomes[2].error;
  EXPECT_TRUE(core::DirectoryExists(dir.File("folder.htm/inside")));
  // The build does not create the folder of a page; the error names the page instead.
  EXPECT_NE(outcomes[3].error.find("nowhere.htm"), std::string::npos) << outcomes[3].error;
  // Failed pages have to clear away their temporaries as well, not just those that were renamed
  // into place.
  EXPECT_EQ(Temporaries(dir.File("")), std::vector<std::string>{});
}

// A page is replaced by renaming a temporary over it, so without further care it would end up with
// the mode of the temporary.
TEST(PageBatch, KeepsThePermissionsOfTheReplacedPage) {
  corvina::testing::TempDir dir;
  const std::string page = dir.File("private.htm");
  ASSERT_TRUE(core::WriteFileAtomic(page, "old"));
  ASSERT_EQ(::chmod(page.c_str(), 0600), 0);
  PageBatch batch(1);
  // The arguments are the worker, a tag for the page, its path and its text. Success here does not
  // yet mean that the page is in place; Finish reports what failed, and an empty result means that
  // nothing did.
  ASSERT_TRUE(batch.Add(0, 0, page, "new"));
  EXPECT_TRUE(batch.Finish().empty());
  struct stat st {};
  ASSERT_EQ(::stat(page.c_str(), &st), 0);
  // The wider mask takes in the set-id and sticky bits, so the test also notices if one of them
  // were added.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(*core::ReadFile(page), "new");
}

// A temporary nobody holds was left by a writer that was killed; one held is another
// writer's, still at work.
TEST(PageBatch, RemovesTemporariesLeftByAKilledWriterOnly) {
  corvina::testing::TempDir dir;
  ASSERT_TRUE(core::WriteFileAtomic(dir.File(".a.htm.tmp123"), "left behind"));
  ASSERT_TRUE(core::WriteFileAtomic(dir.File(".b.htm.tmp456"), "being written"));
  ASSERT_TRUE(core::WriteFileAtomic(dir.File(".c.htm.tmp789"), "not ours to judge"));
  const int held = ::open(dir.File(".b.htm.tmp456").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  // A flock belongs to the open file and not to the process, so this lock holds off the batch
  // although both run in the same test. It has to last until Finish has returned.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  PageBatch batch(2);
  ASSERT_TRUE(batch.Add(0, 0, dir.File("a.htm"), "a"));
  ASSERT_TRUE(batch.Add(1, 1, dir.File("b.htm"), "b"));
  EXPECT_TRUE(batch.Finish().empty());
  ::close(held);
  // .a is unlocked and belongs to a page of this batch, so it goes. .b is locked and stays, though
  // b.htm itself is still written. .c is unlocked too, but no c.htm is being written.
  EXPECT_FALSE(core::FileExists(dir.File(".a.htm.tmp123")));
  EXPECT_TRUE(core::FileExists(dir.File(".b.htm.tmp456")));
  EXPECT_TRUE(core::FileExists(dir.File(".c.htm.tmp789"))) << "only the temporaries of the pages written";
  EXPECT_EQ(*core::ReadFile(dir.File("a.htm")), "a");
  EXPECT_EQ(*core::ReadFile(dir.File("b.htm")), "b");
}

// Pages waiting for their commit hold a file open each: many workers hold fewer each.
TEST(PageBatch, ManyWorkersKeepFewFilesOpen) {
  corvina::testing::TempDir dir;
  constexpr unsigned kWorkers = 16;
  PageBatch batch(kWorkers);
  // Each worker stops one page short of a full group, so a full group never triggers a commit. The
  // number of open files stays within bounds only if groups are committed earlier when there are
  // many workers.
  for (unsigned w = 0; w < kWorkers; ++w)
    for (size_t i = 0; i < PageBatch::kGroup - 1; ++i) {
      // Gives each page its own number across the workers: worker 1 starts at kGroup - 1, just
      // after the last page of worker 0.
      const size_t tag = w * (PageBatch::kGroup - 1) + i;
      ASSERT_TRUE(batch.Add(w, tag, dir.File("p" + std::to_string(tag) + ".htm"), "page"));
    }
  EXPECT_LE(Temporaries(dir.File("")).size(), PageBatch::kMaxOpen);
  EXPECT_TRUE(batch.Finish().empty());
  EXPECT_EQ(Temporaries(dir.File("")), std::vector<std::string>{});
  EXPECT_EQ(*core::ReadFile(dir.File("p0.htm")), "page");
}

// Leaving the inner block destroys the batch without Finish. The destructor has to remove the
// temporaries and must not commit them, so a.htm keeps its text and b.htm never appears.
TEST(PageBatch, ABatchAbandonedBeforeItsCommitKeepsTheOldPages) {
  corvina::testing::TempDir dir;
  ASSERT_TRUE(core::WriteFileAtomic(dir.File("a.htm"), "old"));
  {
    PageBatch batch(1);
    ASSERT_TRUE(batch.Add(0, 0, dir.File("a.htm"), "new"));
    ASSERT_TRUE(batch.Add(0, 1, dir.File("b.htm"), "new"));
    // Shows that both pages were really waiting at this point; otherwise the checks after the
    // block would prove nothing about abandoning them.
    EXPECT_EQ(Temporaries(dir.File("")).size(), 2u);
  }
  EXPECT_EQ(*core::ReadFile(dir.File("a.htm")), "old");
  EXPECT_FALSE(core::FileExists(dir.File("b.htm")));
  EXPECT_EQ(Temporaries(dir.File("")), std::vector<std::string>{});
}

TEST(CheckSite, ReportsOfTheSmallSite) {
  corvina::testing::SiteFixture site;
  const SiteCheck check = CheckSite(site.project);
  // A link to an anchor that does not exist is reported like a missing file, under its own text
  // with the "#". about.htm is listed because its page has not been generated, which the next
  // check reports by document.
  EXPECT_EQ(check.missingFiles, (std::vector<std::string>{"about.htm", "#nowhere", "gone.htm", "missing.gif"}));
  EXPECT_EQ(check.pagesNotGenerated, (std::vector<std::string>{"about.cvd"}));
  EXPECT_EQ(check.unusedFiles, (std::vector<std::string>{"orphan.gif"}));
  EXPECT_EQ(check.imagesWithoutAlt, (std::vector<std::string>{"index.cvd: missing.gif"}));
  ASSERT_EQ(check.pages.size(), 2u);
  EXPECT_EQ(check.pages[0].totalBytes, 3300);
  EXPECT_EQ(check.pages[0].title, "Home");
  EXPECT_FALSE(check.pages[0].linksNowhere);
  EXPECT_EQ(check.totalBytes, 8300);
  EXPECT_TRUE(check.failed());

  // The text gives each list a heading with its count and then one entry per line, indented by two
  // blanks. The searches include the heading, so an entry in the wrong list would not match.
  const std::string text = SiteCheckText(check);
  EXPECT_NE(text.find("Missing files (4):\n  about.htm\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Unused files (1):\n  orphan.gif\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Images without alternative text (1):\n  index.cvd: missing.gif\n"), std::string::npos) << text;
  const std::string json = SiteCheckJson(check);
  EXPECT_NE(json.find("\"missingFiles\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"totalBytes\": 8300"), std::string::npos) << json;
}

// Anchors within the page do not count as references, which makes the page a dead end. That is a
// remark and not a failure: failed() stays false.
TEST(CheckSite, APageWithOnlyAnchorsReferencesNothing) {
  corvina::testing::SiteFixture site;
  site.SaveDocument("dead.cvd", "Dead end", [](corvina::testing::DocumentBuilder& b, core::Document&) {
    const int t = b.Add(core::KindText, core::SubCustomHTML, {10, 10, 100, 100}, "abc");
    // The target is written #TOP and the link #top. They have to match regardless of case, or the
    // link would be reported as missing and the check would fail.
    b.Target({10, 120, 30, 140}, "#TOP");
    b.Link(t, 0, 2, "#top");
  });
  // Replaces the members of the fixture, so this document is the only page checked.
  site.project.Members = {{"dead.cvd", "Dead end"}};
  const SiteCheck check = CheckSite(site.project);
  ASSERT_EQ(check.pages.size(), 1u);
  EXPECT_TRUE(check.pages[0].linksNowhere);
  EXPECT_FALSE(check.failed());
  EXPECT_NE(SiteCheckText(check).find("Pages that reference nothing (1):\n  dead.cvd\n"), std::string::npos);
}

}  // namespace

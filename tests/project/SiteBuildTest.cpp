// Site builds on a pool of workers, and the site check.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "core/FileIO.h"
#include "project/SiteBuild.h"
#include "project/ThreadPool.h"
#include "tests/project/SiteFixture.h"

using namespace corvina;
using namespace corvina::project;

namespace {

TEST(ThreadPool, RunsEveryJobOnceOnTheWorkersAsked) {
  for (const unsigned threads : {1u, 2u, 4u, 8u}) {
    std::vector<std::atomic<int>> runs(100);
    std::mutex m;
    std::set<std::thread::id> ids;
    std::atomic<unsigned> maxWorker{0};
    ParallelFor(runs.size(), threads, [&](size_t i, unsigned worker) {
      runs[i]++;
      unsigned seen = maxWorker.load();
      while (worker > seen && !maxWorker.compare_exchange_weak(seen, worker)) {
      }
      std::lock_guard lock(m);
      ids.insert(std::this_thread::get_id());
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    });
    for (auto& r : runs) EXPECT_EQ(r.load(), 1) << threads;
    EXPECT_LT(maxWorker.load(), threads);
    EXPECT_LE(ids.size(), threads);
    if (threads > 1) {
      EXPECT_GT(ids.size(), 1u) << "the jobs were spread over workers";
    }
  }
  ParallelFor(0, 4, [](size_t, unsigned) { FAIL() << "no jobs"; });
}

TEST(GenerateSite, AFailingDocumentIsNamedAndTheRestGoOn) {
  corvina::testing::SiteFixture site;
  site.project.Members.push_back({"broken.cvd", ""});
  site.project.Members.push_back({"later.cvd", ""});
  const auto outcomes = GenerateSite(site.project, 4, [&](const std::string& doc, unsigned) -> core::Result<std::string> {
    if (doc == site.Path("broken.cvd")) return core::MakeError(core::ErrorCode::BadFormat, doc, "not a Corvina document");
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

TEST(CheckSite, ReportsOfTheSmallSite) {
  corvina::testing::SiteFixture site;
  const SiteCheck check = CheckSite(site.project);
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

  const std::string text = SiteCheckText(check);
  EXPECT_NE(text.find("Missing files (4):\n  about.htm\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Unused files (1):\n  orphan.gif\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Images without alternative text (1):\n  index.cvd: missing.gif\n"), std::string::npos) << text;
  const std::string json = SiteCheckJson(check);
  EXPECT_NE(json.find("\"missingFiles\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"totalBytes\": 8300"), std::string::npos) << json;
}

TEST(CheckSite, APageWithOnlyAnchorsReferencesNothing) {
  corvina::testing::SiteFixture site;
  site.SaveDocument("dead.cvd", "Dead end", [](corvina::testing::DocumentBuilder& b, core::Document&) {
    const int t = b.Add(core::KindText, core::SubCustomHTML, {10, 10, 100, 100}, "abc");
    b.Target({10, 120, 30, 140}, "#TOP");
    b.Link(t, 0, 2, "#top");
  });
  site.project.Members = {{"dead.cvd", "Dead end"}};
  const SiteCheck check = CheckSite(site.project);
  ASSERT_EQ(check.pages.size(), 1u);
  EXPECT_TRUE(check.pages[0].linksNowhere);
  EXPECT_FALSE(check.failed());
  EXPECT_NE(SiteCheckText(check).find("Pages that reference nothing (1):\n  dead.cvd\n"), std::string::npos);
}

}  // namespace

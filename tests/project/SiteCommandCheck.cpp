// `corvina generate PROJECT` and `corvina check PROJECT` run as processes on real projects.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/FileIO.h"
#include "project/Project.h"
#include "tests/project/SiteFixture.h"

using namespace corvina;

namespace {

// These tests start the real program as a child process and judge it by its exit status, its two
// output streams and the files it leaves on disk. The runner collects both streams through pipes,
// then waits for the child, so a finished run has its whole output and its files in place. Most
// tests work on a private copy of the sample site, which lets them delete or break files freely.
// The statuses expected here are 0 for success, 1 when the project has a problem and 2 for wrong
// arguments.
struct ProcessRun {
  int status = -1;
  std::string out, err;
};

// Reads until end of file or an error and takes over the descriptor by closing it. End of file
// comes only when no process holds the write end, so the caller must close its own copy first or
// this waits forever.
std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

// Runs the program with the arguments (no shell); settings and home in `home`.
ProcessRun Corvina(const std::vector<std::string>& args, const std::string& home) {
  // In each pair, index 0 is the end to read from and index 1 the end to write to.
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t pid = ::fork();
  // The child must never return into the test program, or the tests would go on running twice. It
  // either becomes the new program or leaves with 127, so a status of 127 points to a program that
  // could not be started.
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]);
    ::close(err[0]);
    ::setenv("CORVINA_CONFIG", (home + "/corvina.ini").c_str(), 1);
    ::setenv("CORVINA_HOME", home.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<std::string> all{CORVINA_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers refer to the strings in `all`, so that vector must be complete before this loop
    // and stay unchanged until the exec. The closing null pointer marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(CORVINA_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  ProcessRun run;
  run.err = Drain(err[0]);  // small outputs: reading one pipe after the other cannot block
  run.out = Drain(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status; -1 keeps a crash apart from every status the
  // program can return itself.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The shipped sample site (rich text, images, a sound, links) copied into a fresh folder, with
// a broken document added as a member.
struct SampleProject {
  // Must stay the first member: the three paths below are initialised from it, and members are
  // initialised in the order they are declared.
  corvina::testing::TempDir dir;
  std::string home = dir.File("home");
  std::string site = dir.File("site");
  std::string cvp = dir.File("site/sample project.cvp");
  SampleProject() {
    std::filesystem::create_directories(home);
    // The copy creates `site` and takes the files directly in the sample folder; without the
    // recursive option, subfolders are left behind.
    std::filesystem::copy(std::string(CORVINA_SOURCE_DATA_DIR) + "/samples", site);
  }
  void AddBrokenMember() {
    (void)core::WriteFileAtomic(site + "/broken.cvd", "this is not a document");
    auto p = project::OpenProjectFile(cvp);
    // Second place puts the broken document between good ones, so a run that gave up at the first
    // failure would leave a later page unwritten.
    p->Members.insert(p->Members.begin() + 1, {"broken.cvd", ""});
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_TRUE(project::SaveProjectFile(*p));
  }
};

TEST(GenerateProjectCommand, WritesEveryPageAndTheSameOnAnyNumberOfThreads) {
  SampleProject sample;
  const ProcessRun one = Corvina({"generate", "--threads", "1", sample.cvp}, sample.home);
  ASSERT_EQ(one.status, 0) << one.err;
  // The program prints the full path of each page, one per line, welcome before about.
  EXPECT_EQ(one.out, sample.site + "/welcome.htm\n" + sample.site + "/about.htm\n");
  const std::string welcome = *core::ReadFile(sample.site + "/welcome.htm");
  const std::string about = *core::ReadFile(sample.site + "/about.htm");
  EXPECT_NE(welcome.find("<TABLE"), std::string::npos);
  // The pages of the single-thread run are the reference. They are removed before each further
  // run, as a leftover page would compare equal even if nothing had been written.
  for (const char* threads : {"2", "4"}) {
    (void)core::RemoveFile(sample.site + "/welcome.htm");
    (void)core::RemoveFile(sample.site + "/about.htm");
    const ProcessRun many = Corvina({"generate", "--threads", threads, sample.cvp}, sample.home);
    ASSERT_EQ(many.status, 0) << many.err;
    EXPECT_EQ(*core::ReadFile(sample.site + "/welcome.htm"), welcome) << threads << " threads";
    EXPECT_EQ(*core::ReadFile(sample.site + "/about.htm"), about) << threads << " threads";
  }
}

TEST(GenerateProjectCommand, ABrokenDocumentIsNamedAndTheOthersAreStillWritten) {
  SampleProject sample;
  sample.AddBrokenMember();
  const ProcessRun run = Corvina({"generate", sample.cvp}, sample.home);
  // One bad document makes the whole run fail with 1, although the other pages are produced.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(sample.site + "/broken.cvd"), std::string::npos) << run.err;
  EXPECT_TRUE(core::FileExists(sample.site + "/welcome.htm"));
  EXPECT_TRUE(core::FileExists(sample.site + "/about.htm"));
  EXPECT_FALSE(core::FileExists(sample.site + "/broken.htm"));
}

TEST(GenerateProjectCommand, AnUnreadableProjectIsNamed) {
  SampleProject sample;
  const ProcessRun run = Corvina({"generate", sample.dir.File("none.cvp")}, sample.home);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("none.cvp"), std::string::npos) << run.err;
  // A thread count that is not a number is an argument error, hence 2 rather than 1, even though
  // the project itself is fine.
  EXPECT_EQ(Corvina({"generate", "--threads", "zero", sample.cvp}, sample.home).status, 2);
}

TEST(CheckCommand, ASoundSitePassesAndAMissingPictureFails) {
  SampleProject sample;
  ASSERT_EQ(Corvina({"generate", sample.cvp}, sample.home).status, 0);
  const ProcessRun sound = Corvina({"check", sample.cvp}, sample.home);
  EXPECT_EQ(sound.status, 0) << sound.out << sound.err;
  EXPECT_NE(sound.out.find("Missing files (0):"), std::string::npos) << sound.out;
  // An unused file is reported but does not fail the check: the status above is still 0.
  EXPECT_NE(sound.out.find("Unused files (1):\n  starter.cvt\n"), std::string::npos) << sound.out;
  EXPECT_NE(sound.out.find("welcome.cvd"), std::string::npos) << sound.out;

  (void)core::RemoveFile(sample.site + "/logo.gif");
  const ProcessRun broken = Corvina({"check", sample.cvp}, sample.home);
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.out.find("  logo.gif\n"), std::string::npos) << broken.out;
}

TEST(CheckCommand, JsonForScripts) {
  corvina::testing::SiteFixture site;
  ASSERT_TRUE(project::SaveProjectFile(site.project));
  const ProcessRun run = Corvina({"check", "--json", site.project.FilePath}, site.Path("."));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.front(), '{');
  // The total is 2000 + 300 + 1000 + 5000 = 8300 bytes: the generated page, the background, the
  // logo and the sound. The missing picture adds nothing, and the orphan and the backup are not
  // counted.
  for (const char* key : {"\"missingFiles\"", "\"missing.gif\"", "\"unusedFiles\"", "\"orphan.gif\"",
                          "\"imagesWithoutAltText\"", "\"totalBytes\": 8300", "\"referencesNothing\": false"})
    EXPECT_NE(run.out.find(key), std::string::npos) << key << "\n" << run.out;
  EXPECT_EQ(Corvina({"check"}, site.Path(".")).status, 2);
}

}  // namespace

// `corvina generate FILE...` run as a process: the page it writes, what it prints, and its
// exit status when a document cannot be read or a page cannot be written.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/TextMeasurer.h"
#include "generate/PageOptions.h"
#include "generate/PageWriter.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"
#include "text/RichText.h"
#include "text/Rtf.h"

using namespace corvina;

namespace {

// What a finished run left behind. The status stays -1 when the pipes could not be made, and is
// also -1 when the program was ended by a signal.
struct ProcessRun {
  int status = -1;
  std::string out, err;
};

// Reads to the end of the pipe and closes it, so the caller must not use `fd` again. The end comes
// only when no process holds the write side open, which is why the parent closes its own copies
// first.
std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

// Runs the program with the arguments (no shell) and the settings file `config`.
ProcessRun Corvina(const std::vector<std::string>& args, const std::string& config, const std::string& home) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]);
    ::close(err[0]);
    ::setenv("CORVINA_CONFIG", config.c_str(), 1);
    ::setenv("CORVINA_HOME", home.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // By convention the first argument is the program itself, so the command name comes second.
    std::vector<std::string> all{CORVINA_BINARY, "generate"};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers refer to the strings in `all`, which must therefore be complete before they are
    // taken. execv needs the null pointer at the end.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(CORVINA_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  // Output is drained before waiting: a child that fills a pipe blocks until someone reads, and
  // waiting for it first could then hang. A program that cannot be started shows up as status 127.
  ProcessRun run;
  run.out = Drain(out[0]);
  run.err = Drain(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Gives each test its own folder, and runs the program with a settings file and home inside it.
// The settings file exists only if the test writes it.
class GenerateCommand : public ::testing::Test {
 protected:
  // A page whose HTML does not depend on font metrics (no form elements, no rich text).
  std::string SaveDocument(const std::string& name) {
    core::Document doc;
    corvina::testing::DocumentBuilder build(doc);
    build.Rule({100, 50, 300, 150});
    build.Image({20, 200, 120, 260}, "pic.gif|Pic");
    build.Add(core::KindText, core::SubCustomHTML, {200, 200, 400, 300}, "<I>custom</I>");
    const std::string path = dir.File(name);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
    // a string.
    EXPECT_TRUE(core::WriteFileAtomic(path, core::EncodeDocument(doc.Contents())));
    return path;
  }
  // The page as the library writes it for the document with the given options.
  std::string ExpectedPage(const std::string& path, generate::PageOptions o) {
    // Reads the document back from the file, so that the library starts from the same bytes as the
    // program. The page is written without a text emitter, which suits only documents like those
    // SaveDocument makes.
    core::Document doc;
    doc.ReplaceContents(core::DecodeDocument(*core::ReadFile(path))->Contents);
    doc.SetDocumentFileName(path);
    o.Measurer = &measurer;
    o.Paths.DocumentFileName = path;
    o.Paths.CurrentFolder = dir.Path() + "/";
    const generate::LayoutGrid grid =
        generate::BuildLayoutGrid(generate::WorkingAreas(doc), generate::LayoutInputFor(doc, o));
    return generate::WritePageHTML(doc, grid, o, nullptr);
  }

  // Members are initialised in the order declared, so `dir` must stay above the two paths made
  // from it.
  corvina::testing::TempDir dir;
  const std::string config = dir.File("corvina.ini");
  const std::string home = dir.File("home");
  core::FixedWidthMeasurer measurer;
};

}  // namespace

// The settings written to the file must match the options set by hand below. The second name has
// two dots and shows that only the last extension is replaced: "second.v2.cvd" gives
// "second.v2.htm".
TEST_F(GenerateCommand, WritesEachPageAndPrintsWhere) {
  const std::string first = SaveDocument("first.cvd");
  const std::string second = SaveDocument("second.v2.cvd");
  ASSERT_TRUE(core::WriteFileAtomic(config, "[Config]\nLF only=Yes\nLayout=2\nSize-In-ALT=No\n"));
  const ProcessRun run = Corvina({first, second}, config, home);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, dir.File("first.htm") + "\n" + dir.File("second.v2.htm") + "\n");
  generate::PageOptions o;
  o.LineBreak = "\n";
  o.Layout = 2;
  o.SizeInAlt = false;
  EXPECT_EQ(*core::ReadFile(dir.File("first.htm")), ExpectedPage(first, o)) << "the settings file's options apply";
  EXPECT_EQ(*core::ReadFile(dir.File("second.v2.htm")), ExpectedPage(second, o));
}

// The good document comes last, so its page proves that three failures before it did not stop the
// run. The exit status is still 1, and standard output names only the page that was written.
TEST_F(GenerateCommand, FailuresAreNamedAndTheOthersStillRun) {
  const std::string good = SaveDocument("good.cvd");
  ASSERT_TRUE(core::WriteFileAtomic(dir.File("junk.cvd"), "this is not a document"));
  const std::string blocked = SaveDocument("blocked.cvd");
  ASSERT_TRUE(core::CreateDirectories(dir.File("blocked.htm/x")));  // the page cannot replace a folder
  const ProcessRun run = Corvina({dir.File("missing.cvd"), dir.File("junk.cvd"), blocked, good}, config, home);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(dir.File("missing.cvd") + ": no such file"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(dir.File("junk.cvd") + ": not a Corvina document"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(dir.File("blocked.htm")), std::string::npos) << run.err;
  EXPECT_EQ(run.out, dir.File("good.htm") + "\n");
  EXPECT_TRUE(core::FileExists(dir.File("good.htm")));
}

// Wrong usage has a status of its own, 2, apart from the 1 for documents that failed.
TEST_F(GenerateCommand, WithoutFilesItShowsItsUsage) {
  const ProcessRun run = Corvina({}, config, home);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("usage: corvina generate FILE..."), std::string::npos);
}

// Both areas hold the same six lines. The second is 450 - 420 = 30 pixels high and shows one, so
// the warning counts 5. A warning leaves the exit status at 0 and the page is still written.
TEST_F(GenerateCommand, WarnsOfTextAreasWhoseTextIsCut) {
  core::Document doc;
  corvina::testing::DocumentBuilder build(doc);
  text::RichText lines = text::PlainRichText("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix");
  build.Text({10, 10, 300, 400}, text::WriteRtf(lines));  // room for every line
  build.Text({10, 420, 300, 450}, text::WriteRtf(lines));  // room for one line
  const std::string path = dir.File("cut.cvd");
  ASSERT_TRUE(core::WriteFileAtomic(path, core::EncodeDocument(doc.Contents())));
  const ProcessRun run = Corvina({path}, config, home);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, dir.File("cut.htm") + "\n");
  EXPECT_NE(run.err.find("warning: " + path + ": text area 2: 5 lines do not fit"), std::string::npos) << run.err;
  // The first area has room for its text, so it must not be mentioned.
  EXPECT_EQ(run.err.find("text area 1"), std::string::npos) << run.err;
}

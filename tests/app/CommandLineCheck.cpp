// `corvina ...` run as a process, with an environment of the test's own: what each command
// says and how it ends when its input is not what it expects.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"

using namespace corvina;
namespace fs = std::filesystem;

namespace {

struct ProcessRun {
  int status = -1;
  std::string out, err;
};

std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

// What the child's environment changes: values set, and names removed (an empty value).
using Environment = std::map<std::string, std::optional<std::string>>;

class CommandLine : public ::testing::Test {
 protected:
  // Starts the program with the arguments (no shell) in the test's folder; output to pipes
  // when `out` and `err` are given, else nowhere.
  pid_t Start(const std::vector<std::string>& args, const Environment& env, int* out = nullptr, int* err = nullptr) {
    int o[2] = {-1, -1}, e[2] = {-1, -1};
    if (out && (::pipe(o) != 0 || ::pipe(e) != 0)) return -1;
    const pid_t pid = ::fork();
    if (pid != 0) {
      if (out) {
        ::close(o[1]);
        ::close(e[1]);
        *out = o[0];
        *err = e[0];
      }
      return pid;
    }
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(out ? o[1] : null, 1);
    ::dup2(out ? e[1] : null, 2);
    ::dup2(null, 0);
    if (::chdir(dir.Path().c_str()) != 0) ::_exit(126);
    ::setenv("CORVINA_CONFIG", config.c_str(), 1);
    ::setenv("CORVINA_HOME", home.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const auto& [name, value] : env) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    std::vector<std::string> all{CORVINA_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(CORVINA_BINARY, argv.data());
    ::_exit(127);
  }

  static int Wait(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  ProcessRun Run(const std::vector<std::string>& args, const Environment& env = {}) {
    int out = -1, err = -1;
    const pid_t pid = Start(args, env, &out, &err);
    ProcessRun run;
    // Each pipe is drained in turn: the outputs of these runs are small.
    run.out = Drain(out);
    run.err = Drain(err);
    run.status = Wait(pid);
    return run;
  }

  // A page whose HTML needs no fonts: rules and an image, the image linked.
  std::string SaveDocument(const std::string& name) {
    core::Document doc;
    corvina::testing::DocumentBuilder build(doc);
    build.Rule({100, 50, 300, 150});
    build.Rule({100, 200, 300, 250});
    const int image = build.Image({20, 300, 120, 360}, "pic.gif|Pic");
    build.Link(image, 0, 0, "next.htm||");
    const std::string path = dir.File(name);
    EXPECT_TRUE(core::WriteFileAtomic(path, core::EncodeDocument(doc.Contents())));
    return path;
  }

  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  corvina::testing::TempDir dir;
  const std::string config = dir.File("corvina.ini");
  const std::string home = dir.File("home");
};

}  // namespace

// A word that names no command (`corvina verify site.cvp`) started the designer with the word
// as a file.
TEST_F(CommandLine, AnUnknownCommandExitsWithTheCommandList) {
  const struct {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"a word and a file", {"verify", "site.cvp"}},
      {"an unknown option", {"--frobnicate"}},
  };
  for (const auto& c : cases) {
    const ProcessRun run = Run(c.args, {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
    EXPECT_EQ(run.status, 2) << c.name << "\n" << run.err;
    EXPECT_TRUE(Has(run.err, "unknown command \"" + c.args[0] + "\"")) << c.name << "\n" << run.err;
    EXPECT_TRUE(Has(run.err, "  generate ") && Has(run.err, "  optimize ")) << c.name << ": the commands are listed";
  }
}

// Without a display Qt aborted inside the designer (exit 134).
TEST_F(CommandLine, TheDesignerWithoutADisplayExitsWithOneLine) {
  const Environment noDisplay{{"QT_QPA_PLATFORM", std::nullopt}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
  const std::string page = SaveDocument("page.cvd");
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {page}, {"--", page}}) {
    const ProcessRun run = Run(args, noDisplay);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Has(run.err, "corvina: no display")) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  const ProcessRun x = Run({page}, {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", std::nullopt}});
  EXPECT_EQ(x.status, 1) << "the X platform asked for, and no X display: " << x.err;
}

// `generate DIR` said "no such file" where `info` said it is a folder.
TEST_F(CommandLine, GenerateAndInfoSayAFolderIsAFolder) {
  ASSERT_TRUE(core::CreateDirectories(dir.File("site.cvd")));
  for (const char* command : {"generate", "info"}) {
    const ProcessRun run = Run({command, dir.File("site.cvd")});
    EXPECT_EQ(run.status, 1) << command;
    EXPECT_TRUE(Has(run.err, dir.File("site.cvd") + " is a folder") || Has(run.err, dir.File("site.cvd") + ": is a folder"))
        << command << ": " << run.err;
  }
}

// `corvina generate 'back\slash.cvd'` generated "back/slash.cvd".
TEST_F(CommandLine, ABackSlashInACommandLinePathIsPartOfTheName) {
  const std::string wanted = SaveDocument("back\\slash.cvd");
  ASSERT_TRUE(core::CreateDirectories(dir.File("back")));
  ASSERT_TRUE(core::WriteFileAtomic(dir.File("back/slash.cvd"), "not this one"));
  const ProcessRun run = Run({"generate", "back\\slash.cvd"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, dir.File("back\\slash.htm") + "\n");
  EXPECT_TRUE(core::FileExists(dir.File("back\\slash.htm")));
  EXPECT_FALSE(core::FileExists(dir.File("back/slash.htm")));
}

// A truncated document gave an empty page with a stray </TABLE> and exit status 0.
TEST_F(CommandLine, GenerateRefusesADocumentThatLostAreas) {
  const std::string bytes = *core::ReadFile(SaveDocument("full.cvd"));
  ASSERT_TRUE(core::WriteFileAtomic(dir.File("cut.cvd"), bytes.substr(0, core::kHeaderSize + 3 * core::kAreaRecordSize + 5)));
  const ProcessRun cut = Run({"generate", dir.File("cut.cvd")});
  EXPECT_EQ(cut.status, 1);
  EXPECT_TRUE(Has(cut.err, dir.File("cut.cvd") + ": damaged: only 2 of 3 areas could be read")) << cut.err;
  EXPECT_FALSE(core::FileExists(dir.File("cut.htm"))) << "no page of part of a document";

  // Every area read, the link cut off: the page is written, with a warning.
  ASSERT_TRUE(core::WriteFileAtomic(dir.File("nolink.cvd"), bytes.substr(0, bytes.size() - 20)));
  const ProcessRun links = Run({"generate", dir.File("nolink.cvd")});
  EXPECT_EQ(links.status, 0) << links.err;
  EXPECT_TRUE(Has(links.err, "nolink.cvd: damaged: all areas could be read")) << links.err;
  EXPECT_EQ(links.out, dir.File("nolink.htm") + "\n");
}

// `mkdir cfg.ini; CORVINA_CONFIG=cfg.ini corvina generate doc.cvd` wrote the page with
// default options and exited 0.
TEST_F(CommandLine, GenerateFailsWhenTheSettingsCannotBeRead) {
  const std::string doc = SaveDocument("doc.cvd");
  ASSERT_TRUE(core::CreateDirectories(dir.File("cfg.ini")));
  const ProcessRun run = Run({"generate", doc}, {{"CORVINA_CONFIG", dir.File("cfg.ini")}});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.err, "Cannot create key: " + dir.File("cfg.ini"))) << run.err;
  EXPECT_TRUE(Has(run.err, "is a folder")) << run.err;
  EXPECT_FALSE(core::FileExists(dir.File("doc.htm")));
}

// `corvina info /dev/zero` grew to gigabytes; a FIFO blocked for ever.
TEST_F(CommandLine, DevicesAndPipesAreRefusedWithoutReadingThem) {
  const std::string fifo = dir.File("pipe.cvd");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {"info of an endless device", {"info", "/dev/zero"}, "/dev/zero: is a device"},
      {"optimize of an endless device", {"optimize", "/dev/zero", dir.File("o.jpg")}, "/dev/zero: is a device"},
      {"info of a pipe", {"info", fifo}, fifo + ": is a pipe"},
      {"generate of a pipe", {"generate", fifo}, fifo + " is a pipe"},
  };
  ::alarm(60);  // a run that blocks fails the test instead of hanging it
  for (const auto& c : cases) {
    const ProcessRun run = Run(c.args);
    EXPECT_EQ(run.status, 1) << c.name << "\n" << run.err;
    EXPECT_TRUE(Has(run.err, c.says)) << c.name << "\n" << run.err;
  }
  ::alarm(0);
}

// Four runs at once shared "~$$$.jpg": some wrote another run's picture, others failed.
TEST_F(CommandLine, OptimizeRunsSideBySideEachWriteTheirOwnPicture) {
  const std::string photo = std::string(CORVINA_PICTURES) + "/photo.jpg";
  const std::string drawing = std::string(CORVINA_PICTURES) + "/drawing.bmp";
  const struct {
    std::string in, size, out;
  } jobs[] = {{photo, "24x16", "a.jpg"}, {photo, "40x30", "b.jpg"}, {drawing, "20x15", "c.gif"}, {drawing, "30x20", "d.jpg"}};
  // Each picture as a run alone writes it.
  std::vector<std::string> expected;
  for (const auto& j : jobs) {
    const ProcessRun run = Run({"optimize", j.in, dir.File("alone-" + j.out), "--size", j.size});
    ASSERT_EQ(run.status, 0) << run.err;
    expected.push_back(core::ReadFile(dir.File("alone-" + j.out)).value_or(""));
  }
  for (int round = 0; round < 15; ++round) {
    std::vector<pid_t> pids;
    std::vector<int> outs(std::size(jobs)), errs(std::size(jobs));
    for (size_t k = 0; k < std::size(jobs); ++k)
      pids.push_back(Start({"optimize", jobs[k].in, dir.File(jobs[k].out), "--size", jobs[k].size}, {}, &outs[k], &errs[k]));
    for (size_t k = 0; k < pids.size(); ++k) {
      (void)Drain(outs[k]);
      const std::string err = Drain(errs[k]);
      ASSERT_EQ(Wait(pids[k]), 0) << "round " << round << ", " << jobs[k].out << ": " << err;
      ASSERT_EQ(core::ReadFile(dir.File(jobs[k].out)).value_or(""), expected[k]) << "round " << round << ", " << jobs[k].out;
    }
  }
  for (const auto& e : fs::directory_iterator(home))
    EXPECT_NE(e.path().filename().string().substr(0, 4), "~$$$") << "left behind: " << e.path();
}

// A killed make-sample left its settings folder in the temporary folder for ever.
TEST_F(CommandLine, MakeSampleLeavesNoSettingsFolderBehind) {
  const std::string tmp = dir.File("tmp");
  ASSERT_TRUE(core::CreateDirectories(tmp + "/corvina-sample-abandoned"));
  ASSERT_TRUE(core::WriteFileAtomic(tmp + "/corvina-sample-abandoned/owner.lock", ""));
  ASSERT_TRUE(core::CreateDirectories(tmp + "/corvina-sample-running"));
  ASSERT_TRUE(core::WriteFileAtomic(tmp + "/corvina-sample-running/owner.lock", ""));
  ASSERT_TRUE(core::CreateDirectories(tmp + "/corvina-sample-not-ours"));
  const int held = ::open((tmp + "/corvina-sample-running/owner.lock").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);  // a run still at work

  const ProcessRun run = Run({"make-sample", dir.File("site")}, {{"TMPDIR", tmp}});
  ::close(held);
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(tmp)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"corvina-sample-not-ours", "corvina-sample-running"}))
      << "the abandoned folder and the run's own are gone";
}

// "--" ends the options of every command: a file after it may look like an option.
TEST_F(CommandLine, ADoubleDashEndsTheOptionsOfEveryCommand) {
  const std::string page = SaveDocument("--page.cvd");
  const ProcessRun info = Run({"info", "--", "--page.cvd"});
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_TRUE(Has(info.out, "\"areas\"")) << info.out;
  const ProcessRun generate = Run({"generate", "--", "--page.cvd"});
  EXPECT_EQ(generate.status, 0) << generate.err;
  EXPECT_EQ(generate.out, dir.File("--page.htm") + "\n");
  const ProcessRun sample = Run({"make-sample", "--", "--site"});
  EXPECT_EQ(sample.status, 0) << sample.err;
  EXPECT_TRUE(core::FileExists(dir.File("--site/welcome.cvd")));
}

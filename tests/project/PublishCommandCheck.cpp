// `corvina publish` run as a process on the shipped sample site: into a folder, and to a real
// FTP server on 127.0.0.1 that the test starts on a port the system chooses.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/FileIO.h"
#include "tests/project/FtpServerFixture.h"
#include "tests/project/TransferServers.h"
#include "tests/support/TempDir.h"

using namespace corvina;
namespace fs = std::filesystem;

namespace {

using corvina::testing::FtpServer;
using corvina::testing::kFtpPassword;
// Runs the built program as a child process and judges it by its exit status, its two output
// streams and the files it leaves behind. Corvina starts one run and collects its result; Sample
// prepares a generated copy of the sample site in a temporary folder, with a home for the program
// and a root for a server next to it. Upload tests start a server on that root, so what arrived
// can be read straight from disk. Later runs in a test share the first one's home and site, which
// lets them test what the program remembers between uploads.
constexpr const char* kPassword = kFtpPassword;

// The result of one run. A status of -1 means that no exit code was obtained, because the pipes
// could not be made or the process did not exit normally.
struct ProcessRun {
  int status = -1;
  std::string out, err;
};

// Reads until the other end is closed or a read fails, then closes fd, which the caller must not
// use again. The end is only seen once no process holds the write end, so the parent has to close
// its own copy before calling this.
std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

// Runs the program without a shell, its input from /dev/null (no terminal to ask on).
ProcessRun Corvina(const std::vector<std::string>& args, const std::string& home, const char* password,
                   const std::string& pathFirst = {}) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  // From here the child sets up its streams and environment and replaces itself with the program;
  // those changes do not reach the test process.
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int none = ::open("/dev/null", O_RDONLY);
    ::dup2(none, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]);
    ::close(err[0]);
    ::setenv("CORVINA_CONFIG", (home + "/corvina.ini").c_str(), 1);
    ::setenv("CORVINA_HOME", home.c_str(), 1);
    // The program itself is started by its full path, so this only affects which helper programs
    // it finds.
    if (!pathFirst.empty()) ::setenv("PATH", (pathFirst + ":" + std::getenv("PATH")).c_str(), 1);
    // Without a password the variable is removed rather than left alone, so one set in the
    // tester's own environment cannot reach the program.
    if (password)
      ::setenv("CORVINA_FTP_PASSWORD", password, 1);
    else
      ::unsetenv("CORVINA_FTP_PASSWORD");
    std::vector<std::string> all{CORVINA_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers refer to the strings in `all`, which must stay unchanged until execv; the
    // list has to end with a null pointer.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(CORVINA_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  ProcessRun run;
  run.err = Drain(err[0]);
  run.out = Drain(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // WEXITSTATUS has a meaning only after a normal exit; a process ended by a signal gives -1,
  // which no test expects.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Kept in name order, because the folder test compares it with a sorted listing.
const std::vector<std::string> kSiteFiles{"about.htm", "chime.wav", "logo.gif", "photo.jpg", "welcome.htm"};

// The shipped sample site, generated, in a fresh folder; the server's root beside it.
struct Sample {
  // Must stay the first member: the paths below are initialised from it, and it is destroyed after
  // them.
  corvina::testing::TempDir dir;
  std::string home = dir.File("home"), site = dir.File("site"), root = dir.File("server"), out = dir.File("out");
  std::string cvp = site + "/sample project.cvp";
  Sample() {
    fs::create_directories(home);
    fs::create_directories(root);
    // The copy creates the site folder. Working on a copy lets tests change and remove files
    // without touching the shipped samples.
    fs::copy(std::string(CORVINA_SOURCE_DATA_DIR) + "/samples", site);
    // The .htm pages in kSiteFiles come from this run, so it has to precede any publishing.
    const ProcessRun generated = Corvina({"generate", cvp}, home, nullptr);
    EXPECT_EQ(generated.status, 0) << generated.err;
  }
  // Logs in as "web" and sends to www/site below the server's root, creating that folder if
  // needed. Options in `more` go last.
  ProcessRun Upload(const FtpServer& server, const char* password, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"publish", cvp, "--ftp", server.Address(), "--user", "web", "--dir", "www/site",
                                  "--create-dir"};
    args.insert(args.end(), more.begin(), more.end());
    return Corvina(args, home, password);
  }
  // Every file of the site arrived with the same bytes.
  void ExpectOnServer(const std::vector<std::string>& names) const {
    for (const auto& name : names) {
      auto there = core::ReadFile(root + "/www/site/" + name);
      // ASSERT leaves only this method, not the calling test, and the remaining names are then not
      // compared.
      ASSERT_TRUE(there) << name;
      EXPECT_EQ(*there, *core::ReadFile(site + "/" + name)) << name;
    }
  }
  // Neither the project folder nor the home holds the password, and no script is left.
  void ExpectNoSecretLeft() const {
    // The site is searched as well as the home, since the program might write beside the project.
    // Every regular file is read whole, whatever its type.
    for (const auto& folder : {site, home})
      for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        EXPECT_NE(e.path().extension(), ".ftp") << e.path();
        EXPECT_EQ(core::ReadFile(e.path().string())->find(kPassword), std::string::npos) << e.path();
      }
  }
};

TEST(PublishCommand, ToAFolderWithTheOptions) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> tree;
  };
  const Case cases[] = {
      {"as listed", {}, kSiteFiles},
      {"with the documents", {"--sources"},
       {"about.cvd", "about.htm", "chime.wav", "logo.gif", "photo.jpg", "welcome.cvd", "welcome.htm"}},
      {"pages as .html", {"--rename-html"}, {"about.html", "chime.wav", "logo.gif", "photo.jpg", "welcome.html"}},
  };
  for (const auto& c : cases) {
    // Each case gets its own sample, so the output folder holds just what this run published.
    Sample s;
    std::vector<std::string> args{"publish", s.cvp, "--to", s.out};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProcessRun run = Corvina(args, s.home, nullptr);
    ASSERT_EQ(run.status, 0) << c.name << run.err;
    // The program reports the folder with a final slash, although it was given without one.
    EXPECT_EQ(run.out, "The project was successfully published in the " + s.out + "/ directory.\n") << c.name;
    std::vector<std::string> tree;
    for (const auto& e : fs::directory_iterator(s.out)) tree.push_back(e.path().filename().string());
    // A directory listing has no fixed order, so it is sorted before comparing.
    std::sort(tree.begin(), tree.end());
    EXPECT_EQ(tree, c.tree) << c.name;
    EXPECT_EQ(*core::ReadFile(s.out + "/photo.jpg"), *core::ReadFile(s.site + "/photo.jpg")) << c.name;
  }
}

TEST(PublishCommand, ToAFolderAMissingFileFailsAndNamesIt) {
  Sample s;
  (void)core::RemoveFile(s.site + "/chime.wav");
  const ProcessRun run = Corvina({"publish", s.cvp, "--to", s.out}, s.home, nullptr);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("chime.wav"), std::string::npos) << run.err;
  // One missing file makes the run fail but does not stop it: welcome.htm is still copied.
  EXPECT_TRUE(core::FileExists(s.out + "/welcome.htm"));
}

TEST(PublishCommand, UploadsThenSendsOnlyWhatChanged) {
  Sample s;
  // Declared after the sample, so the server stops before its root folder is removed.
  FtpServer server(s.root);
  ASSERT_GT(server.Port(), 0);
  const ProcessRun first = s.Upload(server, kPassword);
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  s.ExpectOnServer(kSiteFiles);
  s.ExpectNoSecretLeft();

  // One page changes: only it goes again.
  (void)core::WriteFileAtomic(s.site + "/welcome.htm", *core::ReadFile(s.site + "/welcome.htm") + "<!-- new -->\n");
  const ProcessRun second = s.Upload(server, kPassword);
  ASSERT_EQ(second.status, 0) << second.out << second.err;
  // The line end is part of the search, so a longer name that starts the same would not match.
  EXPECT_NE(second.out.find("sent welcome.htm\n"), std::string::npos) << second.out;
  EXPECT_EQ(second.out.find("sent logo.gif"), std::string::npos) << second.out;
  // Five files make up the site and one changed, which leaves four.
  EXPECT_NE(second.out.find("4 file(s) unchanged since the last upload, not sent"), std::string::npos) << second.out;
  s.ExpectOnServer(kSiteFiles);

  // Nothing changed since the second run, so only --all can explain all five being sent again.
  const ProcessRun all = s.Upload(server, kPassword, {"--all"});
  ASSERT_EQ(all.status, 0) << all.err;
  for (const auto& name : kSiteFiles) EXPECT_NE(all.out.find("sent " + name + "\n"), std::string::npos) << name;
  s.ExpectNoSecretLeft();
}

TEST(PublishCommand, FailuresAreReportedAndLoseNothing) {
  Sample s;
  FtpServer server(s.root);
  ASSERT_GT(server.Port(), 0);
  // Compared at the end, after four failed runs, to show that none of them altered the page.
  const auto before = *core::ReadFile(s.site + "/welcome.htm");

  const ProcessRun wrong = s.Upload(server, "not-the-password");
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.err.find("refused the login"), std::string::npos) << wrong.err;
  // A refused login must come before any folder is made, even though --create-dir was given.
  EXPECT_FALSE(fs::exists(s.root + "/www"));

  FtpServer closed(s.root);  // a second server, so the refused port below is surely not it
  const ProcessRun refused = Corvina(
      {"publish", s.cvp, "--ftp", "127.0.0.1:" + std::to_string(corvina::testing::FreePort()), "--user", "web"}, s.home, kPassword);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("could not connect"), std::string::npos) << refused.err;

  // A base directory that is not there (and not to be created) refuses every file.
  const ProcessRun nofolder = Corvina(
      {"publish", s.cvp, "--ftp", server.Address(), "--user", "web", "--dir", "missing"}, s.home, kPassword);
  EXPECT_EQ(nofolder.status, 1);
  EXPECT_NE(nofolder.err.find("welcome.htm: not sent"), std::string::npos) << nofolder.err;
  // Still empty after the three failures so far: the missing base directory was not created
  // either.
  EXPECT_TRUE(fs::is_empty(s.root));

  const ProcessRun nopassword = s.Upload(server, nullptr);
  // With no password and no terminal to ask on, the run ends with 2, the status for wrong usage,
  // not the 1 of a failed transfer. The message names the variable to set.
  EXPECT_EQ(nopassword.status, 2);
  EXPECT_NE(nopassword.err.find("CORVINA_FTP_PASSWORD"), std::string::npos) << nopassword.err;

  EXPECT_EQ(*core::ReadFile(s.site + "/welcome.htm"), before);
  s.ExpectNoSecretLeft();
}

TEST(PublishCommand, AFileTheServerRefusesIsNamedAndSentNextTime) {
  Sample s;
  {
    // The second argument names a file that this server refuses; the others are accepted.
    FtpServer full(s.root, "photo.jpg");
    ASSERT_GT(full.Port(), 0);
    const ProcessRun run = s.Upload(full, kPassword);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("photo.jpg"), std::string::npos) << run.err;
    // The server's reply code has to reach the user along with the file name.
    EXPECT_NE(run.err.find("552"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(s.root + "/www/site/photo.jpg"));
    // The refusal of one file does not keep the other four from being sent. Leaving this block
    // stops the server.
    s.ExpectOnServer({"about.htm", "chime.wav", "logo.gif", "welcome.htm"});
  }
  FtpServer server(s.root);
  ASSERT_GT(server.Port(), 0);
  // A new port is a new destination; the same port again would have skipped the rest.
  const ProcessRun again = s.Upload(server, kPassword);
  ASSERT_EQ(again.status, 0) << again.err;
  s.ExpectOnServer(kSiteFiles);
}

TEST(PublishCommand, TheClientSeesNoPasswordInItsArgumentsOrEnvironment) {
  Sample s;
  // A stand-in client first on the PATH records what it was started with.
  const std::string bin = s.dir.File("bin"), seen = s.dir.File("seen.txt");
  fs::create_directories(bin);
  (void)core::WriteFileAtomic(bin + "/tnftp", "#!/bin/sh\n{ echo \"$0 $*\"; env; } > '" + seen + "'\ncat > /dev/null\n");
  // The file must be made executable, or it could not be run as the client.
  fs::permissions(bin + "/tnftp", fs::perms::owner_all);
  const ProcessRun run = Corvina({"publish", s.cvp, "--ftp", "127.0.0.1:21", "--user", "web"}, s.home, kPassword, bin);
  EXPECT_EQ(run.status, 1);  // it said nothing, so nothing counts as sent
  const auto recorded = core::ReadFile(seen);
  ASSERT_TRUE(recorded);
  EXPECT_NE(recorded->find(bin + "/tnftp -n -v"), std::string::npos) << *recorded;
  // The record holds both the arguments and the environment, so this one search covers both. The
  // program itself did receive the password in its environment and must not hand that on.
  EXPECT_EQ(recorded->find(kPassword), std::string::npos) << *recorded;
  s.ExpectNoSecretLeft();
}

TEST(PublishCommand, UsageErrors) {
  Sample s;
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"no target", {"publish", s.cvp}},
      {"both targets", {"publish", s.cvp, "--to", s.out, "--ftp", "h", "--user", "u"}},
      {"no user", {"publish", s.cvp, "--ftp", "h"}},
      {"password as an argument", {"publish", s.cvp, "--ftp", "h", "--user", "u", "--password", "x"}},
      {"two servers", {"publish", s.cvp, "--ftp", "h", "--sftp", "h", "--user", "u"}},
      {"a key for FTP", {"publish", s.cvp, "--ftp", "h", "--user", "u", "--key", "k"}},
      {"a certificate choice for SFTP", {"publish", s.cvp, "--sftp", "h", "--user", "u", "--accept-self-signed"}},
  };
  // The password is supplied in every case because a missing one also ends with 2 and would hide
  // the error being tested.
  for (const auto& c : cases) EXPECT_EQ(Corvina(c.args, s.home, kPassword).status, 2) << c.name;
}

// The same site over SFTP (key login, host key learnt on the first run) and over FTPS (a
// self-signed certificate the user accepted); the second run of each sends only the changed page.
TEST(PublishCommand, OverSftpAndFtpsOnlyWhatChangedGoesAgain) {
  struct Case {
    const char* name;
    std::string protocol;
  };
  for (const Case& c : {Case{"SFTP", "--sftp"}, Case{"FTPS", "--ftps"}}) {
    Sample s;
    // Only the server for the current protocol is started. Both pointers come after the sample, so
    // a server is stopped before its folder goes.
    std::unique_ptr<corvina::testing::SshServer> ssh;
    std::unique_ptr<corvina::testing::FtpsServer> ftps;
    std::vector<std::string> args{"publish", s.cvp, c.protocol};
    if (c.protocol == "--sftp") {
      ssh = std::make_unique<corvina::testing::SshServer>(s.dir.File("ssh"));
      ASSERT_GT(ssh->Port(), 0) << c.name;
      // The SFTP path is given in full, while the FTPS one below is relative to the served root.
      // Both lead to the same folder, so ExpectOnServer works for either.
      args.insert(args.end(), {"127.0.0.1:" + std::to_string(ssh->Port()), "--user", corvina::testing::CurrentUser(),
                               "--dir", s.root + "/www/site", "--key", ssh->UserKey(), "--known-hosts",
                               s.dir.File("known_hosts")});
    } else {
      ftps = std::make_unique<corvina::testing::FtpsServer>(s.root, s.dir.File("tls"), kPassword);
      ASSERT_GT(ftps->Port(), 0) << c.name;
      args.insert(args.end(), {"127.0.0.1:" + std::to_string(ftps->Port()), "--user", "web", "--dir", "www/site",
                               "--accept-self-signed"});
    }
    args.push_back("--create-dir");
    // SFTP logs in with the key, so that run has to succeed with no password set.
    const char* password = c.protocol == "--sftp" ? nullptr : kPassword;
    const ProcessRun first = Corvina(args, s.home, password);
    ASSERT_EQ(first.status, 0) << c.name << first.out << first.err;
    s.ExpectOnServer(kSiteFiles);
    (void)core::WriteFileAtomic(s.site + "/about.htm", *core::ReadFile(s.site + "/about.htm") + "<!-- new -->\n");
    // The arguments are the same as before, so the destination is too and the earlier upload
    // counts.
    const ProcessRun second = Corvina(args, s.home, password);
    ASSERT_EQ(second.status, 0) << c.name << second.err;
    EXPECT_NE(second.out.find("sent about.htm\n"), std::string::npos) << c.name << second.out;
    EXPECT_NE(second.out.find("4 file(s) unchanged since the last upload, not sent"), std::string::npos) << c.name;
    s.ExpectOnServer(kSiteFiles);
    s.ExpectNoSecretLeft();
  }
}

TEST(PublishCommand, FtpsRefusesAnUnacceptedCertificate) {
  Sample s;
  corvina::testing::FtpsServer server(s.root, s.dir.File("tls"), kPassword);
  ASSERT_GT(server.Port(), 0);
  // The same kind of server as above, but without --accept-self-signed.
  const ProcessRun run = Corvina({"publish", s.cvp, "--ftps", "127.0.0.1:" + std::to_string(server.Port()), "--user",
                                  "web"},
                                 s.home, kPassword);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("certificate is not trusted"), std::string::npos) << run.err;
  // The refusal has to come before anything is written on the server.
  EXPECT_TRUE(fs::is_empty(s.root));
}

}  // namespace

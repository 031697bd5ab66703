// Uploads through SFTP and FTPS to real servers on 127.0.0.1 that the tests start: the files
// land, a second run sends only what changed, refused logins, keys and certificates fail with
// a clear message and lose nothing, a cancelled run keeps only what was confirmed, and the
// password shows in no client's arguments or environment while it runs.

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "core/FileIO.h"
#include "project/FtpClient.h"
#include "project/Publish.h"
#include "tests/project/TransferServers.h"
#include "tests/support/TempDir.h"

using namespace corvina;
using namespace corvina::project;
namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;
constexpr const char* kPassword = "tr-pw-only-here-9Zq";
const Lines kList{" index.htm", " img/a.gif", " img/icons/b.gif"};

// A project folder with three files, and the server's folder beside it.
struct Site {
  corvina::testing::TempDir dir;
  Project project;
  std::string root = dir.File("server");
  Site() {
    fs::create_directories(dir.File("site/img/icons"));
    fs::create_directories(root);
    (void)core::WriteFileAtomic(dir.File("site/index.htm"), "<HTML>home</HTML>\r\n");
    (void)core::WriteFileAtomic(dir.File("site/img/a.gif"), std::string(3000, 'a'));
    (void)core::WriteFileAtomic(dir.File("site/img/icons/b.gif"), std::string(500, 'b'));
    project.Name = "Site";
    project.Folder = dir.File("site") + "/";
    project.FilePath = dir.File("site/site.cvp");
  }
  std::string Local(const std::string& name) const { return project.Folder + name; }
  void ExpectLanded(const std::string& base, const Lines& names) const {
    for (const auto& name : names) {
      auto there = core::ReadFile(base + "/" + name);
      ASSERT_TRUE(there) << name;
      EXPECT_EQ(*there, *core::ReadFile(Local(name))) << name;
    }
  }
  // Nothing of the project folder holds the password, and no script is left.
  void ExpectNoSecretLeft() const {
    for (const auto& e : fs::recursive_directory_iterator(project.Folder)) {
      if (!e.is_regular_file()) continue;
      EXPECT_NE(e.path().extension(), ".ftp") << e.path();
      EXPECT_EQ(core::ReadFile(e.path().string())->find(kPassword), std::string::npos) << e.path();
    }
  }
};

// Watches every client process while it lives: their arguments and environments must not
// hold the password.  The names of the programs seen are kept to show the watch saw them.
class ProcessWatch {
 public:
  explicit ProcessWatch(std::string secret) : m_secret(std::move(secret)) {
    m_thread = std::thread([this] {
      while (!m_stop) Scan();
    });
  }
  ~ProcessWatch() { Stop(); }
  void Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
  }
  std::set<std::string> seen;
  std::vector<std::string> leaks;

 private:
  // A process can end while it is read (ESRCH), which a stream would throw for.
  static std::string Slurp(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return text;
  }
  void Scan() {
    DIR* proc = ::opendir("/proc");
    if (!proc) return;
    while (const dirent* e = ::readdir(proc)) {
      const std::string pid = e->d_name;
      if (pid.empty() || !std::isdigit(static_cast<unsigned char>(pid[0])) || std::stoi(pid) == ::getpid()) continue;
      const std::string cmdline = Slurp("/proc/" + pid + "/cmdline");
      const std::string program = fs::path(cmdline.substr(0, cmdline.find('\0'))).filename().string();
      // The clients and what they start: ssh, the password helper (a shell script) and its cat.
      if (program != "sftp" && program != "ssh" && program != "lftp" && program != "sh" && program != "cat") continue;
      seen.insert(program);
      for (const std::string& text : {cmdline, Slurp("/proc/" + pid + "/environ")})
        if (text.find(m_secret) != std::string::npos) leaks.push_back(program + " " + pid);
    }
    ::closedir(proc);
  }
  std::string m_secret;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

UploadOptions Sftp(const corvina::testing::SshServer& server, const Site& site, const std::string& key) {
  UploadOptions o;
  o.protocol = Protocol::Sftp;
  o.host = server.Host();
  o.user = corvina::testing::CurrentUser();
  o.identityFile = key;
  o.knownHostsFile = site.dir.File("known_hosts");
  o.baseDirectory = site.root + "/www";
  o.createBaseDirectory = true;
  return o;
}

UploadOptions Ftps(const corvina::testing::FtpsServer& server, const char* password, bool acceptSelfSigned) {
  UploadOptions o;
  o.protocol = Protocol::Ftps;
  o.host = server.Host();
  o.user = "web";
  o.password = password;
  o.baseDirectory = "www";
  o.createBaseDirectory = true;
  o.acceptSelfSigned = acceptSelfSigned;
  return o;
}

std::string Message(const UploadResult& r) { return r.status ? std::string("ok") : r.status.error().Message(); }

}  // namespace

TEST(SftpUpload, KeyLoginSendsEverythingThenOnlyWhatChanged) {
  Site site;
  corvina::testing::SshServer server(site.dir.File("ssh"));
  ASSERT_GT(server.Port(), 0);
  const std::string client = FindClient(Protocol::Sftp);
  ASSERT_FALSE(client.empty());
  const UploadOptions o = Sftp(server, site, server.UserKey());
  const UploadResult first = UploadSite(site.project, kList, o, false, client);
  ASSERT_TRUE(first.status) << Message(first) << "\n" << first.log << "\nsshd:\n" << server.Log();
  EXPECT_EQ(first.sent, (Lines{"index.htm", "img/a.gif", "img/icons/b.gif"}));
  site.ExpectLanded(site.root + "/www", {"index.htm", "img/a.gif", "img/icons/b.gif"});
  // The new host key was remembered for the next run.
  EXPECT_FALSE(core::ReadFile(o.knownHostsFile).value_or("").empty());

  (void)core::WriteFileAtomic(site.Local("img/a.gif"), std::string(3001, 'a'));
  const UploadResult second = UploadSite(site.project, kList, o, false, client);
  ASSERT_TRUE(second.status) << Message(second) << "\n" << second.log;
  EXPECT_EQ(second.sent, (Lines{"img/a.gif"}));
  EXPECT_EQ(second.skipped, (Lines{"index.htm", "img/icons/b.gif"}));
  site.ExpectLanded(site.root + "/www", {"img/a.gif"});
  site.ExpectNoSecretLeft();
}

TEST(SftpUpload, RefusedLoginsAndAChangedHostKeyFailClearlyAndLoseNothing) {
  Site site;
  corvina::testing::SshServer server(site.dir.File("ssh"));
  ASSERT_GT(server.Port(), 0);
  const std::string client = FindClient(Protocol::Sftp);
  struct Case {
    const char* name;
    std::string key, password, knownHost, message;
  };
  const std::string keyLine = "[127.0.0.1]:" + std::to_string(server.Port()) + " " + server.OtherPublicKey() + "\n";
  const Case cases[] = {
      {"a key the server does not know", server.OtherKey(), "", "", "the server refused the login: "},
      {"a wrong password", server.OtherKey(), kPassword, "", "the server refused the login: "},
      {"another host key than the one known", server.UserKey(), "", keyLine,
       "could not connect: the server's host key is not the one known for it"},
  };
  // The password helper's folder goes where the test can look.
  const std::string run = site.dir.File("run");
  fs::create_directories(run);
  ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  for (const auto& c : cases) {
    UploadOptions o = Sftp(server, site, c.key);
    o.password = c.password;
    o.knownHostsFile = site.dir.File(std::string("known_") + std::to_string(&c - cases));
    if (!c.knownHost.empty()) (void)core::WriteFileAtomic(o.knownHostsFile, c.knownHost);
    ProcessWatch watch(kPassword);
    const UploadResult r = UploadSite(site.project, kList, o, false, client);
    watch.Stop();
    ASSERT_FALSE(r.status) << c.name;
    EXPECT_TRUE(Message(r).starts_with(c.message)) << c.name << ": " << Message(r) << "\n" << r.log;
    EXPECT_TRUE(r.sent.empty()) << c.name;
    EXPECT_FALSE(fs::exists(site.root + "/www")) << c.name;
    EXPECT_TRUE(watch.leaks.empty()) << c.name << ": " << watch.leaks.front();
    EXPECT_TRUE(watch.seen.contains("sftp")) << c.name;
    EXPECT_TRUE(c.password.empty() || watch.seen.contains("ssh")) << c.name;
    // The password went to the server through the helper, which is gone with its pipe. The helper's
    // shell and cat live for milliseconds, so the sampling watch may miss them; sshd's log may not.
    EXPECT_TRUE(c.password.empty() || server.Log().find("password") != std::string::npos) << c.name << "\n"
                                                                                         << server.Log();
    EXPECT_TRUE(fs::is_empty(run)) << c.name;
    // Nothing was recorded as sent, so everything goes next time.
    EXPECT_FALSE(core::FileExists(ManifestFileName(site.project))) << c.name;
  }
  site.ExpectNoSecretLeft();
}

TEST(SftpUpload, ACancelledRunKeepsOnlyWhatWasConfirmed) {
  Site site;
  corvina::testing::SshServer server(site.dir.File("ssh"), true);
  ASSERT_GT(server.Port(), 0);
  // A file still on its way to the slow server when the cancel comes.
  (void)core::WriteFileAtomic(site.Local("big.bin"), std::string(12 << 20, 'z'));
  UploadControl control;
  UploadResult r;
  std::thread run([&] {
    r = UploadSite(site.project, {" index.htm", " big.bin"}, Sftp(server, site, server.UserKey()), false,
                   FindClient(Protocol::Sftp), &control);
  });
  for (int i = 0; i < 1000; ++i) {
    const std::string log = control.LogFile();
    if (!log.empty() && core::ReadFile(log).value_or("").find("big.bin") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The client already holds the script; it is not left on the disk while the run goes on.
  EXPECT_FALSE(core::FileExists(ScriptFileName(site.project)));
  control.Cancel();
  run.join();
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(Message(r), "the upload was cancelled");
  EXPECT_EQ(r.sent, (Lines{"index.htm"})) << r.log;
  const auto manifest = ReadManifest(ManifestFileName(site.project));
  ASSERT_TRUE(manifest);
  ASSERT_EQ(manifest->destinations.size(), 1u);
  ASSERT_EQ(manifest->destinations[0].files.size(), 1u);
  EXPECT_EQ(manifest->destinations[0].files[0].name, "index.htm");
}

TEST(FtpsUpload, AcceptedCertificateSendsEverythingThenOnlyWhatChanged) {
  Site site;
  corvina::testing::FtpsServer server(site.root, site.dir.File("tls"), kPassword);
  ASSERT_GT(server.Port(), 0);
  const std::string client = FindClient(Protocol::Ftps);
  ASSERT_FALSE(client.empty());
  const UploadOptions o = Ftps(server, kPassword, true);
  ProcessWatch watch(kPassword);
  const UploadResult first = UploadSite(site.project, kList, o, false, client);
  watch.Stop();
  ASSERT_TRUE(first.status) << Message(first) << "\n" << first.log;
  site.ExpectLanded(site.root + "/www", {"index.htm", "img/a.gif", "img/icons/b.gif"});
  EXPECT_TRUE(watch.seen.contains("lftp"));
  EXPECT_TRUE(watch.leaks.empty()) << watch.leaks.front();

  (void)core::WriteFileAtomic(site.Local("index.htm"), "<HTML>home, changed</HTML>\r\n");
  const UploadResult second = UploadSite(site.project, kList, o, false, client);
  ASSERT_TRUE(second.status) << Message(second) << "\n" << second.log;
  EXPECT_EQ(second.sent, (Lines{"index.htm"}));
  EXPECT_EQ(second.skipped.size(), 2u);
  site.ExpectLanded(site.root + "/www", {"index.htm"});
  site.ExpectNoSecretLeft();
}

TEST(FtpsUpload, UnknownCertificateAndWrongPasswordFailClearlyAndLoseNothing) {
  Site site;
  corvina::testing::FtpsServer server(site.root, site.dir.File("tls"), kPassword);
  ASSERT_GT(server.Port(), 0);
  struct Case {
    const char* name;
    const char* password;
    bool accept;
    std::string message;
  };
  const Case cases[] = {
      {"a certificate nobody signed, not accepted", kPassword, false,
       "could not connect: the server's certificate is not trusted (Certificate verification: "},
      {"a wrong password", "not-the-password", true, "the server refused the login: "},
  };
  for (const auto& c : cases) {
    const UploadResult r = UploadSite(site.project, kList, Ftps(server, c.password, c.accept), false, FindClient(Protocol::Ftps));
    ASSERT_FALSE(r.status) << c.name;
    EXPECT_TRUE(Message(r).starts_with(c.message)) << c.name << ": " << Message(r) << "\n" << r.log;
    EXPECT_TRUE(fs::is_empty(site.root)) << c.name;
    EXPECT_FALSE(core::FileExists(ManifestFileName(site.project))) << c.name;
  }
  site.ExpectNoSecretLeft();
}

// The scanner and spelling libraries are opened at their first use: a designer that has
// started, with its window up and its event loop running, has mapped neither; the first list of
// scanners maps libsane, the first spelling checker libhunspell, and looking for dictionaries
// maps nothing.  Every case runs in a process of its own (ctest), so each starts unmapped.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/FileIO.h"
#include "platform/HunspellChecker.h"
#include "platform/Sane.h"
#include "platform/SingleInstance.h"
#include "platform/SystemLibrary.h"
#include "shell/HandOff.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace corvina::platform {
namespace {

std::string Maps(const std::string& process = "self") {
  std::ifstream in("/proc/" + process + "/maps");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Mapped(const std::string& maps, const char* library) { return maps.find(library) != std::string::npos; }

int Unbound(int value) { return value; }

TEST(FirstUse, ScannersMapLibsaneAtTheFirstList) {
  testing::TempDir dir;
  // No backend at all: nothing is probed, the library is still needed to say so.
  ASSERT_TRUE(core::WriteFileAtomic(dir.File("dll.conf"), "# none\n").ok());
  setenv("SANE_CONFIG_DIR", dir.Path().c_str(), 1);
  ASSERT_FALSE(Mapped(Maps(), "libsane"));
  EXPECT_TRUE(ListScanners().empty());
  EXPECT_TRUE(Mapped(Maps(), "libsane"));
  EXPECT_TRUE(ScannerInterfaceStarted());
  unsetenv("SANE_CONFIG_DIR");
}

TEST(FirstUse, SpellingMapsLibhunspellAtTheFirstChecker) {
  testing::TempDir dir;
  ASSERT_TRUE(core::WriteFileAtomic(dir.File("xx_FIRST.aff"), "SET UTF-8\n").ok());
  ASSERT_TRUE(core::WriteFileAtomic(dir.File("xx_FIRST.dic"), "2\nhouse\ngarden\n").ok());
  setenv("DICPATH", dir.Path().c_str(), 1);
  ASSERT_FALSE(Mapped(Maps(), "libhunspell"));
  const auto installed = InstalledDictionaries();
  EXPECT_NE(std::find(installed.begin(), installed.end(), "xx_FIRST"), installed.end());
  EXPECT_FALSE(Mapped(Maps(), "libhunspell")) << "finding the dictionaries reads folders only";
  auto checker = HunspellChecker::Open("xx_FIRST", dir.File("words.dic"));
  ASSERT_TRUE(checker.ok()) << checker.error().Message();
  EXPECT_TRUE(Mapped(Maps(), "libhunspell"));
  EXPECT_TRUE((*checker)->Knows("garden"));
  EXPECT_FALSE((*checker)->Knows("gardne"));
  const auto suggestions = (*checker)->Suggest("gardne");
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "garden"), suggestions.end());
  unsetenv("DICPATH");
}

TEST(FirstUse, ALibraryThatCannotBeUsedSaysWhy) {
  const struct {
    const char* name;
    const char* soname;
    const char* symbol;
    const char* said;
  } cases[] = {
      {"not installed", "libcorvina-not-installed.so.7", "anything", "libcorvina-not-installed.so.7"},
      {"a symbol it lacks", "libc.so.6", "corvina_no_such_function", "libc.so.6 has no corvina_no_such_function"},
  };
  for (const auto& c : cases) {
    SystemLibrary library(c.soname);
    int (*function)(int) = &Unbound;
    library.Bind(function, c.symbol);
    EXPECT_FALSE(library.ok()) << c.name;
    EXPECT_EQ(function, nullptr) << c.name;
    EXPECT_NE(library.failure().find(c.said), std::string::npos) << c.name << ": " << library.failure();
  }
  SystemLibrary libc("libc.so.6");
  int (*abs)(int) = nullptr;
  libc.Bind(abs, "abs");
  ASSERT_TRUE(libc.ok()) << libc.failure();
  EXPECT_EQ(abs(-4), 4);
}

#ifdef CORVINA_BINARY
// Started offscreen with a home of its own; the designer has finished starting once its event
// loop has read a hand-off (it closes the connection after reading), which is the first thing
// that loop does for another start.
class DesignerProcess {
 public:
  explicit DesignerProcess(const testing::TempDir& home) {
    setenv("CORVINA_HOME", home.File("home").c_str(), 1);
    setenv("XDG_DATA_HOME", home.File("xdg").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char* argv[] = {const_cast<char*>(CORVINA_BINARY), nullptr};
    m_started = ::posix_spawn(&m_pid, CORVINA_BINARY, nullptr, nullptr, argv, environ) == 0;
    m_socket = SingleInstance::SocketPath(SingleInstance::DefaultServerName()).toStdString();
  }
  ~DesignerProcess() {
    if (!m_started) return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    ::unlink(m_socket.c_str());  // a killed designer leaves its socket behind
    unsetenv("CORVINA_HOME");
    unsetenv("XDG_DATA_HOME");
  }
  pid_t pid() const { return m_pid; }

  // True once the running designer has read a hand-off within `seconds`.
  bool WaitUntilStarted(int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (!m_started || ::waitpid(m_pid, nullptr, WNOHANG) == m_pid) return m_started = false;
      if (HandOffRead(end)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  bool HandOffRead(std::chrono::steady_clock::time_point end) const {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, m_socket.c_str(), sizeof address.sun_path - 1);
    bool read = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      const std::string message = shell::EncodeHandOff("");
      if (::write(fd, message.data(), message.size()) == static_cast<ssize_t>(message.size())) read = ClosedByPeer(fd, end);
    }
    ::close(fd);
    return read;
  }
  static bool ClosedByPeer(int fd, std::chrono::steady_clock::time_point end) {
    char byte = 0;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      if (::read(fd, &byte, 1) <= 0) return true;
    }
  }

  pid_t m_pid = -1;
  bool m_started = false;
  std::string m_socket;
};

TEST(FirstUse, TheDesignerStartsWithoutTheScannerAndSpellingLibraries) {
  testing::TempDir dir;
  DesignerProcess designer(dir);
  ASSERT_TRUE(designer.WaitUntilStarted(60)) << "the designer did not come up";
  const std::string maps = Maps(std::to_string(designer.pid()));
  ASSERT_TRUE(Mapped(maps, "libcorvina_gui.so")) << "the designer's windows are loaded";
  ASSERT_TRUE(Mapped(maps, "libQt6Widgets")) << "the designer's windows are loaded";
  EXPECT_FALSE(Mapped(maps, "libsane"));
  EXPECT_FALSE(Mapped(maps, "libhunspell"));
  EXPECT_FALSE(Mapped(maps, "libusb"));
  EXPECT_FALSE(Mapped(maps, "libxml2"));
}
#endif

}  // namespace
}  // namespace corvina::platform

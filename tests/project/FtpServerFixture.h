#pragma once
// A real FTP server (pyftpdlib) for the upload tests, on 127.0.0.1 on a port the system
// chooses; stopped when it goes out of scope.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace corvina::testing {

inline constexpr const char* kFtpPassword = "pw-for-this-test-7Qx";

// A server program started without a shell that prints the port it listens on as its first
// line; stopped when it goes out of scope.  Port() is 0 when it did not start.
class PortServer {
 public:
  explicit PortServer(std::vector<std::string> args) {
    int out[2];
    if (::pipe(out) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      const int none = ::open("/dev/null", O_WRONLY);
      ::dup2(none, 2);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    m_port = line.empty() ? 0 : std::stoi(line);
  }
  ~PortServer() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
  }
  PortServer(const PortServer&) = delete;
  PortServer& operator=(const PortServer&) = delete;
  int Port() const { return m_port; }

 private:
  pid_t m_pid = -1;
  int m_port = 0;
};

// pyftpdlib serving `root` to user "web"; stopped when it goes out of scope.
class FtpServer {
 public:
  explicit FtpServer(const std::string& root, const std::string& refuse = {}) : m_server(Args(root, refuse)) {}
  int Port() const { return m_server.Port(); }
  std::string Address() const { return "127.0.0.1:" + std::to_string(Port()); }

 private:
  static std::vector<std::string> Args(const std::string& root, const std::string& refuse) {
    std::vector<std::string> all{"/usr/bin/python3", FTP_SERVER_SCRIPT, root, "web", kFtpPassword};
    if (!refuse.empty()) all.push_back(refuse);
    return all;
  }
  PortServer m_server;
};

}  // namespace corvina::testing

#pragma once
// Real servers for the SFTP and FTPS upload tests, on 127.0.0.1, started and stopped by the
// test: OpenSSH's sshd running as the current user with its own host key, configuration and
// authorised key, and pyftpdlib over TLS with a self-signed certificate made for the test.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/project/FtpServerFixture.h"

namespace corvina::testing {

// Runs a program without a shell, its output thrown away; its exit status.
inline int RunQuietly(std::vector<std::string> args) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int none = ::open("/dev/null", O_RDWR);
    ::dup2(none, 0);
    ::dup2(none, 1);
    ::dup2(none, 2);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A port on which nothing listens right now: bound by the system, then closed again.
inline int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

inline bool Accepts(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

inline std::string CurrentUser() {
  const passwd* pw = ::getpwuid(::geteuid());
  return pw ? pw->pw_name : "";
}

// sshd serving SFTP to the current user, who logs in with the key made here (`UserKey()`);
// `OtherKey()` is a key it does not know.  A slow server takes about 2 MB a second.
class SshServer {
 public:
  explicit SshServer(const std::string& folder, bool slow = false) : m_dir(folder) {
    ::mkdir(m_dir.c_str(), 0700);
    for (const char* name : {"host_key", "user_key", "other_key"})
      if (RunQuietly({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "test", "-f", m_dir + "/" + name}) != 0) return;
    std::ifstream pub(m_dir + "/user_key.pub");
    std::ofstream(m_dir + "/authorized_keys") << pub.rdbuf();
    ::chmod((m_dir + "/authorized_keys").c_str(), 0600);
    m_port = FreePort();
    std::ofstream(m_dir + "/sshd_config") << "Port " << m_port << "\nListenAddress 127.0.0.1\n"
                                          << "HostKey " << m_dir << "/host_key\n"
                                          << "AuthorizedKeysFile " << m_dir << "/authorized_keys\n"
                                          << "UsePAM no\nStrictModes no\nPidFile none\nPermitRootLogin prohibit-password\n"
                                          << "PasswordAuthentication yes\nKbdInteractiveAuthentication no\n"
                                          << "MaxAuthTries 3\nSubsystem sftp "
                                          << (slow ? "/usr/bin/python3 " CORVINA_SOURCE_DATA_DIR
                                                     "/../tests/project/SlowSftp.py /usr/lib/openssh/sftp-server"
                                                   : "internal-sftp")
                                          << "\n";
    // Run as root, sshd insists on the folder its privilege separation starts in.
    if (::geteuid() == 0) ::mkdir("/run/sshd", 0755);
    m_pid = ::fork();
    if (m_pid == 0) {
      const int log = ::open((m_dir + "/sshd.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(log, 1);
      ::dup2(log, 2);
      const std::string config = m_dir + "/sshd_config";
      ::execl("/usr/sbin/sshd", "/usr/sbin/sshd", "-D", "-e", "-f", config.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 100 && !Accepts(m_port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!Accepts(m_port)) m_port = 0;
  }
  ~SshServer() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
  }
  int Port() const { return m_port; }
  std::string Host() const { return "127.0.0.1 " + std::to_string(m_port); }
  /// What sshd said, for the message of a failed test (e.g. why it turned the user away).
  std::string Log() const {
    std::ifstream in(m_dir + "/sshd.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string UserKey() const { return m_dir + "/user_key"; }
  std::string OtherKey() const { return m_dir + "/other_key"; }
  std::string OtherPublicKey() const {
    std::ifstream in(m_dir + "/other_key.pub");
    std::string type, key;
    in >> type >> key;
    return type + " " + key;
  }

 private:
  std::string m_dir;
  pid_t m_pid = -1;
  int m_port = 0;
};

// pyftpdlib over explicit TLS serving `root` to user "web" with a certificate made here.
class FtpsServer {
 public:
  FtpsServer(const std::string& root, const std::string& folder, const std::string& password) {
    ::mkdir(folder.c_str(), 0700);
    const std::string cert = folder + "/cert.pem", key = folder + "/key.pem";
    if (RunQuietly({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days",
                    "2", "-subj", "/CN=127.0.0.1"}) != 0)
      return;
    m_server = std::make_unique<PortServer>(
        std::vector<std::string>{"/usr/bin/python3", FTPS_SERVER_SCRIPT, root, "web", password, cert, key});
  }
  int Port() const { return m_server ? m_server->Port() : 0; }
  std::string Host() const { return "127.0.0.1 " + std::to_string(Port()); }

 private:
  std::unique_ptr<PortServer> m_server;
};

}  // namespace corvina::testing

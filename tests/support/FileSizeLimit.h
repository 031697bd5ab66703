#pragma once
// Makes writes fail whatever the rights of the user running the tests: root ignores folder
// permissions, not the limit on the size of the files a process writes.

#include <sys/resource.h>

#include <csignal>

namespace corvina::testing {

/// While it lives, a write that would take a file past `bytes` fails with EFBIG (the signal
/// the system would send instead is ignored); files already larger stay readable.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_handler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit m_old{};
  void (*m_handler)(int) = SIG_DFL;
};

}  // namespace corvina::testing

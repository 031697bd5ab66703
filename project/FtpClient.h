#pragma once
/// Running the system's command-line clients (FTP, SFTP, FTPS) on a script: the script file is
/// readable by its owner only and removed as soon as the client holds it open, the client
/// reads it on its standard input (so the password never appears among a process's
/// arguments), and its output goes to the log.  SFTP asks for a password through a helper
/// that reads it from a pipe, never from a file or the environment.

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "project/Project.h"
#include "project/Publish.h"

namespace corvina::project {

/// The client on the PATH ("tnftp", then "ftp"); empty when there is none.
std::string FindFtpClient();
/// The client of a protocol on the PATH: the FTP client, "sftp" or "lftp"; empty when there is none.
std::string FindClient(Protocol protocol);

/// Creates (or replaces) the file with mode 0600 before anything is written into it.
core::Status WritePrivateFile(std::string_view path, std::string_view text);

struct UploadResult {
  std::vector<std::string> sent;     ///< list names the server confirmed
  std::vector<std::string> skipped;  ///< list names unchanged since the last upload there
  std::string logFile;
  std::string log;
  core::Status status;               ///< the first failure, naming its file
  bool cancelled = false;
};

/// Shared with whoever watches an upload from another thread: the log being written, and a
/// request to stop the client.
class UploadControl {
 public:
  void Cancel() { m_cancel = true; }
  bool Cancelled() const { return m_cancel; }
  void SetLogFile(std::string path) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_log = std::move(path);
  }
  std::string LogFile() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_log;
  }

 private:
  std::atomic<bool> m_cancel{false};
  mutable std::mutex m_lock;
  std::string m_log;
};

/// Sends the listed files that changed since the last upload to that destination (all with
/// `everything`) through `client` (the program of `options.protocol`), records what the server
/// confirmed and removes the script.  A cancelled run stops the client and keeps the record of
/// what was confirmed before.
UploadResult UploadSite(const Project& project, const std::vector<std::string>& lines, const UploadOptions& options,
                        bool everything, std::string_view client, UploadControl* control = nullptr);

}  // namespace corvina::project

#pragma once
/// Running the system's command-line FTP client on a script: the script file is readable by
/// its owner only and removed after the run, the client reads it on its standard input (so
/// the password never appears among a process's arguments), and its output goes to the log.

#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "project/Project.h"
#include "project/Publish.h"

namespace corvina::project {

/// The client on the PATH ("tnftp", then "ftp"); empty when there is none.
std::string FindFtpClient();

/// Creates (or replaces) the file with mode 0600 before anything is written into it.
core::Status WritePrivateFile(std::string_view path, std::string_view text);

struct UploadResult {
  std::vector<std::string> sent;     ///< list names the server confirmed
  std::vector<std::string> skipped;  ///< list names unchanged since the last upload there
  std::string logFile;
  std::string log;
  core::Status status;               ///< the first failure, naming its file
};

/// Sends the listed files that changed since the last upload to that destination (all with
/// `everything`) through `client`, records what the server confirmed and removes the script.
UploadResult UploadSite(const Project& project, const std::vector<std::string>& lines, const UploadOptions& options,
                        bool everything, std::string_view client);

}  // namespace corvina::project

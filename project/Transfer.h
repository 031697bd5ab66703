#pragma once
/// The two other ways a site travels beside the FTP client: OpenSSH's "sftp" in batch mode and
/// "lftp" speaking FTP over explicit TLS.  Both read their commands on standard input, and what
/// they print is read back into the same outcome as the FTP client's log.

#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "project/Publish.h"

namespace corvina::project {

struct HostPort {
  std::string name;
  int port = 0;  ///< 0: the protocol's own
};
/// "name", "name port" (the FTP client's form) or "name:port"; a name with more colons (an
/// IPv6 address) keeps them.
HostPort SplitHost(std::string_view host);
std::string_view ProtocolName(Protocol protocol);

/// The batch "sftp -b -" reads: every folder made (failures ignored, it may exist), one "put"
/// per file whose failure does not end the batch, and a closing command whose echo confirms
/// the last "put".  A name the client would expand as a pattern, or one holding a line break,
/// is refused.
core::Result<std::string> SftpBatchText(const std::vector<std::string>& lines, const UploadOptions& options);
/// sftp's arguments: batch on standard input, host keys checked against known hosts (new
/// ones added, changed ones refused), a password asked only through the helper the caller
/// names in the environment.  No secret is among them.
std::vector<std::string> SftpArguments(std::string_view program, const UploadOptions& options);

/// The script "lftp" reads: TLS required on both channels, certificates verified unless the
/// user accepted this server's own, the login checked before anything is sent, the folders
/// made, and one "put" per file followed by a line saying whether it went.
core::Result<std::string> LftpScriptText(const std::vector<std::string>& lines, const UploadOptions& options);

inline constexpr std::string_view kSentMark = "[sent] ";
inline constexpr std::string_view kNotSentMark = "[not sent] ";
inline constexpr std::string_view kLoggedInMark = "[logged in]";

ClientOutcome ReadSftpLog(std::string_view log);
ClientOutcome ReadLftpLog(std::string_view log);
/// The outcome of a run of the client `protocol` uses.
ClientOutcome ReadTransferLog(Protocol protocol, std::string_view log);

}  // namespace corvina::project

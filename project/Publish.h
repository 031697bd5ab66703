#pragma once
/// Sending a site: the list of files a project needs, the command script for the command-line
/// FTP client, publishing into a folder, the record of what was sent where (so that only changed
/// files go again), and reading the client's output.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "project/Project.h"
#include "project/Structure.h"

namespace corvina::project {

inline constexpr std::string_view kUploadCaption = "Site Upload (FTP)";
/// Only this many distinct folders are collected for a script or a publication.
inline constexpr size_t kMaxFolders = 32;

enum class HostType { Unix, Other };
/// How the files travel: plain FTP, SSH's file transfer, or FTP over explicit TLS.
enum class Protocol { Ftp, Sftp, Ftps };

struct UploadOptions {
  Protocol protocol = Protocol::Ftp;
  std::string host;           ///< may carry " PORT" after the name
  std::string user;
  std::string password;
  std::string baseDirectory;
  HostType type = HostType::Unix;
  bool createBaseDirectory = false;
  bool renameHtm = false;     ///< "rename .htm files to .html"
  std::string identityFile;   ///< SFTP: the private key to offer (else the agent's and the user's own)
  std::string knownHostsFile; ///< SFTP: the known hosts file (else the user's own)
  bool acceptSelfSigned = false;  ///< FTPS: trust this server's certificate although no authority signed it
};

/// The list lines of the files a structure names: " " + name, once each, in tree order;
/// external references are left out and documents stand for their pages (".cvd" -> ".htm").
std::vector<std::string> FileListFromStructure(const Structure& structure);
/// The same, telling `progress` the number of lines after each node of the tree.
std::vector<std::string> FileListFromStructure(const Structure& structure, const std::function<void(size_t)>& progress);
/// "N file(s)." for the counter under the list.
std::string FileCountText(size_t lines);

/// The lines of the list that are files (they begin with a space); the remarks go.
std::vector<std::string> FileLines(const std::vector<std::string>& lines);
/// The distinct folders of the file lines, each without its closing separator, shortest
/// first, at most kMaxFolders; for a Unix host with "/" for every back slash.
std::vector<std::string> FoldersOf(const std::vector<std::string>& fileLines, bool unix);
/// The name a file line gets on the server: the line itself (with its leading blank), slashes
/// for a Unix host, and ".html" for a ".htm" page when renaming.
std::string RemoteName(std::string_view fileLine, const UploadOptions& options);
/// The script in its order: open, user, password, base directory, bin, folders, one "send"
/// per file, quit.
std::vector<std::string> ScriptLines(const std::vector<std::string>& lines, const UploadOptions& options);
/// "Create FTP Script" can be used: host and user name are both non-empty after trimming.
bool CanCreateScript(std::string_view host, std::string_view user);
/// The script file: the project folder + the trimmed project name + ".ftp".
std::string ScriptFileName(const Project& project);

/// The script in the form the system's command-line client (started with "-n") reads: the
/// same commands in the same order, logging in with one "user NAME PASSWORD" command, the base
/// directory (and, when it is to be created, each of its parents) written into the remote
/// names, names quoted where they hold blanks, lines ending in LF.  A field or file name holding a line
/// break is refused, since it would add commands of its own.
core::Result<std::string> ClientScriptText(const std::vector<std::string>& lines, const UploadOptions& options);

/// The base directory as the server is to see it, without its closing separator.
std::string RemoteBase(const UploadOptions& options);
/// What the remote names start with: the base directory and its separator, or nothing.
std::string RemotePrefix(const UploadOptions& options);

/// "ftp" + N + ".log" for the first N from 0 whose file does not exist or can be deleted.
std::string ChooseLogFile(std::string_view folder);

struct PublishOptions {
  bool includeSources = false;  ///< "Include source CVD files."
  bool renameHtm = false;
};
struct PublishReport {
  std::vector<std::string> copied;   ///< target paths written
  std::vector<std::string> skipped;  ///< list names that could not be copied
  std::string message;
};
/// Copies the listed files (names relative to `projectFolder`) into `target`, creating the
/// folders they need; a file that cannot be copied is skipped and named in the report.
PublishReport PublishToDisk(std::string_view projectFolder, const std::vector<std::string>& lines,
                            std::string_view target, const PublishOptions& options);
/// "The project was successfully published in the " + target + " directory."
std::string PublishedMessage(std::string_view target);

/// What was sent of one file: its size and SHA-256 when it was sent.
struct SentFile {
  std::string name;  ///< the list name, trimmed
  int64_t size = 0;
  std::string hash;
  bool operator==(const SentFile&) const = default;
};
/// The files sent to each destination ("ftp://user@host/dir"), kept in the project folder.
struct Manifest {
  struct Destination {
    std::string key;
    std::vector<SentFile> files;
    bool operator==(const Destination&) const = default;
  };
  std::vector<Destination> destinations;
  bool operator==(const Manifest&) const = default;
};
/// The project folder + the trimmed project name + ".sent".
std::string ManifestFileName(const Project& project);
std::string DestinationKey(const UploadOptions& options);
std::string EncodeManifest(const Manifest& manifest);
/// A line it cannot read is left out: at worst that file is sent again.
Manifest DecodeManifest(std::string_view text);
core::Result<Manifest> ReadManifest(std::string_view path);
/// The file as it is now; size -1 and no hash when it cannot be read.
SentFile CurrentState(std::string_view projectFolder, std::string_view name);
struct ChangeSet {
  std::vector<std::string> send;     ///< file lines to send
  std::vector<std::string> skipped;  ///< file lines unchanged since they were sent there
};
/// The file lines whose size or hash differ from what the destination last received (all of
/// them with `everything`).
ChangeSet ChangedFiles(std::string_view projectFolder, const std::vector<std::string>& fileLines,
                       const Manifest& manifest, std::string_view destination, bool everything);
/// Records the sent files for the destination, replacing what it held of them.
void RecordSent(Manifest& manifest, std::string_view destination, const std::vector<SentFile>& sent);

/// What the client's output says about a run.
struct ClientOutcome {
  bool connected = false;
  bool loggedIn = false;
  std::vector<std::string> sent;    ///< local names confirmed by the server
  std::vector<std::string> failed;  ///< local names the server refused or that were not read
  std::string refusal;              ///< the first refusing line of the server
};
ClientOutcome ReadClientLog(std::string_view log);
/// Success only when connected, logged in and every one of `expected` (local names) was sent.
/// Otherwise a message naming the first file that did not go, or why nothing went.
core::Status CheckOutcome(const ClientOutcome& outcome, const std::vector<std::string>& expected);

}  // namespace corvina::project

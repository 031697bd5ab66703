#include "project/FtpClient.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Strings.h"

extern char** environ;

namespace corvina::project {

namespace {

core::Error FileError(std::string_view path, int err) {
  return core::MakeError(core::ErrorCode::WriteFailed, std::string(path), core::ErrnoText(err));
}

// Runs the client with the script on its standard input and its output in the log; the
// exit status of the client, or an error when it could not be started.
core::Result<int> RunClient(std::string_view client, std::string_view folder, std::string_view script,
                            std::string_view log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string scriptPath(script), logPath(log), folderPath(folder), program(client);
  posix_spawn_file_actions_addopen(&actions, 0, scriptPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addchdir_np(&actions, folderPath.c_str());
  std::vector<std::string> args{program, "-n", "-v"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The client inherits the environment without the password a script may have handed us.
  std::vector<char*> env;
  for (char** e = environ; e && *e; ++e)
    if (!core::StartsWith(*e, "CORVINA_FTP_PASSWORD=")) env.push_back(*e);
  env.push_back(nullptr);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return core::MakeError(core::ErrorCode::NotFound, program, "could not start: " + core::ErrnoText(started));
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

}  // namespace

std::string FindFtpClient() {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  for (const char* name : {"tnftp", "ftp"})
    for (const auto& dir : core::Split(path, ":")) {
      const std::string candidate = core::JoinPath(dir.empty() ? "." : dir, name);
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  return {};
}

core::Status WritePrivateFile(std::string_view path, std::string_view text) {
  const std::string name(path);
  (void)core::RemoveFile(name);  // a file of someone else's mode is never reused
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return FileError(path, errno);
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = errno;
      ::close(fd);
      (void)core::RemoveFile(name);
      return FileError(path, err);
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) return FileError(path, errno);
  return {};
}

UploadResult UploadSite(const Project& project, const std::vector<std::string>& lines, const UploadOptions& options,
                        bool everything, std::string_view client) {
  UploadResult result;
  const std::string manifestPath = ManifestFileName(project);
  auto manifest = ReadManifest(manifestPath);
  if (!manifest) manifest = Manifest{};  // unreadable: everything goes again
  const std::string destination = DestinationKey(options);
  const ChangeSet changes = ChangedFiles(project.Folder, FileLines(lines), *manifest, destination, everything);
  for (const auto& line : changes.skipped) result.skipped.push_back(core::Trim(line));
  if (changes.send.empty()) return result;
  std::vector<SentFile> states;
  std::vector<std::string> expected;
  for (const auto& line : changes.send) {
    states.push_back(CurrentState(project.Folder, line));
    expected.push_back(core::Trim(line));
  }
  auto text = ClientScriptText(changes.send, options);
  if (!text) {
    result.status = text.error();
    return result;
  }
  const std::string script = ScriptFileName(project);
  if (auto written = WritePrivateFile(script, *text); !written) {
    result.status = written.error();
    return result;
  }
  result.logFile = ChooseLogFile(project.Folder);
  auto ran = RunClient(client, project.Folder, script, result.logFile);
  (void)core::RemoveFile(script);  // it holds the password in clear
  if (!ran) {
    result.status = ran.error();
    return result;
  }
  auto log = core::ReadFile(result.logFile);
  result.log = log ? *log : std::string();
  if (!options.password.empty() && result.log.find(options.password) != std::string::npos) {
    result.log = core::ReplaceAll(result.log, options.password, "********");
    (void)WritePrivateFile(result.logFile, result.log);
  }
  const ClientOutcome outcome = ReadClientLog(result.log);
  result.sent = outcome.sent;
  std::vector<SentFile> confirmed;
  for (const auto& state : states)
    if (std::find(outcome.sent.begin(), outcome.sent.end(), state.name) != outcome.sent.end() && state.size >= 0)
      confirmed.push_back(state);
  if (!confirmed.empty()) {
    RecordSent(*manifest, destination, confirmed);
    if (auto saved = core::WriteFileAtomic(manifestPath, EncodeManifest(*manifest)); !saved) result.status = saved.error();
  }
  if (auto checked = CheckOutcome(outcome, expected); !checked) result.status = checked.error();
  return result;
}

}  // namespace corvina::project

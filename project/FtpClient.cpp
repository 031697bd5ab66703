#include "project/FtpClient.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <thread>

#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Strings.h"
#include "project/Transfer.h"

extern char** environ;

namespace corvina::project {

namespace {

core::Error FileError(std::string_view path, int err) {
  return core::MakeError(core::ErrorCode::WriteFailed, std::string(path), core::ErrnoText(err));
}

struct Run {
  std::vector<std::string> args;
  std::vector<std::string> extraEnv;
  std::string folder, script, log;
};

// Runs the client in a process group of its own (so that a cancel stops what it started too),
// with the script on its standard input and its output in the log; the exit status of the
// client, or an error when it could not be started.
core::Result<int> RunClient(const Run& run, UploadControl* control) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, run.script.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, run.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addchdir_np(&actions, run.folder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<std::string> args = run.args;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The client inherits the environment without the password a script may have handed us.
  std::vector<std::string> extra = run.extraEnv;
  std::vector<char*> env;
  for (char** e = environ; e && *e; ++e)
    if (!core::StartsWith(*e, "CORVINA_FTP_PASSWORD=") && !core::StartsWith(*e, "SSH_ASKPASS")) env.push_back(*e);
  for (auto& e : extra) env.push_back(e.data());
  env.push_back(nullptr);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, args.front().c_str(), &actions, &attributes, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The client holds the script open from here on: it leaves the disk (with the password it
  // may hold) at once instead of when the run ends.
  (void)core::RemoveFile(run.script);
  if (started != 0)
    return core::MakeError(core::ErrorCode::NotFound, args.front(), "could not start: " + core::ErrnoText(started));
  int status = 0;
  bool stopping = false;
  int waited = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) return 255;
    if (control && control->Cancelled()) {
      // A polite stop first; whatever is still there two seconds later is killed.
      if (!stopping) ::kill(-pid, SIGTERM);
      if (stopping && waited++ == 40) ::kill(-pid, SIGKILL);
      stopping = true;
    }
    ::usleep(50000);
  }
  if (stopping) ::kill(-pid, SIGKILL);  // what the client left behind in its group
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

// A folder only its owner can enter, for the password helper of one run.
std::string PrivateFolder() {
  std::string base = "/tmp";
  for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"})
    if (const char* value = std::getenv(name); value && *value == '/' && std::string_view(value).find('\'') == std::string_view::npos) {
      base = value;
      break;
    }
  std::string pattern = core::JoinPath(base, "corvina-askpass-XXXXXX");
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

// Answers ssh's password question: a 0700 script beside a 0600 pipe, which a thread of ours
// fills with the password each time the script opens it.  The password goes through the
// pipe only; it is never written to a file, an argument or an environment.
class PasswordHelper {
 public:
  ~PasswordHelper() { Stop(); }
  core::Status Start(const std::string& password) {
    m_folder = PrivateFolder();
    if (m_folder.empty()) return core::MakeError(core::ErrorCode::WriteFailed, "askpass", core::ErrnoText(errno));
    m_pipe = core::JoinPath(m_folder, "answer");
    m_program = core::JoinPath(m_folder, "askpass");
    if (::mkfifo(m_pipe.c_str(), 0600) != 0) return core::MakeError(core::ErrorCode::WriteFailed, m_pipe, core::ErrnoText(errno));
    // Only the password question is answered; a key's passphrase question is not.
    const std::string script = "#!/bin/sh\ncase \"$1\" in\n  *assword:*) exec cat '" + m_pipe + "' ;;\nesac\nexit 1\n";
    if (auto written = WritePrivateFile(m_program, script); !written) return written.error();
    if (::chmod(m_program.c_str(), 0700) != 0) return core::MakeError(core::ErrorCode::WriteFailed, m_program, core::ErrnoText(errno));
    m_thread = std::thread([this, password] { Serve(password); });
    return {};
  }
  const std::string& Program() const { return m_program; }
  void Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_folder.empty()) return;
    (void)core::RemoveFile(m_program);
    (void)core::RemoveFile(m_pipe);
    ::rmdir(m_folder.c_str());
    m_folder.clear();
  }

 private:
  void Serve(const std::string& password) {
    // A helper that goes away between our open and our write must not end the program.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    const std::string answer = password + "\n";
    while (!m_stop) {
      // Without a reader the open fails at once; the helper opens the pipe when ssh asks.
      const int fd = ::open(m_pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) {
        ::usleep(20000);
        continue;
      }
      ::fcntl(fd, F_SETFL, 0);
      for (size_t done = 0; done < answer.size();) {
        const ssize_t n = ::write(fd, answer.data() + done, answer.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      ::close(fd);
      // Let that reader see the end of the answer before the pipe is offered again.
      ::usleep(200000);
    }
  }
  std::string m_folder, m_pipe, m_program;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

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

std::string FindClient(Protocol protocol) {
  if (protocol == Protocol::Ftp) return FindFtpClient();
  const char* name = protocol == Protocol::Sftp ? "sftp" : "lftp";
  const char* path = std::getenv("PATH");
  if (!path) return {};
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
                        bool everything, std::string_view client, UploadControl* control) {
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
  auto text = options.protocol == Protocol::Sftp   ? SftpBatchText(changes.send, options)
              : options.protocol == Protocol::Ftps ? LftpScriptText(changes.send, options)
                                                   : ClientScriptText(changes.send, options);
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
  Run run{{}, {}, project.Folder, script, result.logFile};
  PasswordHelper helper;
  if (options.protocol == Protocol::Sftp) {
    run.args = SftpArguments(client, options);
    if (!options.password.empty()) {
      if (auto started = helper.Start(options.password); !started) {
        (void)core::RemoveFile(script);
        result.status = started.error();
        return result;
      }
      run.extraEnv = {"SSH_ASKPASS=" + helper.Program(), "SSH_ASKPASS_REQUIRE=force"};
    }
  } else if (options.protocol == Protocol::Ftps) {
    run.args = {std::string(client)};
  } else {
    run.args = {std::string(client), "-n", "-v"};
  }
  if (control) control->SetLogFile(result.logFile);
  auto ran = RunClient(run, control);
  helper.Stop();
  (void)core::RemoveFile(script);  // it may hold the password in clear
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
  const ClientOutcome outcome = ReadTransferLog(options.protocol, result.log);
  result.sent = outcome.sent;
  std::vector<SentFile> confirmed;
  for (const auto& state : states)
    if (std::find(outcome.sent.begin(), outcome.sent.end(), state.name) != outcome.sent.end() && state.size >= 0)
      confirmed.push_back(state);
  if (!confirmed.empty()) {
    RecordSent(*manifest, destination, confirmed);
    if (auto saved = core::WriteFileAtomic(manifestPath, EncodeManifest(*manifest)); !saved) result.status = saved.error();
  }
  result.cancelled = control && control->Cancelled();
  if (result.cancelled) {
    result.status = core::MakeError(core::ErrorCode::Cancelled, {}, "the upload was cancelled");
    return result;
  }
  if (auto checked = CheckOutcome(outcome, expected); !checked) result.status = checked.error();
  return result;
}

}  // namespace corvina::project

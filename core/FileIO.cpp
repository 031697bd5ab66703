#include "core/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <unordered_set>
#include <vector>

#include "core/Paths.h"

namespace corvina::core {

std::string ErrnoText(int err) { return std::strerror(err); }

bool FileExists(std::string_view path) {
  struct stat st {};
  return !path.empty() && ::stat(std::string(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathExists(std::string_view path) {
  struct stat st {};
  return !path.empty() && ::stat(std::string(path).c_str(), &st) == 0;
}

bool DirectoryExists(std::string_view path) {
  struct stat st {};
  return !path.empty() && ::stat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t FileSize(std::string_view path) {
  struct stat st {};
  if (path.empty() || ::stat(std::string(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

namespace {

std::string Bytes(int64_t n) { return std::to_string(n) + " bytes"; }

// What a file that is not a regular one is, for the refusal.
std::string NotRegularText(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISFIFO(mode)) return "is a pipe, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  return "is not a regular file";
}

}  // namespace

Result<std::string> ReadFile(std::string_view path, int64_t maxBytes) {
  const std::string p(path);
  // Non-blocking: opening a pipe for reading would otherwise wait for a writer.
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int err = errno;
    return MakeError(err == ENOENT ? ErrorCode::NotFound : ErrorCode::ReadFailed, p, ErrnoText(err));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return MakeError(ErrorCode::ReadFailed, p, ErrnoText(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return MakeError(ErrorCode::ReadFailed, p, NotRegularText(st.st_mode));
  }
  if (st.st_size > maxBytes) {
    ::close(fd);
    return MakeError(ErrorCode::BadFormat, p,
                     "is too large (" + Bytes(st.st_size) + "; at most " + Bytes(maxBytes) + " can be read)");
  }
  std::string data;
  data.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  while (true) {
    const ssize_t got = ::read(fd, buf, sizeof buf);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return MakeError(ErrorCode::ReadFailed, p, ErrnoText(err));
    }
    if (got == 0) break;
    data.append(buf, static_cast<size_t>(got));
    if (static_cast<int64_t>(data.size()) > maxBytes) {  // it grew while being read
      ::close(fd);
      return MakeError(ErrorCode::BadFormat, p, "is too large (at most " + Bytes(maxBytes) + " can be read)");
    }
  }
  ::close(fd);
  return data;
}

static Status WriteAll(int fd, std::string_view content, const std::string& path) {
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t put = ::write(fd, content.data() + done, content.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return MakeError(ErrorCode::WriteFailed, path, ErrnoText(errno));
    }
    done += static_cast<size_t>(put);
  }
  return {};
}

namespace {

constexpr std::string_view kTempMark = ".tmp";

std::string TemporaryPrefix(std::string_view target) { return "." + ExtractFileName(target) + std::string(kTempMark); }

// ".NAME.tmp" followed by digits only: the names WriteFileAtomic gives its temporary files.
bool IsOwnTemporary(std::string_view entry, std::string_view prefix) {
  if (entry.size() <= prefix.size() || entry.substr(0, prefix.size()) != prefix) return false;
  return std::all_of(entry.begin() + static_cast<ptrdiff_t>(prefix.size()), entry.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// A writer keeps its temporary file locked until the rename: a file nobody holds is one a
// killed writer left behind.
bool HeldByAWriter(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return true;  // gone, or not ours to judge
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

}  // namespace

namespace {

// Removes the stale temporaries of `path`; true when a temporary of another writer still at
// work was left.
bool RemoveStale(std::string_view path) {
  std::string folder = ExtractFilePath(path);
  if (folder.empty()) folder = "./";
  const std::string prefix = TemporaryPrefix(path);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  std::vector<std::string> stale;
  bool held = false;
  while (const dirent* e = ::readdir(dir))
    if (IsOwnTemporary(e->d_name, prefix)) {
      if (HeldByAWriter(folder + e->d_name))
        held = true;
      else
        stale.push_back(folder + e->d_name);
    }
  ::closedir(dir);
  for (const std::string& file : stale) (void)::unlink(file.c_str());
  return held;
}

// Stale temporaries are left by writers killed before their rename, in an earlier run or in
// another program: a target's folder is searched at its first write in a run, and again while
// another writer's temporary was still held. Reading a large site folder at every write would
// cost more than the write.
class StaleSearches {
 public:
  void Before(const std::string& target) {
    {
      const std::lock_guard lock(m_mutex);
      if (m_clean.contains(target)) return;
    }
    const bool held = RemoveStale(target);
    const std::lock_guard lock(m_mutex);
    if (!held) m_clean.insert(target);
  }

 private:
  std::mutex m_mutex;
  std::unordered_set<std::string> m_clean;
};

StaleSearches& Searches() {
  static StaleSearches searches;
  return searches;
}

}  // namespace

void RemoveStaleTemporaries(std::string_view path) { (void)RemoveStale(path); }

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

Result<TemporaryFile> WriteTemporaryFor(std::string_view path, std::string_view content) {
  const std::string target(path);
  std::string folder = ExtractFilePath(target);
  if (folder.empty()) folder = "./";
  // One generator per thread: conversions write their working files from worker threads.
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  TemporaryFile temp{-1, folder + TemporaryPrefix(target) + std::to_string(rng() % 1000000000)};
  // Keep the permissions of a file we replace.
  mode_t mode = 0644;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
  temp.fd = ::open(temp.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (temp.fd < 0) return MakeError(ErrorCode::WriteFailed, target, ErrnoText(errno));
  (void)::flock(temp.fd, LOCK_EX);  // ours until the rename: see RemoveStaleTemporaries
  if (auto w = WriteAll(temp.fd, content, target); !w) {
    ::close(temp.fd);
    ::unlink(temp.name.c_str());
    return w.error();
  }
  return temp;
}

Status WriteFileAtomic(std::string_view path, std::string_view content) {
  const std::string target(path);
  std::string folder = ExtractFilePath(target);
  if (folder.empty()) folder = "./";
  Searches().Before(target);
  auto temp = WriteTemporaryFor(target, content);
  if (!temp) return temp.error();
  const auto fail = [&](int err) {
    ::close(temp->fd);
    ::unlink(temp->name.c_str());
    return MakeError(ErrorCode::WriteFailed, target, ErrnoText(err));
  };
  if (::fsync(temp->fd) != 0) return fail(errno);
  if (::rename(temp->name.c_str(), target.c_str()) != 0) return fail(errno);
  if (::close(temp->fd) != 0) return MakeError(ErrorCode::WriteFailed, target, ErrnoText(errno));
  // The rename is an entry of the folder: without this a power loss can undo it.
  SyncFolder(folder);
  return {};
}

Status RemoveFile(std::string_view path) {
  const std::string p(path);
  if (::unlink(p.c_str()) != 0 && errno != ENOENT) return MakeError(ErrorCode::WriteFailed, p, ErrnoText(errno));
  return {};
}

Status RenameFile(std::string_view from, std::string_view to) {
  const std::string f(from), t(to);
  if (::rename(f.c_str(), t.c_str()) != 0) return MakeError(ErrorCode::WriteFailed, f, ErrnoText(errno));
  return {};
}

Status MakeBackup(std::string_view path, std::string_view backup) {
  const std::string p(path), b(backup);
  if (!FileExists(p)) return {};
  if (auto r = RemoveFile(b); !r) return r;
  if (::link(p.c_str(), b.c_str()) == 0) return {};
  auto data = ReadFile(p);
  if (!data) return data.error();
  return WriteFileAtomic(b, *data);
}

Status CreateDirectories(std::string_view path) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(std::string(path)), ec);
  if (ec && !DirectoryExists(path)) return MakeError(ErrorCode::WriteFailed, std::string(path), ec.message());
  return {};
}

std::string CurrentFolder() {
  std::error_code ec;
  auto p = std::filesystem::current_path(ec);
  return ec ? std::string("/") : p.string();
}

}  // namespace corvina::core

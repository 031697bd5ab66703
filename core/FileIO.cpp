#include "core/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/Paths.h"

namespace corvina::core {

std::string ErrnoText(int err) { return std::strerror(err); }

bool FileExists(std::string_view path) {
  struct stat st {};
  return !path.empty() && ::stat(std::string(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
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

Result<std::string> ReadFile(std::string_view path) {
  const std::string p(path);
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    return MakeError(err == ENOENT ? ErrorCode::NotFound : ErrorCode::ReadFailed, p, ErrnoText(err));
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return MakeError(ErrorCode::ReadFailed, p, "is a folder");
  }
  std::string data;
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

Status WriteFileAtomic(std::string_view path, std::string_view content) {
  const std::string target(path);
  std::string folder = ExtractFilePath(target);
  if (folder.empty()) folder = "./";
  // One generator per thread: conversions write their working files from worker threads.
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  const std::string temp = folder + "." + ExtractFileName(target) + ".tmp" + std::to_string(rng() % 1000000000);
  // Keep the permissions of a file we replace.
  mode_t mode = 0644;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return MakeError(ErrorCode::WriteFailed, target, ErrnoText(errno));
  if (auto w = WriteAll(fd, content, target); !w) {
    ::close(fd);
    ::unlink(temp.c_str());
    return w;
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return MakeError(ErrorCode::WriteFailed, target, ErrnoText(err));
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return MakeError(ErrorCode::WriteFailed, target, ErrnoText(err));
  }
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

#include "core/ProgramFolder.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/FileIO.h"
#include "core/Paths.h"

namespace corvina::core {

namespace {
std::string& ShareFolderRef() {
  static std::string folder;
  return folder;
}
std::string WithSlash(std::string s) {
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}
// Programs starting together on a fresh folder copy the same files: each copy is made under a
// name of its own and linked into place only where no file is yet, so no program sees a file
// half copied or fails because another one was first.
Status CopyIfMissing(const std::filesystem::path& from, const std::filesystem::path& to) {
  static std::atomic<unsigned> copies{0};
  const std::filesystem::path temp =
      to.string() + ".copy" + std::to_string(::getpid()) + "-" + std::to_string(copies.fetch_add(1));
  std::error_code ec;
  std::filesystem::copy_file(from, temp, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return MakeError(ErrorCode::WriteFailed, to.string(), ec.message());
  int failed = ::link(temp.c_str(), to.c_str()) == 0 ? 0 : errno;
  // A file system without hard links: the copy moves into place if the name is still free.
  if (failed != 0 && failed != EEXIST)
    failed = std::filesystem::exists(to, ec) ? EEXIST : ::rename(temp.c_str(), to.c_str()) == 0 ? 0 : errno;
  ::unlink(temp.c_str());
  if (failed != 0 && failed != EEXIST) return MakeError(ErrorCode::WriteFailed, to.string(), std::strerror(failed));
  return {};
}

}  // namespace

std::string XdgDataHome() {
  if (const char* d = std::getenv("XDG_DATA_HOME"); d && *d) return d;
  const char* home = std::getenv("HOME");
  return JoinPath(home && *home ? home : "/tmp", ".local/share");
}

std::string ProgramFolder() {
  if (const char* h = std::getenv("CORVINA_HOME"); h && *h) return WithSlash(h);
  return WithSlash(JoinPath(XdgDataHome(), "corvina"));
}

std::string ProgramFile(std::string_view name) { return ProgramFolder() + std::string(name); }

Status EnsureProgramFolder() {
  const std::string folder = ProgramFolder();
  if (auto r = CreateDirectories(folder); !r) return r;
  const std::string& share = ShareFolderRef();
  if (share.empty() || !DirectoryExists(share)) return {};
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(share, ec)) {
    // Lexical: the entries are below `share` as listed, and resolving links for each one would
    // cost every start a walk of the whole path.
    const auto rel = entry.path().lexically_relative(share);
    if (rel.empty()) continue;
    const std::filesystem::path target = std::filesystem::path(folder) / rel;
    if (entry.is_directory()) {
      std::filesystem::create_directories(target, ec);
    } else if (entry.is_regular_file() && !std::filesystem::exists(target, ec)) {
      std::filesystem::create_directories(target.parent_path(), ec);
      if (auto copied = CopyIfMissing(entry.path(), target); !copied) return copied;
    }
  }
  return {};
}

void SetShareFolder(std::string folder) { ShareFolderRef() = WithSlash(std::move(folder)); }
const std::string& ShareFolder() { return ShareFolderRef(); }
std::string ShareFile(std::string_view name) { return ShareFolderRef() + std::string(name); }

}  // namespace corvina::core

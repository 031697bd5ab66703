#include "core/ProgramFolder.h"

#include <cstdlib>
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
      std::filesystem::copy_file(entry.path(), target, ec);
      if (ec) return MakeError(ErrorCode::WriteFailed, target.string(), ec.message());
    }
  }
  return {};
}

void SetShareFolder(std::string folder) { ShareFolderRef() = WithSlash(std::move(folder)); }
const std::string& ShareFolder() { return ShareFolderRef(); }
std::string ShareFile(std::string_view name) { return ShareFolderRef() + std::string(name); }

}  // namespace corvina::core

/*
 * Locates the running executable, derives the shared data folder from it and makes sure the
 * per-user folder exists.
 */
#include "app/Startup.h"

#include <cstdio>
#include <filesystem>

#include "core/ProgramFolder.h"

namespace corvina::app {

std::string ExecutablePath(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Without a readable /proc, argv0 is resolved against the current directory.
  if (ec) exe = fs::absolute(argv0, ec);
  return exe.string();
}

void InitialiseFolders(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = ExecutablePath(argv0);
  // /usr/bin/corvina leads to /usr/share/corvina.
  const fs::path installed = exe.parent_path().parent_path() / "share" / "corvina";
  if (fs::is_directory(installed, ec))
    core::SetShareFolder(installed.string());
  else
    core::SetShareFolder(CORVINA_SOURCE_DATA_DIR);
  if (auto r = core::EnsureProgramFolder(); !r)
    std::fprintf(stderr, "corvina: %s\n", r.error().Message().c_str());
}

}  // namespace corvina::app

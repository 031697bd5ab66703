/*
 * Finds and loads the media library on first use and creates players through its one C entry.
 * CreateMediaPlayback asks LoadEntry, which tries the candidate paths in order and keeps the
 * outcome for the rest of the process. The library stays loaded, since players run code inside it.
 */
#include "design/ui/MediaPlayback.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace corvina::design::ui {

namespace {

using Create = MediaPlayback* (*)(QObject*, const MediaStateChanged*);

// Where the library may lie: beside the library or program holding this code, beside the
// running program, in lib/corvina of an installed tree, and in the build tree's program folder.
std::vector<std::filesystem::path> Candidates() {
  namespace fs = std::filesystem;
  std::vector<fs::path> folders;
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&Candidates), &info) != 0 && info.dli_fname)
    folders.push_back(fs::path(info.dli_fname).parent_path());
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    folders.push_back(exe.parent_path());
    folders.push_back(exe.parent_path().parent_path() / "lib" / "corvina");
  }
#ifdef CORVINA_MEDIA_BUILD_DIR
  folders.emplace_back(CORVINA_MEDIA_BUILD_DIR);
#endif
  std::vector<fs::path> paths;
  for (const fs::path& f : folders) paths.push_back(f / kMediaLibrary);
  return paths;
}

// The static initialiser runs once, even with several threads calling. A failure is kept too, so
// later calls neither retry nor print again.
Create LoadEntry() {
  static const Create entry = []() -> Create {
    std::string tried;
    for (const auto& path : Candidates()) {
      std::error_code ec;
      if (!std::filesystem::exists(path, ec)) continue;
      // RTLD_NOW makes unresolved functions fail here, where the next candidate can still be
      // tried.
      void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!handle) {
        tried += std::string(" ") + ::dlerror();
        continue;
      }
      if (auto* create = reinterpret_cast<Create>(::dlsym(handle, kMediaEntry))) return create;
      tried += " " + path.string() + " has no " + kMediaEntry;
    }
    std::fprintf(stderr, "corvina: cannot load %s, media will not play:%s\n", kMediaLibrary,
                 tried.empty() ? " not found" : tried.c_str());
    return nullptr;
  }();
  return entry;
}

}  // namespace

std::unique_ptr<MediaPlayback> CreateMediaPlayback(QObject* owner, MediaStateChanged changed) {
  const Create create = LoadEntry();
  if (!create) return nullptr;
  // The entry copies the callback, so passing the address of a parameter is enough.
  return std::unique_ptr<MediaPlayback>(create(owner, &changed));
}

}  // namespace corvina::design::ui

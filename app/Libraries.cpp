#include "app/Libraries.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Startup.h"

namespace corvina::app {

int RunFromLibrary(const char* library, const char* entry, int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(ExecutablePath(argv[0])).parent_path();
  std::error_code ec;
  fs::path path = folder / library;
  if (!fs::exists(path, ec)) path = folder.parent_path() / "lib" / "corvina" / library;
  // Functions are bound at their first call: the window shows before the thousands of Qt
  // functions the library could call are looked up.
  void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "corvina: cannot load %s: %s\n", path.c_str(), ::dlerror());
    return 1;
  }
  using Entry = int (*)(int, char**);
  auto* run = reinterpret_cast<Entry>(::dlsym(handle, entry));
  if (!run) {
    std::fprintf(stderr, "corvina: %s has no %s\n", path.c_str(), entry);
    return 1;
  }
  return run(argc, argv);  // the library stays loaded until the process ends
}

}  // namespace corvina::app

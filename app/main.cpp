// corvina [FILE]: the page designer.  corvina COMMAND ARGS: a headless command.

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/Commands.h"
#include "app/Libraries.h"
#include "app/Startup.h"
#include "core/Product.h"

namespace {

void PrintHelp(std::FILE* to) {
  std::fprintf(to, "Usage: corvina [FILE]           open the page designer (with a document, template or project)\n");
  std::fprintf(to, "       corvina COMMAND ARGS...  run a command without windows\n\nCommands:\n");
  for (const auto& c : corvina::app::Commands())
    std::fprintf(to, "  %-10s %-40s %s\n", c.name, c.usage, c.summary);
  std::fprintf(to, "\nCORVINA_CONFIG names the settings file, CORVINA_HOME the per-user data folder.\n");
}

bool Exists(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0;
}

// A first word that is no file and looks like no file name (no "/", no "."), or an option
// the program does not know, followed by more words: a command mistyped or not there.
bool IsUnknownCommand(int argc, char** argv) {
  const std::string_view word = argv[1];
  if (word == "--" || Exists(argv[1])) return false;
  if (word.size() > 1 && word[0] == '-') return true;
  return argc >= 3 && word.find_first_of("/.") == std::string_view::npos;
}

bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Whether Qt has a screen to open the designer's windows on; without one it aborts.
bool HasDisplay() {
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  const std::string_view platform = chosen ? chosen : "";
  if (platform.starts_with("xcb")) return Set("DISPLAY");
  if (platform.starts_with("wayland")) return Set("WAYLAND_DISPLAY");
  if (!platform.empty()) return true;  // offscreen, vnc, a platform of the user's choice
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help"))) {
    PrintHelp(stdout);
    return 0;
  }
  if (argc >= 2 && !std::strcmp(argv[1], "--version")) {
    std::printf("%s %s\n", corvina::core::kProductName, corvina::core::kProductVersion);
    return 0;
  }
  if (argc >= 2) {
    if (const auto* command = corvina::app::FindCommand(argv[1])) {
      std::vector<std::string> args(argv + 2, argv + argc);
      if (!command->needsGui) {
        corvina::app::InitialiseFolders(argv[0]);
        return command->run(args);
      }
      return corvina::app::RunFromLibrary(corvina::app::kFontsLibrary, corvina::app::kFontsEntry, argc, argv);
    }
    if (IsUnknownCommand(argc, argv)) {
      std::fprintf(stderr, "corvina: unknown command \"%s\"\n\n", argv[1]);
      PrintHelp(stderr);
      return 2;
    }
  }
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "corvina: no display for the page designer (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                 "the commands need none: corvina --help\n");
    return 1;
  }
  // "--" ends the options: the designer opens the file named after it, whatever its name.
  if (argc >= 3 && !std::strcmp(argv[1], "--")) {
    std::vector<char*> rest{argv[0]};
    rest.insert(rest.end(), argv + 2, argv + argc);
    rest.push_back(nullptr);
    return corvina::app::RunFromLibrary(corvina::app::kGuiLibrary, corvina::app::kGuiEntry, argc - 1, rest.data());
  }
  return corvina::app::RunFromLibrary(corvina::app::kGuiLibrary, corvina::app::kGuiEntry, argc, argv);
}

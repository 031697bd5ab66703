// corvina [FILE]: the page designer.  corvina COMMAND ARGS: a headless command.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/Libraries.h"
#include "app/Startup.h"
#include "core/Product.h"

namespace {

void PrintHelp() {
  std::printf("Usage: corvina [FILE]           open the page designer (with a document, template or project)\n");
  std::printf("       corvina COMMAND ARGS...  run a command without windows\n\nCommands:\n");
  for (const auto& c : corvina::app::Commands())
    std::printf("  %-10s %-40s %s\n", c.name, c.usage, c.summary);
  std::printf("\nCORVINA_CONFIG names the settings file, CORVINA_HOME the per-user data folder.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help"))) {
    PrintHelp();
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
  }
  return corvina::app::RunFromLibrary(corvina::app::kGuiLibrary, corvina::app::kGuiEntry, argc, argv);
}

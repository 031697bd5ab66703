// The entries of the shared libraries the executable loads (see Libraries.h).

#include <cstdlib>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "app/Commands.h"
#include "app/Gui.h"
#include "app/Startup.h"

#if defined(CORVINA_GUI_LIBRARY)
extern "C" __attribute__((visibility("default"))) int corvina_gui_main(int argc, char** argv) {
  return corvina::app::RunGui(argc, argv);
}
#endif

#if defined(CORVINA_FONTS_LIBRARY)
// argv[1] names a command registered in this library.
extern "C" __attribute__((visibility("default"))) int corvina_fonts_main(int argc, char** argv) {
  const auto* command = argc >= 2 ? corvina::app::FindCommand(argv[1]) : nullptr;
  if (!command) return 2;
  const std::vector<std::string> args(argv + 2, argv + argc);
  corvina::app::InitialiseFolders(argv[0]);
  // Fonts and metrics need a GUI application; the offscreen platform needs no display.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  return command->run(args);
}
#endif

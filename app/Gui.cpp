#include "app/Gui.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "app/Startup.h"

namespace corvina::app {

// The main window arrives with the application shell; until then the program opens an
// empty window so that the build has a runnable GUI entry point.
int RunGui(int argc, char** argv) {
  QApplication app(argc, argv);
  InitialiseFolders(argv[0]);
  QMainWindow window;
  window.setWindowTitle("Corvina");
  window.setCentralWidget(new QLabel("Corvina"));
  window.resize(800, 600);
  window.show();
  return app.exec();
}

}  // namespace corvina::app

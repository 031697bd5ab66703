// The peer of the designer's start-up: the least a Qt 6 Widgets program does to map a main
// window (a menu bar, a tool bar, a central widget and a status bar).

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Minimal Qt window");
  window.menuBar()->addMenu("&File")->addAction("E&xit", &app, &QApplication::quit);
  window.addToolBar("Tools")->addAction("New");
  window.setCentralWidget(new QLabel("Qt 6"));
  window.statusBar()->showMessage("Ready");
  window.resize(1100, 820);
  window.show();
  return app.exec();
}

#pragma once
/// The "P&lug-ins" menu: shown while "plugins.dll" exists in the program folder, its items
/// read from that file each time it opens; running one hands the document and the project to
/// the plug-in's program and opens the document it names in "plugins.out".

#include <QFileSystemWatcher>
#include <QObject>
#include <functional>
#include <string>

#include "shell/Plugins.h"

class QMenu;

namespace corvina::shell::ui {

class MainWindow;
struct Services;

class PluginMenu final : public QObject {
  Q_OBJECT
 public:
  PluginMenu(MainWindow& window, Services& services, QObject* parent = nullptr);

  /// The open project's file ("" when none); no project manager: always "".
  void SetProjectHook(std::function<std::string()> project) { m_project = std::move(project); }

  /// Reads the list again; the menu shows while the file exists.
  void Rebuild();
  /// Runs plug-in i (0-based) of the list as it is now.
  void Run(int index);

  std::string ListPath() const;
  std::string ResultPath() const;
  QMenu* Menu() const;
  bool Running() const { return m_running; }

 signals:
  /// A plug-in ended (or could not start); `started` tells which.
  void Finished(bool started);

 private:
  void Watch();

  MainWindow& m_window;
  Services& m_s;
  std::function<std::string()> m_project;
  QFileSystemWatcher m_watcher;
  bool m_running = false;
};

}  // namespace corvina::shell::ui

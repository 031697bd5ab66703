#include "shell/ui/PluginMenu.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/ProgramFolder.h"
#include "core/Prompter.h"
#include "platform/Cp1252.h"
#include "shell/ui/Launcher.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/Services.h"

namespace corvina::shell::ui {

PluginMenu::PluginMenu(MainWindow& window, Services& services, QObject* parent)
    : QObject(parent), m_window(window), m_s(services) {
  connect(Menu(), &QMenu::aboutToShow, this, &PluginMenu::Rebuild);
  // The menu follows the file as it comes and goes.
  connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { Rebuild(); });
  connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { Rebuild(); });
  Rebuild();
}

QMenu* PluginMenu::Menu() const { return m_window.Menu(MenuId::Plugins); }

namespace {

// The list and the result file lie in the program's folder, or in the one the services name.
std::string InProgramFolder(const Services& services, std::string_view name) {
  return core::JoinPath(services.programFolder.empty() ? core::ProgramFolder() : services.programFolder, name);
}

}  // namespace

std::string PluginMenu::ListPath() const { return InProgramFolder(m_s, shell::kPluginListFile); }

std::string PluginMenu::ResultPath() const { return InProgramFolder(m_s, shell::kPluginResultFile); }

void PluginMenu::Watch() {
  const QString folder = QString::fromLocal8Bit(core::ExtractFilePath(ListPath()));
  if (!m_watcher.directories().contains(folder) && core::DirectoryExists(folder.toStdString()))
    m_watcher.addPath(folder);
  const QString list = QString::fromLocal8Bit(ListPath());
  if (core::FileExists(ListPath()) && !m_watcher.files().contains(list)) m_watcher.addPath(list);
}

void PluginMenu::Rebuild() {
  Watch();
  QMenu* menu = Menu();
  // Later, not now: the item being triggered may be the one asking for the rebuild.
  for (QAction* old : menu->actions()) {
    menu->removeAction(old);
    old->deleteLater();
  }
  const auto text = core::ReadFile(ListPath());
  if (!text) {
    menu->menuAction()->setVisible(false);
    return;
  }
  const std::vector<shell::Plugin> plugins = shell::ParsePluginList(*text);
  for (size_t i = 0; i < plugins.size(); ++i) {
    QAction* item = menu->addAction(platform::FromCp1252(plugins[i].Caption));
    item->setObjectName(QString("Plugin%1").arg(i));
    item->setEnabled(!m_running);
    // Run once the menu has closed: the run rebuilds the menu, item and all.
    connect(item, &QAction::triggered, this, [this, i] {
      QTimer::singleShot(0, this, [this, i] { Run(static_cast<int>(i)); });
    });
  }
  menu->menuAction()->setVisible(true);
}

void PluginMenu::Run(int index) {
  if (m_running) return;
  auto ctx = m_window.FileContext();
  // The plug-in's result replaces the document: unsaved changes the user wanted kept stop it.
  if (!core::AskToSave(m_s.doc, ctx)) return;
  const auto text = core::ReadFile(ListPath());
  const std::vector<shell::Plugin> plugins = text ? shell::ParsePluginList(*text) : std::vector<shell::Plugin>{};
  if (index < 0 || index >= static_cast<int>(plugins.size())) return;
  const std::string project = m_project ? m_project() : std::string();
  const std::string folder = core::ExtractFilePath(ListPath());
  const auto run = shell::PluginRunFor(plugins[static_cast<size_t>(index)], m_s.doc.DocumentFileName(), project,
                                      core::CurrentFolder(), folder);
  if (!run) {
    m_s.prompter.Tell(shell::kNoDocumentForPlugin, shell::kPluginsCaption, core::MessageKind::Error);
    return;
  }
  shell::ProgramLaunch launch = shell::LaunchForProgram(run->Program, SplitCommandLine(run->Program), IsStartableProgram);
  launch.Arguments.insert(launch.Arguments.end(), run->Arguments.begin(), run->Arguments.end());

  m_running = true;
  Rebuild();
  m_window.showMinimized();
  (void)core::RemoveFile(ResultPath());
  const LaunchOutcome outcome = RunProgramAndWait(launch, run->WorkingFolder);
  m_window.ShowDesign();
  m_running = false;
  Rebuild();
  if (!outcome.started) {
    m_s.prompter.Tell(LaunchFailureText("plug-in", launch, outcome), shell::kPluginsCaption, core::MessageKind::Error);
    emit Finished(false);
    return;
  }
  if (core::FileExists(ResultPath())) {
    const auto result = core::ReadFile(ResultPath());
    (void)core::RemoveFile(ResultPath());
    const auto document = result ? shell::PluginResultDocument(*result) : std::nullopt;
    // The question to save was asked before the run; it is not asked twice.
    if (document) m_window.LoadFile(core::ExpandFileName(*document, run->WorkingFolder), false);
  }
  emit Finished(true);
}

}  // namespace corvina::shell::ui

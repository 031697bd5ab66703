/*
 * Connects the main window's commands to page history, HTML output, plug-ins, font smoothing, the
 * About window and editor configuration. The constructor does all the wiring: it fills the
 * document's history hook, hands over the editors dialog, and makes each command visible once it
 * has a handler. Afterwards the handlers run from the window's actions, sharing the settings and
 * prompter held in the services.
 */
#include "shell/ui/ShellServices.h"

#include <QAction>
#include <QApplication>
#include <filesystem>

#include "core/FileIO.h"
#include "platform/FontSmoothing.h"
#include "shell/History.h"
#include "core/Paths.h"
#include "core/Product.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "shell/ui/EditorsDialog.h"
#include "shell/ui/HistoryDialog.h"
#include "shell/ui/HtmlCommands.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/PluginMenu.h"
#include "shell/ui/Services.h"
#include "shell/ui/SplashWindow.h"
#include "util/ui/ProductInfoWindow.h"

namespace corvina::shell::ui {


ShellServices::ShellServices(MainWindow& window, Services& services)
    : QObject(&window),
      m_window(window),
      m_s(services),
      m_html(new HtmlCommands(window, services, this)),
      m_plugins(new PluginMenu(window, services, this)) {
  setObjectName("ShellServices");
  core::DocumentHooks& hooks = window.Hooks();
  // Called with a page's path and title; a history entry that cannot be added is reported to the
  // user, and nothing is passed back to the caller.
  hooks.addHistory = [this](const std::string& path, const std::string& title) {
    if (auto added = shell::AddHistory(m_s.settings, path, title, core::CurrentFolder()); !added)
      core::TellError(m_s.prompter, added.error());
  };
  window.SetEditorsDialog([this] { ConfigureEditors(); });

  // Each name given here must be a command of the window, because the action is used without a
  // check.
  auto on = [&](const char* name, auto handler) {
    QAction* action = window.Command(name);
    connect(action, &QAction::triggered, this, handler);
    action->setVisible(true);
  };
  on("Reopen", [this] { Reopen(); });
  on("Generate", [this] { m_html->Generate(); });
  on("Preview", [this] { m_html->Preview(); });
  on("EditHTML", [this] { m_html->EditHtml(); });
  on("Optimize", [this] { m_html->Optimize(); });
  on("About", [this] { ShowAbout(); });
  on("UpdateInfo", [this] { ShowUpdateInfo(); });
  QAction* smooth = window.Command("SmoothFonts");
  // Set before the signal is connected, so showing the stored state does not write it back to the
  // settings. The smoothing itself is therefore applied by hand below.
  smooth->setChecked(m_s.settings.SmoothFonts());
  smooth->setVisible(true);
  connect(smooth, &QAction::toggled, this, [this](bool checked) { SetSmoothFonts(checked); });
  platform::SetScreenFontsSmooth(smooth->isChecked());
}

// The About window is created without a parent, so no other object deletes it. The QPointer reads
// null if it was not created or is already gone, and deleting null does nothing.
ShellServices::~ShellServices() { delete m_about.data(); }

SplashWindow* ShellServices::About() const { return m_about.data(); }

void ShellServices::Reopen() {
  HistoryDialog dialog(m_s.settings, m_s.prompter, &m_window);
  if (dialog.exec() != QDialog::Accepted) return;
  const std::string path = dialog.ChosenPath();
  // The load updates the chosen entry in place: it becomes the selected one first.
  (void)m_s.settings.SetHistoryCurrent(dialog.ChosenIndex());
  std::error_code ec;
  // A folder that cannot be entered is ignored through the error code, and the load still goes
  // ahead.
  std::filesystem::current_path(core::ExtractFilePath(path), ec);
  m_window.LoadFile(path);
  m_window.ShowDesign();
}

void ShellServices::SetSmoothFonts(bool on) {
  // A failed write is reported, but the new smoothing still takes effect below.
  if (auto written = m_s.settings.SetSmoothFonts(on); !written)
    core::TellError(m_s.prompter, written.error());
  platform::SetScreenFontsSmooth(on);
  // Every text area is rendered again: the canvas rebuilds its text when the fonts change.
  m_s.doc.SetDefaultFontName(std::string(m_s.doc.Page().DefaultFontName));
  if (QAction* refresh = m_window.Command("Refresh")) refresh->trigger();
}

void ShellServices::ShowAbout() {
  // Created at the first request and reused later; OpenAbout puts the notice back to its start
  // each time.
  if (!m_about) {
    m_about = new SplashWindow(m_s.clock);
    connect(m_about, &SplashWindow::CloseRequested, m_about, &SplashWindow::Close);
    connect(m_about, &SplashWindow::SecretSpotClicked, &m_window, &MainWindow::ToggleArea51);
  }
  m_about->OpenAbout();
}

void ShellServices::ShowUpdateInfo() {
  util::ui::ShowProductInfo(m_s.settings, &m_window, [this] { m_html->ShowWebPage(core::kUpgradeUrl); });
}

void ShellServices::ConfigureEditors() {
  // When a modal dialog is open it becomes the parent, so the editors dialog appears above it
  // instead of belonging to the blocked main window.
  EditorsDialog dialog(m_s.settings, m_s.prompter, QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                                      : &m_window);
  dialog.exec();
}

// The constructor passes the window to QObject as parent, so the caller must not delete the
// result.
ShellServices* InstallShellServices(MainWindow& window, Services& services) {
  return new ShellServices(window, services);
}

}  // namespace corvina::shell::ui

#pragma once
/// The services of the main window that come after the document commands: the page history
/// ("&Reopen..." and its button, and the history list updated by every save and load), the
/// plug-in menu, the Display menu ("Smooth screen fonts"), the About window, the product
/// information window ("&Get Update Info..."), the HTML menu's
/// Generate, Preview and Optimize, and "Configure Editors".  Installing them connects the
/// window's hidden commands and makes them visible.

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

namespace corvina::shell::ui {

class HtmlCommands;
class MainWindow;
class PluginMenu;
class SplashWindow;
struct Services;

class ShellServices final : public QObject {
  Q_OBJECT
 public:
  ShellServices(MainWindow& window, Services& services);
  ~ShellServices() override;

  /// "&Reopen...": the "Page History List"; the chosen page is opened.
  void Reopen();
  /// "Smooth screen fonts": switches the smoothing of the program's text and re-renders every
  /// text area.
  void SetSmoothFonts(bool on);
  /// "&About".
  void ShowAbout();
  /// "&Get Update Info...": the product information window; its logo shows the maker's web
  /// page in the browser.
  void ShowUpdateInfo();
  /// "Configure Editors".
  void ConfigureEditors();

  HtmlCommands& Html() const { return *m_html; }
  PluginMenu& Plugins() const { return *m_plugins; }
  SplashWindow* About() const;

 private:
  MainWindow& m_window;
  Services& m_s;
  HtmlCommands* m_html;
  PluginMenu* m_plugins;
  QPointer<SplashWindow> m_about;
};

/// Installs the services in the window (which owns them).
ShellServices* InstallShellServices(MainWindow& window, Services& services);


}  // namespace corvina::shell::ui

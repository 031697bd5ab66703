#pragma once
/// The start-up of the program after the single-instance check: the character entity table,
/// the file types, the menu animation, the main window at the top-left corner, the splash, and
/// when the splash closes crash recovery, the first document, auto-save and the first-run steps.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "shell/ui/Services.h"

namespace corvina::shell::ui {

class MainWindow;
class SplashWindow;

struct StartupOptions {
  /// The command-line arguments after the program name.
  std::vector<std::string> args;
  /// Register the file types with the desktop, opened with this program.
  bool registerFileTypes = true;
  std::string executable;
  std::string icon;
  /// The registered command for ".htm" (the browser auto-detection of the first run).
  std::function<std::string()> detectBrowser;
};

class Startup final : public QObject {
  Q_OBJECT
 public:
  Startup(MainWindow& window, Services& services, StartupOptions options, QObject* parent = nullptr);
  ~Startup() override;

  /// Builds what start-up builds, shows the main window and the splash.
  void Begin();
  SplashWindow* Splash() const { return m_splash; }
  /// The sample document of the first run: the per-user copy, else the shipped one.
  static std::string SampleDocumentPath();
  /// The sample project when a project manager can open it, otherwise the sample page.
  std::string SampleProjectPath();

  /// How long the welcome card of the first run stays before the cards after it.
  static constexpr int kWelcomeCardMs = 1000;

 signals:
  /// The splash closed and everything after it ran.
  void Ready();
  /// The file types have been written for the desktop (after the window showed).
  void FileTypesRegistered();

 private:
  void SplashCloseRequested();
  void FirstRunSteps(bool opened);
  /// The sample of the first run, card 23, Ready.
  void Finish(bool somethingOpened);
  bool OpenStartupDocument();

  MainWindow& m_window;
  Services& m_s;
  StartupOptions m_options;
  SplashWindow* m_splash;
  bool m_closedOnce = false;
};

}  // namespace corvina::shell::ui

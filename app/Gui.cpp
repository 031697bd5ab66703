/*
 * Runs the designer as a single instance, from the first check for another copy to the end of the
 * event loop. A start first offers its file to an instance that is already running and ends with 0
 * if that one takes it; otherwise it listens for later starts itself. It then creates the
 * settings, the document and the state around it, and bundles them as the services from which the
 * window and its parts are built. Startup gets the arguments last, when the parts are installed
 * and the signals connected.
 */
#include "app/Gui.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "core/Clock.h"
#include "core/Document.h"
#include "core/FileIO.h"
#include "shell/HandOff.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "shell/ui/DesignSurface.h"
#include "project/ui/ProjectManager.h"
#include "wizard/ui/PageWizardDialog.h"
#include "wizard/ui/ThemeCommands.h"
#include "platform/QtPrompter.h"
#include "platform/SingleInstance.h"
#include "shell/ui/InformationCards.h"
#include "shell/ui/Icons.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/ShellServices.h"
#include "shell/ui/Startup.h"
#include "design/DesignState.h"
#include "shell/WindowState.h"

namespace corvina::app {

namespace {

// A second start hands its file to the running instance; true when one took it.
bool HandToRunningInstance(const QString& server, const std::vector<std::string>& args) {
  // Only the first argument is handed over. The current folder goes into the path because the
  // running instance may have been started in another one, where a relative name would mean a
  // different file.
  const std::string path = shell::HandOffPath(args.empty() ? std::string() : args.front(), core::CurrentFolder());
  return platform::SingleInstance::HandOff(server, path);
}

}  // namespace

int RunGui(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Corvina");
  QApplication::setOrganizationName("Lumora Works");
  QApplication::setWindowIcon(shell::ui::ButtonIcon(shell::ui::IconId::Program));
  InitialiseFolders(argv[0]);
  const std::vector<std::string> args(argv + 1, argv + argc);

  const QString server = platform::SingleInstance::DefaultServerName();
  if (HandToRunningInstance(server, args)) {
    QApplication::beep();
    return 0;
  }
  platform::SingleInstance instance(server);
  QString listenError;
  if (!instance.Listen(&listenError)) {
    // Two starts at the same moment: the other one won.
    if (HandToRunningInstance(server, args)) return 0;
    // Reached when nobody took the file either. The program still opens its window; it only goes
    // without the files of later starts.
    std::fprintf(stderr, "corvina: cannot watch for a second start: %s\n", qPrintable(listenError));
  }

  // These locals are declared before the window that works with them, and locals are destroyed in
  // reverse order, so they outlive it. Keep that order when adding one.
  core::SettingsStore store(core::SettingsStore::DefaultPath());
  core::Settings settings(store);
  core::Document doc;
  platform::QtPrompter prompter;
  core::SystemClock clock;
  shell::ui::InformationCards cards(settings);
  corvina::design::DesignState surface{doc};
  corvina::shell::WindowState windowState{doc};
  shell::ui::Services services{doc, surface, windowState, settings, prompter, clock, cards};
  shell::ui::MainWindow window(services);
  shell::ui::InstallDesignSurface(window, services);
  auto* shellServices = shell::ui::InstallShellServices(window, services);
  // The themes below need the manager returned here, and the page wizard needs the shell services,
  // so both are installed first.
  auto* manager = project::ui::InstallProjectManager(window, services);
  wizard::ui::InstallThemes(window, services, manager);
  wizard::ui::InstallPageWizard(window, services, &shellServices->Html());
  // The cards and the prompter go into the services before the window exists, so they can be told
  // of it only now.
  cards.SetAnchor(&window);
  prompter.SetParent(&window);
  QObject::connect(&instance, &platform::SingleInstance::FileReceived, &window,
                   [&window](const QByteArray& path) { window.ReceiveHandOff(path.toStdString()); });
  // A queued connection delivers quit from the event loop. Terminated may therefore be emitted
  // while Begin is still running: a direct quit before exec would have no effect.
  QObject::connect(&window, &shell::ui::MainWindow::Terminated, &app, &QApplication::quit, Qt::QueuedConnection);

  shell::ui::StartupOptions options;
  options.args = args;
  // A run with a home of its own (tests, trials) leaves the desktop's file types alone unless
  // it names a data home for them too.
  options.registerFileTypes = qEnvironmentVariableIsEmpty("CORVINA_HOME") || !qEnvironmentVariableIsEmpty("XDG_DATA_HOME");
  options.executable = ExecutablePath(argv[0]);
  options.icon = core::ShareFile("icons/corvina.svg");
  shell::ui::Startup startup(window, services, options);
  startup.Begin();
  return app.exec();
}

}  // namespace corvina::app

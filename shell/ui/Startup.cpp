#include "shell/ui/Startup.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <filesystem>

#include "shell/ConfigValues.h"
#include "shell/CrashRecovery.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/ProgramFolder.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "shell/StartupRules.h"
#include "platform/Associations.h"
#include "platform/FileTypeRegistration.h"
#include "shell/ui/CardHost.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/SplashWindow.h"
#include "text/ui/CustomStylesDialog.h"
#include "text/EntityTable.h"
#include "util/ui/ColorSelector.h"
#include "util/ui/FontDialog.h"

namespace corvina::shell::ui {

Startup::Startup(MainWindow& window, Services& services, StartupOptions options, QObject* parent)
    : QObject(parent), m_window(window), m_s(services), m_options(std::move(options)), m_splash(new SplashWindow(services.clock)) {
  if (!m_options.detectBrowser) m_options.detectBrowser = [] { return platform::GetAssociatedCommand(".htm"); };
  connect(m_splash, &SplashWindow::CloseRequested, this, &Startup::SplashCloseRequested);
  connect(m_splash, &SplashWindow::SecretSpotClicked, &m_window, &MainWindow::ToggleArea51);
}

Startup::~Startup() { delete m_splash; }

std::string Startup::SampleDocumentPath() {
  const std::string own = core::ProgramFile(shell::kSampleDocument);
  if (core::FileExists(own)) return own;
  return core::ShareFile(shell::kSampleDocument);
}

std::string Startup::SampleProjectPath() {
  // The project opens its first page; without a project manager the page opens by itself.
  const std::string own = core::ProgramFile(shell::kSampleProject);
  const std::string project = core::FileExists(own) ? own : core::ShareFile(shell::kSampleProject);
  return core::FileExists(project) && m_window.Hooks().openProject ? project : SampleDocumentPath();
}

void Startup::Begin() {
  // Settings that cannot be read would leave every option at its default without a word.
  if (auto readable = m_s.settings.Store().CheckReadable(); !readable)
    m_s.prompter.Tell(readable.error().detail + ".\r\nCorvina runs with its default settings until the file can be read.",
                      core::kAppTitle, core::MessageKind::Error);
  // A missing or broken entity file is reported; the built-in entries stay and start-up goes on.
  if (auto built = text::BuildCharacterEntityTable(); !built)
    core::TellError(m_s.prompter, built.error());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    m_window.resize(std::min(area.width(), 1100), std::min(area.height(), 820));
    m_window.move(area.topLeft());
  }
  m_window.show();
  m_splash->Open();
  // The shared pickers read their data while the splash shows; a missing colour-name file is
  // reported and the selector goes on without its named list.
  const auto tell = [this](const char* text) { m_splash->SetMessage(QString::fromLatin1(text)); };
  if (auto loaded = util::ui::LoadColourData(tell); !loaded)
    m_s.prompter.Tell(loaded.error().Message(), core::kAppTitle, core::MessageKind::Error);
  util::ui::LoadFontFamilies(tell);
  text::ui::PreloadStyleLibrary(m_s.settings, tell);
  m_splash->SetMessage({});
  // The desktop learns the file types once the window is up: the start does not wait for it.
  if (m_options.registerFileTypes)
    QTimer::singleShot(0, this, [this] {
      if (auto registered = platform::RegisterFileTypes(m_options.executable, m_options.icon); !registered)
        core::TellError(m_s.prompter, registered.error());
      emit FileTypesRegistered();
    });
}

void Startup::SplashCloseRequested() {
  const shell::FirstRunSteps steps = shell::PendingFirstRunSteps(m_s.settings);
  if (steps.detectBrowser) {
    m_splash->SetMessage("Autodetecting browser...");
    QApplication::processEvents();
    const std::string browser = shell::BrowserFromAssociation(m_options.detectBrowser());
    if (auto ok = shell::RunFirstRunOkStep(m_s.settings, browser); !ok)
      core::TellError(m_s.prompter, ok.error());
    m_window.ApplyConfiguration();
    m_splash->SetMessage({});
  }
  m_splash->Close();
  const bool first = !m_closedOnce;
  m_closedOnce = true;
  bool opened = false;
  if (first) {
    opened = OpenStartupDocument();
    m_window.EnableAutoSave();
  }
  const bool somethingOpened = opened || !first;
  if (!steps.detectBrowser) {
    Finish(somethingOpened);
    return;
  }
  (void)m_s.settings.SetSetupStatus("Ok");
  m_s.cards.ShowCard(7);
  // The welcome card stays a second before the next ones take the card window; the last
  // card of every start is the Page Wizard's.
  QTimer::singleShot(kWelcomeCardMs, this, [this, somethingOpened] {
    m_s.cards.ShowCard(0);
    Finish(somethingOpened);
  });
}

void Startup::Finish(bool somethingOpened) {
  FirstRunSteps(somethingOpened);
  m_s.cards.ShowCard(23);
  emit Ready();
}

bool Startup::OpenStartupDocument() {
  auto ctx = m_window.FileContext();
  const shell::RecoveryOutcome recovery = shell::TryCrashRecovery(m_s.doc, m_s.window, ctx);
  if (recovery == shell::RecoveryOutcome::Recovered) {
    m_s.cards.ShowCard(5);
    m_window.ShowDesign();
    return true;
  }
  const std::string path = shell::StartupDocumentPath(m_options.args, m_s.settings);
  // The history names the document by its full path; its folder becomes the current one.
  if (m_options.args.empty() && !path.empty() && core::FileExists(path)) {
    std::error_code ec;
    std::filesystem::current_path(core::ExtractFilePath(path), ec);
  }
  if (path.empty()) return false;
  return m_window.LoadFile(path).outcome != core::LoadOutcome::Nothing;
}

void Startup::FirstRunSteps(bool somethingOpened) {
  if (!shell::PendingFirstRunSteps(m_s.settings).openSample) return;
  // The sample opens on the very first run, unless the user asked for a document of their own.
  if (!somethingOpened) m_window.LoadFile(SampleProjectPath());
  (void)m_s.settings.SetRunOne("No");
}

}  // namespace corvina::shell::ui

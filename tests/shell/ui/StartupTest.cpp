// Start-up after the single-instance check: the splash, crash recovery, the first document,
// auto-save, the first-run steps and the registration of the file types.

#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolBar>

#include "shell/AutoSave.h"
#include "shell/CrashRecovery.h"
#include "core/ScriptedPrompter.h"
#include "shell/StartupRules.h"
#include "core/Strings.h"
#include "shell/ui/SplashWindow.h"
#include "shell/ui/Startup.h"
#include "tests/shell/ui/ShellTestSupport.h"

using namespace corvina;
using namespace corvina::testing;

namespace {

// One run of the program over a home that outlives it.
struct Session {
  // The folder passed in outlives the session, so a second Session over the same TempDir finds the
  // settings and files the first one left. Pass withEntities as false to leave intlchar.dat out of
  // the program folder, which makes start-up show a dialog.
  explicit Session(const TempDir& home, std::vector<std::string> args = {}, bool withEntities = true)
      : store(home.File("corvina.ini")),
        settings(store),
        services{doc, surface, windowState, settings, prompter, clock, cards, home.File("home") + "/"} {
    // The private home is set before the window and the Startup object are made, so that whatever
    // they look up under the user's folders lands in the test's folder.
    UsePrivateHome(home);
    if (withEntities) {
      auto entities = core::ReadFile(std::string(CORVINA_SOURCE_DATA_DIR) + "/intlchar.dat");
      if (entities) (void)core::WriteFileAtomic(home.File("home/intlchar.dat"), *entities);
    }
    window = std::make_unique<shell::ui::MainWindow>(services);
    // The prompter is a member built before the window exists, so it gets its parent afterwards.
    prompter.SetParent(window.get());
    shell::ui::StartupOptions options;
    options.args = std::move(args);
    // Registration stays off here; fileTypesAreRegisteredUnderTheDataHome builds a second Startup
    // with it on.
    options.registerFileTypes = false;
    // The lambda reads browserFound when it is called, not now, so a test may still change the
    // answer between making the session and starting it.
    options.detectBrowser = [this] { return browserFound; };
    startup = std::make_unique<shell::ui::Startup>(*window, services, options);
  }
  /// Shows the splash and clicks it away.
  void StartAndCloseSplash() {
    // The spy must be connected before Begin, or a Ready sent early would be missed.
    QSignalSpy ready(startup.get(), &shell::ui::Startup::Ready);
    startup->Begin();
    QVERIFY(startup->Splash()->isVisible());
    // The point has to lie outside the splash's secret spot, which covers x 0 to 24 in the bottom
    // left corner; a click there leaves the splash open. With x at 200 this one closes it.
    QTest::mouseClick(startup->Splash(), Qt::LeftButton, {}, QPoint(200, 100));
    QTRY_COMPARE(ready.count(), 1);
  }
  bool CardShown(int n) const { return std::find(cards.shown.begin(), cards.shown.end(), n) != cards.shown.end(); }

  core::SettingsStore store;
  core::Settings settings;
  core::Document doc;
  platform::QtPrompter prompter;
  core::ManualClock clock;
  RecordingCards cards;
  corvina::design::DesignState surface{doc};
  corvina::shell::WindowState windowState{doc};
  // Members are initialized in the order of their declaration, so services must stay below the
  // document, surface, window state, settings, prompter, clock and cards it is built from.
  shell::ui::Services services;
  std::string browserFound = "\"/usr/bin/firefox\" %1";
  std::unique_ptr<shell::ui::MainWindow> window;
  // Declared after the window so that it is destroyed before it; Startup is constructed on that
  // window.
  std::unique_ptr<shell::ui::Startup> startup;
  DialogAnswerer answers;
};

// Saves a document of `areas` thin rules to the work folder and returns its path. Rule i spans 20
// + 20 * i to 24 + 20 * i, so three rules have their tops at 20, 40 and 60. Tests tell documents
// apart by the number of areas, so give each file of a test its own count.
std::string SaveRules(const TempDir& home, const std::string& name, int areas) {
  core::Document d;
  DocumentBuilder b(d);
  for (int i = 0; i < areas; ++i) b.Rule({20, 20 + 20 * i, 300, 24 + 20 * i});
  core::ScriptedPrompter quiet;
  core::NullStatusSink status;
  // A scratch settings file keeps this save out of corvina.ini, which the session under test
  // reads.
  core::SettingsStore store(home.File("scratch.ini"));
  core::Settings settings(store);
  core::FileContext ctx{quiet, status, settings};
  ctx.programFolder = home.File("home") + "/";
  (void)core::CreateDirectories(home.File("work"));
  (void)core::CreateDirectories(home.File("home"));
  const std::string path = home.File("work/" + name);
  // A failed save is only logged and the path is returned all the same; the test then fails later,
  // at its checks of the opened document.
  if (!core::SaveDocument(d, path, ctx)) qWarning("could not write %s", path.c_str());
  return path;
}

// Writes the two values that a first run leaves behind, so that start-up takes the path of a later
// run. Call it after making the Session and before Begin. A QVERIFY that fails in here returns
// from this helper only, and the calling test goes on.
void MarkFirstRunDone(core::Settings& settings) {
  QVERIFY(settings.SetSetupStatus("Ok"));
  QVERIFY(settings.SetRunOne("No"));
}

}  // namespace

// Qt Test runs each private slot as a test of its own, in the order declared. Each one makes its
// own TempDir, so no settings or documents carry over between them.
class StartupTest : public QObject {
  Q_OBJECT
 private slots:
  void splashClosesOnAClickAndItsSpotTogglesArea51();
  void theSplashTellsWhatIsBeingInitialized();
  void firstRunDetectsTheBrowserWritesEveryKeyAndOpensTheSample();
  void laterRunsSkipTheFirstRunSteps();
  void theSplashClosesByItselfAfterSevenSecondsOfTheClock();
  void theFirstArgumentIsOpenedInsteadOfTheSample();
  void autoLoadOpensTheHistoryEntryClampedToTheList();
  void killedAfterAutoSaveTheNextStartRecoversTheWork();
  void declinedRecoveryDeletesTheCopyAndOpensTheArgument();
  void missingEntityFileIsReportedAndStartupGoesOn();
  void unreadableSettingsAreReportedAtStart();
  void fileTypesAreRegisteredUnderTheDataHome();
};

void StartupTest::splashClosesOnAClickAndItsSpotTogglesArea51() {
  TempDir home;
  Session s(home);
  MarkFirstRunDone(s.settings);
  QSignalSpy ready(s.startup.get(), &shell::ui::Startup::Ready);
  s.startup->Begin();
  shell::ui::SplashWindow* splash = s.startup->Splash();
  QVERIFY(splash->isVisible());
  QVERIFY(s.window->isVisible());
  QCOMPARE(s.window->pos(), QGuiApplication::primaryScreen()->availableGeometry().topLeft());
  // The clock is a manual one and has not been advanced, so the upper bound may be met exactly.
  QVERIFY(splash->RemainingMs() > 0 && splash->RemainingMs() <= shell::ui::SplashWindow::kTimeoutMs);
  QVERIFY(!s.window->AutoSave().Enabled());  // not before the splash closes

  const QRect spot = splash->SecretSpot();
  QCOMPARE(spot.size(), QSize(25, 25));
  // QRect counts its bottom edge inclusively: on a splash 300 pixels high the last row is 299, so
  // height() - 1 means that the spot touches the lower edge.
  QCOMPARE(spot.bottomLeft(), QPoint(0, splash->height() - 1));
  QTest::mouseClick(splash, Qt::LeftButton, {}, spot.center());
  QVERIFY(s.window->Toolbar(shell::ui::ToolbarId::Area51)->isVisible());
  QVERIFY(splash->isVisible());  // the spot does not close the splash
  QCOMPARE(ready.count(), 0);
  // This point is to the right of the 25 pixel wide spot, so it counts as an ordinary click and
  // closes the splash.
  QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(300, 50));
  QTRY_COMPARE(ready.count(), 1);
  QVERIFY(!splash->isVisible());
  QVERIFY(s.window->AutoSave().Enabled());
  QCOMPARE(s.window->AutoSave().IntervalMs(), int64_t{20000});
  QVERIFY(s.CardShown(23));
}

// Records the splash's message each time it is painted.
class SplashMessages : public QObject {
 public:
  // The filter goes on in the constructor, so the recorder has to be made before Begin to catch
  // the first message.
  explicit SplashMessages(shell::ui::SplashWindow* splash) : m_splash(splash) { splash->installEventFilter(this); }
  QStringList shown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Looking at paint events proves that a message reached the screen and was not merely set.
    // Repaints with the same text are recorded once; the isEmpty test on the list also keeps
    // back() from being called on an empty list.
    if (watched == m_splash && event->type() == QEvent::Paint && !m_splash->Message().isEmpty() &&
        (shown.isEmpty() || shown.back() != m_splash->Message()))
      shown << m_splash->Message();
    // Returning false passes the event on, so the splash still paints itself.
    return false;
  }

 private:
  shell::ui::SplashWindow* m_splash;
};

void StartupTest::theSplashTellsWhatIsBeingInitialized() {
  TempDir home;
  Session s(home);
  MarkFirstRunDone(s.settings);
  // The splash already exists before Begin, which is what lets the recorder attach in time.
  SplashMessages messages(s.startup->Splash());
  s.StartAndCloseSplash();
  QVERIFY2(messages.shown.contains("Initializing font dialog..."), qPrintable(messages.shown.join(", ")));
  QVERIFY2(messages.shown.contains("Initializing custom styles..."), qPrintable(messages.shown.join(", ")));
}

// The first-run marks are deliberately not set here, so start-up goes through the whole first-run
// path.
void StartupTest::firstRunDetectsTheBrowserWritesEveryKeyAndOpensTheSample() {
  TempDir home;
  Session s(home);
  (void)core::CreateDirectories(home.File("home/samples"));
  const std::string sample = SaveRules(home, "welcome.cvd", 4);
  // SaveRules writes to the work folder, so the file is moved to the place where start-up looks
  // for the sample.
  QVERIFY(core::RenameFile(sample, home.File("home/samples/welcome.cvd")));
  // The path is looked up under the private home, which the Session constructor sets; asked
  // earlier, it would not yet point into this folder.
  QCOMPARE(shell::ui::Startup::SampleDocumentPath(), home.File("home/samples/welcome.cvd"));
  s.StartAndCloseSplash();
  QCOMPARE(s.store.Get("Setup", "Status"), std::string("Ok"));
  // The detected command is "/usr/bin/firefox" in quotes followed by %1; what Browser() gives back
  // is the bare program, without the quotes and the placeholder.
  QCOMPARE(s.settings.Browser(), std::string("/usr/bin/firefox"));
  QCOMPARE(s.store.Get("Config", "Relative-CVD"), std::string("Yes"));
  const std::vector<std::string> keys = s.store.Keys("Config");
  // Names are compared without regard to case and must match exactly once, so a key missing and a
  // key written twice in different spellings both fail.
  for (const char* key : {"Backup", "Auto-save", "Save time", "Grid", "Grid-Size", "Layout", "No cards"})
    QVERIFY2(std::count_if(keys.begin(), keys.end(), [&](const std::string& k) { return core::EqualsIgnoreCase(k, key); }) == 1,
             key);
  QCOMPARE(s.store.Get("Setup", "RunOne"), std::string("No"));
  QCOMPARE(s.doc.AreaCount(), 4);
  QCOMPARE(s.doc.DocumentFileName(), home.File("home/samples/welcome.cvd"));
  // The welcome card, a second later card 0, and the Page Wizard's card last: a card shown
  // after it would bury it at once in the one card window.
  QCOMPARE(s.cards.shown, (std::vector<int>{7, 0, 23}));
  QVERIFY(s.answers.Seen().empty());
}

void StartupTest::laterRunsSkipTheFirstRunSteps() {
  TempDir home;
  Session s(home);
  MarkFirstRunDone(s.settings);
  QVERIFY(s.settings.SetEditor(".htm", "my-browser"));
  // Differs from the editor just stored, so if detection ran again the check of Browser() below
  // would show it.
  s.browserFound = "other-browser %1";
  s.StartAndCloseSplash();
  QCOMPARE(s.settings.Browser(), std::string("my-browser"));
  QCOMPARE(s.doc.AreaCount(), 0);
  QVERIFY(!s.CardShown(7));
  QCOMPARE(s.cards.shown, std::vector<int>{23});
}

// The splash measures its time on the session's manual clock but looks at it from a timer in real
// time. The test therefore advances the clock and then lets the event loop run.
void StartupTest::theSplashClosesByItselfAfterSevenSecondsOfTheClock() {
  TempDir home;
  Session s(home);
  MarkFirstRunDone(s.settings);
  QSignalSpy ready(s.startup.get(), &shell::ui::Startup::Ready);
  s.startup->Begin();
  shell::ui::SplashWindow* splash = s.startup->Splash();
  QCOMPARE(splash->RemainingMs(), shell::ui::SplashWindow::kTimeoutMs);
  // Stops one millisecond short of the timeout, to pin down the exact limit.
  s.clock.Advance(shell::ui::SplashWindow::kTimeoutMs - 1);
  // Three poll periods of real time give the splash several chances to close too early.
  QTest::qWait(3 * shell::ui::SplashWindow::kPollMs);
  QVERIFY(splash->isVisible());
  QCOMPARE(splash->RemainingMs(), 1);
  QCOMPARE(ready.count(), 0);
  s.clock.Advance(1);
  QTRY_COMPARE(ready.count(), 1);
  QVERIFY(!splash->isVisible());
}

void StartupTest::theFirstArgumentIsOpenedInsteadOfTheSample() {
  TempDir home;
  const std::string path = SaveRules(home, "mine.cvd", 2);
  // No first-run marks are set, so this is a first run with an argument: the argument is opened,
  // and RunOne still ends up as "No".
  Session s(home, {path});
  s.StartAndCloseSplash();
  QCOMPARE(s.doc.DocumentFileName(), path);
  QCOMPARE(s.doc.AreaCount(), 2);
  QCOMPARE(s.window->windowTitle(), QString("Corvina - mine.cvd"));
  QCOMPARE(s.store.Get("Setup", "RunOne"), std::string("No"));
}

void StartupTest::autoLoadOpensTheHistoryEntryClampedToTheList() {
  TempDir home;
  const std::string a = SaveRules(home, "a.cvd", 1);
  const std::string b = SaveRules(home, "b.cvd", 2);
  const std::string c = SaveRules(home, "c.cvd", 3);
  Session s(home);
  MarkFirstRunDone(s.settings);
  QVERIFY(s.settings.SetAutoLoad(true));
  // The list below holds three entries, so 5 is past its end and the last one, c.cvd with its
  // three rules, is expected.
  QVERIFY(s.settings.SetHistoryCurrent(5));
  // Entries are separated by CR LF, and each holds the path, a bar and a title in brackets.
  QVERIFY(s.settings.SetHistoryList(a + "   |  [ A ]\r\n" + b + "   |  [ B ]\r\n" + c + "   |  [ C ]"));
  s.StartAndCloseSplash();
  QCOMPARE(s.doc.DocumentFileName(), c);
  QCOMPARE(s.doc.AreaCount(), 3);
  // Opening the entry also makes the document's folder the current one.
  QCOMPARE(core::CurrentFolder(), home.File("work"));
}

void StartupTest::killedAfterAutoSaveTheNextStartRecoversTheWork() {
  TempDir home;
  const std::string path = SaveRules(home, "page.cvd", 2);
  {
    // This session does its own first run and leaves the result in corvina.ini, so the second one
    // needs no MarkFirstRunDone.
    Session first(home, {path});
    first.StartAndCloseSplash();
    DocumentBuilder(first.doc).Rule({20, 300, 300, 304});  // unsaved work
    // PollAutoSave is called directly and goes by the manual clock. At first nothing is due; after
    // 20000 ms the interval has passed but no save is due yet; ten minutes later the copy is
    // written.
    QCOMPARE(first.window->PollAutoSave(), shell::AutoSaveAction::Nothing);
    first.clock.Advance(20000);
    QCOMPARE(first.window->PollAutoSave(), shell::AutoSaveAction::IntervalOnly);
    first.clock.Advance(10 * 60000);
    QCOMPARE(first.window->PollAutoSave(), shell::AutoSaveAction::Save);
    QVERIFY(core::FileExists(home.File("home/page.cvz")));
    // The title and the changed flag stay as they were: auto-save writes a copy beside the
    // program's files and does not count as saving the document.
    QCOMPARE(first.window->windowTitle(), QString("Corvina - page.cvd"));
    QVERIFY(first.doc.DocumentChanged());
    // The run ends here without Exit, as when the program is killed.
  }
  QVERIFY(core::FileExists(home.File("home/page.cvz")));
  Session second(home);
  // The answer is queued before start-up because the recovery question is modal and would
  // otherwise wait for a user.
  second.answers.Push(DialogAnswerer::Click(QMessageBox::Yes));
  second.StartAndCloseSplash();
  QCOMPARE(second.answers.Seen().size(), size_t{1});
  QCOMPARE(second.answers.Seen()[0].title, QString("Recover File"));
  QCOMPARE(second.answers.Seen()[0].text, QString::fromLatin1(shell::RecoverDialogText().c_str()));
  // Two saved rules plus the unsaved one make three, which proves that the copy was loaded and not
  // page.cvd, which holds two. Area numbers start at 1, so Area(3) is the rule added last, with
  // its top at 300.
  QCOMPARE(second.doc.AreaCount(), 3);
  QCOMPARE(second.doc.Area(3).Top, 300);
  // The recovered document goes by the path of the original, not by that of the .cvz copy.
  QCOMPARE(second.doc.DocumentFileName(), path);
  QVERIFY(second.doc.DocumentChanged());
  QCOMPARE(second.window->windowTitle(), QString(" Corvina - page.cvd [RECOVERED VERSION]"));
  QVERIFY(second.CardShown(5));
  // The copy is gone once recovered, so the next start has nothing left to offer.
  QVERIFY(!core::FileExists(home.File("home/page.cvz")));
}

void StartupTest::declinedRecoveryDeletesTheCopyAndOpensTheArgument() {
  TempDir home;
  const std::string path = SaveRules(home, "other.cvd", 1);
  // An ordinary document saved under a .cvz name in the program folder is enough to bring up the
  // question. It has five areas and the argument has one, so the count below shows which was
  // opened.
  QVERIFY(core::WriteFileAtomic(home.File("home/lost.cvz"), *core::ReadFile(SaveRules(home, "lost.cvd", 5))));
  Session s(home, {path});
  MarkFirstRunDone(s.settings);
  s.answers.Push(DialogAnswerer::Click(QMessageBox::No));
  s.StartAndCloseSplash();
  QVERIFY(!core::FileExists(home.File("home/lost.cvz")));
  QCOMPARE(s.doc.DocumentFileName(), path);
  QCOMPARE(s.doc.AreaCount(), 1);
  QVERIFY(!s.CardShown(5));
}

void StartupTest::missingEntityFileIsReportedAndStartupGoesOn() {
  TempDir home;
  Session s(home, {}, /*withEntities=*/false);
  MarkFirstRunDone(s.settings);
  s.answers.Push(DialogAnswerer::Click(QMessageBox::Ok));
  s.StartAndCloseSplash();
  QCOMPARE(s.answers.Seen().size(), size_t{1});
  QVERIFY(s.answers.Seen()[0].text.contains("intlchar.dat"));
  QVERIFY(s.window->isVisible());
}

// A settings file that could not be read (a folder in its place) left every option at its
// default without a word.
void StartupTest::unreadableSettingsAreReportedAtStart() {
  TempDir home;
  // The folder must be there before the Session is made, since the settings store is constructed
  // on that path.
  QVERIFY(core::CreateDirectories(home.File("corvina.ini")));
  Session s(home);
  s.answers.Push(DialogAnswerer::Click(QMessageBox::Ok));
  // Begin is called directly, as this test waits for the dialog and not for the splash to close.
  s.startup->Begin();
  QTRY_VERIFY(s.answers.Done());
  QCOMPARE(s.answers.Seen().size(), size_t{1});
  const QString text = s.answers.Seen()[0].text;
  QVERIFY2(text.startsWith("Cannot create key: " + QString::fromStdString(home.File("corvina.ini"))), qPrintable(text));
  QVERIFY2(text.contains("is a folder"), qPrintable(text));
  QVERIFY(s.window->isVisible());
}

void StartupTest::fileTypesAreRegisteredUnderTheDataHome() {
  TempDir home;
  UsePrivateHome(home);
  Session s(home);
  MarkFirstRunDone(s.settings);
  shell::ui::StartupOptions options;
  options.registerFileTypes = true;
  options.executable = "/opt/corvina test/bin/corvina";
  options.icon = "/opt/corvina test/share/corvina/icons/corvina.svg";
  options.detectBrowser = [] { return std::string(); };
  // A second Startup on the same window, with registration on; the session's own one is never
  // begun.
  shell::ui::Startup startup(*s.window, s.services, options);
  QSignalSpy registered(&startup, &shell::ui::Startup::FileTypesRegistered);
  startup.Begin();
  // The window shows first; the file types follow without holding it up.
  QVERIFY(s.window->isVisible());
  // Checked before the event loop runs again: Begin must return without having written the entry,
  // and the wait below then lets the registration finish.
  QVERIFY(!core::FileExists(home.File("xdg-data/applications/corvina.desktop")));
  QVERIFY(registered.wait(5000));
  const auto entry = core::ReadFile(home.File("xdg-data/applications/corvina.desktop"));
  QVERIFY(entry);
  // The program's path contains a space, so it has to stand in quotes in the Exec line; %f is
  // where the desktop puts the file to open.
  QVERIFY(entry->find("Exec=\"/opt/corvina test/bin/corvina\" %f\n") != std::string::npos);
  QVERIFY(entry->find("MimeType=application/x-corvina-document;") != std::string::npos);
  QVERIFY(core::FileExists(home.File("xdg-data/mime/packages/corvina.xml")));
  // The type's own XML file is generated by update-mime-database, so it is expected only where
  // that tool is installed, and with a long timeout because the tool runs separately.
  if (!QStandardPaths::findExecutable("update-mime-database").isEmpty())
    QTRY_VERIFY_WITH_TIMEOUT(core::FileExists(home.File("xdg-data/mime/application/x-corvina-document.xml")), 20000);
  QVERIFY(s.answers.Seen().empty());
  startup.Splash()->Close();
}

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
#include "design/DesignState.h"
#include "shell/WindowState.h"

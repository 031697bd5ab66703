// `RunEditor` and the "Configure Editors" dialog: editors started on a file with the
// interface alive, auto-detection, and the dialog's edits, pickers and storage.

#include <QLineEdit>
#include <QTabWidget>
#include <filesystem>

#include "shell/ui/EditorsDialog.h"
#include "shell/ui/RunEditor.h"
#include "tests/shell/ui/ServicesTestSupport.h"

using namespace corvina;
using namespace corvina::testing;

// Tests starting an external editor on a file through RunEditor and changing the stored commands
// through EditorsDialog. Each test builds its own ServicesFixture, which supplies the settings,
// the work folder, the main window and the queue of dialog answers. A modal dialog blocks the call
// that opens it, so its handler is pushed onto f.answers before that call, and f.answers.Done()
// confirms afterwards that it was used. Editors that should run are small shell scripts writing
// their arguments to a record file, which the test reads back.
class EditorsTest : public QObject {
  Q_OBJECT
 private slots:
  void runEditorOpensTheFileAndWaitsForTheEditor_data();
  void runEditorOpensTheFileAndWaitsForTheEditor();
  void autoDetectUsesTheDesktopsProgram();
  void noEditorShowsTheDialogAndFails();
  void anEditorThatCannotStartFails();
  void dialogShowsStoresAndCleansItsCommands();
  void dialogPickersAndAutodetectFillTheEdits();
  void cancelStoresNothing();
  void configurationDialogOpensTheEditors();
};

// EDITOR and %F are filled in by the test, because both paths are known only once its fixture
// exists. The rows cover where the file goes: without %1 it becomes the last argument, so `EDITOR
// --new` receives `--new` and then the file, while %1 is replaced where it stands, even inside
// `--open=%1`.
void EditorsTest::runEditorOpensTheFileAndWaitsForTheEditor_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QStringList>("arguments");  // %F: the file
  QTest::newRow("file appended") << "EDITOR --new" << QStringList({"--new", "%F"});
  QTest::newRow("file in place of %1") << "EDITOR %1 --wait" << QStringList({"%F", "--wait"});
  QTest::newRow("inside a word") << "EDITOR --open=%1" << QStringList({"--open=%F"});
}

void EditorsTest::runEditorOpensTheFileAndWaitsForTheEditor() {
  QFETCH(QString, command);
  QFETCH(QStringList, arguments);
  ServicesFixture f;
  const std::string record = f.dir.File("editor.txt");
  // The script sleeps first, so a call that did not wait would return before the record exists. It
  // then writes one argument per line and adds its working folder as the last line.
  const std::string editor =
      WriteScript(f.dir.File("editor"), "sleep 0.3\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record +
                                            "'\npwd >> '" + record + "'\n");
  (void)f.settings.SetEditor(".gif", command.replace("EDITOR", QString::fromStdString(editor)).toStdString());
  (void)core::CreateDirectories(f.Work("my pictures"));
  // A shell would split this name at the blank and the semicolon and expand `$(x)`. It must still
  // arrive as one argument, character for character.
  const std::string picture = f.Work("my pictures/a b;$(x).gif");
  (void)core::WriteFileAtomic(picture, "GIF89a");

  // The timer can fire only if RunEditor processes events while it waits, so a sighting proves
  // both that the interface is alive and that the notice is visible. Polling every 20 ms leaves
  // room for about 15 looks during the 0.3 second sleep.
  bool waitingShown = false;
  QTimer watch;
  watch.setInterval(20);
  connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      waitingShown |= w->objectName() == "EditorWaiting" && w->isVisible();
  });
  watch.start();
  QVERIFY(shell::ui::RunEditor(f.services, picture, f.window.get()));
  watch.stop();
  QVERIFY2(core::FileExists(record), "the call returns once the editor has ended");
  QVERIFY(waitingShown);
  // For the last row this gives `--open=` joined to the picture path, followed by the `my
  // pictures` folder. That extra entry matches the script's pwd line: the editor runs in the
  // folder of its file.
  QStringList expected;
  for (const QString& a : arguments) expected << QString(a).replace("%F", QString::fromStdString(picture));
  expected << QString::fromStdString(f.Work("my pictures"));
  QCOMPARE(ReadLines(record), expected);
}

// With auto-detection on, the detected program takes precedence over the configured one. The
// configured path does not exist, so using it would make RunEditor return false.
void EditorsTest::autoDetectUsesTheDesktopsProgram() {
  ServicesFixture f;
  const std::string record = f.dir.File("detected.txt");
  const std::string detected = RecordingScript(f.dir.File("detected"), record);
  (void)f.settings.SetEditor(".jpg", "/nonexistent/configured");
  (void)f.settings.SetAutoDetect(true);
  // The hook answers in place of the desktop, so the result does not depend on the programs
  // installed on the machine. It gets the extension with its dot and returns a whole command line,
  // with the program quoted and %1 for the file.
  shell::ui::EditorHooks hooks;
  std::string asked;
  hooks.associated = [&](std::string_view ext) {
    asked = std::string(ext);
    return "\"" + detected + "\" %1";
  };
  const std::string picture = f.Work("photo.jpg");
  (void)core::WriteFileAtomic(picture, "x");
  QVERIFY(shell::ui::RunEditor(f.services, picture, f.window.get(), hooks));
  QCOMPARE(asked, std::string(".jpg"));
  QCOMPARE(ReadLines(record).value(0), QString::fromStdString(picture));
}

// No command is set for .pcx here, so RunEditor offers the dialog. Escape leaves it without a
// program to run and the call returns false.
void EditorsTest::noEditorShowsTheDialogAndFails() {
  ServicesFixture f;
  bool shown = false;
  f.answers.Push([&](QWidget* dialog) {
    shown = dialog->windowTitle() == "Configure Editors";
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  std::error_code ec;
  const auto was = std::filesystem::current_path();
  // The file is given as a bare name, so the process folder is switched to the work folder for the
  // call and put back afterwards.
  std::filesystem::current_path(f.Work(""), ec);
  QVERIFY(!shell::ui::RunEditor(f.services, "scan.pcx", f.window.get()));
  std::filesystem::current_path(was, ec);
  QVERIFY(shown);
}

// The byte \xE9 is an e with an acute accent in cp1252, so the message has to decode the setting
// before showing it. Besides returning false, the call must not leave its waiting notice on the
// screen.
void EditorsTest::anEditorThatCannotStartFails() {
  ServicesFixture f;
  (void)f.settings.SetEditor(".bmp", "/nonexistent/p\xE9int");  // the setting is cp1252
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Ok));
  QVERIFY(!shell::ui::RunEditor(f.services, f.Work("x.bmp"), f.window.get()));
  QTRY_VERIFY(f.answers.Done());
  QVERIFY(f.answers.Seen().front().text.startsWith("The editor could not be started"));
  // The program is named as the user wrote it.
  QVERIFY2(f.answers.Seen().front().text.contains(QString::fromUtf8("\"/nonexistent/p\u00E9int\"")),
           qPrintable(f.answers.Seen().front().text));
  for (QWidget* w : QApplication::topLevelWidgets())
    QVERIFY(!(w->objectName() == "EditorWaiting" && w->isVisible()));
}

void EditorsTest::dialogShowsStoresAndCleansItsCommands() {
  ServicesFixture f;
  (void)f.settings.SetEditor(".gif", "/usr/bin/gimp");
  // A failing check inside this lambda returns from the lambda only; the test body below still
  // continues.
  f.answers.Push([](QWidget* w) {
    auto* dialog = qobject_cast<shell::ui::EditorsDialog*>(w);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QString("Configure Editors"));
    QCOMPARE(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text(), QString("Ok"));
    QCOMPARE(dialog->Edit(".gif")->text(), QString("/usr/bin/gimp"));
    QCOMPARE(dialog->Edit(".jpg")->toolTip(), QString("The command line for the associated program."));
    QLineEdit* tga = dialog->Edit(".tga");
    // Cleaning happens when the edit is left, so it needs real focus first. Otherwise Tab would
    // have no focus to take away.
    QTest::mouseClick(tga, Qt::LeftButton);
    QTRY_VERIFY(tga->hasFocus());
    QTest::keyClicks(tga, "\"/opt/tga tool/run\" --edit %1 ");
    QCOMPARE(tga->text(), QString("\"/opt/tga tool/run\" --edit %1 "));  // blanks survive typing
    QTest::keyClick(tga, Qt::Key_Tab);
    // The quotes and %1 are gone and the ends are trimmed. Two blanks remain before `--edit`,
    // where the typed text had the closing quote and one blank.
    QCOMPARE(tga->text(), QString("/opt/tga tool/run  --edit"));
    PressDialogOk(dialog);
  });
  f.shellServices->ConfigureEditors();
  QTRY_VERIFY(f.answers.Done());
  QVERIFY(f.answers.Unexpected().empty());
  QCOMPARE(f.store.Get("Editors", ".tga"), std::string("/opt/tga tool/run  --edit"));
  QCOMPARE(f.store.Get("Editors", ".gif"), std::string("/usr/bin/gimp"));
  // Ok writes a key for each of the five extensions, including those left empty, so the count is 5
  // although two hold a command.
  QCOMPARE(f.store.Keys("Editors").size(), size_t(5));
  for (const char* ext : {".jpg", ".bmp", ".pcx"}) QVERIFY(f.store.Get("Editors", ext).empty());
}

void EditorsTest::dialogPickersAndAutodetectFillTheEdits() {
  ServicesFixture f;
  shell::ui::EditorsDialog dialog(f.settings, f.prompter, f.window.get());
  // The answer contains the extension, which shows that each edit asked for its own type. For .jpg
  // it is `"/usr/bin/view.jpg" %1`, and the edit shows it without quotes and %1.
  dialog.SetDetector([](std::string_view ext) { return std::string("\"/usr/bin/view") + std::string(ext) + "\" %1"; });
  dialog.show();
  f.answers.Push([&](QWidget* w) {
    QCOMPARE(w->windowTitle(), QString("Select Program"));
    DialogAnswerer::ChooseFile("/bin/sh")(w);
  });
  ClickButton(&dialog, "BrowsePCX");
  QTRY_VERIFY(f.answers.Done());
  // The edit can be filled after the handler has ended, so this comparison polls.
  QTRY_COMPARE(dialog.Edit(".pcx")->text(), QString("/bin/sh"));
  ClickButton(&dialog, "AutodetectJPG");
  QCOMPARE(dialog.Edit(".jpg")->text(), QString("/usr/bin/view.jpg"));
  ClickButton(&dialog, "AutodetectAll");
  for (const char* ext : shell::ui::EditorsDialog::kExtensions)
    QCOMPARE(dialog.Edit(ext)->text(), QString("/usr/bin/view") + ext);
}

// Typing changes the edit alone. The store is written on Ok, so Escape leaves the .bmp command
// empty.
void EditorsTest::cancelStoresNothing() {
  ServicesFixture f;
  shell::ui::EditorsDialog dialog(f.settings, f.prompter, f.window.get());
  dialog.show();
  QTest::keyClicks(dialog.Edit(".bmp"), "/usr/bin/paint");
  QTest::keyClick(&dialog, Qt::Key_Escape);
  QVERIFY(f.store.Get("Editors", ".bmp").empty());
}

// Three handlers run in order: the first opens the editors dialog from the configuration dialog,
// the second fills and accepts it, and the third closes the configuration dialog with Escape. The
// command is stored even so, because the inner Ok writes it independently of the outer dialog.
void EditorsTest::configurationDialogOpensTheEditors() {
  ServicesFixture f;
  bool editorsShown = false;
  f.answers.Push([](QWidget* config) {
    auto* pages = config->findChild<QTabWidget*>();
    pages->setCurrentIndex(0);
    ClickButton(config, "ConfigureEditors");
  });
  f.answers.Push([&](QWidget* editors) {
    editorsShown = editors->objectName() == "EditorsDialog";
    QTest::keyClicks(qobject_cast<shell::ui::EditorsDialog*>(editors)->Edit(".gif"), "/usr/bin/gif-tool");
    PressDialogOk(editors);
  });
  f.answers.Push([](QWidget* config) { QTest::keyClick(config, Qt::Key_Escape); });
  Trigger(*f.window, "Configure");
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(!QApplication::activeModalWidget());
  QVERIFY(editorsShown);
  QCOMPARE(f.store.Get("Editors", ".gif"), std::string("/usr/bin/gif-tool"));
}

QTEST_MAIN(EditorsTest)
#include "EditorsTest.moc"

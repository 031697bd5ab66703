// The document commands through their real dialogs: New Page, Open, Save, Save As, Revert,
// Exit, and the question before every load.

#include <QDir>
#include <QToolBar>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "shell/AutoSave.h"
#include "shell/DocumentCommands.h"
#include "shell/ui/NewPageDialog.h"
#include "shell/ui/PageView.h"
#include "tests/shell/ui/ShellTestSupport.h"

using namespace corvina;
using namespace corvina::testing;

namespace {

// Compared character for character, including the line feed that stands before the carriage
// return.
const QString kAskToSave = "Document has changed.\n\rDo you want to save changes?";

// Fills the New Page dialog and presses OK.
DialogAnswerer::Answer FillNewPage(const QString& title, const QString& width, const QString& height) {
  // The texts are captured by value because the answer runs later, when the dialog is open and
  // this function has long returned.
  return [=](QWidget* dialog) {
    QCOMPARE(dialog->objectName(), QString("NewPageDialog"));
    QCOMPARE(dialog->windowTitle(), QString("New Page"));
    // Selecting everything first makes the typed text replace the preset one. A failing QVERIFY in
    // here leaves only this inner lambda, so the remaining fields are still filled in.
    auto set = [&](const char* name, const QString& text) {
      auto* edit = dialog->findChild<QLineEdit*>(name);
      QVERIFY(edit);
      edit->selectAll();
      QTest::keyClicks(edit, text);
    };
    set("Title", title);
    set("PageWidth", width);
    set("PageHeight", height);
    PressDialogOk(dialog);
  };
}

}  // namespace

// Runs the document commands of a real main window and answers the dialogs they open. A test
// queues its answers in ShellFixture's DialogAnswerer before it triggers a command; they are used
// in the order they were pushed, and Seen() keeps what appeared so that texts and counts can be
// checked afterwards. The QTRY macros keep the event loop turning until the answers are used up
// and the document has reached the expected state. Results are read from the document, the window
// title and the files in the fixture's folders.
class DocumentFlowTest : public QObject {
  Q_OBJECT
 private slots:
  void newPageTakesTheDialogsTitleAndSize();
  void newPageDialogIsPresetAndItsButtonsWork();
  void newPageAsksToSaveAChangedDocumentFirst();
  void newPageStopsWhenTheWantedSaveWasCancelled();
  void openLoadsTheChosenDocument();
  void openedTemplateStaysUntitledAndSaveAsksForAName();
  void openingAFileThatIsNoDocumentSaysSoNamingIt();
  void openingADamagedDocumentWarnsAndKeepsItUntitled();
  void saveAsWithTheTemplateFilterWritesACvt();
  void revertGoesBackToTheSavedFile();
  void exitAsksAndFollowsTheAnswer_data();
  void exitAsksAndFollowsTheAnswer();
  void closingTheWindowRunsExit();
  void loadAsksToSaveAndYesSaves();
  void pageTitleAndMetaDialogsStoreTheirValues();
  void area51SavesAndMergesTheSelectedAreas();
};

void DocumentFlowTest::newPageTakesTheDialogsTitleAndSize() {
  ShellFixture f;
  // The colour is set beforehand to show that a new page keeps the background of the old one while
  // title and size are replaced. Clearing the changed flag then keeps the save question out of
  // this test.
  f.doc.SetBackgroundColor(core::RGB(255, 255, 0));
  f.doc.ClearChanged();
  f.answers.Push(FillNewPage("Holiday pictures", "640", "1200"));
  ClickMenu(*f.window, {"&File", "&New Page..."});
  QTRY_VERIFY(f.answers.Done());
  QTRY_COMPARE(f.doc.Page().Title, std::string("Holiday pictures"));
  QCOMPARE(f.doc.Page().PageWidth, 640);
  QCOMPARE(f.doc.Page().PageHeight, 1200);
  QCOMPARE(f.doc.Page().BackgroundColor, core::RGB(255, 255, 0));
  QCOMPARE(f.window->windowTitle(), QString("Corvina - [untitled]"));
  QVERIFY(!f.doc.DocumentChanged());
  // The canvas follows the page pixel for pixel.
  QCOMPARE(f.window->Design()->widget()->size(), QSize(640, 1200));
  QVERIFY(f.answers.Unexpected().empty());
  QVERIFY(std::find(f.cards.shown.begin(), f.cards.shown.end(), 12) != f.cards.shown.end());
}

void DocumentFlowTest::newPageDialogIsPresetAndItsButtonsWork() {
  ShellFixture f;
  // Title and size are set before the dialog is constructed, because its fields are preset from
  // the document.
  f.doc.SetTitle("Old page");
  f.doc.SetPageSize(700, 900);
  // The dialog is built directly and not through the menu, so the test can look at it between
  // clicks and accept it itself.
  shell::ui::NewPageDialog dialog(f.services);
  QCOMPARE(dialog.findChild<QLineEdit*>("Title")->text(), QString("Old page"));
  QCOMPARE(dialog.findChild<QLineEdit*>("PageWidth")->text(), QString("700"));
  QCOMPARE(dialog.findChild<QLineEdit*>("PageHeight")->text(), QString("900"));
  auto* meta = dialog.findChild<QPushButton*>("MetaInformation");
  QCOMPARE(meta->text(), QString("Meta Information ..."));
  QCOMPARE(dialog.findChild<QPushButton*>("Configure")->text(), QString("Configure Corvina ..."));
  auto* theme = dialog.findChild<QPushButton*>("SelectTheme");
  QCOMPARE(theme->text(), QString("Select Theme..."));
  QVERIFY(theme->isHidden());  // hidden until a theme chooser is set
  // Setting a chooser is what reveals the button. isHidden() is used because the dialog has not
  // been shown yet, and isVisible() would be false for the button in either case.
  dialog.SetThemeChooser([] { return std::optional<std::string>("Ocean"); });
  QVERIFY(!theme->isHidden());

  // The dialog only reports the Configure click as a signal, so a spy is enough and no
  // configuration dialog has to be answered.
  QSignalSpy configure(&dialog, &shell::ui::NewPageDialog::ConfigureRequested);
  dialog.show();
  QTest::mouseClick(dialog.findChild<QPushButton*>("Configure"), Qt::LeftButton);
  QCOMPARE(configure.count(), 1);
  QTest::mouseClick(theme, Qt::LeftButton);
  // value_or turns a missing theme into an empty text, so the comparison fails cleanly instead of
  // reading an empty optional.
  QCOMPARE(dialog.Theme().value_or(""), std::string("Ocean"));

  // Queued before the click on Meta Information, so that the answer is ready when the second
  // dialog opens on top of this one.
  f.answers.Push([](QWidget* w) {
    QCOMPARE(w->windowTitle(), QString("Meta Information"));
    auto* author = w->findChild<QLineEdit*>("Author");
    author->clear();
    QTest::keyClicks(author, "Ann");
    QTest::mouseClick(w->findChild<QPushButton*>("Ok"), Qt::LeftButton);
  });
  QTest::mouseClick(meta, Qt::LeftButton);
  QTRY_VERIFY(f.answers.Done());
  auto* width = dialog.findChild<QLineEdit*>("PageWidth");
  width->clear();
  QTest::keyClicks(width, "wide");
  dialog.accept();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  // The last two arguments are the fallbacks for width and height. "wide" is no number and gives
  // way to 1024; the height field still holds a valid 900, so 768 is not used.
  shell::ApplyNewPage(f.doc, dialog.Values(), 1024, 768);
  QCOMPARE(f.doc.Page().PageWidth, 1024);  // not a number: the design window's width
  QCOMPARE(f.doc.Page().PageHeight, 900);
  // The author typed in the nested dialog must still be there after the new page has been applied.
  QCOMPARE(f.doc.Meta().Author, std::string("Ann"));
}

void DocumentFlowTest::newPageAsksToSaveAChangedDocumentFirst() {
  ShellFixture f;
  // Adding an area marks the document as changed, which is what brings up the save question.
  DocumentBuilder(f.doc).Rule({20, 20, 300, 24});
  // The first answer goes to the save question and the second to the New Page dialog. No skips the
  // saving but lets the command go on.
  f.answers.Push(DialogAnswerer::Click(QMessageBox::No));
  f.answers.Push(DialogAnswerer::Cancel());
  Trigger(*f.window, "New");
  QTRY_VERIFY(f.answers.Done());
  QCOMPARE(f.answers.Seen().size(), size_t{2});
  QCOMPARE(f.answers.Seen()[0].text, kAskToSave);
  QCOMPARE(f.answers.Seen()[1].objectName, QString("NewPageDialog"));
  QCOMPARE(f.doc.AreaCount(), 1);  // cancelled: nothing was reset
}

// Yes to the save question on an untitled document leads to the Save As dialog. Cancelling that
// must stop the whole command, since going on would throw away the changes the user wanted to
// keep.
void DocumentFlowTest::newPageStopsWhenTheWantedSaveWasCancelled() {
  ShellFixture f;
  DocumentBuilder(f.doc).Rule({20, 20, 300, 24});
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Yes));
  f.answers.Push(DialogAnswerer::Cancel());  // the untitled document's Save As dialog
  Trigger(*f.window, "New");
  QTRY_VERIFY(f.answers.Done());
  // A dialog that should not appear cannot be waited for, so a fixed time is given in which a
  // wrong New Page dialog would turn up among the unexpected ones.
  QTest::qWait(50);
  QCOMPARE(f.answers.Seen().size(), size_t{2});
  QVERIFY(f.answers.Seen()[1].objectName != QString("NewPageDialog"));
  QVERIFY(f.answers.Unexpected().empty());  // no New Page dialog followed
  QCOMPARE(f.doc.AreaCount(), 1);
  QVERIFY(f.doc.DocumentChanged());
}

void DocumentFlowTest::openLoadsTheChosenDocument() {
  ShellFixture f;
  const std::string path = f.WriteDocument("page.cvd", 3);
  // The answer checks the dialog's setup before it chooses the file. The path is captured by
  // value, so the answer does not depend on the local variable.
  f.answers.Push([path](QWidget* w) {
    auto* files = qobject_cast<QFileDialog*>(w);
    QVERIFY(files);
    QCOMPARE(files->windowTitle(), QString("Open Corvina document or template"));
    QCOMPARE(files->nameFilters(),
             (QStringList{"Corvina Hypertext Document (*.cvd)", "Corvina HyperText Template (*.cvt)", "Corvina Project (*.cvp)"}));
    QCOMPARE(files->fileMode(), QFileDialog::ExistingFile);
    // ChooseFile returns an answer function, which is called at once with this dialog.
    DialogAnswerer::ChooseFile(path)(w);
  });
  // Uses the keyboard shortcut, so its connection to the Open command is covered too.
  QTest::keyClick(f.window.get(), Qt::Key_O, Qt::ControlModifier);
  QTRY_VERIFY(f.answers.Done());
  QTRY_COMPARE(f.doc.AreaCount(), 3);
  QCOMPARE(f.doc.DocumentFileName(), path);
  QCOMPARE(f.window->windowTitle(), QString("Corvina - page.cvd"));
  QVERIFY(f.window->Command("Save")->isEnabled());
  QVERIFY(!f.doc.DocumentChanged());
}

// Random bytes opened from the Open dialog did nothing, without a word; and the path of a
// folder with accents and CJK characters was shown as cp1252 ("Ã©", "æ—¥æœ¬").
void DocumentFlowTest::openingAFileThatIsNoDocumentSaysSoNamingIt() {
  ShellFixture f;
  DocumentBuilder(f.doc).Rule({20, 20, 300, 24});
  f.doc.ClearChanged();
  // The escapes are UTF-8 bytes for an accented letter and two CJK characters. Reading them with a
  // single-byte code page would give a different text, which the exact comparison below catches.
  const std::string folder = f.Work("sp ace \xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC");
  QVERIFY(core::CreateDirectories(folder));
  const std::string path = folder + "/p\xC3\xA0ge 1.cvd";
  // 5000 copies of one byte have the right extension but nothing that could be read as a document.
  QVERIFY(core::WriteFileAtomic(path, std::string(5000, '\x9C')));
  const QString expected = QString::fromUtf8(path) + " is not a Corvina document.";
  QString shown;
  f.answers.Push(DialogAnswerer::ChooseFile(path));
  // Captures by reference so that the text can be compared after the box has closed; the variable
  // lives until the end of the test, longer than the answer is needed.
  f.answers.Push([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    QVERIFY(box);
    shown = box->text();
    DialogAnswerer::Click(QMessageBox::Ok)(w);
  });
  QTest::keyClick(f.window.get(), Qt::Key_O, Qt::ControlModifier);
  QTRY_VERIFY(f.answers.Done());
  QCOMPARE(shown, expected);
  QCOMPARE(f.doc.AreaCount(), 1);  // the current document stays
  QVERIFY(f.doc.DocumentFileName().empty());
}

// A truncated document opened under its own name, and Save replaced it with less.
void DocumentFlowTest::openingADamagedDocumentWarnsAndKeepsItUntitled() {
  ShellFixture f;
  const std::string path = f.WriteDocument("page.cvd", 3);
  const std::string bytes = core::ReadFile(path).value_or("");
  // Dropping the last 10 bytes damages only the last area, so two of the three can still be read.
  const std::string cut = bytes.substr(0, bytes.size() - 10);
  QVERIFY(core::WriteFileAtomic(path, cut));
  QString warning;
  f.answers.Push(DialogAnswerer::ChooseFile(path));
  f.answers.Push([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    QVERIFY(box);
    QCOMPARE(box->icon(), QMessageBox::Warning);
    warning = box->text();
    DialogAnswerer::Click(QMessageBox::Ok)(w);
  });
  Trigger(*f.window, "Open");
  QTRY_VERIFY(f.answers.Done());
  QTRY_COMPARE(f.doc.AreaCount(), 2);
  QVERIFY2(warning.contains("only 2 of 3 areas could be read"), qPrintable(warning));
  // The title no longer names page.cvd, which means that Save has no path of its own to write
  // over.
  QCOMPARE(f.window->windowTitle(), QString("Corvina - [untitled.cvd]"));
  // Save asks for a name; cancelled, the damaged file is as it was.
  f.answers.Push(DialogAnswerer::Cancel());
  // Shortcuts are matched for the active window only. After the dialogs have closed, the main
  // window has to be active again or Ctrl+S could get lost.
  f.window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
  QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);
  QTRY_VERIFY(f.answers.Done());
  // Byte for byte the cut file, so the cancelled Save wrote nothing to it.
  QCOMPARE(core::ReadFile(path).value_or(""), cut);
}

void DocumentFlowTest::openedTemplateStaysUntitledAndSaveAsksForAName() {
  ShellFixture f;
  const std::string tpl = f.WriteDocument("start.cvt", 2);
  // The 1 picks the second name filter, counted from 0, which is the template filter.
  f.answers.Push(DialogAnswerer::ChooseFile(tpl, 1));
  Trigger(*f.window, "Open");
  QTRY_COMPARE(f.doc.AreaCount(), 2);
  // A template gives its areas but not its name, so the document stays untitled until the first
  // save.
  QCOMPARE(f.window->windowTitle(), QString("Corvina - [untitled.cvd]"));
  f.answers.Push([&](QWidget* w) {
    QCOMPARE(w->windowTitle(), QString("Save document as..."));
    DialogAnswerer::ChooseFile(f.Work("mine"))(w);  // the default extension is added
  });
  f.window->activateWindow();
  // The key click below needs an active window to be matched as a shortcut.
  QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
  QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(core::FileExists(f.Work("mine.cvd")));
  QCOMPARE(f.window->windowTitle(), QString("Corvina - mine.cvd"));
  // The save went to the new name and did not move the template away.
  QVERIFY(core::FileExists(tpl));
}

// Saves a loaded document under a new name with the template filter chosen. This covers three
// effects at once: the filter decides the extension, the window takes over the new name, and the
// scratch copy that belonged to the old name is removed.
void DocumentFlowTest::saveAsWithTheTemplateFilterWritesACvt() {
  ShellFixture f;
  const std::string path = f.WriteDocument("page.cvd", 1);
  f.window->LoadFile(path);
  DocumentBuilder(f.doc).Rule({20, 200, 300, 204});
  f.window->AutoSave().Enable();
  auto ctx = f.window->FileContext();
  // The scratch copy is written by a direct call, so the test need not wait for an automatic save.
  // It takes the document's base name, so page.cvd gives page.cvz in the home folder.
  QVERIFY(shell::SaveScratchCopy(f.doc, ctx));
  QVERIFY(core::FileExists(f.Home("page.cvz")));
  f.answers.Push([&](QWidget* w) {
    auto* files = qobject_cast<QFileDialog*>(w);
    QVERIFY(files);
    QCOMPARE(files->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(files->nameFilters(),
             (QStringList{"Corvina HyperText Document (*.cvd)", "Corvina HyperText Template (*.cvt)"}));
    QVERIFY(files->selectedFiles().value(0).endsWith("page.cvd"));  // the current name is proposed
    // The chosen name ends in .cvd while filter 1 is the template filter. The filter wins: the
    // file becomes layout.cvt, and no layout.cvd appears.
    DialogAnswerer::ChooseFile(f.Work("layout.cvd"), 1)(w);
  });
  ClickMenu(*f.window, {"&File", "Save &As..."});
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(core::FileExists(f.Work("layout.cvt")));
  QVERIFY(!core::FileExists(f.Work("layout.cvd")));
  // Once the document is saved under its new name, the scratch copy of the old one must not stay
  // behind.
  QVERIFY(!core::FileExists(f.Home("page.cvz")));
  QCOMPARE(f.window->windowTitle(), QString("Corvina - layout.cvt"));
}

void DocumentFlowTest::revertGoesBackToTheSavedFile() {
  ShellFixture f;
  const std::string path = f.WriteDocument("page.cvd", 2);
  f.window->LoadFile(path);
  DocumentBuilder(f.doc).Rule({20, 200, 300, 204});
  // Revert asks first. No leaves all 3 areas, the 2 from the file and the added rule; the later
  // Yes loads the file again and brings the count back to 2.
  f.answers.Push(DialogAnswerer::Click(QMessageBox::No));
  ClickMenu(*f.window, {"&File", "Rever&t"});
  QTRY_VERIFY(f.answers.Done());
  QCOMPARE(f.doc.AreaCount(), 3);
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Yes));
  ClickMenu(*f.window, {"&File", "Rever&t"});
  QTRY_COMPARE(f.doc.AreaCount(), 2);
  QVERIFY(!f.doc.DocumentChanged());
  QCOMPARE(f.answers.Seen().size(), size_t{2});  // no "save changes?" on the way
  QCOMPARE(f.answers.Seen()[1].text, QString::fromLatin1(shell::kRevertQuestion.data()));
}

// Qt Test runs the test below once per row and hands it the columns by name. The second column
// matters only for Yes, because the other answers open no save dialog.
void DocumentFlowTest::exitAsksAndFollowsTheAnswer_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("saveDialogCancelled");
  QTest::addColumn<bool>("terminates");
  QTest::newRow("cancel keeps running") << int(QMessageBox::Cancel) << false << false;
  QTest::newRow("no leaves without saving") << int(QMessageBox::No) << false << true;
  QTest::newRow("yes saves and leaves") << int(QMessageBox::Yes) << false << true;
  QTest::newRow("cancelled save keeps running") << int(QMessageBox::Yes) << true << false;
}

// Triggers Exit on a changed, untitled document and checks the outcome against the row: whether
// the window ends, whether exit.cvd was written and whether the changes still count as unsaved.
void DocumentFlowTest::exitAsksAndFollowsTheAnswer() {
  QFETCH(int, answer);
  QFETCH(bool, saveDialogCancelled);
  QFETCH(bool, terminates);
  ShellFixture f;
  DocumentBuilder(f.doc).Rule({20, 20, 300, 24});
  // The spy must exist before the command runs, because the signal is sent while the command is
  // being carried out.
  QSignalSpy terminated(f.window.get(), &shell::ui::MainWindow::Terminated);
  f.answers.Push(DialogAnswerer::Click(static_cast<QMessageBox::StandardButton>(answer)));
  // Only Yes leads on to the save dialog. An answer queued for the other rows would stay unused,
  // and Done() would not become true.
  if (answer == QMessageBox::Yes)
    f.answers.Push(saveDialogCancelled ? DialogAnswerer::Cancel() : DialogAnswerer::ChooseFile(f.Work("exit.cvd")));
  ClickMenu(*f.window, {"&File", "E&xit"});
  QTRY_VERIFY(f.answers.Done());
  // The answers can be used up while a dialog is still closing, so the checks wait until no modal
  // window is left.
  QTRY_VERIFY(!QApplication::activeModalWidget());
  QCOMPARE(f.answers.Seen()[0].text, QString("Save file before exiting ?"));
  QCOMPARE(terminated.count(), terminates ? 1 : 0);
  QCOMPARE(f.window->isVisible(), !terminates);
  QCOMPARE(core::FileExists(f.Work("exit.cvd")), answer == QMessageBox::Yes && !saveDialogCancelled);
  // After No the changed flag is cleared as well, although nothing was saved, so leaving always
  // goes with an unchanged document in these rows.
  QCOMPARE(f.doc.DocumentChanged(), !terminates);
}

void DocumentFlowTest::closingTheWindowRunsExit() {
  ShellFixture f;
  DocumentBuilder(f.doc).Rule({20, 20, 300, 24});
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Cancel));
  // The close request goes through the same question as Exit, and Cancel refuses it, so the window
  // stays.
  f.window->close();
  QVERIFY(f.window->isVisible());
  // With nothing left to save, the second close goes through without a question; the single dialog
  // counted at the end proves it.
  f.doc.ClearChanged();
  f.window->close();
  QVERIFY(!f.window->isVisible());
  QCOMPARE(f.answers.Seen().size(), size_t{1});
}

// Loading a second file over a changed document that already has a name. Yes saves under that name
// without a further dialog, so one answer is enough, and the new file comes in only after the
// save.
void DocumentFlowTest::loadAsksToSaveAndYesSaves() {
  ShellFixture f;
  const std::string first = f.WriteDocument("first.cvd", 1);
  const std::string second = f.WriteDocument("second.cvd", 4);
  f.window->LoadFile(first);
  DocumentBuilder(f.doc).Rule({20, 200, 300, 204});
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Yes));
  f.window->LoadFile(second);
  QTRY_VERIFY(f.answers.Done());
  QCOMPARE(f.answers.Seen()[0].text, kAskToSave);
  QCOMPARE(f.doc.AreaCount(), 4);
  // The first file is read into a separate document, so the check sees what is on disk and not
  // what the window holds. It finds 2 areas: the 1 written at the start and the added rule.
  core::Document check;
  core::NullStatusSink quiet;
  core::FileContext ctx{f.prompter, quiet, f.settings};
  QCOMPARE(core::LoadDocument(check, first, ctx).outcome, core::LoadOutcome::Loaded);
  QCOMPARE(check.AreaCount(), 2);  // the changes were saved before the other file came in
  // Saving over an existing file leaves a .bak file beside it.
  QVERIFY(core::FileExists(f.Work("first.bak")));
}

void DocumentFlowTest::pageTitleAndMetaDialogsStoreTheirValues() {
  ShellFixture f;
  // The author is put into the settings before the Meta dialog opens, since the dialog falls back
  // on it when the document has none.
  QVERIFY(f.settings.SetAuthorName("Ann"));
  f.answers.Push([](QWidget* w) {
    QCOMPARE(w->windowTitle(), QString("Document/Page Title"));
    auto* edit = w->findChild<QLineEdit*>("Title");
    QCOMPARE(edit->text(), QString("Untitled Page"));
    edit->selectAll();
    QTest::keyClicks(edit, QString(100, 'x'));
    QTest::mouseClick(w->findChild<QPushButton*>("Ok"), Qt::LeftButton);
  });
  ClickMenu(*f.window, {"&Document", "Page &Title..."});
  QTRY_VERIFY(f.answers.Done());
  // A title of 100 characters is cut to its first 76 and gets three dots, 79 characters in all.
  QTRY_COMPARE(f.doc.Page().Title, std::string(76, 'x') + "...");
  QVERIFY(f.doc.DocumentChanged());

  f.answers.Push([](QWidget* w) {
    QCOMPARE(w->windowTitle(), QString("Meta Information"));
    auto* author = w->findChild<QLineEdit*>("Author");
    QCOMPARE(author->text(), QString("Ann"));  // an empty author comes from the settings
    QCOMPARE(w->findChild<QLineEdit*>("Keywords")->text(), QString("Corvina Document"));
    auto* seconds = w->findChild<QLineEdit*>("RefreshSeconds");
    QCOMPARE(seconds->maxLength(), 3);
    seconds->selectAll();
    QTest::keyClicks(seconds, "30");
    auto* url = w->findChild<QLineEdit*>("RefreshUrl");
    QTest::keyClicks(url, "next.htm");
    QTest::mouseClick(w->findChild<QPushButton*>("Ok"), Qt::LeftButton);
  });
  ClickMenu(*f.window, {"&Document", "&Meta Information..."});
  QTRY_VERIFY(f.answers.Done());
  // The field takes at most three characters, and a shorter entry is stored filled up with zeros
  // at the front: "30" becomes "030".
  QTRY_COMPARE(f.doc.Meta().RefreshSeconds, std::string("030"));
  QCOMPARE(f.doc.Meta().RefreshUrl, std::string("next.htm"));
  // The author was only preset and not typed, yet pressing Ok stores it in the document.
  QCOMPARE(f.doc.Meta().Author, std::string("Ann"));
  QCOMPARE(int(f.doc.PageRecord().Kind), int(core::KindPageRecord));
}

void DocumentFlowTest::area51SavesAndMergesTheSelectedAreas() {
  ShellFixture f;
  const QString before = QDir::currentPath();
  // The two Area51 buttons ask for no path, and their file turns up in the current directory.
  // Making the work folder current keeps it inside the fixture.
  QVERIFY(QDir::setCurrent(QString::fromStdString(f.dir.File("work"))));
  DocumentBuilder b(f.doc);
  b.Rule({20, 20, 300, 24});
  b.Rule({20, 60, 300, 64});
  // Only the second rule is selected, so the file written by XSave should hold that one area.
  f.design.SetSelected(2, true);
  // The toolbar has to be shown before its buttons can be clicked.
  f.window->ShowArea51(true);
  QToolBar* area51 = f.window->Toolbar(shell::ui::ToolbarId::Area51);
  QTest::mouseClick(area51->widgetForAction(f.window->Command("XSave")), Qt::LeftButton);
  QVERIFY(core::FileExists(f.Work("Area51.cvd")));
  QTest::mouseClick(area51->widgetForAction(f.window->Command("XLoad")), Qt::LeftButton);
  QCOMPARE(f.doc.AreaCount(), 3);
  // Top is 60, so the merged area is a copy of the selected second rule and not of the first,
  // which starts at 20. The copy becomes area 3 and takes over the selection, so it can be moved
  // without the original.
  QCOMPARE(f.doc.Area(3).Top, 60);
  QVERIFY(f.design.IsSelected(3));
  QVERIFY(!f.design.IsSelected(2));
  QDir::setCurrent(before);
}

QTEST_MAIN(DocumentFlowTest)
#include "DocumentFlowTest.moc"

// The HTML menu in the running program: Generate with its progress, titles and disabled
// window, Preview through a browser that records what it was given, and Optimize through its
// dialog with the status message it leaves.

#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>

#include "core/DocumentFile.h"
#include "shell/ExternalPrograms.h"
#include "generate/Optimizer.h"
#include "generate/ui/OptimizerDialog.h"
#include "shell/ui/HtmlCommands.h"
#include "shell/ui/PageView.h"
#include "shell/ui/StatusLine.h"
#include "workbench/ui/ColorMemo.h"
#include "workbench/ui/HtmlWorkbench.h"
#include "tests/shell/ui/ServicesTestSupport.h"

using namespace corvina;
using namespace corvina::testing;

namespace {

const QString kGenerateFirst = "Document has changed.\r\nGenerate before previewing ?";

// A page with a text area and a rule, saved as `name` in the work folder and open.
std::string OpenSavedPage(ServicesFixture& f, const std::string& name) {
  // The document is saved directly through core::SaveDocument, so no name dialog appears and no
  // answer is needed. The words `Hello from Corvina` inside the RTF are what the tests later
  // search for in the generated page and in the workbench.
  DocumentBuilder b(f.doc);
  b.Text({40, 30, 300, 90}, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hello from Corvina\\par}");
  b.Rule({40, 120, 400, 124});
  auto ctx = f.window->FileContext();
  (void)core::SaveDocument(f.doc, f.Work(name), ctx);
  return f.Work(name);
}

// What the window looked like while a run processed its events.
struct RunObserver {
  QTimer timer;
  QStringList titles, statuses;
  // Each flag is sticky: one sample sets it, and it stays set after the run has given the window
  // back.
  bool windowDisabled = false, generateDisabled = false, previewDisabled = false, waitCursor = false;
  // A value of -1 means that the progress bar was not seen at all, which differs from a visible
  // bar standing at 0.
  int maxProgress = -1;

  // The callback keeps a reference to the fixture and a pointer to this observer. The observer
  // must therefore be declared after the fixture and stay where it was built; its own timer ends
  // the connection when it is destroyed.
  explicit RunObserver(ServicesFixture& f) {
    // An interval of 0 fires whenever events are processed. A run blocks its caller, so these
    // samples are the only view of the window in the middle of it.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&f, this] {
      const QString title = f.window->windowTitle();
      // Only changes are kept, so a title that lasts through many samples is listed once and the
      // lists read as a sequence of states.
      if (titles.isEmpty() || titles.last() != title) titles << title;
      const QString status = f.window->Status()->Text();
      if (statuses.isEmpty() || statuses.last() != status) statuses << status;
      windowDisabled |= !f.window->isEnabled();
      generateDisabled |= !f.window->Command("Generate")->isEnabled();
      previewDisabled |= !f.window->Command("Preview")->isEnabled();
      waitCursor |= QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
      if (f.window->Status()->Progress()->isVisible()) maxProgress = std::max(maxProgress, f.window->Status()->Progress()->value());
    });
    timer.start();
  }
};

// A browser whose command line has a program path with a blank in it, quoted.
std::string SetRecordingBrowser(ServicesFixture& f, const std::string& record) {
  (void)core::CreateDirectories(f.dir.File("my browser"));
  // The program stands in quotes because its folder name has a blank, and %1 comes last. The
  // record then starts with `--new-window`, followed by the page's URL.
  const std::string program = RecordingScript(f.dir.File("my browser/run"), record);
  (void)f.settings.SetEditor(".htm", "\"" + program + "\" --new-window %1");
  return program;
}

// An unchanged page the optimizer has work on: rules with left edges 100 and 103 in one band
// (the picture spans both rules); area 2 starts at 103.
void BuildPageToOptimize(ServicesFixture& f) {
  // The left edges 100 and 103 are 3 apart, which is within the dialog's initial threshold of 4.
  // Building the areas counts as editing, so the changed flag is cleared last, and a flag found
  // later comes from the optimizer.
  DocumentBuilder b(f.doc);
  b.Rule({100, 40, 200, 44});
  b.Rule({103, 70, 300, 74});
  b.Image({350, 30, 450, 100}, "");
  f.doc.ClearChanged();
}

// Full encoding turns a blank into %20, so `my page.htm` is expected as `my%20page.htm`.
QString FileUrl(const std::string& path) { return QUrl::fromLocalFile(QString::fromLocal8Bit(path)).toString(QUrl::FullyEncoded); }

}  // namespace

class HtmlCommandsTest : public QObject {
  Q_OBJECT
 private slots:
  void generateWritesThePageWithProgressTitlesAndADisabledWindow();
  void generateOfAnUntitledDocumentAsksForANameFirst();
  void generateThatCannotWriteSaysWhyAndGivesTheWindowBack();
  void previewHandsThePageToTheBrowserAsOneArgument();
  void previewOfAChangedDocumentOffersToGenerate_data();
  void previewOfAChangedDocumentOffersToGenerate();
  void previewAsksAgainAfterAnEditFollowingAGenerate();
  void previewWithoutABrowserOpensTheBrowserFieldThenFallsBack();
  void previewOfAnUntitledDocumentShowsUntitledHtm();
  void editHtmlWrapsAWordAndTheBrowserSeesIt();
  void editHtmlOfAChangedDocumentAsksFirst();
  void optimizeSnapsEdgesAndHoldsItsStatusUntilTheMouseMoves();
  void optimizeWithNothingToDoLeavesUndoAlone();
  void optimizerThresholdEditKeepsItsLimits();
  void optimizerRefusesAThresholdThatIsNotANumber();
};

void HtmlCommandsTest::generateWritesThePageWithProgressTitlesAndADisabledWindow() {
  ServicesFixture f;
  OpenSavedPage(f, "page.cvd");
  QVERIFY(f.window->Command("Generate")->isVisible());
  QVERIFY(f.window->Toolbar(shell::ui::ToolbarId::HtmlActions)->isVisible());
  RunObserver seen(f);
  // The whole generation happens inside this key press. The observer has to be running before it
  // and can be stopped right after it.
  QTest::keyClick(f.window.get(), Qt::Key_F9, Qt::ControlModifier);
  seen.timer.stop();

  const auto page = core::ReadFile(f.Work("page.htm"));
  QVERIFY(page);
  QVERIFY(page->find("Hello from Corvina") != std::string::npos);
  QVERIFY(page->find("<TABLE cellpadding=0 cellspacing=0 border=0") != std::string::npos);
  QVERIFY(seen.titles.contains("Corvina - Generating page.htm..."));
  // The total counts one more than the characters, so one text area ends just short of 100.
  QVERIFY2(seen.statuses.contains(" Analysing...95%   "), qPrintable(seen.statuses.join('|')));
  QVERIFY(seen.statuses.contains(" Generating HTML..."));
  // The bar's highest value equals the percentage in the status text, so both report the same
  // figure.
  QCOMPARE(seen.maxProgress, 95);
  QVERIFY(seen.windowDisabled);
  QVERIFY(seen.generateDisabled && seen.previewDisabled);
  QVERIFY(seen.waitCursor);

  QCOMPARE(f.window->Status()->Text(), QString(" Done."));
  QVERIFY(!f.window->Status()->Progress()->isVisible());
  QVERIFY(f.window->isEnabled());
  QVERIFY(f.window->Command("Generate")->isEnabled());
  QVERIFY(f.window->Command("Preview")->isEnabled());
  QCOMPARE(f.window->windowTitle(), QString("Corvina - page.cvd"));
  // Override cursors form a stack in Qt, so a null result means that each one set was also
  // removed.
  QVERIFY(!QApplication::overrideCursor());
  QVERIFY(std::count(f.cards.shown.begin(), f.cards.shown.end(), 24) == 1);
  QVERIFY(f.shellServices->Html().State().HTMLReady);
  QVERIFY2(!f.doc.DocumentChanged(), "generating is not an edit");
}

void HtmlCommandsTest::generateOfAnUntitledDocumentAsksForANameFirst() {
  ServicesFixture f;
  DocumentBuilder(f.doc).Rule({40, 40, 300, 44});
  // Cancelling the name dialog ends Generate: the document stays untitled and no page counts as
  // ready.
  f.answers.Push(DialogAnswerer::Cancel());
  ClickMenu(*f.window, {"HTM&L", "&Generate"});
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(!QApplication::activeModalWidget());
  QVERIFY(f.doc.DocumentFileName().empty());
  QVERIFY(!f.shellServices->Html().State().HTMLReady);
  QCOMPARE(f.answers.Seen().size(), size_t(1));  // no message after a cancelled name

  f.answers.Clear();
  f.answers.Push(DialogAnswerer::ChooseFile(f.Work("fresh.cvd")));
  ClickMenu(*f.window, {"HTM&L", "&Generate"});
  // One chosen name produces two files, the saved document fresh.cvd and the page fresh.htm beside
  // it.
  QTRY_VERIFY(core::FileExists(f.Work("fresh.htm")));
  QVERIFY(core::FileExists(f.Work("fresh.cvd")));
  QCOMPARE(f.window->windowTitle(), QString("Corvina - fresh.cvd"));
  QVERIFY(f.answers.Unexpected().empty());
}

void HtmlCommandsTest::generateThatCannotWriteSaysWhyAndGivesTheWindowBack() {
  ServicesFixture f;
  OpenSavedPage(f, "blocked.cvd");
  (void)core::CreateDirectories(f.Work("blocked.htm"));  // a folder where the page should go
  QString told;
  // The message text is only kept here and checked after the command. A failed check inside the
  // handler would leave it before the key press that closes the box.
  f.answers.Push([&](QWidget* box) {
    told = box->property("corvinaText").toString();
    QTest::keyClick(box, Qt::Key_Return);
  });
  Trigger(*f.window, "Generate");
  QTRY_VERIFY(f.answers.Done());
  QVERIFY2(told.contains("blocked.htm"), qPrintable(told));
  // A failed run must give back the same things as a finished one: the window, the command, the
  // progress bar, the cursor and the title. HTMLReady stays false because no page was written.
  QVERIFY(f.window->isEnabled());
  QVERIFY(f.window->Command("Generate")->isEnabled());
  QVERIFY(!f.window->Status()->Progress()->isVisible());
  QVERIFY(!QApplication::overrideCursor());
  QCOMPARE(f.window->windowTitle(), QString("Corvina - blocked.cvd"));
  QVERIFY(!f.shellServices->Html().State().HTMLReady);
}

void HtmlCommandsTest::previewHandsThePageToTheBrowserAsOneArgument() {
  ServicesFixture f;
  (void)core::CreateDirectories(f.Work("site pages"));
  OpenSavedPage(f, "site pages/my page.cvd");
  const std::string record = f.dir.File("browser.txt");
  SetRecordingBrowser(f, record);
  Trigger(*f.window, "Generate");
  QTest::keyClick(f.window.get(), Qt::Key_F9);
  // The browser's record can appear after the key press has returned, so the file is polled.
  QTRY_VERIFY(core::FileExists(record));
  // Both the folder and the file name contain a blank, yet the URL arrives as a single line of the
  // record. The last line is the browser's working folder, which is the folder of the page.
  const QStringList got = ReadLines(record);
  QCOMPARE(got, QStringList({"--new-window", FileUrl(f.Work("site pages/my page.htm")),
                             QString::fromLocal8Bit(f.Work("site pages"))}));
  QVERIFY2(f.answers.Seen().empty(), "an unchanged, generated page is previewed without a question");
}

// Rewriting the page and starting the browser are separate results, so each has its own column. No
// is the row where they differ: the browser starts, but the page is left as it was.
void HtmlCommandsTest::previewOfAChangedDocumentOffersToGenerate_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("regenerated");
  QTest::addColumn<bool>("browserStarted");
  QTest::newRow("Yes generates, then previews") << int(QMessageBox::Yes) << true << true;
  QTest::newRow("No previews the old page") << int(QMessageBox::No) << false << true;
  QTest::newRow("Cancel ends the command") << int(QMessageBox::Cancel) << false << false;
}

void HtmlCommandsTest::previewOfAChangedDocumentOffersToGenerate() {
  QFETCH(int, answer);
  QFETCH(bool, regenerated);
  QFETCH(bool, browserStarted);
  ServicesFixture f;
  OpenSavedPage(f, "page.cvd");
  const std::string record = f.dir.File("browser.txt");
  SetRecordingBrowser(f, record);
  Trigger(*f.window, "Generate");
  (void)core::WriteFileAtomic(f.Work("page.htm"), "old page");
  f.doc.SetTitle("Changed title");  // changed since the page was written
  QVERIFY(f.doc.DocumentChanged());
  f.answers.Push(DialogAnswerer::Click(QMessageBox::StandardButton(answer)));
  Trigger(*f.window, "Preview");
  QTRY_VERIFY(f.answers.Done());
  QCOMPARE(f.answers.Seen().front().text, kGenerateFirst);
  // The Cancel row has to prove that no browser starts, which can only be done by waiting a while,
  // here 300 ms, and finding no record.
  if (browserStarted) QTRY_VERIFY(core::FileExists(record));
  else QTest::qWait(300);
  QCOMPARE(core::FileExists(record), browserStarted);
  // The page was overwritten with `old page` after Generate, so different content means that it
  // was generated again.
  QCOMPARE(core::ReadFile(f.Work("page.htm")).value_or("") != "old page", regenerated);
}

void HtmlCommandsTest::previewAsksAgainAfterAnEditFollowingAGenerate() {
  ServicesFixture f;
  OpenSavedPage(f, "page.cvd");
  SetRecordingBrowser(f, f.dir.File("browser.txt"));
  // This edit comes before Generate, so the new page already contains it and Preview has no reason
  // to ask.
  f.doc.SetTitle("Edited");
  Trigger(*f.window, "Generate");
  Trigger(*f.window, "Preview");
  QTRY_VERIFY(core::FileExists(f.dir.File("browser.txt")));
  QVERIFY2(f.answers.Seen().empty(), "the page is up to date");

  DocumentBuilder(f.doc).Rule({40, 300, 300, 304});  // an edit after the page was written
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Cancel));
  Trigger(*f.window, "Preview");
  QTRY_VERIFY(f.answers.Done());
  QCOMPARE(f.answers.Seen().size(), size_t(1));
  QCOMPARE(f.answers.Seen().front().text, kGenerateFirst);

  // Once the workbench has had the page, the question waits for the next edit.
  (void)core::RemoveFile(f.dir.File("browser.txt"));
  // Declares the page current without generating it. The added rule is still not in the page, but
  // Preview goes straight to the browser and the number of dialogs seen stays at 1.
  f.shellServices->Html().MarkPageReady();
  Trigger(*f.window, "Preview");
  QTRY_VERIFY(core::FileExists(f.dir.File("browser.txt")));
  QCOMPARE(f.answers.Seen().size(), size_t(1));
}

void HtmlCommandsTest::previewWithoutABrowserOpensTheBrowserFieldThenFallsBack() {
  ServicesFixture f;
  OpenSavedPage(f, "page.cvd");
  Trigger(*f.window, "Generate");
  const std::string record = f.dir.File("chosen.txt");
  const std::string chosen = RecordingScript(f.dir.File("chosen-browser"), record);
  QString focused;
  // The text is typed into whichever widget has the focus, not into a field looked up by name. The
  // name compared after the run therefore proves that the dialog opened on the browser field.
  f.answers.Push([&](QWidget* dialog) {
    QCOMPARE(dialog->objectName(), QString("ConfigDialog"));
    QTRY_VERIFY(QApplication::focusWidget());
    focused = QApplication::focusWidget()->objectName();
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLocal8Bit(chosen));
    PressDialogOk(dialog);
  });
  // The same command carries on once the dialog is accepted and uses the new browser, with no
  // second trigger.
  Trigger(*f.window, "Preview");
  QTRY_VERIFY(core::FileExists(record));
  QCOMPARE(focused, QString("Editors/.htm"));
  QCOMPARE(ReadLines(record).value(0), FileUrl(f.Work("page.htm")));
  QCOMPARE(QString::fromStdString(f.settings.Browser()), QString::fromLocal8Bit(chosen));

  // Left empty: the desktop's opener takes the page.
  (void)f.settings.SetEditor(".htm", "");
  (void)core::CreateDirectories(f.dir.File("bin"));
  // A script named xdg-open in a folder placed first in PATH is found before the system's own, so
  // the fallback can be observed without starting a real program.
  const std::string opened = f.dir.File("xdg-open.txt");
  RecordingScript(f.dir.File("bin/xdg-open"), opened);
  // PATH belongs to the whole process, so the old value is kept and put back once the script has
  // been run.
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString(f.dir.File("bin")) + ":" + path);
  // Accepting the dialog with the field still empty is a valid answer: the command falls back to
  // the desktop's opener and does not ask again.
  f.answers.Push([](QWidget* dialog) { PressDialogOk(dialog); });
  Trigger(*f.window, "Preview");
  QTRY_VERIFY(core::FileExists(opened));
  qputenv("PATH", path);
  QCOMPARE(ReadLines(opened).value(0), FileUrl(f.Work("page.htm")));
  QVERIFY(f.answers.Unexpected().empty());
}

void HtmlCommandsTest::previewOfAnUntitledDocumentShowsUntitledHtm() {
  ServicesFixture f;
  const std::string record = f.dir.File("browser.txt");
  SetRecordingBrowser(f, record);
  std::error_code ec;
  const auto was = std::filesystem::current_path();
  // An untitled document has no folder of its own, so its `untitled.htm` is looked for in the
  // current folder. The test moves there and returns only after the browser has started.
  std::filesystem::current_path(f.Work(""), ec);
  f.shellServices->Html().Preview();
  QTRY_VERIFY(core::FileExists(record));
  std::filesystem::current_path(was, ec);
  QCOMPARE(ReadLines(record).value(1), FileUrl(core::JoinPath(f.Work(""), "untitled.htm")));
}

void HtmlCommandsTest::editHtmlWrapsAWordAndTheBrowserSeesIt() {
  ServicesFixture f;
  OpenSavedPage(f, "page.cvd");
  QAction* edit = f.window->Command("EditHTML");
  QVERIFY(edit->isVisible());
  QVERIFY(f.window->Toolbar(shell::ui::ToolbarId::HtmlActions)->actions().contains(edit));
  QTest::keyClick(f.window.get(), Qt::Key_F9, Qt::ControlModifier);  // Generate
  QVERIFY(edit->isEnabled());
  SetRecordingBrowser(f, f.dir.File("browser.txt"));

  QString shownTitle;
  f.answers.Push([&](QWidget* dialog) {
    auto* bench = qobject_cast<workbench::ui::THTMLWin*>(dialog);
    QVERIFY2(bench, "the workbench was expected");
    shownTitle = bench->windowTitle();
    workbench::ui::ColorMemo* memo = bench->Editor();
    // The index in the plain text is also the number of Right presses from the top, since a line
    // break counts as one position. Two more presses put the cursor behind `He`, inside the word
    // and with no selection.
    const int hello = memo->toPlainText().indexOf("Hello from Corvina");
    QVERIFY(hello > 0);
    QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < hello + 2; ++i) QTest::keyClick(memo, Qt::Key_Right);
    bench->Command("Bold")->trigger();
    QVERIFY(bench->windowTitle().endsWith('*'));
    // The page has unsaved edits, so this key raises the save question. The second handler answers
    // it while this one is still running.
    QTest::keyClick(memo, Qt::Key_F9);  // Preview: saves first, then the browser
  });
  f.answers.Push([&](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    QVERIFY(box);
    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    // Closing is posted so that it runs from the event loop, after this handler has returned. It
    // ends the workbench's modal run and so lets the Ctrl+E key press below return.
    QTimer::singleShot(0, [&f] { f.shellServices->Html().Workbench()->close(); });
  });
  QTest::keyClick(f.window.get(), Qt::Key_E, Qt::ControlModifier);
  // No polling is needed, because the key press returns only after the workbench has been closed.
  QVERIFY(f.answers.Done());
  QCOMPARE(shownTitle, QString("HTML Workbench"));
  QCOMPARE(f.answers.Seen().size(), size_t(2));
  QCOMPARE(f.answers.Seen()[1].text, QString("Save changes? \n\rWARNING : These changes WILL be overwritten on next generate."));
  const auto page = core::ReadFile(f.Work("page.htm"));
  QVERIFY(page);
  // The opening tag stands before `Hello` although the cursor was inside the word. No closing tag
  // comes before the end of `Corvina`, so the bold text covers at least the whole phrase.
  QVERIFY2(page->find("<B>Hello from Corvina") != std::string::npos, page->c_str());
  QTRY_VERIFY(core::FileExists(f.dir.File("browser.txt")));
  QVERIFY(f.shellServices->Html().State().HTMLReady);
  QVERIFY(edit->isEnabled());
}

void HtmlCommandsTest::editHtmlOfAChangedDocumentAsksFirst() {
  ServicesFixture f;
  OpenSavedPage(f, "page.cvd");
  Trigger(*f.window, "Generate");
  DocumentBuilder(f.doc).Rule({40, 300, 300, 304});  // the page is now out of date
  f.answers.Push(DialogAnswerer::Click(QMessageBox::No));
  Trigger(*f.window, "EditHTML");
  QVERIFY(f.answers.Done());
  QCOMPARE(f.answers.Seen().size(), size_t(1));
  QCOMPARE(f.answers.Seen().front().text, QString("Document has changed.\r\nEdit HTML without re-generating ?"));
  // With No the workbench stays hidden and the page is still not counted as ready.
  QVERIFY(!f.shellServices->Html().Workbench()->isVisible());
  QVERIFY(!f.shellServices->Html().State().HTMLReady);

  // With Yes the workbench opens on the existing page, and HTMLReady becomes true although no new
  // page was generated.
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Yes));
  f.answers.Push([](QWidget* dialog) {
    QVERIFY(qobject_cast<workbench::ui::THTMLWin*>(dialog));
    static_cast<QDialog*>(dialog)->close();
  });
  Trigger(*f.window, "EditHTML");
  QVERIFY(f.answers.Done());
  QVERIFY(f.shellServices->Html().State().HTMLReady);
}

void HtmlCommandsTest::optimizeSnapsEdgesAndHoldsItsStatusUntilTheMouseMoves() {
  ServicesFixture f;
  BuildPageToOptimize(f);
  // The spy is connected before the run because the Refresh command is later triggered without the
  // user's doing, and exactly one such trigger is expected.
  QSignalSpy refreshed(f.window->Command("Refresh"), &QAction::triggered);
  QVERIFY(f.window->Command("Optimize")->isEnabled());
  f.answers.Push([](QWidget* dialog) {
    QCOMPARE(dialog->windowTitle(), QString("HTML Optimizer"));
    auto* edit = dialog->findChild<QLineEdit*>("Threshold");
    QCOMPARE(edit->text(), QString("4"));
    QTRY_VERIFY(edit->hasFocus());
    ClickButton(dialog, "Ok");
  });
  QTest::keyClick(f.window.get(), Qt::Key_F12, Qt::ControlModifier);
  QTRY_VERIFY(f.answers.Done());
  // Area 2 moves from 103 to 100, the left edge of the first rule. That is the single modification
  // counted in the status text.
  QTRY_COMPARE(f.doc.Area(2).Left, 100);
  const QString done = "Optimization complete. Total 1 modifications to page. Click Generate for new HTML";
  QCOMPARE(f.window->Status()->Text(), done);
  QVERIFY(f.doc.DocumentChanged());
  QCOMPARE(f.window->Command("Undo")->toolTip(), QString("Undo Optimize"));
  QVERIFY(f.window->Command("Undo")->isEnabled());
  QVERIFY(!f.shellServices->Html().State().HTMLReady);

  // Menu and control hints wait until the mouse moves over the window.
  QStatusTipEvent hint("Select every area.");
  QApplication::sendEvent(f.window->Command("SelectAll"), &hint);
  QCOMPARE(f.window->Status()->Text(), done);
  // The move is sent to the design view inside the window, so movement over a child widget must
  // also release the held status.
  QTest::mouseMove(f.window->Design()->viewport(), QPoint(50, 50));
  QTRY_VERIFY(!f.window->StatusHeld());
  QApplication::sendEvent(f.window.get(), &hint);
  QCOMPARE(f.window->Status()->Text(), QString("Select every area."));

  QTRY_COMPARE_WITH_TIMEOUT(refreshed.count(), 1, 3000);
  // One Undo brings back the edge at 103, so the optimization is a single undo step.
  Trigger(*f.window, "Undo");
  QCOMPARE(f.doc.Area(2).Left, 103);
}

void HtmlCommandsTest::optimizeWithNothingToDoLeavesUndoAlone() {
  ServicesFixture f;
  DocumentBuilder b(f.doc);
  // The left edges 100 and 200 are much further apart than the initial threshold of 4, so there is
  // no edge to snap.
  b.Rule({100, 40, 300, 44});
  b.Rule({200, 60, 400, 64});
  // Puts a known entry in place first. A run that took its undo copy before finding out that it
  // had no work would replace this caption.
  f.doc.TakeUndoColors("Undo Document Background Color Change");
  f.answers.Push([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });  // closed, still run
  Trigger(*f.window, "Optimize");
  QTRY_VERIFY(f.answers.Done());
  QTRY_COMPARE(f.window->Status()->Text(), QString::fromLatin1(generate::kNoOptimizations.data()));
  QCOMPARE(QString::fromStdString(f.doc.UndoCaption()), QString("Undo Document Background Color Change"));
}

void HtmlCommandsTest::optimizerThresholdEditKeepsItsLimits() {
  ServicesFixture f;
  generate::OptimizerDialog* dialog = f.shellServices->Html().OptimizerDialogWindow();
  QVERIFY(dialog);
  dialog->show();
  QLineEdit* edit = dialog->Threshold();
  edit->selectAll();
  QTest::keyClicks(edit, "45");
  // 45 is above the upper limit and is cut to 30, and the up button cannot pass that limit either.
  QCOMPARE(edit->text(), QString("30"));
  QTest::mouseClick(dialog->UpButton(), Qt::LeftButton);
  QCOMPARE(edit->text(), QString("30"));
  edit->selectAll();
  QTest::keyClicks(edit, "4");
  // Starting from 4, one step down gives 2, the next stops at the lower limit of 1, and a third
  // stays there. The step is 2, so going up from 1 gives 3 and not the earlier 2.
  for (const char* expected : {"2", "1", "1"}) {
    QTest::mouseClick(dialog->DownButton(), Qt::LeftButton);
    QCOMPARE(edit->text(), QString(expected));
  }
  QTest::mouseClick(dialog->UpButton(), Qt::LeftButton);
  QCOMPARE(edit->text(), QString("3"));
  dialog->hide();
}

void HtmlCommandsTest::optimizerRefusesAThresholdThatIsNotANumber() {
  ServicesFixture f;
  BuildPageToOptimize(f);
  f.answers.Push([](QWidget* dialog) {
    auto* edit = dialog->findChild<QLineEdit*>("Threshold");
    edit->selectAll();
    // The edit accepts letters while typing; the value is checked when Ok is pressed.
    QTest::keyClicks(edit, "abc");
    ClickButton(dialog, "Ok");
  });
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Ok));
  Trigger(*f.window, "Optimize");
  QTRY_VERIFY(f.answers.Done());
  QTRY_COMPARE(f.answers.Seen().size(), size_t(2));
  QCOMPARE(f.answers.Seen()[1].text, QString("'abc' is not a valid integer value"));
  // The page still has its edge at 103 and counts as unchanged, so the optimizer did not run with
  // a substitute value.
  QCOMPARE(f.doc.Area(2).Left, 103);
  QVERIFY(!f.doc.DocumentChanged());
}

QTEST_MAIN(HtmlCommandsTest)
#include "HtmlCommandsTest.moc"

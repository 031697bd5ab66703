// The page history in the running program: every save and load lands in the list, and the
// "Page History List" dialog reopens pages with its buttons and their enabling rules.

#include <QListWidget>
#include <QToolBar>
#include <filesystem>

#include "shell/History.h"
#include "shell/StartupRules.h"
#include "shell/ui/HistoryDialog.h"
#include "tests/shell/ui/ServicesTestSupport.h"

using namespace corvina;
using namespace corvina::testing;

namespace {

// Follows the page history from saves and loads in the main window, through the stored settings,
// to the dialog that reopens pages. The list and its current index live in f.settings, so most
// tests load a few pages first to build a history and then open the dialog on it. Dialog handlers
// are queued before the command that opens the dialog and are used in that order. The helpers
// reduce stored entries to their paths, compare button states by object name and click rows with
// real mouse events.
std::vector<std::string> StoredPaths(const core::Settings& settings) {
  std::vector<std::string> paths;
  for (const auto& entry : shell::SplitHistoryList(settings.HistoryList())) paths.push_back(shell::HistoryEntryPath(entry));
  return paths;
}

// Written in the order Previous, Next, Open, so {true, false, true} describes the last row of a
// longer list.
struct Buttons {
  bool previous, next, open;
};

// A failed comparison returns from this helper only, and the caller goes on with its next line.
void ExpectButtons(QWidget* dialog, Buttons expected) {
  auto enabled = [&](const char* name) { return dialog->findChild<QPushButton*>(name)->isEnabled(); };
  QCOMPARE(enabled("Previous"), expected.previous);
  QCOMPARE(enabled("Next"), expected.next);
  QCOMPARE(enabled("Open"), expected.open);
}

// Clicks row `row` of the dialog's list with the mouse.
void ClickRow(QWidget* dialog, int row, bool twice = false) {
  auto* list = dialog->findChild<QListWidget*>("HistoryList");
  // visualItemRect gives viewport coordinates, so the clicks are sent to the viewport and not to
  // the list widget.
  const QPoint at = list->visualItemRect(list->item(row)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  // The single click before it has already selected the row; the double click then opens it.
  if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class HistoryTest : public QObject {
  Q_OBJECT
 private slots:
  void saveAndLoadUpdateTheListButScratchCopiesDoNot();
  void dialogShowsTheStoredEntryAndFollowsTheEnablingRules();
  void openLoadsThePageAndUpdatesItsOwnEntry();
  void doubleClickOpensFromTheToolbarButton();
  void aPageThatHasGoneIsNotOpenedAndTheDialogStays();
  void clearEmptiesTheStoredList();
};

void HistoryTest::saveAndLoadUpdateTheListButScratchCopiesDoNot() {
  ServicesFixture f;
  DocumentBuilder(f.doc).Rule({20, 20, 200, 24});
  f.doc.SetTitle("First title");
  f.answers.Push(DialogAnswerer::ChooseFile(f.Work("mine.cvd")));
  ClickMenu(*f.window, {"&File", "Save &As..."});
  QTRY_VERIFY(f.answers.Done());
  // Done() can turn true while the save is still under way, so the list is polled.
  QTRY_COMPARE(StoredPaths(f.settings), std::vector<std::string>{f.Work("mine.cvd")});
  f.doc.SetTitle("Second title");
  Trigger(*f.window, "Save");
  // A second save of the same file rewrites its entry with the new title. Comparing the whole
  // string also proves that no other entry was added.
  QCOMPARE(QString::fromStdString(f.settings.HistoryList()), QString::fromStdString(f.Work("mine.cvd") + "   |  [ Second title ]"));

  const std::string other = f.WriteDocument("other.cvd", 2, "Other page");
  f.window->LoadFile(other);
  // The loaded page goes behind the saved one and becomes current, which is index 1 when counted
  // from 0.
  QCOMPARE(StoredPaths(f.settings), (std::vector<std::string>{f.Work("mine.cvd"), other}));
  QCOMPARE(f.settings.HistoryCurrent(), 1);

  // An auto-save writes the scratch copy only.
  f.doc.SetTitle("Changed again");
  f.window->EnableAutoSave();
  // Moving the fixture's clock by 600000 ms, ten minutes, stands for the waiting time, so the poll
  // can find an auto-save due at once.
  f.clock.Advance(10 * 60 * 1000);
  f.window->PollAutoSave();
  QCOMPARE(StoredPaths(f.settings).size(), size_t(2));
}

void HistoryTest::dialogShowsTheStoredEntryAndFollowsTheEnablingRules() {
  ServicesFixture f;
  for (const char* name : {"a.cvd", "b.cvd", "c.cvd"}) f.window->LoadFile(f.WriteDocument(name, 1, name));
  (void)f.settings.SetHistoryCurrent(7);  // beyond the end: the last entry is selected
  f.answers.Push([](QWidget* dialog) {
    QCOMPARE(dialog->windowTitle(), QString("Page History List"));
    auto* list = dialog->findChild<QListWidget*>("HistoryList");
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->currentRow(), 2);
    // On row 2 of three there is no later row and Next is off. Row 1 has neighbours on both sides
    // and enables all three buttons, and row 0 turns Previous off.
    ExpectButtons(dialog, {true, false, true});
    ClickButton(dialog, "Previous");
    QCOMPARE(list->currentRow(), 1);
    ExpectButtons(dialog, {true, true, true});
    ClickButton(dialog, "Previous");
    ExpectButtons(dialog, {false, true, true});
    ClickRow(dialog, 2);
    ExpectButtons(dialog, {true, false, true});
    ClickButton(dialog, "Cancel");
  });
  ClickMenu(*f.window, {"&File", "&Reopen..."});
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(!QApplication::activeModalWidget());
  QVERIFY(f.answers.Unexpected().empty());

  // One entry: nothing can be pressed until it is clicked.
  (void)shell::WriteHistory(f.settings, {{shell::HistoryEntryText(f.Work("a.cvd"), "a")}, 0});
  shell::ui::HistoryDialog dialog(f.settings, f.prompter, f.window.get());
  dialog.show();
  // The stored index is 0, yet Open stays off until the click. Previous and Next stay off even
  // then, because a single row has no neighbour.
  ExpectButtons(&dialog, {false, false, false});
  ClickRow(&dialog, 0);
  ExpectButtons(&dialog, {false, false, true});
}

void HistoryTest::openLoadsThePageAndUpdatesItsOwnEntry() {
  ServicesFixture f;
  const std::string first = f.WriteDocument("first.cvd", 1, "First");
  const std::string second = f.WriteDocument("second.cvd", 3, "Second");
  f.window->LoadFile(first);
  f.window->LoadFile(second);
  // The second page was loaded last, so the dialog starts on row 1. Previous moves to row 0, the
  // first page, and Open loads that one.
  f.answers.Push([](QWidget* dialog) {
    ClickButton(dialog, "Previous");
    ClickButton(dialog, "Open");
  });
  Trigger(*f.window, "Reopen");
  QTRY_VERIFY(f.answers.Done());
  QTRY_COMPARE(f.doc.DocumentFileName(), first);
  QCOMPARE(f.doc.AreaCount(), 1);
  QCOMPARE(StoredPaths(f.settings), (std::vector<std::string>{first, second}));  // in place, not repeated
  QCOMPARE(f.settings.HistoryCurrent(), 0);
  // Reopening also makes the page's folder the current one. The slash is added because
  // ExtractFilePath keeps the trailing separator and current_path does not.
  QCOMPARE(QString::fromStdString(std::filesystem::current_path().string() + "/"),
           QString::fromStdString(core::ExtractFilePath(first)));
}

// Page a is open when the dialog appears and row 1 holds b. The name and the area count, 2 instead
// of 1, can therefore match only if the double click really loaded a page.
void HistoryTest::doubleClickOpensFromTheToolbarButton() {
  ServicesFixture f;
  const std::string a = f.WriteDocument("a.cvd", 1, "A");
  const std::string b = f.WriteDocument("b.cvd", 2, "B");
  f.window->LoadFile(a);
  f.window->LoadFile(b);
  f.window->LoadFile(a);  // three entries: a, b, a
  f.answers.Push([](QWidget* dialog) { ClickRow(dialog, 1, true); });
  QToolBar* bar = f.window->Toolbar(shell::ui::ToolbarId::FileActions);
  QTest::mouseClick(bar->widgetForAction(f.window->Command("Reopen")), Qt::LeftButton);
  QTRY_VERIFY(f.answers.Done());
  QTRY_COMPARE(f.doc.DocumentFileName(), b);
  QCOMPARE(f.doc.AreaCount(), 2);
}

// The warning opens inside the click on Open, so the second handler answers it while the first is
// still running. Once it closes, the third handler meets the history dialog again, which proves
// that a missing page does not end the dialog.
void HistoryTest::aPageThatHasGoneIsNotOpenedAndTheDialogStays() {
  ServicesFixture f;
  const std::string kept = f.WriteDocument("kept.cvd", 2, "Kept");
  const std::string gone = f.WriteDocument("gone.cvd", 1, "Gone");
  f.window->LoadFile(gone);
  f.window->LoadFile(kept);
  (void)core::RemoveFile(gone);
  bool stayed = false;
  f.answers.Push([&](QWidget* dialog) {
    ClickRow(dialog, 0);
    ClickButton(dialog, "Open");  // the warning is answered below; the dialog stays open
  });
  f.answers.Push([&](QWidget* box) {
    QCOMPARE(box->property("corvinaText").toString(),
             QString::fromStdString(shell::MissingHistoryPageText(gone)));
    QTest::keyClick(box, Qt::Key_Return);
  });
  f.answers.Push([&](QWidget* dialog) {
    stayed = dialog->objectName() == "HistoryDialog";
    ClickButton(dialog, "Cancel");
  });
  Trigger(*f.window, "Reopen");
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(!QApplication::activeModalWidget());
  QVERIFY(stayed);
  QCOMPARE(f.doc.DocumentFileName(), kept);
}

void HistoryTest::clearEmptiesTheStoredList() {
  ServicesFixture f;
  f.window->LoadFile(f.WriteDocument("a.cvd", 1, "A"));
  f.window->LoadFile(f.WriteDocument("b.cvd", 1, "B"));
  f.answers.Push([](QWidget* dialog) {
    ClickButton(dialog, "Clear");
    QCOMPARE(dialog->findChild<QListWidget*>("HistoryList")->count(), 0);
    ExpectButtons(dialog, {false, false, false});
    // Clear takes effect at once, so leaving through Cancel does not bring the entries back.
    ClickButton(dialog, "Cancel");
  });
  Trigger(*f.window, "Reopen");
  QTRY_VERIFY(f.answers.Done());
  QCOMPARE(f.settings.HistoryList(), std::string());
  // An empty list has no current entry, and the index says so with -1.
  QCOMPARE(f.settings.HistoryCurrent(), -1);
  // A new store reading the same path shows that the cleared state reached the file and not just
  // the fixture's own store object.
  core::SettingsStore fresh(f.store.Path());
  QCOMPARE(fresh.Get("History", "Current"), std::string("-1"));
}

QTEST_MAIN(HistoryTest)
#include "HistoryTest.moc"

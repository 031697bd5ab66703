// The main window: menus, toolbars, status line, caption, hints, keys and the commands that
// need no dialog of their own.

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>

#include "shell/DocumentCommands.h"
#include "core/FileIO.h"
#include "shell/ui/PageView.h"
#include "shell/ui/StatusLine.h"
#include "tests/util/ui/ColourSelectorAnswers.h"
#include "tests/shell/ui/ShellTestSupport.h"

using namespace corvina;
using namespace corvina::testing;

// Runs a real main window under Qt Test and checks it from outside: a test sends keys, clicks,
// menu paths or direct changes to the document and design state, then reads back actions, widgets
// and state. Apart from the toolbar position test, which wires up its own services, the tests
// start from a fresh ShellFixture, and the class has no fields, so nothing passes from one test to
// the next through it. Where a dialog will open, its answer is queued in the fixture first and the
// outcome is read once the dialog has gone.
class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void menuItemsHaveTheirCaptionsAndShortcuts_data();
  void menuItemsHaveTheirCaptionsAndShortcuts();
  void commandsOfLaterPartsStayHiddenUntilConnected();
  void toolbarsAreMovableAndTheirPositionsComeBack();
  void toolButtonsCarryTheirHints();
  void area51IsHiddenUntilToggled();
  void statusLineHoldsPanelButtonProgressAndMarks();
  void captionFollowsTheDocument();
  void hintsGoToTheFirstVisibleToolWindowElseTheStatusLine();
  void statusLineHintsAreNotCut();
  void pageKeysScrollTheDesignArea();
  void deleteKeyDeletesTheSelectionAfterTheQuestion();
  void keysTypedIntoAFieldOnThePageStayInTheField();
  void ctrlZUndoesWhenThereIsSomethingToUndo();
  void selectAllAndNoneFromTheirShortcuts();
  void importItemsShowTheirMessages_data();
  void importItemsShowTheirMessages();
  void toolButtonsAndMenuItemsChooseTheTool();
  void levelTwoSwitchDisablesAndClearsErrorControl();
  void boxesAndImagesMirrorMenuAndButtons();
  void addSpaceLengthensThePageWhileHeld();
  void saveFollowsTheAreas();
  void canvasCanReplaceThePageView();
  void helpItemsShowTheHelpPages();
  void backgroundImageIsChosenStoredRelativeAndOffersItsCard();
  void pageColoursComeFromTheColourSelector();
};

// Qt Test pairs this table with the test of the same name without "_data" and runs that test once
// for every row. An ampersand marks the mnemonic letter, and an empty third column means that the
// command must have no shortcut.
void MainWindowTest::menuItemsHaveTheirCaptionsAndShortcuts_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("shortcut");
  const struct {
    const char *name, *caption, *shortcut;
  } rows[] = {
      {"New", "&New Page...", ""},          {"Open", "&Open...", "Ctrl+O"},
      {"Reopen", "&Reopen...", ""},         {"Save", "&Save", "Ctrl+S"},
      {"SaveAs", "Save &As...", ""},        {"Revert", "Rever&t", ""},
      {"PageWizard", "Page &Wizard...", ""}, {"Exit", "E&xit", ""},
      {"Undo", "&Undo", "Ctrl+Z"},          {"SelectAll", "Select &All", "Ctrl+A"},
      {"SelectNone", "Select &None", "Ctrl+N"}, {"ToolSelect", "&Select", "F10"},
      {"ToolClone", "&Clone", "Ctrl+F10"},  {"ToolTarget", "Tar&get", ""},
      {"ToolCustom", "Custom HTM&L/Java", ""}, {"DocumentTitle", "Page &Title...", ""},
      {"MetaInformation", "&Meta Information...", ""}, {"Generate", "&Generate", "Ctrl+F9"},
      {"Preview", "&Preview", "F9"},        {"EditHTML", "&Edit", "Ctrl+E"},
      {"Optimize", "&Optimize", "Ctrl+F12"}, {"Refresh", "&Refresh", "Ctrl+R"},
      {"ShowBoxes", "Show &Boxes", ""},     {"ShowImages", "Show &Images", ""},
      {"Configure", "&Configure Corvina...", ""}, {"MadeInCorvina", "&Made in Corvina !!!", ""},
      {"HelpTopics", "&Help Topics", ""},   {"WhatsNew", "What's New", ""},
      {"UpdateInfo", "&Get Update Info...", ""}, {"About", "&About", ""},
      {"DisableLevel2", "Disable Level 2 generation for this document.", ""},
      {"ErrorControl", "Generate extra 'error control' for this document.", ""},
  };
  // The command name doubles as the row's tag, so a failure report says which command is wrong.
  for (const auto& r : rows) QTest::newRow(r.name) << r.name << r.caption << r.shortcut;
}

// The caption is compared with its ampersand, so a mnemonic moved to another letter fails as well.
// An unset key sequence turns into an empty string, which is how the rows without a shortcut are
// checked.
void MainWindowTest::menuItemsHaveTheirCaptionsAndShortcuts() {
  QFETCH(QString, name);
  QFETCH(QString, caption);
  QFETCH(QString, shortcut);
  ShellFixture f;
  QAction* action = f.window->Command(name);
  QVERIFY(action);
  QCOMPARE(action->text(), caption);
  QCOMPARE(action->shortcut().toString(), shortcut);
}

// The visibility of a command decides whether its surroundings show: with Generate hidden the
// "HTML Actions" toolbar is hidden too, while the HTML menu stays. Connecting a handler and
// showing the action brings the toolbar up and makes Ctrl+F9 reach the handler once.
void MainWindowTest::commandsOfLaterPartsStayHiddenUntilConnected() {
  ShellFixture f;
  QToolBar* html = f.window->Toolbar(shell::ui::ToolbarId::HtmlActions);
  QVERIFY(!f.window->Command("Generate")->isVisible());
  QVERIFY(!html->isVisible());
  QVERIFY(!f.window->Menu(shell::ui::MenuId::Project)->menuAction()->isVisible());
  QVERIFY(f.window->Menu(shell::ui::MenuId::HTML)->menuAction()->isVisible());

  int generated = 0;
  QAction* generate = f.window->Command("Generate");
  connect(generate, &QAction::triggered, this, [&] { ++generated; });
  // Making the action visible is the step that reveals the toolbar, whose visibility is polled
  // because it need not change within this call.
  generate->setVisible(true);
  QTRY_VERIFY(html->isVisible());
  QTest::keyClick(f.window.get(), Qt::Key_F9, Qt::ControlModifier);
  QCOMPARE(generated, 1);
}

// Two windows are opened one after the other on the same settings. The first moves a toolbar to
// the left edge and exits; the second must come up with it there, so the position can only have
// travelled through the stored state.
void MainWindowTest::toolbarsAreMovableAndTheirPositionsComeBack() {
  TempDir home;
  UsePrivateHome(home);
  core::SettingsStore store(home.File("corvina.ini"));
  core::Settings settings(store);
  core::Document doc;
  platform::QtPrompter prompter;
  core::ManualClock clock;
  RecordingCards cards;
  corvina::design::DesignState surface{doc};
  corvina::shell::WindowState windowState{doc};
  // Locals are destroyed in reverse order, so both windows are gone before these services and the
  // document, settings and store behind them.
  shell::ui::Services services{doc, surface, windowState, settings, prompter, clock, cards, home.File("home") + "/"};
  {
    // The inner block destroys this window before the second one is made, so the two never exist
    // together.
    shell::ui::MainWindow window(services);
    window.show();
    QToolBar* areas = window.Toolbar(shell::ui::ToolbarId::Areas);
    QVERIFY(areas->isMovable());
    QCOMPARE(window.toolBarArea(areas), Qt::TopToolBarArea);
    // For a toolbar the window already has, addToolBar moves it to the new area instead of adding
    // it twice.
    window.addToolBar(Qt::LeftToolBarArea, areas);
    QVERIFY(window.Exit());
  }
  // The saved state is looked for at two levels, through the settings object and directly in the
  // store beneath it, where it sits under "ToolBars" and "MainWindow".
  QVERIFY(!settings.ToolbarState("MainWindow").empty());
  QVERIFY(!store.Get("ToolBars", "MainWindow").empty());
  shell::ui::MainWindow again(services);
  again.show();
  QCOMPARE(again.toolBarArea(again.Toolbar(shell::ui::ToolbarId::Areas)), Qt::LeftToolBarArea);
}

// A hint has to appear twice: as the action's status tip, which feeds the hint display, and as the
// button's tooltip. The texts are compared exactly, so the leading space of " Create Text Area"
// and the double space before "Area" in the clone hint count.
void MainWindowTest::toolButtonsCarryTheirHints() {
  ShellFixture f;
  QToolBar* areas = f.window->Toolbar(shell::ui::ToolbarId::Areas);
  const struct {
    const char *command, *hint;
  } rows[] = {{"ToolSelect", "Select Tool : Use To Size/Move Area"},
              {"ToolClone", "Clone Tool : Use To Clone (Copy)  Area"},
              {"ToolText", " Create Text Area"},
              {"ToolImage", "Create Graphic Area"},
              {"ToolRule", "Add Horizontal Rule"},
              {"ToolEmbed", "Add Embedded Object"},
              {"ToolTarget", "Place Target"},
              {"ToolCustom", "Insert custom HTML / applets."},
              {"HideImages", "Hide Images"},
              {"Configure", "Configure Corvina"},
              {"Undo", "[Nothing to Undo]"}};
  // QVERIFY2 prints the command name, since a plain failure inside the loop would not tell which
  // row it came from.
  for (const auto& r : rows) {
    QAction* a = f.window->Command(r.command);
    QVERIFY2(areas->actions().contains(a), r.command);
    QCOMPARE(a->statusTip(), QString(r.hint));
    // The cast gives null when the action has no widget in this toolbar or the widget is not a
    // tool button, so it is checked before the tooltip is read.
    auto* button = qobject_cast<QToolButton*>(areas->widgetForAction(a));
    QVERIFY2(button, r.command);
    QCOMPARE(button->toolTip(), QString(r.hint));
  }
  // The buttons of "HTML Actions" show no caption: the hint is what names them.
  QToolBar* html = f.window->Toolbar(shell::ui::ToolbarId::HtmlActions);
  const struct {
    const char *command, *hint;
  } htmlRows[] = {{"Generate", "Generate HTML"},
                  {"Preview", "Preview"},
                  {"EditHTML", "Edit HTML"},
                  {"Optimize", "Optimize - May decrease HTML size. Also helps when generated page loses alignment."}};
  for (const auto& r : htmlRows) {
    QAction* a = f.window->Command(r.command);
    QVERIFY2(html->actions().contains(a), r.command);
    QCOMPARE(a->statusTip(), QString(r.hint));
    QCOMPARE(a->toolTip(), QString(r.hint));
  }
  // This hint describes what the next click will do, so it turns round with the state. Both states
  // are set explicitly and the test does not depend on the starting value.
  f.design.SetShowBoxes(true);
  QCOMPARE(f.window->Command("ShowBoxes")->statusTip(), QString("Hide bounding boxes"));
  f.design.SetShowBoxes(false);
  QCOMPARE(f.window->Command("ShowBoxes")->statusTip(), QString("Show bounding boxes"));
}

// The toolbar starts hidden, and two toggles must show it and hide it again. Its warning is a
// status tip on the toolbar itself, not on its two actions.
void MainWindowTest::area51IsHiddenUntilToggled() {
  ShellFixture f;
  QToolBar* area51 = f.window->Toolbar(shell::ui::ToolbarId::Area51);
  QVERIFY(!area51->isVisible());
  QCOMPARE(area51->statusTip(), QString("Secret feature !!! BETA !!! USE AT OWN RISK !!!"));
  QCOMPARE(area51->actions().size(), 2);
  QCOMPARE(area51->actions()[0]->text(), QString("XSave"));
  QCOMPARE(area51->actions()[1]->text(), QString("XLoad"));
  f.window->ToggleArea51();
  QVERIFY(area51->isVisible());
  f.window->ToggleArea51();
  QVERIFY(!area51->isVisible());
}

// Covers the fixed parts of the status line and the sink through which progress and status texts
// arrive. Setting a progress value also shows the bar, so no separate call is needed to reveal it.
void MainWindowTest::statusLineHoldsPanelButtonProgressAndMarks() {
  ShellFixture f;
  shell::ui::StatusLine* line = f.window->Status();
  QVERIFY(line->Panel()->font().bold());
  QCOMPARE(line->AddSpaceButton()->text(), QString("ADD SPACE"));
  QVERIFY(!line->Progress()->isVisible());
  // The marks are found by object name, such as "Mark640", and may sit up to 4 pixels off: for 640
  // an x from 636 to 644 passes. The position is relative to the mark's parent widget.
  for (int x : {640, 800, 1024}) {
    auto* mark = line->findChild<QLabel*>(QString("Mark%1").arg(x));
    QVERIFY(mark);
    QVERIFY(std::abs(mark->x() - x) <= 4);
  }
  QCOMPARE(line->findChild<QLabel*>("Mark1024")->text(), QString("1024 -->"));
  line->Sink().SetProgress(40);
  QVERIFY(line->Progress()->isVisible());
  QCOMPARE(line->Progress()->value(), 40);
  line->Sink().HideProgress();
  QVERIFY(!line->Progress()->isVisible());
  // The leading space belongs to the text and must arrive unchanged.
  line->Sink().SetStatus(" Loaded 3 areas.");
  QCOMPARE(line->Text(), QString(" Loaded 3 areas."));
}

// The panel was 420 pixels wide and cut the canvas's own hints ("... or right-click for more").
void MainWindowTest::statusLineHintsAreNotCut() {
  ShellFixture f;
  shell::ui::StatusLine* line = f.window->Status();
  const QStringList hints = {
      "Clone this area by dragging it to empty space, or right-click for more options",
      "Move this area around by dragging it, or right-click for more options",
      "Click this entry-field and edit the value, or double-click for properties.",
      "Click, and enter new value for this text area, or double-click for details.",
      "Press to add more space at the bottom of the page. ( can keep pressed !)",
  };
  // The widths are measured with the panel's own font, which is bold; metrics of a regular font
  // would come out too small and let a cut hint pass.
  const QFontMetrics metrics(line->Panel()->font());
  for (const QString& hint : hints) {
    line->ShowHint(hint);
    // The width is read after the hint is shown, so the check holds for a panel that adapts to its
    // text as well as for a fixed one. The contents rectangle leaves out frame and margins, where
    // no text is drawn.
    QVERIFY2(line->Panel()->contentsRect().width() >= metrics.horizontalAdvance(hint), qPrintable(hint));
  }
  // Nothing of the line covers another part of it.
  QList<QWidget*> parts = {line->Panel(), line->AddSpaceButton(), line->Progress()};
  for (int x : {640, 800, 1024}) parts << line->findChild<QLabel*>(QString("Mark%1").arg(x));
  // Starting j at i + 1 compares each pair once and no part with itself: six parts give 15 pairs.
  // Geometry is relative to the parent, so the comparison has meaning for parts that share one.
  for (qsizetype i = 0; i < parts.size(); ++i)
    for (qsizetype j = i + 1; j < parts.size(); ++j)
      QVERIFY2(!parts[i]->geometry().intersects(parts[j]->geometry()),
               qPrintable(parts[i]->objectName() + " overlaps " + parts[j]->objectName()));
  // Keeping the parts apart must not be paid for by squeezing the button below the width it asks
  // for.
  QVERIFY(line->AddSpaceButton()->width() >= line->AddSpaceButton()->sizeHint().width());
}

// The title is followed through three states: no file, a loaded file, shown by name without its
// folder, and a recovered one. Loading goes through the window, while the last caption is set on
// the window state alone and must reach the title without a further call to the window.
void MainWindowTest::captionFollowsTheDocument() {
  ShellFixture f;
  QCOMPARE(f.window->windowTitle(), QString("Corvina - [untitled]"));
  const std::string path = f.WriteDocument("page.cvd", 2);
  f.window->LoadFile(path);
  QCOMPARE(f.window->windowTitle(), QString("Corvina - page.cvd"));
  f.windowState.SetCaption(shell::RecoveredCaption("page.cvd"));
  QCOMPARE(f.window->windowTitle(), QString(" Corvina - page.cvd [RECOVERED VERSION]"));
}

// A hint goes to a registered tool window while that is visible and otherwise to the status line.
// The event is sent to a toolbar button by hand; sendEvent delivers it at once, so the result can
// be read on the next line.
void MainWindowTest::hintsGoToTheFirstVisibleToolWindowElseTheStatusLine() {
  ShellFixture f;
  QToolBar* areas = f.window->Toolbar(shell::ui::ToolbarId::Areas);
  QWidget* button = areas->widgetForAction(f.window->Command("ToolRule"));
  QStatusTipEvent tip("Add Horizontal Rule");
  QApplication::sendEvent(button, &tip);
  QCOMPARE(f.window->Status()->Text(), QString("Add Horizontal Rule"));

  QWidget toolWindow;
  QString shownThere;
  // Registering is not enough to receive hints: the tool window has not been shown yet, so the
  // next hint must still land in the status line.
  f.window->AddHintTarget(&toolWindow, [&](const QString& h) { shownThere = h; });
  QStatusTipEvent hidden("while hidden");
  QApplication::sendEvent(button, &hidden);
  QCOMPARE(f.window->Status()->Text(), QString("while hidden"));
  toolWindow.show();
  QStatusTipEvent shown("Place Target");
  QApplication::sendEvent(button, &shown);
  QCOMPARE(shownThere, QString("Place Target"));
  // The old text proves that the visible tool window took the hint alone; had both received it,
  // this would read "Place Target".
  QCOMPARE(f.window->Status()->Text(), QString("while hidden"));
}

// A page key moves by exactly one viewport height, and End and Home go to the limits. With a
// viewport of 500 pixels the bar would read 500, 1000, 500, then 2500 and 0. The second Page Down
// needs 2 * view to fit below the maximum of 3000 - view, so the viewport may be at most 1000
// high.
void MainWindowTest::pageKeysScrollTheDesignArea() {
  ShellFixture f;
  f.doc.SetPageSize(800, 3000);
  // Pending events are handled before the viewport is measured, because the expected positions are
  // all computed from that height.
  QApplication::processEvents();
  QScrollBar* bar = f.window->Design()->verticalScrollBar();
  const int view = f.window->Design()->viewport()->height();
  f.window->Design()->setFocus();
  QTest::keyClick(f.window->Design(), Qt::Key_PageDown);
  QCOMPARE(bar->value(), view);
  QTest::keyClick(f.window->Design(), Qt::Key_PageDown);
  QCOMPARE(bar->value(), 2 * view);
  QTest::keyClick(f.window->Design(), Qt::Key_PageUp);
  QCOMPARE(bar->value(), view);
  QTest::keyClick(f.window->Design(), Qt::Key_End);
  QCOMPARE(bar->value(), bar->maximum());
  QCOMPARE(bar->maximum(), 3000 - view);
  QTest::keyClick(f.window->Design(), Qt::Key_Home);
  QCOMPARE(bar->value(), 0);
}

void MainWindowTest::deleteKeyDeletesTheSelectionAfterTheQuestion() {
  ShellFixture f;
  DocumentBuilder b(f.doc);
  b.Rule({20, 20, 300, 24});
  b.Rule({20, 60, 300, 64});
  b.Rule({20, 100, 300, 104});
  // Areas are numbered from 1. Selecting the first and third leaves the middle one, with its top
  // at 60, as the survivor that becomes number 1.
  f.design.SetSelected(1, true);
  f.design.SetSelected(3, true);
  // The answer must be queued before the key is sent, because the question opens and is answered
  // while the key is being handled. After No the selection is kept, so the second Delete works on
  // the same two areas without selecting them again.
  f.answers.Push(DialogAnswerer::Click(QMessageBox::No));
  QTest::keyClick(f.window->Design(), Qt::Key_Delete);
  QCOMPARE(f.doc.AreaCount(), 3);
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Yes));
  QTest::keyClick(f.window->Design(), Qt::Key_Delete);
  QCOMPARE(f.doc.AreaCount(), 1);
  QCOMPARE(f.doc.Area(1).Top, 60);
  QCOMPARE(f.answers.Seen().size(), size_t{2});
  QCOMPARE(f.answers.Seen()[0].text, QString::fromLatin1(shell::kDeleteQuestion.data()));
  QTest::keyClick(f.window->Design(), Qt::Key_Delete);  // nothing selected: nothing asked
  QCOMPARE(f.answers.Seen().size(), size_t{2});
}

// Typing in a page's entry field with an area selected once deleted the areas on Delete.
void MainWindowTest::keysTypedIntoAFieldOnThePageStayInTheField() {
  ShellFixture f;
  DocumentBuilder b(f.doc);
  b.Rule({20, 20, 300, 24});
  // An area is selected on purpose: Delete would then have something to remove if the key got past
  // the field.
  f.design.SetSelected(1, true);
  auto* page = new QWidget;
  page->resize(400, 300);
  auto* field = new QLineEdit("abc", page);
  // The page with its entry field takes the place of the normal page view, so the keys pass
  // through the same window that handles Delete and End for the design area.
  f.window->SetCanvas(page);
  f.window->show();
  // The window has to be on screen before the field is given the focus.
  QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
  field->setFocus();
  field->setCursorPosition(0);
  QTest::keyClick(field, Qt::Key_Delete);
  QCOMPARE(field->text(), QString("bc"));
  QCOMPARE(f.doc.AreaCount(), 1);
  // End is also a scroll key of the design area; here it must move the cursor behind the two
  // letters left in "bc".
  QTest::keyClick(field, Qt::Key_End);
  QCOMPARE(field->cursorPosition(), 2);
  // The unchanged area count alone could also come from a question that was declined, so this
  // checks that none was asked.
  QVERIFY(f.answers.Seen().empty());
}

void MainWindowTest::ctrlZUndoesWhenThereIsSomethingToUndo() {
  ShellFixture f;
  DocumentBuilder(f.doc).Rule({20, 20, 300, 24});
  QVERIFY(!f.window->Command("Undo")->isEnabled());
  // The rectangles must be recorded before the move, since Undo returns to what was recorded here.
  // The text passed in becomes the hint of the Undo command.
  f.doc.TakeUndoRects("Undo Move");
  f.doc.SetAreaRect(1, {100, 100, 380, 104});
  QVERIFY(f.window->Command("Undo")->isEnabled());
  QCOMPARE(f.window->Command("Undo")->statusTip(), QString("Undo Move"));
  QTest::keyClick(f.window.get(), Qt::Key_Z, Qt::ControlModifier);
  // The extra parentheses keep the commas inside the braces from being read as further macro
  // arguments. Undoing the one recorded step leaves nothing more, so the command is disabled
  // again.
  QCOMPARE(f.doc.Area(1).Bounds(), (core::Rect{20, 20, 300, 24}));
  QVERIFY(!f.window->Command("Undo")->isEnabled());
  QCOMPARE(f.window->Command("Undo")->statusTip(), QString("[Nothing to Undo]"));
}

void MainWindowTest::selectAllAndNoneFromTheirShortcuts() {
  ShellFixture f;
  DocumentBuilder b(f.doc);
  b.Rule({20, 20, 300, 24});
  b.Rule({20, 60, 300, 64});
  // Starting from another tool makes it visible that Select All also switches back to the select
  // tool, kind 0.
  f.design.SetTool(3, 0);
  QTest::keyClick(f.window.get(), Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(f.design.SelectedCount(), 2);
  QCOMPARE(int(f.design.ToolKind()), 0);
  QVERIFY(f.window->Command("ToolSelect")->isChecked());
  QTest::keyClick(f.window.get(), Qt::Key_N, Qt::ControlModifier);
  QCOMPARE(f.design.SelectedCount(), 0);
}

// The first column is both the menu caption to click and the key by which the test picks the
// expected opening words.
void MainWindowTest::importItemsShowTheirMessages_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("text");
  QTest::newRow("html") << "Import HTML file" << QString::fromLatin1(shell::kImportHtmlMessage.data());
  QTest::newRow("twain") << "Import TWAIN Image" << QString::fromLatin1(shell::kImportTwainMessage.data());
}

void MainWindowTest::importItemsShowTheirMessages() {
  QFETCH(QString, item);
  QFETCH(QString, text);
  ShellFixture f;
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Ok));
  // The bytes are kept in a named variable because constData only points into them, and they must
  // live until the menu click is over.
  const QByteArray caption = item.toUtf8();
  ClickMenu(*f.window, {"&File", "&Import", caption.constData()});
  // The test waits first for the queued answer to be used and then for the box to close, so it
  // does not rely on either having happened when ClickMenu returns.
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(!QApplication::activeModalWidget());
  QCOMPARE(f.answers.Seen().size(), size_t{1});
  QCOMPARE(f.answers.Seen()[0].text, text);
  // The expected text comes from the same constants the shell uses, so comparing the two would not
  // notice exchanged constants. The literal opening words do.
  QVERIFY(text.startsWith(item == "Import HTML file" ? "To import an HTML file" : "Corvina supports TWAIN"));
}

// Toolbar button, nested menu item and shortcut must all end in the same design state, a kind and
// a sub-kind. The order matters: the numbered values left by one step are what the next step keeps
// or replaces, as with the sub-kind 2 that survives the target button.
void MainWindowTest::toolButtonsAndMenuItemsChooseTheTool() {
  ShellFixture f;
  QToolBar* areas = f.window->Toolbar(shell::ui::ToolbarId::Areas);
  QTest::mouseClick(areas->widgetForAction(f.window->Command("ToolOList")), Qt::LeftButton);
  QCOMPARE(int(f.design.ToolKind()), 1);
  QCOMPARE(int(f.design.ToolSubKind()), 2);
  QVERIFY(f.window->Command("ToolOList")->isChecked());
  QTest::mouseClick(areas->widgetForAction(f.window->Command("ToolTarget")), Qt::LeftButton);
  QCOMPARE(int(f.design.ToolKind()), 6);
  QCOMPARE(int(f.design.ToolSubKind()), 2);  // the target button leaves the sub-kind
  ClickMenu(*f.window, {"&Tools", "&Form Element", "&Check Box"});
  QTRY_COMPARE(int(f.design.ToolKind()), 5);
  QCOMPARE(int(f.design.ToolSubKind()), 6);
  QTest::keyClick(f.window.get(), Qt::Key_F10);
  QCOMPARE(int(f.design.ToolKind()), 0);
  QVERIFY(f.window->Command("ToolSelect")->isChecked());
}

// Switching Level 2 off must also clear and disable error control, in the document and in the
// menu. Error control is therefore turned on first, so that there is something to clear.
void MainWindowTest::levelTwoSwitchDisablesAndClearsErrorControl() {
  ShellFixture f;
  QAction* level2 = f.window->Command("DisableLevel2");
  QAction* errors = f.window->Command("ErrorControl");
  ClickMenu(*f.window, {"HTM&L", "Generate extra 'error control' for this document."});
  QTRY_VERIFY(f.doc.ErrorControl());
  QVERIFY(errors->isChecked());
  QVERIFY(f.doc.DocumentChanged());
  // The flag is reset so that the later check shows the Level 2 switch marking the document as
  // changed, not the step before it.
  f.doc.ClearChanged();
  ClickMenu(*f.window, {"HTM&L", "Disable Level 2 generation for this document."});
  QTRY_VERIFY(f.doc.DisableLevel2());
  QVERIFY(level2->isChecked());
  QVERIFY(!f.doc.ErrorControl());
  QVERIFY(!errors->isChecked());
  QVERIFY(!errors->isEnabled());
  QVERIFY(f.doc.DocumentChanged());
  level2->trigger();
  QVERIFY(!f.doc.DisableLevel2());
  QVERIFY(errors->isEnabled());
}

// HideImages and ShowImages are two commands for one flag with opposite meaning. Using either one
// must update the other's check mark, so the test goes one way with the button and back with the
// menu action.
void MainWindowTest::boxesAndImagesMirrorMenuAndButtons() {
  ShellFixture f;
  f.design.SetTool(1, 0);
  QAction* boxes = f.window->Command("ShowBoxes");
  QVERIFY(boxes->isEnabled());
  // The starting value is read instead of assumed; only the reversal matters.
  const bool before = f.design.ShowBoxes();
  boxes->trigger();
  QCOMPARE(f.design.ShowBoxes(), !before);
  QCOMPARE(boxes->statusTip(), QString(f.design.ShowBoxes() ? "Hide bounding boxes" : "Show bounding boxes"));
  QToolBar* areas = f.window->Toolbar(shell::ui::ToolbarId::Areas);
  QTest::mouseClick(areas->widgetForAction(f.window->Command("HideImages")), Qt::LeftButton);
  QVERIFY(f.design.HideImages());
  QVERIFY(!f.window->Command("ShowImages")->isChecked());
  f.window->Command("ShowImages")->trigger();
  QVERIFY(!f.design.HideImages());
  QVERIFY(!f.window->Command("HideImages")->isChecked());
}

// Holding the button lengthens the page in steps that grow by one pixel, and the grid is off for
// that time. Since the number of steps depends on timing, the test checks the pattern of the
// growth and not a fixed height.
void MainWindowTest::addSpaceLengthensThePageWhileHeld() {
  ShellFixture f;
  // The grid has to be on in the window beforehand, otherwise finding it off during the press
  // would show nothing.
  QVERIFY(f.settings.SetGrid(true));
  f.window->ApplyConfiguration();
  f.doc.SetPageSize(800, 600);
  QPushButton* button = f.window->Status()->AddSpaceButton();
  QCOMPARE(button->statusTip(), QString("Press to add more space at the bottom of the page. ( can keep pressed !)"));
  QTest::mousePress(button, Qt::LeftButton);
  QVERIFY(!f.window->Copies().Grid);  // no snapping while the page grows
  // Waits for at least three steps, that is a height of 618 or more.
  QTRY_VERIFY(f.doc.Page().PageHeight >= 600 + 5 + 6 + 7);
  QTest::mouseRelease(button, Qt::LeftButton);
  const int grown = f.doc.Page().PageHeight - 600;
  // Replays the steps until they reach the measured growth. For 18 the sums are 5, 11 and 18,
  // which matches; a growth of 20 would run on to 26 and fail.
  int sum = 0, step = 5;
  while (sum < grown) sum += step++;
  QCOMPARE(sum, grown);  // 5 + 6 + 7 + ...
  QVERIFY(f.window->Copies().Grid);
  // The pause gives a repeat that is still running after the release time to show up as extra
  // height.
  QTest::qWait(150);
  QCOMPARE(f.doc.Page().PageHeight, 600 + grown);  // released: no more growth
}

// Saving depends on the document having an area: the first one enables both commands, and deleting
// the last one disables Save again.
void MainWindowTest::saveFollowsTheAreas() {
  ShellFixture f;
  QVERIFY(!f.window->Command("Save")->isEnabled());
  QVERIFY(!f.window->Command("SaveAs")->isEnabled());
  DocumentBuilder(f.doc).Rule({20, 20, 300, 24});
  QVERIFY(f.window->Command("Save")->isEnabled());
  QVERIFY(f.window->Command("SaveAs")->isEnabled());
  f.doc.DeleteArea(1);
  QVERIFY(!f.window->Command("Save")->isEnabled());
}

void MainWindowTest::canvasCanReplaceThePageView() {
  ShellFixture f;
  auto* canvas = new QWidget;
  canvas->setObjectName("Canvas");
  // This size differs from the page size set below, so a canvas resized by mistake would be
  // noticed.
  canvas->resize(800, 900);
  f.window->SetCanvas(canvas);
  QCOMPARE(f.window->Design()->widget(), canvas);
  f.doc.SetPageSize(640, 480);  // the old page view is gone and must not react
  QCOMPARE(canvas->size(), QSize(800, 900));
  // Nothing is checked afterwards; the command only has to run through with the replaced canvas in
  // place.
  f.window->Command("Refresh")->trigger();
}

void MainWindowTest::helpItemsShowTheHelpPages() {
  ShellFixture f;
  ClickMenu(*f.window, {"&Help", "&Help Topics"});
  auto* help = f.window->findChild<QTextBrowser*>("Help");
  QTRY_VERIFY(help && help->isVisible());
  QVERIFY(help->toPlainText().contains("Corvina Help"));
  ClickMenu(*f.window, {"&Help", "What's New"});
  // The second item works in the browser opened by the first, so only the place shown in it has to
  // change.
  QTRY_COMPARE(help->source().fragment(), QString("context-255"));
}

// One colour is accepted and another cancelled. Accepting changes the page and can be undone;
// cancelling leaves the link colour as it was.
void MainWindowTest::pageColoursComeFromTheColourSelector() {
  ShellFixture f;
  f.doc.SetBackgroundColor(core::RGB(0xC0, 0xC0, 0xC0));
  // This runs on the open dialog, the only moment at which its starting value can be read. A
  // failed check in here returns from the lambda alone, not from the test.
  f.answers.Push([](QWidget* w) {
    // The selector starts at the page colour and shows it in the background well.
    auto* hex = w->findChild<QLineEdit*>("hexcolor");
    QVERIFY(hex);
    QCOMPARE(hex->text(), QString("C0C0C0"));
    AnswerColourSelector(w, core::RGB(0x11, 0x22, 0x33));
  });
  ClickMenu(*f.window, {"&Document", "&Background", "&Select Color"});
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(!QApplication::activeModalWidget());
  QCOMPARE(f.doc.Page().BackgroundColor, core::RGB(0x11, 0x22, 0x33));
  QVERIFY(f.doc.CanUndo());

  // Cancelled, the link colour stays.
  const core::Color link = f.doc.Page().LinkColor;
  f.answers.Push([](QWidget* w) {
    // A different colour is typed before cancelling, so that the test would notice a value applied
    // while it is being entered.
    TypeColourIntoSelector(w, core::RGB(1, 2, 3));
    ClickSelectorButton(w, "CancelButt");
  });
  ClickMenu(*f.window, {"&Document", "&Foreground", "&Link Color..."});
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(!QApplication::activeModalWidget());
  QCOMPARE(f.doc.Page().LinkColor, link);
  QVERIFY(f.answers.Unexpected().empty());
}

// Generates the main function that creates the application and runs the slots. The class sits in a
// .cpp file with Q_OBJECT, so its moc output has to be included here. Slots declared in the class
// may still be defined below this point.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
#include "design/DesignState.h"
#include "shell/WindowState.h"

void MainWindowTest::backgroundImageIsChosenStoredRelativeAndOffersItsCard() {
  // The same picture is picked with relative paths on, then the dialog is cancelled, then the
  // picture is picked again with relative paths off, to show how the stored path follows the
  // setting.
  ShellFixture f;
  const std::string page = f.WriteDocument("page.cvd", 1);
  (void)core::CreateDirectories(f.Work("img"));
  QVERIFY(core::WriteFileAtomic(f.Work("img/tile.gif"), "GIF89a"));
  // The document is loaded from its file so that it has a folder of its own, against which
  // "./img/tile.gif" is formed.
  QVERIFY(f.window->LoadFile(page, false).outcome == core::LoadOutcome::Loaded);
  QVERIFY(f.settings.SetRelativeCvd(true));
  QVERIFY(f.window->Command("BackgroundLoadImage")->isVisible());

  // The dialog's title and mode are checked while it is open, then the helper's answer is called
  // directly on the same widget to choose the file.
  f.answers.Push([&](QWidget* w) {
    auto* files = qobject_cast<QFileDialog*>(w);
    QVERIFY(files);
    QCOMPARE(files->windowTitle(), QString("Load background image"));
    QCOMPARE(files->fileMode(), QFileDialog::ExistingFile);
    DialogAnswerer::ChooseFile(f.Work("img/tile.gif"))(w);
  });
  ClickMenu(*f.window, {"&Document", "&Background", "&Load Image"});
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(!QApplication::activeModalWidget());
  QCOMPARE(f.doc.Page().BackgroundImage, std::string("./img/tile.gif"));
  QVERIFY(f.doc.DocumentChanged());
  // The list holds the cards shown so far, so one entry means that the card was offered exactly
  // once.
  QCOMPARE(f.cards.shown, std::vector<int>{15});

  // A cancelled dialog keeps the picture and offers no card.
  f.answers.Push([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  ClickMenu(*f.window, {"&Document", "&Background", "&Load Image"});
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(!QApplication::activeModalWidget());
  QCOMPARE(f.doc.Page().BackgroundImage, std::string("./img/tile.gif"));
  // The list still has its single entry from the first choice; a card offered after the cancel
  // would have added a second.
  QCOMPARE(f.cards.shown, std::vector<int>{15});

  // Without relative paths in documents the chosen path is kept whole.
  QVERIFY(f.settings.SetRelativeCvd(false));
  f.answers.Push(DialogAnswerer::ChooseFile(f.Work("img/tile.gif")));
  ClickMenu(*f.window, {"&Document", "&Background", "&Load Image"});
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(!QApplication::activeModalWidget());
  QCOMPARE(f.doc.Page().BackgroundImage, f.Work("img/tile.gif"));
}

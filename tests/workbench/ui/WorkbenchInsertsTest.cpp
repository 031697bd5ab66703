// The workbench's Insert menu chosen with the mouse: the image map editor, the table editor
// and the rule dialog answered on screen put their fragment at the caret; Cancel, and a caret
// inside a tag, leave the page as it was.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "images/Image.h"
#include "images/ImageFile.h"
#include "images/ui/ImageMapEditor.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"
#include "text/EntityTable.h"
#include "workbench/ui/ColorMemo.h"
#include "workbench/ui/HtmlWorkbench.h"
#include "tests/support/DialogTests.h"

namespace corvina::workbench::ui {
namespace {

using corvina::testing::Shot;
using corvina::testing::Child;
using corvina::testing::WhenShown;
using corvina::testing::ClickChild;
using corvina::testing::DrawLinkedMapArea;
using corvina::testing::NameMapAndPaste;

// Clicks the cell, opens its editor with F2, types and confirms with Return.
void TypeCell(QTableWidget* grid, int row, int column, const QString& text) {
  // visualRect answers in the coordinates of the viewport, so the click must go to the viewport
  // and not to the grid, whose headers would shift it.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, column)).center());
  QTest::keyClick(grid, Qt::Key_F2);
  // The cell editor is a widget made for the occasion that takes the focus, so it is found as the
  // focus widget. If the grid still has the focus, no editor was opened.
  QWidget* editor = QApplication::focusWidget();
  QVERIFY(editor && editor != grid);
  // Selects the old content so that the typed text replaces it; Return then commits the cell.
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
}

// One workbench over a fresh folder with the page `source`, and the image map editor of the
// run over a page with one picture.
struct Bench {
  // Members are destroyed in reverse order: the window goes first, then the map editor that its
  // callback uses, then the document and prompter that the editor refers to.
  testing::TempDir dir;
  core::SettingsStore store{dir.File("corvina.ini")};
  core::Settings settings{store};
  core::Document doc;
  core::ScriptedPrompter prompter;
  std::vector<int> cards;
  text::EntityTable entities;
  design::ui::DialogServices dialogs{doc, settings, prompter};
  std::unique_ptr<images::ui::ImageMapEditor> maps;
  std::unique_ptr<THTMLWin> win;

  explicit Bench(const std::string& source) {
    // Records the number of each card instead of showing it. Tests compare the whole list, so an
    // extra or repeated card fails them too.
    dialogs.card = [this](int n) { cards.push_back(n); };
    // This width reappears in the rule dialog, whose length field starts at 500 and takes
    // percentages of it.
    doc.SetPageWidth(500);
    images::Image picture = images::Image::Create(50, 40);
    if (!images::WriteImageFile(dir.File("photo.bmp"), picture).ok()) qFatal("picture not written");
    testing::DocumentBuilder(doc).Image({20, 20, 220, 170}, dir.File("photo.bmp") + "|Photo||#nav|");
    auto imageMap = [this](QWidget*) -> std::optional<std::string> {
      // The editor is made at the first call and kept for later ones. A run without a result is
      // passed on as nullopt, which differs from an empty fragment.
      if (!maps) maps = std::make_unique<images::ui::ImageMapEditor>(doc, prompter);
      const auto lines = maps->Run();
      if (!lines) return std::nullopt;
      std::string text;
      // Each line ends in CR LF here, while the page text read back from the memo has plain line
      // feeds.
      for (const std::string& line : *lines) text += line + "\r\n";
      return text;
    };
    win = std::make_unique<THTMLWin>(WorkbenchServices{dialogs, entities, {}, {}, imageMap});
    const std::string page = dir.File("page.htm");
    (void)core::WriteFileAtomic(page, source);
    if (!win->EditFile(page).ok()) qFatal("page not loaded");
    win->show();
    if (!QTest::qWaitForWindowExposed(win.get())) qFatal("not shown");
    memo()->setFocus();
  }
  ColorMemo* memo() const { return win->Editor(); }
  QString text() const { return memo()->toPlainText(); }
  // The caret put at `pos` with the keyboard: Ctrl+Home, then Right presses.
  void caretTo(int pos) {
    // Each Right press passes one character or one line break, so the number of presses equals the
    // position. In "<P>ab</P>" four presses put the caret between a and b.
    QTest::keyClick(memo(), Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < pos; ++i) QTest::keyClick(memo(), Qt::Key_Right);
  }
  // Opens "&Insert" with a click on the menu bar and clicks the item `command`.
  void choose(const char* command) {
    // Takes the same way as a user, so it also proves that the item is in the menu and enabled. A
    // failed check only returns from this helper; the test goes on, though it is already marked as
    // failed.
    auto* bar = win->findChild<QMenuBar*>();
    QVERIFY(bar);
    QMenu* insert = nullptr;
    for (QAction* a : bar->actions())
      if (a->text() == QStringLiteral("&Insert")) insert = a->menu();
    QVERIFY(insert);
    // The bar and the menu each give item places in their own coordinates, so each click is sent
    // to the widget that was asked.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(insert->menuAction()).center());
    QTRY_VERIFY(insert->isVisible());
    QAction* item = win->Command(command);
    QVERIFY2(item && item->isEnabled(), command);
    QTest::mouseClick(insert, Qt::LeftButton, {}, insert->actionGeometry(item).center());
  }
};

}  // namespace

// The dialog tests share one pattern: the answer is registered with WhenShown before the menu item
// is chosen, since a modal dialog holds the flow until it is closed. The shown flag is checked
// afterwards, so a dialog that never opened fails the test.
class WorkbenchInsertsTest : public QObject {
  Q_OBJECT
 private slots:
  void insertMenuNamesItsFragments() {
    Bench b("<P>ab</P>");
    const std::pair<const char*, const char*> items[] = {
        {"ImageMap", "Insert Image-Map (only in Custom HTML Area)"},
        {"Table", "Insert Table (only in Custom HTML Area)"},
        {"Applet", "Insert Java Applet (only in Custom HTML Area)"},
        {"HRule", "Insert Horizontal Rule"},
    };
    for (const auto& [name, hint] : items) {
      QVERIFY2(b.win->Command(name), name);
      QCOMPARE(b.win->Command(name)->toolTip(), QString::fromLatin1(hint));
    }
    QCOMPARE(b.win->Command("ImageMap")->text(), QString("Image-map"));
    QCOMPARE(b.win->Command("Table")->text(), QString("Table"));
  }

  void ruleFromItsDialog() {
    Bench b("<P>ab</P>");
    b.caretTo(4);
    bool shown = false;
    WhenShown(
        "TRuleDialog",
        [&](QDialog* r) {
          QCOMPARE(Child<QLineEdit>(r, "LenPix")->text(), QString("500"));
          auto* pct = Child<QLineEdit>(r, "LenPct");
          QTest::mouseClick(pct, Qt::LeftButton);
          QTest::keyClick(pct, Qt::Key_A, Qt::ControlModifier);
          QTest::keyClicks(pct, "40");
          // 40 percent of the page width of 500 is 200; the pixel field must follow while the
          // percentage is typed.
          QCOMPARE(Child<QLineEdit>(r, "LenPix")->text(), QString("200"));
          ClickChild(r, "shade3d");
          Shot(r, "workbench-rule");
          ClickChild(r, "OkButt");
        },
        &shown);
    b.choose("HRule");
    QVERIFY(shown);
    QCOMPARE(b.text(), QStringLiteral("<P>a <HR WIDTH=200 SIZE=4 NOSHADE> b</P>"));
    // The caret was at 4, one blank was put before the fragment, and "<HR WIDTH=200 SIZE=4
    // NOSHADE>" has 29 characters, which gives 34.
    QCOMPARE(b.memo()->textCursor().position(), 4 + 1 + 29);  // behind the fragment, before its blank
    QCOMPARE(b.cards, std::vector<int>{19});
    QCOMPARE(b.win->windowTitle(), QStringLiteral("HTML Workbench*"));
  }

  void tableFromTheTableEditor() {
    Bench b("<BODY>\n<P>ab</P>\n</BODY>");
    // "<BODY>" and its line break take 7 positions and "<P>" three more, so 11 lies between a and
    // b.
    b.caretTo(11);
    bool shown = false;
    WhenShown(
        "TTableDialog",
        [&](QDialog* t) {
          QCOMPARE(t->windowTitle(), QString("Table Editor"));
          auto* grid = Child<QTableWidget>(t, "Grid");
          TypeCell(grid, 0, 0, "Item");
          TypeCell(grid, 0, 1, "Qty");
          Shot(t, "workbench-table");
          ClickChild(t, "HtmlButt");
        },
        &shown);
    b.choose("Table");
    QVERIFY(shown);
    const QString page = b.text();
    // Only the start and the end are compared, because the cells left empty between them do not
    // matter here. The fragment stands on lines of its own, with a blank on either side.
    QVERIFY2(page.startsWith(QStringLiteral("<BODY>\n<P>a \n<TABLE BORDER=1 CELLSPACING=1>\n<TR><TD>Item</TD><TD>Qty</TD>")),
             qPrintable(page));
    QVERIFY2(page.endsWith(QStringLiteral("</TABLE>\n b</P>\n</BODY>")), qPrintable(page));
    QVERIFY(!page.contains(QChar('\r')));
  }

  void imageMapFromTheMapEditor() {
    Bench b("<P>ab</P>");
    b.caretTo(4);
    bool shown = false;
    WhenShown(
        "TImageMapDialog",
        [&](QDialog* m) {
          DrawLinkedMapArea(m, {0, 0}, {40, 20}, "b.htm");
          // Picking the circle tool after the rectangle is drawn, without drawing again, must add
          // no area: the expected map has the RECT alone.
          ClickChild(m, "CircleButt");
          NameMapAndPaste(m, "nav");
        },
        &shown);
    b.choose("ImageMap");
    QVERIFY(shown);
    Shot(b.win.get(), "workbench-after-map");
    QCOMPARE(b.text(), QStringLiteral("<P>a <MAP NAME=\"nav\">\n<AREA SHAPE=\"RECT\" COORDS=\"0,0,40,20\" HREF=\"b.htm\">\n"
                                      "</MAP>\n b</P>"));
  }

  void cancelInsertsNothing_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("image map") << "ImageMap" << "TImageMapDialog";
    QTest::newRow("table") << "Table" << "TTableDialog";
    QTest::newRow("rule") << "HRule" << "TRuleDialog";
  }
  void cancelInsertsNothing() {
    QFETCH(QString, command);
    QFETCH(QString, dialog);
    Bench b("<P>ab</P>");
    b.caretTo(4);
    bool shown = false;
    // WhenShown takes a bare pointer, so the bytes are kept in a local that lives until the dialog
    // has been answered.
    const QByteArray name = dialog.toLatin1();
    WhenShown(name.constData(), [&](QDialog* d) { ClickChild(d, "CancelButt"); }, &shown);
    b.choose(command.toLatin1().constData());
    QVERIFY(shown);
    QCOMPARE(b.text(), QStringLiteral("<P>ab</P>"));
    // The title without a star shows that the page does not count as changed either.
    QCOMPARE(b.win->windowTitle(), QStringLiteral("HTML Workbench"));
  }

  void caretInsideATagOpensNoDialog_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("image map") << "ImageMap";
    QTest::newRow("table") << "Table";
    QTest::newRow("rule") << "HRule";
  }
  void caretInsideATagOpensNoDialog() {
    QFETCH(QString, command);
    Bench b("<P>ab</P>");
    // One press puts the caret between "<" and "P", inside the tag.
    b.caretTo(1);
    b.choose(command.toLatin1().constData());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(b.text(), QStringLiteral("<P>ab</P>"));
    // Exactly one card, number 11, appears in place of the dialog.
    QCOMPARE(b.cards, std::vector<int>{11});
  }
};

}  // namespace corvina::workbench::ui

QTEST_MAIN(corvina::workbench::ui::WorkbenchInsertsTest)
#include "WorkbenchInsertsTest.moc"

// The table editor as a user drives it: filling cells, the row and column buttons, the
// options, pasting into a custom HTML area from the text editor, and a dBase file taken in
// through the "DBF Import options" dialog.

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include "core/FileIO.h"
#include "tests/text/DbfFixture.h"
#include "tests/text/ui/EditorFixture.h"
#include "text/EntityTable.h"
#include "text/ui/DbfDialog.h"
#include "text/ui/TableDialog.h"
#include "tests/support/DialogTests.h"

using namespace corvina;
using testing::EditorFixture;
using text::ui::DbfDialog;
using text::ui::TableDialog;
using text::ui::TextDialog;

namespace {

using corvina::testing::Shot;
using corvina::testing::Child;

void ClickOn(QWidget* parent, const char* name) {
  QWidget* w = Child(parent, name);
  QVERIFY2(w && w->isVisible(), name);
  // Check and radio boxes answer on their box and caption, which sit at the left.
  const bool box = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, box ? QPoint(8, w->height() / 2) : w->rect().center());
}

QTableWidget* Grid(QWidget* d) { return Child<QTableWidget>(d, "Grid"); }

void ClickCell(QTableWidget* grid, int row, int column, Qt::KeyboardModifiers m = Qt::NoModifier) {
  // Row and column are model indexes, and visualRect gives their place on the viewport. The click
  // therefore goes to the viewport; sent to the grid itself it would be off by the width of the
  // headers.
  const QRect r = grid->visualRect(grid->model()->index(row, column));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, m, r.center());
}

// Clicks the cell, opens its editor with F2, types and confirms with Return.
void TypeCell(QTableWidget* grid, int row, int column, const QString& text) {
  ClickCell(grid, row, column);
  QTest::keyClick(grid, Qt::Key_F2);
  QWidget* editor = QApplication::focusWidget();
  // F2 moves the focus to the cell's editor. If the cell did not open, the focus would still be on
  // the grid, and the check stops the keys from going there.
  QVERIFY(editor && editor != grid);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
}

// Selects table rows first..last by their header sections.
void SelectRows(QTableWidget* grid, int first, int last) {
  // The vertical header's sections are hit at their centres, in viewport coordinates. A click
  // selects the first row and a Shift click extends the selection to the last; for a single row
  // the second click is left out.
  QHeaderView* h = grid->verticalHeader();
  const auto centre = [h](int s) { return QPoint(h->width() / 2, h->sectionViewportPosition(s) + h->sectionSize(s) / 2); };
  QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, centre(first));
  if (last != first) QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(last));
}

void SelectColumns(QTableWidget* grid, int first, int last) {
  QHeaderView* h = grid->horizontalHeader();
  const auto centre = [h](int s) { return QPoint(h->sectionViewportPosition(s) + h->sectionSize(s) / 2, h->height() / 2); };
  QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, centre(first));
  if (last != first) QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(last));
}

// Drags a row by its header section from one row to another with the mouse.
void DragRow(QTableWidget* grid, int from, int to) {
  QHeaderView* h = grid->verticalHeader();
  const auto centre = [h](int s) { return QPoint(h->width() / 2, h->sectionViewportPosition(s) + h->sectionSize(s) / 2); };
  const QPoint start = centre(from);
  // The drop point lies a quarter of a section beyond the target's centre, in the direction of the
  // drag, so it is past the middle of that row either way. With rows 30 pixels high, dragging row
  // 0 to row 2 ends at 75 + 7 = 82.
  const QPoint end = centre(to) + QPoint(0, to > from ? h->sectionSize(to) / 4 : -h->sectionSize(to) / 4);
  QTest::mousePress(h->viewport(), Qt::LeftButton, Qt::NoModifier, start);
  const int steps = 6;
  // Several small moves with a pause between them make the header see a drag. The sixth lands
  // exactly on `end`, where the button is released.
  for (int i = 1; i <= steps; ++i) QTest::mouseMove(h->viewport(), start + (end - start) * i / steps, 10);
  QTest::mouseRelease(h->viewport(), Qt::LeftButton, Qt::NoModifier, end, 10);
}

// Runs `script` on the modal dialog of that type once it is up.
template <class D>
void WhenUp(QWidget* owner, std::function<void(D&)> script) {
  // Call this before the click that opens the dialog, since that click does not return until the
  // dialog closes. Owner and script are captured by value because the timer fires after this
  // function has returned.
  QTimer::singleShot(0, owner, [owner, script] {
    D* d = owner->findChild<D*>();
    QVERIFY(d);
    QVERIFY(QTest::qWaitForWindowExposed(d));
    script(*d);
    // A failed check inside the script returns from the script alone, so the dialog may still be
    // open here. Rejecting it ends its modal loop and lets the test go on.
    if (d->isVisible()) d->reject();
  });
}

// Cells are parted by commas, an empty one is written as an underscore, and each row ends with a
// slash: {{"a", ""}, {"b", "2"}} gives "a,_/b,2/". A table with no rows gives an empty string,
// which differs from one empty cell, "_/".
std::string Shape(const text::TableCells& cells) {
  std::string out;
  for (const auto& row : cells) {
    for (size_t c = 0; c < row.size(); ++c) out += (c ? "," : "") + (row[c].empty() ? std::string("_") : row[c]);
    out += "/";
  }
  return out;
}

// Shrinks the editor's grid to its first two rows and columns.
void ToTwoByTwo(TableDialog& d) {
  // The grid opens with four rows and four columns, so indexes 2 and 3 are the last two of each.
  // Call it before anything else changes the size.
  SelectRows(Grid(&d), 2, 3);
  ClickOn(&d, "DelRowButt");
  SelectColumns(Grid(&d), 2, 3);
  ClickOn(&d, "DelColButt");
}

}  // namespace

// The first tests reach the table editor through the text editor and check what lands in the area;
// the later ones run the table or DBF dialog by itself. Results are collected inside the timer
// callbacks and mostly compared after Run has returned, when the modal loops are over.
class TableDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void htmlTablePastedIntoCustomHtml() {
    EditorFixture f;
    const int n = f.b.Add(core::KindText, core::SubCustomHTML, {10, 10, 400, 200}, "<P>");
    std::string shape;
    f.Run(n, [&](TextDialog& editor) {
      WhenUp<TableDialog>(&editor, [&](TableDialog& t) {
        QCOMPARE(t.windowTitle(), QString("Table Editor"));
        QCOMPARE(Grid(&t)->rowCount(), 4);
        ToTwoByTwo(t);
        TypeCell(Grid(&t), 0, 0, "Item");
        TypeCell(Grid(&t), 0, 1, "Qty");
        TypeCell(Grid(&t), 1, 0, "Nut & bolt");
        TypeCell(Grid(&t), 1, 1, "12.50");
        ClickOn(&t, "areTits");
        Shot(&t, "table-editor");
        shape = Shape(t.Cells());
        ClickOn(&t, "HtmlButt");
      });
      EditorFixture::Key(editor, Qt::Key_End, Qt::ControlModifier);
      EditorFixture::Click(editor, "ins_T");
      EditorFixture::Click(editor, "OkButt");
    });
    QCOMPARE(QString::fromStdString(shape), QString::fromStdString("Item,Qty/Nut & bolt,12.50/"));
    // Ticking areTits turns the first row into TH cells. The ampersand is written as its character
    // entity, and 12.50 is set to the right as a number while the text cells get no ALIGN. The
    // table starts on a new line after the "<P>" already there, because the caret was moved to the
    // end.
    QCOMPARE(QString::fromStdString(f.doc.Area(n).Payload), QString::fromStdString("<P>\r\n<TABLE BORDER=1 CELLSPACING=1>\r\n<TR><TH>Item</TH><TH>Qty</TH></TR>\r\n"
                                                "<TR><TD>Nut " + text::CharacterEntities().Text('&') +
                                                " bolt</TD><TD ALIGN=right>12.50</TD></TR>\r\n</TABLE>\r\n"));
  }

  void preformattedTableWithoutBorder() {
    EditorFixture f;
    const int n = f.b.Add(core::KindText, core::SubCustomHTML, {10, 10, 400, 200}, "<P>");
    QString text;
    bool gridChoices = true, frameChoice = true, barHidden = false;
    QList<int> progress;
    f.Run(n, [&](TextDialog& editor) {
      auto* bar = editor.findChild<QProgressBar*>("Converting");
      QVERIFY(bar);
      // The connection is made before the table is converted, so every value the bar passes
      // through is recorded, even though the bar is hidden again by the time the click returns.
      QObject::connect(bar, &QProgressBar::valueChanged, bar, [&progress](int v) { progress << v; });
      WhenUp<TableDialog>(&editor, [&](TableDialog& t) {
        ToTwoByTwo(t);
        SelectRows(Grid(&t), 1, 1);
        ClickOn(&t, "DelRowButt");
        TypeCell(Grid(&t), 0, 0, "a");
        TypeCell(Grid(&t), 0, 1, "1");
        auto* border = Child<QSpinBox>(&t, "BWidth");
        border->setFocus();
        // One step down takes the border from 1, the width seen in the other test's BORDER=1, to
        // 0. Without a border the grid line and frame choices are expected to be disabled.
        QTest::keyClick(border, Qt::Key_Down);
        gridChoices = Child(&t, "g_horz")->isEnabled();
        frameChoice = Child(&t, "NoFrame")->isEnabled();
        ClickOn(&t, "PreButt");
      });
      EditorFixture::Key(editor, Qt::Key_End, Qt::ControlModifier);
      EditorFixture::Click(editor, "ins_T");
      text = editor.TextInput()->toPlainText();
      barHidden = !bar->isVisible();
    });
    QVERIFY(!gridChoices);
    QVERIFY(!frameChoice);
    QCOMPARE(progress, QList<int>{1});  // the one row left, out of one
    QVERIFY(barHidden);
    QCOMPARE(text, QString("<P>\n<PRE>\n  a      1  \n\n</PRE>"));
  }

  void cancelInsertsNothing() {
    EditorFixture f;
    const int n = f.b.Add(core::KindText, core::SubCustomHTML, {10, 10, 400, 200}, "kept");
    QString text;
    f.Run(n, [&](TextDialog& editor) {
      WhenUp<TableDialog>(&editor, [&](TableDialog& t) { ClickOn(&t, "CancelButt"); });
      EditorFixture::Click(editor, "ins_T");
      text = editor.TextInput()->toPlainText();
    });
    QCOMPARE(text, QString("kept"));
  }

  void rowAndColumnButtons() {
    testing::AskingPrompter prompter;
    TableDialog t(prompter);
    std::string added, deleted, refused, exchanged;
    QTimer::singleShot(0, &t, [&] {
      QVERIFY(QTest::qWaitForWindowExposed(&t));
      TypeCell(Grid(&t), 0, 0, "r0");
      TypeCell(Grid(&t), 1, 0, "r1");
      TypeCell(Grid(&t), 1, 1, "x");
      // The new row goes above the current cell's row and the new column to its left. With the
      // current cell on "r1" the 4 by 4 grid becomes 5 by 5: "r0" moves to the second column, an
      // empty row follows, and "r1" and "x" come third.
      ClickCell(Grid(&t), 1, 0);
      ClickOn(&t, "AddRowButt");
      ClickOn(&t, "AddColButt");
      added = Shape(t.Cells());
      // Four of the five rows go and the empty fifth remains. Next, that last row and then all
      // five columns are selected and deleted in turn, and both requests must change nothing.
      SelectRows(Grid(&t), 0, 3);
      ClickOn(&t, "DelRowButt");
      deleted = Shape(t.Cells());
      SelectRows(Grid(&t), 0, 0);
      ClickOn(&t, "DelRowButt");
      SelectColumns(Grid(&t), 0, 4);
      ClickOn(&t, "DelColButt");
      refused = Shape(t.Cells());
      t.SetCells({{"a", "b"}});
      Grid(&t)->horizontalHeader()->moveSection(0, 1);  // as a drag of the first column's header does
      // Cells follows the order the columns are seen in, so after the move "b" comes first
      // although the header moved and not the items.
      exchanged = Shape(t.Cells());
      // NewButt clears the contents and keeps the size, which is why the final check finds one row
      // of two empty cells.
      ClickOn(&t, "NewButt");
      ClickOn(&t, "CancelButt");
    });
    QCOMPARE(t.Run(), 1);
    QCOMPARE(QString::fromStdString(added), QString::fromStdString("_,r0,_,_,_/_,_,_,_,_/_,r1,x,_,_/_,_,_,_,_/_,_,_,_,_/"));
    QCOMPARE(QString::fromStdString(deleted), QString::fromStdString("_,_,_,_,_/"));
    QCOMPARE(QString::fromStdString(refused), QString::fromStdString("_,_,_,_,_/"));  // the last row stays, and so do the columns
    QCOMPARE(QString::fromStdString(exchanged), QString::fromStdString("b,a/"));
    QCOMPARE(QString::fromStdString(Shape(t.Cells())), QString::fromStdString("_,_/"));
  }

  void rowsMoveWhenDraggedByTheirHeader() {
    testing::AskingPrompter prompter;
    TableDialog t(prompter);
    std::string down, up, cells;
    QTimer::singleShot(0, &t, [&] {
      QVERIFY(QTest::qWaitForWindowExposed(&t));
      t.SetCells({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
      // Row "a" is dropped on the third place, giving b, c, a, d. The next drag takes the last row
      // to the top, giving d, b, c, a.
      DragRow(Grid(&t), 0, 2);
      down = Shape(t.Cells());
      DragRow(Grid(&t), 3, 0);
      up = Shape(t.Cells());
      // The grid shows the rows where they went, and the header keeps its order.
      for (int r = 0; r < Grid(&t)->rowCount(); ++r) cells += Grid(&t)->item(r, 0)->text().toStdString();
      QCOMPARE(Grid(&t)->verticalHeader()->logicalIndex(0), 0);
      ClickOn(&t, "CancelButt");
    });
    QCOMPARE(t.Run(), 1);
    QCOMPARE(QString::fromStdString(down), QString("b,2/c,3/a,1/d,4/"));
    QCOMPARE(QString::fromStdString(up), QString("d,4/b,2/c,3/a,1/"));
    QCOMPARE(QString::fromStdString(cells), QString("dbca"));
  }

  void dbfImportedThroughItsDialog() {
    testing::AskingPrompter prompter;
    testing::TempDir dir;
    const std::string path = dir.File("stock.dbf");
    QVERIFY(core::WriteFileAtomic(path, testing::EveryTypeDbf()).ok());
    prompter.files.push_back(path);
    TableDialog t(prompter);
    bool importAtFirst = true, importAfter = false;
    QString caption;
    QTimer::singleShot(0, &t, [&] {
      QVERIFY(QTest::qWaitForWindowExposed(&t));
      WhenUp<DbfDialog>(&t, [&](DbfDialog& d) {
        caption = d.windowTitle();
        Shot(&d, "dbf-import");
        importAtFirst = Child(&d, "ImportButt")->isEnabled();
        ClickOn(&d, "BrowseButt");
        importAfter = Child(&d, "ImportButt")->isEnabled();
        // These two choices decide how logical and date fields are written: "Yes" for the first
        // record's PAID and 31/12/1999 for its DUE. The second record has an undecided logical
        // value, shown as a question mark, and an empty date.
        ClickOn(&d, "l_yesno");
        ClickOn(&d, "d_dmy");
        ClickOn(&d, "nodeleted");
        ClickOn(&d, "ImportButt");
      });
      ClickOn(&t, "DbfButt");
      ClickOn(&t, "CancelButt");
    });
    t.Run();
    QCOMPARE(caption, QString("DBF Import options"));
    QVERIFY(!importAtFirst);
    QVERIFY(importAfter);
    QVERIFY(prompter.WasAsked("Open Database (.DBF)"));
    QCOMPARE(QString::fromStdString(Shape(t.Cells())),
             QString::fromStdString("NAME,QTY,PRICE,PAID,DUE,NOTES/Widget,12,12.50,Yes,31/12/1999,1/Gizmo,_,_,?,_,_/"));
    // Row 0 holds the field names, so the first record is row 1 of the grid, and DUE is column 4.
    QCOMPARE(Grid(&t)->item(1, 4)->text(), QString("31/12/1999"));
  }

  void dbfNameMustNameAFile() {
    testing::AskingPrompter prompter;
    testing::TempDir dir;
    DbfDialog d(prompter);
    auto* name = Child<QLineEdit>(&d, "dbfName");
    // The dialog is shown without a modal loop, so the test can type into it directly and needs no
    // timer.
    d.show();
    QTest::keyClicks(name, QString::fromStdString(dir.File("missing.dbf")));
    QVERIFY(!Child(&d, "ImportButt")->isEnabled());
    name->clear();
    // An empty file name gives the folder itself. The path exists, so the button must stay
    // disabled because it is a folder, with or without the blanks round it.
    QTest::keyClicks(name, "  " + QString::fromStdString(dir.File("")) + "  ");
    QVERIFY2(!Child(&d, "ImportButt")->isEnabled(), "a folder is not a table");
  }

  void brokenDbfIsToldNamingTheFile() {
    testing::TempDir dir;
    const std::string good = testing::EveryTypeDbf();
    struct Case {
      const char* name;
      std::string bytes;
      // Tells whether the failed import has already cleared the grid: the "later.dbf" case leaves
      // it without rows, while the other two keep the cell "keep".
      bool emptied;
    };
    const Case cases[] = {{"cut.dbf", good.substr(0, 40), false},
                          {"later.dbf", testing::EveryTypeDbf(0x04), true},
                          {"other.dbf", testing::EveryTypeDbf(0x30), false}};
    for (const Case& c : cases) {
      // A new prompter for each case starts its list of questions at zero, so exactly one message
      // per broken file can be checked, and the message must contain the full path.
      testing::AskingPrompter prompter;
      TableDialog t(prompter);
      t.SetCells({{"keep"}});
      const std::string path = dir.File(c.name);
      QVERIFY(core::WriteFileAtomic(path, c.bytes).ok());
      t.ImportDbf(path, {});
      QCOMPARE(prompter.asked.size(), size_t{1});
      QVERIFY2(prompter.asked[0].text.find(path) != std::string::npos, c.name);
      QCOMPARE(QString::fromStdString(Shape(t.Cells())), QString::fromStdString(c.emptied ? "" : "keep/"));  // c.name
    }
  }
};

QTEST_MAIN(TableDialogTest)
#include "TableDialogTest.moc"

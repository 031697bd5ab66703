// "Select Font" with real clicks and keys: the family list, the sample, the style boxes and
// what OK and Cancel hand back.

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "tests/util/ui/ModalAnswers.h"
#include "util/ui/FontDialog.h"

using namespace corvina;
using namespace corvina::util;
using namespace corvina::util::ui;
using corvina::testing::Child;
using corvina::testing::WhenModal;

namespace {

// A missing control fails the check here, but QVERIFY2 returns only from this helper: the calling
// test or answer runs on with the failure recorded. ClickControl decides where to press, so a
// check box is hit on its indicator and really toggles.
void Click(QWidget* dialog, const char* name) {
  QWidget* w = Child<QWidget>(dialog, name);
  QVERIFY2(w, name);
  corvina::testing::ClickControl(w);
}

// visualItemRect gives viewport coordinates, so the events go to the list's viewport and not to
// the list itself. With `twice` the row gets a plain click first and the double click after it.
void ClickRow(QListWidget* list, int row, bool twice = false) {
  QListWidgetItem* item = list->item(row);
  QVERIFY(item);
  // A row scrolled out of sight has its rectangle outside the viewport, where a click would miss
  // it, so it is brought into view before the position is taken.
  list->scrollToItem(item);
  const QPoint at = list->visualItemRect(item).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  // A widget's double click arrives as press, release, then the double-click press.
  if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

QStringList Rows(QListWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

}  // namespace

// Two ways of driving the dialog are used. Tests of what is handed back queue an answer with
// WhenModal and then call SelectFont, which blocks until that answer closes the dialog, so the
// order cannot be swapped. Tests of the live preview build TMyFontDialog themselves, show it
// without blocking and check after every step.
class FontDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void theListHoldsTheScalableFamiliesSorted();
  void choicesRoundTripThroughOk();
  void anUnknownFaceSelectsTheFirstFamily();
  void theSampleAndTheBoxesShowInThePreview();
  void aBlankSampleBecomesTheDefaultOnTheNextShow();
  void cancelReturnsNothing();
  void aDoubleClickActsAsOk();
  void theHelpButtonOpensContext200WhenHelpIsThere();
  void screenshot();

 private:
  // Taken from the dialog's own list, so an index here is also a row number there. The tests use
  // entries 0 and 1 without checking, which initTestCase makes possible.
  QStringList m_families;
};

// Qt Test runs this before the other slots. The list is read from a dialog that is never shown, so
// it must be filled by the constructor. A skip here skips the whole class, which keeps
// m_families[1] from being read when it does not exist.
void FontDialogTest::initTestCase() {
  TMyFontDialog probe(FontChoice{});
  m_families = Rows(Child<QListWidget>(&probe, "fontlist"));
  if (m_families.size() < 2) QSKIP("fewer than two font families are installed");
}

void FontDialogTest::theListHoldsTheScalableFamiliesSorted() {
  QStringList sorted = m_families;
  // Names that differ only in case fall back to the exact comparison, which gives one definite
  // order: "Arial" comes before "arial" because 'A' (0x41) is less than 'a' (0x61).
  std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
  QCOMPARE(m_families, sorted);
  for (const QString& family : m_families) {
    QVERIFY2(family.size() <= 32, qPrintable(family));
    // Shorter names must be known to the font database as scalable. A name of exactly 32
    // characters is let through, as it may be a longer one cut at the limit and then would not be
    // found under this spelling.
    QVERIFY2(QFontDatabase::isScalable(family) || family.size() == 32, qPrintable(family));
  }
}

void FontDialogTest::choicesRoundTripThroughOk() {
  FontChoice current;
  // Row 1 is chosen on purpose: row 0 is also what an unknown face selects, so it would not show
  // that the face was found.
  current.face = m_families[1].toStdString();
  current.pointSize = 14;
  current.bold = true;
  // Red sits in the lowest byte, so 0x0000FF is QColor(255, 0, 0) in the preview.
  current.colour = 0x0000FF;
  bool answered = false;
  WhenModal([&](QWidget* w) {
    answered = true;
    QCOMPARE(w->windowTitle(), QString("Select Font"));
    auto* list = Child<QListWidget>(w, "fontlist");
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(list->hasFocus());
    QCOMPARE(Child<QLabel>(w, "fname")->text(), m_families[1]);
    QVERIFY(Child<QCheckBox>(w, "B")->isChecked());
    QVERIFY(!Child<QCheckBox>(w, "I")->isChecked());
    QVERIFY(Child<QCheckBox>(w, "onlyFont")->isChecked());
    QCOMPARE(Child<QLabel>(w, "preview")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    ClickRow(list, 0);
    QCOMPARE(Child<QLabel>(w, "fname")->text(), m_families[0]);
    QCOMPARE(Child<QLabel>(w, "preview")->font().family(), m_families[0]);
    // The clicks toggle what `current` set: italic goes on, bold goes off, strikeout goes on.
    // StyleBits() must therefore be italic and strikeout alone, with underline never touched.
    Click(w, "I");
    Click(w, "B");
    Click(w, "S");
    Click(w, "onlyFont");
    Click(w, "OkButt");
  });
  const auto chosen = SelectFont(nullptr, current);
  // Shows that the answer really ran; without it a dialog that never appeared would be harder to
  // tell from one that was answered wrongly.
  QVERIFY(answered);
  QVERIFY(chosen);
  QCOMPARE(QString::fromStdString(chosen->face), m_families[0]);
  QCOMPARE(int(chosen->StyleBits()), kFontItalic | kFontStrikeout);
  QVERIFY(!chosen->keepAttributes);
  QCOMPARE(chosen->pointSize, 14);
  QCOMPARE(chosen->colour, 0x0000FFu);
  // With keepAttributes cleared, TakeChosenFont takes the chosen styles over the bold of
  // `current`.
  QCOMPARE(TakeChosenFont(current, *chosen).StyleBits(), chosen->StyleBits());

  // The cleared "Keep existing attributes." is kept for the next showing.
  WhenModal([](QWidget* w) {
    QVERIFY(!Child<QCheckBox>(w, "onlyFont")->isChecked());
    // Ticks the box again, which also leaves the remembered state as this test found it.
    Click(w, "onlyFont");
    Click(w, "OkButt");
  });
  const auto again = SelectFont(nullptr, current);
  QVERIFY(again && again->keepAttributes);
  QCOMPARE(TakeChosenFont(current, *again).StyleBits(), current.StyleBits());  // only the face is taken
}

void FontDialogTest::anUnknownFaceSelectsTheFirstFamily() {
  FontChoice current;
  current.face = "No Such Family At All";
  WhenModal([&](QWidget* w) {
    QCOMPARE(Child<QListWidget>(w, "fontlist")->currentRow(), 0);
    QCOMPARE(Child<QLabel>(w, "fname")->text(), m_families[0]);
    Click(w, "OkButt");
  });
  const auto chosen = SelectFont(nullptr, current);
  QVERIFY(chosen);
  QCOMPARE(QString::fromStdString(chosen->face), m_families[0]);
}

void FontDialogTest::theSampleAndTheBoxesShowInThePreview() {
  FontChoice current;
  current.face = m_families[0].toStdString();
  current.sample = "Hello";
  current.previewBackground = 0x00FFFF;  // yellow
  TMyFontDialog dialog(current);
  dialog.show();
  // Setting the focus on the list further down takes effect only in an active window.
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  auto* preview = Child<QLabel>(&dialog, "preview");
  QCOMPARE(preview->text(), QString("Hello"));
  QCOMPARE(preview->palette().color(QPalette::Window), QColor(255, 255, 0));
  auto* sample = Child<QLineEdit>(&dialog, "Sample");
  QTest::mouseClick(sample, Qt::LeftButton);
  // The click may put the caret anywhere in "Hello"; End makes sure that " there" is appended.
  QTest::keyClick(sample, Qt::Key_End);
  QTest::keyClicks(sample, " there");
  QCOMPARE(preview->text(), QString("Hello there"));
  Click(&dialog, "U");
  QVERIFY(preview->font().underline());
  Click(&dialog, "B");
  QVERIFY(preview->font().bold());
  Click(&dialog, "B");
  QVERIFY(!preview->font().bold());
  // Moving through the list with the keys selects as a click does.
  auto* list = Child<QListWidget>(&dialog, "fontlist");
  // The face given was m_families[0], so the list stands on row 0 and one Down reaches row 1.
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  QCOMPARE(Child<QLabel>(&dialog, "fname")->text(), m_families[1]);
  QCOMPARE(dialog.Value().face, m_families[1].toStdString());
  Click(&dialog, "CancelButt");
  QCOMPARE(preview->palette().color(QPalette::Window), QColor(Qt::white));  // closing restores the white preview
}

// Four spaces count as blank, not as a sample. The default replaces them in the field and the
// preview, and is also what OK returns.
void FontDialogTest::aBlankSampleBecomesTheDefaultOnTheNextShow() {
  FontChoice current;
  current.sample = "    ";
  WhenModal([](QWidget* w) {
    QCOMPARE(Child<QLineEdit>(w, "Sample")->text(), QString("Sample Text"));
    QCOMPARE(Child<QLabel>(w, "preview")->text(), QString("Sample Text"));
    Click(w, "OkButt");
  });
  const auto chosen = SelectFont(nullptr, current);
  QVERIFY(chosen);
  QCOMPARE(chosen->sample, std::string("Sample Text"));
}

// Changes made before cancelling must not leak out: the result is empty, not the altered or the
// original choice. Escape has to act as the button does.
void FontDialogTest::cancelReturnsNothing() {
  FontChoice current;
  current.face = m_families[0].toStdString();
  WhenModal([](QWidget* w) {
    ClickRow(Child<QListWidget>(w, "fontlist"), 1);
    Click(w, "B");
    Click(w, "CancelButt");
  });
  QCOMPARE(SelectFont(nullptr, current), std::nullopt);
  WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  QCOMPARE(SelectFont(nullptr, current), std::nullopt);
}

void FontDialogTest::aDoubleClickActsAsOk() {
  FontChoice current;
  current.face = m_families[0].toStdString();
  // No OK click follows. If the double click did not accept the dialog, WhenModal would close it
  // and SelectFont would return nothing.
  WhenModal([](QWidget* w) { ClickRow(Child<QListWidget>(w, "fontlist"), 1, true); });
  const auto chosen = SelectFont(nullptr, current);
  QVERIFY(chosen);
  QCOMPARE(QString::fromStdString(chosen->face), m_families[1]);
}

void FontDialogTest::theHelpButtonOpensContext200WhenHelpIsThere() {
  {
    // The button depends on a handler being set when the dialog is built, so this dialog comes
    // before SetHelpHandler and the other one after it.
    TMyFontDialog without(FontChoice{});
    QVERIFY(!without.findChild<QPushButton*>("HelpButt"));
  }
  std::vector<int> opened;
  SetHelpHandler([&](int context) { opened.push_back(context); });
  TMyFontDialog dialog(FontChoice{});
  dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  Click(&dialog, "HelpButt");
  // The handler holds a reference to the local `opened`, so it is removed before that vector goes
  // away.
  SetHelpHandler({});
  QCOMPARE(opened, std::vector<int>{200});
  QVERIFY(dialog.isVisible());
}

void FontDialogTest::screenshot() {
  FontChoice current;
  current.face = "Liberation Serif";
  current.italic = true;
  // Blue is the highest byte, so this is the dark blue QColor(0, 0, 128).
  current.colour = 0x800000;
  current.sample = "The quick brown fox";
  TMyFontDialog dialog(current);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QVERIFY(dialog.grab().save("/tmp/corvina-font-dialog.png"));
}

QTEST_MAIN(FontDialogTest)
#include "FontDialogTest.moc"

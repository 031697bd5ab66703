// "International Characters" with real clicks: the two grids, the tiles, the zoomer, the
// buttons and the collected text handed back.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "tests/util/ui/ModalAnswers.h"
#include "util/ui/FontDialog.h"

using namespace corvina;
using namespace corvina::util;
using namespace corvina::util::ui;
using corvina::testing::Child;
using corvina::testing::WhenModal;

namespace {

void Click(QWidget* dialog, const char* name) {
  QWidget* w = Child<QWidget>(dialog, name);
  QVERIFY2(w, name);
  corvina::testing::ClickControl(w);
}

// Tiles are named after their character code, so 233 clicks "tile233". The temporary string lives
// until the whole call ends, which keeps the pointer from qPrintable valid inside Click.
void ClickTile(QWidget* dialog, int code) { Click(dialog, qPrintable(QString("tile%1").arg(code))); }

// Reads the codes back from the object names: "tile174" without its first four characters gives
// 174. They are sorted because findChildren follows the widget tree, and callers rely on front()
// and back() being the smallest and largest code. Tiles left behind by a grid switch would be
// counted too.
std::vector<int> TileCodes(QWidget* dialog) {
  std::vector<int> codes;
  for (QWidget* w : dialog->findChildren<QWidget*>())
    if (w->objectName().startsWith("tile")) codes.push_back(w->objectName().mid(4).toInt());
  std::sort(codes.begin(), codes.end());
  return codes;
}

// Sends the move straight to the widget with no button held, so the real pointer's position does
// not matter. sendEvent returns only after the event is handled, so the zoomer can be checked on
// the next line.
void MoveOver(QWidget* w, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

}  // namespace

// The grid and zoomer tests show a TIntlCharsDialog and inspect it directly, while those about the
// returned text queue their clicks with WhenModal before PickInternationalCharacter blocks. Text
// goes in and comes back as one byte per character with "\r\n" line breaks, but the edit inside
// the dialog holds Unicode with "\n".
class IntlCharsTest : public QObject {
  Q_OBJECT
 private slots:
  void opensOnTheSubsetGrid();
  void theCheckBoxSwitchesToTheFullGridAndBack();
  void tilesSpaceAndEnterCollectAtTheCaret();
  void clearEmptiesTheCollectedText();
  void theZoomerFollowsTheMouse();
  void cancelReturnsNothing();
  void screenshots();
};

void IntlCharsTest::opensOnTheSubsetGrid() {
  TIntlCharsDialog dialog({"", "Liberation Serif"});
  dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  QCOMPARE(dialog.windowTitle(), QString("International Characters"));
  const auto codes = TileCodes(&dialog);
  // Codes 192 to 255 are 64; leaving out 215 and 247 makes 62, and adding 0xA9 and 0xAE brings it
  // back to 64.
  QCOMPARE(codes.size(), size_t(64));
  for (int code : codes) QVERIFY2(code >= 192 || code == 0xAE || code == 0xA9, qPrintable(QString::number(code)));
  QVERIFY(std::find(codes.begin(), codes.end(), 215) == codes.end());
  QVERIFY(std::find(codes.begin(), codes.end(), 247) == codes.end());
  QVERIFY(!Child<QCheckBox>(&dialog, "CheckBox1")->isChecked());
  auto* tile = Child<QWidget>(&dialog, "tile174");
  QCOMPARE(tile->geometry(), QRect(32, 32, 24, 24));
  QCOMPARE(Child<QWidget>(&dialog, "Chars")->font().pointSize(), 14);
  QCOMPARE(Child<QWidget>(&dialog, "Chars")->toolTip(), QString("These characters will be pasted in the text window"));
}

void IntlCharsTest::theCheckBoxSwitchesToTheFullGridAndBack() {
  TIntlCharsDialog dialog({});
  dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  Click(&dialog, "CheckBox1");
  auto codes = TileCodes(&dialog);
  // The full grid runs from 32 to 191, which is 160 codes, so it does not contain the accented
  // letters of the subset grid.
  QCOMPARE(codes.size(), size_t(160));
  QCOMPARE(codes.front(), 32);
  QCOMPARE(codes.back(), 191);
  QCOMPARE(Child<QWidget>(&dialog, "tile48")->geometry(), QRect(20, 40, 20, 20));
  Click(&dialog, "CheckBox1");
  codes = TileCodes(&dialog);
  // Counting the child widgets again shows that the 160 tiles are really gone, not just hidden;
  // TileCount() must agree.
  QCOMPARE(codes.size(), size_t(64));
  QCOMPARE(dialog.TileCount(), 64);
}

void IntlCharsTest::tilesSpaceAndEnterCollectAtTheCaret() {
  bool answered = false;
  WhenModal([&](QWidget* w) {
    answered = true;
    auto* chars = Child<QTextEdit>(w, "Chars");
    QCOMPARE(chars->toPlainText(), QString("ab"));
    ClickTile(w, 233);  // é
    ClickTile(w, 0xA9);
    Click(w, "Space");
    Click(w, "enter");
    ClickTile(w, 192);  // À
    QCOMPARE(chars->toPlainText(), QString::fromUtf8("ab\u00e9\u00a9 \n\u00c0"));
    Click(w, "PasteButt");
  });
  const auto text = PickInternationalCharacter(nullptr, {"ab", "Liberation Sans"});
  QVERIFY(answered);
  // The caret starts behind "ab", so every click appends. é comes back as the byte E9, © as A9 and
  // À as C0, and the "\n" made by "enter" becomes "\r\n".
  QCOMPARE(text, std::optional<std::string>("ab\xE9\xA9 \r\n\xC0"));

  // A selection in the collected text is replaced by the tile's character.
  WhenModal([](QWidget* w) {
    auto* chars = Child<QTextEdit>(w, "Chars");
    QTextCursor cursor = chars->textCursor();
    // In the edit the "\r\n" of "x\r\ny" is a single position: x is at 0, the break at 1 and y at
    // 2. Selecting 1 to 2 covers just the break, so ü joins the two lines.
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor);  // the line break
    chars->setTextCursor(cursor);
    ClickTile(w, 0xFC);  // ü
    Click(w, "PasteButt");
  });
  QCOMPARE(PickInternationalCharacter(nullptr, {"x\r\ny", ""}), std::optional<std::string>("x\xFCy"));
}

// The text passed in is dropped along with anything collected, so only the tile clicked after
// "Clear" comes back.
void IntlCharsTest::clearEmptiesTheCollectedText() {
  WhenModal([](QWidget* w) {
    Click(w, "Clear");
    ClickTile(w, 0xF1);
    Click(w, "PasteButt");
  });
  QCOMPARE(PickInternationalCharacter(nullptr, {"old", ""}), std::optional<std::string>("\xF1"));
}

void IntlCharsTest::theZoomerFollowsTheMouse() {
  TIntlCharsDialog dialog({"", "Liberation Serif"});
  dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  auto* zoomer = Child<QLabel>(&dialog, "zoomer");
  QCOMPARE(zoomer->size(), QSize(65, 65));
  QCOMPARE(zoomer->palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));
  // 201 is 0xC9, the code of É, and 202 is Ê. Going from one tile straight to the next must
  // replace the character, and moving over a control that is no tile must empty the zoomer.
  MoveOver(Child<QWidget>(&dialog, "tile201"), QPoint(10, 10));
  QCOMPARE(zoomer->text(), QString::fromUtf8("\u00c9"));
  QCOMPARE(zoomer->font().pixelSize(), 59);
  MoveOver(Child<QWidget>(&dialog, "tile202"), QPoint(10, 10));
  QCOMPARE(zoomer->text(), QString::fromUtf8("\u00ca"));
  MoveOver(Child<QWidget>(&dialog, "Space"), QPoint(5, 5));
  QCOMPARE(zoomer->text(), QString());
}

void IntlCharsTest::cancelReturnsNothing() {
  WhenModal([](QWidget* w) {
    ClickTile(w, 233);
    // findChild compares names with regard to case, so the small b has to stay.
    Click(w, "Canbutt");
  });
  QCOMPARE(PickInternationalCharacter(nullptr, {"a", ""}), std::nullopt);
}

// Saves one picture of each grid, the first with é in the zoomer. The space after \xE9 also ends
// the hex escape.
void IntlCharsTest::screenshots() {
  TIntlCharsDialog dialog({"Caf\xE9 ", "Liberation Serif"});
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  MoveOver(Child<QWidget>(&dialog, "tile233"), QPoint(10, 10));
  QVERIFY(dialog.grab().save("/tmp/corvina-intl-chars.png"));
  Click(&dialog, "CheckBox1");
  QVERIFY(dialog.grab().save("/tmp/corvina-intl-chars-full.png"));
}

QTEST_MAIN(IntlCharsTest)
#include "IntlCharsTest.moc"

// "Color Selector", "Color Picker" and picking from the screen, driven with real mouse and key
// events on the offscreen platform.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "tests/support/TempDir.h"
#include "tests/util/ui/ColourSelectorAnswers.h"
#include "tests/util/ui/ModalAnswers.h"
#include "util/ui/ColorSelector.h"
#include "util/ui/ColourWidgets.h"

using namespace corvina;
using namespace corvina::util;
using namespace corvina::util::ui;
using corvina::testing::Child;
using corvina::testing::WhenModal;
using core::RGB;

namespace {

// The selector's current colour as the swatch shows it.
core::Color Mix(QWidget* dialog) { return Child<ColourWell>(dialog, "mixbox")->Colour(); }

// Clicks a control by its object name. A failed QVERIFY2 returns from this helper only, so the
// calling test runs on with the failure recorded.
void Click(QWidget* dialog, const char* name) {
  QWidget* w = Child<QWidget>(dialog, name);
  QVERIFY2(w, name);
  corvina::testing::ClickControl(w);
}

// Owns a selector shown without a modal loop, so a test can act on it line by line. The conversion
// to QWidget* lets it be passed straight to Child, Click and Mix.
struct Shown {
  std::unique_ptr<TColDialog> dialog;
  explicit Shown(core::Color start, const ColourContext& context = {}) {
    dialog = std::make_unique<TColDialog>(start, context);
    dialog->show();
    // Key events and focus depend on an active window. A timeout is only logged here, so this
    // warning is the first thing to look for when later key checks fail.
    if (!QTest::qWaitForWindowActive(dialog.get())) qWarning("the selector did not become active");
  }
  TColDialog* operator->() const { return dialog.get(); }
  operator QWidget*() const { return dialog.get(); }
};

}  // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared,
// with initTestCase before the others. A new test has to be listed here, or it will not run.
class ColorSelectorTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void showsTheCurrentColourEverywhere();
  void aPresetWellTakesItsColourAndOkReturnsIt();
  void cancelAndEscapeReturnNothing();
  void rgbSlidersMoveTheSwatchTheFieldsAndTheHsvSliders();
  void hsvSlidersMixTheColourWithoutMovingThemselves();
  void hueOfAGreyChangesNothing();
  void numberFieldsSetTheirSliders();
  void hexEntryTakesTheColourAndANonDigitEmptiesTheField();
  void aNamedColourIsTakenFromItsLine();
  void customWellsAreModifiedKeptAndStored();
  void aNeverModifiedWellDoesNotChangeTheColour();
  void documentWellsAndSamplesShowThePage();
  void clickingABarTakesTheColourUnderTheMouse();
  void solidColoursSnapEveryTakenColour();
  void theChartPickerHandsItsPatchBack();
  void theScreenPickerTakesTheClickedPixel();
  void pickingFromTheScreenTakesAColourShownElsewhere();
  void screenshots();

 private:
  // Holds the settings file of the custom well test and lives as long as the test object.
  corvina::testing::TempDir m_dir;
};

// Has to run before a selector is built, so that data files are looked up in the source tree and
// not in an installed copy.
void ColorSelectorTest::initTestCase() { core::SetShareFolder(CORVINA_SOURCE_DATA_DIR); }

void ColorSelectorTest::showsTheCurrentColourEverywhere() {
  Shown d(RGB(0x12, 0x80, 0xFE));
  QCOMPARE(d->windowTitle(), QString("Color Selector"));
  QCOMPARE(Mix(d), RGB(0x12, 0x80, 0xFE));
  QCOMPARE(Child<QLineEdit>(d, "hexcolor")->text(), QString("1280FE"));
  QCOMPARE(Child<QSlider>(d, "r")->value(), 0x12);
  QCOMPARE(Child<QSlider>(d, "g")->value(), 0x80);
  QCOMPARE(Child<QSlider>(d, "b")->value(), 0xFE);
  QCOMPARE(Child<QLineEdit>(d, "bv")->text(), QString("254"));
  // The expected values come from the same conversion the program offers, so this checks that the
  // sliders agree with it, not the conversion itself. The slider named "l" is the one compared
  // with hsv.v.
  const Hsv hsv = RgbToHsv(RGB(0x12, 0x80, 0xFE));
  QCOMPARE(Child<QSlider>(d, "h")->value(), hsv.h);
  QCOMPARE(Child<QSlider>(d, "l")->value(), hsv.v);
  QCOMPARE(Child<QSlider>(d, "s")->value(), hsv.s);
  QCOMPARE(Child<QLabel>(d, "hv")->text(), QString::number(hsv.h));
  QVERIFY(!Child<QCheckBox>(d, "solids")->isChecked());
  // No custom well has been clicked yet, and until then there is nothing for the button to modify.
  QVERIFY(!Child<QPushButton>(d, "modify")->isEnabled());
}

void ColorSelectorTest::aPresetWellTakesItsColourAndOkReturnsIt() {
  std::optional<uint32_t> chosen;
  bool answered = false;
  // Has to be set up before PickColour, which does not return until its dialog is closed. The
  // answer runs while that call is waiting.
  WhenModal([&](QWidget* w) {
    answered = true;
    QCOMPARE(Mix(w), RGB(1, 2, 3));
    Click(w, "preset9");  // red
    QCOMPARE(Mix(w), RGB(255, 0, 0));
    QCOMPARE(Child<QLineEdit>(w, "hexcolor")->text(), QString("FF0000"));
    QCOMPARE(Child<QSlider>(w, "h")->value(), 0);
    QCOMPARE(Child<QSlider>(w, "l")->value(), 255);
    QCOMPARE(Child<QSlider>(w, "s")->value(), 255);
    Click(w, "OkButt");
  });
  chosen = PickColour(nullptr, RGB(1, 2, 3));
  // Failed checks inside the lambda only leave the lambda, and a dialog that never appeared would
  // run none of them. The flag makes that second case visible.
  QVERIFY(answered);
  QCOMPARE(chosen, std::optional<uint32_t>(RGB(255, 0, 0)));
}

void ColorSelectorTest::cancelAndEscapeReturnNothing() {
  WhenModal([](QWidget* w) {
    // Takes another colour first, so the test shows that a changed colour is dropped and not
    // merely that an untouched one is.
    Click(w, "preset12");
    Click(w, "CancelButt");
  });
  QCOMPARE(PickColour(nullptr, RGB(9, 9, 9)), std::nullopt);
  WhenModal([](QWidget* w) {
    Click(w, "preset12");
    QTest::keyClick(w, Qt::Key_Escape);
  });
  QCOMPARE(PickColour(nullptr, RGB(9, 9, 9)), std::nullopt);
}

void ColorSelectorTest::rgbSlidersMoveTheSwatchTheFieldsAndTheHsvSliders() {
  Shown d(RGB(0, 0, 0));
  auto* r = Child<QSlider>(d, "r");
  QTest::mouseClick(r, Qt::LeftButton);  // focus, as a user does before using the keys
  // End jumps to the slider's maximum, 255.
  QTest::keyClick(r, Qt::Key_End);
  QCOMPARE(Mix(d), RGB(255, 0, 0));
  QCOMPARE(Child<QLineEdit>(d, "hexcolor")->text(), QString("FF0000"));
  QCOMPARE(Child<QLineEdit>(d, "rv")->text(), QString("255"));
  QCOMPARE(Child<QSlider>(d, "l")->value(), 255);
  QCOMPARE(Child<QSlider>(d, "s")->value(), 255);

  auto* b = Child<QSlider>(d, "b");
  QTest::mouseClick(b, Qt::LeftButton);
  // The click for focus may have moved the slider, so Home brings it to a known 0 before ten
  // single steps make 10.
  QTest::keyClick(b, Qt::Key_Home);
  for (int i = 0; i < 10; ++i) QTest::keyClick(b, Qt::Key_Right);
  QCOMPARE(b->value(), 10);
  QCOMPARE(Mix(d), RGB(255, 0, 10));
  QCOMPARE(Child<QLineEdit>(d, "bv")->text(), QString("10"));
  QCOMPARE(Child<QSlider>(d, "h")->value(), RgbToHsv(RGB(255, 0, 10)).h);
  QCOMPARE(Child<QLabel>(d, "hv")->text(), QString::number(RgbToHsv(RGB(255, 0, 10)).h));
}

void ColorSelectorTest::hsvSlidersMixTheColourWithoutMovingThemselves() {
  Shown d(RGB(255, 0, 0));
  auto* h = Child<QSlider>(d, "h");
  QTest::mouseClick(h, Qt::LeftButton);
  QTest::keyClick(h, Qt::Key_Home);
  // Hue runs on a scale where 170 is pure blue: 170 is two thirds of 255, as blue's 240 degrees
  // are two thirds of the circle.
  for (int i = 0; i < 170; ++i) QTest::keyClick(h, Qt::Key_Right);
  QCOMPARE(h->value(), 170);
  QCOMPARE(Mix(d), HsvToRgb({170, 255, 255}));
  QCOMPARE(Mix(d), RGB(0, 0, 255));
  QCOMPARE(Child<QLabel>(d, "hv")->text(), QString("170"));
  QCOMPARE(Child<QSlider>(d, "b")->value(), 255);  // the RGB sliders follow

  // Yellow lies between hue steps: the slider stays where the user put it.
  auto* l = Child<QSlider>(d, "l");
  QTest::mouseClick(l, Qt::LeftButton);
  QTest::keyClick(l, Qt::Key_Home);
  for (int i = 0; i < 128; ++i) QTest::keyClick(l, Qt::Key_Right);
  // Only brightness was changed, to 128, while hue 170 and saturation 255 must hold. Recomputing
  // the sliders from the rounded RGB colour could shift them under the user's hand, which the next
  // two checks rule out.
  QCOMPARE(Mix(d), HsvToRgb({170, 128, 255}));
  QCOMPARE(h->value(), 170);
  QCOMPARE(l->value(), 128);
  QCOMPARE(Child<QLabel>(d, "lv")->text(), QString("128"));
}

void ColorSelectorTest::hueOfAGreyChangesNothing() {
  Shown d(RGB(128, 128, 128));
  QCOMPARE(Child<QSlider>(d, "s")->value(), 0);
  QCOMPARE(Child<QSlider>(d, "h")->value(), 0);
  auto* h = Child<QSlider>(d, "h");
  QTest::mouseClick(h, Qt::LeftButton);
  QTest::keyClick(h, Qt::Key_PageUp);
  QTest::keyClick(h, Qt::Key_PageUp);
  // Proves that the keys really moved the slider; otherwise the unchanged grey below would say
  // nothing. With saturation 0 the hue has no effect on the mixed colour.
  QVERIFY(h->value() > 0);
  QCOMPARE(Mix(d), RGB(128, 128, 128));
}

void ColorSelectorTest::numberFieldsSetTheirSliders() {
  Shown d(RGB(0, 0, 0));
  auto* gv = Child<QLineEdit>(d, "gv");
  QTest::mouseClick(gv, Qt::LeftButton);
  // Selects the 0 already in the field, so that typing replaces it and does not append to it.
  QTest::keyClick(gv, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(gv, "200");
  QCOMPARE(Child<QSlider>(d, "g")->value(), 200);
  QCOMPARE(Mix(d), RGB(0, 200, 0));
  QCOMPARE(gv->text(), QString("200"));
  // The change acts at once, without Enter or leaving the field, and text that cannot be read as a
  // number counts as 0.
  QTest::keyClicks(gv, "x");  // "200x" is no number
  QCOMPARE(Child<QSlider>(d, "g")->value(), 0);
  QCOMPARE(Mix(d), RGB(0, 0, 0));
}

void ColorSelectorTest::hexEntryTakesTheColourAndANonDigitEmptiesTheField() {
  Shown d(RGB(0, 0, 0));
  auto* hex = Child<QLineEdit>(d, "hexcolor");
  QTest::mouseClick(hex, Qt::LeftButton);
  QTest::keyClick(hex, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(hex, "00ff80");
  // Digits are accepted in lower case and read red first: 00, ff, 80 give 0, 255, 128. The sixth
  // digit is enough, with no Enter needed.
  QCOMPARE(Mix(d), RGB(0, 255, 128));
  QCOMPARE(hex->text(), QString("00ff80"));  // the field keeps what is typed while it has the focus
  QCOMPARE(Child<QSlider>(d, "g")->value(), 255);
  QTest::keyClicks(hex, "g");
  // One wrong character clears the whole entry, not just itself, while the colour taken before
  // stays.
  QCOMPARE(hex->text(), QString());
  QCOMPARE(Mix(d), RGB(0, 255, 128));  // an emptied field takes nothing
  // Leaving the field and taking another colour writes it again, red first.
  Click(d, "preset4");
  QCOMPARE(hex->text(), QString("000080"));
}

void ColorSelectorTest::aNamedColourIsTakenFromItsLine() {
  Shown d(RGB(0, 0, 0));
  auto* list = Child<QComboBox>(d, "ColorList");
  QVERIFY(list->isEnabled());
  const int navy = list->findText("Navy");
  QVERIFY(navy >= 0);
  // Each line carries its colour as item data, so the choice does not depend on parsing the name.
  QCOMPARE(list->itemData(navy, Qt::UserRole).toUInt(), uint(RGB(0, 0, 128)));
  QTest::mouseClick(list, Qt::LeftButton);
  QAbstractItemView* view = list->view();
  // The list opens as a window of its own, so the check is repeated until it is visible.
  QTRY_VERIFY(view->isVisible());
  // The open list ignores a release that comes sooner than a double click could.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  const QModelIndex index = view->model()->index(navy, 0);
  // visualRect gives a place inside the viewport only for a line that is scrolled into view; a
  // click computed for a hidden line would miss it.
  view->scrollTo(index);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
  QTRY_COMPARE(Mix(d), RGB(0, 0, 128));
  QCOMPARE(list->currentText(), QString("Navy"));
  QCOMPARE(Child<QLineEdit>(d, "hexcolor")->text(), QString("000080"));
}

void ColorSelectorTest::customWellsAreModifiedKeptAndStored() {
  core::SettingsStore store(m_dir.File("custom.ini"));
  core::Settings settings(store);
  ColourContext context;
  // The context only points to the settings, so store and settings are declared outside the inner
  // block and outlive both selectors.
  context.settings = &settings;
  {
    Shown d(RGB(0, 0, 0), context);
    auto* well = Child<ColourWell>(d, "custom3");
    // The outline width tells the state of a well: 3 while it was never modified, 2 once it holds
    // a colour. The outline colour is separate and marks the selected well in red.
    QCOMPARE(well->OutlineWidth(), 3);
    QCOMPARE(Child<ColourWell>(d, "custom0")->OutlineColour(), QColor(Qt::red));  // the first well is selected
    Click(d, "custom3");
    QVERIFY(Child<QPushButton>(d, "modify")->isEnabled());
    QCOMPARE(well->OutlineColour(), QColor(Qt::red));
    QCOMPARE(Child<ColourWell>(d, "custom0")->OutlineColour(), QColor(Qt::black));
    Click(d, "preset12");  // blue
    // Puts the current colour, blue here, into the well selected last.
    Click(d, "modify");
    QCOMPARE(well->Colour(), RGB(0, 0, 255));
    QCOMPARE(well->OutlineWidth(), 2);
    // Moves the current colour to red, so that getting blue back can only come from clicking the
    // well.
    Click(d, "preset9");
    Click(d, "custom3");
    QCOMPARE(Mix(d), RGB(0, 0, 255));  // a used well applies its colour
    Click(d, "OkButt");
  }
  // Read after OK, when the wells have been written to the settings. Well 0 was selected at the
  // start but not modified, so it must still equal a default one.
  const CustomWells stored = ReadCustomWells(settings.CustomColors());
  QCOMPARE(stored[3], (CustomWell{RGB(0, 0, 255), true}));
  QCOMPARE(stored[0], CustomWell{});
  QCOMPARE(settings.CustomColors().size(), size_t(128));

  // The next showing reads them back and keeps the well selected last.
  Shown again(RGB(0, 0, 0), context);
  QCOMPARE(Child<ColourWell>(again, "custom3")->Colour(), RGB(0, 0, 255));
  QCOMPARE(Child<ColourWell>(again, "custom3")->OutlineWidth(), 2);
  QCOMPARE(Child<ColourWell>(again, "custom3")->OutlineColour(), QColor(Qt::red));

  // Cancel keeps nothing of what was changed.
  Click(again, "custom5");
  // custom5 now holds black with its modified mark, but only in the dialog; the settings must
  // still have the default.
  Click(again, "modify");
  Click(again, "CancelButt");
  QCOMPARE(ReadCustomWells(settings.CustomColors())[5], CustomWell{});
}

void ColorSelectorTest::aNeverModifiedWellDoesNotChangeTheColour() {
  Shown d(RGB(10, 20, 30));
  Click(d, "custom9");
  // Clicking an unused well selects it, enabling the button, but its colour is not taken over.
  // Otherwise choosing a target for "modify" would lose the colour about to be stored.
  QCOMPARE(Mix(d), RGB(10, 20, 30));
  QCOMPARE(Child<ColourWell>(d, "custom9")->OutlineWidth(), 3);
  QVERIFY(Child<QPushButton>(d, "modify")->isEnabled());
}

void ColorSelectorTest::documentWellsAndSamplesShowThePage() {
  ColourContext context;
  context.pageColour = RGB(0xC0, 0xC0, 0xC0);
  context.textAreaColour = RGB(255, 255, 204);
  context.linkColour = RGB(0, 0, 255);
  context.activeLinkColour = RGB(255, 0, 0);
  context.visitedLinkColour = RGB(128, 0, 128);
  Shown d(RGB(0, 128, 0), context);
  QCOMPARE(Child<ColourWell>(d, "BG")->Colour(), context.pageColour);
  QCOMPARE(Child<ColourWell>(d, "VL")->Colour(), context.visitedLinkColour);
  QCOMPARE(Child<QWidget>(d, "BG")->toolTip(), QString("Document Background Color"));
  auto* page = Child<QLabel>(d, "pageSample");
  auto* area = Child<QLabel>(d, "areaSample");
  QCOMPARE(page->text(), QString("Corvina"));
  QCOMPARE(page->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
  QCOMPARE(area->palette().color(QPalette::Window), QColor(255, 255, 204));
  // The samples draw their text in the current colour on the document's backgrounds, which shows
  // how readable the choice would be.
  QCOMPARE(area->palette().color(QPalette::WindowText), QColor(0, 128, 0));
  Click(d, "AL");
  QCOMPARE(Mix(d), RGB(255, 0, 0));
  QCOMPARE(page->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  QCOMPARE(area->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

void ColorSelectorTest::clickingABarTakesTheColourUnderTheMouse() {
  Shown d(RGB(0, 0, 0));
  auto* red = Child<QWidget>(d, "rbar");
  QVERIFY2(red, "the red bar picture was not loaded");
  // The bar is read pixel by pixel: x = 128 gives a red of 128, and on the hue bar below x = 170
  // gives hue 170, which is blue.
  QTest::mouseClick(red, Qt::LeftButton, {}, QPoint(128, 5));
  QCOMPARE(Mix(d), RGB(128, 0, 0));
  auto* hue = Child<QWidget>(d, "hbar");
  QVERIFY(hue);
  QTest::mouseClick(hue, Qt::LeftButton, {}, QPoint(170, 5));
  QCOMPARE(Mix(d), RGB(0, 0, 255));
  QCOMPARE(Child<QSlider>(d, "h")->value(), 170);
}

void ColorSelectorTest::solidColoursSnapEveryTakenColour() {
  Shown d(RGB(0, 0, 0));
  Click(d, "solids");
  QVERIFY(Child<QCheckBox>(d, "solids")->isChecked());
  QTest::mouseClick(Child<QWidget>(d, "rbar"), Qt::LeftButton, {}, QPoint(128, 5));
  // With the box checked, each component goes to the nearest multiple of 51: 128 lies 26 from 102
  // and 25 from 153, so it becomes 153.
  QCOMPARE(Mix(d), RGB(153, 0, 0));
  auto* hex = Child<QLineEdit>(d, "hexcolor");
  QTest::mouseClick(hex, Qt::LeftButton);
  QTest::keyClick(hex, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(hex, "123456");
  // Typed colours snap too: 0x12 is 18 and goes to 0, 0x34 is 52 and goes to 51, 0x56 is 86 and
  // goes to 102.
  QCOMPARE(Mix(d), RGB(0x00, 0x33, 0x66));
}

void ColorSelectorTest::theChartPickerHandsItsPatchBack() {
  Shown d(RGB(0, 0, 0));
  bool answered = false;
  core::Color expected = 0;
  WhenModal(
      [&](QWidget* w) {
        answered = true;
        QCOMPARE(w->windowTitle(), QString("Color Picker"));
        auto* chart = Child<ColourPicture>(w, "chart");
        QVERIFY(chart);
        QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(10, 10));
        // Built by hand so that it carries the left button as held, which makes the move part of a
        // drag. The patch has to follow from (10, 10) to (200, 40) before the button is released.
        QMouseEvent move(QEvent::MouseMove, QPointF(200, 40), chart->mapToGlobal(QPointF(200, 40)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
        // Computed from the chart's actual size, so the test does not depend on how large the
        // dialog lays it out.
        expected = ChartColour(200, 40, chart->width(), chart->height());
        QCOMPARE(Child<ColourWell>(w, "patch")->Colour(), expected);
        QCOMPARE(Child<QLabel>(w, "rl")->text(), QString("R: %1").arg(core::RedOf(expected)));
        QCOMPARE(Child<QLabel>(w, "bl")->text(), QString("B: %1").arg(core::BlueOf(expected)));
        QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(200, 40));
        Click(w, "OkButt");
      },
      d);
  Click(d, "pickerButt");
  QVERIFY(answered);
  // The selector started with black, which is 0. A chart point that is also black would make the
  // next check pass without any colour having been handed back.
  QVERIFY(expected != 0);
  QCOMPARE(Mix(d), expected);

  // Cancelling the picker leaves the colour.
  WhenModal(
      [&](QWidget* w) {
        // Picks a different point first, so the picker has something to discard when it is
        // cancelled.
        QTest::mouseClick(Child<ColourPicture>(w, "chart"), Qt::LeftButton, {}, QPoint(5, 120));
        Click(w, "CancelButt");
      },
      d);
  Click(d, "pickerButt");
  QCOMPARE(Mix(d), expected);
}

void ColorSelectorTest::theScreenPickerTakesTheClickedPixel() {
  // The picker gets a picture made here in place of a real screen: white on the left, one known
  // colour from x = 100 on. The click at x = 150 lies well inside the coloured half.
  QPixmap screen(200, 100);
  screen.fill(Qt::white);
  {
    QPainter p(&screen);
    p.fillRect(100, 0, 100, 100, QColor(12, 34, 56));
  }
  ScreenColourPicker picker(screen);
  picker.show();
  QVERIFY(QTest::qWaitForWindowExposed(&picker));
  QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(150, 50));
  QCOMPARE(picker.Colour(), std::optional<core::Color>(RGB(12, 34, 56)));
  QCOMPARE(picker.result(), int(QDialog::Accepted));

  ScreenColourPicker escaped(screen);
  escaped.show();
  QVERIFY(QTest::qWaitForWindowExposed(&escaped));
  QTest::keyClick(&escaped, Qt::Key_Escape);
  // Escape leaves the result empty, so callers can tell "nothing picked" from the colour black.
  QCOMPARE(escaped.Colour(), std::nullopt);
}

void ColorSelectorTest::pickingFromTheScreenTakesAColourShownElsewhere() {
  Shown d(RGB(0x12, 0x34, 0x56));
  // The red preset well, as the screen shows it.
  auto* red = Child<QWidget>(d, "preset9");
  // The well's centre is kept in screen coordinates, because the picker is another window. The
  // answer below maps the point back into the picker's own coordinates before clicking.
  const QPoint onScreen = red->mapToGlobal(red->rect().center());
  bool answered = false;
  WhenModal(
      [&](QWidget* w) {
        answered = true;
        auto* picker = qobject_cast<ScreenColourPicker*>(w);
        QVERIFY(picker);
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->mapFromGlobal(onScreen));
      },
      d);
  // Returns only after the picker has been answered, so the colour can be checked right after it.
  Click(d, "screenButt");
  QVERIFY(answered);
  QCOMPARE(Mix(d), RGB(255, 0, 0));
}

// Saves pictures of both dialogs for a person to look at. Nothing compares them, so the test fails
// only if a window does not appear or a file cannot be written under /tmp.
void ColorSelectorTest::screenshots() {
  ColourContext context;
  context.pageColour = RGB(0xC0, 0xC0, 0xC0);
  context.textAreaColour = RGB(255, 255, 255);
  Shown d(RGB(0x33, 0x66, 0x99), context);
  Click(d, "custom2");
  Click(d, "modify");
  QVERIFY(d->grab().save("/tmp/corvina-color-selector.png"));
  TpickerDialog picker(RGB(0x33, 0x66, 0x99));
  picker.show();
  QVERIFY(QTest::qWaitForWindowExposed(&picker));
  // The button stays down while the picture is taken, so the dialog is saved in the middle of a
  // pick; the release afterwards ends the drag.
  QTest::mousePress(picker.Chart(), Qt::LeftButton, {}, QPoint(60, 50));
  QVERIFY(picker.grab().save("/tmp/corvina-color-picker.png"));
  QTest::mouseRelease(picker.Chart(), Qt::LeftButton, {}, QPoint(60, 50));
}

// Supplies main with an application object, which widgets need before they are created. The moc
// file is included after it because a class with Q_OBJECT in a .cpp file has its meta-object code
// compiled along with that file.
QTEST_MAIN(ColorSelectorTest)
#include "ColorSelectorTest.moc"

// The Display menu's "Smooth screen fonts" and the About window with its scrolling notice.

#include <QMenu>
#include <QToolBar>

#include <QSet>

#include "shell/ui/PageView.h"
#include "shell/ui/SplashWindow.h"
#include "platform/FontSmoothing.h"
#ifdef CORVINA_WITH_DESIGN
#include "shell/ui/DesignSurface.h"
#endif
#include "tests/shell/ui/ServicesTestSupport.h"

using namespace corvina;
using namespace corvina::testing;

// Drives the Display menu and the About window through a real main window that ServicesFixture
// builds around a document, a settings store and a clock the tests control. The smoothing tests
// switch the SmoothFonts command and look for its effect in the application font, the platform
// flag, the stored setting and the pixels of the design canvas. The About test moves the clock on
// by hand and lets the window's own polling notice it, so scroll positions come out as exact
// numbers. Each test that runs builds its own fixture, so no window or document is carried from
// one to the next.
class DisplayTest : public QObject {
  Q_OBJECT
 private slots:
  void smoothScreenFontsSwitchesTheProgramsTextAndIsKept();
  void displayMenuListsRefreshAndSmoothing();
  void aboutScrollsItsNoticeWithoutClosingByItself();
  void textAreasAreRenderedAgainWithTheSwitch();
};

void DisplayTest::smoothScreenFontsSwitchesTheProgramsTextAndIsKept() {
  ServicesFixture f;
  QAction* smooth = f.window->Command("SmoothFonts");
  QVERIFY(smooth->isVisible() && smooth->isCheckable());
  QVERIFY2(smooth->isChecked(), "smoothing is on unless switched off");
  QCOMPARE(QApplication::font().styleStrategy() & QFont::NoAntialias, 0);
  // Clearing the flag first lets the check after the click prove that the switch itself left the
  // document unchanged.
  f.doc.ClearChanged();
  ClickMenu(*f.window, {"Displa&y", "Smooth screen fonts"});
  QTRY_VERIFY(!smooth->isChecked());
  QVERIFY(QApplication::font().styleStrategy() & QFont::NoAntialias);
  QVERIFY(!platform::ScreenFontsSmooth());
  QCOMPARE(f.store.Get("Config", "Smooth screen fonts"), std::string("No"));
  QVERIFY2(!f.doc.DocumentChanged(), "a display switch is not an edit");

  // The next run starts as the last one ended.
  f.window.reset();
  // The fixture's services and store outlive the window, so the second window can pick up the "No"
  // that the first one left there.
  f.window = std::make_unique<shell::ui::MainWindow>(f.services);
  shell::ui::InstallShellServices(*f.window, f.services);
  QVERIFY(!f.window->Command("SmoothFonts")->isChecked());
  QVERIFY(QApplication::font().styleStrategy() & QFont::NoAntialias);
  f.window->Command("SmoothFonts")->trigger();
  QVERIFY(platform::ScreenFontsSmooth());
  QCOMPARE(f.store.Get("Config", "Smooth screen fonts"), std::string("Yes"));
}

void DisplayTest::displayMenuListsRefreshAndSmoothing() {
  ServicesFixture f;
  QStringList items;
  // Separators are written as "-" so that one list comparison covers the texts, their order and
  // their grouping.
  for (QAction* a : f.window->Menu(shell::ui::MenuId::Display)->actions()) items << (a->isSeparator() ? "-" : a->text());
  QCOMPARE(items, QStringList({"&Refresh", "-", "Smooth screen fonts"}));
}

void DisplayTest::aboutScrollsItsNoticeWithoutClosingByItself() {
  ServicesFixture f;
  QCOMPARE(f.window->Command("About")->toolTip(), QString("Corvina 1.91"));
  ClickMenu(*f.window, {"&Help", "&About"});
  shell::ui::SplashWindow* about = f.shellServices->About();
  QVERIFY(about);
  QTRY_VERIFY(about->isVisible());
  // -1 goes with a window that has no closing time, which the visibility check after a further
  // minute confirms.
  QCOMPARE(about->RemainingMs(), -1);
  // The window reads the shell's clock: the test moves it on instead of waiting 10 seconds.
  const int step = shell::ui::SplashWindow::kNoticeStepMs;
  // The notice moves by one for each step, so its height is also the number of steps until it has
  // gone by.
  const int height = about->NoticeHeight();
  QVERIFY(height > 3);
  f.clock.Advance(3 * step);
  QTRY_COMPARE(about->NoticeOffset(), 3);
  QVERIFY(!about->NoticePaused());
  // Gone by: back in its place, pausing.
  f.clock.Advance(int64_t{height - 3} * step);
  // The steps add up to 3 + (height - 3) = height, which is one full pass, so the offset is back
  // at 0.
  QTRY_VERIFY(about->NoticePaused());
  QCOMPARE(about->NoticeOffset(), 0);
  f.clock.Advance(shell::ui::SplashWindow::kNoticePauseMs - 10);
  // Three polls give the window time to read the clock; without them the next checks could pass
  // just because it had not looked yet.
  QTest::qWait(3 * shell::ui::SplashWindow::kPollMs);
  QVERIFY(about->NoticePaused());
  QCOMPARE(about->NoticeOffset(), 0);
  // The pause over, it scrolls again; it never closes by itself.
  f.clock.Advance(10 + 2 * step);
  // The 10 ms finish the pause and the two steps after it give offset 2, so scrolling is counted
  // from the pause's end and not from the poll that noticed it.
  QTRY_COMPARE(about->NoticeOffset(), 2);
  f.clock.Advance(60000);
  QTest::qWait(3 * shell::ui::SplashWindow::kPollMs);
  QVERIFY(about->isVisible());
  QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(about->width() / 2, 60));
  QVERIFY(!about->isVisible());
  // The click that closes the window must not bring up the Area51 toolbar.
  QVERIFY(!f.window->Toolbar(shell::ui::ToolbarId::Area51)->isVisible());
}

void DisplayTest::textAreasAreRenderedAgainWithTheSwitch() {
#ifndef CORVINA_WITH_DESIGN
  QSKIP("the design canvas is not part of this build");
#else
  ServicesFixture f;
  shell::ui::InstallDesignSurface(*f.window, f.services);
  DocumentBuilder(f.doc).Text({40, 40, 440, 100},
                              "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs28 Smooth letters or sharp ones\\par}");
  QWidget* canvas = f.window->Design()->widget();
  // The colours inside the text, away from the area's frame and handles.
  auto colours = [&] {
    // Pending repaints have to be done first, or the grab could count the colours of the previous
    // rendering.
    QApplication::processEvents();
    const QImage shot = canvas->grab(QRect(50, 46, 380, 40)).toImage();
    QSet<QRgb> seen;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) seen.insert(shot.pixel(x, y));
    return seen.size();
  };
  QTRY_VERIFY(colours() > 8);  // shades of grey at the letters' edges
  ClickMenu(*f.window, {"Displa&y", "Smooth screen fonts"});
  QTRY_VERIFY(colours() <= 3);  // letters and background only
  // Switching back shows that the text is rendered again in both directions.
  ClickMenu(*f.window, {"Displa&y", "Smooth screen fonts"});
  QTRY_VERIFY(colours() > 8);
#endif
}

QTEST_MAIN(DisplayTest)
#include "DisplayTest.moc"

// The text editor reached from the page: a double-click on a text, list or custom HTML area of
// the canvas opens it on that area, OK shows the change on the canvas, and an area whose text
// the page cuts carries a thin red corner.

#include <QApplication>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include "core/Clock.h"
#include "core/Document.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "design/DesignState.h"
#include "design/ui/Canvas.h"
#include "shell/WindowState.h"
#include "shell/ui/CardHost.h"
#include "shell/ui/DesignSurface.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/Services.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"
#include "text/Rtf.h"
#include "text/ui/TextDialog.h"

using namespace corvina;

namespace {

// A complete main window over a document built in code. The services refer to the members declared
// above them and the window to the services, so this order also makes the window go first on
// destruction.
struct Page {
  testing::TempDir dir;
  core::SettingsStore store{dir.File("corvina.ini")};
  core::Settings settings{store};
  core::ScriptedPrompter prompter;
  core::SystemClock clock;
  shell::ui::CardHost cards;
  core::Document doc;
  testing::DocumentBuilder b{doc};
  design::DesignState surface{doc};
  shell::WindowState windowState{doc};
  shell::ui::Services services{doc, surface, windowState, settings, prompter, clock, cards};
  shell::ui::MainWindow window{services};
  design::ui::Canvas* canvas = nullptr;

  Page() {
    canvas = shell::ui::InstallDesignSurface(window, services);
    window.resize(1000, 700);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
  }

  // Double-clicks at `p` and runs `script` on the editor that opens; false when none opened.
  bool EditAt(QPoint p, const std::function<void(text::ui::TextDialog&)>& script) {
    bool opened = false;
    // Queued before the clicks because the editor runs modally: mouseDClick does not return until
    // it closes, so the script has to run from the editor's own event loop.
    QTimer::singleShot(0, [&] {
      // The cast yields null when no modal window is up or it is some other dialog, and `opened`
      // then stays false.
      auto* d = qobject_cast<text::ui::TextDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      opened = true;
      (void)QTest::qWaitForWindowExposed(d);
      script(*d);
      // A script that stops early, as a failed QVERIFY makes it do, would otherwise leave the
      // modal loop running and the test hanging.
      if (d->isVisible()) d->done(QDialog::Rejected);
    });
    QTest::mousePress(canvas, Qt::LeftButton, {}, p);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, p);
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, p);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, p);
    // If no editor opened, the timer is still pending. It has to fire here, while the locals it
    // captured by reference exist.
    QApplication::processEvents();
    return opened;
  }
};

}  // namespace

class CanvasEditingTest : public QObject {
  Q_OBJECT
 private slots:
  void doubleClickOpensTheEditorAndOkShowsTheChange_data() {
    QTest::addColumn<int>("subKind");
    QTest::addColumn<QString>("caption");
    QTest::newRow("formatted text") << int(core::SubFormatted) << "Text Editor";
    QTest::newRow("bulleted list") << int(core::SubBulleted) << "Text Editor";
    QTest::newRow("numbered list") << int(core::SubNumbered) << "Text Editor";
    QTest::newRow("custom HTML") << int(core::SubCustomHTML) << "Custom HTML/Script Editor";
  }
  void doubleClickOpensTheEditorAndOkShowsTheChange() {
    QFETCH(int, subKind);
    QFETCH(QString, caption);
    Page page;
    // The rectangle is left, top, right, bottom, so the double-click at 100, 100 falls inside it.
    const int n = page.b.Add(core::KindText, static_cast<uint8_t>(subKind), {40, 40, 400, 200});
    QString seen;
    int area = 0;
    QVERIFY(page.EditAt({100, 100}, [&](text::ui::TextDialog& d) {
      // Read while the editor is open and compared after EditAt returns, where a failing check
      // ends the test and not just this lambda.
      seen = d.windowTitle();
      area = d.EditingArea();
      QTest::keyClicks(d.TextInput(), "Typed on the page");
      QTest::mouseClick(d.findChild<QWidget*>("OkButt"), Qt::LeftButton);
    }));
    QCOMPARE(seen, caption);
    QCOMPARE(area, n);
    QVERIFY(page.doc.DocumentChanged());
    // The canvas keeps its own text document per area; looking there proves that OK reached the
    // display as well as the stored area.
    QTextDocument* shown = page.canvas->RichEdit(n);
    QVERIFY(shown);
    QVERIFY2(shown->toPlainText().contains("Typed on the page"), qPrintable(shown->toPlainText()));
  }

  void splitInTheEditorPutsTheNewAreaOnThePage() {
    Page page;
    const int n = page.b.Text({40, 40, 400, 240}, text::WriteRtf(text::PlainRichText("Top half. Bottom half.")));
    QVERIFY(page.EditAt({100, 100}, [&](text::ui::TextDialog& d) {
      QTest::keyClick(d.TextInput(), Qt::Key_Home, Qt::ControlModifier);
      // "Top half. " is ten characters, so the caret ends up right before "Bottom".
      for (int i = 0; i < 10; ++i) QTest::keyClick(d.TextInput(), Qt::Key_Right);
      auto* split = d.findChild<QWidget*>("t_sc");
      QVERIFY(split && split->isVisible());
      QTest::mouseClick(split, Qt::LeftButton);
      QTest::mouseClick(d.findChild<QWidget*>("OkButt"), Qt::LeftButton);
    }));
    QCOMPARE(page.doc.AreaCount(), 2);
    // The split halves the height: the area ran from 40 to 240, so the two parts meet at (40 +
    // 240) / 2 = 140.
    QCOMPARE(page.doc.Area(n).Bottom, 140);
    QCOMPARE(page.doc.Area(2).Top, 140);
    QTextDocument* below = page.canvas->RichEdit(2);
    QVERIFY(below);
    QCOMPARE(below->toPlainText(), QString("Bottom half."));
    // Only the beginning is compared, as blanks may follow the words in the upper part.
    QVERIFY(page.canvas->RichEdit(n)->toPlainText().startsWith("Top half."));
    QVERIFY(!page.canvas->RichEdit(n)->toPlainText().contains("Bottom"));
  }

  void aTextThePageCutsShowsARedCorner() {
    Page page;
    const int fits = page.b.Text({40, 40, 300, 300}, text::WriteRtf(text::PlainRichText("one line")));
    // An area 30 high has room for one of the three lines, hence the two cut lines expected below.
    const int cut = page.b.Text({400, 40, 660, 70}, text::WriteRtf(text::PlainRichText("one\r\ntwo\r\nthree")));
    QCOMPARE(page.canvas->TextCutLines(fits), 0);
    QCOMPARE(page.canvas->TextCutLines(cut), 2);
    const QImage image = page.canvas->grab().toImage();
    // With the variable set to a path, the grabbed canvas is also saved there for a look by eye;
    // the checks do not depend on it.
    if (const QByteArray shot = qgetenv("CORVINA_CANVAS_SCREENSHOT"); !shot.isEmpty()) image.save(QString::fromLocal8Bit(shot));
    const auto red = [&](int x, int y) { return image.pixelColor(x, y) == QColor(Qt::red); };
    const core::area& a = page.doc.Area(cut);
    bool cornerRed = false, otherRed = false;
    // The mark is thin, so a few pixels along two rows by the bottom right corner are probed and
    // one pure red hit is enough. The fitting area, which ends at 300, 300, is probed along one
    // such row and must show none.
    for (int d = 0; d < 6; ++d) {
      cornerRed = cornerRed || red(a.Right - 3 - d, a.Bottom - 2) || red(a.Right - 2 - d, a.Bottom - 3);
      otherRed = otherRed || red(300 - 3 - d, 300 - 2);
    }
    QVERIFY(cornerRed);
    QVERIFY(!otherRed);
    // Made taller, the area holds its text and the corner goes.
    page.doc.SetAreaRect(cut, {400, 40, 660, 200});
    // Nothing but the rectangle changed, from 30 to 160 high, so the count has to follow the
    // area's current size.
    QCOMPARE(page.canvas->TextCutLines(cut), 0);
  }
};

// Supplies a main function with a QApplication, which widgets need, and runs the private slots as
// tests. The moc include below is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(CanvasEditingTest)
#include "CanvasEditingTest.moc"

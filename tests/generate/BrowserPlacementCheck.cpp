// Generated pages opened in a real browser: every area must appear where the design put it.
// Needs chromium; skipped when it is not installed.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "core/Document.h"
#include "core/StatusSink.h"
#include "core/TextMeasurer.h"
#include "generate/PageOptions.h"
#include "generate/PageWriter.h"
#include "tests/generate/Support.h"
#include "tests/support/TempDir.h"

using namespace corvina;

namespace {

struct Placed {
  core::Rect rect;
  QRgb colour;
};

// Areas of every arrangement the grid handles: side by side with different heights (row
// spans), stacked in one band, alone in a band, spanning columns of other areas.
const std::vector<Placed> kAreas = {
    {{40, 40, 140, 90}, qRgb(255, 0, 0)},      {{160, 40, 300, 140}, qRgb(0, 160, 0)},
    {{320, 60, 420, 100}, qRgb(0, 0, 255)},    {{40, 110, 140, 200}, qRgb(255, 160, 0)},
    {{320, 120, 500, 170}, qRgb(160, 0, 160)}, {{60, 230, 260, 260}, qRgb(0, 160, 160)},
    {{300, 240, 330, 300}, qRgb(128, 128, 0)}, {{350, 220, 600, 250}, qRgb(0, 0, 128)},
    {{100, 320, 500, 340}, qRgb(128, 0, 0)},
};

void BuildPage(core::Document& doc) {
  doc.SetBackgroundColor(core::RGB(255, 255, 255));
  for (const auto& p : kAreas) {
    const int n = *doc.AddArea(p.rect, core::KindText, core::SubCustomHTML);
    core::area& a = doc.MutableArea(n);
    a.KindFlag1 = 0;  // opaque: the cell shows the area's colour
    a.BackColor = core::RGB(qRed(p.colour), qGreen(p.colour), qBlue(p.colour));
    a.Payload = "&nbsp;";
  }
}

QRect BoxOf(const QImage& image, QRgb colour) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace

class BrowserPlacementCheck : public QObject {
  Q_OBJECT

 private slots:
  void AreasSitWhereTheyWereDesigned_data() {
    QTest::addColumn<bool>("disableLevel2");
    QTest::addColumn<bool>("errorControl");
    QTest::newRow("Level 2") << false << false;
    QTest::newRow("Level 2 disabled") << true << false;
    QTest::newRow("error control") << false << true;
  }

  void AreasSitWhereTheyWereDesigned() {
    QFETCH(bool, disableLevel2);
    QFETCH(bool, errorControl);
    const QString chromium = QStandardPaths::findExecutable("chromium");
    if (chromium.isEmpty()) QSKIP("chromium is not installed");

    corvina::testing::TempDir dir;
    core::Document doc;
    BuildPage(doc);
    doc.SetDisableLevel2(disableLevel2);
    if (errorControl) QVERIFY(doc.SetErrorControl(true));
    doc.SetDocumentFileName(dir.File("page.cvd"));
    core::FixedWidthMeasurer measurer;
    const generate::PageOptions options = corvina::testing::DefaultOptions(measurer, doc.DocumentFileName());
    core::NullStatusSink status;
    generate::GenerationState state;
    const auto page = generate::GeneratePage(doc, options, nullptr, status, state);
    QVERIFY2(page.ok(), page.ok() ? "" : page.error().Message().c_str());

    const QString png = QString::fromStdString(dir.File("shot.png"));
    QProcess browser;
    browser.start(chromium, {"--headless", "--disable-gpu", "--no-sandbox", "--hide-scrollbars",
                             "--user-data-dir=" + QString::fromStdString(dir.File("profile")),
                             "--screenshot=" + png, "--window-size=800,400",
                             "file://" + QString::fromStdString(*page)});
    QVERIFY(browser.waitForFinished(120000));
    const QImage shot(png);
    QVERIFY2(!shot.isNull(), "no screenshot");

    // The browser's body margin is 8 pixels where the page allows for 9 at the left and 14 at
    // the top; every area cell is one pixel wider and taller than its area, and each band can
    // push the next one down by that pixel.
    for (const auto& p : kAreas) {
      const QRect box = BoxOf(shot, p.colour);
      const QString where = QString("area at %1,%2: shown at %3,%4 %5x%6")
                                .arg(p.rect.Left).arg(p.rect.Top).arg(box.x()).arg(box.y())
                                .arg(box.width()).arg(box.height());
      QVERIFY2(!box.isNull(), qPrintable(where));
      const int dx = box.x() - p.rect.Left;
      const int dy = box.y() - p.rect.Top;
      QVERIFY2(dx >= -4 && dx <= 1, qPrintable(where));
      QVERIFY2(dy >= -8 && dy <= 0, qPrintable(where));
      QVERIFY2(std::abs(box.width() - p.rect.Width()) <= 3, qPrintable(where));
      QVERIFY2(std::abs(box.height() - p.rect.Height()) <= 2, qPrintable(where));
    }
  }
};

QTEST_MAIN(BrowserPlacementCheck)
#include "BrowserPlacementCheck.moc"

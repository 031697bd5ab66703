// A generated page with an image and, in a custom HTML area, the MAP text of the image map
// editor: in a real browser each region under the mouse is the AREA of its URL, and a point
// outside every region is the image itself.  Needs chromium; skipped when it is not installed.

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "core/Document.h"
#include "core/StatusSink.h"
#include "core/TextMeasurer.h"
#include "generate/PageOptions.h"
#include "generate/PageWriter.h"
#include "images/ImageFile.h"
#include "images/ImageMap.h"
#include "tests/generate/Support.h"
#include "tests/support/TempDir.h"

using namespace corvina;

class BrowserImageMapCheck : public QObject {
  Q_OBJECT

 private slots:
  void RegionsLeadToTheirUrls() {
    const QString chromium = QStandardPaths::findExecutable("chromium");
    if (chromium.isEmpty()) QSKIP("chromium is not installed");

    corvina::testing::TempDir dir;
    const std::string picture = dir.File("shapes.gif");
    QVERIFY(images::WriteImageFile(picture, images::Image::Create(200, 150, images::PixelFormat::Bgr24, 0x00C0C0C0)).ok());
    const std::vector<images::MapLine> lines = {
        {images::MapShape::Rectangle, 10, 20, 60, 40, "a.htm"},
        {images::MapShape::Circle, 100, 10, 160, 70, "b.htm"},
        {images::MapShape::Rectangle, 190, 140, 120, 100, "c.htm"},  // dragged up and left
    };

    core::Document doc;
    const int image = *doc.AddArea({20, 20, 220, 170}, core::KindImage, 0);
    doc.SetAreaPayload(image, picture + "|shapes||#shapes|");
    const int map = *doc.AddArea({20, 200, 300, 260}, core::KindText, core::SubCustomHTML);
    doc.SetAreaPayload(map, images::MapHtml("shapes", lines));
    // Asks the browser which element is under points of the picture, once it is laid out.
    const int probe = *doc.AddArea({20, 280, 300, 320}, core::KindText, core::SubCustomHTML);
    doc.SetAreaPayload(probe,
                       "<SCRIPT>window.addEventListener('load', function() {"
                       "var r = document.images[0].getBoundingClientRect(); var out = [];"
                       "[[35,30],[130,40],[155,120],[90,130]].forEach(function(p) {"
                       "var e = document.elementFromPoint(r.left + p[0], r.top + p[1]);"
                       "out.push(e.tagName + ':' + (e.getAttribute('HREF') || ''));});"
                       "document.body.setAttribute('data-hits', out.join(' '));});</SCRIPT>");
    doc.SetDocumentFileName(dir.File("page.cvd"));
    core::FixedWidthMeasurer measurer;
    const generate::PageOptions options = corvina::testing::DefaultOptions(measurer, doc.DocumentFileName());
    core::NullStatusSink status;
    generate::GenerationState state;
    const auto page = generate::GeneratePage(doc, options, nullptr, status, state);
    QVERIFY2(page.ok(), page.ok() ? "" : page.error().Message().c_str());

    QProcess browser;
    browser.start(chromium, {"--headless", "--disable-gpu", "--no-sandbox", "--window-size=800,600",
                             "--user-data-dir=" + QString::fromStdString(dir.File("profile")), "--virtual-time-budget=3000",
                             "--dump-dom", "file://" + QString::fromStdString(*page)});
    QVERIFY(browser.waitForFinished(120000));
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    QVERIFY2(dom.contains("data-hits=\"AREA:a.htm AREA:b.htm AREA:c.htm IMG:\""), qPrintable(dom.left(4000)));
  }
};

QTEST_MAIN(BrowserImageMapCheck)
#include "BrowserImageMapCheck.moc"

// The canvas and the page agree: every area of the sample site, drawn alone on the design
// canvas (a real widget on the offscreen platform), covers the box that Chromium and Firefox
// ESR give it in the page generated with "Browser-Fit", within one pixel.  Boxes are compared,
// not pixels: the canvas's box of an area is the extent of what it paints for that area.
// Text areas, radio buttons and check boxes are made opaque on both sides, so their boxes show.
// Needs node with the build tree's puppeteer-core and the browsers; skipped without them.

#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <map>

#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/StatusSink.h"
#include "design/DesignState.h"
#include "design/ui/Canvas.h"
#include "platform/QtTextMeasurer.h"
#include "tests/generate/FidelityCorpus.h"
#include "tests/generate/FidelityMeasure.h"
#include "tests/support/TempDir.h"

using namespace corvina;

namespace {

// A page colour no area of the sample site uses, so whatever differs from it is the area's.
constexpr QRgb kPage = qRgb(255, 0, 255);

// The document with only area n left, its links and lists renumbered, on a plain page and
// without its border and shadow (the page and the canvas draw those each their own way).
core::DocumentContents Alone(const core::DocumentContents& all, int n) {
  core::DocumentContents c = all;
  c.Areas = {all.Areas[static_cast<size_t>(n - 1)]};
  c.Areas[0].SetEffects(0, 1);
  testing::MakeAreaOpaque(c.Areas[0]);
  c.Links.clear();
  for (auto link : all.Links)
    if (link.Area == n) {
      link.Area = 1;
      c.Links.push_back(link);
    }
  c.ParaInfo.clear();
  for (auto para : all.ParaInfo)
    if (para.Area == n) {
      para.Area = 1;
      c.ParaInfo.push_back(para);
    }
  c.Page.BackgroundImage.clear();
  c.Page.BackgroundColor = core::RGB(255, 0, 255);
  return c;
}

QRect PaintedBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((row[x] & 0xFFFFFF) != (kPage & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
  }
  return box;
}

// What the browser shows of the area: its element where it has one, else its cell.
testing::Box PageBox(const testing::Measured& m, const core::area& a) {
  const bool element = a.Kind == core::KindImage || a.Kind == core::KindRule || a.Kind == core::KindEmbed ||
                       (a.Kind == core::KindForm && a.SubKind != core::FormRadio && a.SubKind != core::FormCheck);
  return element && m.Element.Exists() ? m.Element : m.Cell;
}

double EdgeDistance(const QRect& canvas, const testing::Box& page) {
  return std::max({std::abs(canvas.x() - page.X), std::abs(canvas.y() - page.Y),
                   std::abs(canvas.x() + canvas.width() - (page.X + page.W)),
                   std::abs(canvas.y() + canvas.height() - (page.Y + page.H))});
}

}  // namespace

class CanvasAgreementCheck : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    testing::CorpusOptions corpus;
    corpus.Folder = m_dir.File("corpus");
    corpus.RandomPages = 0;
    corpus.OpaqueSamples = true;
    corpus.SampleFolder = CORVINA_SOURCE_DATA_DIR "/samples";
    auto pages = testing::WriteCorpus(corpus, m_measurer);
    QVERIFY2(pages.ok(), pages.ok() ? "" : pages.error().Message().c_str());
    m_pages = std::move(*pages);
    for (const auto& page : m_pages) QVERIFY(DrawEveryAreaAlone(page));
  }

  void CanvasAndPageGiveEveryAreaTheSameBox_data() {
    QTest::addColumn<QString>("browser");
    QTest::addColumn<QStringList>("executables");
    QTest::newRow("Chromium") << "chromium" << QStringList{"chromium"};
    QTest::newRow("Firefox ESR") << "firefox" << QStringList{"firefox-esr", "firefox"};
  }

  void CanvasAndPageGiveEveryAreaTheSameBox() {
    QFETCH(QString, browser);
    QFETCH(QStringList, executables);
    const testing::Measurement measured = testing::MeasureCorpus(
        browser, executables, QString::fromStdString(m_dir.File("corpus/manifest.json")), {"on", "off"});
    if (!measured.Skipped.isEmpty()) QSKIP(qPrintable(measured.Skipped));
    QVERIFY2(measured.Failed.isEmpty(), qPrintable(measured.Failed));
    size_t areas = 0;
    for (const auto& p : m_pages) areas += p.Areas.size();
    QCOMPARE(measured.Boxes.size(), 2 * areas);

    QStringList faults;
    int offDisagreements = 0;
    for (const testing::Measured& m : measured.Boxes) {
      const testing::CorpusPage& page = PageNamed(m.Page);
      const testing::CorpusArea& area = page.Areas.at(m.Index);
      const core::area& a = m_areas.at(m.Page).at(static_cast<size_t>(area.Number - 1));
      const QRect canvas = m_painted.at(m.Page).at(static_cast<size_t>(area.Number - 1));
      const testing::Box shown = PageBox(m, a);
      // A target's canvas shows its name on a label in the area's top-left corner.
      const bool cornerOnly = a.Kind == core::KindTarget;
      const double distance = cornerOnly ? std::max(std::abs(canvas.x() - shown.X), std::abs(canvas.y() - shown.Y))
                                         : EdgeDistance(canvas, shown);
      if (m.Variant == "off") {
        offDisagreements += distance > 1.0 ? 1 : 0;
        continue;
      }
      if (canvas.isNull() || distance > 1.0)
        faults << QString("%1 area %2 (kind %3/%4): canvas %5,%6 %7x%8, page %9,%10 %11x%12")
                      .arg(QString::fromStdString(m.Page)).arg(area.Number).arg(a.Kind).arg(a.SubKind)
                      .arg(canvas.x()).arg(canvas.y()).arg(canvas.width()).arg(canvas.height())
                      .arg(shown.X).arg(shown.Y).arg(shown.W).arg(shown.H);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    // The comparison tells pages apart: the page without the option disagrees with the canvas.
    QVERIFY2(offDisagreements > 0, "the page without the option agrees with the canvas everywhere");
  }

 private:
  const testing::CorpusPage& PageNamed(const std::string& name) const {
    for (const auto& p : m_pages)
      if (p.Name == name) return p;
    return m_pages.front();
  }

  // Loads the page's document and paints each of its areas alone on a canvas.
  bool DrawEveryAreaAlone(const testing::CorpusPage& page) {
    core::SettingsStore store(m_dir.File("canvas.ini"));
    core::Settings settings(store);
    core::ScriptedPrompter prompter;
    core::NullStatusSink status;
    core::FileContext ctx{prompter, status, settings};
    ctx.programFolder = m_dir.File("corpus");
    core::Document loaded;
    const std::string file = m_dir.File("corpus/" + page.Name + ".cvd");
    if (core::LoadDocument(loaded, file, ctx, false).outcome != core::LoadOutcome::Loaded) return false;
    const core::DocumentContents all = loaded.Contents();

    for (int n = 1; n <= static_cast<int>(all.Areas.size()); ++n) {
      core::Document doc;
      doc.ReplaceContents(Alone(all, n));
      doc.SetDocumentFileName(file);  // pictures are found beside the document
      design::DesignState design(doc);
      design.SetTool(core::KindText, core::SubFormatted);  // no frames, handles or width marks
      design.SetShowBoxes(false);
      design.SelectNone();
      QScrollArea view;
      auto* canvas = new design::ui::Canvas(design, settings, prompter);
      view.setWidget(canvas);
      view.resize(1100, 800);
      view.show();
      if (!QTest::qWaitForWindowExposed(&view)) return false;
      canvas->DocumentLoaded();
      QApplication::processEvents();
      const QImage shot = canvas->grab().toImage();
      if (qEnvironmentVariableIsSet("CORVINA_CANVAS_SHOTS"))
        shot.save(QString("%1/%2-%3.png").arg(qEnvironmentVariable("CORVINA_CANVAS_SHOTS")).arg(page.Name.c_str()).arg(n));
      // A radio button or check box fills with the page colour: its box is its control's.
      const core::area& a = all.Areas[static_cast<size_t>(n - 1)];
      const bool radioOrCheck =
          a.Kind == core::KindForm && (a.SubKind == core::FormRadio || a.SubKind == core::FormCheck);
      QWidget* control = canvas->Control(1);
      m_painted[page.Name].push_back(radioOrCheck && control ? control->geometry() : PaintedBox(shot));
    }
    m_areas[page.Name] = all.Areas;
    return true;
  }

  corvina::testing::TempDir m_dir;
  platform::QtTextMeasurer m_measurer;
  std::vector<testing::CorpusPage> m_pages;
  std::map<std::string, std::vector<QRect>> m_painted;      // by page, area n at n - 1
  std::map<std::string, std::vector<core::area>> m_areas;   // by page, area n at n - 1
};

QTEST_MAIN(CanvasAgreementCheck)
#include "CanvasAgreementCheck.moc"

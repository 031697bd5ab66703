// Generated pages measured in real browsers: with "Browser-Fit" on, every area of random
// layouts and of the sample site lies within one pixel of its design in Chromium and in
// Firefox ESR.  Needs node with the build tree's puppeteer-core and the browsers; says so and
// skips where one of them is missing.

#include <QTest>
#include <map>

#include "platform/QtTextMeasurer.h"
#include "tests/generate/FidelityCorpus.h"
#include "tests/generate/FidelityMeasure.h"
#include "tests/support/TempDir.h"

using namespace corvina;

namespace {

using testing::Box;
using testing::Drift;
using testing::Measured;
using testing::Outside;

bool HasOwnElement(const testing::CorpusArea& a) {
  if (a.Kind == core::KindImage || a.Kind == core::KindRule || a.Kind == core::KindEmbed) return true;
  return a.Kind == core::KindForm && a.SubKind != core::FormRadio && a.SubKind != core::FormCheck;
}

QString Describe(const Measured& m, const testing::CorpusArea& a, const char* what, const Box& b) {
  return QString("%1 area %2 (kind %3/%4, designed %5,%6-%7,%8): %9 at %10,%11 %12x%13")
      .arg(QString::fromStdString(m.Page)).arg(a.Number).arg(a.Kind).arg(a.SubKind)
      .arg(a.Rect.Left).arg(a.Rect.Top).arg(a.Rect.Right).arg(a.Rect.Bottom)
      .arg(what).arg(b.X).arg(b.Y).arg(b.W).arg(b.H);
}

// Every way the area can miss its design, one message each.
QStringList Faults(const Measured& m, const testing::CorpusArea& a, bool elementMayBeHidden) {
  QStringList faults;
  if (Drift(m.Cell, a.Rect) > 1.0) faults << Describe(m, a, "cell", m.Cell);
  if (HasOwnElement(a)) {
    if (m.Element.Exists()) {
      if (Drift(m.Element, a.Rect) > 1.0) faults << Describe(m, a, "element", m.Element);
    } else if (!elementMayBeHidden) {
      faults << Describe(m, a, "element missing", m.Element);
    }
  }
  if (a.Kind == core::KindForm && !HasOwnElement(a) && Outside(m.Element, a.Rect) > 1.0)
    faults << Describe(m, a, "control outside", m.Element);
  if (a.Kind == core::KindText && m.Text.Exists() && Outside(m.Text, a.Rect) > 1.0)
    faults << Describe(m, a, "text outside", m.Text);
  return faults;
}

}  // namespace

class FidelityCheck : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    testing::CorpusOptions corpus;
    corpus.Folder = m_dir.File("corpus");
    corpus.Seed = 20261225;
    corpus.RandomPages = 10;
    corpus.SampleFolder = CORVINA_SOURCE_DATA_DIR "/samples";
    auto pages = testing::WriteCorpus(corpus, m_measurer);
    QVERIFY2(pages.ok(), pages.ok() ? "" : pages.error().Message().c_str());
    m_pages = std::move(*pages);
    for (const auto& p : m_pages) m_byName[p.Name] = &p;
  }

  void EveryAreaLiesOnItsDesign_data() {
    QTest::addColumn<QString>("browser");
    QTest::addColumn<QStringList>("executables");
    QTest::newRow("Chromium") << "chromium" << QStringList{"chromium"};
    QTest::newRow("Firefox ESR") << "firefox" << QStringList{"firefox-esr", "firefox"};
  }

  void EveryAreaLiesOnItsDesign() {
    QFETCH(QString, browser);
    QFETCH(QStringList, executables);
    const testing::Measurement measured = testing::MeasureCorpus(
        browser, executables, QString::fromStdString(m_dir.File("corpus/manifest.json")), {"on", "off"});
    if (!measured.Skipped.isEmpty()) QSKIP(qPrintable(measured.Skipped));
    QVERIFY2(measured.Failed.isEmpty(), qPrintable(measured.Failed));
    const std::vector<Measured>& boxes = measured.Boxes;
    size_t areas = 0;
    for (const auto& p : m_pages) areas += p.Areas.size();
    QCOMPARE(boxes.size(), 2 * areas);  // every area measured, option on and off

    QStringList faults;
    double worstOff = 0;
    for (const Measured& m : boxes) {
      const testing::CorpusPage* page = m_byName.at(m.Page);
      QVERIFY(m.Index < page->Areas.size());
      const testing::CorpusArea& a = page->Areas[m.Index];
      // Firefox shows an embedded sound it cannot play as nothing; its cell still counts.
      const bool hidden = a.Kind == core::KindEmbed && browser == "firefox";
      if (m.Variant == "off") {
        worstOff = std::max(worstOff, Drift(m.Cell, a.Rect));
        continue;
      }
      faults << Faults(m, a, hidden);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QString("%1 of %2 areas miss their design:\n").arg(faults.size()).arg(areas) +
                                          faults.mid(0, 20).join("\n")));
    // The measuring sees drift where there is some: without the option the pages are far off.
    QVERIFY2(worstOff > 10, qPrintable(QString("worst drift without the option: %1").arg(worstOff)));
  }

 private:
  corvina::testing::TempDir m_dir;
  platform::QtTextMeasurer m_measurer;
  std::vector<testing::CorpusPage> m_pages;
  std::map<std::string, const testing::CorpusPage*> m_byName;
};

QTEST_MAIN(FidelityCheck)
#include "FidelityCheck.moc"

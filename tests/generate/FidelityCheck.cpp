// Generated pages measured in real browsers: with "Browser-Fit" on, every area of random
// layouts and of the sample site lies within one pixel of its design in Chromium and in
// Firefox ESR, in every placement layout; text lies inside its area (its lines as wide as the
// design lets them be).  Needs node with the build tree's puppeteer-core and the browsers;
// says so and skips where one of them is missing.

#include <QTest>
#include <map>
#include <set>

#include "generate/TextEmitter.h"
#include "core/FileIO.h"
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
using testing::TextOutside;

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
  if (a.Kind == core::KindText && m.Text.Exists() && TextOutside(m.Text, a.Rect, generate::kTextSpill) > 1.0)
    faults << Describe(m, a, "text outside", m.Text);
  return faults;
}


struct Corpus {
  std::string Folder;
  std::vector<testing::CorpusPage> Pages;
  std::map<std::string, const testing::CorpusPage*> ByName;
};

}  // namespace

class FidelityCheck : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The main corpus, its first layouts in every placement layout too; and layouts from a
    // seed whose first page has a text area filled to its last line by lines that reach past
    // its right edge.
    testing::CorpusOptions main;
    main.Folder = m_dir.File("corpus");
    main.Seed = 20261225;
    main.RandomPages = 10;
    main.SampleFolder = CORVINA_SOURCE_DATA_DIR "/samples";
    main.Layouts = {1, 2, 3, 4};
    main.LayoutPages = 3;
    testing::CorpusOptions spilling = main;
    spilling.Folder = m_dir.File("spilling");
    spilling.Seed = 2049;
    spilling.RandomPages = kSpillingPages;
    spilling.SampleSite = false;
    spilling.Layouts.clear();
    for (const auto& options : {main, spilling}) {
      auto pages = testing::WriteCorpus(options, m_measurer);
      QVERIFY2(pages.ok(), pages.ok() ? "" : pages.error().Message().c_str());
      auto& corpus = m_corpora.emplace_back();
      corpus.Folder = options.Folder;
      corpus.Pages = std::move(*pages);
    }
    for (auto& corpus : m_corpora)
      for (const auto& p : corpus.Pages) corpus.ByName[p.Name] = &p;
  }

  // The corpus holds what it is meant to: lists whose items change alignment, pages in every
  // placement layout.
  void CorpusHoldsTheCasesMeasured() {
    std::set<int> layouts;
    for (const auto& p : m_corpora.front().Pages) layouts.insert(p.Layout);
    QCOMPARE(layouts, (std::set<int>{0, 1, 2, 3, 4}));
    int alignedLists = 0;
    for (const auto& corpus : m_corpora)
      for (const auto& p : corpus.Pages) {
        const auto html = core::ReadFile(corpus.Folder + "/" + p.OnFile);
        QVERIFY(html.ok());
        for (size_t at = html->find("<LI>"); at != std::string::npos; at = html->find("<LI>", at + 1)) {
          // The item opens its alignment after closing the one before.
          std::string_view item = std::string_view(*html).substr(at + 4, 40);
          if (item.starts_with("</DIV>")) item.remove_prefix(6);
          if (item.starts_with("<DIV align=CENTER>") || item.starts_with("<DIV align=RIGHT>")) ++alignedLists;
        }
      }
    QVERIFY2(alignedLists > 5, qPrintable(QString("list items opening an alignment: %1").arg(alignedLists)));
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
    QStringList faults;
    size_t areas = 0;
    double worstOff = 0;
    for (const Corpus& corpus : m_corpora) {
      const testing::Measurement measured = testing::MeasureCorpus(
          browser, executables, QString::fromStdString(corpus.Folder + "/manifest.json"), {"on", "off"});
      if (!measured.Skipped.isEmpty()) QSKIP(qPrintable(measured.Skipped));
      QVERIFY2(measured.Failed.isEmpty(), qPrintable(measured.Failed));
      size_t corpusAreas = 0;
      for (const auto& p : corpus.Pages) corpusAreas += p.Areas.size();
      QCOMPARE(measured.Boxes.size(), 2 * corpusAreas);  // every area measured, option on and off
      areas += corpusAreas;
      for (const Measured& m : measured.Boxes) {
        const testing::CorpusPage* page = corpus.ByName.at(m.Page);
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
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QString("%1 of %2 areas miss their design:\n").arg(faults.size()).arg(areas) +
                                          faults.mid(0, 20).join("\n")));
    // The measuring sees drift where there is some: without the option the pages are far off.
    QVERIFY2(worstOff > 10, qPrintable(QString("worst drift without the option: %1").arg(worstOff)));
  }

 private:
  static constexpr int kSpillingPages = 6;
  corvina::testing::TempDir m_dir;
  platform::QtTextMeasurer m_measurer;
  std::vector<Corpus> m_corpora;
};

QTEST_MAIN(FidelityCheck)
#include "FidelityCheck.moc"

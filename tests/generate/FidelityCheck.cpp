// Generated pages measured in real browsers: with "Browser-Fit" on, every area of random
// layouts and of the sample site lies within one pixel of its design in Chromium and in
// Firefox ESR, in every placement layout; text lies inside its area (its lines as wide as the
// design lets them be).  Needs node with the build tree's puppeteer-core and the browsers;
// says so and skips where one of them is missing.

#include <QTest>
#include <cstring>
#include <map>
#include <set>

#include "generate/TextEmitter.h"
#include "core/FileIO.h"
#include "platform/QtTextMeasurer.h"
#include "tests/generate/FidelityCorpus.h"
#include "tests/generate/FidelityMeasure.h"
#include "tests/support/TempDir.h"
#include "text/RichText.h"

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

// A text area shows the lines of its design, no more and no fewer, and each centred or
// right-aligned line keeps its alignment: a right-aligned line ends at the area's right edge
// (or, where the design's line runs past it, no further than the design lets lines run), a
// centred one is centred on the area (a list item's first line with its marker in it, which
// moves the text right by half the marker's width, less than the line's height).  A
// stretched page (placement layout 4) widens its cells, so there only the count is held.
QStringList LineFaults(const Measured& m, const testing::CorpusArea& a, int layout) {
  if (a.SubKind == core::SubCustomHTML) return {};
  if (m.Lines.size() != a.Lines.size())
    return {Describe(m, a, "text", m.Text) + QString(": %1 lines, designed %2").arg(m.Lines.size()).arg(a.Lines.size())};
  QStringList faults;
  for (size_t l = 0; l < a.Lines.size() && layout != 4; ++l) {
    const generate::LaidOutLine& d = a.Lines[l];
    const Box& b = m.Lines[l];
    const bool right = d.Alignment == text::AlignRight;
    if (!right && d.Alignment != text::AlignCenter) continue;
    const double off = right ? b.X + b.W - a.Rect.Right : b.X + b.W / 2 - (a.Rect.Left + a.Rect.Right) / 2.0;
    // A line the design itself runs past the area's right edge cannot end on it.
    const double most = right ? (d.Right > a.Rect.Right ? double{generate::kTextSpill} : 1.0) : d.Item ? b.H : 1.0;
    if (off < -1.0 || off > most)
      faults << Describe(m, a, right ? "right-aligned line" : "centred line", b) +
                    QString(": %1 px from its alignment (designed %2-%3)").arg(off, 0, 'f', 1).arg(d.Left).arg(d.Right);
  }
  return faults;
}

// Every way the area can miss its design, one message each.
QStringList Faults(const Measured& m, const testing::CorpusArea& a, int layout, bool elementMayBeHidden) {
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
  if (a.Kind == core::KindText) faults << LineFaults(m, a, layout);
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
    // The main corpus, its first layouts in every placement layout too; layouts from a seed
    // whose first page has a text area filled to its last line by lines that reach past its
    // right edge; and single layouts whose large fixed-pitch text areas are filled to their
    // last line by lines a browser's slightly wider characters would wrap sooner.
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
    std::vector<testing::CorpusOptions> all{main, spilling};
    for (const uint32_t seed : {31u, 31338u}) {
      testing::CorpusOptions filled = spilling;
      filled.Folder = m_dir.File("filled-" + std::to_string(seed));
      filled.Seed = seed;
      filled.RandomPages = 1;
      all.push_back(filled);
    }
    for (const auto& options : all) {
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
    // Consecutive items of one alignment, each opening it.
    int repeated = 0;
    for (const auto& corpus : m_corpora)
      for (const auto& p : corpus.Pages) {
        const auto html = core::ReadFile(corpus.Folder + "/" + p.OnFile);
        QVERIFY(html.ok());
        for (const char* pair : {"</DIV><LI><DIV align=CENTER>", "</DIV><LI><DIV align=RIGHT>"})
          for (size_t at = html->find(pair); at != std::string::npos; at = html->find(pair, at + 1)) {
            const std::string_view before = std::string_view(*html).substr(0, at);
            const size_t open = before.rfind("<DIV align=");
            if (open != std::string::npos && html->compare(open, std::strlen(pair) - 10, pair + 10) == 0) ++repeated;
          }
      }
    QVERIFY2(repeated > 0, "no list item repeats the alignment of the item before");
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
        faults << Faults(m, a, page->Layout, hidden);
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

// The Qt measurer: 96 pixels per inch, and the Windows faces measured through their
// metric-compatible Liberation fonts, so lines break where they break on Windows.

#include <QFontInfo>
#include <QtTest>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/Cp1252.h"
#include "platform/QtTextMeasurer.h"

using namespace corvina;

namespace {

core::FontSpec Spec(const char* face, int points, bool bold = false) {
  core::FontSpec s;
  s.Name = face;
  s.PointSize = points;
  s.Bold = bold;
  return s;
}

}  // namespace

// Qt Test runs each private slot as a case. A slot ending in _data is called first and fills a
// table, and its namesake then runs once for each row.
class QtTextMeasurerTest : public QObject {
  Q_OBJECT

 private slots:
  // A point is 1/72 inch, so pixels are points * 96 / 72 rounded to nearest: 7 gives 9.33 and so
  // 9, 8 gives 10.67 and so 11, 12 gives exactly 16.
  void pointsBecomePixelsAt96PerInch_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pixels");
    QTest::newRow("7 pt") << 7 << 9;
    QTest::newRow("8 pt rounds up") << 8 << 11;
    QTest::newRow("10 pt") << 10 << 13;
    QTest::newRow("12 pt") << 12 << 16;
    QTest::newRow("13 pt") << 13 << 17;
    QTest::newRow("18 pt") << 18 << 24;
    QTest::newRow("36 pt") << 36 << 48;
  }
  void pointsBecomePixelsAt96PerInch() {
    QFETCH(int, points);
    QFETCH(int, pixels);
    QCOMPARE(platform::PointsToPixels(points), pixels);
    // QFont::pixelSize() is -1 for a font sized in points, so this also requires FontFor to set
    // the size in pixels, which keeps the screen's own resolution out of it.
    QCOMPARE(platform::FontFor(Spec("Arial", points)).pixelSize(), pixels);
  }

  void windowsFacesMapToLiberation_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("family");
    QTest::newRow("Times New Roman") << "Times New Roman" << "Liberation Serif";
    QTest::newRow("Arial") << "Arial" << "Liberation Sans";
    QTest::newRow("Courier New") << "Courier New" << "Liberation Mono";
  }
  void windowsFacesMapToLiberation() {
    QFETCH(QString, face);
    QFETCH(QString, family);
    // QFontInfo tells which font was really matched, not which was asked for, so a machine without
    // the Liberation fonts fails here.
    const QFontInfo info(platform::FontFor(Spec(face.toLatin1().constData(), 12)));
    QCOMPARE(info.family(), family);
  }

  // Widths as Windows lays them out: each glyph's advance (units of a 2048 em) scaled to the
  // pixel size and rounded.
  void widthsAreTheWindowsFacesWidths_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<int>("advance");
    const struct {
      const char* face;
      const char* glyph;
      int advance;
    } rows[] = {{"Times New Roman", "a", 909}, {"Times New Roman", "m", 1593}, {"Times New Roman", "i", 569},
                {"Times New Roman", " ", 512}, {"Times New Roman", "W", 1933}, {"Times New Roman", "H", 1479},
                {"Arial", "a", 1139},          {"Arial", "m", 1706},          {"Arial", "i", 455},
                {"Arial", " ", 569},           {"Arial", "W", 1933},          {"Courier New", "a", 1229},
                {"Courier New", "W", 1229}};
    for (const auto& r : rows)
      QTest::newRow(qPrintable(QString("%1 '%2'").arg(r.face, r.glyph))) << r.face << r.glyph << r.advance;
  }
  void widthsAreTheWindowsFacesWidths() {
    QFETCH(QString, face);
    QFETCH(QString, glyph);
    QFETCH(int, advance);
    const platform::QtTextMeasurer m;
    for (int points : {7, 10, 12, 13, 18, 24, 36}) {
      const int pixels = platform::PointsToPixels(points);
      // Dividing by 2048.0 keeps the fraction for the rounding: the Times i at 10 pt is 569 * 13 /
      // 2048 = 3.61, so 4, where integer division would give 3.
      const int expected = static_cast<int>(std::lround(advance * pixels / 2048.0));
      const int width = m.Measure(glyph.toStdString(), Spec(face.toLatin1().constData(), points)).Width;
      QVERIFY2(width == expected, qPrintable(QString("%1 pt: %2, expected %3").arg(points).arg(width).arg(expected)));
    }
  }

  void heightsGrowWithTheSizeAndBoldIsWider() {
    const platform::QtTextMeasurer m;
    int previous = 0;
    // The sizes become 9, 13, 16, 17, 24, 32 and 48 pixels. No two are equal, so the height can be
    // required to grow strictly, even between 12 and 13 pt, which are one pixel apart.
    for (int points : {7, 10, 12, 13, 18, 24, 36}) {
      const int h = m.FontHeight(Spec("Times New Roman", points));
      QVERIFY2(h > previous, qPrintable(QString::number(points)));
      QVERIFY(h >= platform::PointsToPixels(points));
      QCOMPARE(m.Measure("x", Spec("Times New Roman", points)).Height, h);
      previous = h;
    }
    QVERIFY(m.Measure("mmmm", Spec("Arial", 12, true)).Width > m.Measure("mmmm", Spec("Arial", 12)).Width);
    // The narrowest and the widest letters come out equal only if the face really is a fixed-pitch
    // one.
    QCOMPARE(m.Measure("iiii", Spec("Courier New", 10)).Width, m.Measure("MMMM", Spec("Courier New", 10)).Width);
  }

  // One measurer asked about many fonts in turn, again and again, answers as fresh metrics
  // of each font do, and makes each font's metrics once.
  void keptMetricsAnswerAsFreshOnes() {
    const platform::QtTextMeasurer m;
    std::vector<core::FontSpec> fonts;
    for (const char* face : {"Times New Roman", "Arial", "Courier New"})
      for (int points : {8, 12, 20})
        for (int style = 0; style < 4; ++style) {
          // Bit 0 of style is bold and bit 1 italic, so 0 to 3 cover plain, bold, italic and both;
          // with three faces and three sizes that makes 36 distinct fonts.
          core::FontSpec f = Spec(face, points, style & 1);
          f.Italic = (style & 2) != 0;
          fonts.push_back(f);
        }
    // The second round comes back to each font after all the others were used, so metrics mixed up
    // between fonts would show as a wrong width or height.
    for (int round = 0; round < 2; ++round)
      for (const core::FontSpec& f : fonts) {
        const QFontMetrics fresh(platform::FontFor(f));
        // The last two codes lie outside ASCII: 0xE9 is e acute and 0x80 the euro sign in cp1252.
        for (int code : {32, 65, 87, 105, 109, 0xE9, 0x80}) {
          const char c = static_cast<char>(code);
          const core::TextExtent e = m.Measure(std::string_view(&c, 1), f);
          QCOMPARE(e.Width, fresh.horizontalAdvance(platform::FromCp1252(std::string_view(&c, 1))));
          QCOMPARE(e.Height, fresh.height());
        }
        QCOMPARE(m.Measure("Wide words", f).Width, fresh.horizontalAdvance(QStringLiteral("Wide words")));
        QCOMPARE(m.FontHeight(f), fresh.height());
      }
    // 36 after both rounds: metrics made anew in the second round would give 72.
    QCOMPARE(m.FontsMade(), fonts.size());
  }

  // Measurers on several threads at once, each starting with a different font, share what
  // they learn and still answer every question as fresh metrics of the font do.
  void measurersOnSeveralThreadsAnswerAsFreshMetrics() {
    std::vector<core::FontSpec> fonts;
    for (const char* face : {"Times New Roman", "Arial", "Courier New"})
      for (int points : {9, 14, 22}) fonts.push_back(Spec(face, points, points == 14));
    // Single characters and whole strings are mixed on purpose of coverage: ffi may be shaped with
    // a ligature, whose width need not be the sum of its letters.
    const std::vector<std::string> texts{"a", "W", "\xe9", "\x80", " ", "Submit", "Reset the form", "\x95 ", "ffi"};
    // One flat list, ten numbers for each font: its height, then the widths of the nine texts. The
    // numbers of font i therefore start at 10 * i, and the threads below store their answers in
    // the same layout.
    std::vector<int> expected;
    for (const core::FontSpec& f : fonts) {
      const QFontMetrics fresh(platform::FontFor(f));
      expected.push_back(fresh.height());
      for (const std::string& t : texts) expected.push_back(fresh.horizontalAdvance(platform::FromCp1252(t)));
    }
    constexpr size_t kThreads = 8;
    // All rows have their full size before a thread starts, and each thread writes only its own
    // row, so the answers need no lock. The -1 is no valid width or height and would expose a
    // question left unanswered.
    std::vector<std::vector<int>> answers(kThreads, std::vector<int>(expected.size(), -1));
    std::vector<std::thread> threads;
    // The thread number is captured by value because the loop goes on changing t while the threads
    // run.
    for (size_t t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        const platform::QtTextMeasurer m;
        for (size_t round = 0; round < 3; ++round)
          for (size_t k = 0; k < fonts.size(); ++k) {
            // Thread 3, for example, takes the fonts 3 to 8 and then 0 to 2. With eight threads
            // and nine fonts no two threads begin with the same one.
            const size_t i = (k + t) % fonts.size();  // each thread in its own order
            const size_t at = i * (texts.size() + 1);
            answers[t][at] = m.FontHeight(fonts[i]);
            for (size_t j = 0; j < texts.size(); ++j) answers[t][at + 1 + j] = m.Measure(texts[j], fonts[i]).Width;
          }
      });
    // Every thread is joined before the first QCOMPARE, since a failing one returns from the slot,
    // and destroying a std::thread that is still joinable ends the process.
    for (auto& th : threads) th.join();
    for (size_t t = 0; t < kThreads; ++t) QCOMPARE(answers[t], expected);
  }

  void textIsReadAsCp1252() {
    const platform::QtTextMeasurer m;
    const core::FontSpec s = Spec("Times New Roman", 12);
    QCOMPARE(m.Measure("caf\xe9", s).Width, m.Measure("cafe", s).Width);  // e acute as wide as e
    QVERIFY(m.Measure("\x80", s).Width > 0);                              // the euro sign
    QCOMPARE(m.Measure("", s).Width, 0);
  }
};

// Fonts and their metrics need a GUI application object, which this main creates before the slots
// run.
QTEST_MAIN(QtTextMeasurerTest)
#include "QtTextMeasurerTest.moc"

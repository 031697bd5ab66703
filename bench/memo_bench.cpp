// Scrolling a 1 MB HTML page in the syntax-colouring memo: the time of one repaint of the view
// after a scroll, with the source window's rules, against the same memo with its rules switched
// off (a plain text view) in the same run, and against the frame budget of a 60 Hz screen.
//
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen ./bench_memo

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <memory>

#include "workbench/ui/ColorMemo.h"

namespace {

using namespace corvina;

QString MegabytePage() {
  QString page;
  page.reserve(1 << 20);
  int i = 0;
  while (page.size() < (1 << 20)) {
    page += QString(
                "<TR><TD WIDTH=\"%1\" HEIGHT=20 ALIGN=left><FONT FACE=\"Arial\" COLOR=\"#FF0000\">Cell %1&nbsp;"
                "<A href=\"page%1.htm\">link</A></FONT></TD><!-- row %1 --></TR>\r\n")
                .arg(++i);
  }
  return page;
}

struct Memo {
  std::unique_ptr<workbench::ui::ColorMemo> memo = std::make_unique<workbench::ui::ColorMemo>();
  explicit Memo(bool rules) {
    memo->setFont(QFont("Courier New", 10));
    memo->setReadOnly(true);
    memo->SetRules(workbench::HtmlSourceRules());
    memo->SetRulesEnabled(rules);
    memo->setPlainText(MegabytePage());
    memo->resize(900, 700);
    memo->show();
    QApplication::processEvents();
  }
};

// A scroll by one page, then one repaint of the view.
void Scroll(benchmark::State& state, bool rules) {
  Memo m(rules);
  QScrollBar* bar = m.memo->verticalScrollBar();
  const int step = bar->pageStep();
  int at = 0;
  for (auto _ : state) {
    at = (at + step) % std::max(1, bar->maximum());
    bar->setValue(at);
    m.memo->viewport()->repaint();
  }
}

void BM_ScrollColoured(benchmark::State& state) { Scroll(state, true); }
void BM_ScrollPlain(benchmark::State& state) { Scroll(state, false); }
BENCHMARK(BM_ScrollColoured)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollPlain)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The HTML workbench on a 5 MB page: opening it (file read, conversion, colouring, layout), one
// repaint after a scroll by a page, and typed keys in the middle of the page (each key with its
// recolouring, the modified check, the caret's tag test and a repaint): a letter in text, a
// letter inside a tag, and a "<" in text (which recolours back to the previous bracket), each
// taken back with Backspace.  The peer in the same run is a bare QPlainTextEdit, no colouring,
// given the same text, the same scrolls and the same key presses; the program prints the
// ratio of each pair at the end.
//
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen ./bench_workbench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Prompter.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "design/ui/DialogServices.h"
#include "text/EntityTable.h"
#include "workbench/ui/ColorMemo.h"
#include "workbench/ui/HtmlWorkbench.h"

namespace {

using namespace corvina;

constexpr size_t kPageBytes = size_t{5} << 20;

std::string FiveMegabytePage() {
  std::string page = "<HTML>\r\n<BODY BGCOLOR=\"#FFFFFF\">\r\n<TABLE cellpadding=0 cellspacing=0 border=0>\r\n";
  page.reserve(kPageBytes + 256);
  int i = 0;
  while (page.size() < kPageBytes) {
    const std::string n = std::to_string(++i);
    page += "<TR><TD WIDTH=" + n + " HEIGHT=20><FONT FACE=\"Arial\" COLOR=\"#FF0000\">Cell " + n +
            " with some text&nbsp;<A HREF=\"page" + n + ".htm\">link</A></FONT></TD></TR>\r\n";
  }
  return page + "</TABLE>\r\n</BODY>\r\n</HTML>\r\n";
}

struct Fixture {
  std::string folder = (std::filesystem::temp_directory_path() / "corvina-bench-workbench").string();
  std::string page = folder + "/page.htm";
  core::SettingsStore store{folder + "/corvina.ini"};
  core::Settings settings{store};
  core::Document doc;
  core::ScriptedPrompter prompter;
  text::EntityTable entities;
  design::ui::DialogServices dialogs{doc, settings, prompter};
  Fixture() {
    prompter.defaultYesNoCancel = core::Answer::No;  // every question answered No, nothing chosen
    std::filesystem::create_directories(folder);
    (void)core::WriteFileAtomic(page, FiveMegabytePage());
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::unique_ptr<workbench::ui::THTMLWin> Workbench() {
    auto win = std::make_unique<workbench::ui::THTMLWin>(workbench::ui::WorkbenchServices{dialogs, entities, {}, {}});
    win->resize(900, 700);
    win->show();
    QApplication::processEvents();
    return win;
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

// The peer: a bare editor set up like the workbench's (font, no line wrap, scroll bars), no colouring.
void LikeTheWorkbench(QPlainTextEdit& edit) {
  QFont font(QStringLiteral("Courier New"), 9);
  font.setStyleHint(QFont::Monospace);
  edit.setFont(font);
  edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit.resize(900, 640);
}

QString PageText() {
  static const QString text = QString::fromLatin1(*core::ReadFile(Shared().page));
  return text;
}

void BM_OpenWorkbench(benchmark::State& state) {
  auto win = Shared().Workbench();
  for (auto _ : state) {
    (void)win->EditFile(Shared().page);
    win->Editor()->viewport()->repaint();
  }
}
void BM_OpenPlainEdit(benchmark::State& state) {
  QPlainTextEdit edit;
  LikeTheWorkbench(edit);
  edit.show();
  for (auto _ : state) {
    edit.setPlainText(QString::fromLatin1(*core::ReadFile(Shared().page)));
    edit.viewport()->repaint();
  }
}

void Scroll(benchmark::State& state, QPlainTextEdit& edit) {
  QScrollBar* bar = edit.verticalScrollBar();
  const int step = bar->pageStep();
  int at = 0;
  for (auto _ : state) {
    at = (at + step) % std::max(1, bar->maximum());
    bar->setValue(at);
    edit.viewport()->repaint();
  }
}
void BM_RepaintWorkbench(benchmark::State& state) {
  auto win = Shared().Workbench();
  (void)win->EditFile(Shared().page);
  Scroll(state, *win->Editor());
}
void BM_RepaintPlainEdit(benchmark::State& state) {
  QPlainTextEdit edit;
  LikeTheWorkbench(edit);
  edit.setPlainText(PageText());
  edit.show();
  QApplication::processEvents();
  Scroll(state, edit);
}

// Where a key goes: in the text of a cell, inside a tag's name, or in text with a "<" typed.
enum class Spot { Text, Tag, OpenBracket };

// A key typed and taken back again in the middle of the page, each followed by a repaint of the
// view; the time per key is the time of an iteration over two.
void Type(benchmark::State& state, QPlainTextEdit& edit, Spot spot, bool repaint = true) {
  const QString page = edit.toPlainText();
  const QString marker = spot == Spot::Tag ? QStringLiteral("<TD WIDTH") : QStringLiteral(" with some");
  const int at = static_cast<int>(page.indexOf(marker, page.size() / 2)) + (spot == Spot::Tag ? 2 : 0);
  QTextCursor middle(edit.document());
  middle.setPosition(at);
  edit.setTextCursor(middle);
  edit.ensureCursorVisible();
  const Qt::Key key = spot == Spot::OpenBracket ? Qt::Key_Less : Qt::Key_A;
  const QString typed = spot == Spot::OpenBracket ? QStringLiteral("<") : QStringLiteral("a");
  for (auto _ : state) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
    QApplication::sendEvent(&edit, &press);
    if (repaint) edit.viewport()->repaint();
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(&edit, &back);
    if (repaint) edit.viewport()->repaint();
  }
}
void TypeWorkbench(benchmark::State& state, Spot spot, bool repaint = true) {
  auto win = Shared().Workbench();
  (void)win->EditFile(Shared().page);
  Type(state, *win->Editor(), spot, repaint);
}
void TypePlainEdit(benchmark::State& state, Spot spot, bool repaint = true) {
  QPlainTextEdit edit;
  LikeTheWorkbench(edit);
  edit.setPlainText(PageText());
  edit.show();
  QApplication::processEvents();
  Type(state, edit, spot, repaint);
}
void BM_TypeWorkbench(benchmark::State& state) { TypeWorkbench(state, Spot::Text); }
void BM_TypePlainEdit(benchmark::State& state) { TypePlainEdit(state, Spot::Text); }
void BM_TypeInTagWorkbench(benchmark::State& state) { TypeWorkbench(state, Spot::Tag); }
void BM_TypeInTagPlainEdit(benchmark::State& state) { TypePlainEdit(state, Spot::Tag); }
void BM_TypeBracketWorkbench(benchmark::State& state) { TypeWorkbench(state, Spot::OpenBracket); }
void BM_TypeBracketPlainEdit(benchmark::State& state) { TypePlainEdit(state, Spot::OpenBracket); }
// The keys alone, without the repaints: the editing, recolouring and status work of a key.
void BM_KeysWorkbench(benchmark::State& state) { TypeWorkbench(state, Spot::Text, false); }
void BM_KeysPlainEdit(benchmark::State& state) { TypePlainEdit(state, Spot::Text, false); }

// Colourise over the whole page, against the peer laying the same text out again.
void BM_ColorizeWorkbench(benchmark::State& state) {
  auto win = Shared().Workbench();
  (void)win->EditFile(Shared().page);
  for (auto _ : state) win->Colorize();
}
void BM_ColorizePlainEdit(benchmark::State& state) {
  QPlainTextEdit edit;
  LikeTheWorkbench(edit);
  edit.setPlainText(PageText());
  edit.show();
  QApplication::processEvents();
  for (auto _ : state) {
    edit.document()->markContentsDirty(0, edit.document()->characterCount());
    edit.viewport()->repaint();
  }
}

BENCHMARK(BM_OpenWorkbench)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenPlainEdit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RepaintWorkbench)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepaintPlainEdit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TypeWorkbench)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TypePlainEdit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TypeInTagWorkbench)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TypeInTagPlainEdit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TypeBracketWorkbench)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TypeBracketPlainEdit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KeysWorkbench)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KeysPlainEdit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColorizeWorkbench)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ColorizePlainEdit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The console report, keeping each run's time per iteration for the ratios.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        ms[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform's notes on every shown window would drown the report.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtWarningMsg && type != QtInfoMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
  });
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nWorkbench against the plain editor of the same run (time per iteration; ratio peer / workbench,\n"
              "above 1: the workbench is faster):\n");
  for (const char* pair : {"Open", "Repaint", "Type", "TypeInTag", "TypeBracket", "Keys", "Colorize"}) {
    const auto ours = reporter.ms.find(std::string("BM_") + pair + "Workbench");
    const auto peer = reporter.ms.find(std::string("BM_") + pair + "PlainEdit");
    if (ours == reporter.ms.end() || peer == reporter.ms.end()) continue;
    std::printf("  %-12s %9.3f ms against %9.3f ms: ratio %.2f", pair, ours->second, peer->second,
                peer->second / ours->second);
    if (std::string(pair).rfind("Type", 0) == 0 || std::string(pair) == "Keys") std::printf("  (%.3f ms per key)", ours->second / 2);
    std::printf("\n");
  }
  benchmark::Shutdown();
  return 0;
}

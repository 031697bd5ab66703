// The HTML workbench on a 5 MB page: opening it (file read, conversion, layout), one repaint
// after a scroll by a page, and one typed character in the middle of the page (with the
// modified check and the caret's tag test).  The peer in the same run is a bare
// QPlainTextEdit given the same text, the same scrolls and the same key presses.
//
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen ./bench_workbench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <filesystem>
#include <memory>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Prompter.h"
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

class SilentPrompter final : public core::Prompter {
 public:
  core::Answer AskYesNo(std::string_view, std::string_view, core::MessageKind) override { return core::Answer::No; }
  core::Answer AskYesNoCancel(std::string_view, std::string_view, core::MessageKind) override { return core::Answer::No; }
  void Tell(std::string_view, std::string_view, core::MessageKind) override {}
  std::optional<std::string> ChooseOpenFile(const core::FileRequest&) override { return std::nullopt; }
  std::optional<std::string> ChooseSaveFile(const core::FileRequest&) override { return std::nullopt; }
};

struct Fixture {
  std::string folder = (std::filesystem::temp_directory_path() / "corvina-bench-workbench").string();
  std::string page = folder + "/page.htm";
  core::SettingsStore store{folder + "/corvina.ini"};
  core::Settings settings{store};
  core::Document doc;
  SilentPrompter prompter;
  text::EntityTable entities;
  design::ui::DialogServices dialogs{doc, settings, prompter};
  Fixture() {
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
  edit.resize(900, 640);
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
  edit.resize(900, 640);
  edit.setPlainText(PageText());
  edit.show();
  QApplication::processEvents();
  Scroll(state, edit);
}

// A letter typed and taken back again in the middle of the page, then the view repainted.
void Type(benchmark::State& state, QPlainTextEdit& edit) {
  QTextCursor middle(edit.document());
  middle.setPosition(edit.document()->characterCount() / 2);
  edit.setTextCursor(middle);
  edit.ensureCursorVisible();
  for (auto _ : state) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&edit, &press);
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(&edit, &back);
    edit.viewport()->repaint();
  }
}
void BM_TypeWorkbench(benchmark::State& state) {
  auto win = Shared().Workbench();
  (void)win->EditFile(Shared().page);
  Type(state, *win->Editor());
}
void BM_TypePlainEdit(benchmark::State& state) {
  QPlainTextEdit edit;
  edit.resize(900, 640);
  edit.setPlainText(PageText());
  edit.show();
  QApplication::processEvents();
  Type(state, edit);
}

BENCHMARK(BM_OpenWorkbench)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenPlainEdit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RepaintWorkbench)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepaintPlainEdit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TypeWorkbench)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TypePlainEdit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

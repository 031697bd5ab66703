// Repainting the whole design canvas of a full page (192 areas of every kind: rich and custom
// text, transparent text over a tiled background, a bitmap and a single-frame GIF, rules, embedded
// objects, every form element, targets, borders and shadows, grid and width marks) against the
// frame budget of a 60 Hz screen, 16.7 ms.  The same run repaints the empty page as a peer, and
// times the first repaint, which builds every cache.
//
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen ./bench_design

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Document.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "design/DesignState.h"
#include "design/ui/Canvas.h"
#include "images/ImageFile.h"

namespace {

using namespace corvina;

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

struct Kind {
  uint8_t kind, subKind;
  std::string payload;
};

std::vector<Kind> Kinds(const std::string& folder) {
  const std::string rich =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}\\f0\\fs24 Formatted \\b text\\b0  in "
      "\\f1\\i a box\\i0\\par\\f0 with a second line\\par}";
  return {
      {core::KindText, core::SubFormatted, rich},
      {core::KindText, core::SubCustomHTML, "<B>Custom</B> HTML with <A href=\"x.htm\">a link</A>"},
      {core::KindImage, 0, folder + "/photo.bmp|A picture"},
      {core::KindRule, 0, ""},
      {core::KindEmbed, 3, folder + "/sound.mid|Your browser cannot play sounds"},
      {core::KindForm, core::FormRadio, "Choice|group|1||BIXX0000FF3Arial"},
      {core::KindForm, core::FormEntry, "|name|Ann|"},
      {core::KindForm, core::FormButton, "Send|go||"},
      {core::KindForm, core::FormMultiLine, "|notes|Some text|"},
      {core::KindForm, core::FormSelect, "One\r\nTwo\r\nThree|sel|"},
      {core::KindForm, core::FormCheck, "Tick|c|on||"},
      {core::KindTarget, 0, "#ANCHOR"},
      {core::KindText, core::SubBulleted, rich},
      {core::KindImage, 0, folder + "/anim.gif|Animated"},
      {core::KindText, core::SubFormatted, rich},  // made transparent below
      {core::KindImage, 0, ""},                    // a placeholder
  };
}

void WritePictures(const std::string& folder) {
  images::Image photo = images::Image::Create(320, 240);
  for (int y = 0; y < photo.height; ++y)
    for (int x = 0; x < photo.width; ++x)
      photo.SetPixel(x, y, core::RGB(static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y)));
  (void)images::WriteImageFile(folder + "/photo.bmp", photo);
  images::Image tile = images::Image::Create(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) tile.SetPixel(x, y, ((x / 8 + y / 8) % 2) ? core::RGB(230, 230, 250) : core::RGB(250, 250, 230));
  (void)images::WriteImageFile(folder + "/tile.bmp", tile);
  images::Image gif = images::Image::Create(40, 40, images::PixelFormat::Bgr24, core::RGB(200, 40, 40));
  (void)images::WriteImageFile(folder + "/anim.gif", gif);
}

class Page {
 public:
  explicit Page(bool withAreas) : m_folder((std::filesystem::temp_directory_path() / "corvina-design-bench").string()) {
    std::filesystem::create_directories(m_folder);
    WritePictures(m_folder);
    m_store = std::make_unique<core::SettingsStore>(m_folder + "/corvina.ini");
    m_settings = std::make_unique<core::Settings>(*m_store);
    (void)m_settings->SetGrid(true);
    m_doc.SetPageSize(1024, 1620);
    if (withAreas) Fill();
    m_canvas = new design::ui::Canvas(m_design, *m_settings, m_prompter);
    m_area.setWidget(m_canvas);
    m_area.resize(1040, 1660);
    m_area.show();
    QApplication::processEvents();
  }

  design::ui::Canvas& Canvas() { return *m_canvas; }
  /// The document read in again: the canvas drops every companion and cache.
  void Reload() {
    m_doc.ReplaceContents(m_doc.Contents());
  }

 private:
  void Fill() {
    const std::vector<Kind> kinds = Kinds(m_folder);
    m_doc.SetBackgroundImage(m_folder + "/tile.bmp");
    for (int n = 0; n < core::MaxAreas; ++n) {
      const Kind& k = kinds[static_cast<size_t>(n) % kinds.size()];
      const int row = n / 12, column = n % 12;
      const core::Rect r{12 + column * 84, 20 + row * 100, 84 + column * 84, 96 + row * 100};
      const auto added = m_doc.AddArea(r, k.kind, k.subKind);
      if (!added) continue;
      m_doc.SetAreaPayload(*added, k.payload);
      if (n % kinds.size() == 14) m_doc.SetTransparent(*added, core::KindText, true);
      if (n % 5 == 0) m_doc.ModifyArea(*added, [](core::area& a) { a.SetEffects(core::RGB(0, 0, 128), 4); });
      if (n % 7 == 0) m_design.SetSelected(*added, true);
    }
  }

  std::string m_folder;
  std::unique_ptr<core::SettingsStore> m_store;
  std::unique_ptr<core::Settings> m_settings;
  core::ScriptedPrompter m_prompter;
  core::Document m_doc;
  design::DesignState m_design{m_doc};
  QScrollArea m_area;
  design::ui::Canvas* m_canvas = nullptr;
};

using Clock = std::chrono::steady_clock;

// The mean time of one repaint next to the frame budget, measured in the same run.
void Report(benchmark::State& state, Clock::duration painting) {
  const double frameMs = std::chrono::duration<double, std::milli>(painting).count() /
                         static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["frame_ms"] = frameMs;
  state.counters["budget_ms"] = kFrameBudgetMs;
  state.counters["of_budget"] = frameMs / kFrameBudgetMs;
}

// One repaint of the whole canvas, timed.
Clock::duration Repaint(design::ui::Canvas& canvas) {
  const auto t0 = Clock::now();
  canvas.repaint();
  return Clock::now() - t0;
}

// The steady state: every cache built, the whole canvas repainted (areas, companion controls
// and bounding boxes included), as a full expose of the window does.
void BM_RepaintFullPage(benchmark::State& state) {
  Page page(true);
  page.Canvas().repaint();
  Clock::duration painting{};
  for (auto _ : state) painting += Repaint(page.Canvas());
  Report(state, painting);
}
BENCHMARK(BM_RepaintFullPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: the same canvas without areas (background tiles, grid dots and width marks only).
void BM_RepaintEmptyPage(benchmark::State& state) {
  Page page(false);
  page.Canvas().repaint();
  Clock::duration painting{};
  for (auto _ : state) painting += Repaint(page.Canvas());
  Report(state, painting);
}
BENCHMARK(BM_RepaintEmptyPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first repaint after loading: every text laid out and rendered, every picture decoded,
// every control made again.
void BM_FirstPaintFullPage(benchmark::State& state) {
  Page page(true);
  Clock::duration painting{};
  for (auto _ : state) {
    state.PauseTiming();
    page.Reload();
    state.ResumeTiming();
    painting += Repaint(page.Canvas());
  }
  Report(state, painting);
}
BENCHMARK(BM_FirstPaintFullPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// A page of 192 formatted text areas generated with the real font metrics (the areas
// analysed again, as after loading, then laid out line by line), against Chromium loading and
// laying out the very page that was generated, measured in the same run.  Chromium's figure is
// its own clock from the start of navigation to the end of the first layout, taken inside the
// page, so its start-up is not counted.
//
// Needs chromium (CORVINA_BENCH_CHROMIUM names another binary); runs on the offscreen platform.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/StatusSink.h"
#include "generate/PageOptions.h"
#include "generate/PageWriter.h"
#include "generate/TextEmitter.h"
#include "platform/Cp1252.h"
#include "platform/QtTextMeasurer.h"
#include "text/EntityTable.h"

namespace {

using namespace corvina;

// Three faces, three sizes, bold and italic runs, and paragraphs long enough to wrap.
std::string AreaText(int n) {
  static const char* words[] = {"layout", "table", "cell", "font", "metrics", "page", "browser", "wrap",
                                "paragraph", "width", "character", "design", "line", "measure", "area"};
  std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}{\\f2 Courier New;}}";
  for (int p = 0; p < 3; ++p) {
    rtf += "\\f" + std::to_string((n + p) % 3) + "\\fs" + std::to_string(20 + 4 * ((n + p) % 3)) + " ";
    for (int w = 0; w < 14; ++w) {
      if (w == 4) rtf += "\\b ";
      if (w == 7) rtf += "\\b0\\i ";
      if (w == 10) rtf += "\\i0 ";
      rtf += words[(n * 7 + p * 5 + w) % std::size(words)];
      rtf += ' ';
    }
    rtf += "\\par ";
  }
  return rtf + "}";
}

void FillTextPage(core::Document& doc) {
  for (int n = 0; n < core::MaxAreas; ++n) {
    const int row = n / 8, column = n % 8;
    const core::Rect r{10 + column * 250, 10 + row * 130, 250 + column * 250, 130 + row * 130};
    const int a = *doc.AddArea(r, core::KindText, core::SubFormatted);
    doc.SetAreaPayload(a, AreaText(n));
  }
}

// The measurer as it was before metrics were kept per font: a new font and metrics object for
// every question.  Measured beside the kept one to show what keeping them saves.
class FreshMetricsMeasurer final : public core::TextMeasurer {
 public:
  core::TextExtent Measure(std::string_view text, const core::FontSpec& spec) const override {
    const QFontMetrics metrics(platform::FontFor(spec));
    return {metrics.horizontalAdvance(platform::FromCp1252(text)), metrics.height()};
  }
  int FontHeight(const core::FontSpec& spec) const override { return QFontMetrics(platform::FontFor(spec)).height(); }
};

template <class Measurer>
struct Run {
  core::Document doc;
  Measurer measurer;
  generate::PageOptions options;
  generate::TextEmitter emitter{measurer, text::CharacterEntities()};
  Run() {
    FillTextPage(doc);
    const std::string folder = std::filesystem::temp_directory_path().string();
    doc.SetDocumentFileName(folder + "/corvina-text-page.cvd");
    options.Measurer = &measurer;
    options.Paths.DocumentFileName = doc.DocumentFileName();
    options.Paths.CurrentFolder = folder;
  }

  // `analyse`: every text area is analysed again first, as after loading the document.
  std::string Page(bool analyse = true) {
    if (analyse)
      for (int n = 1; n <= doc.AreaCount(); ++n) doc.Runtime(n).FormatStale = true;
    core::NullStatusSink status;
    generate::GenerationState state;
    auto page = generate::GeneratePage(doc, options, &emitter, status, state);
    if (!page) {
      std::fprintf(stderr, "generation failed: %s\n", page.error().Message().c_str());
      std::abort();
    }
    return *page;
  }
};

double g_ours = 0, g_analysed = 0, g_fresh = 0, g_chromium = 0;

template <class Measurer>
void TimePages(benchmark::State& state, bool analyse, double& seconds) {
  Run<Measurer> run;
  run.Page();  // fonts found and areas analysed once before timing
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(run.Page(analyse).size());
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  seconds = total / static_cast<double>(state.iterations());
}

void BM_GenerateTextPage_Corvina(benchmark::State& s) { TimePages<platform::QtTextMeasurer>(s, true, g_ours); }
void BM_GenerateAnalysedPage_Corvina(benchmark::State& s) { TimePages<platform::QtTextMeasurer>(s, false, g_analysed); }
void BM_GenerateTextPage_FreshMetrics(benchmark::State& s) { TimePages<FreshMetricsMeasurer>(s, true, g_fresh); }

std::string Chromium() {
  if (const char* v = std::getenv("CORVINA_BENCH_CHROMIUM"); v && *v) return v;
  for (const char* c : {"/usr/bin/chromium", "/usr/bin/chromium-browser", "/usr/bin/google-chrome"})
    if (::access(c, X_OK) == 0) return c;
  return {};
}

// The generated page with a script at its end that forces the layout and writes the time
// since navigation started into the title, which --dump-dom prints.
std::filesystem::path TimedPage() {
  static const std::filesystem::path file = [] {
    Run<platform::QtTextMeasurer> run;
    std::string page = run.Page();
    const std::string probe =
        "<SCRIPT>document.body.getBoundingClientRect();document.title='layout-ms='+performance.now();</SCRIPT>";
    const size_t end = page.rfind("</BODY>");
    page.insert(end == std::string::npos ? page.size() : end, probe);
    auto path = std::filesystem::temp_directory_path() / ("corvina-text-page-" + std::to_string(::getpid()) + ".htm");
    if (!core::WriteFileAtomic(path.string(), page)) std::abort();
    return path;
  }();
  return file;
}

void BM_LoadAndLayout_Chromium(benchmark::State& state) {
  const std::string chromium = Chromium();
  if (chromium.empty()) {
    state.SkipWithError("chromium not installed");
    return;
  }
  const std::string url = "file://" + TimedPage().string();
  std::vector<double> times;
  for (auto _ : state) {
    QProcess p;
    p.start(QString::fromStdString(chromium), {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                               "--user-data-dir=/tmp/corvina-bench-chromium", "--dump-dom",
                                               QString::fromStdString(url)});
    p.waitForFinished(60000);
    const std::string out = p.readAllStandardOutput().toStdString();
    const size_t at = out.find("layout-ms=");
    if (at == std::string::npos) {
      state.SkipWithError("chromium gave no timing");
      return;
    }
    times.push_back(std::atof(out.c_str() + at + 10) / 1000.0);
  }
  std::sort(times.begin(), times.end());
  g_chromium = times[times.size() / 2];  // the median: the browser's clock has start-up noise
  state.counters["median_ms"] = g_chromium * 1000.0;
}

BENCHMARK(BM_GenerateTextPage_Corvina)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_GenerateAnalysedPage_Corvina)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_GenerateTextPage_FreshMetrics)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_LoadAndLayout_Chromium)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_ours > 0 && g_chromium > 0) {
    std::printf("\n192 text areas, chromium load and layout %.2f ms (median of its own clock)\n", g_chromium * 1e3);
    std::printf("  page with its areas analysed (as after loading): corvina %.2f ms, corvina/chromium %.3f\n",
                g_ours * 1e3, g_ours / g_chromium);
    std::printf("  page of areas already analysed:                  corvina %.2f ms, corvina/chromium %.3f\n",
                g_analysed * 1e3, g_analysed / g_chromium);
    if (g_fresh > 0)
      std::printf("  with a new metrics object per question:          corvina %.2f ms, corvina/chromium %.3f\n",
                  g_fresh * 1e3, g_fresh / g_chromium);
  }
  std::error_code ec;
  std::filesystem::remove(TimedPage(), ec);
  return 0;
}

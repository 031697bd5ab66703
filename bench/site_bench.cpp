// A 500-page project generated on 1, 2, 4 and 8 workers through the site build's pool, in
// memory: each job decodes its document, analyses its text with the real font metrics (one
// measurer per worker), cuts the grid and writes the page's HTML into a string.  The file
// system is left out here (bench/site_build.sh times the whole command with its writes), so
// the figures show how the work itself spreads over the cores.  Beside it, the writes alone:
// the 500 pages written into one folder as a project build writes them, on as many workers.
// Prints the speedup over one worker, measured in the same run.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/StatusSink.h"
#include "generate/LayoutGrid.h"
#include "generate/PageOptions.h"
#include "generate/PageWriter.h"
#include "generate/TextEmitter.h"
#include "platform/QtTextMeasurer.h"
#include "project/PageBatch.h"
#include "project/SiteBuild.h"
#include "core/ThreadPool.h"
#include "text/EntityTable.h"

using namespace corvina;

namespace {

constexpr int kPages = 500;

struct Sample {
  std::string welcome, about;
};
const Sample& Documents() {
  static const Sample s{*core::ReadFile(std::string(CORVINA_SOURCE_DATA_DIR) + "/samples/welcome.cvd"),
                        *core::ReadFile(std::string(CORVINA_SOURCE_DATA_DIR) + "/samples/about.cvd")};
  return s;
}

project::Project SiteOf500() {
  project::Project p;
  p.Folder = "/in-memory/";
  for (int i = 0; i < kPages; ++i) p.Members.push_back({"page" + std::to_string(i) + ".cvd", {}});
  return p;
}

// One worker's measurer and emitter: Qt's metrics, or fixed widths to show the work without
// Qt's font layer.
struct Worker {
  explicit Worker(bool fixed) {
    if (fixed)
      measurer = std::make_unique<core::FixedWidthMeasurer>(7);
    else
      measurer = std::make_unique<platform::QtTextMeasurer>();
    emitter = std::make_unique<generate::TextEmitter>(*measurer, text::CharacterEntities());
    emitter->SetThreads(1);  // as in a site build: the pages, not their areas, are spread over the workers
  }
  std::unique_ptr<core::TextMeasurer> measurer;
  std::unique_ptr<generate::TextEmitter> emitter;
};

std::atomic<size_t> g_bytes{0};

core::Result<std::string> Generate(const std::string& path, Worker& w) {
  const bool even = (path[path.size() - 5] - '0') % 2 == 0;  // the last digit of "pageN.cvd"
  auto data = core::DecodeDocument(even ? Documents().welcome : Documents().about);
  if (!data) return data.error();
  core::Document doc;
  doc.ReplaceContents(std::move(data->Contents));
  doc.SetDocumentFileName(path);
  for (int n = 1; n <= doc.AreaCount(); ++n) doc.Runtime(n).FormatStale = true;
  generate::PageOptions options;
  options.Measurer = w.measurer.get();
  options.Paths.DocumentFileName = path;
  options.Paths.CurrentFolder = "/in-memory";
  core::NullStatusSink status;
  generate::GenerationState state;
  generate::AnalyseTextAreas(doc, w.emitter.get(), status, state);
  const generate::LayoutGrid grid = generate::BuildLayoutGrid(generate::WorkingAreas(doc), generate::LayoutInputFor(doc, options));
  const std::string html = generate::WritePageHTML(doc, grid, options, w.emitter.get());
  g_bytes += html.size();
  return path;
}

std::map<int, double> g_seconds[3];
constexpr int kWrites = 2;

void BM_Site500(benchmark::State& state, bool fixed) {
  const unsigned threads = static_cast<unsigned>(state.range(0));
  const project::Project site = SiteOf500();
  std::vector<std::unique_ptr<Worker>> workers;
  for (unsigned i = 0; i < threads; ++i) workers.push_back(std::make_unique<Worker>(fixed));
  double total = 0;
  int runs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto outcomes = project::GenerateSite(site, threads, [&](const std::string& p, unsigned worker) {
      return Generate(p, *workers[worker]);
    });
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
    for (const auto& o : outcomes)
      if (!o.ok()) state.SkipWithError(o.error.c_str());
  }
  g_seconds[fixed][static_cast<int>(threads)] = total / std::max(1, runs);
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(kPages) * runs, benchmark::Counter::kIsRate);
}
void BM_Site500_QtMetrics(benchmark::State& state) { BM_Site500(state, false); }
void BM_Site500_FixedWidths(benchmark::State& state) { BM_Site500(state, true); }
// The pages written, with the sizes of the sample site's two pages, replacing those of the
// last run as a build replaces them.
void BM_Site500_Writes(benchmark::State& state) {
  const unsigned threads = static_cast<unsigned>(state.range(0));
  char folderTemplate[] = "/tmp/corvina-site-bench-XXXXXX";
  if (!::mkdtemp(folderTemplate)) return state.SkipWithError("no temporary folder");
  const std::string folder = std::string(folderTemplate) + "/";
  const std::string pages[2] = {std::string(9000, 'w'), std::string(6000, 'a')};
  double total = 0;
  int runs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    project::PageBatch batch(threads);
    core::ParallelFor(kPages, threads, [&](size_t i, unsigned worker) {
      if (auto added = batch.Add(worker, i, folder + "page" + std::to_string(i) + ".htm", pages[i % 2]); !added)
        state.SkipWithError(added.error().Message().c_str());
    });
    if (!batch.Finish().empty()) state.SkipWithError("a page was not written");
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
  }
  for (int i = 0; i < kPages; ++i) (void)core::RemoveFile(folder + "page" + std::to_string(i) + ".htm");
  ::rmdir(folderTemplate);
  g_seconds[kWrites][static_cast<int>(threads)] = total / std::max(1, runs);
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(kPages) * runs, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Site500_QtMetrics)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Site500_FixedWidths)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Site500_Writes)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const char* what[3] = {"in memory, Qt font metrics", "in memory, fixed-width metrics (no Qt font layer)",
                         "written into one folder, nothing generated"};
  for (int kind = 0; kind < 3; ++kind) {
    auto& times = g_seconds[kind];
    if (!times.count(1)) continue;
    std::printf("\n%d pages %s, %u cores:\n", kPages, what[kind], core::HardwareThreads());
    for (const auto& [threads, seconds] : times)
      std::printf("  %d worker(s): %8.1f ms  speedup %5.2f x  (%.2f x per worker)\n", threads, seconds * 1e3,
                  times[1] / seconds, times[1] / seconds / threads);
  }
  return 0;
}

// Generating the page of a full document (192 areas of every kind, its text areas analysed
// and laid out) against loading the same document from its file, measured in the same run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/StatusSink.h"
#include "core/TextMeasurer.h"
#include "generate/LayoutGrid.h"
#include "generate/PageOptions.h"
#include "generate/PageWriter.h"
#include "generate/TextEmitter.h"
#include "text/EntityTable.h"

namespace {

using namespace corvina;

// Builds one document in a scratch folder, then times reading it back and the stages of turning it
// into a page. The fixture fills the document from the table of kinds, encodes it and writes it to
// disk once. Each benchmark then gets its own copy through the fixture's load, so what one run
// changes in a document does not reach the next. The loading benchmark repeats that load, while
// the generating ones load once before their loop and repeat only the generation, the grid or the
// page text. Any failure aborts the program, so no timing comes from a half-done step.
struct Kind {
  uint8_t kind, subKind;
  const char* payload;
};

// Every kind of area, with payloads that exercise links, scripts, options and labels.
const Kind kKinds[] = {
    {core::KindText, core::SubCustomHTML, "<B>Custom</B> HTML with <A href=\"x.htm\">a link</A>"},
    {core::KindText, core::SubFormatted,
     "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 Formatted \\b text\\b0  in a box\\par}"},
    {core::KindImage, 0, "img/picture.gif|A picture|img/low.gif|#map|pic"},
    {core::KindRule, 0, ""},
    {core::KindEmbed, 3, "media/sound.mid|Your browser cannot play sounds"},
    {core::KindForm, core::FormRadio, "Choice|group|1|onClick=\"pick()\"|BIXX0000FF3Arial"},
    {core::KindForm, core::FormEntry, "|name|Ann|onBlur=\"check()\""},
    {core::KindForm, core::FormButton, "Send|go||"},
    {core::KindForm, core::FormMultiLine, "|notes|Some text|"},
    {core::KindForm, core::FormSelect, "One\r\nTwo\r\nThree|sel|onChange=\"f()\""},
    {core::KindForm, core::FormCheck, "Tick|c|on||"},
    {core::KindTarget, 0, "#ANCHOR"},
};

class Fixture {
 public:
  Fixture() : m_dir(std::filesystem::temp_directory_path() / "corvina-generate-bench") {
    std::filesystem::create_directories(m_dir);
    m_docPath = (m_dir / "page.cvd").string();
    core::Document doc;
    for (int n = 0; n < core::MaxAreas; ++n) {
      // The table has twelve entries and is walked round and round: n = 14 takes entry 2, the
      // image, so neighbouring areas differ in kind.
      const Kind& k = kKinds[n % std::size(kKinds)];
      // Sixteen areas to a row. For n = 17, row and column are both 1 and the rectangle is 59, 61,
      // 96, 90. Only the first two coordinates are staggered, by at most 2 and 3 pixels, which
      // leaves neighbours at least 10 pixels apart.
      const int row = n / 16, column = n % 16;
      // Staggered by a few pixels so that rows and columns do not all line up.
      const core::Rect r{10 + column * 48 + row % 3, 20 + row * 40 + column % 4, 48 + column * 48, 50 + row * 40};
      // The result is dereferenced unchecked, so the loop must stay within the number of areas a
      // document accepts.
      const int a = *doc.AddArea(r, k.kind, k.subKind);
      doc.SetAreaPayload(a, k.payload);
      if (n % 5 == 0) doc.MutableArea(a).SetEffects(core::RGB(255, 0, 0), 2 + n % 5);
      if (k.kind == core::KindImage) (void)doc.AddLink(a, 0, 0, "next.htm", "", "_top", 0, 0);
    }
    doc.SetFormDetails("POST|http://example.com/cgi|form|");
    if (!core::WriteFileAtomic(m_docPath, core::EncodeDocument(doc.Contents()))) std::abort();
  }
  ~Fixture() { std::filesystem::remove_all(m_dir); }

  void Load(core::Document& doc) {
    // The settings file is looked for in the scratch folder, which keeps a user's own settings out
    // of the measurement.
    core::SettingsStore store((m_dir / "corvina.ini").string());
    core::Settings settings(store);
    core::ScriptedPrompter prompter;
    core::NullStatusSink status;
    core::FileContext ctx{prompter, status, settings};
    if (core::LoadDocument(doc, m_docPath, ctx, false).outcome != core::LoadOutcome::Loaded) std::abort();
  }
  const std::string& DocPath() const { return m_docPath; }

 private:
  std::filesystem::path m_dir;
  std::string m_docPath;
};

// Built on the first call and shared by all benchmarks; its destructor removes the folder when the
// program exits.
Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void BM_LoadDocument(benchmark::State& state) {
  for (auto _ : state) {
    // A new document each time, so every pass loads into an empty one; its construction and
    // destruction are timed too.
    core::Document doc;
    TheFixture().Load(doc);
    benchmark::DoNotOptimize(doc.AreaCount());
  }
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMicrosecond);

void BM_GeneratePage(benchmark::State& state) {
  core::Document doc;
  TheFixture().Load(doc);
  const core::FixedWidthMeasurer measurer;
  generate::PageOptions options;
  // Only the address is kept, so the measurer has to outlive the options.
  options.Measurer = &measurer;
  options.Paths.DocumentFileName = doc.DocumentFileName();
  options.Paths.CurrentFolder = core::ExtractFilePath(doc.DocumentFileName());
  core::NullStatusSink status;
  generate::TextEmitter emitter(measurer, text::CharacterEntities());
  for (auto _ : state) {
    // As after loading: every text area is analysed again.
    for (int n = 1; n <= doc.AreaCount(); ++n) doc.Runtime(n).FormatStale = true;
    // Fresh for each pass, so nothing recorded by the previous generation carries over.
    generate::GenerationState run;
    auto page = generate::GeneratePage(doc, options, &emitter, status, run);
    if (!page) std::abort();
  }
}
BENCHMARK(BM_GeneratePage)->Unit(benchmark::kMicrosecond);

// The parts of a run: the grid alone and the page text without the file (text areas empty).
void BM_BuildLayoutGrid(benchmark::State& state) {
  core::Document doc;
  TheFixture().Load(doc);
  // Taken before the loop, so that only the building of the grid is timed.
  const generate::AreaTable areas = generate::WorkingAreas(doc);
  for (auto _ : state) benchmark::DoNotOptimize(generate::BuildLayoutGrid(areas, {}).RowCount);
}
BENCHMARK(BM_BuildLayoutGrid)->Unit(benchmark::kMicrosecond);

void BM_WritePageHTML(benchmark::State& state) {
  core::Document doc;
  TheFixture().Load(doc);
  const core::FixedWidthMeasurer measurer;
  generate::PageOptions options;
  options.Measurer = &measurer;
  const generate::AreaTable areas = generate::WorkingAreas(doc);
  const generate::LayoutGrid grid = generate::BuildLayoutGrid(areas, {});
  // The grid is reused from before the loop, and the null stands where an emitter would be passed.
  for (auto _ : state) benchmark::DoNotOptimize(generate::WritePageHTML(doc, grid, options, nullptr).size());
}
BENCHMARK(BM_WritePageHTML)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

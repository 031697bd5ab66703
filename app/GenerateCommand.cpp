// corvina generate [--threads N] FILE...: the page of each document, written beside it exactly
// as the Generate command writes it, with the options of the settings store.  A project file
// stands for all its members, which are generated in parallel (every core unless --threads).

#include <cstdio>
#include <memory>

#include "app/Commands.h"
#include "app/GenerateCommand.h"
#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/StatusSink.h"
#include "core/Strings.h"
#include "generate/PageOptions.h"
#include "generate/PageWriter.h"
#include "generate/TextEmitter.h"
#include "platform/QtTextMeasurer.h"
#include "project/Project.h"
#include "project/SiteBuild.h"
#include "core/ThreadPool.h"
#include "text/EntityTable.h"

namespace corvina::app {

namespace {

constexpr const char* kName = "generate";

// Loads the document as the program opens it; an empty text when it was loaded.  A damaged
// document is generated only when every area could be read, with a warning.
std::string Load(core::Document& doc, const std::string& path, core::FileContext& ctx) {
  if (auto bytes = core::ReadDocumentFile(path); !bytes) {
    if (bytes.error().code == core::ErrorCode::NotFound) return path + ": no such file";
    return core::RefusedDocumentText(bytes.error());
  }
  const core::LoadReport report = core::LoadDocument(doc, path, ctx, false);
  switch (report.outcome) {
    case core::LoadOutcome::Loaded: break;
    case core::LoadOutcome::HigherVersion: return path + ": created using a higher version of Corvina";
    case core::LoadOutcome::Project: return path + ": a project; generate its documents one by one";
    case core::LoadOutcome::Unreadable:
    case core::LoadOutcome::NotADocument:
    case core::LoadOutcome::Nothing: return path + ": not a Corvina document";
  }
  if (core::EqualsIgnoreCase(core::ExtractFileExt(path), ".cvt"))
    return path + ": a template has no page of its own; save it as a document first";
  if (!report.AllAreasRead())
    return path + ": damaged: only " + std::to_string(report.readAreas) + " of " + std::to_string(report.declaredAreas) +
           " areas could be read; no page was written";
  if (report.Damaged()) {
    PrintError(kName, path + ": damaged: all areas could be read, but not all of its links or list styles");
    doc.SetDocumentFileName(path);  // the page is written beside it all the same
  }
  return {};
}

// Says which text areas lose lines because the text does not fit them.
void WarnOfCutText(const core::Document& doc, const std::string& path, const core::TextMeasurer& measurer) {
  for (int n = 1; n <= doc.AreaCount(); ++n)
    if (const int cut = generate::CutLineCount(doc, n, measurer); cut > 0)
      PrintError(kName, "warning: " + path + ": " + generate::TextCutWarning(n, cut));
}

// Generates one document with its own prompter and status and writes its page; the settings
// and the measurer are the caller's.
core::Result<std::string> GenerateDocument(const std::string& argument, core::Settings& settings,
                                           const core::TextMeasurer& measurer) {
  const std::string path = core::LocalAbsolutePath(argument, core::CurrentFolder());
  core::ScriptedPrompter prompter;  // no questions without windows: every one is answered No
  core::NullStatusSink status;
  core::FileContext ctx{prompter, status, settings};
  core::Document doc;
  if (const std::string failure = Load(doc, path, ctx); !failure.empty())
    return core::MakeError(core::ErrorCode::BadFormat, {}, failure);
  const generate::PageOptions options =
      generate::ReadPageOptions(settings, doc.DocumentFileName(), core::CurrentFolder(), measurer);
  // Text areas are written by the rich-text library, characters through the entity table.
  generate::TextEmitter emitter(measurer, text::CharacterEntities(), settings.DefaultTextSize());
  generate::GenerationState state;
  auto written = generate::GeneratePage(doc, options, &emitter, status, state);
  if (!written) return written.error();
  WarnOfCutText(doc, path, measurer);
  return *written;
}

// The same page for a project build, which writes the pages of all its members together:
// the steps of GeneratePage but the last.
core::Result<project::GeneratedPage> BuildPage(const std::string& argument, core::Settings& settings,
                                               const core::TextMeasurer& measurer) {
  const std::string path = core::LocalAbsolutePath(argument, core::CurrentFolder());
  core::ScriptedPrompter prompter;
  core::NullStatusSink status;
  core::FileContext ctx{prompter, status, settings};
  core::Document doc;
  if (const std::string failure = Load(doc, path, ctx); !failure.empty())
    return core::MakeError(core::ErrorCode::BadFormat, {}, failure);
  project::GeneratedPage page{generate::HtmlFileNameFor(doc.DocumentFileName()), {}};
  if (page.file.empty()) return core::MakeError(core::ErrorCode::InvalidArgument, path, "The document has no name yet; save it first.");
  const generate::PageOptions options =
      generate::ReadPageOptions(settings, doc.DocumentFileName(), core::CurrentFolder(), measurer);
  generate::TextEmitter emitter(measurer, text::CharacterEntities(), settings.DefaultTextSize());
  emitter.SetThreads(1);  // the build spreads its pages over the threads it was given
  generate::GenerationState state;
  generate::AnalyseTextAreas(doc, &emitter, status, state);
  const generate::LayoutGrid grid =
      generate::BuildLayoutGrid(generate::WorkingAreas(doc), generate::LayoutInputFor(doc, options));
  page.html = generate::WritePageHTML(doc, grid, options, &emitter);
  WarnOfCutText(doc, path, measurer);
  return page;
}

// What each worker of a project build keeps for itself: the settings store reads its file
// again when it changed and the measurer keeps the metrics of the fonts it was asked for, so
// neither is shared between threads.
struct Worker {
  core::SettingsStore store{core::SettingsStore::DefaultPath()};
  core::Settings settings{store};
  platform::QtTextMeasurer measurer;
};

int GenerateProject(const std::string& path, unsigned threads) {
  const auto opened = OpenProjectArgument(kName, path);
  if (!opened) return 1;
  const unsigned count = threads == 0 ? core::HardwareThreads() : threads;
  std::vector<std::unique_ptr<Worker>> workers;
  for (unsigned i = 0; i < count; ++i) workers.push_back(std::make_unique<Worker>());
  const auto outcomes = project::BuildSite(*opened, count, [&](const std::string& doc, unsigned worker) {
    Worker& w = *workers[worker];
    return BuildPage(doc, w.settings, w.measurer);
  });
  int status = 0;
  for (const auto& o : outcomes) {
    if (o.ok()) {
      std::printf("%s\n", o.page.c_str());
      continue;
    }
    PrintError(kName, o.error);
    status = 1;
  }
  return status;
}

int RunGenerate(const std::vector<std::string>& arguments) {
  std::vector<std::string> args = arguments;
  unsigned threads = 0;
  if (args.size() >= 2 && args[0] == "--threads") {
    const auto n = core::ParseInt32(args[1]);
    if (!n || *n < 1 || *n > 256) {
      PrintError(kName, "--threads wants a number from 1 to 256");
      return 2;
    }
    threads = static_cast<unsigned>(*n);
    args.erase(args.begin(), args.begin() + 2);
  }
  args = Operands(args);
  if (args.empty()) {
    PrintError(kName, "usage: corvina generate FILE... (--threads N first: the workers of a project build)");
    return 2;
  }
  core::SettingsStore store(core::SettingsStore::DefaultPath());
  // A page written with options the user did not choose is no page of theirs.
  if (auto readable = store.CheckReadable(); !readable) {
    PrintError(kName, readable.error().detail);
    return 1;
  }
  core::Settings settings(store);
  const platform::QtTextMeasurer measurer;
  if (const auto entities = text::BuildCharacterEntityTable(); !entities) PrintError(kName, entities.error().Message());
  int status = 0;
  for (const auto& path : args) {
    if (core::EqualsIgnoreCase(core::ExtractFileExt(path), project::kProjectExtension)) {
      if (GenerateProject(path, threads) != 0) status = 1;
      continue;
    }
    auto page = GenerateDocument(path, settings, measurer);
    if (page) {
      std::printf("%s\n", page->c_str());
      continue;
    }
    PrintError(kName, page.error().Message());
    status = 1;
  }
  return status;
}

const bool registered = RegisterCommand({kName, kGenerateUsage, kGenerateSummary, &RunGenerate, true});

}  // namespace
}  // namespace corvina::app

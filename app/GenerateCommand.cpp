// corvina generate FILE...: the page of each document, written beside it exactly as the
// Generate command writes it, with the options of the settings store.

#include <cstdio>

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

int GenerateOne(const std::string& argument, core::Settings& settings, const core::TextMeasurer& measurer) {
  const std::string path = core::LocalAbsolutePath(argument, core::CurrentFolder());
  core::ScriptedPrompter prompter;  // no questions without windows: every one is answered No
  core::NullStatusSink status;
  core::FileContext ctx{prompter, status, settings};
  core::Document doc;
  if (const std::string failure = Load(doc, path, ctx); !failure.empty()) {
    PrintError(kName, failure);
    return 1;
  }
  const generate::PageOptions options =
      generate::ReadPageOptions(settings, doc.DocumentFileName(), core::CurrentFolder(), measurer);
  // Text areas are written by the rich-text library, characters through the entity table.
  generate::TextEmitter emitter(measurer, text::CharacterEntities(), settings.DefaultTextSize());
  generate::GenerationState state;
  const auto written = generate::GeneratePage(doc, options, &emitter, status, state);
  if (!written) {
    PrintError(kName, written.error().Message());
    return 1;
  }
  std::printf("%s\n", written->c_str());
  // Text that does not fit its area is cut from the page: say which areas lose lines.
  for (int n = 1; n <= doc.AreaCount(); ++n)
    if (const int cut = generate::CutLineCount(doc, n, measurer); cut > 0)
      PrintError(kName, "warning: " + path + ": " + generate::TextCutWarning(n, cut));
  return 0;
}

int RunGenerate(const std::vector<std::string>& arguments) {
  const std::vector<std::string> args = Operands(arguments);
  if (args.empty()) {
    PrintError(kName, "usage: corvina generate FILE...");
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
  for (const auto& path : args)
    if (GenerateOne(path, settings, measurer) != 0) status = 1;
  return status;
}

const bool registered = RegisterCommand({kName, kGenerateUsage, kGenerateSummary, &RunGenerate, true});

}  // namespace
}  // namespace corvina::app

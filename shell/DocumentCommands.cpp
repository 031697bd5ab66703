/*
 * Carries out the document commands: new page, open, save, revert, exit and a few actions on
 * areas. Questions go through the prompter, and the document's changed flag is the shared state
 * that decides whether work could be lost. Commands that discard work ask first and clear the flag
 * afterwards, which is why they load with askToSave off.
 */
#include "shell/DocumentCommands.h"

#include <algorithm>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "shell/ShellRules.h"
#include "core/Strings.h"

namespace corvina::shell {

namespace {

// "0" gives 1 and a non-number gives the view size, which is not clamped.
int32_t SizeOrView(std::string_view text, int32_t view) {
  const auto v = core::ParseInt(text);
  if (!v) return view;
  return static_cast<int32_t>(std::clamp<int64_t>(*v, 1, core::kMaxPageExtent));
}

// A name without a folder part, as in an untitled document, falls back to the current folder.
std::string FolderOfDocument(const core::Document& doc, const core::FileContext& ctx) {
  const std::string folder = core::ExtractFilePath(doc.DocumentFileName());
  if (!folder.empty()) return folder;
  return ctx.CurrentFolderInUse();
}

}  // namespace

// The reset has to come first, since it would wipe the values set after it. Clearing the changed
// flag comes last, so an untouched new page raises no question at exit.
void ApplyNewPage(core::Document& doc, const NewPageValues& values, int32_t viewWidth, int32_t viewHeight) {
  doc.ResetDocument();
  doc.SetPageSize(SizeOrView(values.width, viewWidth), SizeOrView(values.height, viewHeight));
  doc.SetTitle(values.title);
  core::area page = doc.PageRecord();
  page.KindFlag1 = 0;
  doc.SetPageRecord(page);
  if (values.meta) doc.SetMeta(*values.meta);
  doc.ClearChanged();
}

// An empty report means that the user backed out, with the document still in place.
core::LoadReport RunOpen(core::Document& doc, core::FileContext& ctx) {
  // Changes the user wanted saved and that could not be are not thrown away by the load.
  if (!core::AskToSave(doc, ctx)) return {};
  core::FileRequest request{std::string(kOpenTitle), std::string(kOpenFilter), core::ExtractFileName(doc.DocumentFileName()),
                      FolderOfDocument(doc, ctx), ".cvd"};
  const auto chosen = ctx.prompter.ChooseOpenFile(request);
  if (!chosen || core::Trim(*chosen).empty()) return {};
  doc.ClearChanged();
  return core::LoadDocument(doc, *chosen, ctx, /*askToSave=*/false);
}

// Cancelling is returned as an error, so callers can tell it from a finished save.
core::Status RunSaveAs(core::Document& doc, core::FileContext& ctx) {
  const std::string current = core::ExtractFileName(doc.DocumentFileName());
  core::FileRequest request{std::string(core::kSaveAsTitle), std::string(core::kSaveAsFilter), current.empty() ? "Untitled" : current,
                      FolderOfDocument(doc, ctx), ".cvd"};
  const auto chosen = ctx.prompter.ChooseSaveFileAndFilter(request);
  if (!chosen || core::Trim(chosen->path).empty()) return core::MakeError(core::ErrorCode::Cancelled, {}, "cancelled");
  std::string path = chosen->path;
  // With the template filter, "page.cvd" is saved as "page.cvt".
  if (chosen->filterIndex == kTemplateFilter) path = core::ChangeFileExt(path, ".cvt");
  return core::SaveDocument(doc, path, ctx);
}

core::Status RunSave(core::Document& doc, core::FileContext& ctx) { return core::SaveDocument(doc, doc.DocumentFileName(), ctx); }

core::LoadReport RunRevert(core::Document& doc, core::FileContext& ctx) {
  // Untitled, or its file gone: there is nothing to revert to, and clearing the changed
  // flag would lose the work without a question at Exit.
  if (doc.DocumentFileName().empty()) return {};
  // Checked before the question, so the user is not asked about a file that cannot be loaded.
  if (!core::PathExists(doc.DocumentFileName())) {
    ctx.prompter.Tell(doc.DocumentFileName() + std::string(kRevertVanished), core::kAppTitle, core::MessageKind::Warning);
    return {};
  }
  if (ctx.prompter.AskYesNo(kRevertQuestion, core::kAppTitle) != core::Answer::Yes) return {};
  doc.ClearChanged();
  return core::LoadDocument(doc, doc.DocumentFileName(), ctx, /*askToSave=*/false);
}

ExitDecision RunExit(core::Document& doc, core::FileContext& ctx) {
  if (doc.DocumentChanged()) {
    const core::Answer answer = ctx.prompter.AskYesNoCancel(kExitQuestion, core::kAppTitle);
    if (answer == core::Answer::Cancel) return ExitDecision::Stay;
    if (answer == core::Answer::Yes) {
      (void)RunSave(doc, ctx);
      // The flag decides, not the save's status: a document still changed keeps the program open.
      if (doc.DocumentChanged()) return ExitDecision::Stay;
    }
  }
  // Also reached after a No. The scratch copy is removed next, because TryCrashRecovery would
  // offer it at the following start.
  doc.ClearChanged();
  (void)core::RemoveFile(core::ScratchCopyPath(doc, ctx));
  return ExitDecision::Terminate;
}

// `fallbackArea` counts from 1 and is used when nothing is selected. Returns the number deleted, 0
// if refused.
int DeleteSelectedAreas(design::DesignState& surface, core::Document& doc, core::Prompter& prompter, const core::Settings& settings, int fallbackArea) {
  const int selected = surface.SelectedCount();
  if (selected == 0 && (fallbackArea < 1 || fallbackArea > doc.AreaCount())) return 0;
  // Two or more selected areas bring up the question even with ConfirmDel off.
  const bool quiet = selected <= 1 && !settings.ConfirmDel();
  if (!quiet && prompter.AskYesNo(kDeleteQuestion, core::kAppTitle, core::MessageKind::Warning) != core::Answer::Yes) return 0;
  int deleted = 0;
  if (selected == 0) {
    doc.DeleteArea(fallbackArea);
    deleted = 1;
  }
  // Later areas move down after a deletion, so the same number is looked at again.
  for (int n = 1; n <= doc.AreaCount();) {
    if (!surface.IsSelected(n)) {
      ++n;
      continue;
    }
    // With areas 2 and 3 of 4 selected, deleting 2 makes the old 3 the new 2, which this pass then
    // deletes as well.
    doc.DeleteArea(n);
    ++deleted;
  }
  doc.ClearUndo();
  return deleted;
}

void MarkTextAreasTransparent(core::Document& doc) {
  for (int n = 1; n <= doc.AreaCount(); ++n)
    if (doc.Area(n).IsText()) doc.SetTransparent(n, core::KindText, true);
}

void SelectAllAreas(design::DesignState& surface) {
  surface.ChooseTool(0, 0);
  surface.SelectAll();
}

}  // namespace corvina::shell

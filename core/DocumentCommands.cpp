/*
 * Runs the user's file and area commands on a Document: they put the needed questions to the
 * Prompter, then leave reading and writing to LoadDocument and SaveDocument. The document's
 * changed flag ties the file commands together. A successful save clears it, Open and Revert clear
 * it just before loading with askToSave off, and Exit reads it again to learn whether a save
 * worked. Areas are numbered from 1.
 */
#include "core/DocumentCommands.h"

#include <algorithm>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/ShellRules.h"
#include "core/Strings.h"

namespace corvina::core {

namespace {

// Text that is no number gives the view's size; a number is clamped, so "0" becomes 1 and a huge
// value kMaxPageExtent.
int32_t SizeOrView(std::string_view text, int32_t view) {
  const auto v = ParseInt(text);
  if (!v) return view;
  return static_cast<int32_t>(std::clamp<int64_t>(*v, 1, kMaxPageExtent));
}

std::string FolderOfDocument(const Document& doc, const FileContext& ctx) {
  const std::string folder = ExtractFilePath(doc.DocumentFileName());
  if (!folder.empty()) return folder;
  return ctx.CurrentFolderInUse();
}

}  // namespace

void ApplyNewPage(Document& doc, const NewPageValues& values, int32_t viewWidth, int32_t viewHeight) {
  doc.ResetDocument();
  // Follows the reset, which would otherwise undo the values set here.
  doc.SetPageSize(SizeOrView(values.width, viewWidth), SizeOrView(values.height, viewHeight));
  doc.SetTitle(values.title);
  area page = doc.PageRecord();
  page.KindFlag1 = 0;
  doc.SetPageRecord(page);
  if (values.meta) doc.SetMeta(*values.meta);
  // Comes last, so that a page just set up does not count as changed.
  doc.ClearChanged();
}

LoadReport RunOpen(Document& doc, FileContext& ctx) {
  // Changes the user wanted saved and that could not be are not thrown away by the load.
  if (!AskToSave(doc, ctx)) return {};
  FileRequest request{std::string(kOpenTitle), std::string(kOpenFilter), ExtractFileName(doc.DocumentFileName()),
                      FolderOfDocument(doc, ctx), ".cvd"};
  const auto chosen = ctx.prompter.ChooseOpenFile(request);
  if (!chosen || Trim(*chosen).empty()) return {};
  // The flag is cleared only once a file is chosen; cancelling the dialog keeps it.
  doc.ClearChanged();
  return LoadDocument(doc, *chosen, ctx, /*askToSave=*/false);
}

Status RunSaveAs(Document& doc, FileContext& ctx) {
  const std::string current = ExtractFileName(doc.DocumentFileName());
  FileRequest request{std::string(kSaveAsTitle), std::string(kSaveAsFilter), current.empty() ? "Untitled" : current,
                      FolderOfDocument(doc, ctx), ".cvd"};
  const auto chosen = ctx.prompter.ChooseSaveFileAndFilter(request);
  if (!chosen || Trim(chosen->path).empty()) return MakeError(ErrorCode::Cancelled, {}, "cancelled");
  std::string path = chosen->path;
  // The template filter decides the extension, whatever was typed: "page.cvd" becomes "page.cvt",
  // which LoadDocument later opens untitled.
  if (chosen->filterIndex == kTemplateFilter) path = ChangeFileExt(path, ".cvt");
  return SaveDocument(doc, path, ctx);
}

// An untitled document passes an empty path, for which SaveDocument asks.
Status RunSave(Document& doc, FileContext& ctx) { return SaveDocument(doc, doc.DocumentFileName(), ctx); }

LoadReport RunRevert(Document& doc, FileContext& ctx) {
  // Untitled, or its file gone: there is nothing to revert to, and clearing the changed
  // flag would lose the work without a question at Exit.
  if (doc.DocumentFileName().empty() || !FileExists(doc.DocumentFileName())) return {};
  if (ctx.prompter.AskYesNo(kRevertQuestion, kAppTitle) != Answer::Yes) return {};
  doc.ClearChanged();
  return LoadDocument(doc, doc.DocumentFileName(), ctx, /*askToSave=*/false);
}

ExitDecision RunExit(Document& doc, FileContext& ctx) {
  if (doc.DocumentChanged()) {
    const Answer answer = ctx.prompter.AskYesNoCancel(kExitQuestion, kAppTitle);
    if (answer == Answer::Cancel) return ExitDecision::Stay;
    if (answer == Answer::Yes) {
      (void)RunSave(doc, ctx);
      // SaveDocument clears the flag only after a successful write, so a flag still set means the
      // save failed or was cancelled, and exiting would lose the work.
      if (doc.DocumentChanged()) return ExitDecision::Stay;
    }
  }
  doc.ClearChanged();
  (void)RemoveFile(ScratchCopyPath(doc, ctx));
  return ExitDecision::Terminate;
}

int DeleteSelectedAreas(Document& doc, Prompter& prompter, const Settings& settings, int fallbackArea) {
  const int selected = doc.SelectedCount();
  if (selected == 0 && (fallbackArea < 1 || fallbackArea > doc.AreaCount())) return 0;
  // Deleting two or more selected areas asks even when the setting turns confirmation off.
  const bool quiet = selected <= 1 && !settings.ConfirmDel();
  if (!quiet && prompter.AskYesNo(kDeleteQuestion, kAppTitle, MessageKind::Warning) != Answer::Yes) return 0;
  int deleted = 0;
  if (selected == 0) {
    doc.DeleteArea(fallbackArea);
    deleted = 1;
  }
  // Later areas move down after a deletion, so the same number is looked at again.
  for (int n = 1; n <= doc.AreaCount();) {
    if (!doc.IsSelected(n)) {
      ++n;
      continue;
    }
    // With areas 2 and 3 selected, n stays 2 for both: once 2 is gone, the old 3 has become 2.
    doc.DeleteArea(n);
    ++deleted;
  }
  doc.ClearUndo();
  return deleted;
}

void MarkTextAreasTransparent(Document& doc) {
  for (int n = 1; n <= doc.AreaCount(); ++n)
    if (doc.Area(n).IsText()) doc.SetTransparent(n, KindText, true);
}

void SelectAllAreas(Document& doc) {
  ChooseTool(doc, 0, 0);
  doc.SelectAll();
}

}  // namespace corvina::core

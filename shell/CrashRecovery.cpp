#include "shell/CrashRecovery.h"

#include <algorithm>
#include <filesystem>

#include "shell/AutoSave.h"
#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "shell/ShellRules.h"
#include "core/Strings.h"

namespace corvina::shell {

std::string RecoverDialogText() { return std::string(kRecoverText) + "\r\n" + std::string(kRecoverQuestion); }

std::vector<std::string> FindScratchCopies(std::string_view folder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(folder), ec)) {
    if (!entry.is_regular_file(ec)) continue;
    if (core::EqualsIgnoreCase(core::ExtractFileExt(entry.path().filename().string()), ".cvz"))
      found.push_back(entry.path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string ReadLastDir(std::string_view programFolder) {
  auto text = core::ReadFile(core::JoinPath(programFolder, kLastDirFile));
  if (!text) return {};
  const std::string& t = *text;
  const size_t end = t.find_first_of("\r\n");
  return core::Trim(end == std::string::npos ? t : t.substr(0, end));
}

namespace {

// The folder the recovered document belongs to: the one of "last.dir" when it exists, which
// also becomes the current folder; otherwise the current folder stays.
std::string EnterRecoveredFolder(core::FileContext& ctx) {
  const std::string lastDir = ReadLastDir(ctx.ProgramFolderInUse());
  if (!lastDir.empty() && core::DirectoryExists(lastDir)) {
    if (!ctx.currentFolder.empty()) {
      ctx.currentFolder = lastDir;
    } else {
      std::error_code ec;
      std::filesystem::current_path(lastDir, ec);
    }
    return lastDir;
  }
  return ctx.CurrentFolderInUse();
}

}  // namespace

RecoveryOutcome TryCrashRecovery(core::Document& doc, WindowState& window, core::FileContext& ctx) {
  const std::vector<std::string> copies = FindScratchCopies(ctx.ProgramFolderInUse());
  if (copies.empty()) return RecoveryOutcome::NothingFound;
  const std::string& scratch = copies.front();
  if (ctx.prompter.AskYesNo(RecoverDialogText(), kRecoverCaption) != core::Answer::Yes) {
    (void)core::RemoveFile(scratch);
    return RecoveryOutcome::Declined;
  }
  const std::string folder = EnterRecoveredFolder(ctx);
  const core::LoadReport report = core::LoadDocument(doc, scratch, ctx, /*askToSave=*/false);
  // The load has said why a copy it could not read was refused.
  if (report.outcome != core::LoadOutcome::Loaded) return RecoveryOutcome::Unreadable;
  if (report.Damaged()) {
    // Only part of the copy could be read: it stays untitled, as the load left it, so that
    // saving asks for a name instead of replacing the document with less.
    (void)core::RemoveFile(scratch);
    doc.MarkChanged();
    return RecoveryOutcome::Recovered;
  }
  const std::string name = core::ChangeFileExt(core::ExtractFileName(scratch), ".cvd");
  // The copy of an untitled page is "Untitled.cvz": the page had no name, and Save must ask
  // for one rather than write "Untitled.cvd" wherever the last session was.
  const bool untitled = core::EqualsIgnoreCase(name, "Untitled.cvd");
  doc.SetDocumentFileName(untitled ? std::string() : core::JoinPath(folder, name));
  window.EnablePreview(!untitled && core::FileExists(core::GeneratedPageName(doc.DocumentFileName())));
  (void)core::RemoveFile(scratch);
  doc.MarkChanged();
  window.SetCaption(RecoveredCaption(name));
  return RecoveryOutcome::Recovered;
}

}  // namespace corvina::shell

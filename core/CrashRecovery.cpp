/*
 * Offers to reopen a scratch copy left in the program folder and turns it into an unsaved document
 * under a .cvd name. TryCrashRecovery finds the copies, asks, picks the folder, loads the first
 * copy and then names the document; the copy is deleted after a refusal or a successful load, but
 * kept when it cannot be read.
 */
#include "core/CrashRecovery.h"

#include <algorithm>
#include <filesystem>

#include "core/AutoSave.h"
#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "core/ShellRules.h"
#include "core/Strings.h"

namespace corvina::core {

std::string RecoverDialogText() { return std::string(kRecoverText) + "\r\n" + std::string(kRecoverQuestion); }

std::vector<std::string> FindScratchCopies(std::string_view folder) {
  std::vector<std::string> found;
  std::error_code ec;
  // With the error code passed in, a folder that cannot be opened gives an empty list instead of
  // an exception.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(folder), ec)) {
    if (!entry.is_regular_file(ec)) continue;
    if (EqualsIgnoreCase(ExtractFileExt(entry.path().filename().string()), ".cvz"))
      found.push_back(entry.path().string());
  }
  // Directory order is unspecified; sorting makes the copy that the caller takes from the front
  // predictable.
  std::sort(found.begin(), found.end());
  return found;
}

std::string ReadLastDir(std::string_view programFolder) {
  auto text = ReadFile(JoinPath(programFolder, kLastDirFile));
  if (!text) return {};
  const std::string& t = *text;
  const size_t end = t.find_first_of("\r\n");
  return Trim(end == std::string::npos ? t : t.substr(0, end));
}

namespace {

// The folder the recovered document belongs to: the one of "last.dir" when it exists, which
// also becomes the current folder; otherwise the current folder stays.
std::string EnterRecoveredFolder(FileContext& ctx) {
  const std::string lastDir = ReadLastDir(ctx.ProgramFolderInUse());
  if (!lastDir.empty() && DirectoryExists(lastDir)) {
    // A folder held in the context is replaced there; only without one is the current folder of
    // the process changed.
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

RecoveryOutcome TryCrashRecovery(Document& doc, FileContext& ctx) {
  const std::vector<std::string> copies = FindScratchCopies(ctx.ProgramFolderInUse());
  if (copies.empty()) return RecoveryOutcome::NothingFound;
  const std::string& scratch = copies.front();
  // Any answer other than Yes counts as a refusal, and deleting the copy keeps it from being
  // offered again.
  if (ctx.prompter.AskYesNo(RecoverDialogText(), kRecoverCaption) != Answer::Yes) {
    (void)RemoveFile(scratch);
    return RecoveryOutcome::Declined;
  }
  const std::string folder = EnterRecoveredFolder(ctx);
  const LoadReport report = LoadDocument(doc, scratch, ctx, /*askToSave=*/false);
  if (report.outcome != LoadOutcome::Loaded) {
    // A copy of a newer version has had its own dialog.
    if (report.outcome != LoadOutcome::HigherVersion)
      ctx.prompter.Tell("The unsaved work could not be recovered: " + scratch + " is not a readable Corvina document.",
                      kAppTitle, MessageKind::Error);
    return RecoveryOutcome::Unreadable;
  }
  // A copy page1.cvz becomes page1.cvd in the chosen folder.
  const std::string name = ChangeFileExt(ExtractFileName(scratch), ".cvd");
  doc.SetDocumentFileName(JoinPath(folder, name));
  doc.EnablePreview(FileExists(GeneratedPageName(doc.DocumentFileName())));
  (void)RemoveFile(scratch);
  // Nothing has been written under the .cvd name yet.
  doc.MarkChanged();
  doc.SetCaption(RecoveredCaption(name));
  return RecoveryOutcome::Recovered;
}

}  // namespace corvina::core

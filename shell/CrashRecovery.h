#pragma once
/// Crash recovery: the scratch copies that auto-save leaves in the program folder when a run
/// ends abnormally are offered at the next start.

#include <string>
#include <string_view>
#include <vector>

#include "shell/WindowState.h"

namespace corvina::core {
class Document;
struct FileContext;
}  // namespace corvina::core

namespace corvina::shell {


inline constexpr std::string_view kRecoverCaption = "Recover File";
inline constexpr std::string_view kRecoverText =
    "The last Corvina session seems to have terminated abnormally. As a result, the file you were "
    "last working on has some un-saved changes, which may be recoverable.";
inline constexpr std::string_view kRecoverQuestion = " Do you wish to recover the file ?";

/// The question of the "Recover File" dialog: its text and its question on separate lines.
std::string RecoverDialogText();

/// The scratch copies (".cvz", any letter case) in a folder, in the order they are offered
/// (by name); empty when there are none or the folder cannot be read.
std::vector<std::string> FindScratchCopies(std::string_view folder);

/// The folder named in "last.dir" of the program folder; "" when the file is missing or empty.
std::string ReadLastDir(std::string_view programFolder);

enum class RecoveryOutcome {
  NothingFound,  ///< no scratch copy
  Declined,      ///< the user said No; the offered copy was deleted
  Recovered,     ///< the copy is the open, changed document under its own name
  Unreadable,    ///< the copy is not a readable document: the user was told, the copy stays
};

/// Offers the first scratch copy.  On Yes: the current folder becomes the one of "last.dir"
/// (when it names one), the copy is loaded, the document takes the copy's name with extension
/// ".cvd" in that folder, the copy is deleted, the document is marked changed and the caption
/// takes the recovered form.  On No the copy is deleted.
RecoveryOutcome TryCrashRecovery(core::Document& doc, WindowState& window, core::FileContext& ctx);

}  // namespace corvina::shell

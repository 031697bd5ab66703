#pragma once
/// The per-user "program folder" where the program writes its working files (scratch copies,
/// last.dir, transfer files, plug-in list and result, ...) and the read-only data folder that
/// ships with the program (share/corvina beside the executable, or the source tree's data/).

#include <string>
#include <string_view>

#include "core/Result.h"

namespace corvina::core {

/// $XDG_DATA_HOME, else ~/.local/share (without a final "/"; /tmp stands in for a missing HOME).
std::string XdgDataHome();
/// $CORVINA_HOME, else $XDG_DATA_HOME/corvina, else ~/.local/share/corvina (with a final "/").
std::string ProgramFolder();
/// A file in the program folder.
std::string ProgramFile(std::string_view name);
/// Creates the program folder and copies every file of the data folder that is missing there.
Status EnsureProgramFolder();

/// The read-only data folder; set once at start-up by the program.
void SetShareFolder(std::string folder);
const std::string& ShareFolder();
/// A file of the data folder.
std::string ShareFile(std::string_view name);

}  // namespace corvina::core

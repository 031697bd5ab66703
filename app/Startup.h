#pragma once
/// Folders the program needs before anything else runs.

#include <string>

namespace corvina::app {

/// Finds the read-only data folder (share/corvina beside the executable, else the source
/// tree's data/) and creates the per-user program folder, copying missing data files there.
void InitialiseFolders(const char* argv0);

/// The full path of the running program.
std::string ExecutablePath(const char* argv0);

}  // namespace corvina::app

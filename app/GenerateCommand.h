#pragma once
/// `corvina generate`: its texts, shared by the executable (which lists the command and
/// loads the library that runs it) and the library.

namespace corvina::app {

inline constexpr const char* kGenerateUsage = "[--threads N] FILE...";
inline constexpr const char* kGenerateSummary = "write the HTML page of each document (or project) beside it";

}  // namespace corvina::app

#pragma once
/// File helpers with errors that name their file.  Writes are atomic: a temporary file in
/// the same folder is written, flushed and renamed over the target, so a failure leaves the
/// old file intact.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Result.h"

namespace corvina::core {

bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);
/// Size in bytes, or -1 when the file cannot be examined.
int64_t FileSize(std::string_view path);
/// The whole content of a file.
Result<std::string> ReadFile(std::string_view path);
/// Replaces the file's content atomically.
Status WriteFileAtomic(std::string_view path, std::string_view content);
/// Removes a file; a missing file is not an error.
Status RemoveFile(std::string_view path);
Status RenameFile(std::string_view from, std::string_view to);
/// Makes `backup` a copy of `path` (a hard link when the file system allows it) without
/// touching `path`; a missing `path` is not an error.
Status MakeBackup(std::string_view path, std::string_view backup);
Status CreateDirectories(std::string_view path);
std::string CurrentFolder();
/// The text of errno for messages.
std::string ErrnoText(int err);

}  // namespace corvina::core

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
/// Whether anything (a file, a folder, a device...) is there.
bool PathExists(std::string_view path);
bool DirectoryExists(std::string_view path);
/// Size in bytes, or -1 when the file cannot be examined.
int64_t FileSize(std::string_view path);
/// What ReadFile reads at most unless its caller names a smaller limit.
inline constexpr int64_t kMaxReadBytes = int64_t{1} << 30;
/// The whole content of a regular file of at most `maxBytes` bytes.  A folder, a device, a
/// pipe or a socket is refused without waiting for it, and so is a larger file, before any
/// of it is read.
Result<std::string> ReadFile(std::string_view path, int64_t maxBytes = kMaxReadBytes);
/// Replaces the file's content atomically: a temporary ".NAME.tmpNNNN" beside it is written,
/// synced and renamed over it, and the folder is synced so that the rename lasts.  Temporary
/// files of that naming left by a writer that was killed are removed first (looked for at the
/// file's first write in a run, and again while another writer's temporary was still held).
Status WriteFileAtomic(std::string_view path, std::string_view content);
/// Removes the ".NAME.tmpNNNN" files beside `path` that no running writer holds.
void RemoveStaleTemporaries(std::string_view path);
/// The first half of WriteFileAtomic, for writers that sync many files before renaming them: a
/// new temporary ".NAME.tmpNNNN" beside `path`, with the permissions of the file it is to
/// replace, holding `content`, and locked (open) so that no sweep removes it.  Not synced.
struct TemporaryFile {
  int fd = -1;
  std::string name;
};
Result<TemporaryFile> WriteTemporaryFor(std::string_view path, std::string_view content);
/// Syncs a folder's entries (a rename into it lasts through a power loss); failures are ignored.
void SyncFolder(const std::string& folder);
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

#pragma once
/// The pages of a site build written as one batch.  Each page is replaced the way a single
/// save replaces a file (a temporary ".NAME.tmpNNNN" beside it, written, synced and renamed
/// over it, so a page whose write fails keeps its old content), but the syncs are shared: a
/// worker's temporaries are synced together every few pages and each folder is synced once,
/// at the end, instead of a file sync and a folder sync for every page.  The disk waits for
/// each sync in turn, so per page they cost far more than generating the page.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"

namespace corvina::project {

class PageBatch {
 public:
  /// `workers` threads may add pages at the same time, each with its own number.
  explicit PageBatch(unsigned workers);
  /// Pages not committed yet are dropped: their temporaries are removed, the old pages stay.
  ~PageBatch();
  PageBatch(const PageBatch&) = delete;
  PageBatch& operator=(const PageBatch&) = delete;

  struct Failure {
    size_t tag = 0;  ///< as given to Add
    core::Error error;
  };

  /// Pages a worker holds before it commits them together, at most; with many workers fewer,
  /// so that the files held open stay within kMaxOpen.
  static constexpr size_t kGroup = 32;
  static constexpr size_t kMaxOpen = 256;

  /// Writes `content` into a temporary file beside `path` on behalf of `worker`; the page is
  /// replaced when the worker's group is committed.  An error names `path`; then nothing was
  /// changed.
  core::Status Add(unsigned worker, size_t tag, const std::string& path, std::string_view content);
  /// Commits every page still waiting (the workers' groups at the same time), then syncs each
  /// folder written to once.  Returns the pages, committed now or earlier, that could not be
  /// replaced: they keep their old content.  Not to be called while a worker is adding.
  std::vector<Failure> Finish();

 private:
  struct Pending;
  struct Worker;
  struct Folders;
  void Commit(Worker& worker);

  size_t m_group;
  std::vector<std::unique_ptr<Worker>> m_workers;
  std::unique_ptr<Folders> m_folders;
};

}  // namespace corvina::project

#include "project/PageBatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <set>
#include <unordered_map>

#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/ThreadPool.h"

namespace corvina::project {

namespace {

core::Error WriteError(const std::string& path, int err) {
  return core::MakeError(core::ErrorCode::WriteFailed, path, core::ErrnoText(err));
}

// The file names in `folder` that have a temporary of the ".NAME.tmpNNNN" kind beside them.
std::set<std::string> NamesWithTemporaries(const std::string& folder) {
  std::set<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view entry = e->d_name;
    const size_t mark = entry.rfind(".tmp");
    if (entry.size() < 2 || entry[0] != '.' || mark == std::string_view::npos || mark < 1) continue;
    names.emplace(entry.substr(1, mark - 1));
  }
  ::closedir(dir);
  return names;
}

}  // namespace

struct PageBatch::Pending {
  size_t tag;
  int fd;
  std::string temp, path;
};

struct PageBatch::Worker {
  std::vector<Pending> pending;
  std::vector<Failure> failures;
};

// The folders pages went to, each read once for temporaries a killed writer left behind (a
// single save reads its folder every time: with hundreds of pages that is most of the work).
struct PageBatch::Folders {
  std::mutex mutex;
  std::unordered_map<std::string, std::set<std::string>> withTemporaries;

  void RemoveStaleTemporaries(const std::string& folder, const std::string& path) {
    std::lock_guard lock(mutex);
    auto it = withTemporaries.find(folder);
    if (it == withTemporaries.end()) it = withTemporaries.emplace(folder, NamesWithTemporaries(folder)).first;
    if (it->second.erase(core::ExtractFileName(path)) > 0) core::RemoveStaleTemporaries(path);
  }
  std::vector<std::string> All() {
    std::lock_guard lock(mutex);
    std::vector<std::string> all;
    for (const auto& [folder, names] : withTemporaries) all.push_back(folder);
    return all;
  }
};

PageBatch::PageBatch(unsigned workers)
    : m_group(std::clamp<size_t>(kMaxOpen / std::max(1u, workers), 1, kGroup)), m_folders(std::make_unique<Folders>()) {
  for (unsigned i = 0; i < std::max(1u, workers); ++i) m_workers.push_back(std::make_unique<Worker>());
}

PageBatch::~PageBatch() {
  for (auto& w : m_workers)
    for (const Pending& p : w->pending) {
      ::unlink(p.temp.c_str());
      ::close(p.fd);
    }
}

core::Status PageBatch::Add(unsigned worker, size_t tag, const std::string& path, std::string_view content) {
  std::string folder = core::ExtractFilePath(path);
  if (folder.empty()) folder = "./";
  m_folders->RemoveStaleTemporaries(folder, path);
  auto temp = core::WriteTemporaryFor(path, content);
  if (!temp) return temp.error();
  // The disk starts on it now; the sync at the commit then mostly finds it written.
  (void)::sync_file_range(temp->fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  Worker& w = *m_workers.at(worker);
  w.pending.push_back({tag, temp->fd, std::move(temp->name), path});
  if (w.pending.size() >= m_group) Commit(w);
  return {};
}

void PageBatch::Commit(Worker& w) {
  // Every file synced before any rename: a page is renamed only over content that lasts.
  std::vector<int> errors(w.pending.size(), 0);
  for (size_t i = 0; i < w.pending.size(); ++i)
    if (::fsync(w.pending[i].fd) != 0) errors[i] = errno;
  for (size_t i = 0; i < w.pending.size(); ++i) {
    const Pending& p = w.pending[i];
    if (errors[i] == 0 && ::rename(p.temp.c_str(), p.path.c_str()) != 0) errors[i] = errno;
    if (errors[i] != 0) ::unlink(p.temp.c_str());
    if (::close(p.fd) != 0 && errors[i] == 0) errors[i] = errno;
    if (errors[i] != 0) w.failures.push_back({p.tag, WriteError(p.path, errors[i])});
  }
  w.pending.clear();
}

std::vector<PageBatch::Failure> PageBatch::Finish() {
  core::ParallelFor(m_workers.size(), static_cast<unsigned>(m_workers.size()),
              [&](size_t i, unsigned) { Commit(*m_workers[i]); });
  // The renames are entries of their folders: without this a power loss can undo them.
  for (const std::string& folder : m_folders->All()) core::SyncFolder(folder);
  std::vector<Failure> failures;
  for (auto& w : m_workers) {
    failures.insert(failures.end(), w->failures.begin(), w->failures.end());
    w->failures.clear();
  }
  return failures;
}

}  // namespace corvina::project

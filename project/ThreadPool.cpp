/*
 * Hands out job indexes through one shared atomic counter, so a slow job delays its own worker
 * while the others go on taking indexes.
 */
#include "project/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace corvina::project {

unsigned HardwareThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

void ParallelFor(size_t count, unsigned threads, const std::function<void(size_t, unsigned)>& job) {
  if (count == 0) return;
  if (threads == 0) threads = HardwareThreads();
  // With 3 jobs and 8 threads, 3 workers run: the caller and 2 new threads.
  threads = static_cast<unsigned>(std::min<size_t>(threads, count));
  std::atomic<size_t> next{0};
  auto work = [&](unsigned worker) {
    for (size_t i; (i = next.fetch_add(1)) < count;) job(i, worker);
  };
  std::vector<std::thread> pool;
  pool.reserve(threads - 1);
  for (unsigned w = 1; w < threads; ++w) pool.emplace_back(work, w);
  work(0);
  for (auto& t : pool) t.join();
}

}  // namespace corvina::project

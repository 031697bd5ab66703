#pragma once
/// A small pool of worker threads for independent jobs: each of `count` jobs runs once, on one
/// of `threads` workers, which take the next job as they finish one.

#include <cstddef>
#include <functional>

namespace corvina::project {

/// The number of cores (at least 1).
unsigned HardwareThreads();

/// Runs job(index, worker) for every index in [0, count) on `threads` workers (0: every core;
/// never more workers than jobs) and returns when all have finished.  `worker` is in
/// [0, threads), so a caller can keep state per worker (a measurer, a settings store).  With one
/// worker the jobs run in order on the calling thread.
void ParallelFor(size_t count, unsigned threads, const std::function<void(size_t index, unsigned worker)>& job);

}  // namespace corvina::project

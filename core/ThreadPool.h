#pragma once
/// Independent jobs on the process's worker threads: each of `count` jobs runs once, on the
/// calling thread or on one of the workers, which take the next job as they finish one.  The
/// workers are started at the first call that wants them and wait between calls, so a call
/// costs a wake-up instead of a thread start.

#include <cstddef>
#include <functional>

namespace corvina::core {

/// The number of cores (at least 1).
unsigned HardwareThreads();

/// Runs job(index, worker) for every index in [0, count) on at most `threads` threads (0: every
/// core; never more than jobs), the calling thread being one of them, and returns when all have
/// finished.  `worker` is in [0, threads) and no two jobs running at the same time share one,
/// so a caller can keep state per worker (a measurer, a settings store); the calling thread is
/// worker 0.  With one thread the jobs run in order on the calling thread.  Calls may nest: a
/// job may call ParallelFor, whose jobs then run on the workers that are free at the time (on
/// the calling thread alone when none is).  A job must not throw.
void ParallelFor(size_t count, unsigned threads, const std::function<void(size_t index, unsigned worker)>& job);

}  // namespace corvina::core

// Jobs on the process's workers: every job once, worker numbers that are never shared by two
// jobs running at once, and calls made from inside a job.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "core/ThreadPool.h"

using namespace corvina::core;

namespace {

// Fails when two jobs that overlap in time were given the same worker number.
class WorkerCheck {
 public:
  explicit WorkerCheck(unsigned threads) : m_busy(threads) {}
  void Enter(unsigned worker) {
    ASSERT_LT(worker, m_busy.size());
    EXPECT_FALSE(m_busy[worker].exchange(true)) << "worker " << worker << " given to two jobs at once";
  }
  void Leave(unsigned worker) { m_busy[worker] = false; }

 private:
  std::vector<std::atomic<bool>> m_busy;
};

TEST(ParallelFor, RunsEveryJobOnceOnTheWorkersAsked) {
  for (const unsigned threads : {1u, 2u, 4u, 8u}) {
    std::vector<std::atomic<int>> runs(100);
    std::mutex m;
    std::set<std::thread::id> ids;
    WorkerCheck workers(threads);
    ParallelFor(runs.size(), threads, [&](size_t i, unsigned worker) {
      workers.Enter(worker);
      runs[i]++;
      {
        std::lock_guard lock(m);
        ids.insert(std::this_thread::get_id());
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      workers.Leave(worker);
    });
    for (auto& r : runs) EXPECT_EQ(r.load(), 1) << threads;
    EXPECT_LE(ids.size(), threads);
    if (threads == 1) {
      EXPECT_EQ(*ids.begin(), std::this_thread::get_id()) << "one thread: the jobs run on the caller";
    } else {
      EXPECT_GT(ids.size(), 1u) << "the jobs were spread over workers";
    }
  }
  ParallelFor(0, 4, [](size_t, unsigned) { FAIL() << "no jobs"; });
}

// A job that calls ParallelFor again (a site build generating pages that split their own work)
// must finish even when every worker is taken by the outer call.
TEST(ParallelFor, CallsFromInsideAJobFinishAndRunEveryJob) {
  constexpr size_t kOuter = 12, kInner = 50;
  std::vector<std::atomic<int>> runs(kOuter * kInner);
  ParallelFor(kOuter, 0, [&](size_t outer, unsigned) {
    WorkerCheck workers(4);
    ParallelFor(kInner, 4, [&](size_t inner, unsigned worker) {
      workers.Enter(worker);
      runs[outer * kInner + inner]++;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      workers.Leave(worker);
    });
  });
  for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].load(), 1) << i;
}

// Callers on several threads of their own share the workers without waiting for each other's jobs.
TEST(ParallelFor, CallersOnSeveralThreadsEachGetTheirJobsDone) {
  std::vector<std::thread> callers;
  std::atomic<int> total{0};
  for (int c = 0; c < 6; ++c)
    callers.emplace_back([&] {
      for (int round = 0; round < 20; ++round) ParallelFor(30, 3, [&](size_t, unsigned) { total++; });
    });
  for (auto& t : callers) t.join();
  EXPECT_EQ(total.load(), 6 * 20 * 30);
}

}  // namespace

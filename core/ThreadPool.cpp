#include "core/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace corvina::core {

namespace {

// One ParallelFor call: its jobs are handed out by `next`; `helpers` counts the workers that
// joined, `running` those still inside it.
struct Batch {
  size_t count = 0;
  const std::function<void(size_t, unsigned)>* job = nullptr;
  std::atomic<size_t> next{0};
  unsigned maxHelpers = 0;
  unsigned helpers = 0;  // guarded by the pool's mutex
  unsigned running = 0;  // guarded by the pool's mutex
  std::condition_variable done;

  void Work(unsigned worker) {
    for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) (*job)(i, worker);
  }
};

class Pool {
 public:
  static Pool& Instance() {
    static Pool pool;
    return pool;
  }

  void Run(Batch& batch) {
    bool sleepers = false;
    {
      std::lock_guard lock(m_mutex);
      Start(batch.maxHelpers);
      m_batches.push_back(&batch);
      m_posted.fetch_add(1, std::memory_order_release);
      sleepers = m_sleeping > 0;
    }
    if (sleepers) m_wake.notify_all();
    batch.Work(0);
    std::unique_lock lock(m_mutex);
    // No worker joins once the batch is off the queue; those inside finish their last job.
    std::erase(m_batches, &batch);
    batch.done.wait(lock, [&] { return batch.running == 0; });
  }

  ~Pool() {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_wake.notify_all();
    for (auto& t : m_threads) t.join();
  }

 private:
  // Enough workers for `helpers` at once (the process never needs more than its cores).
  void Start(unsigned helpers) {
    while (m_threads.size() < helpers) m_threads.emplace_back([this] { Loop(); });
  }

  void Loop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      Batch* batch = Joinable();
      if (!batch && !m_stopping) {
        // A worker that just finished waits a moment awake: the next batch mostly follows at
        // once (a page's layout after its analysis), and waking a sleeping thread takes longer
        // than the jobs of a small batch run.
        const uint64_t seen = m_posted.load(std::memory_order_acquire);
        lock.unlock();
        const auto until = std::chrono::steady_clock::now() + kSpin;
        while (m_posted.load(std::memory_order_acquire) == seen && std::chrono::steady_clock::now() < until)
          Pause();
        lock.lock();
        batch = Joinable();
      }
      if (!batch && !m_stopping) {
        ++m_sleeping;
        m_wake.wait(lock, [&] { return m_stopping || (batch = Joinable()) != nullptr; });
        --m_sleeping;
      }
      if (m_stopping) return;
      const unsigned worker = ++batch->helpers;
      ++batch->running;
      lock.unlock();
      batch->Work(worker);
      lock.lock();
      if (--batch->running == 0) batch->done.notify_all();
    }
  }

  // The oldest batch with jobs left and room for another worker.
  Batch* Joinable() {
    for (Batch* b : m_batches)
      if (b->helpers < b->maxHelpers && b->next.load(std::memory_order_relaxed) < b->count) return b;
    return nullptr;
  }

  static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
  }
  static constexpr std::chrono::microseconds kSpin{200};

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::atomic<uint64_t> m_posted{0};
  unsigned m_sleeping = 0;  // workers waiting on m_wake
  std::vector<Batch*> m_batches;
  std::vector<std::thread> m_threads;
  bool m_stopping = false;
};

}  // namespace

unsigned HardwareThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

void ParallelFor(size_t count, unsigned threads, const std::function<void(size_t, unsigned)>& job) {
  if (count == 0) return;
  if (threads == 0) threads = HardwareThreads();
  threads = static_cast<unsigned>(std::min<size_t>(threads, count));
  Batch batch;
  batch.count = count;
  batch.job = &job;
  if (threads <= 1) {
    batch.Work(0);
    return;
  }
  batch.maxHelpers = threads - 1;
  Pool::Instance().Run(batch);
}

}  // namespace corvina::core

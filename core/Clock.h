#pragma once
/// Time where timing is behaviour (auto-save, cards), so tests need no sleeping.

#include <chrono>
#include <cstdint>

namespace corvina::core {

class Clock {
 public:
  virtual ~Clock() = default;
  /// Milliseconds on a monotonic scale.
  virtual int64_t NowMs() const = 0;
};

class SystemClock final : public Clock {
 public:
  int64_t NowMs() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

/// A clock the test moves by hand.
class ManualClock final : public Clock {
 public:
  int64_t NowMs() const override { return m_now; }
  void Advance(int64_t ms) { m_now += ms; }
  void Set(int64_t ms) { m_now = ms; }

 private:
  int64_t m_now = 0;
};

}  // namespace corvina::core

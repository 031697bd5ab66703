#pragma once
/// How long conversions report how far they are and learn that they are to stop.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/Result.h"

namespace corvina::images {

/// Told the share of the work done so far (0..100); answers false to stop the work.
using ProgressCallback = std::function<bool(int percent)>;

/// A stretch of a piece of work: reports map `done` of `total` into its part of the whole.
/// The default one reports nowhere and never stops.
class Progress {
 public:
  Progress() = default;
  explicit Progress(ProgressCallback callback);

  /// The part from `from` to `to` percent of this stretch.
  Progress Part(int from, int to) const;
  /// Reports `done` of `total`; false when the work is to stop.  Once told to stop, it stays
  /// stopped for every part of the same callback.
  bool Report(int64_t done, int64_t total) const;
  /// The work was told to stop.
  bool Stopped() const { return m_shared && m_shared->stopped; }
  /// Somebody hears the reports (the default stretch reports nowhere).
  bool Listening() const { return m_shared != nullptr; }

 private:
  struct Shared {
    ProgressCallback callback;
    bool stopped = false;
  };
  std::shared_ptr<Shared> m_shared;
  double m_from = 0.0;
  double m_to = 100.0;
};

/// The detail of the error a stopped conversion ends with (code Cancelled).
inline constexpr const char* StoppedText = "conversion stopped";
core::Error StoppedError();
inline bool IsStopped(const core::Error& e) { return e.code == core::ErrorCode::Cancelled; }

}  // namespace corvina::images

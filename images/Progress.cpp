/*
 * Maps reports from nested stretches of work onto one overall percentage; copies share the
 * callback and the stop flag, so a stop heard by one holds for all.
 */
#include "images/Progress.h"

#include <algorithm>
#include <cmath>

namespace corvina::images {

Progress::Progress(ProgressCallback callback) {
  if (callback) m_shared = std::make_shared<Shared>(Shared{std::move(callback), false});
}

// Narrows relative to this stretch, not the whole: Part(50, 100) followed by Part(0, 50) covers 50
// to 75.
Progress Progress::Part(int from, int to) const {
  Progress p = *this;
  const double span = m_to - m_from;
  p.m_from = m_from + span * std::clamp(from, 0, 100) / 100.0;
  p.m_to = m_from + span * std::clamp(to, 0, 100) / 100.0;
  return p;
}

bool Progress::Report(int64_t done, int64_t total) const {
  if (!m_shared) return true;
  if (m_shared->stopped) return false;
  const double share = total > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0) : 1.0;
  const int percent = static_cast<int>(std::floor(m_from + (m_to - m_from) * share));
  if (!m_shared->callback(std::clamp(percent, 0, 100))) m_shared->stopped = true;
  return !m_shared->stopped;
}

core::Error StoppedError() { return core::MakeError(core::ErrorCode::Cancelled, "", StoppedText); }

}  // namespace corvina::images

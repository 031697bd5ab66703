#pragma once
/// Where the pure layer reports progress: the main window's status line and progress bar.

#include <string_view>

namespace corvina::core {

class StatusSink {
 public:
  virtual ~StatusSink() = default;
  virtual void SetStatus(std::string_view text) = 0;
  /// Shows the progress bar at `percent` (0..100).
  virtual void SetProgress(int percent) = 0;
  virtual void HideProgress() = 0;
};

/// A sink that drops everything (headless runs that print their own summary).
class NullStatusSink final : public StatusSink {
 public:
  void SetStatus(std::string_view) override {}
  void SetProgress(int) override {}
  void HideProgress() override {}
};

}  // namespace corvina::core

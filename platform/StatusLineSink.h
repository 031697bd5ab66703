#pragma once
/// The status sink of the main window: texts go to its bold panel and progress to its bar,
/// which is hidden while idle.  Every update is painted at once, because long operations run
/// on the interface thread.

#include <QPointer>

#include "core/StatusSink.h"

class QLabel;
class QProgressBar;

namespace corvina::platform {

class StatusLineSink final : public core::StatusSink {
 public:
  StatusLineSink(QLabel* panel, QProgressBar* progress);

  void SetStatus(std::string_view text) override;
  void SetProgress(int percent) override;
  void HideProgress() override;

 private:
  QPointer<QLabel> m_panel;
  QPointer<QProgressBar> m_progress;
};

}  // namespace corvina::platform

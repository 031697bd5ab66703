#pragma once
/// The status line of the main window: the bold text panel, the "ADD SPACE" button, the
/// progress bar (hidden while idle) and the screen-width marks "640", "800" and "1024 -->" at
/// those pixel positions.

#include <QWidget>

#include "platform/StatusLineSink.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace corvina::shell::ui {

class StatusLine final : public QWidget {
  Q_OBJECT
 public:
  explicit StatusLine(QWidget* parent = nullptr);

  /// Progress texts and the progress bar, for the pure layer.
  core::StatusSink& Sink() { return m_sink; }
  /// Shows a hint in the text panel.
  void ShowHint(const QString& hint);
  QString Text() const;

  QLabel* Panel() const { return m_panel; }
  QProgressBar* Progress() const { return m_progress; }
  QPushButton* AddSpaceButton() const { return m_addSpace; }

  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* m_panel;
  QPushButton* m_addSpace;
  QProgressBar* m_progress;
  QLabel* m_marks[3];
  platform::StatusLineSink m_sink;
};

}  // namespace corvina::shell::ui

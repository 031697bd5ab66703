#pragma once
/// The splash window: borderless and on top, it closes on a click or after 7 seconds.  A small
/// invisible spot at its bottom-left corner toggles the hidden "Area51" toolbar instead.  The
/// same window serves as the About window, with a scrolling notice.  Its times are read from
/// the shell's clock, so tests move them on without waiting.

#include <QTimer>
#include <QWidget>

#include "shell/StartupRules.h"

namespace corvina::core {
class Clock;
}

namespace corvina::shell::ui {

class SplashWindow final : public QWidget {
  Q_OBJECT
 public:
  explicit SplashWindow(const core::Clock& clock, QWidget* parent = nullptr);

  /// Shows the window; with a timer it closes by itself after 7000 ms.
  void Open(bool withTimer = true);
  /// The About window: the splash without its closing timer, its notice text scrolling up one
  /// pixel every 55 ms; when the text has gone by it returns to its place and pauses 5 s.
  void OpenAbout();
  /// How far the notice has scrolled up, in pixels (0: in its place).
  int NoticeOffset() const { return m_noticeOffset; }
  bool NoticePaused() const { return m_noticePaused; }
  /// The notice's height in pixels; it has gone by when the offset reaches it.
  int NoticeHeight() const;
  /// A line of text on the window ("Autodetecting browser...").
  void SetMessage(const QString& text);
  QString Message() const { return m_message; }
  /// The spot that toggles "Area51", in window coordinates.
  QRect SecretSpot() const;
  /// Milliseconds until the window asks to close by itself; -1 without the timer.
  int RemainingMs() const;

  static constexpr int kTimeoutMs = static_cast<int>(shell::kSplashTimeoutMs);
  static constexpr int kSpotSize = 25;
  static constexpr int kNoticeStepMs = static_cast<int>(shell::kNoticeStepMs);
  static constexpr int kNoticePauseMs = static_cast<int>(shell::kNoticePauseMs);
  /// How often the window looks at the clock.
  static constexpr int kPollMs = 20;

 signals:
  /// A click or the timer asks the window to close (it stays visible until Close()).
  void CloseRequested();
  void SecretSpotClicked();

 public slots:
  void Close();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Poll();
  QRect NoticeRect() const;

  const core::Clock& m_clock;
  QTimer m_poll;
  int64_t m_openedAt = 0;
  bool m_closesByItself = false;
  QString m_message;
  int m_noticeOffset = 0;
  bool m_noticePaused = false;
  bool m_about = false;
};

}  // namespace corvina::shell::ui

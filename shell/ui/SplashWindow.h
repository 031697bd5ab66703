#pragma once
/// The splash window: borderless and on top, it closes on a click or after 7 seconds.  A small
/// invisible spot at its bottom-left corner toggles the hidden "Area51" toolbar instead.  The
/// same window serves as the About window, with a scrolling notice.

#include <QTimer>
#include <QWidget>

namespace corvina::shell::ui {

class SplashWindow final : public QWidget {
  Q_OBJECT
 public:
  explicit SplashWindow(QWidget* parent = nullptr);

  /// Shows the window; with a timer it closes by itself after 7000 ms.
  void Open(bool withTimer = true);
  /// The About window: the splash without its closing timer, its notice text scrolling up one
  /// pixel every 55 ms; when the text has gone by it returns to its place and pauses 5 s.
  void OpenAbout();
  /// How far the notice has scrolled up, in pixels (0: in its place).
  int NoticeOffset() const { return m_noticeOffset; }
  bool NoticePaused() const { return m_noticePause.isActive(); }
  /// The notice's height in pixels; it has gone by when the offset reaches it.
  int NoticeHeight() const;
  /// A line of text on the window ("Autodetecting browser...").
  void SetMessage(const QString& text);
  QString Message() const { return m_message; }
  /// The spot that toggles "Area51", in window coordinates.
  QRect SecretSpot() const;
  /// Milliseconds until the window asks to close by itself; -1 without the timer.
  int RemainingMs() const { return m_timer.isActive() ? m_timer.remainingTime() : -1; }

  static constexpr int kTimeoutMs = 7000;
  static constexpr int kSpotSize = 25;
  static constexpr int kNoticeStepMs = 55;
  static constexpr int kNoticePauseMs = 5000;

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
  void ScrollNotice();
  QRect NoticeRect() const;

  QTimer m_timer;
  QString m_message;
  QTimer m_noticeStep;
  QTimer m_noticePause;
  int m_noticeOffset = 0;
  bool m_about = false;
};

}  // namespace corvina::shell::ui

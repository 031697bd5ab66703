#pragma once
/// The splash window: borderless and on top, it closes on a click or after 7 seconds.  A small
/// invisible spot at its bottom-left corner toggles the hidden "Area51" toolbar instead.

#include <QTimer>
#include <QWidget>

namespace corvina::shell {

class SplashWindow final : public QWidget {
  Q_OBJECT
 public:
  explicit SplashWindow(QWidget* parent = nullptr);

  /// Shows the window; with a timer it closes by itself after 7000 ms.
  void Open(bool withTimer = true);
  /// A line of text on the window ("Autodetecting browser...").
  void SetMessage(const QString& text);
  QString Message() const { return m_message; }
  /// The spot that toggles "Area51", in window coordinates.
  QRect SecretSpot() const;
  /// Milliseconds until the window asks to close by itself; -1 without the timer.
  int RemainingMs() const { return m_timer.isActive() ? m_timer.remainingTime() : -1; }

  static constexpr int kTimeoutMs = 7000;
  static constexpr int kSpotSize = 25;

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
  QTimer m_timer;
  QString m_message;
};

}  // namespace corvina::shell

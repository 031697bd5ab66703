/*
 * Paints the splash window, which doubles as the About window with a scrolling notice. Open
 * records the clock time and starts a poll timer; each poll works out the remaining time and the
 * notice position from that one moment, not by counting ticks. A click or the end of the time only
 * emits CloseRequested, so whoever receives it has to call Close to hide the window.
 */
#include "shell/ui/SplashWindow.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "core/Clock.h"
#include "core/Product.h"

namespace corvina::shell::ui {

SplashWindow::SplashWindow(const core::Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_clock(clock) {
  setObjectName("Splash");
  setFixedSize(460, 280);
  m_poll.setInterval(kPollMs);
  m_poll.setTimerType(Qt::PreciseTimer);
  connect(&m_poll, &QTimer::timeout, this, &SplashWindow::Poll);
}

namespace {

// The scrolling notice of the About window, headed by the product's name and version.
QString Notice() {
  return QString("%1 %2\n").arg(core::kProductName, core::kProductVersion) +
    "Web pages laid out as you draw them.\n\n"
    "Copyright (c) Lumora Works. All rights reserved.\n\n"
    "This program is protected by copyright law and international treaties. "
    "Unauthorised reproduction or distribution of this program, or any portion of it, "
    "may result in severe civil and criminal penalties.\n\n"
    "Pages are written as borderless tables, so they look the same in every browser.\n\n"
    "Thank you for using Corvina.";
}

}  // namespace

// The state is set before Open, which shows the window, so its first paint already has the notice
// in its place and no old message.
void SplashWindow::OpenAbout() {
  m_about = true;
  m_message.clear();
  m_noticeOffset = 0;
  m_noticePaused = false;
  Open(false);
}

QRect SplashWindow::NoticeRect() const { return {30, 150, width() - 60, 90}; }

// Measured with the same font, width and flags that paintEvent uses for the notice; change them
// together, or the scrolling will end too early or too late. The 10000 is only room for the
// wrapped text to grow into.
int SplashWindow::NoticeHeight() const {
  QFont line("Arial");
  line.setPixelSize(12);
  return QFontMetrics(line)
      .boundingRect(QRect(0, 0, NoticeRect().width(), 10000), Qt::AlignHCenter | Qt::TextWordWrap, Notice())
      .height();
}

int SplashWindow::RemainingMs() const {
  return m_closesByItself ? static_cast<int>(shell::SplashRemainingMs(m_openedAt, m_clock.NowMs())) : -1;
}

void SplashWindow::Poll() {
  if (m_closesByItself && RemainingMs() == 0) {
    // Cleared before the signal, so the request is emitted once per opening even if the window
    // stays visible and the poll keeps running.
    m_closesByItself = false;
    emit CloseRequested();
  }
  if (!m_about) return;
  const shell::NoticePosition at = shell::NoticePositionAt(m_clock.NowMs() - m_openedAt, NoticeHeight());
  // The poll runs every 20 ms but the text moves one pixel every 55 ms, so many polls find nothing
  // new and skip the repaint.
  if (at.offset == m_noticeOffset && at.paused == m_noticePaused) return;
  m_noticeOffset = at.offset;
  m_noticePaused = at.paused;
  update(NoticeRect());
}

void SplashWindow::Open(bool withTimer) {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // On a 1920 by 1040 area at the origin the centres are (959, 519) and (229, 139), which puts
    // the window at (730, 380).
    move(area.center() - rect().center());
  }
  show();
  raise();
  // Both the closing time and the notice position count from here, so opening again restarts both.
  m_openedAt = m_clock.NowMs();
  m_closesByItself = withTimer;
  m_poll.start();
}

void SplashWindow::Close() {
  m_poll.stop();
  m_closesByItself = false;
  hide();
}

void SplashWindow::SetMessage(const QString& text) {
  m_message = text;
  // Painted at once instead of through update(), so the message shows even if the caller then
  // keeps the event loop waiting.
  repaint();
}

// With a height of 280 and a spot of 25 this covers x 0 to 24 and y 255 to 279.
QRect SplashWindow::SecretSpot() const { return {0, height() - kSpotSize, kSpotSize, kSpotSize}; }

void SplashWindow::mousePressEvent(QMouseEvent* event) {
  if (SecretSpot().contains(event->position().toPoint())) {
    emit SecretSpotClicked();
    // Returning here keeps a click on the spot from also asking the window to close.
    return;
  }
  emit CloseRequested();
}

void SplashWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height());
  sky.setColorAt(0, QColor(18, 36, 84));
  sky.setColorAt(1, QColor(54, 96, 160));
  p.fillRect(rect(), sky);
  p.setPen(QColor(240, 200, 60));
  QFont title("Times New Roman");
  title.setPixelSize(54);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRect(0, 40, width(), 70), Qt::AlignHCenter, core::kProductName);
  QFont line("Arial");
  line.setPixelSize(15);
  p.setFont(line);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 115, width(), 24), Qt::AlignHCenter,
             QString("Version %1  -  web pages laid out as you draw them").arg(core::kProductVersion));
  line.setPixelSize(12);
  p.setFont(line);
  p.setPen(QColor(200, 210, 235));
  if (m_about) {
    const QRect notice = NoticeRect();
    p.save();
    // The text is usually drawn partly outside its frame: at offset 40 it starts at y 110, and the
    // clip hides what lies above 150. The restore lifts the clip again for the message and the
    // border below.
    p.setClipRect(notice);
    p.drawText(QRect(notice.left(), notice.top() - m_noticeOffset, notice.width(), NoticeHeight()),
               Qt::AlignHCenter | Qt::TextWordWrap, Notice());
    p.restore();
  } else {
    p.drawText(QRect(20, 160, width() - 40, 60), Qt::AlignHCenter | Qt::TextWordWrap,
               "Lumora Works. Draw text, images, rules, multimedia and form elements on the page; "
               "Corvina writes the HTML.");
  }
  p.setPen(QColor(255, 240, 160));
  p.drawText(QRect(30, height() - 40, width() - 60, 24), Qt::AlignHCenter, m_message);
  p.setPen(QColor(90, 120, 180));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace corvina::shell::ui

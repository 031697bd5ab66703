/*
 * Turns a decoded GIF into full-size frames and plays them with a timer. FromGif draws the frames
 * in order onto one screen image and keeps a copy after each, so showing a frame later needs no
 * drawing of earlier ones. Frames and delays are parallel lists indexed by m_index, and
 * FrameChanged tells listeners to repaint.
 */
#include "design/ui/AnimatedPicture.h"

#include <QPainter>

#include "design/ui/Conversions.h"
#include "images/Gif.h"

namespace corvina::design::ui {

namespace {

// The frame's pixels with its transparent colour made transparent.
QImage FrameImage(const images::GifFrame& frame) {
  QImage image = ToQImage(frame.image).convertToFormat(QImage::Format_ARGB32);
  if (frame.transparent) ReplaceColour(image, *frame.transparent, 0);
  return image;
}

constexpr int kDefaultDelayMs = 100;

}  // namespace

AnimatedPicture::AnimatedPicture() {
  m_timer.setSingleShot(true);
  // The timer is single-shot because delays differ per frame; advancing first makes the next wait
  // that of the frame now shown.
  connect(&m_timer, &QTimer::timeout, this, [this] {
    Advance();
    m_timer.start(Delay(m_index));
  });
}

std::unique_ptr<AnimatedPicture> AnimatedPicture::FromGif(const images::GifPicture& gif) {
  if (gif.frames.empty() || gif.width <= 0 || gif.height <= 0) return nullptr;
  std::unique_ptr<AnimatedPicture> picture(new AnimatedPicture);
  const qint64 framePixels = qint64{gif.width} * gif.height;
  // At 1000 x 1000 pixels, 16 frames stay within the limit of 16777216 pixels, while 17 exceed it
  // and leave one.
  const size_t count = framePixels * static_cast<qint64>(gif.frames.size()) > kMaxComposedPixels ? 1 : gif.frames.size();
  QImage screen(gif.width, gif.height, QImage::Format_ARGB32);
  screen.fill(Qt::transparent);
  for (size_t i = 0; i < count; ++i) {
    const images::GifFrame& frame = gif.frames[i];
    // Disposal 3 returns to the screen as it was before this frame, so the copy must precede the
    // drawing.
    const QImage restore = frame.disposal == 3 ? screen.copy() : QImage();
    const QImage pixels = FrameImage(frame);
    {
      QPainter p(&screen);
      p.drawImage(frame.left, frame.top, pixels);
    }
    picture->m_frames.push_back(screen.copy());
    // GIF delays are in hundredths of a second: 7 becomes 70 ms.
    picture->m_delays.push_back(frame.delay > 0 ? frame.delay * 10 : kDefaultDelayMs);
    if (frame.disposal == 2) {
      QPainter p(&screen);
      // Drawing a transparent colour in the default mode would change nothing; Clear really erases
      // the frame's rectangle.
      p.setCompositionMode(QPainter::CompositionMode_Clear);
      p.fillRect(QRect(frame.left, frame.top, pixels.width(), pixels.height()), Qt::transparent);
    } else if (frame.disposal == 3) {
      screen = restore;
    }
  }
  return picture;
}

void AnimatedPicture::Start() {
  if (FrameCount() < 2 || m_timer.isActive()) return;
  m_timer.start(Delay(m_index));
}

void AnimatedPicture::Stop() { m_timer.stop(); }

void AnimatedPicture::Restart(bool play) {
  Stop();
  m_index = 0;
  emit FrameChanged();
  if (play) Start();
}

void AnimatedPicture::Advance() {
  if (FrameCount() < 2) return;
  m_index = (m_index + 1) % FrameCount();
  emit FrameChanged();
}

}  // namespace corvina::design::ui

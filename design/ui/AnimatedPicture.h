#pragma once
/// The animated-picture object of a GIF image area: every frame composed on the logical screen
/// as a browser shows it (transparent pixels let what lies below show through, each frame's
/// disposal honoured), played with the frames' delays.

#include <QImage>
#include <QObject>
#include <QTimer>
#include <memory>
#include <vector>

namespace corvina::images {
struct GifPicture;
}

namespace corvina::design::ui {

class AnimatedPicture final : public QObject {
  Q_OBJECT
 public:
  /// The composed frames of a decoded GIF; nothing for a picture without frames.  An animation
  /// whose frames would hold more than kMaxComposedPixels keeps its first frame only.
  static std::unique_ptr<AnimatedPicture> FromGif(const images::GifPicture& gif);

  int FrameCount() const { return static_cast<int>(m_frames.size()); }
  QSize Size() const { return m_frames.empty() ? QSize() : m_frames.front().size(); }
  int CurrentIndex() const { return m_index; }
  const QImage& Current() const { return m_frames[static_cast<size_t>(m_index)]; }
  /// The delay of frame i in milliseconds (a delay of 0 plays at 100 ms, as browsers do).
  int Delay(int i) const { return m_delays[static_cast<size_t>(i)]; }

  /// Plays from the current frame (nothing for a single frame).
  void Start();
  /// Stops at the current frame.
  void Stop();
  /// Back to the first frame, playing again when `play`.
  void Restart(bool play);
  bool Running() const { return m_timer.isActive(); }
  /// Shows the next frame (what the timer does).
  void Advance();

  static constexpr qint64 kMaxComposedPixels = qint64{1} << 24;

 signals:
  void FrameChanged();

 private:
  AnimatedPicture();
  std::vector<QImage> m_frames;
  std::vector<int> m_delays;
  int m_index = 0;
  QTimer m_timer;
};

}  // namespace corvina::design::ui

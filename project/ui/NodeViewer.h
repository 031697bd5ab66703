#pragma once
/// What the structure window shows in place of its tree when a node names a picture or a
/// sound: the picture (a GIF animated with its frames' delays) or the embedded objects' media
/// player.  A click on it, outside the player's buttons, asks to go back to the tree.

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "core/Result.h"

class QLabel;

namespace corvina::design::ui {
class AnimatedPicture;
class MediaBar;
}  // namespace corvina::design::ui

namespace corvina::project::ui {

class NodeViewer final : public QWidget {
  Q_OBJECT
 public:
  explicit NodeViewer(QWidget* parent = nullptr);
  ~NodeViewer() override;

  /// A JPEG, TGA, PCX or BMP file, read by the program's own decoders.  A file that cannot
  /// be read or decoded changes nothing and gives an error naming it.
  core::Status ShowPicture(const std::string& path);
  /// A GIF file, every frame played in turn (a single frame stands still).
  core::Status ShowAnimation(const std::string& path);
  /// The player for a sound or video file, started at once.
  void ShowMedia(const std::string& path);
  /// Stops what plays and shows nothing.
  void Clear();

  /// The picture or frame shown (null while the player is shown or nothing is).
  QImage Picture() const;
  design::ui::MediaBar* Player() const { return m_player; }
  /// The number of frames of the animation shown (0 for none).
  int FrameCount() const;

 signals:
  /// A click on the picture or beside the player's buttons.
  void BackRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ShowMediaControls(bool show);
  QImage m_picture;
  std::unique_ptr<design::ui::AnimatedPicture> m_animation;
  QLabel* m_caption;
  QLabel* m_hint;
  design::ui::MediaBar* m_player;
  bool m_pressed = false;  ///< the press of a click began here
};

}  // namespace corvina::project::ui

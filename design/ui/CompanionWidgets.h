#pragma once
/// The companion widgets of areas on the canvas: the `AreaBox` overlay that keeps an area's
/// outline visible above the controls, the embedded object's panel with its media player, and
/// the controls that stand in for form elements.

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QString>
#include <QFont>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/Area.h"
#include "design/ui/MediaPlayback.h"

class QLabel;
class QToolButton;

namespace corvina::design::ui {

/// A clear rectangle outline, 1-pixel pen, at an area's rectangle; mouse events pass through.
class AreaBox final : public QWidget {
  Q_OBJECT
 public:
  explicit AreaBox(QWidget* canvas);
  void SetColor(const QColor& color);
  QColor Color() const { return m_color; }
  /// Places the box at a page rectangle (at least 1 x 1).
  void Place(const QRect& r);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QColor m_color{Qt::red};
};

/// The buttons of an embedded object's media player: play, pause and stop, enabled as the
/// player's state allows.  The player is made at the first play (the media library is loaded
/// then); a device error is ignored.
class MediaBar final : public QWidget {
  Q_OBJECT
 public:
  explicit MediaBar(QWidget* canvas);
  ~MediaBar() override;
  /// The file to play (empty: nothing to play).
  void SetFile(const QString& path);
  QString File() const { return m_file; }
  void Play();
  void Pause();
  void Stop();
  QToolButton* PlayButton() const { return m_play; }
  QToolButton* PauseButton() const { return m_pause; }
  QToolButton* StopButton() const { return m_stop; }

 private:
  void UpdateButtons();
  QString m_file;
  QToolButton* m_play;
  QToolButton* m_pause;
  QToolButton* m_stop;
  std::unique_ptr<MediaPlayback> m_player;
  bool m_playing = false;
  bool m_paused = false;
};

/// An embedded object's panel (no bevel, face colour, disabled) captioned with its file, with
/// its media player centred on the panel's bottom edge.
class EmbedPanel final : public QFrame {
  Q_OBJECT
 public:
  explicit EmbedPanel(QWidget* canvas);
  ~EmbedPanel() override;
  /// The caption and the file of the payload; `file` is where the file lies.
  void SetObject(const QString& caption, const QString& file);
  /// Places the panel at the area rectangle inset by 1 and the player on its bottom edge.
  void Place(const QRect& area);
  QString Caption() const;
  MediaBar* Player() const { return m_bar; }
  void ShowWithPlayer(bool show);

 private:
  QLabel* m_caption;
  QPointer<MediaBar> m_bar;
};

/// The control of a form element's sub-kind: radio button, check box, line edit, plain text
/// edit, push button or drop-down list; nullptr for an unknown sub-kind.
QWidget* CreateFormControl(uint8_t subKind, QWidget* canvas);

/// What a form element's control shows.
struct FormControlLook {
  QString text;                 ///< caption or value
  QStringList items;            ///< select lists
  QString hint;
  bool transparent = false;     ///< radio buttons and check boxes: `KindFlag1`
  bool password = false;        ///< entry fields: `KindFlag1`
  bool hidden = false;          ///< entry fields: `KindFlag2`
  QColor pageColor;
  QFont font;
  std::optional<QColor> textColor;
};
/// Fills a control from its look; disabled controls keep the colours they show when enabled.
void ApplyFormLook(QWidget* control, uint8_t subKind, const FormControlLook& look);
/// The text typed into an entry field or multi-line area control.
std::optional<QString> TypedText(QWidget* control);

}  // namespace corvina::design::ui

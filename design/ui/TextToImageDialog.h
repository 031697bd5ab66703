#pragma once
/// "Set Image Properties..." (`Tt2iDialog`): the options of a text area turned into a picture,
/// with the picture previewed as it will be saved; and the "Convert to Image." command.

#include <QDialog>
#include <functional>
#include <optional>

#include "core/Area.h"
#include "images/Effects.h"
#include "images/Image.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace corvina::core {
class Prompter;
class Settings;
}  // namespace corvina::core

namespace corvina::design {
class DesignState;
}

namespace corvina::design::ui {

class Canvas;

/// The sample letter "T" with its shadow letter moved by the shadow offset, in the shadow colour.
class ShadowSample final : public QWidget {
 public:
  explicit ShadowSample(QWidget* parent = nullptr);
  void Show(int dx, int dy, core::Color shadow);
  int Dx() const { return m_dx; }
  int Dy() const { return m_dy; }
  core::Color Shadow() const { return m_shadow; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_dx = 3;
  int m_dy = 3;
  core::Color m_shadow = 13684944;
};

class TextToImageDialog final : public QDialog {
  Q_OBJECT
 public:
  using ColourAsk = std::function<std::optional<core::Color>(core::Color)>;
  /// `rendered` is the text as the area shows it (R), on the area's colour `background`, and
  /// `hardEdged` the same without font smoothing (for the thick and outlined styles);
  /// `tiling` the page background behind the area.
  TextToImageDialog(images::Image rendered, images::Image hardEdged, core::Color background, bool transparentArea,
                    images::BackgroundTiling tiling, images::DarkShadows dark, ColourAsk askColour,
                    QWidget* parent = nullptr);

  images::TextEffects Effects() const;
  bool Interlaced() const;
  bool Transparent() const;
  /// The picture as last rendered (P).
  const images::Image& Picture() const { return m_picture; }
  /// Renders P from the options and shows it.
  void Render();

 private:
  images::Image m_rendered;
  images::Image m_hard;
  core::Color m_background;
  images::BackgroundTiling m_tiling;
  images::DarkShadows m_dark;
  ColourAsk m_ask;
  core::Color m_shadow = 13684944;
  images::Image m_picture;
  QCheckBox *m_incBG, *m_interlace, *m_xpar, *m_scope, *m_drop, *m_blur, *m_xtrablur, *m_auto;
  QButtonGroup *m_style, *m_filter;
  QSlider *m_dx, *m_dy;
  QLabel *m_dxLabel, *m_dyLabel, *m_preview;
  QPushButton* m_swatch;
  ShadowSample* m_sample;
};

/// "Convert to Image." for text area n: asks for the picture file, renders the text with the
/// canvas's fonts and the chosen effects, writes it and puts an image area showing it in the
/// text area's place.  Nothing for custom HTML or when any step is declined.
void ConvertTextToImage(Canvas& canvas, DesignState& state, const core::Settings& settings, core::Prompter& prompter,
                        int n, TextToImageDialog::ColourAsk askColour);

}  // namespace corvina::design::ui

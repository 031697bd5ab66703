#pragma once
/// The program's one colour dialog, "Color Selector", with its chart picker "Color Picker" and
/// picking from the screen.  Callers use PickColour.

#include <cstdint>
#include <functional>
#include <optional>

#include <QDialog>

#include "util/ColourMaths.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace corvina::core {
class Document;
class Settings;
}

namespace corvina::util::ui {

class ColourWell;
class ColourPicture;

/// What the dialog shows around the colour being chosen.
struct ColourContext {
  std::uint32_t pageColour = 0xFFFFFF;            ///< first sample's background, "Document Background Color"
  std::optional<std::uint32_t> textAreaColour;    ///< second sample's background; the page colour when none
  std::uint32_t linkColour = 0xFF0000;            ///< the document wells, as the page holds them
  std::uint32_t activeLinkColour = 0x0000FF;
  std::uint32_t visitedLinkColour = 0x000000;
  /// Where the custom wells are kept (Colors/"Custom"); without it they live for the run only.
  core::Settings* settings = nullptr;
};

/// Reads the gradient bars and the named-colour files once, telling `progress` what it does
/// ("Loading rgb bars...", "Loading color names...", "Loading rgb values...").  A missing or
/// unreadable name file fails naming it; the selector then works without its named list.
core::Status LoadColourData(const std::function<void(const char*)>& progress = {});

/// The context a document gives: its page and link colours, the text area sample of
/// TextSampleColour (the area being edited, else `underLastClick`, else the first of `selected`)
/// and the custom wells of `settings`.
ColourContext DocumentColourContext(const core::Document& doc, core::Settings* settings, int editing = 0,
                                    const std::vector<int>& selected = {}, int underLastClick = 0);

/// Shows "Color Selector" modally, starting at `current`.  The chosen colour after "&Ok";
/// nothing after "&Cancel" or closing.
std::optional<std::uint32_t> PickColour(QWidget* parent, std::uint32_t current, const ColourContext& context = {});

/// The dialog itself, for PickColour and the tests.  Controls carry the system's names as
/// object names (`mixbox`, `hexcolor`, `r`, `rv`, `h`, `ColorList`, `solids`, ...).
class TColDialog : public QDialog {
  Q_OBJECT
 public:
  TColDialog(core::Color current, const ColourContext& context, QWidget* parent = nullptr);
  core::Color Colour() const { return m_colour; }

  /// Where a colour came from: the HSV sliders do not move themselves.
  enum class Source { Other, HsvSliders };
  /// Takes a colour as every control does: the solid-colour rule, then every display.
  void Take(core::Color colour, Source source = Source::Other);

 private:
  QWidget* BuildSliders();
  QWidget* BuildWells();
  QWidget* BuildSamples();
  QWidget* BuildButtons();
  void BuildNamedList(QWidget* parent);
  QSlider* Slider(const char* name);
  void ShowColour(Source source);
  void TakeFromRgbSliders();
  void TakeFromHsvSliders();
  void NumberEdited(QLineEdit* field, QSlider* slider);
  void HexEdited(const QString& text);
  void CustomWellClicked(int index);
  void ModifyCustom();
  void ShowCustomWells();
  void OkButtClick();
  void OpenChartPicker();
  void PickFromScreen();

  ColourContext m_context;
  core::Color m_colour = 0;
  bool m_updating = false;
  CustomWells m_custom{};
  int m_selectedCustom = 0;

  ColourWell* m_mixbox = nullptr;
  QLabel* m_pageSample = nullptr;
  QLabel* m_areaSample = nullptr;
  QLineEdit* m_hex = nullptr;
  QSlider* m_r = nullptr;
  QSlider* m_g = nullptr;
  QSlider* m_b = nullptr;
  QLineEdit* m_rv = nullptr;
  QLineEdit* m_gv = nullptr;
  QLineEdit* m_bv = nullptr;
  QSlider* m_h = nullptr;
  QSlider* m_l = nullptr;
  QSlider* m_s = nullptr;
  QLabel* m_hv = nullptr;
  QLabel* m_lv = nullptr;
  QLabel* m_sv = nullptr;
  QComboBox* m_colorList = nullptr;
  QCheckBox* m_solids = nullptr;
  QPushButton* m_modify = nullptr;
  ColourWell* m_customWells[kCustomWellCount] = {};
};

/// "Color Picker": a fixed colour chart; while the left button is held over it the colour
/// under the mouse fills `patch` and "R:", "G:", "B:" show its components.
class TpickerDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TpickerDialog(core::Color start, QWidget* parent = nullptr);
  core::Color Colour() const { return m_colour; }
  ColourPicture* Chart() const { return m_chart; }

 private:
  void Show(core::Color colour);
  core::Color m_colour = 0;
  ColourPicture* m_chart = nullptr;
  ColourWell* m_patch = nullptr;
  QLabel* m_rl = nullptr;
  QLabel* m_gl = nullptr;
  QLabel* m_bl = nullptr;
};

/// A full-screen picture of the screen: a click takes the colour under the mouse, Escape
/// gives up.
class ScreenColourPicker : public QDialog {
  Q_OBJECT
 public:
  explicit ScreenColourPicker(QPixmap screen, QWidget* parent = nullptr);
  std::optional<core::Color> Colour() const { return m_colour; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage m_image;
  std::optional<core::Color> m_colour;
};

}  // namespace corvina::util::ui

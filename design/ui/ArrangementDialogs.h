#pragma once
/// The dialogs of the arrangement commands: "Special Effects" and "Replication Details".
/// They collect values; design/Arrangement applies them.

#include <QDialog>
#include <functional>
#include <optional>

#include "core/Area.h"
#include "design/Arrangement.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace corvina::design::ui {

/// Picks a colour starting at the given one; nothing when cancelled.
using ColourAsk = std::function<std::optional<core::Color>(core::Color)>;

/// "Special Effects": four samples ("None", "Border", "Shadow", "Border && Shadow") in the
/// area's colour on a strip of the page colour, the border colour swatch and the pen width.
class SpecialEffectsDialog final : public QDialog {
  Q_OBJECT
 public:
  SpecialEffectsDialog(const EffectChoice& current, core::Color areaColour, core::Color pageColour,
                       core::Color shadowColour, ColourAsk askColour, QWidget* parent = nullptr);
  EffectChoice Choice() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PaintSamples();
  QButtonGroup* m_kind = nullptr;
  QRadioButton* m_thin = nullptr;
  QRadioButton* m_thick = nullptr;
  QLabel* m_samples[4] = {};
  QLabel* m_swatch = nullptr;
  core::Color m_border = 0;
  core::Color m_area, m_page, m_shadow;
  ColourAsk m_ask;
};

/// "Replication Details": counts and spacing, axes or table, what an overlap abandons, and
/// the first row and column colours of a text source.
class ReplicationDialog final : public QDialog {
  Q_OBJECT
 public:
  ReplicationDialog(const core::Rect& source, bool textSource, core::Color sourceColour, ColourAsk askColour,
                    QWidget* parent = nullptr);
  /// The confirmed options (the fields are checked when OK is pressed).
  const ReplicationOptions& Options() const { return m_options; }

 private:
  void Accept();
  QLineEdit* m_fields[4] = {};
  QRadioButton* m_axes = nullptr;
  QRadioButton* m_abandonAll = nullptr;
  QRadioButton* m_rowKeep = nullptr;
  QRadioButton* m_rowColour = nullptr;
  QRadioButton* m_colKeep = nullptr;
  QRadioButton* m_colColour = nullptr;
  QLabel* m_message = nullptr;
  core::Color m_rowSwatch, m_colSwatch;
  ReplicationOptions m_options;
};

}  // namespace corvina::design::ui

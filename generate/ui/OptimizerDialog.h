#pragma once
/// "HTML Optimizer" (`Toptdialog`): the threshold of the layout optimizer, an edit with an
/// up-down control and "Ok".  However the dialog is closed, the caller runs the optimization
/// with the text of the edit.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace corvina::generate {

class OptimizerDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit OptimizerDialog(QWidget* parent = nullptr);

  /// The text of the `Threshold` edit.
  QString ThresholdText() const;

  QLineEdit* Threshold() const { return m_threshold; }
  QToolButton* UpButton() const { return m_up; }
  QToolButton* DownButton() const { return m_down; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Step(int direction);

  QLineEdit* m_threshold;
  QToolButton* m_up;
  QToolButton* m_down;
  QPushButton* m_ok;
};

}  // namespace corvina::generate

#pragma once
/// The find dialog of the text editor: the text to find, match case, whole word and the
/// direction (hidden where only searching down makes sense).  It stays open beside the editor;
/// "Find Next" hands the search to whoever opened it.

#include <QDialog>

#include "text/TextLinks.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace corvina::text::ui {

class FindDialog final : public QDialog {
  Q_OBJECT
 public:
  FindDialog(bool directions, QWidget* parent = nullptr);
  /// Shows the dialog with `text` as the text to find.
  void Open(const QString& text);
  QString What() const;
  FindOptions Options() const;
  /// Shows or clears the not-found note.
  void SetNotFound(bool notFound);

 signals:
  void findNext();

 private:
  QLineEdit* m_what = nullptr;
  QCheckBox* m_case = nullptr;
  QCheckBox* m_word = nullptr;
  QRadioButton* m_up = nullptr;
  QRadioButton* m_down = nullptr;
  QLabel* m_note = nullptr;
};

}  // namespace corvina::text::ui

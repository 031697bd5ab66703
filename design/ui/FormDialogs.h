#pragma once
/// The dialogs of form elements (radio buttons, check boxes, entry fields and multi-line
/// areas; push buttons; selection lists) and of the page's form details.  They show an area's
/// values and hand the confirmed ones to the pure functions that store them.

#include <QDialog>
#include <optional>
#include <string>

#include "design/FormProperties.h"
#include "design/ui/DialogServices.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace corvina::design::ui {

/// "Form Elements Details".  For entry fields and multi-line areas `controlText` is what the
/// element's canvas control shows.
class TFormElementsDialog final : public QDialog {
  Q_OBJECT
 public:
  TFormElementsDialog(int n, const std::string& controlText, DialogServices& services, QWidget* parent = nullptr);
  FormElementValues Values() const;
  bool PasswordTicked() const;
  bool HiddenTicked() const;

 private:
  void OkButtClick();
  void ShowColour();
  void ColButtClick();
  void FontButtClick();
  std::optional<FontPick> AskFont();
  void TransparentClick(bool on);
  TextAppearance Appearance() const;

  int m_area;
  uint8_t m_subKind;
  DialogServices& m_services;
  QLineEdit* m_desc = nullptr;
  QComboBox* m_id = nullptr;
  QLineEdit* m_value = nullptr;
  QPlainTextEdit* m_script = nullptr;
  QCheckBox* m_pass = nullptr;
  QCheckBox* m_hidden = nullptr;
  QGroupBox* m_look = nullptr;
  QCheckBox *m_bold = nullptr, *m_italic = nullptr, *m_underline = nullptr;
  QLineEdit* m_size = nullptr;
  QPushButton* m_font = nullptr;
  QPushButton* m_colour = nullptr;
  QCheckBox* m_transparent = nullptr;
  QLabel* m_descFont = nullptr;
  std::uint32_t m_colourValue = 0;
  std::string m_face;
};

/// "Push Button Details".
class TPushButtonDialog final : public QDialog {
  Q_OBJECT
 public:
  TPushButtonDialog(int n, const FormControlState& controls, DialogServices& services, QWidget* parent = nullptr);
  ButtonValues Values() const;

 private:
  void OkButtClick();
  void SubmitClick(bool on);
  void ShowResults(bool on);

  int m_area;
  DialogServices& m_services;
  FormControlState m_controls;
  QLineEdit* m_desc = nullptr;
  QLineEdit* m_id = nullptr;
  QLineEdit* m_value = nullptr;
  QPlainTextEdit* m_script = nullptr;
  QCheckBox* m_submit = nullptr;
  QCheckBox* m_reset = nullptr;
  QLabel* m_resultsLabel = nullptr;
  QPlainTextEdit* m_results = nullptr;
};

/// "Selection List Details".  "Ok" and "Cancel" both take the fields over.
class TSelectListDialog final : public QDialog {
  Q_OBJECT
 public:
  TSelectListDialog(int n, DialogServices& services, QWidget* parent = nullptr);
  SelectListValues Values() const;

 protected:
  void reject() override;

 private:
  void CloseClick(int result);

  int m_area;
  DialogServices& m_services;
  QLineEdit* m_id = nullptr;
  QPlainTextEdit* m_options = nullptr;
  QPlainTextEdit* m_script = nullptr;
  QLabel* m_maxlen = nullptr;
};

/// "Form Details" over a form record.
class TFormDetailsDialog final : public QDialog {
  Q_OBJECT
 public:
  TFormDetailsDialog(const FormDetailsFields& fields, DialogServices& services, QWidget* parent = nullptr);
  FormDetailsFields Values() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OkButtClick();
  DialogServices& m_services;
  QLineEdit* m_url = nullptr;
  QComboBox* m_method = nullptr;
  QLineEdit* m_name = nullptr;
  QPlainTextEdit* m_script = nullptr;
  FormDetailsFields m_confirmed;
};

/// The form details dialog over a record; the confirmed fields (not yet stored), or nothing.
std::optional<FormDetailsFields> AskFormDetails(QWidget* parent, const std::string& record,
                                                      DialogServices& services);
/// The form details dialog over the page's form record (the context menu's entry); stores the
/// confirmed fields and marks the document changed.  True when confirmed.
bool EditFormDetails(QWidget* parent, DialogServices& services);

}  // namespace corvina::design::ui

#pragma once
/// "DBF Import options" (`TdbfDialog`): the file and how its logical fields, dates, field
/// names, deleted and blank records are taken into the table editor's grid.

#include <QDialog>
#include <optional>
#include <string>

#include "text/Dbf.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvina::core {
class Prompter;
}

namespace corvina::text::ui {

struct DbfChoice {
  std::string Path;
  DbfImportOptions Options;
};

class DbfDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit DbfDialog(core::Prompter& prompter, QWidget* parent = nullptr);
  /// The file and options after "&Import"; nothing after Cancel.
  std::optional<DbfChoice> Ask();
  DbfChoice Choice() const;

 private:
  void Browse();
  void NameChanged();

  core::Prompter& m_prompter;
  QRadioButton* m_yesNo = nullptr;
  QRadioButton* m_trueFalse = nullptr;
  QRadioButton* m_logicalAsIs = nullptr;
  QRadioButton* m_dayFirst = nullptr;
  QRadioButton* m_monthFirst = nullptr;
  QRadioButton* m_dateAsIs = nullptr;
  QComboBox* m_delimiter = nullptr;
  QCheckBox* m_noCentury = nullptr;
  QCheckBox* m_noNames = nullptr;
  QCheckBox* m_ignoreDeleted = nullptr;
  QCheckBox* m_ignoreBlank = nullptr;
  QLineEdit* m_name = nullptr;
  QPushButton* m_import = nullptr;
};

}  // namespace corvina::text::ui

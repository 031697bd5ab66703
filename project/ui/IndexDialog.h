#pragma once
/// "Index Generator": which members the index names, their entry texts, the layout, the
/// delimiter and whether the entries link to the pages.  It collects the choices; the index is
/// built and inserted by the project library.

#include <QDialog>
#include <vector>

#include "project/Index.h"
#include "project/Project.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTableWidget;

namespace corvina::project::ui {

class IndexDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit IndexDialog(QWidget* parent = nullptr);
  /// Rebuilds the lists from the project: every member checked, entry texts from the titles.
  void Fill(const Project& project, bool useFileNames);
  std::vector<IndexEntry> Entries() const;
  IndexOptions Options() const;

 private:
  void SetAllChecked(bool checked);
  Project m_project;
  QListWidget* m_list;
  QTableWidget* m_grid;
  QRadioButton* m_horizontal;
  QRadioButton* m_vertical;
  QLineEdit* m_delimiter;
  QCheckBox* m_links;
  QCheckBox* m_fileNames;
};

}  // namespace corvina::project::ui

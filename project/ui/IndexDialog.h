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
class QListWidgetItem;
class QRadioButton;
class QTableWidget;

namespace corvina::project::ui {

class IndexDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit IndexDialog(QWidget* parent = nullptr);
  /// Rebuilds the lists from the project: every member checked, entry texts from the titles.
  void Fill(const Project& project, bool useFileNames);
  /// Before each showing: the lists are built again only when the project moved on since
  /// (see IndexListsStale), so the user's check marks stay otherwise.
  void Prepare(const Project& project, bool useFileNames);
  /// The members the lists show.
  const std::vector<Member>& Listed() const { return m_project.Members; }

  std::vector<IndexEntry> Entries() const;
  IndexOptions Options() const;

  /// A click this far or further from the list's left edge, on an entry's text, toggles it.
  static constexpr int kTextClickX = 12;

 signals:
  /// "Use filenames instead of document titles." was switched by the user.
  void FileNamesToggled(bool useFileNames);
  /// "Refresh": the lists are to be built again from the project as it is now.
  void RefreshRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetAllChecked(bool checked);
  void ShowNames(bool useFileNames);
  Project m_project;
  bool m_filled = false;
  QListWidgetItem* m_pressed = nullptr;  // the entry under the press, and its mark then
  Qt::CheckState m_pressedState = Qt::Unchecked;
  QListWidget* m_list;
  QTableWidget* m_grid;
  QRadioButton* m_horizontal;
  QRadioButton* m_vertical;
  QLineEdit* m_delimiter;
  QCheckBox* m_links;
  QCheckBox* m_fileNames;
};

}  // namespace corvina::project::ui

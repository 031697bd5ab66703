#pragma once
/// The tool windows of the project manager: "Project Structure", "Unused Files", "Missing
/// files" and the "Rename file & references." dialog.  They show what the pure rules compute.

#include <QDialog>
#include <memory>
#include <optional>

#include "project/Project.h"
#include "project/Rename.h"
#include "project/Structure.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvina::project::ui {

class NodeViewer;

/// The tree of what each page uses, with the size and download times of the selected node
/// and of the whole project.  Item data role Qt::UserRole holds the node's icon number.
class StructureWindow final : public QDialog {
  Q_OBJECT
 public:
  explicit StructureWindow(QWidget* parent = nullptr);
  /// Rebuilds the tree from the project's documents.
  void Show(const Project& project);
  QTreeWidget* Tree() const { return m_tree; }
  NodeViewer* Viewer() const { return m_viewer; }

  /// Shows the picture, animation or player a node names in place of the tree, hiding the
  /// tree and "Close".  A file that cannot be shown gives its error and the tree stays.
  core::Status View(const NodeTarget& target);
  bool Viewing() const;
  /// Back from a picture or player to the tree; what plays stops.
  void ShowTree();

  /// Escape while a picture or player is shown goes back to the tree.
  void reject() override;

 signals:
  /// A node was double-clicked: its text and icon number.
  void OpenRequested(const QString& text, int icon);

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void ShowDetails(QTreeWidgetItem* item);
  QTreeWidget* m_tree;
  NodeViewer* m_viewer;
  QPushButton* m_close;
  QLabel* m_size;
  QLabel* m_at144;
  QLabel* m_at288;
  QLabel* m_total;
};

/// "Unused Files" or "Missing files": the report text and its check boxes; changing a check
/// box repeats the search.
class ReportWindow final : public QDialog {
  Q_OBJECT
 public:
  enum class Kind { Unused, Missing };
  ReportWindow(Kind kind, QWidget* parent = nullptr);
  ~ReportWindow() override;
  void Show(const Project& project);
  QString Text() const;
  /// The printed title: the project name + " - Unused files in project directory" or
  /// " - Missing files / external references".
  QString PrintTitle() const;
  /// Prints the report as "Print" does after its dialog.
  void PrintTo(QPrinter& printer) const;

 private:
  QPrinter& Printer();
  void Search();
  Kind m_kind;
  Project m_project;
  QCheckBox* m_first;
  QCheckBox* m_second;
  QPlainTextEdit* m_report;
  std::unique_ptr<QPrinter> m_printer;
};

/// The rename dialog: collects a request and the scope.
class RenameDialog final : public QDialog {
  Q_OBJECT
 public:
  RenameDialog(const std::string& firstSelected, QWidget* parent = nullptr);
  RenameRequest Request() const;
  bool EntireProject() const;

 private:
  QRadioButton* m_selected;
  QRadioButton* m_entire;
  QCheckBox* m_toHtml;
  QCheckBox* m_toHtm;
  QCheckBox* m_renameFile;
  QLineEdit* m_old;
  QLineEdit* m_new;
  QCheckBox* m_external;
};

}  // namespace corvina::project::ui

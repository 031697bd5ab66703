#pragma once
/// The "Project Manager" window: the member documents and the other documents of the project
/// folder, the project's name and folder, and the commands over the project and its documents.
/// It lives for the whole run; the main window's Project menu forwards to it.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "project/Project.h"
#include "project/SpellCheck.h"
#include "text/ui/SpellDialog.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvina::shell::ui {
class MainWindow;
struct Services;
}  // namespace corvina::shell::ui

namespace corvina::text::ui {
class TextDialog;
}

namespace corvina::project::ui {

class IndexDialog;
class ReportWindow;
class StructureWindow;

class ProjectManager final : public QMainWindow {
  Q_OBJECT
 public:
  ProjectManager(shell::ui::MainWindow& window, shell::ui::Services& services);

  const Project& Current() const { return m_project; }
  /// A command by name ("ProjectSave", "DocAdd", ...), for the menus and tests.
  QAction* Command(const QString& name) const;
  /// The full paths of the members selected in the list.
  std::vector<std::string> SelectedDocumentPaths() const;

  // ---- project commands ----
  void NewProject();
  /// Opens the project at `path`, or the one chosen in the open dialog when empty.
  bool OpenProject(const std::string& path = {});
  bool SaveProject();
  void DeleteProject();
  void GenerateAll();
  void Update();
  // ---- document commands ----
  void NewDocument();
  void LoadSelected();
  void AddSelected();
  void RemoveSelected();
  void CopyDocument();
  void DeleteNonMembers();
  void GenerateSelected();
  /// "Spell-check selected": the text areas of each selected member in the spelling dialog,
  /// the corrected documents written back; a document that cannot be read or written is
  /// reported by name.
  void SpellCheckSelected();
  void Rename();
  // ---- structure ----
  void ShowStructure();
  void ShowMissingFiles();
  void ShowUnusedFiles();
  /// "Upload...": the "Site Upload (FTP)" window over the project's files.
  void ShowUpload();
  /// Shows the window as "Manager..." does.
  void ShowManager();
  /// "Done": asks to save a changed project; false when the user's save was cancelled.
  bool Done();
  /// After a document was saved: the question for a file of the project folder.
  void DocumentSaved(const std::string& path);

  /// How the structure window opens a page: in the HTML workbench once the shell's services
  /// are there; without it pages go to the desktop's application like other files.
  void SetPageOpener(std::function<void(const std::string& path)> open) { m_openPage = std::move(open); }

  StructureWindow* Structure();
  /// The windows are made when first shown.
  ReportWindow* Unused();
  ReportWindow* Missing();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  QAction* Add(QMenu* menu, const char* name, const char* caption, void (ProjectManager::*slot)());
  void Refresh();
  void FolderEdited();
  void NameEdited();
  bool AskToSaveProject();
  std::vector<int> SelectedMembers() const;
  void LoadAndGenerate(const std::vector<int>& members);
  void Tell(const QString& status);
  /// "Project Index" of the text editor: the index of the members at the editor's cursor.
  void InsertIndex(text::ui::TextDialog& editor);
  void OpenFromStructure(const QString& text, int icon);
  AreaSpellResult CheckAreaSpelling(core::Document& doc, int n, text::RichText& text);

  shell::ui::MainWindow& m_window;
  shell::ui::Services& m_s;
  Project m_project;
  QListWidget* m_members;
  QListWidget* m_others;
  QPushButton* m_add;
  QPushButton* m_remove;
  QLineEdit* m_name;
  QLineEdit* m_folder;
  QCheckBox* m_fileNames;
  StructureWindow* m_structure = nullptr;
  ReportWindow* m_unused = nullptr;
  ReportWindow* m_missing = nullptr;
  std::map<QString, QAction*> m_commands;
  text::ui::SpellServices m_spelling;
  std::function<void(const std::string& path)> m_openPage;
  QPointer<IndexDialog> m_index;
};

/// Creates the manager and connects it to the main window: the Project menu, the opening of
/// ".cvp" files (Open, the command line, drops, the history, a second start), the question
/// after a save and the closing at Exit.
ProjectManager* InstallProjectManager(shell::ui::MainWindow& window, shell::ui::Services& services);

}  // namespace corvina::project::ui

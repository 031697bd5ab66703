/*
 * Keeps one project open in a window with its members, the other documents in its folder and the
 * commands for both. m_project holds the state: most commands change it and call Refresh, which
 * writes it into the widgets, while typed names and folders come in through NameEdited and
 * FolderEdited. New, Open and Done first pass AskToSaveProject, which can stop them. Pages are
 * loaded and generated through the main window, and InstallProjectManager connects the manager to
 * that window's hooks and commands.
 */
#include "project/ui/ProjectManager.h"
#include "project/ui/SiteUpload.h"

#include <QAction>
#include <QCheckBox>
#include <QChildEvent>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/ProgramFolder.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/Strings.h"
#include "platform/Cp1252.h"
#include "project/ManagerTexts.h"
#include "project/IndexInsert.h"
#include "project/ui/IndexDialog.h"
#include "project/ui/ProjectWindows.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/HtmlCommands.h"
#include "shell/ui/Services.h"
#include "shell/ui/ShellServices.h"
#include "text/ui/TextDialog.h"
#include "text/ui/TextTools.h"
#include "workbench/ui/HtmlWorkbench.h"

namespace corvina::project::ui {

namespace {

QString Text(std::string_view s) { return platform::FromCp1252(s); }
// A text with a character that Cp1252 lacks gives an empty string as a whole, not a shortened one.
std::string Bytes(const QString& s) { return platform::ToCp1252(s).value_or(std::string()); }

// Sets the working folder of the whole process, against which relative names are expanded. An
// error is dropped, so with a missing folder the old one stays in force.
void ChangeFolder(const std::string& folder) {
  std::error_code ec;
  if (!folder.empty()) std::filesystem::current_path(folder, ec);
}

}  // namespace

ProjectManager::ProjectManager(shell::ui::MainWindow& window, shell::ui::Services& services)
    : QMainWindow(&window, Qt::Window), m_window(window), m_s(services), m_spelling(text::ui::HunspellSpelling()) {
  setObjectName("ProjectManager");
  m_spelling.tellError = [this](const core::Error& e) { core::TellError(m_s.prompter, e); };
  auto* central = new QWidget(this);
  m_members = new QListWidget(central);
  m_members->setObjectName("MemberList");
  m_members->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_others = new QListWidget(central);
  m_others->setObjectName("NonMemberList");
  m_others->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Sorted rows need not follow the order of ListNonMembers, so commands on this list work from
  // the item's text and not from its row.
  m_others->setSortingEnabled(true);
  m_add = new QPushButton("<--- &Add ----", central);
  m_add->setObjectName("AddButt");
  m_remove = new QPushButton("-- &Remove-->", central);
  m_remove->setObjectName("RemoveButt");
  m_fileNames = new QCheckBox("Show actual file-names", central);
  m_fileNames->setObjectName("ShowFileNames");
  m_name = new QLineEdit(central);
  m_name->setObjectName("ProjectName");
  m_folder = new QLineEdit(central);
  m_folder->setObjectName("ProjectDir");
  auto* inspect = new QPushButton("&Inspect", central);
  inspect->setObjectName("InspectButt");
  auto* done = new QPushButton("Done", central);
  done->setObjectName("DoneButt");

  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel("Documents in Project", central), 0, 0);
  lists->addWidget(new QLabel("Other documents in directory", central), 0, 2);
  lists->addWidget(m_members, 1, 0);
  auto* buttons = new QVBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_add);
  buttons->addWidget(m_remove);
  buttons->addStretch();
  lists->addLayout(buttons, 1, 1);
  lists->addWidget(m_others, 1, 2);
  lists->addWidget(m_fileNames, 2, 0);
  auto* options = new QGroupBox("Project Options", central);
  auto* optionsLayout = new QGridLayout(options);
  optionsLayout->addWidget(new QLabel("Project Name :", options), 0, 0);
  optionsLayout->addWidget(m_name, 0, 1);
  optionsLayout->addWidget(new QLabel("Project Dir :", options), 1, 0);
  optionsLayout->addWidget(m_folder, 1, 1);
  optionsLayout->addWidget(new QLabel("(Project's documents are stored in this directory)", options), 2, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(options, 1);
  bottom->addWidget(inspect);
  bottom->addWidget(done);
  auto* layout = new QVBoxLayout(central);
  layout->addLayout(lists, 1);
  layout->addLayout(bottom);
  setCentralWidget(central);
  statusBar()->setObjectName("ManagerStatus");

  BuildMenus();

  connect(m_add, &QPushButton::clicked, this, &ProjectManager::AddSelected);
  connect(m_remove, &QPushButton::clicked, this, &ProjectManager::RemoveSelected);
  connect(inspect, &QPushButton::clicked, this, &ProjectManager::ShowStructure);
  connect(done, &QPushButton::clicked, this, [this] { Done(); });
  connect(m_members, &QListWidget::itemDoubleClicked, this, [this] { LoadSelected(); });
  connect(m_others, &QListWidget::itemDoubleClicked, this, [this] { AddSelected(); });
  connect(m_fileNames, &QCheckBox::toggled, this, [this] { Refresh(); });
  connect(m_folder, &QLineEdit::editingFinished, this, &ProjectManager::FolderEdited);
  connect(m_name, &QLineEdit::editingFinished, this, &ProjectManager::NameEdited);
  // An empty programFolder in the services means the program's own folder; the same choice is made
  // for new projects and in ShowManager.
  m_project.Folder = WithSeparator(m_s.programFolder.empty() ? core::ProgramFolder() : m_s.programFolder);
  resize(720, 480);
  Refresh();
  // The text editor is made when first used: its "Project Index" is connected when it appears.
  window.installEventFilter(this);
}

// Waits for ChildPolished because ChildAdded arrives while the child is still being constructed,
// when the cast to TextDialog would fail.
bool ProjectManager::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &m_window && event->type() == QEvent::ChildPolished) {
    auto* editor = qobject_cast<text::ui::TextDialog*>(static_cast<QChildEvent*>(event)->child());
    // The property marks an editor already connected. Without it, a further event for the same
    // editor would connect "Indexer" twice and insert the index twice.
    if (editor && !editor->property("corvinaIndexer").toBool()) {
      editor->setProperty("corvinaIndexer", true);
      editor->ConnectCommand("Indexer", [this, editor] { InsertIndex(*editor); });
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Shows the index dialog over the editor and, once accepted, puts the index built from its choices
// into the editor's content. With no members there is nothing to list, so it returns at once.
void ProjectManager::InsertIndex(text::ui::TextDialog& editor) {
  if (m_project.Members.empty()) return;
  // One dialog for the run, so that the check marks stay while the project does not change.
  if (!m_index) {
    m_index = new IndexDialog(&editor);
    // Setting this box also refreshes the member list, through the toggled signal connected in the
    // constructor.
    connect(m_index, &IndexDialog::FileNamesToggled, m_fileNames, &QCheckBox::setChecked);
    connect(m_index, &IndexDialog::RefreshRequested, this,
            [this] { m_index->Fill(m_project, m_fileNames->isChecked()); });
  }
  IndexDialog& dialog = *m_index;
  dialog.Prepare(m_project, m_fileNames->isChecked());
  if (dialog.exec() != QDialog::Accepted) return;
  // Read after the dialog has closed with OK. On an error the editor keeps its text as it is.
  auto content = editor.Content();
  if (!content) {
    core::TellError(m_s.prompter, content.error());
    return;
  }
  // Changes the content fetched above; the editor shows the index only after SetContent.
  const IndexInsertion done = InsertProjectIndex(*content, m_s.doc, editor.EditingArea(), editor.ModelSelection(),
                                                 BuildIndex(dialog.Entries(), dialog.Options()));
  editor.SetContent(*content, {done.caret, 0});
  if (done.linksLeftOut > 0)
    m_s.prompter.Tell(std::to_string(done.linksLeftOut) +
                          " index entries were not linked: the page already holds the most links it can.",
                      core::kAppTitle, core::MessageKind::Warning);
}

// A null slot leaves the connection to the caller. OpenProject and SaveProject need this, since
// they return bool and so do not fit the slot type. The lambda drops the checked flag that
// triggered sends.
QAction* ProjectManager::Add(QMenu* menu, const char* name, const char* caption, void (ProjectManager::*slot)()) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  if (slot) connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
  m_commands[name] = action;
  return action;
}

// Gives null for a name that was not added. BuildMenus uses the result unchecked, right after
// adding the same name.
QAction* ProjectManager::Command(const QString& name) const {
  const auto it = m_commands.find(name);
  return it == m_commands.end() ? nullptr : it->second;
}

void ProjectManager::BuildMenus() {
  QMenu* project = menuBar()->addMenu("Project");
  Add(project, "ProjectNew", "New...", &ProjectManager::NewProject);
  Add(project, "ProjectOpen", "&Open...", nullptr);
  connect(Command("ProjectOpen"), &QAction::triggered, this, [this] { OpenProject(); });
  Add(project, "ProjectSave", "&Save", nullptr);
  connect(Command("ProjectSave"), &QAction::triggered, this, [this] { SaveProject(); });
  Add(project, "ProjectDelete", "Delete", &ProjectManager::DeleteProject);
  project->addSeparator();
  Add(project, "GenerateAll", "Generate (all docs)", &ProjectManager::GenerateAll);
  Add(project, "Update", "Update", &ProjectManager::Update);
  Add(project, "Upload", "&Upload...", &ProjectManager::ShowUpload);
  QMenu* document = menuBar()->addMenu("Document");
  Add(document, "DocNew", "&New", &ProjectManager::NewDocument);
  Add(document, "DocLoad", "Loa&d", &ProjectManager::LoadSelected);
  Add(document, "DocAdd", "&Add selected docs.", &ProjectManager::AddSelected);
  Add(document, "DocRemove", "&Remove selected docs.", &ProjectManager::RemoveSelected);
  Add(document, "DocCopy", "&Copy", &ProjectManager::CopyDocument);
  Add(document, "DocDelete", "Delete", &ProjectManager::DeleteNonMembers);
  document->addSeparator();
  Add(document, "DocGenerate", "&Generate selected", &ProjectManager::GenerateSelected);
  // Decided once, when the menu is built: without a dictionary or a way to open one, the command
  // stays disabled.
  Add(document, "DocSpell", "Spell-check selected", &ProjectManager::SpellCheckSelected)
      ->setEnabled(!m_spelling.dictionaries.empty() && m_spelling.open);
  Add(document, "DocRename", "Rename", &ProjectManager::Rename);
  Add(document, "DocTheme", "Change Theme of selected docs.", nullptr)->setVisible(false);  // shown by the themes
  QMenu* structure = menuBar()->addMenu("Structure");
  Add(structure, "Inspect", "&Inspect visually ", &ProjectManager::ShowStructure);
  Add(structure, "FindMissing", "Find missing files...", &ProjectManager::ShowMissingFiles);
  Add(structure, "ListUnused", "List unused files...", &ProjectManager::ShowUnusedFiles);
  QMenu* help = menuBar()->addMenu("Help");
  Add(help, "ManagerHelp", "&Help", nullptr);
  connect(Command("ManagerHelp"), &QAction::triggered, this, [this] { m_window.ShowHelp(0); });
}

void ProjectManager::Tell(const QString& status) { statusBar()->showMessage(status); }

// Writes m_project into the window and reads the other documents anew. Commands call it after a
// failure too, so that the lists show what was really done.
void ProjectManager::Refresh() {
  setWindowTitle(Text(ManagerCaption(m_project)));
  m_name->setText(Text(m_project.Name));
  m_folder->setText(Text(m_project.Folder));
  // FolderEdited and NameEdited act only on a modified field, so text set here must not count as
  // the user's edit.
  m_name->setModified(false);
  m_folder->setModified(false);
  // Taken before the list is cleared and restored by row number, not by name. After members have
  // moved, the same rows can stand for others; RemoveSelected therefore clears the selection
  // first.
  const std::vector<int> selected = SelectedMembers();
  m_members->clear();
  for (const auto& m : m_project.Members) m_members->addItem(Text(m_fileNames->isChecked() ? m.FileName : m.Title));
  for (const int i : selected)
    if (i < m_members->count()) m_members->item(i)->setSelected(true);
  m_others->clear();
  for (const auto& n : ListNonMembers(m_project)) m_others->addItem(Text(n.Entry));
  // The buttons depend on whether the lists hold entries, not on whether one is selected.
  m_add->setEnabled(m_others->count() > 0);
  m_remove->setEnabled(m_members->count() > 0);
}

std::vector<std::string> ProjectManager::SelectedDocumentPaths() const {
  std::vector<std::string> paths;
  for (int row : SelectedMembers())
    if (row < static_cast<int>(m_project.Members.size()))
      paths.push_back(m_project.PathOf(m_project.Members[static_cast<size_t>(row)].FileName));
  return paths;
}

// Gives the rows in rising order. A row is also the index in m_project.Members, because Refresh
// adds the members in their order.
std::vector<int> ProjectManager::SelectedMembers() const {
  std::vector<int> rows;
  for (int i = 0; i < m_members->count(); ++i)
    if (m_members->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

// True means the caller may go on: nothing was changed, the user did not want to save, or the save
// succeeded. A cancelled or failed save gives false, and the caller must then leave the project as
// it is.
bool ProjectManager::AskToSaveProject() {
  if (!m_project.Changed) return true;
  if (m_s.prompter.AskYesNo(kProjectChangedQuestion, core::kAppTitle) != core::Answer::Yes) return true;
  return SaveProject();
}

void ProjectManager::NewProject() {
  if (!AskToSaveProject()) return;
  m_project = Project{};
  m_project.Folder = WithSeparator(m_s.programFolder.empty() ? core::ProgramFolder() : m_s.programFolder);
  // Name and folder can be typed for a new project; opening a project or changing the folder locks
  // them.
  m_name->setReadOnly(false);
  m_folder->setReadOnly(false);
  ChangeFolder(m_project.Folder);
  Refresh();
  ShowManager();
}

// An empty path asks for a file, while the main window's hook passes one in. False means that the
// old project is still the open one.
bool ProjectManager::OpenProject(const std::string& given) {
  if (!AskToSaveProject()) return false;
  std::string path = given;
  if (path.empty()) {
    const std::string home = m_s.programFolder.empty() ? core::ProgramFolder() : m_s.programFolder;
    core::FileRequest request{std::string(kOpenProjectTitle), std::string(kOpenProjectFilter), {}, home, ".cvp"};
    const auto chosen = m_s.prompter.ChooseOpenFile(request);
    if (!chosen || core::Trim(*chosen).empty()) return false;
    path = *chosen;
  }
  // A relative path is expanded before ChangeFolder below moves the working folder. The result is
  // held apart, so that a file that fails to open does not touch m_project.
  auto opened = OpenProjectFile(core::ExpandFileName(path, core::CurrentFolder()));
  if (!opened) {
    core::TellError(m_s.prompter, opened.error());
    return false;
  }
  m_project = std::move(*opened);
  m_project.Changed = false;
  m_name->setReadOnly(true);
  m_folder->setReadOnly(true);
  ChangeFolder(m_project.Folder);
  // The hook may be unset, and calling an empty std::function would throw.
  if (auto& addHistory = m_window.Hooks().addHistory) addHistory(m_project.FilePath, m_project.Name);
  Refresh();
  ShowManager();
  if (!m_project.Members.empty()) {
    // Making the row current also selects it, and LoadSelected then opens the first member in the
    // main window.
    m_members->setCurrentRow(0);
    LoadSelected();
  }
  return true;
}

// Asks for a file name only when the project has none yet. Cancelling that dialog, declining to
// overwrite a file or failing to write gives false, which also stops a caller waiting in
// AskToSaveProject.
bool ProjectManager::SaveProject() {
  if (m_project.FilePath.empty()) {
    core::FileRequest request{std::string(kSaveProjectTitle), std::string(kSaveProjectFilter),
                              ProposedProjectFileName(m_project), m_project.Folder, ".cvp"};
    const auto chosen = m_s.prompter.ChooseSaveFile(request);
    if (!chosen || core::Trim(*chosen).empty()) return false;
    const std::string path = core::ExpandFileName(*chosen, core::CurrentFolder());
    if (core::FileExists(path) &&
        m_s.prompter.AskYesNo(kOverwriteProjectQuestion, core::kAppTitle) != core::Answer::Yes)
      return false;
    // The project file is kept with its documents: the folder chosen is the project folder.
    m_project.FilePath = path;
    m_project.Folder = WithSeparator(core::ExtractFileDir(path));
    ChangeFolder(m_project.Folder);
  }
  if (auto saved = SaveProjectFile(m_project); !saved) {
    core::TellError(m_s.prompter, saved.error());
    return false;
  }
  Tell("Project saved.");
  Refresh();
  return true;
}

// Needs Yes to both questions before a member's file is deleted, and does nothing for a project
// that has no file.
void ProjectManager::DeleteProject() {
  if (m_project.FilePath.empty()) return;
  if (m_s.prompter.AskYesNo(kDeleteProjectQuestion, core::kAppTitle, core::MessageKind::Warning) != core::Answer::Yes)
    return;
  if (m_s.prompter.AskYesNo(kDeleteProjectFilesQuestion, core::kAppTitle, core::MessageKind::Warning) !=
      core::Answer::Yes)
    return;
  if (auto deleted = DeleteMemberFiles(m_project); !deleted) core::TellError(m_s.prompter, deleted.error());
  Refresh();
}

// Opens each member in the main window and triggers "Generate" there, so the last one loaded stays
// open. Indexes outside the member list are skipped.
void ProjectManager::LoadAndGenerate(const std::vector<int>& members) {
  // Null when the main window has no such command; the members are then loaded and nothing more.
  QAction* generate = m_window.Command("Generate");
  for (const int i : members) {
    if (i < 0 || i >= static_cast<int>(m_project.Members.size())) continue;
    const std::string path = m_project.PathOf(m_project.Members[static_cast<size_t>(i)].FileName);
    Tell("Generating " + Text(path) + " ...");
    // A page that did not load is passed over, as the command would otherwise work on the page
    // still open from before. The run goes on with the next member.
    if (m_window.LoadFile(path).outcome != core::LoadOutcome::Loaded) continue;
    if (generate && generate->isEnabled()) generate->trigger();
  }
  Tell({});
  Refresh();
}

void ProjectManager::GenerateAll() {
  std::vector<int> all;
  for (size_t i = 0; i < m_project.Members.size(); ++i) all.push_back(static_cast<int>(i));
  LoadAndGenerate(all);
}

void ProjectManager::Update() { LoadAndGenerate(MembersToUpdate(m_project)); }

// Minimizes the manager to clear the view for the new page. The page is not a member yet:
// DocumentSaved offers to add it once it is saved.
void ProjectManager::NewDocument() {
  showMinimized();
  m_window.ShowDesign();
  m_project.Changed = true;
  m_window.NewPage();
}

void ProjectManager::LoadSelected() {
  const std::vector<int> rows = SelectedMembers();
  // With several rows selected the topmost is loaded: rows 2 and 4 give 2. With none selected the
  // current row counts, which is -1 in an empty list.
  const int row = rows.empty() ? m_members->currentRow() : rows.front();
  if (row < 0 || row >= static_cast<int>(m_project.Members.size())) return;
  m_window.LoadFile(m_project.PathOf(m_project.Members[static_cast<size_t>(row)].FileName));
}

void ProjectManager::AddSelected() {
  std::vector<std::string> names;
  // Turns the shown entry back into its file name, since the sorted list keeps no index into the
  // folder's files.
  for (QListWidgetItem* item : m_others->selectedItems()) names.push_back(FileNameOfEntry(Bytes(item->text())));
  AddMembers(m_project, names);
  Refresh();
}

void ProjectManager::RemoveSelected() {
  RemoveMembers(m_project, SelectedMembers());
  // Refresh would select the same rows again: after removing rows 0 and 1 of four, the two members
  // that moved up would be marked.
  m_members->clearSelection();
  Refresh();
}

void ProjectManager::CopyDocument() {
  core::FileRequest request{std::string(kCopyTitle), std::string(kCopyFilter), {}, {}, ".cvd"};
  const auto chosen = m_s.prompter.ChooseOpenFile(request);
  if (!chosen || core::Trim(*chosen).empty()) return;
  // Asks about the file the copy would replace in the project, not about the one chosen.
  if (core::FileExists(CopyTarget(m_project, *chosen)) &&
      m_s.prompter.AskYesNo(kOverwriteFileQuestion, core::kAppTitle) != core::Answer::Yes)
    return;
  Tell("Copying " + Text(*chosen) + " ...");
  if (auto copied = CopyIntoProject(m_project, *chosen); !copied) core::TellError(m_s.prompter, copied.error());
  Tell({});
  Refresh();
}

void ProjectManager::DeleteNonMembers() {
  std::vector<std::string> names;
  for (QListWidgetItem* item : m_others->selectedItems()) names.push_back(FileNameOfEntry(Bytes(item->text())));
  // Without a selection no question is asked; the warning below would have nothing to refer to.
  if (names.empty()) return;
  if (m_s.prompter.AskYesNo(kDeleteFilesQuestion, core::kAppTitle, core::MessageKind::Warning) != core::Answer::Yes)
    return;
  if (auto deleted = DeleteFiles(m_project, names); !deleted) core::TellError(m_s.prompter, deleted.error());
  Refresh();
}

void ProjectManager::GenerateSelected() { LoadAndGenerate(SelectedMembers()); }

// Runs the checker over the files of the selected members, with CheckAreaSpelling called back for
// each text, and reports at the end.
void ProjectManager::SpellCheckSelected() {
  const std::vector<std::string> paths = SelectedDocumentPaths();
  if (paths.empty()) return;
  // The files are rewritten on disk: the open page is saved first, and read again afterwards
  // when it was one of them.
  auto ctx = m_window.FileContext();
  // False means the user cancelled or the save failed, so no file is touched.
  if (!core::AskToSave(m_s.doc, ctx)) return;
  SpellRunOptions options;
  options.keepBackup = m_s.settings.Backup();
  options.progress = [this](int, int, const std::string& path) {
    Tell("Spell-checking " + Text(core::ExtractFileName(path)) + " ...");
  };
  const SpellRunReport report = SpellCheckFiles(
      paths, [this](core::Document& doc, int n, text::RichText& text) { return CheckAreaSpelling(doc, n, text); },
      options);
  Tell({});
  const std::string open = m_s.doc.DocumentFileName();
  // The page is read again only if the run changed its file, found by an exact match of the path.
  if (!open.empty() && std::find(report.changed.begin(), report.changed.end(), open) != report.changed.end())
    m_window.LoadFile(open, false);
  // Failures are told even if the user stopped the run; a stopped run without failures ends with
  // no message.
  if (!report.failed.empty())
    m_s.prompter.Tell(SpellRunFailureText(report), core::kAppTitle, core::MessageKind::Error);
  else if (!report.stopped)
    m_s.prompter.Tell("The spelling check is complete.", "Spell Check", core::MessageKind::Information);
  Refresh();
}

// Checks one text in a dialog of its own. The result says whether the text was changed and whether
// the whole run is to stop.
AreaSpellResult ProjectManager::CheckAreaSpelling(core::Document& doc, int n, text::RichText& text) {
  AreaSpellResult result;
  text::SpellRun run(text.Text(), 0, false);
  text::ui::SpellDialog dialog(
      run, m_spelling,
      [&](const text::SpellRun::Change& change) {
        // Each correction goes into the document as it is made, so closing the dialog later does
        // not undo it.
        ApplySpellChange(doc, n, text, change);
        result.changed = true;
      },
      this);
  // Several documents go by: the caption says whose text is checked.
  dialog.setWindowTitle(dialog.windowTitle() + " - " + Text(core::ExtractFileName(doc.DocumentFileName())));
  if (!dialog.Ready()) {
    m_s.prompter.Tell(dialog.Error(), "Spell Check", core::MessageKind::Warning);
    // Stops the run, as the same message would otherwise come up again for each further text.
    result.stop = true;
    return result;
  }
  // Closing the dialog ends the whole run; the corrections made so far are kept.
  if (dialog.Start() && dialog.exec() == QDialog::Rejected) result.stop = true;
  return result;
}

void ProjectManager::Rename() {
  std::vector<int> selected = SelectedMembers();
  // The first selected name is handed to the dialog, or an empty one when nothing is selected.
  const std::string first = selected.empty() ? std::string() : m_project.Members[static_cast<size_t>(selected[0])].FileName;
  RenameDialog dialog(first, this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (dialog.EntireProject()) {
    // The whole project replaces the selection, so a rename can start with no row selected. An
    // empty project still ends at the check below.
    selected.clear();
    for (size_t i = 0; i < m_project.Members.size(); ++i) selected.push_back(static_cast<int>(i));
  }
  if (selected.empty()) return;
  // The documents are rewritten on disk: the open one is saved first and then put away, so
  // that neither an unsaved change nor a stale copy of a renamed file survives.
  auto ctx = m_window.FileContext();
  if (!core::AskToSave(m_s.doc, ctx)) return;
  m_s.doc.ResetDocument();
  Tell(" Re-referencing Links...");
  auto renamed = RenameWithReferences(m_project, selected, dialog.Request());
  Tell({});
  if (!renamed) core::TellError(m_s.prompter, renamed.error());
  Refresh();
  ShowManager();
}

// Sends a double-clicked or chosen node to the place that can show it: documents to the main
// window, pages to the page opener, pictures and media to the structure window's viewer, and the
// rest to the desktop.
void ProjectManager::OpenFromStructure(const QString& text, int icon) {
  const NodeTarget target = NodeTargetOf(m_project, Bytes(text), icon);
  switch (target.How) {
    case NodeOpening::Nothing: return;
    case NodeOpening::Document:
      Structure()->hide();
      m_window.LoadFile(target.Path);
      return;
    case NodeOpening::Page:
      if (m_openPage) {
        // The workbench is modal: the tree comes back when it closes.
        Structure()->hide();
        m_openPage(target.Path);
        Structure()->show();
        return;
      }
      break;
    case NodeOpening::Animation:
    case NodeOpening::Picture:
    case NodeOpening::Media:
      if (auto shown = Structure()->View(target); !shown) core::TellError(m_s.prompter, shown.error());
      return;
    case NodeOpening::File: break;
  }
  // Reached by a plain file, and by a page when no page opener was set.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(target.Path.c_str()))))
    m_s.prompter.Tell("No application is set to open " + target.Path + ".", core::kAppTitle,
                      core::MessageKind::Warning);
}

// Made when first shown: its viewer and media bar are a noticeable part of the program's start.
StructureWindow* ProjectManager::Structure() {
  if (!m_structure) {
    m_structure = new StructureWindow(this);
    connect(m_structure, &StructureWindow::OpenRequested, this,
            [this](const QString& text, int icon) { OpenFromStructure(text, icon); });
  }
  return m_structure;
}

void ProjectManager::ShowStructure() { Structure()->Show(m_project); }

void ProjectManager::ShowUpload() {
  // open returns at once, so the window cannot be a local variable; it deletes itself when closed,
  // and each call makes a new one.
  auto* upload = new SiteUploadWindow(m_project, this, &m_s.cards);
  upload->setAttribute(Qt::WA_DeleteOnClose);
  upload->open();
}
// Made at the first request and kept, as Missing does with its own window; both are filled from
// the project at each showing.
ReportWindow* ProjectManager::Unused() {
  if (!m_unused) m_unused = new ReportWindow(ReportWindow::Kind::Unused, this);
  return m_unused;
}

ReportWindow* ProjectManager::Missing() {
  if (!m_missing) m_missing = new ReportWindow(ReportWindow::Kind::Missing, this);
  return m_missing;
}

void ProjectManager::ShowMissingFiles() { Missing()->Show(m_project); }
void ProjectManager::ShowUnusedFiles() { Unused()->Show(m_project); }

// Gives a project without a folder the default one, then sets the working folder and the lists
// again, as both may have changed while the window was away.
void ProjectManager::ShowManager() {
  if (m_project.Folder.empty())
    m_project.Folder = WithSeparator(m_s.programFolder.empty() ? core::ProgramFolder() : m_s.programFolder);
  ChangeFolder(m_project.Folder);
  Refresh();
  // Also restores the window from the minimized state that NewDocument leaves it in.
  showNormal();
  raise();
  activateWindow();
}

// Hides the window and keeps the project in memory, so ShowManager brings it back. False leaves
// the window up.
bool ProjectManager::Done() {
  if (!AskToSaveProject()) return false;
  hide();
  return true;
}

// The title bar's close button follows the same path as "Done"; an ignored event keeps the window
// open.
void ProjectManager::closeEvent(QCloseEvent* event) {
  if (Done())
    event->accept();
  else
    event->ignore();
}

void ProjectManager::FolderEdited() {
  // editingFinished also comes when the field merely loses the focus, so without this test each
  // visit would save the project.
  if (!m_folder->isModified() || m_folder->isReadOnly()) return;
  // Cleared before any question, because a message box takes the focus from the field and can send
  // editingFinished again.
  m_folder->setModified(false);
  m_project.Changed = true;
  m_project.Folder = WithSeparator(Bytes(m_folder->text().trimmed()));
  if (!core::DirectoryExists(m_project.Folder)) {
    // Any answer but Yes keeps the typed folder in the project without creating it.
    if (m_s.prompter.AskYesNo(kCreateFolderQuestion, core::kAppTitle) == core::Answer::Yes)
      if (auto made = core::CreateDirectories(m_project.Folder); !made) core::TellError(m_s.prompter, made.error());
  }
  ChangeFolder(m_project.Folder);
  m_name->setReadOnly(true);
  m_folder->setReadOnly(true);
  Refresh();
  // With no project file yet this asks for one, and the folder of that file then replaces the
  // typed folder.
  SaveProject();
}

void ProjectManager::NameEdited() {
  if (!m_name->isModified() || m_name->isReadOnly()) return;
  m_name->setModified(false);
  m_project.Name = Bytes(m_name->text().trimmed());
  m_project.Changed = true;
  setWindowTitle(Text(ManagerCaption(m_project)));
  // Only a project without a file is saved at once. In one that has a file, the new name waits for
  // the next save and Changed brings up the question.
  if (m_project.FilePath.empty()) SaveProject();
}

// Runs after each save in the main window and offers to make the file a member. OffersToAdd
// decides whether to ask, and only the file name is stored.
void ProjectManager::DocumentSaved(const std::string& path) {
  if (m_project.FilePath.empty() && m_project.Members.empty()) return;  // no project open
  if (!OffersToAdd(m_project, path)) return;
  if (m_s.prompter.AskYesNo(kAddOnSaveQuestion, core::kAppTitle) != core::Answer::Yes) return;
  AddMembers(m_project, {core::ExtractFileName(path)});
  Refresh();
}

// Makes the manager a child of the main window, which deletes it. The services are kept by
// reference and by pointer, so they must live as long as the manager.
ProjectManager* InstallProjectManager(shell::ui::MainWindow& window, shell::ui::Services& services) {
  auto* manager = new ProjectManager(window, services);
  // Without the shell services no page opener is set, and OpenFromStructure hands pages to the
  // desktop.
  if (auto* shellServices = window.findChild<shell::ui::ShellServices*>()) {
    shell::ui::Services* s = &services;
    manager->SetPageOpener([shellServices, s](const std::string& path) {
      workbench::ui::THTMLWin* workbench = shellServices->Html().Workbench();
      if (!workbench) return;
      if (auto read = workbench->EditFile(path); !read) return core::TellError(s->prompter, read.error());
      // Returns when the workbench closes, and OpenFromStructure relies on that to bring the tree
      // back.
      workbench->exec();
    });
  }
  // Hints go to the manager's status bar while it is up.
  window.AddHintTarget(manager, [manager](const QString& hint) { manager->statusBar()->showMessage(hint); });
  core::DocumentHooks& hooks = window.Hooks();
  hooks.openProject = [manager](const std::string& path) { manager->OpenProject(path); };
  // The hook set before is copied, since the assignment below replaces it. It still runs, ahead of
  // the manager's own step.
  auto previous = hooks.afterSave;
  hooks.afterSave = [manager, previous](const std::string& path) {
    if (previous) previous(path);
    manager->DocumentSaved(path);
  };
  window.SetCloseProjectHook([manager] {
    // A hidden manager with an unchanged project has nothing to ask or to hide.
    if (manager->isVisible() || manager->Current().Changed) manager->Done();
  });
  // Connects a main window command if it exists and then makes it visible, so that it shows once
  // it has a handler.
  auto on = [&](const char* name, auto handler) {
    QAction* action = window.Command(name);
    if (!action) return;
    QObject::connect(action, &QAction::triggered, manager, handler);
    action->setVisible(true);
  };
  on("ProjectNew", [manager] { manager->NewProject(); });
  on("ProjectOpen", [manager] { manager->OpenProject(); });
  on("ProjectSave", [manager] { manager->SaveProject(); });
  on("ProjectDelete", [manager] { manager->DeleteProject(); });
  on("ProjectManager", [manager] { manager->ShowManager(); });
  return manager;
}

}  // namespace corvina::project::ui

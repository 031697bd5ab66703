#pragma once
/// The main window: the menu bar, the three toolbars (and the hidden "Area51"), the design area
/// with the page, and the status line.  It runs the document commands, routes hints and keys,
/// auto-saves, accepts dropped files and files handed over by a second start.
///
/// Commands that other subsystems provide are present as hidden actions in their places; the
/// code that brings them finds them by name (Command("Generate")), connects them and makes
/// them visible.  Menus and toolbars without a visible command are hidden.

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/AutoSave.h"
#include "shell/ConfigValues.h"
#include "core/Document.h"
#include "design/DesignState.h"
#include "shell/WindowState.h"
#include "core/DocumentFile.h"
#include "shell/ShellRules.h"
#include "shell/ui/Services.h"

class QActionGroup;
class QMenu;
class QToolBar;

namespace corvina::shell::ui {

class DesignArea;
class DropImporters;
class HelpWindow;
class PageWidget;
class StatusLine;

enum class MenuId { File, Edit, Project, Tools, Document, HTML, Display, Misc, Plugins, Help };
enum class ToolbarId { Areas, HtmlActions, FileActions, Area51 };

class MainWindow final : public QMainWindow,
                         public core::DocumentObserver,
                         public design::DesignObserver,
                         public shell::WindowObserver {
  Q_OBJECT
 public:
  explicit MainWindow(Services& services, QWidget* parent = nullptr);
  ~MainWindow() override;

  // ---- extension points ---------------------------------------------------------------
  /// A menu of the menu bar (for commands that other subsystems add).
  QMenu* Menu(MenuId id) const;
  QToolBar* Toolbar(ToolbarId id) const;
  /// A command by name ("Save", "Generate", "ToolText", ...); nullptr for an unknown name.
  QAction* Command(const QString& name) const;
  /// The scroll area of the page; its widget is the page until SetCanvas replaces it.
  DesignArea* Design() const { return m_design; }
  /// Puts the canvas in the design area in place of the plain page view (the window owns it).
  void SetCanvas(QWidget* canvas);
  StatusLine* Status() const { return m_status; }
  /// Where the hint goes while `window` is visible (tool windows with a status bar of their
  /// own); the first visible one registered wins, otherwise the main status line.
  void AddHintTarget(QWidget* window, std::function<void(const QString&)> show);
  /// Shows a hint where hint routing says.
  void ShowHint(const QString& hint);
  /// Shows a result in the status line and keeps it there, hints of menus and controls
  /// notwithstanding, until the mouse next moves over the window.
  void HoldStatus(const QString& text);
  bool StatusHeld() const { return m_holdStatus; }
  /// Hooks of the document operations that other subsystems provide (project, history,
  /// generation).
  void SetDocumentHooks(core::DocumentHooks hooks) { m_hooks = std::move(hooks); }
  /// The hooks as set, for a part that brings one of them without replacing the others.
  core::DocumentHooks& Hooks() { return m_hooks; }
  /// "Configure Editors..." of the configuration dialog (the button is disabled without it).
  void SetEditorsDialog(std::function<void()> open) { m_openEditors = std::move(open); }
  /// Closes the project manager when a project is open (run by Exit).
  void SetCloseProjectHook(std::function<void()> hook) { m_closeProject = std::move(hook); }
  /// The theme chosen in the New Page dialog ("Select Theme..." is shown while this is set).
  void SetThemeHooks(std::function<std::optional<std::string>()> choose,
                     std::function<void(const std::string&)> apply);
  /// The importers of dropped text files and the picture size of dropped images.
  void SetDropImporters(std::unique_ptr<DropImporters> importers);
  /// The services of file operations, with the status line and the document hooks.
  core::FileContext FileContext();
  /// The working copies of the grid, shadow and scaling settings (start-up copies).
  const shell::StartupCopies& Copies() const { return m_copies; }

  // ---- commands -----------------------------------------------------------------------
  void NewPage();
  void OpenDocument();
  void SaveDocument();
  void SaveDocumentAs();
  void RevertDocument();
  /// Exit: asks as the document needs; true when the program ends.
  bool Exit();
  /// Loads a document (asking to save first unless the caller just asked); "show the design
  /// window" afterwards.
  core::LoadReport LoadFile(const std::string& path, bool askToSave = true);
  void Undo();
  void SelectAll();
  void SelectNone();
  /// The configuration dialog; true when it was confirmed.
  bool ConfigureCorvina();
  /// The configuration dialog on its browser page with "Web Browser :" focused (Preview
  /// without a browser); true when it was confirmed.
  bool ConfigureBrowser();
  /// Applies the settings the OK step of the configuration applies at once.
  void ApplyConfiguration();
  void ShowArea51(bool show);
  void ToggleArea51();
  void XSave();
  void XLoad();
  void PageTitle();
  void MetaInformation();
  /// "&Load Image" of the page background: the chosen picture, card 15.
  void LoadBackgroundImage();
  /// Files dropped on the page at a page position: only the first is used.
  void DropFiles(const QStringList& paths, const QPoint& pagePoint);
  /// A file handed over by a second start; waits while a dialog is open.
  void ReceiveHandOff(const std::string& path);
  /// Brings the window forward ("show the design window").
  void ShowDesign();
  /// The help window at the contents (0) or a context number.
  void ShowHelp(int context);
  /// Deletes the selected areas (the Delete key).
  void DeleteSelection();
  /// Scrolls the page as a key does.
  void ScrollPage(shell::ScrollKey key);

  // ---- auto-save ----------------------------------------------------------------------
  /// Starts auto-saving (after the splash first closes).
  void EnableAutoSave();
  shell::AutoSaveTimer& AutoSave() { return m_autoSave; }
  /// Runs a due auto-save tick; the window's timer calls it every second.
  shell::AutoSaveAction PollAutoSave();

  // ---- document observer --------------------------------------------------------------
  void DocumentReset() override;
  void DocumentLoaded() override;
  void PageChanged(core::PageChange what) override;
  void UndoChanged() override;
  void ChangedFlagChanged() override;
  // ---- design and window state observer -------------------------------------------------
  void ToolChanged() override;
  void ViewChanged() override;
  void CaptionChanged() override;
  void CommandsChanged() override;

 signals:
  /// The OK step of the configuration dialog ran (GIF animation, canvas repaint, ...).
  void ConfigurationApplied();
  /// Exit went through: the program ends.
  void Terminated();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:
  /// One entry of the command table (MainWindow.cpp).
  struct CommandSpec;

 private:
  void BuildCommands();
  QAction* AddCommand(const CommandSpec& spec);
  void BuildMenus();
  void BuildToolbars();
  void ConnectCommands();
  void RefreshVisibility();
  void SyncSwitches();
  void SyncTools();
  void StoreToolbars();
  void RestoreToolbars();
  void ChooseTool(uint8_t kind, std::optional<uint8_t> subKind);
  void ChooseColor(void (core::Document::*set)(core::Color), core::Color current, const char* undoCaption);
  void AddSpacePressed();
  void AddSpaceRepeat();
  void AddSpaceReleased();
  void RetryHandOff();
  bool KeyPressed(QKeyEvent* key);
  bool RunConfiguration(bool focusBrowser);

  Services& m_s;
  StatusLine* m_status = nullptr;
  DesignArea* m_design = nullptr;
  HelpWindow* m_help = nullptr;
  PageWidget* m_page = nullptr;
  std::map<QString, QAction*> m_commands;
  std::map<MenuId, QMenu*> m_menus;
  std::map<ToolbarId, QToolBar*> m_toolbars;
  QActionGroup* m_toolGroup = nullptr;
  QAction* m_showImages = nullptr;
  core::DocumentHooks m_hooks;
  std::function<void()> m_closeProject;
  std::function<void()> m_openEditors;
  std::function<std::optional<std::string>()> m_chooseTheme;
  std::function<void(const std::string&)> m_applyTheme;
  std::unique_ptr<DropImporters> m_importers;
  std::vector<std::pair<QPointer<QWidget>, std::function<void(const QString&)>>> m_hintTargets;
  shell::StartupCopies m_copies;
  shell::AutoSaveTimer m_autoSave;
  QTimer m_autoSaveTimer;
  shell::AddSpaceStepper m_addSpace;
  QTimer m_addSpaceTimer;
  std::vector<std::string> m_pendingHandOffs;
  QTimer m_handOffTimer;
  bool m_terminated = false;
  bool m_syncing = false;
  bool m_holdStatus = false;
};

}  // namespace corvina::shell::ui

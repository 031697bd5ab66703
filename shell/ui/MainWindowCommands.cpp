// The handlers of the main window's commands: each reads what it needs, runs one flow of the
// pure layer and shows its result.

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include "shell/CrashRecovery.h"
#include "shell/DocumentCommands.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/Strings.h"
#include "platform/Cp1252.h"
#include "design/Arrangement.h"
#include "platform/QtColors.h"
#include "util/ui/ColorSelector.h"
#include "shell/ui/CardHost.h"
#include "shell/ui/ConfigDialog.h"
#include "shell/ui/HelpWindow.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/NewPageDialog.h"
#include "shell/ui/PageDialogs.h"
#include "shell/ui/PageView.h"
#include "shell/ui/StatusLine.h"
#include "shell/ui/ToolCommands.h"
#include "text/LinkLook.h"

namespace corvina::shell::ui {

// Needs m_commands and m_showImages filled first: at() throws std::out_of_range for a name that is
// not in the table, so renaming a command there without renaming it here fails as soon as this
// runs, not later as a dead menu entry.
void MainWindow::ConnectCommands() {
  auto on = [this](const char* name, auto handler) {
    connect(m_commands.at(name), &QAction::triggered, this, handler);
  };
  on("New", &MainWindow::NewPage);
  on("Open", &MainWindow::OpenDocument);
  on("Save", &MainWindow::SaveDocument);
  on("SaveAs", &MainWindow::SaveDocumentAs);
  on("Revert", &MainWindow::RevertDocument);
  on("ImportHTML", [this] { m_s.prompter.Tell(shell::kImportHtmlMessage, core::kAppTitle, core::MessageKind::Information); });
  on("ImportTWAIN", [this] { m_s.prompter.Tell(shell::kImportTwainMessage, core::kAppTitle, core::MessageKind::Information); });
  // Goes through close(), so the command and the window's own close button arrive at the same
  // closeEvent.
  on("Exit", [this] { close(); });
  on("Undo", &MainWindow::Undo);
  on("SelectAll", &MainWindow::SelectAll);
  on("SelectNone", &MainWindow::SelectNone);

  // The lambda keeps its own copy of the table entry, so it does not depend on the loop variable,
  // which is gone when the action fires.
  for (const ToolCommand& t : kToolCommands) on(t.name, [this, t] { ChooseTool(t.kind, t.subKind); });

  on("DocumentTitle", &MainWindow::PageTitle);
  on("MetaInformation", &MainWindow::MetaInformation);
  on("TextColor", [this] { ChooseColor(&core::Document::SetTextColor, m_s.doc.Page().TextColor, nullptr); });
  on("LinkColor", [this] {
    ChooseColor(&core::Document::SetLinkColor, m_s.doc.Page().LinkColor, nullptr);
    text::RecolourLinks(m_s.doc);
  });
  on("VisitedLinkColor",
     [this] { ChooseColor(&core::Document::SetVisitedLinkColor, m_s.doc.Page().VisitedLinkColor, nullptr); });
  on("ActiveLinkColor",
     [this] { ChooseColor(&core::Document::SetActiveLinkColor, m_s.doc.Page().ActiveLinkColor, nullptr); });
  // Does not use ChooseColor because the colour may also go to the areas. Choosing the present
  // colour again ends here, before the question is asked.
  on("BackgroundColor", [this] {
    const auto chosen = util::ui::PickColour(this, m_s.doc.Page().BackgroundColor,
                                             util::ui::DocumentColourContext(m_s.doc, &m_s.settings, m_s.design.EditingArea(),
                                                                             m_s.design.SelectedAreas()));
    if (!chosen || *chosen == m_s.doc.Page().BackgroundColor) return;
    // The question comes up only when the page has areas; on an empty page `all` is false without
    // asking.
    const bool all = m_s.doc.AreaCount() > 0 &&
                     m_s.prompter.AskYesNo(design::kApplyToAllQuestion, core::kAppTitle) == core::Answer::Yes;
    design::SetPageColour(m_s.doc, *chosen, platform::FromQColor(palette().color(QPalette::Button)), all);
    m_design->widget()->update();
  });
  on("BackgroundLoadImage", &MainWindow::LoadBackgroundImage);
  on("BackgroundClearImage", [this] { m_s.doc.SetBackgroundImage(""); });
  on("MarkTransparent", [this] { shell::MarkTextAreasTransparent(m_s.doc); });
  // The switches also emit toggled when code sets their check mark. The m_syncing test ignores
  // those signals, so bringing a switch in line with the document does not write the value back as
  // if the user had clicked.
  connect(m_commands.at("DisableLevel2"), &QAction::toggled, this, [this](bool on) {
    if (!m_syncing) m_s.doc.SetDisableLevel2(on);
  });
  connect(m_commands.at("ErrorControl"), &QAction::toggled, this, [this](bool on) {
    if (!m_syncing) (void)m_s.doc.SetErrorControl(on);
  });
  on("Refresh", [this] { m_design->widget()->update(); });
  connect(m_commands.at("ShowBoxes"), &QAction::toggled, this, [this](bool on) {
    if (!m_syncing) m_s.design.SetShowBoxes(on);
  });
  connect(m_commands.at("HideImages"), &QAction::toggled, this, [this](bool on) {
    if (!m_syncing) m_s.design.SetHideImages(on);
  });
  // The inverse of HideImages on the same design state: switching this on calls
  // SetHideImages(false). Both actions therefore have to be synchronised under m_syncing, or one
  // would answer the other.
  connect(m_showImages, &QAction::toggled, this, [this](bool on) {
    if (!m_syncing) m_s.design.SetHideImages(!on);
  });
  on("Configure", [this] { ConfigureCorvina(); });
  on("MadeInCorvina", [this] { m_commands.at("AuthorArea")->trigger(); });
  on("HelpTopics", [this] { ShowHelp(0); });
  on("WhatsNew", [this] { ShowHelp(255); });
  on("XSave", &MainWindow::XSave);
  on("XLoad", &MainWindow::XLoad);
  // QAction emits changed when its visibility or enabled state changes, so a subsystem that
  // reveals its command also gets the menu or toolbar around it recomputed. m_syncing keeps bulk
  // updates from starting this for every action. Only commands in the map at this moment are
  // connected.
  for (auto& [name, action] : m_commands) connect(action, &QAction::changed, this, [this] {
      if (!m_syncing) RefreshVisibility();
    });
}

// ---- document life cycle ----------------------------------------------------------------------

void MainWindow::NewPage() {
  // The save question comes before the dialog, but the document is replaced only by ApplyNewPage
  // after OK. Cancelling the dialog therefore leaves the current page in place.
  auto ctx = FileContext();
  if (!core::AskToSave(m_s.doc, ctx)) return;  // the changes could not be saved: keep them
  NewPageDialog dialog(m_s, this);
  dialog.SetThemeChooser(m_chooseTheme);
  connect(&dialog, &NewPageDialog::ConfigureRequested, this, [this] { ConfigureCorvina(); });
  ShowDesign();
  if (dialog.exec() != QDialog::Accepted) return;
  const QSize view = m_design->viewport()->size();
  shell::ApplyNewPage(m_s.doc, dialog.Values(), view.width(), view.height());
  m_design->horizontalScrollBar()->setValue(0);
  m_design->verticalScrollBar()->setValue(0);
  // Runs after ApplyNewPage so that the theme meets the new page and is not replaced by it. An
  // empty m_applyTheme must not be called: std::function would throw.
  if (dialog.Theme() && m_applyTheme) m_applyTheme(*dialog.Theme());
  m_s.cards.ShowCard(12);
}

void MainWindow::OpenDocument() {
  auto ctx = FileContext();
  const core::LoadReport report = shell::RunOpen(m_s.doc, ctx);
  // A cancelled or failed open leaves the window as it is.
  if (report.outcome == core::LoadOutcome::Loaded) ShowDesign();
}

void MainWindow::SaveDocument() {
  auto ctx = FileContext();
  (void)shell::RunSave(m_s.doc, ctx);
}

void MainWindow::SaveDocumentAs() {
  auto ctx = FileContext();
  (void)shell::RunSaveAs(m_s.doc, ctx);
}

void MainWindow::RevertDocument() {
  auto ctx = FileContext();
  (void)shell::RunRevert(m_s.doc, ctx);
}

bool MainWindow::Exit() {
  // Makes repeated calls harmless: once the exit went through, later ones return true without
  // running the hook, asking again or emitting Terminated twice.
  if (m_terminated) return true;
  // The project closes before the document is dealt with, so its hook still finds the document
  // loaded.
  if (m_closeProject) m_closeProject();
  auto ctx = FileContext();
  if (shell::RunExit(m_s.doc, ctx) == shell::ExitDecision::Stay) return false;
  // The decision to leave has been made by now. The auto-save rules and the timer that polls them
  // are both stopped, the reverse of EnableAutoSave.
  StoreToolbars();
  m_autoSave.Disable();
  m_autoSaveTimer.stop();
  // Set before the signal, so that a slot that calls Exit again returns at once, and RetryHandOff
  // loads nothing more.
  m_terminated = true;
  emit Terminated();
  return true;
}

core::LoadReport MainWindow::LoadFile(const std::string& path, bool askToSave) {
  auto ctx = FileContext();
  // Only a loaded document resets the scroll position and raises the window; after any other
  // outcome the user stays where they were, and the caller gets the report to act on.
  const core::LoadReport report = core::LoadDocument(m_s.doc, path, ctx, askToSave);
  if (report.outcome == core::LoadOutcome::Loaded) {
    m_design->horizontalScrollBar()->setValue(0);
    m_design->verticalScrollBar()->setValue(0);
    ShowDesign();
  }
  return report;
}

void MainWindow::ShowDesign() {
  // showNormal is kept for the minimised case, because it would also take a maximised window back
  // to its normal size.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

// ---- edit -------------------------------------------------------------------------------------

void MainWindow::Undo() {
  if (!m_s.doc.CanUndo()) return;
  m_s.doc.Undo();
  m_design->widget()->update();
}

void MainWindow::SelectAll() { shell::SelectAllAreas(m_s.design); }

void MainWindow::SelectNone() { m_s.design.SelectNone(); }

void MainWindow::DeleteSelection() {
  shell::DeleteSelectedAreas(m_s.design, m_s.doc, m_s.prompter, m_s.settings);
  m_design->widget()->update();
}

void MainWindow::ChooseTool(uint8_t kind, std::optional<uint8_t> subKind) {
  m_s.design.ChooseTool(kind, subKind);
  m_design->widget()->update();
}

// `set` is the document's setter for the colour in question. With an undoCaption the colours are
// recorded before the setter runs, so undo gets the old values; nullptr skips that record.
void MainWindow::ChooseColor(void (core::Document::*set)(core::Color), core::Color current, const char* undoCaption) {
  const auto chosen = util::ui::PickColour(this, current, util::ui::DocumentColourContext(m_s.doc, &m_s.settings, m_s.design.EditingArea(), m_s.design.SelectedAreas()));
  if (!chosen) return;
  if (undoCaption) m_s.doc.TakeUndoColors(undoCaption);
  (m_s.doc.*set)(*chosen);
  m_design->widget()->update();
}

// ---- page dialogs -----------------------------------------------------------------------------

void MainWindow::PageTitle() {
  PageTitleDialog dialog(platform::FromCp1252(m_s.doc.Page().Title), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // An accepted dialog can still give no title, when the text did not pass the conversion in
  // Title(); the page then keeps its old one.
  const auto title = dialog.Title(m_s.prompter);
  if (!title) return;
  m_s.doc.SetTitle(*title);
}

void MainWindow::MetaInformation() {
  MetaDialog dialog(m_s, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Values() gives all fields or nothing, so the page's meta information is replaced as a whole or
  // left alone.
  if (const auto meta = dialog.Values()) m_s.doc.SetMeta(*meta);
}

void MainWindow::LoadBackgroundImage() {
  // The file dialog starts in the folder of the current document.
  const core::FileRequest request{std::string(shell::kBackgroundImageTitle), std::string(shell::kBackgroundImageFilter),
                                  "", core::ExtractFilePath(m_s.doc.DocumentFileName()), ""};
  const auto chosen = m_s.prompter.ChooseOpenFile(request);
  if (!chosen || core::Trim(*chosen).empty()) return;
  // The path is not stored as chosen: the document's file name, the current folder and the
  // RelativeCvd setting decide the form that goes into the page.
  m_s.doc.SetBackgroundImage(shell::StoredBackgroundImage(*chosen, m_s.doc.DocumentFileName(), core::CurrentFolder(),
                                                         m_s.settings.RelativeCvd()));
  m_s.cards.ShowCard(15);
  m_design->widget()->update();
}

// ---- configuration ----------------------------------------------------------------------------

bool MainWindow::ConfigureCorvina() { return RunConfiguration(false); }

bool MainWindow::ConfigureBrowser() { return RunConfiguration(true); }

// Shared by both entry points. The result says that the dialog was confirmed, not that the
// settings were written: a write error is told to the user, and ApplyConfiguration still runs.
bool MainWindow::RunConfiguration(bool focusBrowser) {
  ConfigDialog dialog(m_s, this);
  dialog.Load(shell::ReadConfigValues(m_s.settings));
  if (m_openEditors) dialog.SetEditorsDialog(m_openEditors);
  if (focusBrowser) {
    // Control may give nullptr; the loop condition and the test below then leave the dialog on its
    // first view. Otherwise the tab that contains the control is brought to the front.
    QWidget* browser = dialog.Control("Editors/.htm");
    for (int i = 0; browser && i < dialog.Pages()->count(); ++i)
      if (dialog.Pages()->widget(i)->isAncestorOf(browser)) dialog.Pages()->setCurrentIndex(i);
    // The dialog is not shown yet, so the focus is set by a zero timer that fires once exec() runs
    // its event loop. With the control as context object, the call is dropped if the control is
    // destroyed first.
    if (browser) QTimer::singleShot(0, browser, [browser] { browser->setFocus(Qt::OtherFocusReason); });
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  if (auto written = shell::WriteConfigValues(m_s.settings, dialog.Values()); !written)
    core::TellError(m_s.prompter, written.error());
  ApplyConfiguration();
  return true;
}

void MainWindow::ApplyConfiguration() {
  m_copies = shell::ReadStartupCopies(m_s.settings);
  // Without tracking, the scroll bar reports its value only when the slider is released, so the
  // page stays still during the drag.
  m_design->verticalScrollBar()->setTracking(m_s.settings.SyncScroll());
  const bool animate = m_s.settings.AnimatedMenus();
  // Animation and fading are separate Qt effects, so the one setting switches both.
  QApplication::setEffectEnabled(Qt::UI_AnimateMenu, animate);
  QApplication::setEffectEnabled(Qt::UI_FadeMenu, animate);
  m_design->widget()->update();
  // Comes last, so that listeners find the start-up copies already re-read.
  emit ConfigurationApplied();
}

void MainWindow::ShowHelp(int context) {
  // Created on first use and kept: later calls reuse the same window, which the main window owns
  // as its parent.
  if (!m_help) m_help = new HelpWindow(this);
  m_help->ShowTopic(context);
}

// ---- Area51 -----------------------------------------------------------------------------------

void MainWindow::ShowArea51(bool show) { m_toolbars.at(ToolbarId::Area51)->setVisible(show); }

void MainWindow::ToggleArea51() { ShowArea51(!m_toolbars.at(ToolbarId::Area51)->isVisible()); }

void MainWindow::XSave() {
  auto ctx = FileContext();
  (void)core::SaveSelectedAreas(m_s.doc, m_s.design.SelectedAreas(), ctx);
}

void MainWindow::XLoad() {
  auto ctx = FileContext();
  const core::MergeReport merged = core::MergeAreas(m_s.doc, ctx);
  // The merged areas arrive selected, ready to be moved into place together.
  if (merged.outcome == core::LoadOutcome::Loaded) {
    m_s.design.SelectNone();
    // Area numbers start at 1. A report of 4 to 6 selects areas 4, 5 and 6, while a firstArea of 0
    // selects nothing, because the n >= 1 test fails at once.
    for (int n = merged.firstArea; n >= 1 && n <= merged.lastArea; ++n) m_s.design.SetSelected(n, true);
  }
  m_design->widget()->update();
}

// ---- ADD SPACE --------------------------------------------------------------------------------

void MainWindow::AddSpacePressed() {
  // Switches off only the working copy of the grid while the button is held; the setting itself is
  // untouched. The first wait is 200 ms, and AddSpaceRepeat then shortens it to 50 ms.
  m_addSpace.Press();
  m_copies.Grid = false;
  m_addSpaceTimer.start(200);
}

void MainWindow::AddSpaceRepeat() {
  m_addSpaceTimer.setInterval(50);
  const int32_t height = m_addSpace.Repeat(m_s.doc.Page().PageHeight);
  // No change in height means no document change and no scrolling.
  if (height == m_s.doc.Page().PageHeight) return;
  m_s.doc.SetPageHeight(height);
  QScrollBar* bar = m_design->verticalScrollBar();
  // The maximum is read after the new height is set, so the view follows the growing bottom edge.
  bar->setValue(bar->maximum());
}

void MainWindow::AddSpaceReleased() {
  m_addSpaceTimer.stop();
  m_addSpace.Release();
  // Taken from the settings rather than from a value remembered at the press, so this also ends
  // the override correctly if the button is released without a matching press.
  m_copies.Grid = m_s.settings.Grid();
}

// ---- auto-save and hand-off -------------------------------------------------------------------

void MainWindow::EnableAutoSave() {
  m_autoSave.Enable();
  m_autoSaveTimer.start();
}

shell::AutoSaveAction MainWindow::PollAutoSave() {
  auto ctx = FileContext();
  return shell::RunAutoSave(m_autoSave, m_s.doc, ctx);
}

void MainWindow::ReceiveHandOff(const std::string& path) {
  // Queued first, even when it can be loaded at once, so files are handled in the order they
  // arrive.
  m_pendingHandOffs.push_back(path);
  RetryHandOff();
}

void MainWindow::RetryHandOff() {
  // A question or dialog is open: the file waits until it is answered.
  if (QApplication::activeModalWidget() || m_terminated) {
    // The timer brings another attempt later; after the exit no timer is started and the queue is
    // left alone.
    if (!m_terminated) m_handOffTimer.start();
    return;
  }
  m_handOffTimer.stop();
  while (!m_pendingHandOffs.empty()) {
    // Copied and removed before loading, because LoadFile may ask a question and run a nested
    // event loop. A file arriving meanwhile is appended to this same vector, which would
    // invalidate a reference to its front.
    const std::string path = m_pendingHandOffs.front();
    m_pendingHandOffs.erase(m_pendingHandOffs.begin());
    // An empty path loads nothing, but the window still comes forward below.
    if (!path.empty()) LoadFile(path);
  }
  ShowDesign();
}

}  // namespace corvina::shell::ui

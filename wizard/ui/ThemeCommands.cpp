/*
 * Puts one shared theme dialog in front of the user and carries the chosen theme to the open page,
 * to the main window as text, or to a list of files. Each of these commands goes through
 * RunDialog(), which makes the dialog when needed and fills it from the open page; the choices are
 * read from the dialog after it was accepted. InstallThemes() ties the commands to the actions of
 * the window and the project manager, and the window owns them from then on.
 */
#include "wizard/ui/ThemeCommands.h"

#include <QAction>
#include <QApplication>

#include <algorithm>

#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/ProgramFolder.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/StatusSink.h"
#include "project/ui/ProjectManager.h"
#include "shell/ui/CardHost.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/Services.h"
#include "shell/ui/StatusLine.h"

namespace corvina::wizard::ui {

ThemeCommands::ThemeCommands(shell::ui::MainWindow& window, shell::ui::Services& services, ThemeDialogAsk ask,
                             QObject* parent)
    : QObject(parent),
      m_window(window),
      m_s(services),
      m_folder(services.programFolder.empty() ? core::ProgramFolder() : services.programFolder),
      m_ask(std::move(ask)) {}

// Made at its first use, with the program's themes copied into the theme folder then, so the
// program's start does neither.
ThemeDialog& ThemeCommands::Dialog() {
  if (!m_dialog) {
    // This comes before the dialog is made, because the dialog's constructor already lists the
    // themes in the folder.
    InstallShippedThemes(core::ShareFile("themes"), m_folder);
    m_dialog = new ThemeDialog(m_folder, m_s.prompter, m_ask, &m_window);
  }
  return *m_dialog;
}

ThemeContext ThemeCommands::Context() const { return {m_folder, core::CurrentFolder()}; }

// Callers may use m_dialog directly after this returns true, since Dialog() has made it by then.
// The accepted font name is kept for the next preset; a cancelled run leaves the previous one in
// place.
bool ThemeCommands::RunDialog() {
  Dialog().Preset(PresetChoices(m_s.doc, m_lastFont, core::CurrentFolder()));
  if (m_dialog->exec() != QDialog::Accepted) return false;
  m_lastFont = m_dialog->Choices().fontName;
  return true;
}

void ThemeCommands::Apply(const Theme& theme) { ApplyTheme(m_s.doc, theme, Context()); }

void ThemeCommands::ChangeTheme() {
  m_s.cards.ShowCard(31);
  if (!RunDialog()) return;
  Apply(CheckedTheme(m_dialog->Choices()));
}

// The text form is what the hook in InstallThemes() later gives to ParseTheme(), so the two must
// stay in step.
std::optional<std::string> ThemeCommands::SelectTheme() {
  if (!RunDialog()) return std::nullopt;
  return SerialiseTheme(CheckedTheme(m_dialog->Choices()));
}

void ThemeCommands::ChangeThemeOfFiles(const std::vector<std::string>& paths) {
  if (paths.empty() || !RunDialog()) return;
  // The theme is taken before the save question; when AskToSave() returns false, no listed file
  // has been touched.
  const Theme theme = CheckedTheme(m_dialog->Choices());
  // The files are rewritten on disk: the open page is saved first, and read again afterwards
  // when it was one of them.
  auto ctx = m_window.FileContext();
  if (!core::AskToSave(m_s.doc, ctx)) return;
  core::StatusSink& status = m_window.Status()->Sink();
  ThemeRunOptions options;
  options.keepBackup = m_s.settings.Backup();
  options.progress = [&status](int index, int count, const std::string& path) {
    status.SetStatus("Applying theme to " + core::ExtractFileName(path) + "...");
    // Whole percent: index 1 of 4 gives 25. The test on count avoids a division by zero.
    status.SetProgress(count > 0 ? index * 100 / count : 0);
    // Lets the window repaint during the run while holding back clicks and keys, so that no other
    // command can start in the middle of it.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
  };
  const ThemeRunReport report = ApplyThemeToFiles(theme, paths, Context(), options);
  status.SetProgress(100);
  status.HideProgress();
  status.SetStatus("");
  const std::string open = m_s.doc.DocumentFileName();
  // A page without a file name cannot be among the files, and one that was not changed is not read
  // again.
  if (!open.empty() && std::find(report.changed.begin(), report.changed.end(), open) != report.changed.end())
    m_window.LoadFile(open, false);
  if (!report.failed.empty())
    m_s.prompter.Tell(ThemeRunFailureText(report), core::kAppTitle, core::MessageKind::Error);
}

ThemeCommands* InstallThemes(shell::ui::MainWindow& window, shell::ui::Services& services,
                             project::ui::ProjectManager* manager, ThemeDialogAsk ask) {
  auto* commands = new ThemeCommands(window, services, std::move(ask), &window);
  if (QAction* action = window.Command("ChangeTheme")) {
    QObject::connect(action, &QAction::triggered, commands, [commands] { commands->ChangeTheme(); });
    action->setVisible(true);
  }
  window.SetThemeHooks([commands] { return commands->SelectTheme(); },
                       [commands](const std::string& text) { commands->Apply(ParseTheme(text)); });
  if (manager)
    if (QAction* action = manager->Command("DocTheme")) {
      QObject::connect(action, &QAction::triggered, commands,
                       [commands, manager] { commands->ChangeThemeOfFiles(manager->SelectedDocumentPaths()); });
      action->setVisible(true);
    }
  return commands;
}

}  // namespace corvina::wizard::ui

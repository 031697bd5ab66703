#pragma once
/// The theme commands: the Document menu's "Change Theme...", New Page's "Select Theme..."
/// and the project manager's "Change Theme of selected docs.".

#include <string>
#include <vector>

#include <QObject>

#include "wizard/ApplyTheme.h"
#include "wizard/ui/ThemeDialog.h"

namespace corvina::shell::ui {
class MainWindow;
struct Services;
}  // namespace corvina::shell::ui

namespace corvina::project::ui {
class ProjectManager;
}

namespace corvina::wizard::ui {

class ThemeCommands final : public QObject {
  Q_OBJECT
 public:
  ThemeCommands(shell::ui::MainWindow& window, shell::ui::Services& services, ThemeDialogAsk ask,
                QObject* parent = nullptr);

  /// Where the theme files are: the per-user data folder.
  const std::string& Folder() const { return m_folder; }
  ThemeDialog& Dialog();

  /// Document menu: card 31, the dialog, and on Ok the theme applied to the open page.
  void ChangeTheme();
  /// New Page: the dialog; on Ok the chosen theme (as theme file text) to apply afterwards.
  std::optional<std::string> SelectTheme();
  /// The project manager: the dialog, then the theme applied to each document file, with
  /// the progress bar; files that cannot be changed are reported by name.
  void ChangeThemeOfFiles(const std::vector<std::string>& paths);
  /// Applies a theme to the open page.
  void Apply(const Theme& theme);

 private:
  bool RunDialog();
  ThemeContext Context() const;

  shell::ui::MainWindow& m_window;
  shell::ui::Services& m_s;
  std::string m_folder;
  std::string m_lastFont{kInitialThemeFont};
  ThemeDialogAsk m_ask;
  ThemeDialog* m_dialog = nullptr;
};

/// Creates the commands and makes them live: "Change Theme...", "Select Theme..." and, when
/// `manager` is given, "Change Theme of selected docs.".  The themes that come with the
/// program are copied into the theme folder on first use.
ThemeCommands* InstallThemes(shell::ui::MainWindow& window, shell::ui::Services& services,
                             project::ui::ProjectManager* manager, ThemeDialogAsk ask = StandardThemeAsk());

}  // namespace corvina::wizard::ui

#pragma once
/// The "New Page" dialog: the title, the canvas size, the meta information and the theme of
/// the new page, and a way to the configuration.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "shell/DocumentCommands.h"
#include "shell/ui/Services.h"

class QLineEdit;
class QPushButton;

namespace corvina::shell::ui {

class NewPageDialog final : public QDialog {
  Q_OBJECT
 public:
  /// Preset with the current title and canvas size.
  explicit NewPageDialog(Services& services, QWidget* parent = nullptr);

  /// "Select Theme..." asks this for a theme name; the button is hidden without it.
  void SetThemeChooser(std::function<std::optional<std::string>()> chooser);
  /// The confirmed values (after the dialog was accepted).
  const shell::NewPageValues& Values() const { return m_values; }
  const std::optional<std::string>& Theme() const { return m_theme; }

  void accept() override;

 signals:
  void ConfigureRequested();

 private:
  Services& m_s;
  QLineEdit* m_title;
  QLineEdit* m_width;
  QLineEdit* m_height;
  QPushButton* m_themeButton;
  std::function<std::optional<std::string>()> m_chooseTheme;
  shell::NewPageValues m_values;
  std::optional<core::MetaInfo> m_meta;
  std::optional<std::string> m_theme;
};

}  // namespace corvina::shell::ui

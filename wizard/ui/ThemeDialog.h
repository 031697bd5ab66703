#pragma once
/// "Change Page Theme": seven changes, each with a check box and a value, the saved themes of
/// the theme folder ("Schemes : ", "Save As...", "Delete"), "Ok" and "Cancel".

#include <functional>
#include <optional>
#include <string>

#include <QDialog>

#include "core/Area.h"
#include "wizard/ThemeChoices.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvina::core {
class Prompter;
}

namespace corvina::wizard::ui {

/// The questions the dialog asks through other dialogs (tests answer them).
struct ThemeDialogAsk {
  std::function<std::optional<core::Color>(QWidget* parent, core::Color current)> colour;
  std::function<std::optional<std::string>(QWidget* parent, const std::string& current)> font;
  /// "Save this scheme as ...", preset with `proposed`.
  std::function<std::optional<std::string>(QWidget* parent, const std::string& proposed)> name;
};

/// The colour selector, the font dialog and the name box of the program.
ThemeDialogAsk StandardThemeAsk();

inline constexpr const char* kDeleteThemeQuestion =
    "This action will delete the theme permanently (can't undo).\n\rAre you sure you want to proceed with deletion?";

class ThemeDialog final : public QDialog {
  Q_OBJECT
 public:
  ThemeDialog(std::string themeFolder, core::Prompter& prompter, ThemeDialogAsk ask, QWidget* parent = nullptr);

  /// Shows `choices` (nothing checked), rebuilds the theme list, disables "Delete".
  void Preset(const ThemeChoices& choices);
  const ThemeChoices& Choices() const { return m_choices; }

 private:
  struct Row {
    QCheckBox* check;
    QPushButton* swatch;  ///< colours only
  };
  Row AddColourRow(QGridLayout* grid, int row, const char* caption, const char* name, bool ThemeChoices::*checked,
                   core::Color ThemeChoices::*value);
  void Show();
  void RebuildList(const std::string& select = {});
  void ThemeChosen();
  void SaveAs();
  void DeleteTheme();
  void Browse();
  void ChangeFont();

  std::string m_folder;
  core::Prompter& m_prompter;
  ThemeDialogAsk m_ask;
  ThemeChoices m_choices;
  std::vector<std::function<void()>> m_showers;  ///< put m_choices into the controls
  QCheckBox* m_fontCheck;
  QLabel* m_fontName;
  QCheckBox* m_imageCheck;
  QLineEdit* m_image;
  QListWidget* m_list;
  QPushButton* m_delete;
};

/// The dialog to name a theme: "Save" enabled only for a name that is not blank.
class ThemeNameDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit ThemeNameDialog(const QString& proposed, QWidget* parent = nullptr);
  QString Name() const;

 private:
  QLineEdit* m_edit;
};

}  // namespace corvina::wizard::ui

#pragma once
/// "Custom Styles" (`TCSDialog`): edits the style library, and the editor's "Select style"
/// that applies one of its styles.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Area.h"
#include "text/StyleLibrary.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace corvina::core {
class Document;
class Prompter;
class Settings;
}  // namespace corvina::core

namespace corvina::text::ui {

class TextDialog;

struct CustomStylesHooks {
  std::function<std::optional<core::Color>(QWidget*, core::Color)> pickColour;
  /// The font dialog on a face: the chosen face, or nothing.
  std::function<std::optional<std::string>(QWidget*, const std::string&)> pickFace;
  /// "Apply": the style goes to the text editor.
  std::function<void(const CustomStyle&)> apply;
};

class CustomStylesDialog final : public QDialog {
  Q_OBJECT
 public:
  CustomStylesDialog(core::Settings& settings, core::Prompter& prompter, CustomStylesHooks hooks = {},
                     QWidget* parent = nullptr);

  /// Reads the library at `path`; a file that cannot be read leaves everything as it was,
  /// one that is not a library is also told.
  void LoadLibrary(const std::string& path);
  /// Writes the listed styles to `path` and makes it the configured library.
  bool SaveLibrary(const std::string& path);
  const std::vector<CustomStyle>& Styles() const { return m_styles; }
  const std::string& LibraryPath() const { return m_path; }
  void SetApply(std::function<void(const CustomStyle&)> apply) { m_hooks.apply = std::move(apply); }
  /// Shows the dialog modally; 1 after Done or close.
  int Run();

 private:
  void BuildWindow();
  void RowChosen(int row);
  void ShowStyle(int index);
  CustomStyle FromFields() const;
  void UpdateSample();
  void NewStyle();
  /// False when the name is blank: nothing is saved and the name box has the focus again.
  bool SaveStyle();
  bool NameBlank() const;
  void DeleteStyle();
  void Done();
  void ApplyClicked();
  void LoadLibClicked();
  void SaveLibAsClicked();
  void ChooseColour();
  void SetColour(core::Color c);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  core::Settings& m_settings;
  core::Prompter& m_prompter;
  CustomStylesHooks m_hooks;
  std::vector<CustomStyle> m_styles;
  std::string m_path;
  int m_shown = -1;
  bool m_filling = false;
  core::Color m_colour = 0;

  QLineEdit* m_name = nullptr;
  QLineEdit* m_font = nullptr;
  QToolButton* m_swatch = nullptr;
  QCheckBox* m_bold = nullptr;
  QCheckBox* m_italic = nullptr;
  QCheckBox* m_underline = nullptr;
  QCheckBox* m_strike = nullptr;
  QSpinBox* m_size = nullptr;
  QRadioButton* m_left = nullptr;
  QRadioButton* m_centre = nullptr;
  QRadioButton* m_right = nullptr;
  QCheckBox* m_above = nullptr;
  QCheckBox* m_below = nullptr;
  QRadioButton* m_toSelection = nullptr;
  QRadioButton* m_toArea = nullptr;
  QListWidget* m_list = nullptr;
  QLabel* m_sample = nullptr;
  QPushButton* m_new = nullptr;
  QPushButton* m_done = nullptr;
};

/// The question before a style for the entire area.
inline constexpr const char* kWholeAreaStyleQuestion =
    "The style will be applied to the entire area. This will loose all previous formatting.\n\r"
    "Do you want to apply the style?";

/// Applies a style in the text editor: the whole text after confirmation for an entire-area
/// style, else the selection, with the blank lines a selection style asks for; in a custom
/// HTML area as the corresponding tags.
void ApplyStyleInEditor(TextDialog& editor, core::Document& doc, core::Prompter& prompter, const CustomStyle& style);

/// Reads the configured style library at start-up, telling `progress` "Initializing custom
/// styles..."; the first editor then takes the styles as they were read.
void PreloadStyleLibrary(core::Settings& settings, const std::function<void(const char*)>& progress);

/// Gives the editor its "Custom Style..." command and the "Select style" drop-down, over the
/// library configured in the settings (or the program folder's "default.cvl").
void ConnectStyleCommands(TextDialog& editor, core::Document& doc, core::Settings& settings, core::Prompter& prompter,
                          CustomStylesHooks hooks = {});

}  // namespace corvina::text::ui

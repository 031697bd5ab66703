#pragma once
/// "Configure Editors" (`TeditcfgDialog`): the command lines of the image editors for JPG,
/// GIF, BMP, PCX and TGA files, each with a program picker and auto-detection.

#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <string_view>

class QLineEdit;

namespace corvina::core {
class Prompter;
class Settings;
}  // namespace corvina::core

namespace corvina::shell::ui {

class EditorsDialog final : public QDialog {
  Q_OBJECT
 public:
  /// The five extensions, in the dialog's order.
  static constexpr std::array<const char*, 5> kExtensions = {".jpg", ".gif", ".bmp", ".pcx", ".tga"};

  EditorsDialog(core::Settings& settings, core::Prompter& prompter, QWidget* parent = nullptr);

  /// "Autodetect": the registered command for an extension (default: the desktop's).
  void SetDetector(std::function<std::string(std::string_view)> detector) { m_detect = std::move(detector); }
  /// Fills the edits from section "Editors".
  void Load();
  /// The edit of an extension (".jpg" ...), named "Editors/.jpg".
  QLineEdit* Edit(std::string_view extension) const;

  /// "Ok": stores the five edits under "Editors".
  void accept() override;

 private:
  void Detect(size_t row);
  void Browse(size_t row);

  core::Settings& m_settings;
  core::Prompter& m_prompter;
  std::function<std::string(std::string_view)> m_detect;
  std::array<QLineEdit*, 5> m_edits{};
};

}  // namespace corvina::shell::ui

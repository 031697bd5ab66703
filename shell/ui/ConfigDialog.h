#pragma once
/// The configuration dialog "Corvina Configuration": seven pages of controls, each bound to a
/// key of the settings.  It shows values (Load) and hands back what the user chose (Values);
/// the caller's OK step writes them.  Each control is named after its key ("Config/Grid",
/// "Setup/Author Name", "Editors/.htm").

#include <QDialog>
#include <functional>
#include <map>
#include <string>

#include "shell/ConfigValues.h"
#include "shell/ui/Services.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace corvina::shell::ui {

class ConfigDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit ConfigDialog(Services& services, QWidget* parent = nullptr);

  /// Shows the values; the controls' rules stay silent meanwhile (no information cards).
  void Load(const shell::ConfigValues& values);
  /// What the controls hold.
  shell::ConfigValues Values() const;

  /// "Auto-detect" of the web browser: the registered command for ".htm" (default: the
  /// desktop's association).
  void SetBrowserDetector(std::function<std::string()> detector) { m_detectBrowser = std::move(detector); }
  /// "Configure Editors..." (the button is disabled without it).
  void SetEditorsDialog(std::function<void()> open);

  QTabWidget* Pages() const { return m_pages; }
  /// The control bound to "Section/Key".
  QWidget* Control(const QString& key) const;

  void accept() override;

 private:
  QWidget* BuildImages();
  QWidget* BuildHtml();
  QWidget* BuildPreferences();
  QWidget* BuildAuthor();
  QWidget* BuildBrowser();
  QWidget* BuildEffects();
  QWidget* BuildInterface();
  QCheckBox* Check(const QString& key, const char* caption);
  QPushButton* Swatch(const QString& key);
  void SetSwatch(QPushButton* swatch, core::Color color);
  void ApplyRules();
  void Card(int n);

  Services& m_s;
  QTabWidget* m_pages;
  std::map<QString, QWidget*> m_controls;
  QLineEdit* m_threshold = nullptr;
  QLineEdit* m_thumbWidth = nullptr;
  QLineEdit* m_thumbHeight = nullptr;
  QSpinBox* m_saveTime = nullptr;
  QSpinBox* m_textSize = nullptr;
  QSpinBox* m_gridSize = nullptr;
  QCheckBox* m_convertFiles = nullptr;
  QRadioButton* m_upper = nullptr;
  QRadioButton* m_lower = nullptr;
  QButtonGroup* m_caseGroup = nullptr;
  QButtonGroup* m_layout = nullptr;
  QLineEdit* m_author = nullptr;
  QLineEdit* m_mail = nullptr;
  QLineEdit* m_browser = nullptr;
  QPushButton* m_shadowSwatch = nullptr;
  QPushButton* m_footerSwatch = nullptr;
  QPushButton* m_enableCards = nullptr;
  QPushButton* m_editors = nullptr;
  std::function<std::string()> m_detectBrowser;
  std::function<void()> m_openEditors;
  bool m_loading = false;
};

}  // namespace corvina::shell::ui

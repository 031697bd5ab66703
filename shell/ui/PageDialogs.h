#pragma once
/// The page title dialog ("Document/Page Title") and the meta information dialog ("Meta
/// Information").  They collect values; the caller stores them.

#include <QDialog>
#include <optional>
#include <string>

#include "core/Document.h"
#include "shell/ui/Services.h"

class QLineEdit;
class QPlainTextEdit;

namespace corvina::shell::ui {

class PageTitleDialog final : public QDialog {
  Q_OBJECT
 public:
  PageTitleDialog(const QString& title, QWidget* parent = nullptr);
  /// The typed title in cp1252; nothing (after telling the user) when it holds a character
  /// that cp1252 cannot hold.
  std::optional<std::string> Title(core::Prompter& prompter) const;
  QLineEdit* Edit() const { return m_edit; }

 private:
  QLineEdit* m_edit;
};

class MetaDialog final : public QDialog {
  Q_OBJECT
 public:
  /// Filled from the document, with the presets of the dialog.
  MetaDialog(Services& services, QWidget* parent = nullptr);
  /// Shows these values instead.
  void Load(const core::MetaInfo& meta);
  /// The values in cp1252; nothing (after telling the user) when a field holds a character
  /// that cp1252 cannot hold.
  std::optional<core::MetaInfo> Values() const;

 private:
  Services& m_s;
  QLineEdit* m_author;
  QLineEdit* m_keywords;
  QLineEdit* m_description;
  QLineEdit* m_seconds;
  QLineEdit* m_url;
  QPlainTextEdit* m_other;
};

/// "Select Program": puts the program the user chooses into a command line field; a
/// cancelled choice leaves the field as it is.
void ChooseProgramInto(QLineEdit* edit, core::Prompter& prompter);

}  // namespace corvina::shell::ui

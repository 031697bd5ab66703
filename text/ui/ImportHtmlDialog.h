#pragma once
/// The "Import HTML" options (`TImpHTMDialog`): whether links, image place-holders and
/// character literals are taken over; or "Import as tags." to keep the source as it is.

#include <QDialog>
#include <optional>

#include "text/HtmlImporter.h"

class QCheckBox;

namespace corvina::text::ui {

class ImportHtmlDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit ImportHtmlDialog(QWidget* parent = nullptr);
  HtmlImportOptions Options() const;

 private:
  QCheckBox* m_keepLinks;
  QCheckBox* m_keepImages;
  QCheckBox* m_autoConv;
};

/// Shows the dialog: the options after "Apply these options", nothing after "Import as tags."
/// (or Esc).
std::optional<HtmlImportOptions> AskHtmlImportOptions(QWidget* parent);

}  // namespace corvina::text::ui

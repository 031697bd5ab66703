/*
 * Offers three switches for an HTML import and reports the outcome as an optional: a set of
 * options when they are applied, nothing when the source is to be imported as tags.
 * AskHtmlImportOptions runs the whole exchange with a dialog that lives only for that call.
 */
#include "text/ui/ImportHtmlDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvina::text::ui {

ImportHtmlDialog::ImportHtmlDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("TImpHTMDialog");
  setWindowTitle("Import HTML");
  // The initial ticks come from a default-constructed options value, so a changed default there
  // shows up here without an edit.
  const HtmlImportOptions defaults;
  m_keepLinks = new QCheckBox("Import links as live links.", this);
  m_keepLinks->setObjectName("keepLinks");
  m_keepLinks->setChecked(defaults.KeepLinks);
  m_keepImages = new QCheckBox("Insert place-holder for images.", this);
  m_keepImages->setObjectName("keepImages");
  m_keepImages->setChecked(defaults.KeepImages);
  m_autoConv = new QCheckBox("Convert character literals to characters.", this);
  m_autoConv->setObjectName("AutoConv");
  m_autoConv->setChecked(defaults.AutoConv);
  auto* apply = new QPushButton("Apply these options", this);
  apply->setObjectName("ApplyButt");
  apply->setDefault(true);
  auto* tags = new QPushButton("Import as tags.", this);
  tags->setObjectName("TagsButt");
  connect(apply, &QPushButton::clicked, this, &QDialog::accept);
  // Importing as tags shares the reject path with Esc and closing the window, so the caller cannot
  // tell them apart.
  connect(tags, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_keepLinks);
  layout->addWidget(m_keepImages);
  layout->addWidget(m_autoConv);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(apply);
  buttons->addWidget(tags);
  layout->addLayout(buttons);
}

// The order must follow the fields of HtmlImportOptions: links, images, character conversion. All
// are booleans, so a swap would still compile.
HtmlImportOptions ImportHtmlDialog::Options() const {
  return {m_keepLinks->isChecked(), m_keepImages->isChecked(), m_autoConv->isChecked()};
}

std::optional<HtmlImportOptions> AskHtmlImportOptions(QWidget* parent) {
  ImportHtmlDialog dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Options();
}

}  // namespace corvina::text::ui

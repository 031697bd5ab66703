/*
 * Collects what a new page needs without changing the document, which is read only to preset the
 * fields. Meta information and theme come from choosers of their own and stay unset until one of
 * them is confirmed. accept() then gathers the entries for the caller, who reads them after exec()
 * returned Accepted and applies them.
 */
#include "shell/ui/NewPageDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Document.h"
#include "platform/Cp1252.h"
#include "shell/ui/PageDialogs.h"

namespace corvina::shell::ui {

// The fields are created without a parent; the dialog takes ownership when the layouts holding
// them are installed.
NewPageDialog::NewPageDialog(Services& services, QWidget* parent)
    : QDialog(parent),
      m_s(services),
      m_title(new QLineEdit(platform::FromCp1252(services.doc.Page().Title))),
      m_width(new QLineEdit(QString::number(services.doc.Page().PageWidth))),
      m_height(new QLineEdit(QString::number(services.doc.Page().PageHeight))),
      m_themeButton(new QPushButton("Select Theme...")) {
  setObjectName("NewPageDialog");
  setWindowTitle("New Page");
  m_title->setObjectName("Title");
  m_width->setObjectName("PageWidth");
  m_height->setObjectName("PageHeight");
  m_themeButton->setObjectName("SelectTheme");
  m_themeButton->hide();

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow("Document Title :", m_title);
  auto* size = new QHBoxLayout;
  size->addWidget(m_width);
  size->addWidget(new QLabel("x"));
  size->addWidget(m_height);
  size->addWidget(new QLabel("pixels"));
  form->addRow("Default page width and height :", size);
  layout->addLayout(form);

  auto* more = new QHBoxLayout;
  auto* meta = new QPushButton("Meta Information ...");
  meta->setObjectName("MetaInformation");
  auto* configure = new QPushButton("Configure Corvina ...");
  configure->setObjectName("Configure");
  more->addWidget(meta);
  more->addWidget(m_themeButton);
  more->addWidget(configure);
  layout->addLayout(more);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &NewPageDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &NewPageDialog::reject);
  connect(configure, &QPushButton::clicked, this, &NewPageDialog::ConfigureRequested);
  connect(meta, &QPushButton::clicked, this, [this] {
    MetaDialog dialog(m_s, this);
    // A second visit continues from the values confirmed earlier; the first shows what MetaDialog
    // loads from the document itself.
    if (m_meta) dialog.Load(*m_meta);
    if (dialog.exec() != QDialog::Accepted) return;
    // If a field could not be converted, the earlier m_meta stays.
    if (auto values = dialog.Values()) m_meta = std::move(values);
  });
  connect(m_themeButton, &QPushButton::clicked, this, [this] {
    // A cancelled choice gives no theme and keeps the one chosen before.
    if (m_chooseTheme)
      if (auto theme = m_chooseTheme()) m_theme = std::move(theme);
  });
  resize(460, sizeHint().height());
}

void NewPageDialog::SetThemeChooser(std::function<std::optional<std::string>()> chooser) {
  m_chooseTheme = std::move(chooser);
  m_themeButton->setVisible(static_cast<bool>(m_chooseTheme));
}

void NewPageDialog::accept() {
  // Returning without QDialog::accept keeps the dialog open, so the title can be corrected.
  auto title = platform::FieldText(m_title->text(), m_s.prompter);
  if (!title) return;
  m_values.title = std::move(*title);
  // Width and height are handed on as trimmed text, " 640 " as "640"; whether they are numbers is
  // not checked here.
  m_values.width = m_width->text().trimmed().toStdString();
  m_values.height = m_height->text().trimmed().toStdString();
  m_values.meta = m_meta;
  QDialog::accept();
}

}  // namespace corvina::shell::ui

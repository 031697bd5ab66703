/*
 * Builds the dialogs for the page title and the meta information, and lets a program be picked
 * into a line edit. The dialogs never write to the document: stored Windows-1252 text is turned
 * into Qt strings for editing and converted back when the caller asks for the result after exec().
 * That conversion can fail, so results are optional and the caller applies them only when present.
 */
#include "shell/ui/PageDialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/MetaRules.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "platform/Cp1252.h"

namespace corvina::shell::ui {

using platform::FromCp1252;

namespace {

// Buttons with fixed captions and roles instead of the standard ones, whose text follows the
// platform and translation. The slots are virtual, so a dialog that overrides accept() has its own
// version called.
QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(dialog);
  buttons->addButton("Ok", QDialogButtonBox::AcceptRole)->setObjectName("Ok");
  buttons->addButton("Cancel", QDialogButtonBox::RejectRole)->setObjectName("Cancel");
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace


void ChooseProgramInto(QLineEdit* edit, core::Prompter& prompter) {
  const core::FileRequest request{"Select Program", "Program Files|*", "", "/usr/bin", ""};
  // Cancelling leaves the field as it was. The path is decoded with the local 8-bit encoding, as
  // it is a file name and not page text in Windows-1252.
  if (auto program = prompter.ChooseOpenFile(request)) edit->setText(QString::fromLocal8Bit(*program));
}

PageTitleDialog::PageTitleDialog(const QString& title, QWidget* parent) : QDialog(parent), m_edit(new QLineEdit(title)) {
  setObjectName("PageTitleDialog");
  setWindowTitle("Document/Page Title");
  m_edit->setObjectName("Title");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("In the field below, enter document/page title."));
  layout->addWidget(new QLabel("(This is what appears in the title bar of the browser)"));
  layout->addWidget(m_edit);
  layout->addWidget(OkCancel(this));
  resize(420, sizeHint().height());
}

std::optional<std::string> PageTitleDialog::Title(core::Prompter& prompter) const {
  return platform::FieldText(m_edit->text(), prompter);
}

MetaDialog::MetaDialog(Services& services, QWidget* parent)
    : QDialog(parent),
      m_s(services),
      m_author(new QLineEdit),
      m_keywords(new QLineEdit),
      m_description(new QLineEdit),
      m_seconds(new QLineEdit),
      m_url(new QLineEdit),
      m_other(new QPlainTextEdit) {
  setObjectName("MetaDialog");
  setWindowTitle("Meta Information");
  m_author->setObjectName("Author");
  m_keywords->setObjectName("Keywords");
  m_description->setObjectName("Description");
  m_seconds->setObjectName("RefreshSeconds");
  // Three characters hold the largest value of the range, 999; the field does not check for
  // digits.
  m_seconds->setMaxLength(3);
  m_seconds->setFixedWidth(48);
  m_url->setObjectName("RefreshUrl");
  m_other->setObjectName("Other");
  // Runs when the field loses focus or Return is pressed, and lets AuthorAfterLeaving work out the
  // text from the entry and the configured name. An entry that cannot be converted is left as
  // typed, without a message, until Values() converts it again. setText does not emit
  // editingFinished, so this does not call itself.
  connect(m_author, &QLineEdit::editingFinished, this, [this] {
    const std::string configured = m_s.settings.AuthorName();
    const auto field = platform::ToCp1252(m_author->text());
    if (field) m_author->setText(FromCp1252(shell::AuthorAfterLeaving(*field, configured)));
  });

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow("Author", m_author);
  form->addRow("Keywords (generally used by search engines)", m_keywords);
  form->addRow("Description of the page", m_description);
  layout->addLayout(form);
  auto* pull = new QGroupBox(" Client Pull ");
  auto* pullLayout = new QVBoxLayout(pull);
  auto* refetch = new QHBoxLayout;
  refetch->addWidget(new QLabel("Refetch document after "));
  refetch->addWidget(m_seconds);
  refetch->addWidget(new QLabel("sec. "));
  refetch->addWidget(new QLabel("(0-999, '0'=load immidiately, '999'=never)"));
  refetch->addStretch();
  pullLayout->addLayout(refetch);
  auto* from = new QHBoxLayout;
  from->addWidget(new QLabel("from (URL) :"));
  from->addWidget(m_url);
  pullLayout->addLayout(from);
  pullLayout->addWidget(new QLabel("( Leave the URL blank if the document has to be REFRESHED. )"));
  layout->addWidget(pull);
  layout->addWidget(new QLabel("Other ( lines of the form : topic=value [,value...]  )"));
  layout->addWidget(m_other);
  layout->addWidget(OkCancel(this));
  // Needs all six fields, so it stands after their creation. A caller may call Load again before
  // exec() to replace these presets, as the New Page dialog does.
  Load(shell::MetaForDialog(m_s.doc, m_s.settings));
  resize(560, 480);
}

void MetaDialog::Load(const core::MetaInfo& meta) {
  m_author->setText(FromCp1252(meta.Author));
  m_keywords->setText(FromCp1252(meta.Keywords));
  m_description->setText(FromCp1252(meta.Description));
  m_seconds->setText(FromCp1252(shell::RefreshFieldText(meta.RefreshSeconds)));
  m_url->setText(FromCp1252(meta.RefreshUrl));
  m_other->setPlainText(FromCp1252(meta.Other));
}

std::optional<core::MetaInfo> MetaDialog::Values() const {
  core::MetaInfo meta;
  struct Field {
    QString text;
    std::string* target;
  };
  // The other meta text keeps its line breaks as CR LF, as the page writes them.
  QString other = m_other->toPlainText();
  // toPlainText separates lines with a bare \n, so no \r gets doubled: "a\nb" becomes "a\r\nb".
  // Load needs no reverse step, because setPlainText reads CR LF as one line break.
  other.replace("\n", "\r\n");
  // Pairs each text with its place in `meta`, so that a new field needs one more entry here and
  // one more line in Load.
  const Field fields[] = {{m_author->text(), &meta.Author},         {m_keywords->text(), &meta.Keywords},
                          {m_description->text(), &meta.Description}, {m_seconds->text(), &meta.RefreshSeconds},
                          {m_url->text(), &meta.RefreshUrl},        {other, &meta.Other}};
  for (const auto& f : fields) {
    auto text = platform::FieldText(f.text, m_s.prompter);
    // The first field that fails ends the conversion, and the partly filled `meta` is dropped.
    if (!text) return std::nullopt;
    *f.target = std::move(*text);
  }
  return meta;
}

}  // namespace corvina::shell::ui

/*
 * Lets the user edit one command line per file extension, whether typed, browsed for or detected,
 * and stores them through the settings. The constructor builds one row per entry of kExtensions,
 * and the row index ties together the extension, its edit in m_edits and the button handlers. Load
 * fills the edits from the settings, and accept is the one place that writes them back.
 */
#include "shell/ui/EditorsDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/ConfigValues.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/Strings.h"
#include "platform/Associations.h"
#include "platform/Cp1252.h"
#include "shell/ui/PageDialogs.h"

namespace corvina::shell::ui {

namespace {

// What an edit keeps: "%1" removed and quotes turned into blanks, trimmed (the file goes last).
QString Cleaned(const QString& text) {
  // Text that cannot be converted to Cp1252 is only trimmed, so it stays in the edit instead of
  // being lost; accept then hands it to FieldText, which can refuse it.
  const auto cp = platform::ToCp1252(text);
  if (!cp) return text.trimmed();
  return platform::FromCp1252(shell::BrowserFromAssociation(*cp));
}

}  // namespace

EditorsDialog::EditorsDialog(core::Settings& settings, core::Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_settings(settings), m_prompter(prompter) {
  setObjectName("EditorsDialog");
  setWindowTitle("Configure Editors");
  m_detect = [](std::string_view ext) { return platform::GetAssociatedCommand(ext); };
  auto* grid = new QGridLayout;
  for (size_t row = 0; row < kExtensions.size(); ++row) {
    const QString ext = kExtensions[row];
    auto* edit = new QLineEdit(this);
    edit->setObjectName("Editors/" + ext);
    edit->setToolTip("The command line for the associated program.");
    edit->setStatusTip(edit->toolTip());
    edit->setMinimumWidth(300);
    // Cleaned when the user leaves the edit: blanks typed inside a command line survive typing.
    connect(edit, &QLineEdit::editingFinished, this, [edit] { edit->setText(Cleaned(edit->text())); });
    auto* browse = new QPushButton("...", this);
    // mid(1) drops the leading dot: the extension ".htm" gives the button name "BrowseHTM".
    browse->setObjectName("Browse" + ext.mid(1).toUpper());
    browse->setFixedWidth(32);
    browse->setToolTip("Browse/Specify associated editor for this file type.");
    connect(browse, &QPushButton::clicked, this, [this, row] { Browse(row); });
    auto* detect = new QPushButton("Autodetect", this);
    detect->setObjectName("Autodetect" + ext.mid(1).toUpper());
    detect->setToolTip("Autodetect for any installed editor.");
    connect(detect, &QPushButton::clicked, this, [this, row] { Detect(row); });
    const int r = static_cast<int>(row);
    grid->addWidget(new QLabel(ext.mid(1).toUpper() + " editor : ", this), r, 0);
    grid->addWidget(edit, r, 1);
    grid->addWidget(browse, r, 2);
    grid->addWidget(detect, r, 3);
    m_edits[row] = edit;
  }
  auto* all = new QPushButton("Autodetect All", this);
  all->setObjectName("AutodetectAll");
  connect(all, &QPushButton::clicked, this, [this] {
    for (size_t row = 0; row < kExtensions.size(); ++row) Detect(row);
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText("Ok");
  buttons->addButton(all, QDialogButtonBox::ActionRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  // Must come after the loop above, since Load writes through the pointers stored in m_edits.
  Load();
}

// Ignores case and returns null for an extension that has no row, so callers must check the
// result.
QLineEdit* EditorsDialog::Edit(std::string_view extension) const {
  for (size_t row = 0; row < kExtensions.size(); ++row)
    if (core::EqualsIgnoreCase(extension, kExtensions[row])) return m_edits[row];
  return nullptr;
}

void EditorsDialog::Load() {
  for (size_t row = 0; row < kExtensions.size(); ++row)
    m_edits[row]->setText(platform::FromCp1252(m_settings.Editor(kExtensions[row])));
}

// Overwrites whatever the edit held; the settings do not change until accept runs.
void EditorsDialog::Detect(size_t row) {
  const std::string command = m_detect ? m_detect(kExtensions[row]) : std::string();
  m_edits[row]->setText(platform::FromCp1252(shell::BrowserFromAssociation(command)));
}

void EditorsDialog::Browse(size_t row) { ChooseProgramInto(m_edits[row], m_prompter); }

// Stores row by row and closes only when all rows succeed. A failure keeps the dialog open with
// the rows before it already passed to the settings, and the next Ok starts again from the first
// row.
void EditorsDialog::accept() {
  for (size_t row = 0; row < kExtensions.size(); ++row) {
    // Cleaned again because setText does not emit editingFinished, so text put in by code may not
    // have passed through that handler.
    const auto stored = platform::FieldText(Cleaned(m_edits[row]->text()), m_prompter);
    if (!stored) {
      m_edits[row]->setFocus();
      return;
    }
    if (auto written = m_settings.SetEditor(kExtensions[row], *stored); !written) {
      core::TellError(m_prompter, written.error());
      return;
    }
  }
  QDialog::accept();
}

}  // namespace corvina::shell::ui

/*
 * Builds a modal form for a database file and its import options and returns both as one
 * DbfChoice. The widgets themselves hold the state: Choice reads them on demand, and no separate
 * copy is kept in step. A name reaches the form by typing or through Browse, and either way the
 * text change runs NameChanged, which decides whether the import button can be pressed. Ask ties
 * this together by checking the name again, running the dialog and reading the widgets only after
 * acceptance.
 */
#include "text/ui/DbfDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Prompter.h"

namespace corvina::text::ui {

namespace {

// Radio buttons with the same parent exclude one another, so the parent passed here defines the
// set. Giving each group box as parent lets one logical choice and one date choice be checked side
// by side.
QRadioButton* Radio(QWidget* parent, QVBoxLayout* layout, const char* name, const QString& caption) {
  auto* r = new QRadioButton(caption, parent);
  r->setObjectName(name);
  layout->addWidget(r);
  return r;
}

QCheckBox* Check(QWidget* parent, QVBoxLayout* layout, const char* name, const QString& caption, bool on) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  c->setChecked(on);
  layout->addWidget(c);
  return c;
}

}  // namespace

DbfDialog::DbfDialog(core::Prompter& prompter, QWidget* parent) : QDialog(parent), m_prompter(prompter) {
  setObjectName("TdbfDialog");
  setWindowTitle("DBF Import options");
  setModal(true);
  auto* top = new QVBoxLayout(this);

  auto* groups = new QHBoxLayout;
  auto* logical = new QGroupBox(" Logical fields ", this);
  auto* logicalLayout = new QVBoxLayout(logical);
  m_yesNo = Radio(logical, logicalLayout, "l_yesno", "Yes/No");
  m_trueFalse = Radio(logical, logicalLayout, "l_truefalse", "True/False");
  m_logicalAsIs = Radio(logical, logicalLayout, "l_asis", "Import as is.");
  // Starting with one button checked means the set always has an answer, since clicking a checked
  // exclusive button does not clear it.
  m_logicalAsIs->setChecked(true);
  groups->addWidget(logical);

  auto* dates = new QGroupBox(" Dates ", this);
  auto* dateLayout = new QVBoxLayout(dates);
  m_dayFirst = Radio(dates, dateLayout, "d_dmy", "dd/mm/yy");
  m_monthFirst = Radio(dates, dateLayout, "d_mdy", "mm/dd/yy");
  m_dateAsIs = Radio(dates, dateLayout, "d_asis", "Import as is.");
  m_dateAsIs->setChecked(true);
  auto* delimiterRow = new QHBoxLayout;
  delimiterRow->addWidget(new QLabel("Delimiter", dates));
  m_delimiter = new QComboBox(dates);
  m_delimiter->setObjectName("ddelim");
  m_delimiter->addItems({"/", "-", "."});
  delimiterRow->addWidget(m_delimiter);
  dateLayout->addLayout(delimiterRow);
  m_noCentury = Check(dates, dateLayout, "nocent", "Don't use centuries in date.", false);
  groups->addWidget(dates);
  top->addLayout(groups);

  auto* records = new QVBoxLayout;
  m_noNames = Check(this, records, "nonames", "No Field Names", false);
  m_ignoreDeleted = Check(this, records, "nodeleted", "Ignore deleted records", false);
  m_ignoreBlank = Check(this, records, "noblank", "Ignore blank records.", true);
  top->addLayout(records);

  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(new QLabel("File:", this));
  m_name = new QLineEdit(this);
  m_name->setObjectName("dbfName");
  m_name->setMinimumWidth(280);
  fileRow->addWidget(m_name);
  auto* browse = new QPushButton("...", this);
  browse->setObjectName("BrowseButt");
  browse->setToolTip("Choose the database file");
  fileRow->addWidget(browse);
  top->addLayout(fileRow);

  auto* buttons = new QDialogButtonBox(this);
  m_import = buttons->addButton("&Import", QDialogButtonBox::AcceptRole);
  m_import->setObjectName("ImportButt");
  QPushButton* cancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
  cancel->setObjectName("CancelButt");
  top->addWidget(buttons);

  // The two dialog buttons are wired through the button box: their roles make it emit accepted or
  // rejected, which ends exec with the matching result.
  connect(browse, &QPushButton::clicked, this, &DbfDialog::Browse);
  connect(m_name, &QLineEdit::textChanged, this, &DbfDialog::NameChanged);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The name box starts empty without having sent a text change, so the import button has to be
  // disabled by this direct call.
  NameChanged();
}

void DbfDialog::Browse() {
  core::FileRequest request;
  request.title = "Open Database (.DBF)";
  request.filter = "dBase III+ database|*.dbf|dBase IV database|*.dbf|dBase for Windows database|*.dbf|"
                   "Visual dBase database|*.dbf";
  const QFileInfo current(m_name->text().trimmed());
  if (!m_name->text().trimmed().isEmpty()) request.folder = current.absolutePath().toStdString();
  if (const auto chosen = m_prompter.ChooseOpenFile(request)) m_name->setText(QString::fromStdString(*chosen));
}

// Requires an existing file, so a folder or a half-typed path keeps the button disabled. The name
// is trimmed just as in Choice, so the path tested here is the path returned. A relative name is
// resolved against the working directory.
void DbfDialog::NameChanged() {
  const QString name = m_name->text().trimmed();
  m_import->setEnabled(!name.isEmpty() && QFileInfo(name).isFile());
}

DbfChoice DbfDialog::Choice() const {
  DbfChoice c;
  c.Path = m_name->text().trimmed().toStdString();
  DbfImportOptions& o = c.Options;
  // Keeping the values as they are is the fallback when neither of the other buttons is checked,
  // so the third button need not be read. The dates below work the same way.
  o.Logical = m_yesNo->isChecked() ? DbfLogical::YesNo : m_trueFalse->isChecked() ? DbfLogical::TrueFalse : DbfLogical::AsIs;
  o.Dates = m_dayFirst->isChecked()     ? DbfDate::DayMonthYear
            : m_monthFirst->isChecked() ? DbfDate::MonthDayYear
                                        : DbfDate::AsIs;
  // Only the first character counts, so the entry "-" gives '-'. With no current entry the text is
  // empty, and the slash stands in rather than indexing an empty array.
  const QByteArray delimiter = m_delimiter->currentText().toLatin1();
  o.Delimiter = delimiter.isEmpty() ? '/' : delimiter[0];
  o.NoCentury = m_noCentury->isChecked();
  o.NoFieldNames = m_noNames->isChecked();
  o.IgnoreDeleted = m_ignoreDeleted->isChecked();
  o.IgnoreBlank = m_ignoreBlank->isChecked();
  return c;
}

// The name is checked again because files can appear or vanish without the text changing. The
// widgets keep their contents between calls, even after Cancel, so a second Ask on the same object
// starts from the last entries.
std::optional<DbfChoice> DbfDialog::Ask() {
  NameChanged();
  if (exec() != QDialog::Accepted) return std::nullopt;
  return Choice();
}

}  // namespace corvina::text::ui

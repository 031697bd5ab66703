/*
 * Provides a modeless search form that does no searching of its own. Find Next emits findNext; the
 * receiver can then read What and Options and report a failure through SetNotFound. Open prepares
 * the form for a new search and brings it to the front.
 */
#include "text/ui/FindDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvina::text::ui {

FindDialog::FindDialog(bool directions, QWidget* parent) : QDialog(parent) {
  setObjectName(directions ? "FindDialog" : "FindLinkDialog");
  setWindowTitle(directions ? QStringLiteral("Find") : QStringLiteral("Find and Link"));
  setModal(false);
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Fi&nd what:"), this));
  m_what = new QLineEdit(this);
  m_what->setObjectName("FindText");
  row->addWidget(m_what);
  left->addLayout(row);
  m_word = new QCheckBox(QStringLiteral("Match &whole word only"), this);
  m_word->setObjectName("WholeWord");
  m_case = new QCheckBox(QStringLiteral("Match &case"), this);
  m_case->setObjectName("MatchCase");
  left->addWidget(m_word);
  left->addWidget(m_case);
  auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
  direction->setObjectName("Direction");
  auto* dirs = new QHBoxLayout(direction);
  m_up = new QRadioButton(QStringLiteral("&Up"), direction);
  m_up->setObjectName("UpButt");
  m_down = new QRadioButton(QStringLiteral("&Down"), direction);
  m_down->setObjectName("DownButt");
  m_down->setChecked(true);
  dirs->addWidget(m_up);
  dirs->addWidget(m_down);
  // The direction buttons are created even when hidden, because Options reads them. Down stays
  // checked in that case, so the search direction is always reported as down.
  direction->setVisible(directions);
  left->addWidget(direction);
  m_note = new QLabel(this);
  m_note->setObjectName("NotFound");
  left->addWidget(m_note);
  layout->addLayout(left);
  auto* buttons = new QVBoxLayout;
  auto* next = new QPushButton(QStringLiteral("&Find Next"), this);
  next->setObjectName("FindNextButt");
  next->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName("CancelButt");
  buttons->addWidget(next);
  buttons->addWidget(cancel);
  buttons->addStretch();
  layout->addLayout(buttons);
  // The text is not trimmed, so a single space can be searched for. The call at the end of the
  // constructor sets the state for the empty box, which has sent no change yet.
  auto updateNext = [this, next] { next->setEnabled(!m_what->text().isEmpty()); };
  connect(m_what, &QLineEdit::textChanged, this, updateNext);
  connect(next, &QPushButton::clicked, this, [this] {
    // The old note is cleared before the signal goes out. A directly connected receiver may set it
    // again during the emit, and clearing afterwards would wipe that result.
    SetNotFound(false);
    emit findNext();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  updateNext();
}

// Also works while the dialog is already showing: it is raised and activated with the new text.
// Selecting the text lets typing replace it at once. The check boxes and direction keep their
// earlier settings.
void FindDialog::Open(const QString& text) {
  m_what->setText(text);
  m_what->selectAll();
  SetNotFound(false);
  show();
  raise();
  activateWindow();
  m_what->setFocus();
}

QString FindDialog::What() const { return m_what->text(); }

// The values are positional: match case, whole word, search down. With only match case ticked and
// Up chosen, the result is {true, false, false}.
FindOptions FindDialog::Options() const { return {m_case->isChecked(), m_word->isChecked(), !m_up->isChecked()}; }

void FindDialog::SetNotFound(bool notFound) {
  m_note->setText(notFound ? QStringLiteral("The text was not found.") : QString());
}

}  // namespace corvina::text::ui

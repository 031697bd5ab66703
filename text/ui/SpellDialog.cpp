/*
 * Steps through the unknown words of a SpellRun and lets the user ignore, change or add each one.
 * The run keeps the position and the checked word; the dialog holds the open dictionary in
 * m_checker and shows the word with its suggestions. The caller tests Ready, then calls Start to
 * reach the first word, and after that the button handlers act on the run and call Advance, which
 * closes the dialog when no word is left. Changes reach the text through the m_change callback.
 */
#include "text/ui/SpellDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Cp1252.h"

namespace corvina::text::ui {

namespace {

QPushButton* Button(QWidget* parent, QBoxLayout* column, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  // Qt makes push buttons in a dialog auto-default, so Enter in the replacement field would press
  // one of them.
  b->setAutoDefault(false);
  column->addWidget(b);
  return b;
}

}  // namespace

SpellDialog::SpellDialog(SpellRun& run, SpellServices& services, std::function<void(const SpellRun::Change&)> change,
                         QWidget* parent)
    : QDialog(parent), m_run(run), m_services(services), m_change(std::move(change)) {
  setObjectName("SpellDialog");
  setWindowTitle(QStringLiteral("Spell Check"));
  auto* layout = new QHBoxLayout(this);
  auto* form = new QFormLayout;
  m_word = new QLabel(this);
  m_word->setObjectName("CheckedWord");
  form->addRow(QStringLiteral("Not in dictionary :"), m_word);
  m_replacement = new QLineEdit(this);
  m_replacement->setObjectName("ReplacementWord");
  form->addRow(QStringLiteral("Change &to :"), m_replacement);
  m_suggestions = new QListWidget(this);
  m_suggestions->setObjectName("Suggestions");
  form->addRow(QStringLiteral("Su&ggestions :"), m_suggestions);
  m_dictionary = new QComboBox(this);
  m_dictionary->setObjectName("Dictionary");
  for (const std::string& d : services.dictionaries) m_dictionary->addItem(QString::fromStdString(d));
  // Set before currentTextChanged is connected, so this opens nothing; the call at the end of the
  // constructor does the first opening.
  m_dictionary->setCurrentText(QString::fromStdString(services.dictionary));
  form->addRow(QStringLiteral("&Dictionary :"), m_dictionary);
  layout->addLayout(form, 1);
  auto* buttons = new QVBoxLayout;
  QPushButton* ignore = Button(this, buttons, "IgnoreButt", QStringLiteral("&Ignore"));
  QPushButton* ignoreAll = Button(this, buttons, "IgnoreAllButt", QStringLiteral("I&gnore All"));
  QPushButton* changeButton = Button(this, buttons, "ChangeButt", QStringLiteral("&Change"));
  QPushButton* add = Button(this, buttons, "AddButt", QStringLiteral("&Add"));
  QPushButton* close = Button(this, buttons, "CloseButt", QStringLiteral("Close"));
  buttons->addStretch();
  layout->addLayout(buttons);

  connect(m_suggestions, &QListWidget::currentTextChanged, m_replacement, &QLineEdit::setText);
  // The row is already current by the time of the double click, so the replacement field holds its
  // text when Change runs.
  connect(m_suggestions, &QListWidget::itemDoubleClicked, changeButton, &QPushButton::click);
  connect(ignore, &QPushButton::clicked, this, [this] {
    m_run.Ignore();
    Advance();
  });
  connect(ignoreAll, &QPushButton::clicked, this, [this] {
    m_run.IgnoreAll();
    Advance();
  });
  connect(changeButton, &QPushButton::clicked, this, [this] {
    auto word = platform::ToCp1252(m_replacement->text());
    // Text with no code page 1252 form changes nothing, and the dialog stays on the same word.
    if (!word) return;
    if (auto done = m_run.Replace(*word)) m_change(*done);
    Advance();
  });
  connect(add, &QPushButton::clicked, this, [this] {
    const std::string word = m_run.CheckedWord();
    // A word that could not be kept is reported if tellError is set, but the run still passes over
    // it and goes on.
    if (auto kept = m_services.addWord(*m_checker, word); !kept && m_services.tellError) m_services.tellError(kept.error());
    m_run.Ignore();
    Advance();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_dictionary, &QComboBox::currentTextChanged, this, [this](const QString& name) {
    OpenDictionary(name.toStdString());
    if (!m_checker) return reject();
    // The word on show is checked again against the new dictionary.
    if (m_checker->Knows(m_run.CheckedWord())) {
      m_run.Ignore();
      Advance();
    } else {
      // Shown again because the suggestions on view came from the former dictionary.
      Show(m_run.CheckedWord());
    }
  });
  OpenDictionary(services.dictionary);
}

// On failure the old checker is dropped too, so Ready turns false. On success the name is written
// back to the caller's SpellServices, which then names the dictionary last opened.
void SpellDialog::OpenDictionary(const std::string& name) {
  auto opened = m_services.open(name);
  if (!opened) {
    m_checker.reset();
    m_error = opened.error().Message();
    return;
  }
  m_checker = std::move(opened).value();
  m_services.dictionary = name;
}

// Needs an open checker; the callers test for one first.
void SpellDialog::Show(const std::string& word) {
  m_word->setText(platform::FromCp1252(word));
  m_suggestions->clear();
  for (const std::string& s : m_checker->Suggest(word)) m_suggestions->addItem(platform::FromCp1252(s));
  if (m_suggestions->count() > 0) {
    // Making the first row current also copies it into the replacement field, through the signal
    // connected in the constructor. With no suggestions the word itself goes there instead.
    m_suggestions->setCurrentRow(0);
  } else {
    m_replacement->setText(platform::FromCp1252(word));
  }
  m_replacement->setFocus();
  m_replacement->selectAll();
}

// False means either no dictionary or no unknown word; Ready tells the two apart.
bool SpellDialog::Start() {
  if (!m_checker || !m_run.Next(*m_checker)) return false;
  Show(m_run.CheckedWord());
  return true;
}

void SpellDialog::Advance() {
  if (!m_checker) return reject();
  // Running out of words ends the dialog as accepted, while Close or a lost dictionary ends it as
  // rejected.
  if (!m_run.Next(*m_checker)) {
    accept();
    return;
  }
  Show(m_run.CheckedWord());
}

}  // namespace corvina::text::ui

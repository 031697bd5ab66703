/*
 * Shows a copy of the stored page history and records which row the user accepts. Reload puts the
 * entries into m_history and the list widget in the same order, so a list row is also an index
 * into Entries. Open checks that the page still exists before it accepts the dialog; Clear empties
 * the stored history and then reloads. The shell's rule functions decide which buttons are usable,
 * and SetButtons applies their answer.
 */
#include "shell/ui/HistoryDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "shell/StartupRules.h"
#include "platform/Cp1252.h"

namespace corvina::shell::ui {

HistoryDialog::HistoryDialog(core::Settings& settings, core::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_prompter(prompter), m_list(new QListWidget(this)) {
  setObjectName("HistoryDialog");
  setWindowTitle("Page History List");
  resize(560, 320);
  m_list->setObjectName("HistoryList");
  auto button = [this](const char* caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // Buttons in a dialog are auto-default unless told otherwise. Turning that off leaves Enter to
    // the default button, Open, even when another button has the focus.
    b->setAutoDefault(false);
    return b;
  };
  m_previous = button("Previous", "Previous");
  m_next = button("Next", "Next");
  m_open = button("Open", "Open");
  m_clear = button("Clear", "Clear");
  m_cancel = button("Cancel", "Cancel");
  m_open->setDefault(true);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {m_previous, m_next, m_open, m_clear}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Recently used pages :", this));
  layout->addWidget(m_list, 1);
  layout->addLayout(buttons);

  connect(m_previous, &QPushButton::clicked, this, [this] { Select(m_list->currentRow() - 1); });
  connect(m_next, &QPushButton::clicked, this, [this] { Select(m_list->currentRow() + 1); });
  connect(m_open, &QPushButton::clicked, this, &HistoryDialog::Open);
  connect(m_clear, &QPushButton::clicked, this, &HistoryDialog::Clear);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Select sets the buttons itself, because setCurrentRow does not raise itemClicked.
  connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    SetButtons(shell::HistoryButtonsOnClick(m_list->count(), m_list->row(item)));
  });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { Open(); });
  Reload();
}

QPushButton* HistoryDialog::Button(const char* name) const { return findChild<QPushButton*>(name); }

void HistoryDialog::Reload() {
  m_history = shell::ReadHistory(m_settings);
  // Drops any earlier choice, so ChosenIndex gives -1 and ChosenPath an empty string until Open
  // succeeds.
  m_chosen = -1;
  m_list->clear();
  for (const std::string& entry : m_history.Entries) m_list->addItem(platform::FromCp1252(entry));
  const int selected = shell::HistorySelectionOnShow(m_history);
  m_list->setCurrentRow(selected);
  SetButtons(shell::HistoryButtonsOnShow(m_list->count(), selected));
}

std::string HistoryDialog::ChosenPath() const {
  if (m_chosen < 0 || m_chosen >= static_cast<int>(m_history.Entries.size())) return {};
  return shell::HistoryEntryPath(m_history.Entries[static_cast<size_t>(m_chosen)]);
}

void HistoryDialog::Select(int row) {
  // With three rows, Previous on the first asks for -1 and Next on the last asks for 3; both are
  // ignored, so the selection stops at the ends.
  if (row < 0 || row >= m_list->count()) return;
  m_list->setCurrentRow(row);
  SetButtons(shell::HistoryButtonsOnClick(m_list->count(), row));
}

void HistoryDialog::SetButtons(const shell::HistoryButtons& buttons) {
  m_previous->setEnabled(buttons.Previous);
  m_next->setEnabled(buttons.Next);
  m_open->setEnabled(buttons.Open);
}

void HistoryDialog::Open() {
  const int row = m_list->currentRow();
  // currentRow is -1 when nothing is selected, as in an empty list.
  if (row < 0 || row >= static_cast<int>(m_history.Entries.size())) return;
  const std::string path = shell::HistoryEntryPath(m_history.Entries[static_cast<size_t>(row)]);
  // A page whose folder or file has gone is not opened; the list stays for another choice.
  if (!core::DirectoryExists(core::ExtractFilePath(path)) || !core::FileExists(path)) {
    m_prompter.Tell(shell::MissingHistoryPageText(path), core::kAppTitle, core::MessageKind::Warning);
    return;
  }
  m_chosen = row;
  accept();
}

void HistoryDialog::Clear() {
  // The list is reloaded even after a failure, so it shows what the settings still hold.
  if (auto cleared = shell::ClearHistory(m_settings); !cleared)
    core::TellError(m_prompter, cleared.error());
  Reload();
}

}  // namespace corvina::shell::ui

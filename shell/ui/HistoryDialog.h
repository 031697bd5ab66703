#pragma once
/// "Page History List": the recently used pages with Previous, Next, Open, Clear and Cancel.
/// The dialog only chooses; the caller opens the chosen document.

#include <QDialog>
#include <string>
#include <string_view>

#include "shell/History.h"

class QListWidget;
class QPushButton;

namespace corvina::core {
class Prompter;
class Settings;
}  // namespace corvina::core

namespace corvina::shell::ui {

class HistoryDialog final : public QDialog {
  Q_OBJECT
 public:
  HistoryDialog(core::Settings& settings, core::Prompter& prompter, QWidget* parent = nullptr);

  /// Fills the list from the settings and selects the stored entry (clamped to the last).
  void Reload();
  /// After Open: the chosen entry's index and the document it names.
  int ChosenIndex() const { return m_chosen; }
  std::string ChosenPath() const;

  QListWidget* List() const { return m_list; }
  QPushButton* Button(const char* name) const;

 private:
  void Select(int row);
  void SetButtons(const shell::HistoryButtons& buttons);
  void Open();
  void Clear();

  core::Settings& m_settings;
  core::Prompter& m_prompter;
  shell::HistoryList m_history;
  QListWidget* m_list;
  QPushButton* m_previous;
  QPushButton* m_next;
  QPushButton* m_open;
  QPushButton* m_clear;
  QPushButton* m_cancel;
  int m_chosen = -1;
};

}  // namespace corvina::shell::ui

#pragma once
/// The spell-check dialog: the unknown word, the dictionary's suggestions, the replacement to
/// type or pick, and Ignore, Ignore All, Change and Add (to the personal word list).  The
/// dictionary can be switched among the installed ones.

#include <QDialog>
#include <functional>
#include <memory>

#include "core/Result.h"
#include "text/Spelling.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvina::text::ui {

struct SpellServices {
  std::vector<std::string> dictionaries;  ///< installed, in the order shown
  std::string dictionary;                 ///< the one to start with
  /// Opens a dictionary (with the personal list added).
  std::function<core::Result<std::unique_ptr<SpellChecker>>(const std::string&)> open;
  /// Keeps a word in the personal word list (and the open dictionary).
  std::function<core::Status(SpellChecker&, const std::string&)> addWord;
  /// Shows a failure (a word list that cannot be written).
  std::function<void(const core::Error&)> tellError;
};

class SpellDialog final : public QDialog {
  Q_OBJECT
 public:
  /// `change` carries each confirmed change into the text.
  SpellDialog(SpellRun& run, SpellServices& services, std::function<void(const SpellRun::Change&)> change,
              QWidget* parent = nullptr);
  /// False when no dictionary could be opened (the reason is in Error()).
  bool Ready() const { return m_checker != nullptr; }
  const std::string& Error() const { return m_error; }
  /// Moves to the first unknown word; false when there is none.
  bool Start();
  /// Moves to the next unknown word; closes the dialog when there is none.
  void Advance();

 private:
  void OpenDictionary(const std::string& name);
  void Show(const std::string& word);

  SpellRun& m_run;
  SpellServices& m_services;
  std::function<void(const SpellRun::Change&)> m_change;
  std::unique_ptr<SpellChecker> m_checker;
  std::string m_error;
  QLabel* m_word = nullptr;
  QLineEdit* m_replacement = nullptr;
  QListWidget* m_suggestions = nullptr;
  QComboBox* m_dictionary = nullptr;
};

}  // namespace corvina::text::ui

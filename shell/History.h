#pragma once
/// The page history list: recently used documents, kept in History/"List" (one entry a line,
/// CR LF between them) with the selected entry's index in History/"Current".  An entry is the
/// document's full path, three blanks, "|", two blanks, "[ ", the page title and " ]".

#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"

namespace corvina::core {
class Settings;
}  // namespace corvina::core

namespace corvina::shell {


/// More entries than this are dropped from the top before a new one goes in, so the list
/// holds at most one more.
inline constexpr size_t kHistoryKeep = 30;

/// The list and its selected entry (-1: none).
struct HistoryList {
  std::vector<std::string> Entries;
  int Current = -1;
  bool operator==(const HistoryList&) const = default;
};

/// "path   |  [ title ]".
std::string HistoryEntryText(std::string_view path, std::string_view title);

/// What the history dialog says when the chosen entry's document is no longer there.
std::string MissingHistoryPageText(std::string_view path);

/// The list after a save or load of `path`: the oldest entries go while there are more than
/// kHistoryKeep (the selection moves with its entry; a dropped selection selects nothing);
/// when the selected entry names the same path (trimmed; compared as the file system compares
/// names) it is replaced in place and stays selected, otherwise the entry is appended and
/// selected.
HistoryList AddHistoryEntry(HistoryList list, std::string_view path, std::string_view title);

/// The stored list with the stored index as it stands (not clamped).
HistoryList ReadHistory(const core::Settings& settings);
/// Writes the list and the index.
core::Status WriteHistory(core::Settings& settings, const HistoryList& list);

/// `AddHistory`: reads the stored list, adds the document (a relative path is taken from
/// `currentFolder`) and stores the list again.  Fails, naming the settings file, when the
/// settings cannot be written.
core::Status AddHistory(core::Settings& settings, std::string_view path, std::string_view title, std::string_view currentFolder);

/// "Clear": an empty list with index -1.
core::Status ClearHistory(core::Settings& settings);

/// The entry the dialog selects on showing: the stored index clamped to the last entry; -1
/// for an empty list or a negative index.
int HistorySelectionOnShow(const HistoryList& list);

/// Which buttons of the "Page History List" dialog can be pressed.
struct HistoryButtons {
  bool Previous = false;
  bool Next = false;
  bool Open = false;
  bool operator==(const HistoryButtons&) const = default;
};

/// On showing: with two or more entries Open is enabled and Previous/Next follow the selected
/// entry (not first / not last); with fewer all three are disabled.
HistoryButtons HistoryButtonsOnShow(int count, int selected);
/// After a click on an entry: Open is enabled, Previous/Next follow the selected entry.
HistoryButtons HistoryButtonsOnClick(int count, int selected);

}  // namespace corvina::shell

/*
 * Keeps the page history as entry texts plus a selected index, and derives the dialog's selection
 * and buttons from them. AddHistory runs the whole cycle: read the settings, change the list in
 * memory, write it back. The stored index is read unchecked, so the functions that use it test or
 * clamp it themselves.
 */
#include "shell/History.h"

#include <algorithm>

#include "core/Paths.h"
#include "core/Settings.h"
#include "shell/StartupRules.h"
#include "core/Strings.h"

namespace corvina::shell {

std::string HistoryEntryText(std::string_view path, std::string_view title) {
  return std::string(path) + "   |  [ " + std::string(title) + " ]";
}

std::string MissingHistoryPageText(std::string_view path) {
  return "The page " + std::string(path) + " cannot be found; it may have been moved or deleted.";
}

HistoryList AddHistoryEntry(HistoryList list, std::string_view path, std::string_view title) {
  // With 32 entries the first two go: a selection at 5 moves to 3, and one at 1 becomes -1.
  if (list.Entries.size() > kHistoryKeep) {
    const auto drop = static_cast<int>(list.Entries.size() - kHistoryKeep);
    list.Entries.erase(list.Entries.begin(), list.Entries.begin() + drop);
    list.Current = list.Current >= drop ? list.Current - drop : -1;
  }
  const std::string entry = HistoryEntryText(path, title);
  const bool selectedValid = list.Current >= 0 && list.Current < static_cast<int>(list.Entries.size());
  // Names are compared as the file system compares them: exactly.
  if (selectedValid && HistoryEntryPath(list.Entries[static_cast<size_t>(list.Current)]) == core::Trim(path)) {
    list.Entries[static_cast<size_t>(list.Current)] = entry;
    return list;
  }
  list.Entries.push_back(entry);
  list.Current = static_cast<int>(list.Entries.size()) - 1;
  return list;
}

HistoryList ReadHistory(const core::Settings& settings) {
  return {SplitHistoryList(settings.HistoryList()), settings.HistoryCurrent()};
}

core::Status WriteHistory(core::Settings& settings, const HistoryList& list) {
  std::string text;
  for (size_t i = 0; i < list.Entries.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += list.Entries[i];
  }
  // The list goes first; if that fails, the index is not written.
  if (auto written = settings.SetHistoryList(text); !written) return written;
  return settings.SetHistoryCurrent(list.Current);
}

core::Status AddHistory(core::Settings& settings, std::string_view path, std::string_view title, std::string_view currentFolder) {
  // Made a full path before the comparison, so a relative and a full spelling of one document can
  // match.
  const std::string full = core::ExpandFileName(core::Trim(path), currentFolder);
  return WriteHistory(settings, AddHistoryEntry(ReadHistory(settings), full, title));
}

core::Status ClearHistory(core::Settings& settings) { return WriteHistory(settings, HistoryList{}); }

int HistorySelectionOnShow(const HistoryList& list) {
  if (list.Entries.empty() || list.Current < 0) return -1;
  // A stored index of 7 with three entries selects 2.
  return std::min(list.Current, static_cast<int>(list.Entries.size()) - 1);
}

HistoryButtons HistoryButtonsOnClick(int count, int selected) {
  HistoryButtons b;
  // An invalid selection disables all three buttons; with three entries and the first selected,
  // Open and Next are on.
  b.Open = selected >= 0 && selected < count;
  b.Previous = b.Open && selected > 0;
  b.Next = b.Open && selected < count - 1;
  return b;
}

HistoryButtons HistoryButtonsOnShow(int count, int selected) {
  // Differs from a click: a single entry shows with Open off, but clicking it turns Open on.
  if (count < 2) return {};
  return HistoryButtonsOnClick(count, selected);
}

}  // namespace corvina::shell

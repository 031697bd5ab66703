// Any "plugins.dll", "plugins.out" or stored history text: parsing never fails, keeps its
// limits, and what it yields can be run and stored again.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/History.h"
#include "shell/Plugins.h"
#include "shell/StartupRules.h"

using namespace corvina::core;
using namespace corvina::shell;

namespace {

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto plugins = ParsePluginList(bytes);
  if (plugins.size() > kMaxPlugins) std::abort();
  for (const Plugin& p : plugins) {
    if (HasLineBreak(p.Caption) || HasLineBreak(p.Command)) std::abort();
    const auto run = PluginRunFor(p, "page.cvd", "", "/site", "");
    if (!run || run->Arguments.size() != 2 || run->WorkingFolder != "/site") std::abort();
  }
  if (const auto document = PluginResultDocument(bytes); document && (document->empty() || HasLineBreak(*document)))
    std::abort();

  // The same bytes as a stored history list, with a page added to it.
  HistoryList list{SplitHistoryList(bytes), static_cast<int>(size % 40) - 1};
  const size_t before = list.Entries.size();
  list = AddHistoryEntry(list, "/site/page.cvd", "Page");
  if (list.Entries.size() > std::max(before, kHistoryKeep) + 1) std::abort();
  if (list.Current < 0 || list.Current >= static_cast<int>(list.Entries.size())) std::abort();
  if (HistoryEntryPath(list.Entries[static_cast<size_t>(list.Current)]) != "/site/page.cvd") std::abort();
  return 0;
}

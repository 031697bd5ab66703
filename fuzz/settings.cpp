// Any text as a settings file: parsing never crashes, and what it yields survives writing
// and reading back.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/SettingsStore.h"
#include "core/Strings.h"

using namespace corvina::core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto sections = SettingsStore::Parse(text);
  const auto again = SettingsStore::Parse(SettingsStore::Serialise(sections));
  if (again.size() != sections.size()) std::abort();
  for (size_t i = 0; i < sections.size(); ++i) {
    if (!EqualsIgnoreCase(again[i].name, sections[i].name)) std::abort();
    if (again[i].entries.size() != sections[i].entries.size()) std::abort();
    for (size_t k = 0; k < sections[i].entries.size(); ++k)
      if (again[i].entries[k].value != sections[i].entries[k].value) std::abort();
  }
  return 0;
}

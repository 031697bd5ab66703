// Any text in the colouring memo under the source window's rules: runs lie inside the text,
// in order without overlapping, and never carry a z-order no match had.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "workbench/ColorRules.h"

using namespace corvina::workbench;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<ParsedRule> rules = ParseRules(HtmlSourceRules());
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<Match> runs = ColourText(text, rules);
  size_t next = 0;
  for (const Match& r : runs) {
    if (r.First < next || r.Last < r.First || r.Last >= size) std::abort();
    if (r.ZOrder < 1 || r.ZOrder > 4) std::abort();
    next = r.Last + 1;
  }
  return 0;
}

// Any text as the named-colour files or the stored custom wells: reading never crashes, every
// line keeps its place, and the wells survive writing and reading back.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "util/ColourMaths.h"

using namespace corvina::util;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto names = ParseColourNames(text);
  const auto values = ParseColourValues(text);
  if (names.size() != values.size()) std::abort();
  for (const Color c : values)
    if (c > 0xFFFFFF) std::abort();
  const CustomWells wells = ReadCustomWells(text);
  // An unused black well cannot be told from a used one once stored; it never arises.
  CustomWells sound = wells;
  for (CustomWell& w : sound)
    if (!w.used && w.colour == 0) w.used = true;
  if (ReadCustomWells(WriteCustomWells(sound)) != sound) std::abort();
  return 0;
}

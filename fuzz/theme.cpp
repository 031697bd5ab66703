// The theme file reader over arbitrary text: never crashes, and what it reads writes back to a
// text that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "wizard/Theme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto theme = corvina::wizard::ParseTheme(text);
  const auto again = corvina::wizard::ParseTheme(corvina::wizard::SerialiseTheme(theme));
  if (!(again == theme)) std::abort();
  return 0;
}

// Any bytes as a style library: the reader must never crash, what it reads must keep its
// limits, and writing it must read back the same.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/StyleLibrary.h"

using namespace corvina::text;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto styles = ReadStyleLibrary(bytes, "fuzz.cvl");
  if (!styles) {
    if (styles.error().file != "fuzz.cvl") std::abort();
    return 0;
  }
  if (styles->size() > static_cast<size_t>(kMaxStyles)) std::abort();
  for (const CustomStyle& s : *styles)
    if (s.Name.size() > kMaxStyleName || s.FontName.size() > kMaxStyleFont || s.Size < 1 || s.Size > 7 || s.Alignment > 2)
      std::abort();
  const std::string written = WriteStyleLibrary(*styles);
  auto again = ReadStyleLibrary(written, "fuzz.cvl");
  if (!again || *again != *styles) std::abort();
  return 0;
}

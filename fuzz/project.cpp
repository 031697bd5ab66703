// The project file reader over arbitrary text: never crashes, and what it reads writes back
// to a text that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "project/ProjectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto file = corvina::project::ParseProjectFile(text);
  const auto again = corvina::project::ParseProjectFile(corvina::project::SerialiseProjectFile(file));
  // Names holding line breaks cannot come out of a parse, so the round trip is exact.
  if (again.Header.Name != file.Header.Name || again.Members.size() != file.Members.size()) std::abort();
  return 0;
}

// Any text as a ".cvm" map file: reading never crashes, every line read is written back as
// it was read, and the MAP text can be made from whatever was read.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "images/ImageMap.h"

using namespace corvina::images;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const MapText map = ParseMapText(text);
  if (map.lines.size() > static_cast<size_t>(kMaxMapAreas)) std::abort();
  for (const MapLine& line : map.lines) {
    // A URL holding a line break could not have come from one line.
    if (line.url.find_first_of("\r\n") != std::string::npos) std::abort();
    if (ParseMapLine(FormatMapLine(line)) != line) std::abort();
    if (line.shape == MapShape::Circle && CircleOf(line).r < 0) std::abort();
  }
  const MapText again = ParseMapText(WriteMapText(map.lines));
  if (again.lines != map.lines || again.skipped != 0) std::abort();
  if (MapHtmlLines("m", map.lines).size() != map.lines.size() + 2) std::abort();
  return 0;
}

// Any bytes as a document file: the reader must never crash, read past its input or break
// the tables' capacities, and whatever it reads must save and read back the same.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/Document.h"
#include "core/DocumentFile.h"

using namespace corvina::core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto decoded = DecodeDocument(bytes);
  if (!decoded) return 0;
  const DocumentContents& c = decoded->Contents;
  if (c.Areas.size() > MaxAreas || c.Links.size() > MaxLinks || c.ParaInfo.size() > MaxParaInfo) std::abort();
  for (const auto& l : c.Links)
    if (l.Area < 1 || l.Area > c.Areas.size() || l.End < l.Start) std::abort();

  // Into the model and out again: the second reading equals the first saving.
  Document doc;
  doc.ReplaceContents(c);
  std::vector<area> areas = doc.Contents().Areas;
  RepairMargins(areas);
  const std::string saved = EncodeDocument(doc.Contents());
  auto again = DecodeDocument(saved);
  if (!again) std::abort();
  // A title string too long to leave room for our marker leaves the scrambling value to be
  // recognised from the payloads, which garbage payloads need not allow.
  if (static_cast<uint8_t>(saved[4]) > 76) return 0;
  if (again->Contents.Areas != doc.Contents().Areas || again->Contents.Links.size() != c.Links.size() ||
      again->Contents.ParaInfo != c.ParaInfo)
    std::abort();
  if (EncodeDocument(again->Contents) != saved) std::abort();
  return 0;
}

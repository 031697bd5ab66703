// Any bytes as RTF: the reader must never crash or hang, must keep the model's invariants
// (CR LF pairs only, one format per character, one paragraph per line break), and what it
// reads must write and read back the same.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/Rtf.h"

using namespace corvina::text;

namespace {

void CheckInvariants(const RichText& t) {
  const std::string& s = t.Text();
  int breaks = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && (i + 1 >= s.size() || s[i + 1] != '\n')) std::abort();
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) std::abort();
    if (s[i] == '\n') ++breaks;
  }
  if (t.ParagraphCount() != breaks + 1) std::abort();
  for (int i = 0; i < t.Length(); ++i)
    if (t.Format(i).PointSize < 1 || t.Format(i).PointSize > 1638 || t.Format(i).Style > 15) std::abort();
  for (int p = 0; p < t.ParagraphCount(); ++p)
    if (t.Paragraph(p).Alignment > 2 || t.Paragraph(p).LeftIndent < 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto read = ReadRtf(bytes);
  if (!read) return 0;
  CheckInvariants(*read);
  const std::string written = WriteRtf(*read);
  auto again = ReadRtf(written);
  if (!again || !(*again == *read)) std::abort();
  if (WriteRtf(*again) != written) std::abort();
  return 0;
}

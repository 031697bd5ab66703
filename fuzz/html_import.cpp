// Any bytes as HTML source for the importer, under each combination of its options: no crash
// or hang, link ranges inside the text, and a result that RTF carries unchanged.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/EntityTable.h"
#include "text/HtmlImporter.h"
#include "text/Rtf.h"

using namespace corvina::text;

namespace {

const EntityTable& Entities() {
  static const EntityTable table = [] {
    EntityTable t;
    (void)t.Apply("names\n160;&nbsp\n233;&eacute\n201;&Eacute\n38;&amp\n60;&lt\n62;&gt\n34;&quot\n", "intlchar.dat");
    return t;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  HtmlImportOptions options;
  options.KeepLinks = (data[0] & 1) != 0;
  options.KeepImages = (data[0] & 2) != 0;
  options.AutoConv = (data[0] & 4) != 0;
  const std::string_view html(reinterpret_cast<const char*>(data) + 1, size - 1);
  const HtmlImport result = ImportHtml(html, options, Entities());
  const int length = result.Text.Length();
  for (const ImportedLink& link : result.Links)
    if (link.Start < 0 || link.Start > link.End || link.End > length || link.Url.empty()) std::abort();
  if (!options.KeepLinks && !result.Links.empty()) std::abort();
  auto back = ReadRtf(WriteRtf(result.Text));
  if (!back || !(*back == result.Text)) std::abort();
  return 0;
}

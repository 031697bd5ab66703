// Any bytes as a dBase table: the reader must never crash or hang, a table it reads must keep
// its limits, and every import of it must give rows of one cell per field.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/Dbf.h"

using namespace corvina::text;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto table = ReadDbf(bytes, "fuzz.dbf");
  if (!table) {
    if (table.error().file != "fuzz.dbf" || table.error().detail.empty()) std::abort();
    return 0;
  }
  if (table->Fields.empty() || table->Fields.size() > static_cast<size_t>(kMaxDbfFields)) std::abort();
  for (const auto& record : table->Records)
    if (record.size() != static_cast<size_t>(table->RecordLength)) std::abort();
  DbfImportOptions options;
  const uint8_t pick = size ? data[size - 1] : 0;
  options.Logical = static_cast<DbfLogical>(pick % 3);
  options.Dates = static_cast<DbfDate>(pick / 3 % 3);
  options.NoCentury = pick & 0x10;
  options.NoFieldNames = pick & 0x20;
  options.IgnoreDeleted = pick & 0x40;
  options.IgnoreBlank = pick & 0x80;
  for (const auto& row : DbfRows(*table, options))
    if (row.size() != table->Fields.size()) std::abort();
  return 0;
}

#pragma once
// dBase tables built byte by byte for the import tests and the fuzz seeds.

#include <cstdint>
#include <string>
#include <vector>

namespace corvina::testing {

struct DbfFieldSpec {
  std::string Name;
  char Type;
  int Length;
  int Decimals = 0;
};

/// A table of `fields` with the given records (each the deletion flag followed by the field
/// values, already padded); `version` is the first header byte.
inline std::string MakeDbf(const std::vector<DbfFieldSpec>& fields, const std::vector<std::string>& records,
                           uint8_t version = 0x03, bool endMark = true) {
  int recordLength = 1;
  for (const auto& f : fields) recordLength += f.Length;
  const int headerLength = 32 + 32 * static_cast<int>(fields.size()) + 1;
  std::string out(32, '\0');
  out[0] = static_cast<char>(version);
  out[1] = 99;  // last update yymmdd
  out[2] = 12;
  out[3] = 31;
  const auto count = static_cast<uint32_t>(records.size());
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>(count >> (8 * i));
  out[8] = static_cast<char>(headerLength & 0xFF);
  out[9] = static_cast<char>(headerLength >> 8);
  out[10] = static_cast<char>(recordLength & 0xFF);
  out[11] = static_cast<char>(recordLength >> 8);
  for (const auto& f : fields) {
    std::string d(32, '\0');
    d.replace(0, f.Name.size(), f.Name);
    d[11] = f.Type;
    d[16] = static_cast<char>(f.Length);
    d[17] = static_cast<char>(f.Decimals);
    out += d;
  }
  out += '\r';
  for (const auto& r : records) out += r;
  if (endMark) out += '\x1A';
  return out;
}

/// A table with one field of every type the import knows: character, numeric, float,
/// logical, date and a memo block number; the second record is deleted, the third blank.
inline std::string EveryTypeDbf(uint8_t version = 0x03) {
  return MakeDbf({{"NAME", 'C', 10}, {"QTY", 'N', 5}, {"PRICE", 'F', 8, 2}, {"PAID", 'L', 1}, {"DUE", 'D', 8},
                  {"NOTES", 'M', 10}},
                 {std::string(" Widget    ") + "   12" + "   12.50" + "T" + "19991231" + "         1",
                  std::string("*Gadget    ") + "    3" + "    1.00" + "n" + "20000101" + "          ",
                  std::string(1 + 10 + 5 + 8 + 1 + 8 + 10, ' '),
                  std::string(" Gizmo     ") + "     " + "        " + "?" + "        " + "          "},
                 version);
}

}  // namespace corvina::testing

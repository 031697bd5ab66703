/*
 * Turns the bytes of a dBase table into rows of text in two stages. ReadDbf checks the header,
 * walks the field descriptors up to their end mark and cuts what follows into raw records of equal
 * length. DbfRows then slices those records by the field lengths and hands the slices to
 * DbfFieldText, which trims them and rewrites dates and logical values. Conversion waits for the
 * second stage, so one table can yield rows under different options.
 */
#include "text/Dbf.h"

#include <algorithm>
#include <cctype>

#include "core/Strings.h"

namespace corvina::text {

namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kDescriptorSize = 32;

int Byte(std::string_view s, size_t at) { return static_cast<unsigned char>(s[at]); }
int Word(std::string_view s, size_t at) { return Byte(s, at) | Byte(s, at + 1) << 8; }
// Widening to 64 bits before the shifts keeps a high top byte out of a sign bit: FF FF FF FF gives
// 4294967295, not -1.
int64_t Long(std::string_view s, size_t at) {
  return int64_t{Byte(s, at)} | int64_t{Byte(s, at + 1)} << 8 | int64_t{Byte(s, at + 2)} << 16 |
         int64_t{Byte(s, at + 3)} << 24;
}

core::Error Refused(std::string_view path, std::string detail) {
  return core::MakeError(core::ErrorCode::BadFormat, std::string(path), std::move(detail));
}

DbfField ReadDescriptor(std::string_view d) {
  DbfField f;
  std::string name(d.substr(0, 11));
  std::replace(name.begin(), name.end(), '\0', ' ');
  f.Name = core::Trim(name);
  f.Type = d[11];
  f.Length = Byte(d, 16);
  f.Decimals = Byte(d, 17);
  return f;
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The first character decides, in either case; a value starting with anything else, such as "?",
// is returned as it came.
std::string LogicalText(const std::string& value, DbfLogical mode) {
  if (mode == DbfLogical::AsIs || value.empty()) return value;
  const char c = Upper(value[0]);
  const bool no = c == 'F' || c == 'N';
  const bool yes = c == 'T' || c == 'Y';
  if (!no && !yes) return value;
  if (mode == DbfLogical::YesNo) return yes ? "Yes" : "No";
  return yes ? "True" : "False";
}

std::string DateText(const std::string& value, const DbfImportOptions& o) {
  if (value.size() != 8 || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return value;
  // The eight-digit test above keeps these cuts in range. 19991231 without century, day first and
  // with '/' gives 31/12/99.
  const std::string year = o.NoCentury ? value.substr(2, 2) : value.substr(0, 4);
  const std::string month = value.substr(4, 2);
  const std::string day = value.substr(6, 2);
  const std::string d(1, o.Delimiter);
  switch (o.Dates) {
    case DbfDate::DayMonthYear: return day + d + month + d + year;
    case DbfDate::MonthDayYear: return month + d + day + d + year;
    case DbfDate::AsIs: break;
  }
  // AsIs keeps the stored order but still gets the delimiter, as in 1999/12/31.
  return year + d + month + d + day;
}

}  // namespace

core::Result<DbfTable> ReadDbf(std::string_view bytes, std::string_view path) {
  if (bytes.size() < kHeaderSize) return Refused(path, "the file is too short to be a dBase table");
  DbfTable t;
  t.Version = Byte(bytes, 0);
  // The low three bits give the layout, so 0x83 counts as 3 just like 0x03.
  const int kind = t.Version & 7;
  if (kind == 4 || kind == 5)
    return core::MakeError(core::ErrorCode::Unsupported, std::string(path),
                           "tables in the dBase 7 layout are not read; save it as dBase III+, IV or for Windows");
  if (kind != 3) return Refused(path, "not a dBase III+, IV or for Windows table");
  t.DeclaredRecords = static_cast<int>(std::min<int64_t>(Long(bytes, 4), 0x7FFFFFFF));
  t.RecordLength = Word(bytes, 10);
  const int headerLength = Word(bytes, 8);

  size_t at = kHeaderSize;
  for (;;) {
    if (at >= bytes.size()) return Refused(path, "the file ends inside its field list");
    // The mark is looked for before a whole descriptor is demanded, because it may be the file's
    // last byte when there are no records.
    if (bytes[at] == '\r') break;
    if (at + kDescriptorSize > bytes.size()) return Refused(path, "the file ends inside its field list");
    if (static_cast<int>(t.Fields.size()) == kMaxDbfFields)
      return Refused(path, "the table has more than " + std::to_string(kMaxDbfFields) + " fields");
    t.Fields.push_back(ReadDescriptor(bytes.substr(at, kDescriptorSize)));
    at += kDescriptorSize;
  }
  if (t.Fields.empty()) return Refused(path, "the table has no fields");
  if (t.RecordLength < 1) return Refused(path, "the header gives no record length");
  // The header length says where the records start; writers differ in what follows the
  // field list's end mark, so it is trusted when it points past that mark.
  size_t records = at + 1;
  if (headerLength > static_cast<int>(at) && static_cast<size_t>(headerLength) <= bytes.size()) records = headerLength;

  const auto length = static_cast<size_t>(t.RecordLength);
  // RecordLength is at least 1 here, so the loop advances. With records of 10 bytes, 25 remaining
  // bytes give two records and set Truncated for the other five.
  for (size_t r = records; r < bytes.size(); r += length) {
    if (bytes.size() - r < length) {
      // A lone end-of-file mark is how the table ends, not a cut record.
      if (!(bytes.size() - r == 1 && bytes[r] == 0x1A)) t.Truncated = true;
      break;
    }
    t.Records.emplace_back(bytes.substr(r, length));
  }
  return t;
}

std::string DbfFieldText(std::string_view stored, const DbfField& field, const DbfImportOptions& options) {
  const std::string value = core::Trim(stored);
  switch (Upper(field.Type)) {
    case 'L': return LogicalText(value, options.Logical);
    case 'D': return DateText(value, options);
    default: return value;
  }
}

std::vector<std::vector<std::string>> DbfRows(const DbfTable& table, const DbfImportOptions& options) {
  std::vector<std::vector<std::string>> rows;
  if (!options.NoFieldNames) {
    auto& names = rows.emplace_back();
    for (const DbfField& f : table.Fields) names.push_back(f.Name);
  }
  for (const std::string& record : table.Records) {
    if (record.empty() || record[0] == 0x1A) continue;
    if (options.IgnoreDeleted && record[0] == '*') continue;
    // The deletion flag is part of the trimmed text, so a deleted record with empty fields does
    // not count as blank.
    if (options.IgnoreBlank && core::Trim(record).empty()) continue;
    auto& row = rows.emplace_back();
    size_t at = 1;
    for (const DbfField& f : table.Fields) {
      // A field beyond the record's end reads as empty, so a row has one cell for every field even
      // when the lengths add up to more than the record.
      const std::string_view stored =
          at < record.size() ? std::string_view(record).substr(at, static_cast<size_t>(f.Length)) : std::string_view();
      row.push_back(DbfFieldText(stored, f, options));
      at += static_cast<size_t>(f.Length);
    }
  }
  return rows;
}

}  // namespace corvina::text

#pragma once
/// dBase tables (".dbf"): the header, the field descriptors and the records of the dBase III+,
/// dBase IV and dBase for Windows layout, and the rows a table import makes of them.

#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"

namespace corvina::text {

/// Room for fields in one imported table; a file with more is refused.
inline constexpr int kMaxDbfFields = 64;

struct DbfField {
  std::string Name;  ///< NUL bytes read as blanks, trimmed
  char Type = 'C';
  int Length = 0;
  int Decimals = 0;
};

struct DbfTable {
  int Version = 0;            ///< the header's first byte
  int DeclaredRecords = 0;    ///< the header's record count (for progress only)
  int RecordLength = 0;
  std::vector<DbfField> Fields;
  std::vector<std::string> Records;  ///< each record's bytes, deletion flag first
  bool Truncated = false;            ///< the file ends inside a record, which is left out
};

/// Reads a dBase table whose version byte has 3 in its three low bits.  Version 4 and 5 files
/// (the later dBase layout) and every other file are refused with a message naming `path`, as
/// are files cut short in their header, with no fields, more than kMaxDbfFields fields or a
/// record length too short for the deletion flag.
core::Result<DbfTable> ReadDbf(std::string_view bytes, std::string_view path);

enum class DbfLogical { AsIs, YesNo, TrueFalse };
enum class DbfDate { AsIs, DayMonthYear, MonthDayYear };

struct DbfImportOptions {
  DbfLogical Logical = DbfLogical::AsIs;
  DbfDate Dates = DbfDate::AsIs;
  char Delimiter = '/';
  bool NoCentury = false;
  bool NoFieldNames = false;
  bool IgnoreDeleted = false;
  bool IgnoreBlank = true;
};

/// The text of one field value as imported: trimmed; logical values as "Yes"/"No" or
/// "True"/"False" when asked; dates (yyyymmdd) reordered with the delimiter, without the
/// century when asked.  A date that is not eight digits stays as stored.
std::string DbfFieldText(std::string_view stored, const DbfField& field, const DbfImportOptions& options);

/// The rows of the table: the field names first (unless left out), then one row per record
/// kept: records starting with 0x1A are skipped, deleted ones ("*") and blank ones on request.
std::vector<std::vector<std::string>> DbfRows(const DbfTable& table, const DbfImportOptions& options);

}  // namespace corvina::text

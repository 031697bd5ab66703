/*
 * Checks the dBase import in its three stages: ReadDbf turns bytes into a table or an error,
 * DbfRows turns the table into rows of text, and DbfFieldText formats a single value by the import
 * options. The inputs are built in memory by the fixture, and broken ones are made by cutting or
 * patching them at known byte offsets. The path handed to ReadDbf has to come back in its errors.
 */
#include "text/Dbf.h"

#include <gtest/gtest.h>

#include "core/Strings.h"
#include "tests/text/DbfFixture.h"

using namespace corvina;
using namespace corvina::text;
using corvina::testing::DbfFieldSpec;
using corvina::testing::EveryTypeDbf;
using corvina::testing::MakeDbf;

namespace {

// The bar keeps empty values visible: a row of six empty fields gives "|||||".
std::string Join(const std::vector<std::string>& row) {
  std::string out;
  for (size_t i = 0; i < row.size(); ++i) out += (i ? "|" : "") + row[i];
  return out;
}

std::vector<std::string> Lines(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(Join(r));
  return out;
}

}  // namespace

TEST(Dbf, ReadsHeaderFieldsAndRecords) {
  for (const uint8_t version : {0x03, 0x83, 0x8B, 0x43}) {
    SCOPED_TRACE(version);
    auto t = ReadDbf(EveryTypeDbf(version), "/data/stock.dbf");
    ASSERT_TRUE(t) << t.error().Message();
    EXPECT_EQ(t->Version, version);
    EXPECT_EQ(t->DeclaredRecords, 4);
    // One byte for the deletion flag plus the field lengths 10 + 5 + 8 + 1 + 8 + 10.
    EXPECT_EQ(t->RecordLength, 43);
    ASSERT_EQ(t->Fields.size(), 6u);
    EXPECT_EQ(t->Fields[2].Name, "PRICE");
    EXPECT_EQ(t->Fields[2].Type, 'F');
    EXPECT_EQ(t->Fields[2].Length, 8);
    EXPECT_EQ(t->Fields[2].Decimals, 2);
    EXPECT_EQ(t->Records.size(), 4u) << "the end-of-file mark is not a record";
    EXPECT_FALSE(t->Truncated);
  }
}

TEST(Dbf, EveryFieldTypeAsIs) {
  auto t = ReadDbf(EveryTypeDbf(), "stock.dbf");
  ASSERT_TRUE(t);
  // With default options the first row holds the field names, values lose their padding ("
  // 12.50" becomes "12.50"), logicals stay as stored and dates come out as year/month/day.
  EXPECT_EQ(Lines(DbfRows(*t, {})), (std::vector<std::string>{"NAME|QTY|PRICE|PAID|DUE|NOTES",
                                                               "Widget|12|12.50|T|1999/12/31|1",
                                                               "Gadget|3|1.00|n|2000/01/01|", "Gizmo|||?||"}))
      << "the deleted record is kept with its flag cut off, the blank one left out";
}

TEST(Dbf, ImportOptions) {
  auto t = ReadDbf(EveryTypeDbf(), "stock.dbf");
  ASSERT_TRUE(t);
  struct Case {
    const char* name;
    DbfImportOptions options;
    std::vector<std::string> rows;
  };
  // IgnoreBlank keeps its default here, so the blank record is dropped along with the deleted one.
  // The second set turns it off and gets a row of empty values instead.
  DbfImportOptions yesNo;
  yesNo.Logical = DbfLogical::YesNo;
  yesNo.Dates = DbfDate::DayMonthYear;
  yesNo.IgnoreDeleted = true;
  DbfImportOptions trueFalse;
  trueFalse.Logical = DbfLogical::TrueFalse;
  trueFalse.Dates = DbfDate::MonthDayYear;
  trueFalse.Delimiter = '-';
  trueFalse.NoCentury = true;
  // Drops the row of field names, so the first expected row is already the first record.
  trueFalse.NoFieldNames = true;
  trueFalse.IgnoreBlank = false;
  const std::vector<Case> cases = {
      {"yes/no, day first, deleted left out", yesNo,
       {"NAME|QTY|PRICE|PAID|DUE|NOTES", "Widget|12|12.50|Yes|31/12/1999|1", "Gizmo|||?||"}},
      {"true/false, month first, short year, names and blanks kept", trueFalse,
       {"Widget|12|12.50|True|12-31-99|1", "Gadget|3|1.00|False|01-01-00|", "|||||", "Gizmo|||?||"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(DbfRows(*t, c.options)), c.rows) << c.name;
}

TEST(Dbf, FieldValues) {
  const DbfField logical{"L", 'L', 1, 0};
  const DbfField date{"D", 'D', 8, 0};
  struct Case {
    const char* name;
    std::string stored;
    DbfField field;
    DbfLogical logical;
    DbfDate dates;
    char delimiter;
    bool noCentury;
    std::string expected;
  };
  // The delimiter counts even when the date order is left as is: 20240229 with a dot gives
  // 2024.02.29. "1999-1-1" is also eight characters long but not all digits, so it must pass
  // through unchanged; length alone does not make a date. An unknown logical such as "?" is
  // likewise kept instead of being read as no.
  const std::vector<Case> cases = {
      {"T as yes", "T", logical, DbfLogical::YesNo, DbfDate::AsIs, '/', false, "Yes"},
      {"T as is", "T", logical, DbfLogical::AsIs, DbfDate::AsIs, '/', false, "T"},
      {"y as true", "y", logical, DbfLogical::TrueFalse, DbfDate::AsIs, '/', false, "True"},
      {"F as no", "F", logical, DbfLogical::YesNo, DbfDate::AsIs, '/', false, "No"},
      {"unknown logical kept", "?", logical, DbfLogical::YesNo, DbfDate::AsIs, '/', false, "?"},
      {"last day of 1999, day first", "19991231", date, DbfLogical::AsIs, DbfDate::DayMonthYear, '/', false,
       "31/12/1999"},
      {"last day of 1999, short year, dashes", "19991231", date, DbfLogical::AsIs, DbfDate::DayMonthYear, '-', true,
       "31-12-99"},
      {"date as is with dots", "20240229", date, DbfLogical::AsIs, DbfDate::AsIs, '.', false, "2024.02.29"},
      {"empty date stays empty", "        ", date, DbfLogical::AsIs, DbfDate::DayMonthYear, '/', false, ""},
      {"malformed date stays", "1999-1-1", date, DbfLogical::AsIs, DbfDate::DayMonthYear, '/', false, "1999-1-1"},
      {"character trimmed", "  two words  ", DbfField{"C", 'C', 13, 0}, DbfLogical::YesNo, DbfDate::AsIs, '/', false,
       "two words"},
  };
  for (const Case& c : cases) {
    DbfImportOptions o;
    o.Logical = c.logical;
    o.Dates = c.dates;
    o.Delimiter = c.delimiter;
    o.NoCentury = c.noCentury;
    EXPECT_EQ(DbfFieldText(c.stored, c.field, o), c.expected) << c.name;
  }
}

TEST(Dbf, RefusesWithMessageNamingFile) {
  const std::string good = EveryTypeDbf();
  std::vector<DbfFieldSpec> many;
  // One field more than the limit, to hit the first count that is refused.
  for (int i = 0; i < kMaxDbfFields + 1; ++i) many.push_back({"F" + std::to_string(i), 'C', 1});
  std::string noLength = good;
  // Bytes 10 and 11 hold the record length, low byte first; clearing both makes it 0 and leaves
  // the rest of the header valid.
  noLength[10] = noLength[11] = 0;
  struct Case {
    const char* name;
    std::string bytes;
    core::ErrorCode code;
    const char* detail;
  };
  // The header takes 32 bytes and a field descriptor another 32. Cutting at 32 + 32 * 2 + 10 = 106
  // ends inside the third descriptor, and cutting at 32 + 32 * 6 = 224 keeps all six but loses the
  // mark that closes the list.
  const std::vector<Case> cases = {
      {"empty file", "", core::ErrorCode::BadFormat, "too short"},
      {"header cut", good.substr(0, 20), core::ErrorCode::BadFormat, "too short"},
      {"field list cut", good.substr(0, 32 + 32 * 2 + 10), core::ErrorCode::BadFormat, "ends inside its field list"},
      {"no end mark", good.substr(0, 32 + 32 * 6), core::ErrorCode::BadFormat, "ends inside its field list"},
      {"dBase 7", EveryTypeDbf(0x04), core::ErrorCode::Unsupported, "dBase 7"},
      {"version 5", EveryTypeDbf(0x05), core::ErrorCode::Unsupported, "dBase 7"},
      {"FoxPro", EveryTypeDbf(0x30), core::ErrorCode::BadFormat, "not a dBase"},
      {"text file", std::string(64, 'a'), core::ErrorCode::BadFormat, "not a dBase"},
      {"no fields", MakeDbf({}, {}), core::ErrorCode::BadFormat, "no fields"},
      {"65 fields", MakeDbf(many, {}), core::ErrorCode::BadFormat, "more than 64 fields"},
      {"record length 0", noLength, core::ErrorCode::BadFormat, "no record length"},
  };
  for (const Case& c : cases) {
    auto t = ReadDbf(c.bytes, "/data/broken.dbf");
    // Has to be an ASSERT: the lines below read t.error(), which exists only when reading failed.
    ASSERT_FALSE(t) << c.name;
    EXPECT_EQ(t.error().code, c.code) << c.name;
    EXPECT_EQ(t.error().file, "/data/broken.dbf") << c.name;
    EXPECT_NE(t.error().Message().find(c.detail), std::string::npos) << c.name << ": " << t.error().Message();
  }
}

TEST(Dbf, TruncatedRecordsAreLeftOutAndFlagged) {
  const std::string good = EveryTypeDbf();
  // Offset of the first record, 225: the header, six descriptors and the one-byte end mark.
  const size_t records = 32 + 32 * 6 + 1;
  // Keeps the first record of 43 bytes and 20 bytes of the second, so only one whole record
  // remains.
  auto cut = ReadDbf(good.substr(0, records + 43 + 20), "cut.dbf");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->Records.size(), 1u);
  EXPECT_TRUE(cut->Truncated);
  // Removes just the end-of-file mark. No record data is lost, so the table must not count as
  // truncated.
  auto unmarked = ReadDbf(good.substr(0, good.size() - 1), "plain.dbf");
  ASSERT_TRUE(unmarked);
  EXPECT_EQ(unmarked->Records.size(), 4u);
  EXPECT_FALSE(unmarked->Truncated);
}

TEST(Dbf, FieldNamesWithNulsAndHeaderPadding) {
  // A writer that pads the header with a NUL after the end mark: the header length decides.
  std::string bytes = MakeDbf({{std::string("AB\0\0X", 5), 'C', 3}}, {" abc", " xyz"}, 0x03, false);
  // The end mark is at offset 64, after the header and one descriptor. The NUL goes in at 65, so
  // the records start at 66, which is what byte 8 is set to; the value fits the low byte, so byte
  // 9 can stay 0.
  const size_t mark = 32 + 32;
  bytes.insert(mark + 1, 1, '\0');
  bytes[8] = static_cast<char>(mark + 2);
  auto t = ReadDbf(bytes, "pad.dbf");
  ASSERT_TRUE(t) << t.error().Message();
  // NULs between the letters of a name become blanks, while the NUL padding behind the last letter
  // is dropped.
  EXPECT_EQ(t->Fields[0].Name, "AB  X");
  EXPECT_EQ(Lines(DbfRows(*t, {})), (std::vector<std::string>{"AB  X", "abc", "xyz"}));
}

/*
 * Exercises a table of at most three strings: appending until full, removing, bulk assigning and
 * clearing. Records are numbered from 1, while slot 0 lies outside the count and survives
 * appending, assigning and clearing. Append gives the new record's number, or a result that tests
 * false when there is no room.
 */
#include "core/RecordTable.h"

#include <gtest/gtest.h>

#include <string>

using corvina::core::RecordTable;

namespace {

using Table = RecordTable<std::string, 3>;

TEST(RecordTable, AFullTableRefusesAndKeepsItsRecords) {
  Table t;
  t[0] = "header";
  EXPECT_EQ(t.Append("a"), 1);
  EXPECT_EQ(t.Append("b"), 2);
  EXPECT_EQ(t.Append("c"), 3);
  EXPECT_TRUE(t.Full());
  EXPECT_FALSE(t.Append("d"));
  EXPECT_EQ(t.Records(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(t[0], "header") << "slot 0 is not a record of the table";
}

// Numbers shift on removal, so a number held from before may mean another record: c goes from 3 to
// 2 to 1, and d then gets 2.
TEST(RecordTable, RemovingMovesTheLaterRecordsDownAndFreesTheLastSlot) {
  Table t;
  for (const char* s : {"a", "b", "c"}) ASSERT_TRUE(t.Append(s));
  t.Remove(1);
  EXPECT_EQ(t.Records(), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(t[3], "") << "the freed slot holds no stale record";
  t.Remove(9);  // not in use: nothing happens
  EXPECT_EQ(t.Count(), 2);
  t.RemoveIf([](const std::string& s) { return s == "b"; });
  EXPECT_EQ(t.Records(), (std::vector<std::string>{"c"}));
  EXPECT_EQ(t.Append("d"), 2);
}

TEST(RecordTable, AssigningMoreThanTheCapacityKeepsTheFirstRecords) {
  Table t;
  t[0] = "header";
  t.Assign({"a", "b", "c", "d", "e"});
  EXPECT_EQ(t.Records(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(t[0], "header");
  t.Clear();
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(t[0], "header");
}

}  // namespace

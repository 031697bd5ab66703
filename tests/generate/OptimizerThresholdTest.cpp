/*
 * Follows the text of a threshold box through typing, a click up or down and conversion to a
 * number, with one table row per starting text.
 */
#include "generate/OptimizerThreshold.h"

#include <gtest/gtest.h>

using namespace corvina::generate;

namespace {

// Both clicks start from the kept text, not from each other. A step is 2 and its result is held
// between 1 and 30, so 29 goes up to 30 and 2 goes down to 1. Text that is no number steps from 4.
struct ThresholdCase {
  const char* name;
  const char* typed;
  const char* kept;  // the edit after typing
  const char* up;    // after a click up
  const char* down;  // after a click down
  int parsed;        // -1000: refused
};
inline void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.name; }

class Threshold : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(Threshold, EditStepsAndValue) {
  const auto& c = GetParam();
  EXPECT_EQ(ThresholdAfterTyping(c.typed), c.kept);
  EXPECT_EQ(ThresholdAfterStep(c.kept, +1), c.up);
  EXPECT_EQ(ThresholdAfterStep(c.kept, -1), c.down);
  const auto value = ParseThreshold(c.kept);
  // Zero parses as a valid value, so refusal needs a marker outside the range.
  if (c.parsed == -1000) {
    ASSERT_FALSE(value);
    EXPECT_EQ(value.error().Message(), "'" + std::string(c.kept) + "' is not a valid integer value");
  } else {
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, c.parsed);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, Threshold,
    ::testing::Values(ThresholdCase{"Default", "4", "4", "6", "2", 4},
                      ThresholdCase{"AboveThirtyBecomesThirty", "45", "30", "30", "28", 30},
                      ThresholdCase{"DownStopsAtOne", "2", "2", "4", "1", 2},
                      ThresholdCase{"UpStopsAtThirty", "29", "29", "30", "27", 29},
                      ThresholdCase{"NotANumberIsRefusedAndStepsFromTheDefault", "abc", "abc", "6", "2", -1000},
                      ThresholdCase{"EmptyIsRefused", "", "", "6", "2", -1000},
                      ThresholdCase{"ZeroIsANumber", "0", "0", "2", "1", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

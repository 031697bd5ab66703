/*
 * Turns the threshold edit's text into its next text, or into the number to run with, keeping no
 * state between calls.
 */
#include "generate/OptimizerThreshold.h"

#include <algorithm>

#include "core/Strings.h"

namespace corvina::generate {

std::string ThresholdAfterTyping(std::string_view text) {
  const auto value = core::ParseInt(text);
  if (value && *value > kThresholdMax) return std::to_string(kThresholdMax);
  return std::string(text);
}

std::string ThresholdAfterStep(std::string_view text, int direction) {
  const auto value = core::ParseInt(text);
  const int64_t from = value ? *value : kThresholdDefault;
  // Only a positive direction steps up. Text 29 going up gives 31, cut to 30; 2 going down gives
  // 0, raised to 1.
  const int64_t to = std::clamp<int64_t>(from + (direction > 0 ? kThresholdStep : -kThresholdStep), kThresholdMin,
                                         kThresholdMax);
  return std::to_string(to);
}

core::Result<int> ParseThreshold(std::string_view text) {
  // A number that parses is returned as it is, without the 1..30 limits.
  const auto value = core::ParseInt32(text);
  if (!value) return core::MakeError(core::ErrorCode::BadFormat, "", "'" + std::string(text) + "' is not a valid integer value");
  return *value;
}

}  // namespace corvina::generate

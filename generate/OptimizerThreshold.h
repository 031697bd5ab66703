#pragma once
/// The threshold edit of the "HTML Optimizer" dialog: its limits, its steps and the value the
/// optimization runs with.

#include <string>
#include <string_view>

#include "core/Result.h"

namespace corvina::generate {

inline constexpr int kThresholdMin = 1;
inline constexpr int kThresholdMax = 30;
inline constexpr int kThresholdStep = 2;
inline constexpr int kThresholdDefault = 4;

/// The edit after typing: a number above 30 becomes "30"; anything else stays as typed.
std::string ThresholdAfterTyping(std::string_view text);
/// The edit after a click on the up-down control (+1 up, -1 down): the number typed (or the
/// default when there is none) moved by the increment and kept within 1..30.
std::string ThresholdAfterStep(std::string_view text, int direction);
/// The threshold the optimization runs with; a text that is not a whole number fails with the
/// conversion error ("'abc' is not a valid integer value").
core::Result<int> ParseThreshold(std::string_view text);

}  // namespace corvina::generate

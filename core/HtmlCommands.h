#pragma once
/// Small rules of the HTML menu in the running program: the titles of a Generate run and the
/// threshold edit of the "HTML Optimizer" dialog.

#include <string>
#include <string_view>

#include "core/Result.h"

namespace corvina::core {

/// The application title while a page is written: "Corvina - Generating page.htm...".
std::string GeneratingTitle(std::string_view htmlFileName);
/// The document part of the caption after a run: " - " + the document's file name.
std::string GeneratedCaption(std::string_view documentFileName);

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
Result<int> ParseThreshold(std::string_view text);

}  // namespace corvina::core

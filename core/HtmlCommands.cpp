/*
 * Builds the titles of a page-writing run and turns the threshold edit's text into a number,
 * holding it in range while it is edited but only converting it at the end.
 */
#include "core/HtmlCommands.h"

#include <algorithm>

#include "core/DocumentFile.h"
#include "core/Paths.h"
#include "core/Strings.h"

namespace corvina::core {

std::string GeneratingTitle(std::string_view htmlFileName) {
  return "Corvina - Generating " + ExtractFileName(htmlFileName) + "...";
}

std::string GeneratedCaption(std::string_view documentFileName) { return DocumentCaption(documentFileName); }

std::string ThresholdAfterTyping(std::string_view text) {
  const auto value = ParseInt(text);
  // Only the upper end is limited while typing: "45" becomes "30", but "0" stays as typed.
  if (value && *value > kThresholdMax) return std::to_string(kThresholdMax);
  return std::string(text);
}

std::string ThresholdAfterStep(std::string_view text, int direction) {
  const auto value = ParseInt(text);
  const int64_t from = value ? *value : kThresholdDefault;
  // "29" stepped up gives 31 and is clamped to 30; "2" stepped down gives 0 and becomes 1.
  const int64_t to = std::clamp<int64_t>(from + (direction > 0 ? kThresholdStep : -kThresholdStep), kThresholdMin,
                                         kThresholdMax);
  return std::to_string(to);
}

Result<int> ParseThreshold(std::string_view text) {
  const auto value = ParseInt32(text);
  if (!value) return MakeError(ErrorCode::BadFormat, "", "'" + std::string(text) + "' is not a valid integer value");
  return *value;
}

}  // namespace corvina::core

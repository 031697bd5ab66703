#pragma once
/// A parameterised test's row name made from what the row holds: GoogleTest allows letters,
/// digits and underscores only, so everything else becomes an underscore.

#include <string>
#include <string_view>

namespace corvina::testing {

inline std::string CaseName(std::string_view text) {
  std::string name;
  for (char c : text) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    name += ok ? c : '_';
  }
  return name.empty() ? "empty" : name;
}

}  // namespace corvina::testing

#pragma once
/// SHA-256 of a byte string, for telling whether a file changed since it was last sent.

#include <string>
#include <string_view>

namespace corvina::project {

/// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace corvina::project

#pragma once
/// The desktop's file associations.

#include <string>
#include <string_view>

namespace corvina::platform {

/// The command line of the default application for files with `extension` (".htm"): the
/// Exec line of its desktop entry with the file field code as %1; "" when none.
std::string GetAssociatedCommand(std::string_view extension);

/// Turns the Exec line of a desktop entry into a command line with %1 for the file:
/// %f %F %u %U become %1, %% a per cent sign, other field codes go.
std::string ExecLineToCommand(std::string_view exec);

}  // namespace corvina::platform

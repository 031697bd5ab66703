#pragma once
/// Registers Corvina's file types with the desktop at every start: the shared-mime-info package
/// and the desktop entry under $XDG_DATA_HOME, with the MIME and desktop databases refreshed
/// in the background when their tools are installed.  Files that already hold the right text are left alone.

#include <string>

#include "core/Result.h"

namespace corvina::platform {

/// Writes the package and the entry for `executable` and `icon` below `dataHome` (empty:
/// core::XdgDataHome()).  Fails with "Cannot create key: %s" naming the file that could not be
/// written; a refresh tool that fails is not an error.
core::Status RegisterFileTypes(const std::string& executable, const std::string& icon,
                               const std::string& dataHome = {});

}  // namespace corvina::platform

#pragma once
/// The HTML fragments the editor inserts into custom HTML areas.

#include <optional>
#include <string>
#include <vector>

#include "text/EditorRules.h"

namespace corvina::text {

/// The applet dialog's fields as typed.
struct AppletFields {
  std::string Code, Codebase, Alt, Name;
  std::string Width = "0", Height = "0", HSpace = "0", VSpace = "0";
  std::string Align = "Top";
  std::vector<std::string> Params;  ///< name=value, one per line
};
/// The opening tag with its parameter elements, and "</APPLET>".
TagPair AppletTags(const AppletFields& fields);

/// "<IMG src=... lowsrc=... alt=... name=...>" with the fields given (trimmed); nothing when
/// neither file is.
std::optional<std::string> ImageTag(std::string_view file, std::string_view lowFile, std::string_view alt,
                                    std::string_view id);

/// "<HR WIDTH=length SIZE=width[ NOSHADE]>".
std::string RuleTag(int lengthPixels, int width, bool shaded);

}  // namespace corvina::text

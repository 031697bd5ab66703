#pragma once
/// The ready-made fragments the workbench puts into a page from the program's dialogs.

#include <string>

#include "design/AreaProperties.h"
#include "workbench/TagRules.h"

namespace corvina::workbench {

/// The applet element: the opening tag with the attributes that are set, a parameter element
/// for every "name=value" line with a name, and the closing tag.
std::string AppletElement(const design::AppletValues& values);
/// The anchor tags of a link: HREF, then TARGET when set, then the event code as it stands.
TagPair LinkTags(const design::LinkValue& link);

}  // namespace corvina::workbench

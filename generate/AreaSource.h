#pragma once
/// The HTML of one area on its own, as the design surface's "View HTML Source" shows it: the
/// area's content without its cell, effect boxes or the page around it.

#include <string>

#include "generate/PageOptions.h"
#include "generate/TextAreaEmitter.h"

namespace corvina::core {
class Document;
}

namespace corvina::generate {

inline constexpr const char* kGeneratingAreaHtml = "Generating HTML for this area...";

/// Text areas are analysed and emitted by `textEmitter` (custom HTML gives its payload when
/// there is none); every other area goes to the object emitters with its own rectangle.  The
/// HTML ends with CR LF.  Empty for a number that is no area.
std::string AreaSourceHtml(core::Document& doc, int n, TextAreaEmitter* textEmitter, const PageOptions& options);

}  // namespace corvina::generate

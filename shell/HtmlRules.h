#pragma once
/// Small rules of the HTML menu in the running program: the titles of a Generate run.

#include <string>
#include <string_view>

namespace corvina::shell {

/// The application title while a page is written: "Corvina - Generating page.htm...".
std::string GeneratingTitle(std::string_view htmlFileName);
/// The document part of the caption after a run: " - " + the document's file name.
std::string GeneratedCaption(std::string_view documentFileName);

}  // namespace corvina::shell

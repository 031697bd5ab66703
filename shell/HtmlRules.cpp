/*
 * Composes a Generate run's two window texts, cutting the page's path down to its file name for
 * the first.
 */
#include "shell/HtmlRules.h"

#include <algorithm>

#include "core/DocumentFile.h"
#include "core/Paths.h"
#include "core/Strings.h"

namespace corvina::shell {

std::string GeneratingTitle(std::string_view htmlFileName) {
  return "Corvina - Generating " + core::ExtractFileName(htmlFileName) + "...";
}

std::string GeneratedCaption(std::string_view documentFileName) { return core::DocumentCaption(documentFileName); }

}  // namespace corvina::shell

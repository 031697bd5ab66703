/*
 * Fills gaps in a copy of the document's meta information from the settings, a preset and the page
 * title, and works out the text two dialog fields settle on.
 */
#include "shell/MetaRules.h"

#include "core/Settings.h"

namespace corvina::shell {

core::MetaInfo MetaForDialog(const core::Document& doc, const core::Settings& settings) {
  core::MetaInfo m = doc.Meta();
  if (m.Author.empty()) m.Author = settings.AuthorName();
  if (m.Keywords.empty()) m.Keywords = std::string(kMetaPreset);
  if (m.Description.empty()) m.Description = doc.Page().Title.empty() ? std::string(kMetaPreset) : doc.Page().Title;
  return m;
}

std::string AuthorAfterLeaving(std::string_view field, std::string_view configured) {
  // The search respects case: with "Ann" configured, "Ann and Bob" stays, while "ann" or "Bob"
  // becomes "Ann".
  if (configured.empty() || field.find(configured) != std::string_view::npos) return std::string(field);
  return std::string(configured);
}

std::string RefreshFieldText(std::string_view typed) { return std::string(typed.substr(0, 3)); }

}  // namespace corvina::shell

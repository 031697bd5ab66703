#pragma once
/// What the page title and meta information dialogs show and how their fields behave.

#include <string>
#include <string_view>

#include "core/Document.h"

namespace corvina::core {
class Settings;
}  // namespace corvina::core

namespace corvina::shell {


/// The words the meta dialog offers where the page has none.
inline constexpr std::string_view kMetaPreset = "Corvina Document";

/// The meta information as the dialog shows it: the stored values, an empty author filled
/// from Setup/"Author Name", empty keywords preset, an empty description filled from the page
/// title (the preset when there is no title either).
core::MetaInfo MetaForDialog(const core::Document& doc, const core::Settings& settings);

/// The author field after the user leaves it: the configured author name is put back unless
/// the field contains it (nothing changes while no author name is configured).
std::string AuthorAfterLeaving(std::string_view field, std::string_view configured);

/// The refresh field: at most three characters.
std::string RefreshFieldText(std::string_view typed);

}  // namespace corvina::shell

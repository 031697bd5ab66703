#pragma once
/// A theme: a named set of page-appearance changes kept as a ".cve" text file of KEY=VALUE
/// lines (CR LF).  A key that is absent leaves its attribute as it is.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Area.h"
#include "core/Result.h"

namespace corvina::wizard {

inline constexpr std::string_view kThemeExtension = ".cve";

/// The changes of a theme; an empty optional is a change not chosen.
struct Theme {
  std::optional<std::string> Font;             ///< "FONT"
  std::optional<std::string> BackgroundImage;  ///< "BGIMG"
  std::optional<core::Color> BackgroundColor;  ///< "BGCOL"
  std::optional<core::Color> TextColor;        ///< "TC"
  std::optional<core::Color> ActiveLinkColor;  ///< "AC"
  std::optional<core::Color> VisitedLinkColor; ///< "VC"
  std::optional<core::Color> LinkColor;        ///< "LC"
  bool operator==(const Theme&) const = default;
};

/// A colour as a theme file gives it: one of the 16 HTML colour names (case and surrounding
/// blanks ignored), else RRGGBB hexadecimal; text that is not a number gives black.
core::Color ParseThemeColor(std::string_view text);
/// RRGGBB, upper case, red first.
std::string ThemeColorText(core::Color c);

/// Reads a theme file's text; never fails (unknown keys and lines without "=" are skipped,
/// a later line of a key replaces an earlier one).
Theme ParseTheme(std::string_view text);
/// The chosen changes in the fixed key order FONT, BGIMG, BGCOL, TC, AC, VC, LC, each line
/// ending in CR LF; a theme without changes is the empty text.
std::string SerialiseTheme(const Theme& theme);

/// The largest theme file read.
inline constexpr int64_t kMaxThemeBytes = 64 * 1024;

/// Whether `name` can name a theme file: not blank, no folder separators, no control
/// characters, not "." or "..".
bool IsValidThemeName(std::string_view name);
/// folder + "/" + name + ".cve".
std::string ThemeFilePath(std::string_view folder, std::string_view name);
/// The names of the "*.cve" files in `folder`, without extension, sorted; a missing folder
/// has none.
std::vector<std::string> ThemeNames(std::string_view folder);
/// Reads the named theme of `folder`; errors name the file.
core::Result<Theme> LoadTheme(std::string_view folder, std::string_view name);
/// Writes the theme under `name` in `folder` atomically (replacing a theme of that name),
/// creating the folder when needed.
core::Status SaveTheme(std::string_view folder, std::string_view name, const Theme& theme);
/// Deletes the named theme of `folder`.
core::Status DeleteTheme(std::string_view folder, std::string_view name);

}  // namespace corvina::wizard

namespace corvina::wizard {

/// Copies the themes that come with the program (the "*.cve" files of `shippedFolder`) into
/// the user's theme folder once: a marker file records it, so a shipped theme the user has
/// deleted stays deleted and one the user has changed is kept.  Returns how many were copied.
int InstallShippedThemes(std::string_view shippedFolder, std::string_view userFolder);

inline constexpr std::string_view kShippedThemesMarker = "themes.installed";

}  // namespace corvina::wizard

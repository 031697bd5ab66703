#pragma once
/// What the theme dialog holds: for each attribute whether to change it and its value; how it
/// is preset from a page, how a saved theme fills it, and the theme its checked boxes make.

#include <string>
#include <string_view>

#include "core/Area.h"
#include "wizard/Theme.h"

namespace corvina::core {
class Document;
}

namespace corvina::wizard {

inline constexpr std::string_view kInitialThemeFont = "Times New Roman";

struct ThemeChoices {
  bool font = false, image = false, background = false, text = false, active = false, visited = false,
       link = false;
  std::string fontName{kInitialThemeFont};
  std::string imagePath;
  core::Color backgroundColor = 0xFFFFFF;
  core::Color textColor = 0;
  core::Color activeColor = 0;
  core::Color visitedColor = 0;
  core::Color linkColor = 0;
  bool operator==(const ThemeChoices&) const = default;
};

/// Nothing checked; the colours of the page, the last applied font, the page's background
/// image as a full path (counted from the document's folder, or `currentFolder` untitled).
ThemeChoices PresetChoices(const core::Document& doc, std::string_view lastFont, std::string_view currentFolder);
/// A saved theme chosen: each key present sets its value and checks its box, each absent
/// key unchecks it.
void TakeTheme(ThemeChoices& choices, const Theme& theme);
/// The checked attributes as a theme.
Theme CheckedTheme(const ThemeChoices& choices);
/// An image chosen with "Browse...", as stored: relative to the theme folder.
std::string BrowsedImagePath(std::string_view chosen, std::string_view themeFolder);

}  // namespace corvina::wizard

/*
 * Carries values between a page, a saved theme and the tick boxes of a dialog, through
 * ThemeChoices, which keeps a check flag beside each value. PresetChoices gives the starting
 * values, TakeTheme lays a saved theme over them, and CheckedTheme turns the flagged values back
 * into a theme.
 */
#include "wizard/ThemeChoices.h"

#include "core/Document.h"
#include "core/Paths.h"

namespace corvina::wizard {

ThemeChoices PresetChoices(const core::Document& doc, std::string_view lastFont, std::string_view currentFolder) {
  ThemeChoices c;
  const core::PageProperties& page = doc.Page();
  c.fontName = lastFont.empty() ? std::string(kInitialThemeFont) : std::string(lastFont);
  c.backgroundColor = page.BackgroundColor;
  c.textColor = page.TextColor;
  c.linkColor = page.LinkColor;
  c.visitedColor = page.VisitedLinkColor;
  c.activeColor = page.ActiveLinkColor;
  // A page without a background image leaves imagePath empty, and no folder is worked out.
  if (!page.BackgroundImage.empty()) {
    const std::string folder =
        doc.DocumentFileName().empty() ? std::string(currentFolder) : core::ExtractFileDir(doc.DocumentFileName());
    // A URL does not depend on a folder, so it is kept as it stands; other names are expanded.
    c.imagePath = core::IsUrl(page.BackgroundImage) ? page.BackgroundImage
                                                     : core::ExpandFileName(page.BackgroundImage, folder);
  }
  return c;
}

void TakeTheme(ThemeChoices& c, const Theme& theme) {
  const auto take = [](bool& checked, auto& value, const auto& source) {
    checked = source.has_value();
    // An absent key clears the flag but leaves the value alone, so the earlier value is still
    // there if the box is ticked again.
    if (checked) value = *source;
  };
  take(c.font, c.fontName, theme.Font);
  take(c.image, c.imagePath, theme.BackgroundImage);
  take(c.background, c.backgroundColor, theme.BackgroundColor);
  take(c.text, c.textColor, theme.TextColor);
  take(c.active, c.activeColor, theme.ActiveLinkColor);
  take(c.visited, c.visitedColor, theme.VisitedLinkColor);
  take(c.link, c.linkColor, theme.LinkColor);
}

Theme CheckedTheme(const ThemeChoices& c) {
  Theme t;
  if (c.font) t.Font = c.fontName;
  if (c.image) t.BackgroundImage = c.imagePath;
  if (c.background) t.BackgroundColor = c.backgroundColor;
  if (c.text) t.TextColor = c.textColor;
  if (c.active) t.ActiveLinkColor = c.activeColor;
  if (c.visited) t.VisitedLinkColor = c.visitedColor;
  if (c.link) t.LinkColor = c.linkColor;
  return t;
}

std::string BrowsedImagePath(std::string_view chosen, std::string_view themeFolder) {
  // As if the page lay in the theme folder.
  return core::MakeRelativePath(chosen, core::JoinPath(themeFolder, "theme.cvd"), themeFolder);
}

}  // namespace corvina::wizard

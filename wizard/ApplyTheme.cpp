/*
 * Applies a theme to a document in memory, or to a list of files one after another. Each theme
 * value is optional, and an unset one leaves that part of the document alone. ApplyTheme does the
 * work in a fixed order, since later steps read colours that earlier ones set. ApplyThemeToFiles
 * loads, changes and rewrites each file through ApplyToFile and collects the outcome in a report.
 */
#include "wizard/ApplyTheme.h"

#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "text/LinkLook.h"
#include "text/RichText.h"
#include "text/Rtf.h"

namespace corvina::wizard {
namespace {

void ApplyBackgroundColor(core::Document& doc, core::Color color) {
  // When the page already has this colour nothing happens at all, so areas with a different colour
  // of their own keep it.
  if (color == doc.Page().BackgroundColor) return;
  doc.TakeUndoColors(kThemeUndoCaption);
  doc.SetBackgroundColor(color);
  for (int n = 1; n <= doc.AreaCount(); ++n) {
    if (doc.Area(n).Kind == core::KindEmbed) continue;
    doc.ModifyArea(n, [color](core::area& a) { a.BackColor = color; }, core::ChangeColor);
  }
}

void ApplyTextLook(core::Document& doc, const Theme& theme) {
  if (theme.Font) doc.SetDefaultFontName(*theme.Font);
  if (theme.TextColor) doc.SetTextColor(*theme.TextColor);
  // ApplyTheme has set the theme's link colour by now, so this is the new one if the theme has
  // one.
  const core::Color linkColor = doc.Page().LinkColor;
  for (int n = 1; n <= doc.AreaCount(); ++n) {
    if (!doc.Area(n).IsRichText()) continue;
    text::RichText rich = text::LoadRichText(doc.Area(n).Payload);
    // Only the font name and the text colour are overwritten, position by position; the other
    // attributes of each character stay.
    for (int pos = 0; pos < rich.Length(); ++pos) {
      text::CharFormat& f = rich.MutableFormat(pos);
      if (theme.Font) f.FontName = *theme.Font;
      if (theme.TextColor) f.TextColor = *theme.TextColor;
    }
    // The loop above may have painted link text in the plain text colour, so the look of this
    // area's links is put back before the text is stored.
    for (int i = 1; i <= doc.LinkCount(); ++i)
      if (doc.Link(i).Area == n) text::ShowAsLink(rich, doc.Link(i).Start, doc.Link(i).End, linkColor);
    doc.SetAreaPayload(n, text::WriteRtf(rich));
    doc.Runtime(n).FormatStale = true;
  }
}

void SetTextAreasTransparent(core::Document& doc, bool on) {
  for (int n = 1; n <= doc.AreaCount(); ++n) doc.SetTransparent(n, core::KindText, on);
}

// An empty image name removes the background image and leaves the text areas opaque. Otherwise a
// name such as "wave.jpg" is looked up in the theme's folder, then stored relative to the
// document, and the text areas become transparent so that the image shows through.
void ApplyBackgroundImage(core::Document& doc, const std::string& image, const ThemeContext& ctx) {
  SetTextAreasTransparent(doc, false);
  std::string stored;
  if (!image.empty()) {
    const std::string full = core::IsUrl(image) ? image : core::ExpandFileName(image, ctx.themeFolder);
    stored = core::MakeRelativePath(full, doc.DocumentFileName(), ctx.currentFolder);
  }
  doc.SetBackgroundImage(stored);
  doc.SetTitle(doc.Page().Title);
  if (!stored.empty()) SetTextAreasTransparent(doc, true);
}

}  // namespace

void ApplyTheme(core::Document& doc, const Theme& theme, const ThemeContext& ctx) {
  if (theme.BackgroundColor) ApplyBackgroundColor(doc, *theme.BackgroundColor);
  if (theme.LinkColor) {
    doc.SetLinkColor(*theme.LinkColor);
    text::RecolourLinks(doc);
  }
  if (theme.VisitedLinkColor) doc.SetVisitedLinkColor(*theme.VisitedLinkColor);
  if (theme.ActiveLinkColor) doc.SetActiveLinkColor(*theme.ActiveLinkColor);
  // Must follow the link colour step, because ApplyTextLook takes the link colour from the page.
  if (theme.TextColor || theme.Font) ApplyTextLook(doc, theme);
  if (theme.BackgroundImage) ApplyBackgroundImage(doc, *theme.BackgroundImage, ctx);
  doc.ClearUndo();
}

namespace {

core::Status ApplyToFile(const Theme& theme, const std::string& path, const ThemeContext& ctx,
                         bool keepBackup) {
  auto contents = core::ReadWholeDocument(path);
  if (!contents) return contents.error();
  core::Document doc;
  doc.ReplaceContents(std::move(*contents));
  // Set before the theme is applied, because the background image path is made relative to this
  // name.
  doc.SetDocumentFileName(path);
  ApplyTheme(doc, theme, ctx);
  return core::RewriteDocument(path, doc.Contents(), keepBackup);
}

}  // namespace

ThemeRunReport ApplyThemeToFiles(const Theme& theme, const std::vector<std::string>& paths,
                                 const ThemeContext& ctx, const ThemeRunOptions& options) {
  ThemeRunReport report;
  const int count = static_cast<int>(paths.size());
  for (int i = 0; i < count; ++i) {
    // Asked before each file with an index from 0; false stops the run. If it refuses at index 1
    // of 3, just the first file has been handled and the other two are in neither list.
    if (options.progress && !options.progress(i, count, paths[i])) break;
    // A file that fails is recorded and the run goes on with the next one.
    if (auto done = ApplyToFile(theme, paths[i], ctx, options.keepBackup); !done)
      report.failed.push_back(done.error());
    else
      report.changed.push_back(paths[i]);
  }
  return report;
}

std::string ThemeRunFailureText(const ThemeRunReport& report) {
  // An empty result means that nothing failed, so there is no message to show.
  if (report.failed.empty()) return {};
  std::string text = "The theme could not be applied to:";
  for (const auto& e : report.failed) text += "\n" + e.Message();
  return text;
}

}  // namespace corvina::wizard

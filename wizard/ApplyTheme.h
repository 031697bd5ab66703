#pragma once
/// Applying a theme to a page, and to a set of document files (a project's selection).

#include <functional>
#include <string>
#include <vector>

#include "core/Result.h"
#include "wizard/Theme.h"

namespace corvina::core {
class Document;
}

namespace corvina::wizard {

/// Where a theme's relative image path counts from, and where an untitled page lies.
struct ThemeContext {
  std::string themeFolder;    ///< the folder of the theme files
  std::string currentFolder;  ///< for an untitled document
};

inline constexpr std::string_view kThemeUndoCaption = "Undo Change Theme";

/// Applies the chosen changes in order: background colour (page and every area but embedded
/// objects), link colours (text links recoloured), text colour and font (every rich text
/// area, links shown again in the link colour), background image (text areas opaque, then
/// transparent when there is an image).  The undo snapshot is cleared: a theme is undone only
/// by reverting to the saved file.
void ApplyTheme(core::Document& doc, const Theme& theme, const ThemeContext& ctx);

/// What a theme change over document files did.
struct ThemeRunReport {
  std::vector<std::string> changed;  ///< the files written, in order
  std::vector<core::Error> failed;   ///< one per file left as it was, naming it
};

struct ThemeRunOptions {
  bool keepBackup = true;  ///< keep the previous file as ".bak"
  /// Told before each file: index (0-based), count, path.  Returning false stops the run.
  std::function<bool(int index, int count, const std::string& path)> progress;
};

/// Loads each document, applies the theme and writes it back atomically.  A file that cannot
/// be read whole or written is reported and left as it was; the others are still changed.
ThemeRunReport ApplyThemeToFiles(const Theme& theme, const std::vector<std::string>& paths,
                                 const ThemeContext& ctx, const ThemeRunOptions& options = {});

/// The message after a run with failures: the files that were not changed, by name, and why.
std::string ThemeRunFailureText(const ThemeRunReport& report);

}  // namespace corvina::wizard

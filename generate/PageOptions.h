#pragma once
/// The output options of one Generate run: the values every line of a page depends on
/// (line break, indentation, paths, footer, shadows), read from the settings once at the
/// start of writing and then handed to every emitter.

#include <string>
#include <string_view>

#include "core/Area.h"

namespace corvina::core {
class Settings;
class TextMeasurer;
}  // namespace corvina::core

namespace corvina::generate {

/// How `RewritePath` turns a stored file name into the text written into a page.
struct PathOptions {
  bool UnPath = false;         ///< "Un-path" = "Yes": only the file name (URLs untouched)
  bool RelativePaths = true;   ///< "Relative paths" not "No": relative to the document's folder
  bool CapFile = false;        ///< "Cap-file" = "Yes": upper case
  bool LowFile = false;        ///< "Low-file" = "Yes": lower case (when not upper)
  bool UnixIze = false;        ///< "Unix-ize" = "Yes": back slashes become "/"
  std::string DocumentFileName;  ///< the document the page belongs to (empty: untitled)
  /// The folder relative stored names count from: the document's folder, or for an
  /// untitled document the current folder.
  std::string CurrentFolder;
  bool operator==(const PathOptions&) const = default;
};

/// The author footer under the page.
struct FooterOptions {
  bool InsName = false;    ///< "Ins-Name" = "Yes"
  bool UseMailto = false;  ///< "Use-Mailto" = "Yes"
  bool InsMail = false;    ///< "Ins-Mail" = "Yes"
  core::Color FooterColor = 0;
  std::string AuthorName;  ///< Setup "Author Name"
  std::string MailTo;      ///< Setup "Mail to"
  bool operator==(const FooterOptions&) const = default;
};

/// The colour of the drop shadows of effect boxes.
struct ShadowOptions {
  bool NoAutoShadows = false;  ///< "No-AutoShadows" = "Yes": always `ShadowColor`
  bool NoInvert = false;       ///< "No-Invert" = "Yes": dark components wrap instead of turning 54
  core::Color ShadowColor = 0;
  bool operator==(const ShadowOptions&) const = default;
};

struct PageOptions {
  std::string LineBreak = "\r\n";  ///< CR LF, LF ("LF only") or empty ("No CRLF")
  std::string IndentUnit = "\t";   ///< one TAB, or empty ("Fancy HTML" = "No" or "No CRLF")
  bool SizeInAlt = true;           ///< the image file's size goes into the alternative text
  int Layout = 0;                  ///< the placement wrapper, 0..4; other values act as 0
  bool ConvertChars = true;        ///< characters above 127 of text areas become entities
  /// "Browser-Fit" = "Yes": the page also carries what today's browsers need to give every
  /// cell exactly its designed size and place (see BrowserFit.h); off, the page is as ever.
  bool BrowserFit = false;
  PathOptions Paths;
  FooterOptions Footer;
  ShadowOptions Shadows;
  /// Widths of button captions and selection lists; text areas lay out their lines with it.
  /// Never null during a run.
  const core::TextMeasurer* Measurer = nullptr;
};

/// Reads the options from the settings as they are now.  `documentFileName` sets `Paths`;
/// `currentFolder` serves an untitled document.  `measurer` must outlive the options.
PageOptions ReadPageOptions(const core::Settings& settings, std::string_view documentFileName,
                            std::string_view currentFolder, const core::TextMeasurer& measurer);

/// The page's line break as the settings choose it: CR LF, LF ("LF only") or none ("No CRLF").
std::string LineBreakOf(const core::Settings& settings);

/// The colour's 24 low bits as six upper-case hexadecimal digits, red first.
std::string ColorHex(core::Color color);

/// A stored file name as written into the page: stripped to its name ("Un-path"), or made
/// relative, case-converted, drive paths turned into "file:///C|..." URLs, an absolute
/// POSIX path into "file://" + path, and back slashes turned into "/" ("Unix-ize").
/// Text starting with one of the twelve URL schemes is never stripped or turned into a
/// file URL.  An empty path stays empty.
std::string RewritePath(std::string_view path, const PathOptions& options);

/// True when the upper-cased text starts with one of the schemes a page may link to
/// ("HTTP:", "FTP:", ... "JAVASCRIPT:").
bool StartsWithScheme(std::string_view text);

}  // namespace corvina::generate

/*
 * Copies the settings into one PageOptions value and supplies the conversions that write colours
 * and file names into a page. RewritePath works only from the PathOptions it is given, so a
 * setting changed after ReadPageOptions has returned does not alter the paths of that run.
 */
#include "generate/PageOptions.h"

#include <array>

#include "core/Paths.h"
#include "core/Settings.h"
#include "core/Strings.h"

namespace corvina::generate {

std::string LineBreakOf(const core::Settings& settings) {
  // Tested first, so no line break wins when both settings are on.
  if (settings.NoCRLF()) return {};
  return settings.LFOnly() ? "\n" : "\r\n";
}

PageOptions ReadPageOptions(const core::Settings& settings, std::string_view documentFileName,
                            std::string_view currentFolder, const core::TextMeasurer& measurer) {
  PageOptions o;
  o.LineBreak = LineBreakOf(settings);
  const bool noCrLf = settings.NoCRLF();
  // Without line breaks the indentation is dropped too, even when FancyHTML is on.
  o.IndentUnit = !settings.FancyHTML() || noCrLf ? "" : "\t";
  o.SizeInAlt = settings.SizeInAlt();
  o.Layout = settings.Layout();
  o.ConvertChars = settings.ConvertChars();
  o.BrowserFit = settings.BrowserFit();

  o.Paths.UnPath = settings.UnPath();
  o.Paths.RelativePaths = settings.RelativePaths();
  o.Paths.CapFile = settings.CapFile();
  o.Paths.LowFile = settings.LowFile();
  o.Paths.UnixIze = settings.UnixIze();
  o.Paths.DocumentFileName = std::string(documentFileName);
  // Stored names count from the document's folder, wherever the program was started.
  o.Paths.CurrentFolder =
      documentFileName.empty() ? std::string(currentFolder) : core::ExtractFilePath(documentFileName);

  o.Footer.InsName = settings.InsName();
  o.Footer.UseMailto = settings.UseMailto();
  o.Footer.InsMail = settings.InsMail();
  o.Footer.FooterColor = settings.FooterColor();
  o.Footer.AuthorName = settings.AuthorName();
  o.Footer.MailTo = settings.MailTo();

  o.Shadows.NoAutoShadows = settings.NoAutoShadows();
  o.Shadows.NoInvert = settings.NoInvert();
  o.Shadows.ShadowColor = settings.ShadowColor();
  o.Measurer = &measurer;
  return o;
}

std::string ColorHex(core::Color color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex(6, '0');
  const uint8_t parts[3] = {core::RedOf(color), core::GreenOf(color), core::BlueOf(color)};
  for (int i = 0; i < 3; ++i) {
    // High digit first: a part of 200 gives 12 and 8, written C8.
    hex[static_cast<size_t>(2 * i)] = kDigits[parts[i] >> 4];
    hex[static_cast<size_t>(2 * i + 1)] = kDigits[parts[i] & 0xF];
  }
  return hex;
}

bool StartsWithScheme(std::string_view text) {
  static constexpr std::array<std::string_view, 12> kSchemes = {
      "HTTP:", "FTP:",  "TELNET:",  "GOPHER:", "NEWS:", "WAIS:",
      "MAILTO:", "FILE:", "PROSPERO:", "HTTPS:", "PNM:", "JAVASCRIPT:"};
  // Eleven characters is the length of JAVASCRIPT:, the longest entry; a longer scheme in the
  // table would need a longer cut to match. The colon belongs to each entry, so a file named
  // http.gif is no match.
  const std::string upper = core::ToUpper(text.substr(0, 11));
  for (const auto scheme : kSchemes)
    if (core::StartsWith(upper, scheme)) return true;
  return false;
}

std::string RewritePath(std::string_view path, const PathOptions& options) {
  if (path.empty()) return {};
  // This returns early, so the relative, case, file URL and slash options below have no effect on
  // the result.
  if (options.UnPath) return StartsWithScheme(path) ? std::string(path) : core::ExtractFileName(path);

  std::string out(path);
  if (options.RelativePaths)
    out = core::MakeRelativePath(out, options.DocumentFileName, options.CurrentFolder);
  // Case conversion comes before the file scheme is added, so that prefix stays lower case. Upper
  // case wins when both flags are set.
  if (options.CapFile)
    out = core::ToUpper(out);
  else if (options.LowFile)
    out = core::ToLower(out);
  if (out.size() >= 2 && out[1] == ':') {
    if (!StartsWithScheme(out)) out = "file:///" + core::ReplaceAll(out, ":", "|");
  } else if (!out.empty() && out[0] == '/') {
    // A local absolute path cannot be a URL by itself; browsers need the file scheme.
    out = core::LocalPathToFileUrl(out);
  }
  // Runs last so that it also reaches the back slashes inside a file URL built above.
  if (options.UnixIze) out = core::ReplaceAll(out, "\\", "/");
  return out;
}

}  // namespace corvina::generate

#include "generate/PageOptions.h"

#include <array>

#include "core/Paths.h"
#include "core/Settings.h"
#include "core/Strings.h"

namespace corvina::generate {

namespace {

// The page options test these keys for exactly "Yes" (or "No"), whatever the key's
// general convention, so a hand-edited "No" in a set-flag key does not switch it on.
bool IsYes(const std::string& text) { return text == "Yes"; }

}  // namespace

PageOptions ReadPageOptions(const core::Settings& settings, std::string_view documentFileName,
                            std::string_view currentFolder, const core::TextMeasurer& measurer) {
  PageOptions o;
  o.LineBreak = "\r\n";
  if (IsYes(settings.LFOnlyText())) o.LineBreak = "\n";
  const bool noCrLf = IsYes(settings.NoCRLFText());
  if (noCrLf) o.LineBreak.clear();
  o.IndentUnit = settings.FancyHTMLText() == "No" || noCrLf ? "" : "\t";
  o.SizeInAlt = settings.SizeInAltText() != "No";
  o.Layout = settings.Layout();
  o.ConvertChars = settings.ConvertCharsText() != "No";
  o.BrowserFit = IsYes(settings.BrowserFitText());

  o.Paths.UnPath = IsYes(settings.UnPathText());
  o.Paths.RelativePaths = settings.RelativePathsText() != "No";
  o.Paths.CapFile = IsYes(settings.CapFileText());
  o.Paths.LowFile = IsYes(settings.LowFileText());
  o.Paths.UnixIze = IsYes(settings.UnixIzeText());
  o.Paths.DocumentFileName = std::string(documentFileName);
  // Stored names count from the document's folder, wherever the program was started.
  o.Paths.CurrentFolder =
      documentFileName.empty() ? std::string(currentFolder) : core::ExtractFilePath(documentFileName);

  o.Footer.InsName = IsYes(settings.InsNameText());
  o.Footer.UseMailto = IsYes(settings.UseMailtoText());
  o.Footer.InsMail = IsYes(settings.InsMailText());
  o.Footer.FooterColor = settings.FooterColor();
  o.Footer.AuthorName = settings.AuthorName();
  o.Footer.MailTo = settings.MailTo();

  o.Shadows.NoAutoShadows = IsYes(settings.NoAutoShadowsText());
  o.Shadows.NoInvert = IsYes(settings.NoInvertText());
  o.Shadows.ShadowColor = settings.ShadowColor();
  o.Measurer = &measurer;
  return o;
}

std::string ColorHex(core::Color color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex(6, '0');
  const uint8_t parts[3] = {core::RedOf(color), core::GreenOf(color), core::BlueOf(color)};
  for (int i = 0; i < 3; ++i) {
    hex[static_cast<size_t>(2 * i)] = kDigits[parts[i] >> 4];
    hex[static_cast<size_t>(2 * i + 1)] = kDigits[parts[i] & 0xF];
  }
  return hex;
}

bool StartsWithScheme(std::string_view text) {
  static constexpr std::array<std::string_view, 12> kSchemes = {
      "HTTP:", "FTP:",  "TELNET:",  "GOPHER:", "NEWS:", "WAIS:",
      "MAILTO:", "FILE:", "PROSPERO:", "HTTPS:", "PNM:", "JAVASCRIPT:"};
  const std::string upper = core::ToUpper(text.substr(0, 11));
  for (const auto scheme : kSchemes)
    if (core::StartsWith(upper, scheme)) return true;
  return false;
}

std::string RewritePath(std::string_view path, const PathOptions& options) {
  if (path.empty()) return {};
  if (options.UnPath) return StartsWithScheme(path) ? std::string(path) : core::ExtractFileName(path);

  std::string out(path);
  if (options.RelativePaths)
    out = core::MakeRelativePath(out, options.DocumentFileName, options.CurrentFolder);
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
  if (options.UnixIze) out = core::ReplaceAll(out, "\\", "/");
  return out;
}

}  // namespace corvina::generate

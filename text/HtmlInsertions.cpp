/*
 * Builds HTML fragments as strings from dialog fields: an applet's opening tag with its
 * parameters, an image tag and a rule. Each function works from its arguments alone and keeps no
 * state. Optional fields are left out when they are empty or, for sizes and spacing, when they do
 * not read as a number above zero.
 */
#include "text/HtmlInsertions.h"

#include <charconv>

#include "core/Strings.h"

namespace corvina::text {

namespace {

// The whole trimmed text must be a decimal int: empty text, "12px" and a number too large for int
// all give 0, which the callers take as "leave the attribute out".
int Number(std::string_view s) {
  const std::string t = core::Trim(s);
  int value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  return ec == std::errc() && end == t.data() + t.size() ? value : 0;
}

// The closing blank separates this attribute from whatever is appended next.
std::string Attribute(std::string_view name, std::string_view value) {
  return std::string(name) + "=\"" + std::string(value) + "\" ";
}

}  // namespace

TagPair AppletTags(const AppletFields& f) {
  std::string open = "<APPLET " + Attribute("NAME", f.Name) + Attribute("CODE", f.Code) + Attribute("CODEBASE", f.Codebase);
  if (Number(f.Width) > 0) open += Attribute("WIDTH", core::Trim(f.Width));
  if (Number(f.Height) > 0) open += Attribute("HEIGHT", core::Trim(f.Height));
  open += Attribute("ALIGN", f.Align);
  if (!f.Alt.empty()) open += Attribute("ALT", f.Alt);
  if (Number(f.HSpace) > 0) open += Attribute("HSPACE", core::Trim(f.HSpace));
  if (Number(f.VSpace) > 0) open += Attribute("VSPACE", core::Trim(f.VSpace));
  open += ">";
  for (const std::string& line : f.Params) {
    const size_t eq = line.find('=');
    // Without '=' the position is npos, so the whole line is the name and the value stays empty;
    // "a=b=c" splits at the first '=' into "a" and "b=c".
    const std::string name = line.substr(0, eq);
    if (name.empty()) continue;
    const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    open += "<PARAM NAME=\"" + name + "\" VALUE=\"" + value + "\">";
  }
  return {open, "</APPLET>"};
}

std::optional<std::string> ImageTag(std::string_view file, std::string_view lowFile, std::string_view alt,
                                    std::string_view id) {
  const std::string src = core::Trim(file), low = core::Trim(lowFile), text = core::Trim(alt), name = core::Trim(id);
  if (src.empty() && low.empty()) return std::nullopt;
  std::string tag = "<IMG ";
  if (!src.empty()) tag += Attribute("src", src);
  if (!low.empty()) tag += Attribute("lowsrc", low);
  if (!text.empty()) tag += Attribute("alt", text);
  if (!name.empty()) tag += "name=\"" + name + "\"";
  return tag + ">";
}

std::string RuleTag(int lengthPixels, int width, bool shaded) {
  return "<HR WIDTH=" + std::to_string(lengthPixels) + " SIZE=" + std::to_string(width) + (shaded ? "" : " NOSHADE") + ">";
}

}  // namespace corvina::text

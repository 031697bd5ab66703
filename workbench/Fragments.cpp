/*
 * Builds HTML strings from dialog values by plain concatenation, writing each value exactly as it
 * comes in and leaving out optional attributes that are empty or not positive.
 */
#include "workbench/Fragments.h"

#include <cstdlib>

namespace corvina::workbench {
namespace {

// The leading digits decide, so "50%" counts as 50 and is then written whole, while an empty
// string or "auto" reads as 0 and drops the attribute.
bool Positive(const std::string& number) { return std::atoi(number.c_str()) > 0; }

std::string Attribute(const char* name, const std::string& value) { return std::string(name) + "=\"" + value + "\" "; }

}  // namespace

std::string AppletElement(const design::AppletValues& v) {
  std::string out = "<APPLET " + Attribute("NAME", v.Name) + Attribute("CODE", v.Code) + Attribute("CODEBASE", v.Codebase);
  if (Positive(v.Width)) out += Attribute("WIDTH", v.Width);
  if (Positive(v.Height)) out += Attribute("HEIGHT", v.Height);
  out += Attribute("ALIGN", v.Align);
  if (!v.Alt.empty()) out += Attribute("ALT", v.Alt);
  if (Positive(v.HSpace)) out += Attribute("HSPACE", v.HSpace);
  if (Positive(v.VSpace)) out += Attribute("VSPACE", v.VSpace);
  out += ">";
  for (const std::string& line : v.Params) {
    // Only the first "=" splits: "url=a=b" gives "url" and "a=b"; without one the whole line is
    // the name and the value stays empty.
    const size_t eq = line.find('=');
    const std::string name = line.substr(0, eq);
    if (name.empty()) continue;
    const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    out += "<PARAM NAME=\"" + name + "\" VALUE=\"" + value + "\">";
  }
  return out + "</APPLET>";
}

TagPair LinkTags(const design::LinkValue& link) {
  std::string open = "<A HREF=\"" + link.Url + "\"";
  if (!link.Target.empty()) open += " TARGET=\"" + link.Target + "\"";
  if (!link.EventCode.empty()) open += " " + link.EventCode;
  return {open + ">", "</A>"};
}

}  // namespace corvina::workbench

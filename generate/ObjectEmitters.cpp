/*
 * Writes the HTML for the content of an area's cell: pictures, embedded objects, rules, link
 * targets and form elements. Each Emit function scans the context's areas for its own kind within
 * the given rectangle and replaces `areaHTML` when one matches, so the last match wins and a call
 * without a match leaves the string as it was. Details come from the area's payload, a text of
 * fields separated by bars whose meaning depends on the kind. Sizes go through the Browser-Fit
 * helpers, or are converted to characters with a measured fixed font.
 */
#include "generate/ObjectEmitters.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Strings.h"
#include "core/TextMeasurer.h"
#include "generate/BrowserFit.h"
#include "generate/PageOptions.h"

namespace corvina::generate {

namespace {

using core::BarField;
using core::Trim;

// A hostile document can describe a button or list billions of pixels wide; no browser
// control gets wider than this many characters from us.
constexpr int64_t kMaxFillCharacters = 4096;

std::string Num(int64_t v) { return std::to_string(v); }

// Calls `emit` for every area of the kind overlapping the rectangle, in area order.
void ForEachArea(const EmitContext& context, const core::Rect& rect, uint8_t kind,
                 const std::function<void(int n, const core::area&)>& emit) {
  // Area numbers start at 1, so the index is raised by one before it is handed on.
  for (size_t i = 0; i < context.Areas.size(); ++i) {
    const core::area& a = context.Areas[i];
    if (a.Kind == kind && OverlapsInterior(a, rect)) emit(static_cast<int>(i) + 1, a);
  }
}

// The link element around an image: "<A href=...>" or nothing.
std::string LinkPrefix(const EmitContext& context, int n) {
  // An empty result means the area has no link; ImageHTML relies on that to decide whether a
  // closing tag is due.
  const int link = context.Doc.FindLink(n, 0);
  return link == 0 ? std::string() : LinkOpenTag(context.Doc.Link(link).Text, context.Options.Paths);
}

// The stored image name as a file here: relative names count from the document's folder.
std::string ImageFileOnDisk(std::string_view stored, const PathOptions& paths) {
  // Used only to look up the file's size; the address in the page goes through RewritePath
  // instead. A stored "pics\a.gif" becomes "pics/a.gif" below the document's folder, or below the
  // current folder while the document has no file name.
  std::string path(stored);
  if (path.size() >= 2 && path[1] == ':') return path;  // a drive letter: not on this system
  path = core::ReplaceAll(path, "\\", "/");
  if (!path.empty() && path[0] == '/') return path;
  const std::string folder = paths.DocumentFileName.empty() ? paths.CurrentFolder
                                                            : core::ExtractFilePath(paths.DocumentFileName);
  return core::JoinPath(folder, path);
}

std::string ImageHTML(const EmitContext& context, int n, const core::area& a) {
  const PathOptions& paths = context.Options.Paths;
  const std::string file = BarField(a.Payload, 1);
  const std::string prefix = LinkPrefix(context, n);
  const bool fit = context.Options.BrowserFit;
  // With the option off a picture 100 pixels wide is written as 101, matching its cell; with it
  // on, as 100.
  std::string out = prefix + "<IMG src=\"" + AttributeText(RewritePath(file, paths)) + "\" width=" +
                    Num(AreaCellWidth(a, fit)) + " height=" + Num(AreaCellHeight(a, fit)) + " border=0";
  std::string alt = BarField(a.Payload, 2);
  // The size is appended before the test for an empty alt text, so a picture without a text of its
  // own still gets the attribute. A picture without a file name skips the disk lookup.
  if (context.Options.SizeInAlt) {
    const int64_t size = file.empty() ? -1 : core::FileSize(ImageFileOnDisk(file, paths));
    alt += ", " + (size >= 0 ? Num(size) + " byte(s)." : std::string());
  }
  if (!alt.empty()) out += " alt=\"" + AttributeText(alt) + "\"";
  if (const std::string name = BarField(a.Payload, 5); !name.empty()) out += " name=\"" + AttributeText(name) + "\"";
  if (const std::string low = BarField(a.Payload, 3); !low.empty())
    out += " lowsrc=\"" + AttributeText(RewritePath(low, paths)) + "\"";
  // A lone "#" asks for a server-side map, where the browser sends the click position along with
  // the surrounding link; any other text that is not blank names a client-side map.
  const std::string map = BarField(a.Payload, 4);
  if (Trim(map) == "#")
    out += " ISMAP ";
  else if (!Trim(map).empty())
    out += " USEMAP=\"" + AttributeText(map) + "\"";
  out += ">";
  if (!prefix.empty()) out += "</A>";
  return out;
}

// The average character width and the line height of the browser's fixed font.
struct CharacterCell {
  int64_t Width = 1;
  int64_t Height = 1;
};

// Averages over a sample of 49 letters, so a measured width of 392 gives 8 pixels per character.
// The result is used as a divisor in Columns and Rows and must therefore never be 0.
CharacterCell CourierCell(const core::TextMeasurer& measurer) {
  static constexpr std::string_view kSample = "QWERTYUOPASDFGHJKLZXCVBNMqwertyuopasdfghjkzxcvbnm";
  core::FontSpec font;
  font.Name = "Courier";
  font.PointSize = 10;
  const core::TextExtent extent = measurer.Measure(kSample, font);
  // A measurer without fonts reports zeros; one pixel keeps the division defined.
  return {std::max<int64_t>(1, extent.Width / static_cast<int>(kSample.size())), std::max<int64_t>(1, extent.Height)};
}

// With a cell of 8 by 16 pixels, an area of 168 by 128 gives 21 - 1 = 20 columns and 8 - 3 = 5
// rows. An area narrower than two characters gives 0 or less, so callers that need a count must
// clamp it.
int64_t Columns(const core::area& a, const CharacterCell& cell) { return (int64_t{a.Right} - a.Left) / cell.Width - 1; }
int64_t Rows(const core::area& a, const CharacterCell& cell) { return (int64_t{a.Bottom} - a.Top) / cell.Height - 3; }

// Carries its own leading blank, so callers can append it directly after another attribute; a
// blank identifier adds nothing.
std::string NameAttribute(const std::string& id) { return Trim(id).empty() ? std::string() : " name=\"" + AttributeText(id) + "\""; }

// " " + the script, sanitised and trimmed, when the stored script is not empty.
std::string ScriptAttribute(const std::string& script) {
  // The script is written unquoted, so the stored text has to bring complete attributes, such as
  // an event name with its quoted handler.
  return script.empty() ? std::string() : " " + Trim(Sanitise(script));
}

// The caption padded with blanks until the browser's button is as wide as the area.
std::string WidenedCaption(std::string caption, const core::area& a, const core::TextMeasurer& measurer) {
  core::FontSpec font;
  font.Name = "MS Sans Serif";
  font.PointSize = 14;
  const int64_t areaWidth = int64_t{a.Right} - a.Left;
  int width = measurer.Measure(caption, font).Width;
  // Each round adds one blank on both sides and measures again. A caption of 60 pixels with blanks
  // of 4 in an area of 90 goes 68, 76, 84, 92 and stops, so the result may be slightly wider than
  // the area. The character limit bounds the work for very wide areas.
  for (int64_t i = 0; width < areaWidth && i < kMaxFillCharacters; ++i) {
    caption = " " + caption + " ";
    const int wider = measurer.Measure(caption, font).Width;
    if (wider <= width) break;  // blanks without width would never fill the area
    width = wider;
  }
  return caption;
}

// Lines of a multi-line field: CR LF, CR or LF end a line; a final break adds no empty line.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  // "a", CR LF, "b", LF, LF, "c" gives four lines, the third one empty; a CR LF pair counts as one
  // break because its LF is skipped.
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.push_back(std::move(line));
    // The string has just been moved from, so its content is unspecified until it is cleared.
    line.clear();
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// Takes no size style, since these two controls keep their own size inside the cell. The caption
// follows the tag as text, formatted by FormLabel from fields 1 and 5.
std::string RadioOrCheckHTML(const core::area& a) {
  const std::string& p = a.Payload;
  const bool radio = a.SubKind == core::FormRadio;
  const std::string script = BarField(p, 4);
  std::string out = radio ? "<INPUT type=\"radio\"" : "<INPUT type=\"checkbox\"";
  out += " value=\"" + AttributeText(BarField(p, 3)) + "\"" + NameAttribute(BarField(p, 2));
  if (!Trim(script).empty()) out += " " + (radio ? Sanitise(script) : Trim(Sanitise(script))) + " ";
  return out + ">" + FormLabel(BarField(p, 1), BarField(p, 5)) + "</INPUT>";
}

std::string EntryHTML(const core::area& a, const CharacterCell& cell, const std::string& style) {
  const std::string& p = a.Payload;
  // The first flag takes precedence: an area with both set becomes a password field, not a hidden
  // one.
  const char* type = a.KindFlag1 ? "\"password\"" : a.KindFlag2 ? "\"hidden\"" : "\"text\"";
  // Adding 1 cancels the subtraction in Columns, so the size is the plain number of characters
  // that fit: 168 / 8 = 21.
  return std::string("<INPUT type=") + type + " value=\"" + AttributeText(BarField(p, 3)) + "\"" + NameAttribute(BarField(p, 2)) +
         ScriptAttribute(BarField(p, 4)) + " size=" + Num(Columns(a, cell) + 1) + style + ">";
}

std::string MultiLineHTML(const core::area& a, const CharacterCell& cell, const std::string& style) {
  const std::string& p = a.Payload;
  return "<TEXTAREA " + NameAttribute(BarField(p, 2)) + ScriptAttribute(BarField(p, 4)) +
         " cols=" + Num(Columns(a, cell)) + " rows=" + Num(Rows(a, cell)) + style + " >" + BarField(p, 3) + "</TEXTAREA>";
}

std::string ButtonHTML(const core::area& a, const core::TextMeasurer& measurer, const std::string& style) {
  const std::string& p = a.Payload;
  const char* type = a.KindFlag1 ? "\"submit\"" : a.KindFlag2 ? "\"reset\"" : "\"button\"";
  // The caption is widened before it is escaped, so a quotation mark is measured as the one
  // character the browser shows and not as its six-character entity.
  return std::string("<INPUT type=") + type + " value=\"" + AttributeText(WidenedCaption(BarField(p, 1), a, measurer)) + "\"" +
         NameAttribute(BarField(p, 2)) + ScriptAttribute(BarField(p, 4)) + style + ">";
}

std::string SelectHTML(int n, const core::area& a, const CharacterCell& cell, const std::string& style) {
  const std::string& p = a.Payload;
  std::string out = "<SELECT " + NameAttribute(BarField(p, 2));
  // The script sits in field 3 here, while the other form elements keep it in field 4.
  if (const std::string script = BarField(p, 3); !Trim(script).empty()) out += " " + Sanitise(script) + " ";
  out += style + ">";
  std::vector<std::string> options = Lines(BarField(p, 1));
  // A list without entries shows a placeholder with its area number, such as "5[Selection List]".
  if (BarField(p, 1).empty()) options = {Num(n) + "[Selection List]"};
  for (const auto& line : options) out += " <OPTION value=\"" + AttributeText(line) + "\">" + line + " ";
  // The blank option's underscores make the list as wide as the area.
  const int64_t underscores = std::clamp<int64_t>(Columns(a, cell) + 1, 0, kMaxFillCharacters);
  // An area of 200 pixels with characters of 8 gives 25 underscores. The lower bound of 0 matters
  // because a negative count cast to size_t would become enormous.
  out += " <OPTION value=\"\">" + std::string(static_cast<size_t>(underscores), '_');
  return out + "</SELECT>";
}

}  // namespace

// The rectangle is shrunk by one pixel on each side, so neighbours that reach only into its
// outermost pixels do not count: 10-50 is tested as 11-49. A rectangle up to two pixels wide has
// no interior left, which is why the equality test comes first.
bool OverlapsInterior(const core::area& a, const core::Rect& rect) {
  // The cell's own area always counts, however thin it is.
  if (a.Bounds() == rect) return true;
  const core::Rect interior{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
  return a.Bounds().Meets(interior);
}

// Only double quotes are replaced, so the result belongs between double quotes. Ampersands pass
// unchanged, which keeps entities already present in the stored text intact.
std::string AttributeText(std::string_view value) { return core::ReplaceAll(value, "\"", "&quot;"); }

// Replaces each line break and zero byte with a blank, so the length stays the same and the script
// stays on one line. Every other character, quotes included, passes through.
std::string Sanitise(std::string_view script) {
  std::string out(script);
  for (char& c : out)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  return out;
}

// The link text holds the address in field 1, event attributes in field 2 and the target frame in
// field 3. The address is written even when empty; the caller has to close the element.
std::string LinkOpenTag(std::string_view linkText, const PathOptions& paths) {
  std::string out = "<A href=\"" + AttributeText(RewritePath(BarField(linkText, 1), paths)) + "\"";
  if (const std::string target = BarField(linkText, 3); !target.empty()) out += " target=\"" + AttributeText(target) + "\"";
  if (const std::string events = BarField(linkText, 2); !events.empty()) out += " " + Sanitise(events);
  return out + ">";
}

// After trimming, `descFont` is read by position: four characters of style letters, six of colour,
// one of size, and the typeface from the twelfth on. "BI--FF00002Arial" gives a bold italic label
// of size 2 in FF0000 and Arial. The length tests let a shorter text simply leave out its later
// parts, where substr would throw on a start beyond the end.
std::string FormLabel(std::string_view desc, std::string_view descFont) {
  if (Trim(desc).empty() || Trim(descFont).empty()) return std::string(desc);
  const std::string font = Trim(descFont);
  const std::string styles = core::ToUpper(font.substr(0, 4));
  const std::string colour = font.size() > 4 ? font.substr(4, 6) : std::string();
  const std::string size = font.size() > 10 ? font.substr(10, 1) : std::string();
  const std::string face = font.size() > 11 ? font.substr(11) : std::string();
  std::string label(desc);
  if (styles.find('U') != std::string::npos) label = "<U>" + label + "</U>";
  if (styles.find('I') != std::string::npos) label = "<I>" + label + "</I>";
  if (styles.find('B') != std::string::npos) label = "<B>" + label + "</B>";
  // A text holding only style letters, such as "BU", needs no font element around the label.
  if (colour.empty() && face.empty()) return label;
  std::string open = "<FONT SIZE=" + size + " COLOR=\"#" + colour + "\"";
  if (!face.empty()) open += " FACE=\"" + AttributeText(face) + "\"";
  return open + ">" + label + "</FONT>";
}

void EmitImage(const EmitContext& context, const core::Rect& rect, std::string& areaHTML) {
  // An image area without a payload writes nothing and so keeps whatever `areaHTML` already held.
  ForEachArea(context, rect, core::KindImage, [&](int n, const core::area& a) {
    if (!a.Payload.empty()) areaHTML = ImageHTML(context, n, a);
  });
}

void EmitEmbed(const EmitContext& context, const core::Rect& rect, std::string& areaHTML) {
  ForEachArea(context, rect, core::KindEmbed, [&](int, const core::area& a) {
    const size_t bar = a.Payload.find('|');
    // The fallback is everything after the first bar, further bars included. Without a bar the
    // whole payload serves as both the source and the fallback.
    const std::string noEmbed = bar == std::string::npos ? a.Payload : a.Payload.substr(bar + 1);
    std::string out = "<EMBED src=\"" + AttributeText(RewritePath(BarField(a.Payload, 1), context.Options.Paths)) +
                      "\" width=" + Num(int64_t{a.Right} - a.Left) + " height=" + Num(int64_t{a.Bottom} - a.Top) +
                      " loop=" + (a.KindFlag1 ? std::string("0") : Num(a.SubKind));
    if (a.KindFlag2) out += " autostart=true";
    out += ">";
    if (!noEmbed.empty()) out += "<NOEMBED>" + noEmbed + "</NOEMBED>";
    areaHTML = out;
  });
}

void EmitRule(const EmitContext& context, const core::Rect& rect, std::string& areaHTML) {
  ForEachArea(context, rect, core::KindRule, [&](int, const core::area& a) {
    // The dimensions are the area's own whether the option is on or off; the option only adds the
    // style. The shaded look is kept only when the first flag is set.
    areaHTML = "<HR width=\"" + Num(int64_t{a.Right} - a.Left) + "\" size=\"" + Num(int64_t{a.Bottom} - a.Top) + "\"" +
               (a.KindFlag1 ? "" : " NOSHADE") + AreaSizeStyle(a, context.Options.BrowserFit) + ">";
  });
}

void EmitTarget(const EmitContext& context, const core::Rect& rect, std::string& areaHTML) {
  ForEachArea(context, rect, core::KindTarget, [&](int, const core::area& a) {
    // The name's first character is dropped below, so "#top" becomes "top". The placeholder for an
    // empty payload also keeps substr(1) within the string. A filler's single blank leaves an
    // empty name.
    const std::string name = a.Payload.empty() ? std::string("[ Target ]") : a.Payload;
    areaHTML = "<A name=\"" + AttributeText(name.substr(1)) + "\">&nbsp;</A>";
  });
}

void EmitFormElement(const EmitContext& context, const core::Rect& rect, std::string& areaHTML) {
  // The measurer is dereferenced before any area is looked at, so it must be set even when the
  // rectangle holds no form element.
  const core::TextMeasurer& measurer = *context.Options.Measurer;
  const CharacterCell cell = CourierCell(measurer);
  ForEachArea(context, rect, core::KindForm, [&](int n, const core::area& a) {
    const std::string style = AreaSizeStyle(a, context.Options.BrowserFit);
    switch (a.SubKind) {
      case core::FormRadio:
      case core::FormCheck: areaHTML = RadioOrCheckHTML(a); break;
      case core::FormEntry: areaHTML = EntryHTML(a, cell, style); break;
      case core::FormMultiLine: areaHTML = MultiLineHTML(a, cell, style); break;
      case core::FormButton: areaHTML = ButtonHTML(a, measurer, style); break;
      case core::FormSelect: areaHTML = SelectHTML(n, a, cell, style); break;
      default: break;  // an unknown element has no HTML of its own
    }
  });
}

}  // namespace corvina::generate

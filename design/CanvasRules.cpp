#include "design/CanvasRules.h"

#include <algorithm>

#include "core/Document.h"
#include "core/Paths.h"
#include "core/Strings.h"

namespace corvina::design {

namespace {
int EffectiveGridSize(int size) { return size < 1 ? 10 : size; }
}  // namespace

// ---- grid -------------------------------------------------------------------------------

int32_t SnapToGrid(int32_t v, const GridState& grid) {
  if (!grid.On) return v;
  const int s = EffectiveGridSize(grid.Size);
  const int32_t m = v % s;
  return m < s / 2 ? v - m : v + s - m;
}

int32_t FirstGridLine(int32_t from, int32_t minimum, int size) {
  const int s = EffectiveGridSize(size);
  const int32_t start = std::max(from, minimum);
  if (start <= 0) return 0;
  return (start + s - 1) / s * s;
}

core::Color GridDotColor(core::Color pageColor) {
  const core::Color solid = pageColor & 0xFFFFFF;
  if (solid == kGray) return kSilver;
  return ~solid & 0xFFFFFF;
}

// ---- rectangles and hit tests -----------------------------------------------------------

core::Rect OrderedRect(const core::Rect& r) {
  return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
}

core::Rect NormaliseRect(const core::Rect& r) {
  core::Rect n = OrderedRect(r);
  if (n.Right == n.Left) ++n.Right;
  if (n.Bottom == n.Top) ++n.Bottom;
  return n;
}

core::Rect OffsetRect(const core::Rect& r, int32_t dx, int32_t dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }

core::Rect GrowRect(const core::Rect& r, int32_t d) { return {r.Left - d, r.Top - d, r.Right + d, r.Bottom + d}; }

core::Rect ExtendRect(const core::Rect& r, int32_t right, int32_t down) { return {r.Left, r.Top, r.Right + right, r.Bottom + down}; }

core::Rect UnionRect(const core::Rect& a, const core::Rect& b) {
  const core::Rect empty{};
  if (a == empty) return b;
  if (b == empty) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

int AreaAt(const core::Document& doc, const core::Rect& r, int except) {
  const core::Rect n = NormaliseRect(r);
  for (int i = 1; i <= doc.AreaCount(); ++i)
    if (i != except && doc.Area(i).Bounds().Meets(n)) return i;
  return 0;
}

int AreaAt(const core::Document& doc, Point p) { return AreaAt(doc, core::Rect{p.X, p.Y, p.X, p.Y}, 0); }

bool MeetsRegion(const core::Rect& area, const core::Rect& r) {
  return area.Meets(NormaliseRect({r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}));
}

int HandleAt(const core::Rect& a, int32_t x, int32_t y) {
  const int32_t mx = a.Left + (a.Right - a.Left) / 2;
  const int32_t my = a.Top + (a.Bottom - a.Top) / 2;
  struct Zone {
    int code;
    int32_t x0, x1, y0, y1;
  };
  const Zone zones[] = {
      {1, a.Left - 5, a.Left + 5, a.Top - 5, a.Top + 5},
      {2, a.Right - 5, a.Right + 3, a.Top - 3, a.Top + 5},
      {3, a.Right - 5, a.Right + 3, a.Bottom - 5, a.Bottom + 3},
      {4, a.Left - 3, a.Left + 5, a.Bottom - 5, a.Bottom + 3},
      {5, mx - 5, mx + 5, a.Top - 4, a.Top + 7},
      {7, mx - 5, mx + 5, a.Bottom - 7, a.Bottom + 4},
      {6, a.Left, a.Left + 5, my - 5, my + 5},
      {8, a.Right - 7, a.Right + 2, my - 5, my + 5},
  };
  for (const Zone& z : zones)
    if (x >= z.x0 && x <= z.x1 && y >= z.y0 && y <= z.y1) return z.code;
  return 0;
}

// ---- frames and handle marks ------------------------------------------------------------

FrameStyle FrameFor(uint8_t toolKind, uint8_t toolSubKind, bool showBoxes, bool selected, int selectedCount) {
  FrameStyle f;
  f.Drawn = IsSelectOrClone(toolKind) || showBoxes;
  if (!IsSelectTool(toolKind, toolSubKind)) return f;  // clone and creating tools: red, no marks
  if (!selected) {
    f.Handles = true;
    return f;
  }
  f.Frame = kAqua;
  f.Handles = selectedCount < 2;
  return f;
}

std::array<core::Rect, 8> HandleMarks(const core::Rect& a) {
  const int32_t mx = a.Left + (a.Right - a.Left) / 2;
  const int32_t my = a.Top + (a.Bottom - a.Top) / 2;
  const int32_t l = a.Left, t = a.Top, r = a.Right, b = a.Bottom;
  return {{
      {l - 1, t - 1, l + 2, t + 2},
      {mx - 1, t - 1, mx + 1, t + 2},
      {r - 2, b - 2, r + 1, b + 1},
      {mx - 1, b - 2, mx + 1, b + 1},
      {r - 2, my - 1, r + 1, my + 1},
      {r - 2, t - 1, r + 1, t + 2},
      {l - 1, my - 1, l + 2, my + 1},
      {l - 1, b - 2, l + 2, b + 1},
  }};
}

core::Rect HandleMarkPixels(const core::Rect& m) { return {m.Left - 1, m.Top - 1, m.Right + 1, m.Bottom + 1}; }

core::Color HandleMarkColor(core::Color frame, core::Color pageColor) {
  return (frame & 0xFFFFFF) == (pageColor & 0xFFFFFF) ? pageColor : kBlack;
}

// ---- drawing geometry -------------------------------------------------------------------

std::array<ShadedLine, 2> RuleShading(const core::Rect& r) {
  return {{{{{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}}, -24},
           {{{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}}, 24}}};
}

std::array<ShadedLine, 2> PlaceholderEdge(const core::Rect& r) {
  return {{{{{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right - 1, r.Top}}, -48},
           {{{r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}}, 36}}};
}

std::array<core::Rect, 2> ShadowRects(const core::Rect& a) {
  return {{{a.Right - 1, a.Top + 18, a.Right + 19, a.Bottom + 19}, {a.Left + 18, a.Bottom - 1, a.Right + 19, a.Bottom + 19}}};
}

bool EffectHasShadow(int code) { return code == 3 || code == 4 || code == 6; }

int EffectBorderWidth(int code) {
  if (code == 2 || code == 4) return 1;
  if (code == 5 || code == 6) return 2;
  return 0;
}

core::Rect BorderOutline(const core::Rect& a, int code) {
  if (EffectBorderWidth(code) == 1) return {a.Left, a.Top, a.Right - 1, a.Bottom - 1};
  return a;
}

core::Rect DrawnRect(const core::area& a) {
  if (!EffectHasShadow(a.EffectCodeValue())) return a.Bounds();
  return UnionRect(a.Bounds(), ShadowRects(a.Bounds())[0]);
}

core::Rect WithShadowAllowance(const core::area& a, const core::Rect& r) {
  return a.HasShadowRoom() ? ExtendRect(r, 18, 18) : r;
}

// ---- labels and texts -------------------------------------------------------------------

std::string CreationLabel(int n, uint8_t kind) { return std::to_string(n) + core::KindLabel(kind); }

std::string TargetPayload(std::string_view payload) {
  return payload.empty() ? std::string("[ Target ]") : std::string(payload);
}

std::string TargetLabel(std::string_view payload) { return "[ " + std::string(payload) + " ]"; }

std::string ImagePayloadDefaults(std::string_view payload) {
  if (payload.find('|') != std::string_view::npos) return std::string(payload);
  return std::string(payload) + "|[Image]  ";
}

std::string ImageFileOf(std::string_view payload) {
  std::string file = core::BarField(payload, 1);
  return file.empty() ? core::BarField(payload, 3) : file;
}

bool ImageLabelInLinkColor(const core::Document& doc, int n, bool navLooks) {
  if (!navLooks) return false;
  for (int i = 1; i <= doc.LinkCount(); ++i)
    if (doc.Link(i).Area == n) return true;
  return !core::BarField(doc.Area(n).Payload, 4).empty();
}

std::string EmbedFileOf(std::string_view payload) { return core::BarField(payload, 1); }

std::string EmbedCaption(std::string_view payload) {
  return " Embedded : [ " + core::ExtractFileName(EmbedFileOf(payload)) + " ]";
}

std::string FormDefaultText(int n, uint8_t subKind) {
  const char* label = "";
  switch (subKind) {
    case core::FormRadio: label = "[Radio button]"; break;
    case core::FormCheck: label = "[Check Box]"; break;
    case core::FormEntry: label = "[Entry] default value"; break;
    case core::FormMultiLine: label = "[TextArea] default value"; break;
    case core::FormButton: label = "[Button]"; break;
    case core::FormSelect: label = "[Selection List]"; break;
    default: break;
  }
  return std::to_string(n) + label;
}

FormControlStyle FormStyleOf(const core::area& a) {
  FormControlStyle style;
  switch (a.SubKind) {
    case core::FormMultiLine: style.Font = {"Courier New", 10}; break;
    case core::FormEntry:
    case core::FormButton:
    case core::FormSelect: style.Font = {"Arial", 9}; break;
    default: style.Font = {"MS Sans Serif", 8}; break;
  }
  style.Captioned = a.SubKind == core::FormRadio || a.SubKind == core::FormCheck;
  style.Transparent = style.Captioned && a.KindFlag1 != 0;
  style.Password = a.SubKind == core::FormEntry && a.KindFlag1 != 0;
  style.Hidden = a.SubKind == core::FormEntry && a.KindFlag2 != 0;
  return style;
}

std::string_view FormHint(uint8_t subKind) {
  switch (subKind) {
    case core::FormRadio: return "Double-click this radiobutton for details, or just click to select.";
    case core::FormCheck: return "Click to edit details of this checkbox.";
    case core::FormEntry: return "Click this entry-field and edit the value, or double-click for properties.";
    case core::FormMultiLine: return "Click, and enter new value for this text area, or double-click for details.";
    case core::FormButton: return "Click this push-button for details.";
    case core::FormSelect: return "Double-click on this list box for details, or just click to edit.";
    default: return {};
  }
}

std::string FormControlText(int n, const core::area& a) {
  const bool valueShown = a.SubKind == core::FormEntry || a.SubKind == core::FormMultiLine;
  std::string text = core::BarField(a.Payload, valueShown ? 3 : 1);
  return text.empty() ? FormDefaultText(n, a.SubKind) : text;
}

std::vector<std::string> SelectListItems(int n, std::string_view payload) {
  const std::string options = core::BarField(payload, 1);
  std::vector<std::string> items;
  size_t start = 0;
  while (start < options.size()) {
    const size_t end = options.find("\r\n", start);
    if (end == std::string::npos) {
      items.push_back(options.substr(start));
      break;
    }
    items.push_back(options.substr(start, end - start));
    start = end + 2;
  }
  if (items.empty()) items.push_back(FormDefaultText(n, core::FormSelect));
  return items;
}

std::optional<core::Color> HtmlColorByName(std::string_view name) {
  struct Named {
    const char* name;
    core::Color color;
  };
  static constexpr Named kNames[] = {
      {"BLACK", core::RGB(0, 0, 0)},       {"SILVER", core::RGB(192, 192, 192)}, {"GRAY", core::RGB(128, 128, 128)},
      {"WHITE", core::RGB(255, 255, 255)}, {"MAROON", core::RGB(128, 0, 0)},     {"RED", core::RGB(255, 0, 0)},
      {"PURPLE", core::RGB(128, 0, 128)},  {"FUCHSIA", core::RGB(255, 0, 255)},  {"GREEN", core::RGB(0, 128, 0)},
      {"LIME", core::RGB(0, 255, 0)},      {"OLIVE", core::RGB(128, 128, 0)},    {"YELLOW", core::RGB(255, 255, 0)},
      {"NAVY", core::RGB(0, 0, 128)},      {"BLUE", core::RGB(0, 0, 255)},       {"TEAL", core::RGB(0, 128, 128)},
      {"AQUA", core::RGB(0, 255, 255)},
  };
  for (const Named& n : kNames)
    if (core::EqualsIgnoreCase(name, n.name)) return n.color;
  return std::nullopt;
}

namespace {

std::optional<core::Color> ParseRgbHex(std::string_view hex) {
  if (hex.size() != 6) return std::nullopt;
  uint32_t v = 0;
  for (char c : hex) {
    const int d = core::HexDigitValue(c);
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  return core::RGB(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
}

}  // namespace

std::optional<DescriptionFont> ParseDescriptionFont(std::string_view field) {
  if (field.empty()) return std::nullopt;
  DescriptionFont f;
  const std::string_view styles = field.substr(0, 4);
  f.Bold = styles.find('B') != std::string_view::npos;
  f.Italic = styles.find('I') != std::string_view::npos;
  f.Underline = styles.find('U') != std::string_view::npos;
  if (field.size() > 4) {
    const std::string colour = core::Trim(field.substr(4, 6));
    f.TextColor = HtmlColorByName(colour);
    if (!f.TextColor) f.TextColor = ParseRgbHex(colour);
  }
  if (field.size() > 10 && field[10] >= '1' && field[10] <= '7') f.HtmlSize = field[10] - '0';
  if (field.size() > 11) f.Face = core::Trim(field.substr(11));
  return f;
}

std::string_view ToolHint(uint8_t kind, uint8_t sub) {
  switch (kind) {
    case 0: return sub == 1 ? "Clone Tool : Use To Clone (Copy)  Area" : "Select Tool : Use To Size/Move Area";
    case core::KindText:
      switch (sub) {
        case core::SubBulleted: return "Create Unordered List";
        case core::SubNumbered: return "Create Ordered List";
        case core::SubCustomHTML: return "Insert custom HTML / applets.";
        default: return " Create Text Area";
      }
    case core::KindImage: return "Create Graphic Area";
    case core::KindRule: return "Add Horizontal Rule";
    case core::KindEmbed: return "Add Embedded Object";
    case core::KindForm:
      switch (sub) {
        case core::FormRadio: return "Add Radio Button";
        case core::FormEntry: return "Add Text Entry Field";
        case core::FormButton: return "Add Button";
        case core::FormMultiLine: return "Add Multiline Text Entry Area";
        case core::FormSelect: return "Add Select List";
        case core::FormCheck: return "Add Check Box";
        default: return {};
      }
    case core::KindTarget: return "Place Target";
    default: return {};
  }
}

// ---- paths ------------------------------------------------------------------------------

std::string ResolveDocumentFile(std::string_view stored, std::string_view documentPath, std::string_view currentFolder) {
  if (stored.empty()) return {};
  if (stored.front() == '/') return std::string(stored);
  const std::string relative = core::ReplaceAll(stored, "\\", "/");
  // A document named relative to the current folder has its folder there too.
  const std::string folder =
      documentPath.empty() ? std::string(currentFolder) : core::ExpandFileName(core::ExtractFilePath(documentPath), currentFolder);
  return core::ExpandFileName(relative, folder);
}

}  // namespace corvina::design

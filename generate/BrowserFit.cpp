#include "generate/BrowserFit.h"

#include <algorithm>
#include <numeric>

#include "generate/PageOptions.h"
#include "generate/TextEmitter.h"

namespace corvina::generate {

namespace {

// Each rule answers one thing a current engine adds to a cell of the page:
// - the body's default 8-pixel margin, where the grid allows 9 at the left and 14 at the top;
// - the automatic table layout, which shares out the width of a cell spanning columns by its
//   own rules: band tables are laid out from their column group instead;
// - the default margins of a rule, of the lists of text areas (the design has no space
//   above and below a list) and of the form element (a FORM tag opens inside a cell);
// - the baseline gap under pictures and embedded objects;
// - the line box of a target's anchor, taller than a small target's cell;
// - the margins of form controls (their sizes come with each control);
// - the default face, which the design takes to be Times New Roman (some browsers fall back
//   to another serif face of other widths).
constexpr const char* kRules[] = {
    "BODY { margin: 14px 0 0 9px; font-family: \"Times New Roman\", serif }",
    "BODY > TABLE, BODY > CENTER > TABLE, BODY > DIV > TABLE { table-layout: fixed }",
    "TD > HR { margin: 0; box-sizing: border-box }",
    "TD UL, TD OL { margin-top: 0; margin-bottom: 0 }",
    "TD > FORM, TD > SPAN > FORM { margin: 0; display: inline }",
    "TD > IMG, TD > A > IMG, TD > EMBED { vertical-align: top }",
    "TD > A[name]:only-child { display: block; height: 0; overflow: hidden }",
    "TD > INPUT, TD > SELECT, TD > TEXTAREA, TD > FORM > INPUT, TD > FORM > SELECT, TD > FORM > TEXTAREA "
    "{ margin: 0; box-sizing: border-box; vertical-align: top }",
    // A text block is wider than its area by the design's spill on the right; a right-aligned
    // line still ends at the area's right edge and a centred one is centred on the area.
    "SPAN.text DIV[align=right] { margin: 0 5px 0 -5px }",
    "SPAN.text DIV[align=center] { margin: 0 2.5px 0 -2.5px }",
    // A list item outside a list has its marker inside its first line, and a block opening the
    // item (its alignment) would push the text below the marker: the item takes the
    // alignment itself and the block flows inline.
    "SPAN.text LI > DIV[align] { display: inline; margin: 0 }",
    "SPAN.text LI:has(> DIV[align=right]) { text-align: right; margin-left: -5px; margin-right: 5px }",
    "SPAN.text LI:has(> DIV[align=center]) { text-align: center; margin-left: -2.5px; margin-right: 2.5px }",
    // In the expanding layout a rule keeps its size in the middle of its cell, like a picture.
    "TD[align=center] > HR { margin: 0 auto }",
    "TD > SPAN > INPUT[type=\"radio\"], TD > SPAN > INPUT[type=\"checkbox\"], TD > SPAN > FORM > INPUT[type=\"radio\"], "
    "TD > SPAN > FORM > INPUT[type=\"checkbox\"] { margin: 0 4px 0 0; vertical-align: middle }",
};

bool IsSizedControl(const core::area& a) {
  return a.Kind == core::KindForm && (a.SubKind == core::FormEntry || a.SubKind == core::FormButton ||
                                      a.SubKind == core::FormMultiLine || a.SubKind == core::FormSelect);
}

}  // namespace

std::string FitCharsetLine(const PageOptions& o) {
  return o.IndentUnit + "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">" +
         o.LineBreak;
}

std::string FitStyleSheet(const PageOptions& o) {
  std::string out = o.IndentUnit + "<STYLE type=\"text/css\">" + o.LineBreak;
  for (const char* rule : kRules) out += o.IndentUnit + o.IndentUnit + rule + o.LineBreak;
  return out + o.IndentUnit + "</STYLE>" + o.LineBreak;
}

int64_t AreaCellWidth(const core::area& a, bool fit) { return int64_t{a.Right} - a.Left + (fit ? 0 : 1); }
int64_t AreaCellHeight(const core::area& a, bool fit) { return int64_t{a.Bottom} - a.Top + (fit ? 0 : 1); }

std::vector<int64_t> BandColumnWidths(const LayoutGrid& grid, int band) {
  std::vector<int64_t> widths;
  if (band < 1 || band >= static_cast<int>(grid.Cut.size())) return widths;
  const int32_t top = grid.Cut[static_cast<size_t>(band - 1)];
  const int32_t bottom = grid.Cut[static_cast<size_t>(band)];
  int64_t previous = 0;
  for (int32_t x = NextEdgeX(grid.Areas, 0, top, bottom); x >= 0; x = NextEdgeX(grid.Areas, x, top, bottom)) {
    widths.push_back(x - previous);
    previous = x;
  }
  // Every band reaches the page's right edge, the filler targets of error control included,
  // so that the band tables are equally wide and a centred or right-aligned page stays one.
  int64_t pageRight = grid.MaxRight;
  for (const auto& a : grid.Areas) pageRight = std::max<int64_t>(pageRight, a.Right);
  widths.push_back(std::max<int64_t>(0, pageRight - previous));
  widths.front() = std::max<int64_t>(0, widths.front() - grid.LeftOffset - 9);
  return widths;
}

std::string ColumnGroup(const LayoutGrid& grid, int band) {
  const std::vector<int64_t> widths = BandColumnWidths(grid, band);
  const int64_t total = std::accumulate(widths.begin(), widths.end(), int64_t{0});
  std::string out = "<COLGROUP>";
  for (const int64_t w : widths) {
    // A column without width stays one in the expanding layout too (a share of 0% would leave
    // it to the engine).
    if (!grid.PercentMode || total <= 0 || w == 0) {
      out += "<COL width=" + std::to_string(w) + ">";
      continue;
    }
    out += "<COL style=\"width:" + PageShare(w, total) + "\">";
  }
  return out + "</COLGROUP>";
}

std::string PageShare(int64_t width, int64_t pageWidth) {
  if (pageWidth <= 0) return "100%";
  const int64_t tenThousandths = (std::max<int64_t>(0, width) * 1000000 + pageWidth / 2) / pageWidth;
  const std::string places = std::to_string(tenThousandths % 10000);
  return std::to_string(tenThousandths / 10000) + "." + std::string(4 - places.size(), '0') + places + "%";
}

bool KeepsEmptyColumn(const GridCell& cell, bool fit) { return fit && cell.Owner == 0 && cell.Width == 0; }

int64_t BandTableWidth(const LayoutGrid& grid, int band, bool fit) {
  if (fit) {
    const std::vector<int64_t> widths = BandColumnWidths(grid, band);
    return std::accumulate(widths.begin(), widths.end(), int64_t{0});
  }
  return grid.LeftOffset == 0 ? grid.MaxRight - 7 : grid.MaxRight - grid.LeftOffset - 6;
}

std::string ContentWrapper(const core::area& a, bool fit) {
  if (!fit) return {};
  // Sized in both directions: inside a border or shadow box (a table laid out by its content)
  // a long word or label must not widen the box either.
  const std::string size =
      "width:" + std::to_string(AreaCellWidth(a, fit)) + "px;height:" + std::to_string(AreaCellHeight(a, fit)) + "px";
  if (a.Kind == core::KindText) {
    // The design lets a line run kTextSpill pixels past the area's right edge before it wraps:
    // the block is that much wider, and as much narrower on the outside, so the browser wraps
    // where the design does and nothing around the block grows.
    const std::string wide = "width:" + std::to_string(AreaCellWidth(a, fit) + kTextSpill) +
                             "px;height:" + std::to_string(AreaCellHeight(a, fit)) + "px";
    // Laid-out text breaks where the design wraps its lines, and nowhere else.
    const std::string wrap = a.IsCustomHTML() ? "" : ";white-space:nowrap";
    return "<SPAN class=text style=\"display:block;" + wide + ";margin-right:-" + std::to_string(kTextSpill) +
           "px;overflow:hidden" + wrap + "\">";
  }
  if (a.Kind == core::KindForm && (a.SubKind == core::FormRadio || a.SubKind == core::FormCheck))
    return "<SPAN style=\"" + size + ";overflow:hidden;white-space:nowrap;display:flex;align-items:center\">";
  return {};
}

std::string EffectBoxStyle(int code, int64_t height, bool fit) {
  const bool shadow = code == 3 || code == 4 || code == 6;
  const bool border = code == 2 || code == 4 || code == 5 || code == 6;
  if (!fit || !(shadow || border)) return {};
  // A border of thickness T surrounds the content by T / 2 on every side; a shadow adds 18
  // pixels to the right, and below 8 more than the taller of the content and the shadow's own
  // first rows (an 8-pixel corner and a column of the height less 20).  Negative margins take
  // all of it out of the cell.
  const int64_t thickness = border ? (code == 2 || code == 4 ? 2 : 4) : 0;
  const int64_t half = thickness / 2;
  const int64_t inner = height + thickness;
  const int64_t outer = shadow ? std::max(inner, 8 + std::max<int64_t>(0, height - 20)) + 8 : inner;
  const int64_t right = half + (shadow ? 18 : 0);
  const int64_t bottom = outer - half - height;
  return " style=\"margin:" + std::to_string(-half) + "px " + std::to_string(-right) + "px " +
         std::to_string(-bottom) + "px " + std::to_string(-half) + "px\"";
}

std::string AreaSizeStyle(const core::area& a, bool fit) {
  if (!fit || !(IsSizedControl(a) || a.Kind == core::KindRule)) return {};
  return " style=\"width:" + std::to_string(int64_t{a.Right} - a.Left) + "px;height:" +
         std::to_string(int64_t{a.Bottom} - a.Top) + "px\"";
}

}  // namespace corvina::generate

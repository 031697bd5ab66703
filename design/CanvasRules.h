#pragma once
/// The rules of the design canvas that a test can check without a window: page margins, grid
/// snapping, the area and handle under a point, the repaint test, the colours of grid dots,
/// frames and handle marks, the geometry of rules, placeholders, effects and width marks, the
/// labels of the area kinds and the default texts and hints of form elements.
///
/// Rectangles are page pixels, half-open: an area covers x from Left to Right - 1 and y from
/// Top to Bottom - 1.  Colours are 0x00BBGGRR.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Area.h"
#include "core/TextMeasurer.h"

namespace corvina::core {
class Document;
}  // namespace corvina::core

namespace corvina::design {


struct Point {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const Point&) const = default;
};

// ---- page margins and limits ------------------------------------------------------------

/// No area may have Left <= 8 or Top <= 13; no grid dot is drawn there either.
inline constexpr int32_t kMarginLeft = 9;
inline constexpr int32_t kMarginTop = 14;
/// The largest scroll range of the canvas (and the lowest y a drag reaches).
inline constexpr int32_t kMaxCanvasExtent = 32766;
/// A horizontal rule is at most this high.
inline constexpr int32_t kMaxRuleHeight = 100;

/// True when a point lies in the margins (x < 9 or y < 14).
inline constexpr bool InMargin(Point p) { return p.X < kMarginLeft || p.Y < kMarginTop; }

// ---- grid -------------------------------------------------------------------------------

/// Grid state of the canvas: from Config "Grid" and "Grid-Size" at start-up and after the
/// configuration dialog; ADD SPACE switches snapping off while it is held.
struct GridState {
  bool On = false;
  int Size = 10;
  bool operator==(const GridState&) const = default;
};

/// `v` unchanged while the grid is off; else, with m = v mod size, v - m when m < size / 2
/// (integer halving), otherwise v + size - m.  A size below 1 counts as 10.
int32_t SnapToGrid(int32_t v, const GridState& grid);
inline Point SnapToGrid(Point p, const GridState& grid) { return {SnapToGrid(p.X, grid), SnapToGrid(p.Y, grid)}; }

/// The first grid dot at or after `from` along one axis: the smallest multiple of `size` that
/// is >= max(from, minimum).  A size below 1 counts as 10.
int32_t FirstGridLine(int32_t from, int32_t minimum, int size);

/// The colour of the grid dots: silver when the page colour is gray (0x808080), otherwise the
/// page colour with its 24 colour bits inverted.  Colours are compared as a true-colour
/// screen shows them (the flag byte ignored).
core::Color GridDotColor(core::Color pageColor);

// ---- rectangles and hit tests -----------------------------------------------------------

/// Left <= Right and Top <= Bottom, sizes as they are (a zero width or height stays).
core::Rect OrderedRect(const core::Rect& r);
/// OrderedRect with a zero width or height made 1.
core::Rect NormaliseRect(const core::Rect& r);
/// The rectangle moved by `dx` right and `dy` down.
core::Rect OffsetRect(const core::Rect& r, int32_t dx, int32_t dy);
/// The rectangle grown by `d` pixels on every side (shrunk for a negative d).
core::Rect GrowRect(const core::Rect& r, int32_t d);
/// Grown by `right` to the right and `down` downwards.
core::Rect ExtendRect(const core::Rect& r, int32_t right, int32_t down);
/// The smallest rectangle holding both; an empty rectangle (0 x 0 at 0,0) is ignored.
core::Rect UnionRect(const core::Rect& a, const core::Rect& b);

/// The lowest-numbered area other than `except` whose rectangle meets `r` (normalised
/// first); 0 when none.
int AreaAt(const core::Document& doc, const core::Rect& r, int except = 0);
/// The area under a point (nothing excluded).
int AreaAt(const core::Document& doc, Point p);

/// The repaint test: `r` shrunk by 1 pixel on every side, then normalised, meets the area.
bool MeetsRegion(const core::Rect& area, const core::Rect& r);

/// The handle of the area rectangle under (x, y): 1 top-left, 2 top-right, 3 bottom-right,
/// 4 bottom-left, 5 top edge, 7 bottom edge, 6 left edge, 8 right edge, tested in that order
/// (ranges inclusive, around the corners and edge midpoints); 0 for none.
int HandleAt(const core::Rect& area, int32_t x, int32_t y);

// ---- frames and handle marks ------------------------------------------------------------

inline constexpr core::Color kRed = 0x0000FF;
inline constexpr core::Color kAqua = 0xFFFF00;
inline constexpr core::Color kBlack = 0x000000;
inline constexpr core::Color kYellow = 0x00FFFF;
inline constexpr core::Color kBlue = 0xFF0000;
inline constexpr core::Color kSilver = 0xC0C0C0;
inline constexpr core::Color kGray = 0x808080;
inline constexpr core::Color kWhite = 0xFFFFFF;

/// True for the select and clone tools (tool kind 0).
inline constexpr bool IsSelectOrClone(uint8_t toolKind) { return toolKind == 0; }
inline constexpr bool IsSelectTool(uint8_t toolKind, uint8_t toolSubKind) { return toolKind == 0 && toolSubKind == 0; }
inline constexpr bool IsCloneTool(uint8_t toolKind, uint8_t toolSubKind) { return toolKind == 0 && toolSubKind == 1; }

/// How an area's frame looks.
struct FrameStyle {
  bool Drawn = false;    ///< only while the select or clone tool is active or boxes are shown
  core::Color Frame = kRed;    ///< the outline (and the `AreaBox` overlay)
  bool Handles = false;  ///< the eight handle marks
  bool operator==(const FrameStyle&) const = default;
};
/// Red with handles for an unselected area under the select tool; aqua with handles for the
/// one selected area, aqua without handles when two or more are selected; red without
/// handles under the clone tool and every creating tool.
FrameStyle FrameFor(uint8_t toolKind, uint8_t toolSubKind, bool showBoxes, bool selected, int selectedCount);

/// The eight handle marks of `DrawFrame` as the corners of rectangles drawn with a 3-pixel
/// pen, in the order top-left, top-middle, bottom-right, bottom-middle, right-middle,
/// top-right, left-middle, bottom-left (top-left is (Left - 1, Top - 1)..(Left + 2, Top + 2)).
std::array<core::Rect, 8> HandleMarks(const core::Rect& area);
/// The pixels a mark covers: its 3-pixel pen reaches one pixel beyond the outline on every
/// side, so x from Left - 1 to Right and y from Top - 1 to Bottom (as a half-open rectangle).
core::Rect HandleMarkPixels(const core::Rect& mark);
/// Black, or the page colour (which erases them) when the frame has the page colour.
core::Color HandleMarkColor(core::Color frame, core::Color pageColor);

// ---- drawing geometry -------------------------------------------------------------------

/// A polyline in one shade of the page colour (ShadeColor of the page colour by `Amount`).
struct ShadedLine {
  std::vector<Point> Points;
  int Amount = 0;
  bool operator==(const ShadedLine&) const = default;
};

/// A horizontal rule with 3-D shading: (Left, Bottom) up to (Left, Top) and on to
/// (Right, Top) in shade -24, then to (Right, Bottom) and back to (Left, Bottom) in +24.
std::array<ShadedLine, 2> RuleShading(const core::Rect& rule);
/// A flat rule: the rectangle from (Left, Top) to (Right - 1, Bottom - 1), filled and
/// outlined in this shade of the page colour.
inline constexpr int kFlatRuleShade = -32;

/// The raised edge of an image placeholder: (Left, Bottom) to (Left, Top) to (Right - 1, Top)
/// in shade -48, then to (Right - 1, Bottom - 1) and (Left, Bottom - 1) in +36.
std::array<ShadedLine, 2> PlaceholderEdge(const core::Rect& image);

/// The two solid rectangles of a shadow: (Right - 1, Top + 18)..(Right + 19, Bottom + 19) and
/// (Left + 18, Bottom - 1)..(Right + 19, Bottom + 19), as half-open rectangles.
std::array<core::Rect, 2> ShadowRects(const core::Rect& area);
/// Effect codes 3, 4 and 6 draw a shadow.
bool EffectHasShadow(int code);
/// The border width of an effect code: 1 for 2 and 4, 2 for 5 and 6, 0 otherwise.
int EffectBorderWidth(int code);
/// The outer edge of a border as a half-open rectangle; the border is EffectBorderWidth pixels
/// wide inside it.  A thin border's outline runs from (Left, Top) to (Right - 1, Bottom - 1),
/// so it covers x up to Right - 2; a thick one lies at the full rectangle.
core::Rect BorderOutline(const core::Rect& area, int code);

/// Everything an area draws, for repaints after it moves or changes: its rectangle, plus 18
/// pixels right and down when its effect draws a shadow.
core::Rect DrawnRect(const core::area& a);
/// The shadow allowance of the arrangement commands: 18 pixels right and down when the
/// `Effects` value is greater than 2.
core::Rect WithShadowAllowance(const core::area& a, const core::Rect& r);

/// One screen-width mark: the dotted line's x, its label and the label's x.
struct WidthMark {
  int32_t X;
  const char* Label;
  int32_t LabelX;
};
inline constexpr std::array<WidthMark, 3> kWidthMarks{{{640, "640", 635}, {800, "800", 795}, {1024, "1024", 1018}}};
/// The label's y in window coordinates (it stays at the top of the view).
inline constexpr int32_t kWidthMarkLabelY = 8;

// ---- labels and texts -------------------------------------------------------------------

/// The one-time label of a new area: its number and kind label ("3[Image]").
std::string CreationLabel(int n, uint8_t kind);

/// A target's payload, "[ Target ]" when empty.
std::string TargetPayload(std::string_view payload);
/// The text a target shows: "[ " + payload + " ]".
std::string TargetLabel(std::string_view payload);

/// An image area's payload as the canvas first reads it: "|[Image]  " appended when it holds
/// no "|", so that the alternative text defaults to "[Image]  ".
std::string ImagePayloadDefaults(std::string_view payload);
/// The file an image area shows: field 1, or field 3 (low-resolution file) when it is empty.
std::string ImageFileOf(std::string_view payload);
/// Whether the labels of an image placeholder use the link colour: `NavLooks` is on and the
/// area has a link record or an image-map name (field 4).
bool ImageLabelInLinkColor(const core::Document& doc, int n, bool navLooks);
inline constexpr std::string_view kCantLoadImage = " Can't Load Image";
/// The link icon is drawn when it is narrower than the area's width minus 5.
inline constexpr int32_t kNavImageSize = 12;
inline bool NavImageFits(const core::Rect& image) { return kNavImageSize < image.Width() - 5; }

/// An embedded object's panel caption: " Embedded : [ " + file name of field 1 + " ]".
std::string EmbedCaption(std::string_view payload);
/// The file an embedded object plays: the text before the first "|".
std::string EmbedFileOf(std::string_view payload);

/// The default text of a form element whose own text is empty (n + "[Radio button]", ...).
std::string FormDefaultText(int n, uint8_t subKind);
/// The tool tip of a form element's control.
std::string_view FormHint(uint8_t subKind);
/// The text a form element's control shows: the caption (field 1) of radio buttons, check
/// boxes and buttons, the value (field 3) of entry fields and multi-line areas; the default
/// text when that is empty.  Select lists: see SelectListItems.
std::string FormControlText(int n, const core::area& a);
/// How a form element's control looks as far as its record decides: the font of its kind
/// (multi-line area "Courier New" 10; entry field, button and select list "Arial" 9; others
/// "MS Sans Serif" 8), whether it carries a caption (radio buttons and check boxes) drawn over
/// the page colour (their KindFlag1), and a password or hidden entry field (KindFlag1, KindFlag2).
struct FormControlStyle {
  core::FontSpec Font;
  bool Captioned = false;
  bool Transparent = false;
  bool Password = false;
  bool Hidden = false;
  bool operator==(const FormControlStyle&) const = default;
};
FormControlStyle FormStyleOf(const core::area& a);
/// A select list's items: field 1 split at line breaks (each CR LF pair ends an item); a
/// single item n + "[Selection List]" when there are none.
std::vector<std::string> SelectListItems(int n, std::string_view payload);

/// The caption font of a radio button or check box (field 5 of its payload).
struct DescriptionFont {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  std::optional<core::Color> TextColor;  ///< unset when the colour part cannot be read
  std::optional<int> HtmlSize;     ///< the HTML size digit 1..7 (the size table gives points)
  std::string Face;                ///< empty: the default face
  bool operator==(const DescriptionFont&) const = default;
};
/// Characters 1..4 are style letters ("B", "I", "U"; "S" and others accepted, not drawn),
/// 5..10 the colour as six hexadecimal digits red-green-blue or one of the 16 HTML colour
/// names, 11 the HTML size digit 1..7, the rest the face name.  Nothing for an empty field.
std::optional<DescriptionFont> ParseDescriptionFont(std::string_view field);
/// One of the 16 HTML colour names (any case), or nothing.
std::optional<core::Color> HtmlColorByName(std::string_view name);

/// The tool hint of each tool, as its button shows it.
std::string_view ToolHint(uint8_t toolKind, uint8_t toolSubKind);

// ---- paths ------------------------------------------------------------------------------

/// A file named in the document as the canvas opens it: absolute names as they are, relative
/// ones (back slashes read as "/") from the document's folder, or from `currentFolder` for an
/// untitled document.
std::string ResolveDocumentFile(std::string_view stored, std::string_view documentPath, std::string_view currentFolder);

}  // namespace corvina::design

#pragma once
/// Where areas may go and what size they take: fitting a picture's aspect, the fixed heights
/// of one-line form elements and targets, the width a select list needs, the information
/// cards of new and changed areas, the growth of the canvas and the form details asked for at
/// the first form element.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Area.h"

namespace corvina::core {
class Document;
class TextMeasurer;
}  // namespace corvina::core

namespace corvina::design {


/// The result of AspectFit: the fitted rectangle, and whether it was limited to the picture
/// size (information card 30).
struct AspectFitResult {
  core::Rect Rectangle;
  bool Limited = false;
  bool operator==(const AspectFitResult&) const = default;
};

/// Fits a rectangle to a picture of pw x ph pixels.  With cx, cy the centre and w, h the
/// inclusive sizes (Right - Left + 1, Bottom - Top + 1):
///  1. `limit` and a picture smaller than the rectangle in a direction: that side shrinks to
///     the picture's (Limited is set);
///  2. the ratio pw / ph is held as a 6-byte real; when w / h equals it exactly, done;
///  3. unless `stretch`: the side that is relatively longer is cut to the other's proportion
///     (truncated), the other recomputed from the ratio (rounded, halves to even);
///  4. re-centred: Left = cx - w / 2, Right = Left + w - 1, and the same vertically.
/// A zero size or a picture without pixels leaves the rectangle as it is.
AspectFitResult AspectFit(bool stretch, bool limit, int32_t pw, int32_t ph, const core::Rect& r);

/// The em height in pixels of a point size at 96 pixels per inch (Windows rounding).
int32_t EmHeightPixels(int pointSize);
/// Text entry fields, push buttons and select lists are one line high: the em height of
/// 10-point "Arial" + 12.
int32_t FormFieldHeight();
/// A target is the height of "X" in 8-point bold "Arial" + 2.
int32_t TargetHeight(const core::TextMeasurer& measurer);
/// True for the kinds whose height is fixed (entry field, push button, select list, target).
bool HasFixedHeight(uint8_t kind, uint8_t subKind);
/// The rectangle with the fixed height of its kind (unchanged for other kinds).
core::Rect WithFixedHeight(const core::Rect& r, uint8_t kind, uint8_t subKind, const core::TextMeasurer& measurer);

/// The longest option of a select list's payload (characters).
int LongestOption(std::string_view payload);
/// The width a select list of rectangle `r` should get to show its longest option, or nothing
/// when it fits: with a = width of the alphabet sample in 10-point "Courier" / 49 (integer)
/// and c = (Right - Left) / a - 1, an option longer than c + 2 characters asks for
/// round((Right - Left) / (c + 2)) x its length.
std::optional<int32_t> ListBoxWidthNeeded(const core::Rect& r, int longestOption, const core::TextMeasurer& measurer);
/// The question asked before widening a select list.
inline constexpr std::string_view kListBoxTooSmall =
    "The list box is too small to hold one of the items.\r\nDo you want to increase the width?";

/// The information cards a new or changed area earns, and its rectangle after the rule limit.
struct PlacementCheck {
  core::Rect Rectangle;
  std::vector<int> Cards;
  bool operator==(const PlacementCheck&) const = default;
};
/// Creation (`creating` set) and the end of a move or resize of area `self` (0 for a new
/// area): card 4 for a new area thinner or lower than 4 pixels; card 1 for a rule higher than
/// 100 pixels, which is cut to 100; card 2 when the rectangle grown by 10 pixels up and down
/// meets another area and either is a rule; card 3 for a new custom HTML area.
PlacementCheck CheckPlacement(const core::Document& doc, const core::Rect& r, uint8_t kind, uint8_t subKind, int self,
                              bool creating);

// ---- canvas growth ------------------------------------------------------------------------

/// After a window resize: the larger of the lowest area bottom and the window height plus the
/// vertical scroll position, at most 32766.
int32_t RangeAfterResize(int32_t lowestBottom, int32_t windowHeight, int32_t scrollPosition);
/// A bottom dragged below the canvas: the range becomes the bottom (at most 32715) + 50.
int32_t RangeForDraggedBottom(int32_t bottom);
/// An edge reaching past the canvas: the range becomes the edge + 20, at most 32766.
int32_t RangeForEdge(int32_t edge);
/// The lowest Bottom of all areas (0 when there are none).
int32_t LowestBottom(const core::Document& doc);

// ---- form details ---------------------------------------------------------------------------

/// The form record (link record 0) as the form details dialog shows it.
struct FormDetailsFields {
  std::string Method;  ///< "GET" unless the record says "POST"
  std::string Url;
  std::string FormName;
  std::string EventCode;
  bool operator==(const FormDetailsFields&) const = default;
};
/// The fields of a form record: method | URL | form name | event code.
FormDetailsFields ReadFormDetails(std::string_view record);
/// The record the confirmed dialog stores, cut to 255 characters.
std::string FormDetailsRecord(const FormDetailsFields& fields);
/// The first form element asks for the form details while the record has no URL.
bool NeedsFormDetails(std::string_view record);

}  // namespace corvina::design

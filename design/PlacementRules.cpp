/*
 * Works out geometry and advice for areas on the design page: picture fitting, forced heights,
 * list widths, placement warnings, scroll ranges and the form details record. The functions keep
 * no state between calls and take the document as const, so a caller must apply the returned
 * rectangle, width or card numbers itself. Heights and widths that depend on fonts go through the
 * measurer passed in, while form field heights come from point-size arithmetic alone.
 */
#include "design/PlacementRules.h"

#include <algorithm>
#include <cmath>

#include "design/CanvasRules.h"
#include "core/Document.h"
#include "core/Real48.h"
#include "core/Strings.h"
#include "core/TextMeasurer.h"

namespace corvina::design {

namespace {

// Round to the nearest integer, halves to even, as the picture fitting rounds.
int32_t RoundEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// Must stay 49 characters long, because ListBoxWidthNeeded divides the measured width by 49.
constexpr std::string_view kAverageSample = "QWERTYUOPASDFGHJKLZXCVBNMqwertyuopasdfghjkzxcvbnm";

}  // namespace

// Edges are inclusive here, so a width is Right - Left + 1. The centre is taken before limiting,
// which makes the final step centre on the original rectangle. A 200 x 100 picture in 0..99 by
// 0..99, neither stretched nor limited, becomes 100 x 50 at Top 25, Bottom 74.
AspectFitResult AspectFit(bool stretch, bool limit, int32_t pw, int32_t ph, const core::Rect& r) {
  AspectFitResult out{r, false};
  core::Rect& f = out.Rectangle;
  const int32_t cx = f.Left + (f.Right - f.Left + 1) / 2;
  const int32_t cy = f.Top + (f.Bottom - f.Top + 1) / 2;
  int32_t w = f.Right - f.Left + 1;
  int32_t h = f.Bottom - f.Top + 1;
  if (w == 0 || h == 0 || pw <= 0 || ph <= 0) return out;

  // Each axis is cut separately to the picture's size, with Left and Top held; the proportions are
  // restored further down.
  if (limit && (pw < w || ph < h)) {
    out.Limited = true;
    if (pw < w) f.Right = f.Left + pw - 1;
    if (ph < h) f.Bottom = f.Top + ph - 1;
  }
  const double ratio = core::Real48::FromDouble(static_cast<double>(pw) / ph).Value();
  w = f.Right - f.Left + 1;
  h = f.Bottom - f.Top + 1;
  if (w == 0 || h == 0) return out;
  if (static_cast<double>(w) / h == ratio) return out;

  if (!stretch) {
    // The axis with the smaller scale decides the size, so the picture is not cropped; the other
    // side is derived from it.
    if (static_cast<double>(h) / ph >= static_cast<double>(w) / pw) {
      h = static_cast<int32_t>(std::trunc(static_cast<double>(ph) * w / pw));
      w = RoundEven(ratio * h);
    } else {
      w = static_cast<int32_t>(std::trunc(static_cast<double>(pw) * h / ph));
      h = RoundEven(w / ratio);
    }
  }
  f.Left = cx - w / 2;
  f.Right = f.Left + w - 1;
  f.Top = cy - h / 2;
  f.Bottom = f.Top + h - 1;
  return out;
}

// Converts points to pixels at 96 per inch; adding 36, half of 72, rounds to nearest, so 10 points
// give 13.
int32_t EmHeightPixels(int pointSize) { return (pointSize * 96 + 36) / 72; }

int32_t FormFieldHeight() { return EmHeightPixels(10) + 12; }

int32_t TargetHeight(const core::TextMeasurer& measurer) {
  core::FontSpec font{"Arial", 8};
  font.Bold = true;
  return measurer.Measure("X", font).Height + 2;
}

bool HasFixedHeight(uint8_t kind, uint8_t subKind) {
  if (kind == core::KindTarget) return true;
  return kind == core::KindForm && (subKind == core::FormEntry || subKind == core::FormButton || subKind == core::FormSelect);
}

// Only Bottom changes, measured from Top: a form field with Top 100 gets Bottom 125. Other kinds
// come back untouched.
core::Rect WithFixedHeight(const core::Rect& r, uint8_t kind, uint8_t subKind, const core::TextMeasurer& measurer) {
  if (!HasFixedHeight(kind, subKind)) return r;
  core::Rect out = r;
  out.Bottom = out.Top + (kind == core::KindTarget ? TargetHeight(measurer) : FormFieldHeight());
  return out;
}

// Lengths count bytes, and a payload without options yields 0.
int LongestOption(std::string_view payload) {
  int longest = 0;
  for (const std::string& item : core::Split(core::BarField(payload, 1), "\r\n"))
    longest = std::max(longest, static_cast<int>(item.size()));
  return longest;
}

std::optional<int32_t> ListBoxWidthNeeded(const core::Rect& r, int longestOption, const core::TextMeasurer& measurer) {
  const int32_t average = measurer.Measure(kAverageSample, core::FontSpec{"Courier", 10}).Width / 49;
  if (average <= 0) return std::nullopt;
  const int32_t width = r.Right - r.Left;
  // For a non-negative width, fits + 2 is at least 1, so the division below is defined. With
  // average 8, width 80 and a longest option of 20, fits is 9 and the result is 7 * 20 = 140.
  const int32_t fits = width / average - 1;
  if (fits + 2 >= longestOption) return std::nullopt;
  return RoundEven(static_cast<double>(width) / (fits + 2)) * longestOption;
}

PlacementCheck CheckPlacement(const core::Document& doc, const core::Rect& r, uint8_t kind, uint8_t subKind, int self,
                              bool creating) {
  PlacementCheck out{r, {}};
  if (creating && (r.Width() < 4 || r.Height() < 4)) out.Cards.push_back(4);
  const bool rule = kind == core::KindRule;
  if (rule && out.Rectangle.Height() > kMaxRuleHeight) {
    out.Cards.push_back(1);
    out.Rectangle.Bottom = out.Rectangle.Top + kMaxRuleHeight;
  }
  // Built from the already shortened rectangle, so a rule's cut-off part cannot trigger card 2.
  const core::Rect near{out.Rectangle.Left, out.Rectangle.Top - 10, out.Rectangle.Right, out.Rectangle.Bottom + 10};
  for (int n = 1; n <= doc.AreaCount(); ++n) {
    if (n == self || !doc.Area(n).Bounds().Meets(NormaliseRect(near))) continue;
    if (rule || doc.Area(n).Kind == core::KindRule) {
      // One neighbour is enough; stopping here keeps the card from being listed twice.
      out.Cards.push_back(2);
      break;
    }
  }
  if (creating && kind == core::KindText && subKind == core::SubCustomHTML) out.Cards.push_back(3);
  return out;
}

// ---- canvas growth ------------------------------------------------------------------------

int32_t RangeAfterResize(int32_t lowestBottom, int32_t windowHeight, int32_t scrollPosition) {
  return std::min(std::max(lowestBottom, windowHeight + scrollPosition), kMaxCanvasExtent);
}

// Capping before adding the 50 pixel margin keeps the result below kMaxCanvasExtent.
int32_t RangeForDraggedBottom(int32_t bottom) { return std::min(bottom, kMaxCanvasExtent - 51) + 50; }

int32_t RangeForEdge(int32_t edge) { return std::min(edge + 20, kMaxCanvasExtent); }

int32_t LowestBottom(const core::Document& doc) {
  int32_t lowest = 0;
  for (int n = 1; n <= doc.AreaCount(); ++n) lowest = std::max(lowest, doc.Area(n).Bottom);
  return lowest;
}

// ---- form details ---------------------------------------------------------------------------

FormDetailsFields ReadFormDetails(std::string_view record) {
  FormDetailsFields f;
  const std::string method = core::BarField(record, 1);
  // Anything but an exact, upper-case POST reads as GET.
  f.Method = method == "POST" ? "POST" : "GET";
  f.Url = core::BarField(record, 2);
  f.FormName = core::BarField(record, 3);
  f.EventCode = core::BarField(record, 4);
  return f;
}

std::string FormDetailsRecord(const FormDetailsFields& f) {
  std::string record = f.Method + "|" + f.Url + "|" + f.FormName + "|" + f.EventCode;
  // An overlong record loses its tail, so the event code is cut first.
  if (record.size() > static_cast<size_t>(core::MaxLinkText)) record.resize(core::MaxLinkText);
  return record;
}

bool NeedsFormDetails(std::string_view record) { return core::BarField(record, 2).empty(); }

}  // namespace corvina::design

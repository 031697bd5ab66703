/*
 * Estimates how tall an imported text will be and offers to enlarge its area when it does not fit.
 * LastCharacterTop simulates the line breaking to find where the last line starts, and
 * FitAreaToText compares such a value, plus 20 pixels, with the area's height. The document
 * changes only after the user agrees and the new rectangle meets no other area.
 */
#include "text/FitArea.h"

#include <algorithm>
#include <string_view>

#include "core/Document.h"
#include "core/Prompter.h"
#include "core/TextMeasurer.h"
#include "text/CharFormats.h"
#include "text/RichText.h"

namespace corvina::text {

namespace {

constexpr int kMaxBottom = 32760;
constexpr std::string_view kTooLarge =
    "The imported text is much larger than the specified area.\r\nDo you want to try to automatically increase the "
    "Area size \r\nto what is approximately needed?";
constexpr std::string_view kBlocked =
    "The area could not be resized. This could be because of \r\nother areas that are near this one. Note that you "
    "can still resize it manually.";
constexpr std::string_view kResized =
    "The area has been resized. Please note that this is only \r\nan approximation, and may still need to be "
    "manually resized.";

}  // namespace

int LastCharacterTop(const RichText& text, int width, const core::TextMeasurer& measurer) {
  const std::string& s = text.Text();
  const int length = text.Length();
  int top = 0;
  int lineStart = 0;
  while (lineStart < length) {
    int x = 0, height = 0, lastSpace = -1, i = lineStart;
    for (; i < length && s[static_cast<size_t>(i)] != '\r'; ++i) {
      const CharFormat& f = text.Format(i);
      height = std::max(height, measurer.FontHeight(FontSpecOf(f)));
      const char c = s[static_cast<size_t>(i)];
      const int w = LaidOutWidth(c, measurer.Measure(std::string_view(&c, 1), FontSpecOf(f)).Width);
      // A line takes at least one character even if that is wider than `width`; otherwise the
      // outer loop would never advance.
      if (x + w > width && i > lineStart) break;
      if (c == ' ') lastSpace = i;
      x += w;
    }
    int next = i;
    if (i < length && s[static_cast<size_t>(i)] == '\r') {
      // An empty line has no measured character, so the break's own format supplies the height.
      if (i == lineStart) height = measurer.FontHeight(FontSpecOf(text.Format(i)));
      // Steps over CR and LF together, relying on breaks being stored as pairs.
      next = i + 2;
    } else if (i < length && lastSpace >= lineStart) {
      // Wraps behind the last blank, carrying the unfinished word to the next line. Without a
      // blank, `next` stays at i and the word is cut there.
      next = lastSpace + 1;
    }
    // The last line's own height is not added, because the result is its top.
    if (next >= length) return top;
    top += LineAdvance(height);
    lineStart = next;
  }
  return top;
}

FitResult FitAreaToText(core::Document& doc, int n, int lastCharacterTop, int editorWidth, core::Prompter& prompter) {
  const core::area& a = doc.Area(n);
  if (lastCharacterTop + 20 <= a.Height()) return FitResult::Fits;
  if (prompter.AskYesNo(kTooLarge, core::kAppTitle, core::MessageKind::Confirmation) != core::Answer::Yes)
    return FitResult::Declined;
  core::Rect r = a.Bounds();
  // With top 100 and a last line at 300 the bottom becomes 420. The width can only grow, never
  // shrink.
  r.Bottom = std::min(r.Top + lastCharacterTop + 20, kMaxBottom);
  if (a.Width() < editorWidth) r.Right = r.Left + editorWidth;
  if (doc.MeetsAnyArea(r, n)) {
    prompter.Tell(kBlocked, core::kAppTitle, core::MessageKind::Information);
    return FitResult::Blocked;
  }
  doc.SetAreaRect(n, r);
  prompter.Tell(kResized, core::kAppTitle, core::MessageKind::Information);
  return FitResult::Resized;
}

}  // namespace corvina::text

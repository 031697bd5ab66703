#pragma once
/// The check after an import whether a text area is large enough for its text, with the
/// offer to enlarge it.

namespace corvina::core {
class Document;
class Prompter;
class TextMeasurer;
}  // namespace corvina::core

namespace corvina::text {

class RichText;

/// The top (pixels from the top of the text) of the line that holds the text's last
/// character, the text laid out in lines of at most `width` pixels, words wrapped at blanks
/// (a word longer than a line is cut), each line advancing by its tallest character plus a
/// sixth of that (a fifth up to 12 pixels), as the generated page lays it out.  0 for an
/// empty text.
int LastCharacterTop(const RichText& text, int width, const core::TextMeasurer& measurer);

enum class FitResult {
  Fits,      ///< y + 20 is within the area's height: nothing asked
  Declined,  ///< the user answered No
  Blocked,   ///< another area is in the way: told so, nothing changed
  Resized,   ///< the area grew: told so
};

/// Fit area to text: when `lastCharacterTop` + 20 exceeds area n's height, asks whether to
/// enlarge it; on Yes the bottom becomes top + `lastCharacterTop` + 20 (at most 32760) and an
/// area narrower than `editorWidth` gets that width.  A rectangle that would meet another
/// area is refused with a message; otherwise it is stored and the user told it is only an
/// approximation.  The caller re-places the area's controls and scroll range on Resized.
FitResult FitAreaToText(core::Document& doc, int n, int lastCharacterTop, int editorWidth, core::Prompter& prompter);

}  // namespace corvina::text

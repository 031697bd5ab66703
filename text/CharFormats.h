#pragma once
/// The character format table (`AreaCharFormats`) of a text area, built from its rich text
/// for the HTML generator, and the preparation of a text area before generation.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Document.h"
#include "text/RichText.h"

namespace corvina::core {
struct FontSpec;
class TextMeasurer;
}

namespace corvina::text {

/// The font the measurer is asked for to measure characters in format `f`.
core::FontSpec FontSpecOf(const CharFormat& f);

/// The width character `c` takes in a laid-out line: its measured width, a blank one pixel
/// more.
int LaidOutWidth(char c, int measuredWidth);

/// How far the top of the next line lies below the top of a line whose tallest character is
/// `height` pixels: the height plus a sixth of it (a fifth up to 12 pixels).  The generated
/// page and the fit check lay lines out alike, with LaidOutWidth.
int LineAdvance(int height);

/// Records 1..length, record k + 1 describing character k (0-based): the character (CR, LF,
/// NUL and backspace as 0), the index of its font name in the document's used-font table
/// (names missing there are appended; a full table gives 0), point size (at most 255),
/// height in pixels from `measurer`, colour, style bits, and the paragraph's alignment,
/// numbering and left indent (low byte), also in the records of the CR LF that ends it.
/// Record 0 is the header; TextLength is the text's length.
core::CharFormatTable BuildCharFormats(const RichText& text, core::Document& doc, const core::TextMeasurer& measurer);
/// The same with a font table of the caller's (a copy, so measuring changes no document):
/// missing names are appended while it holds fewer than 32, else index 0.
core::CharFormatTable BuildCharFormats(const RichText& text, std::vector<std::string>& usedFonts,
                                       const core::TextMeasurer& measurer);
/// The same with the font index given by `fontIndex`.
core::CharFormatTable BuildCharFormatsWith(const RichText& text, const std::function<int(const std::string&)>& fontIndex,
                                           const core::TextMeasurer& measurer);

/// The format a text area's control starts with: the document's default font name, the size
/// of size-table row 7 - `defaultTextSize` (the setting "Default-TextSize", 1..7; 3 gives
/// 12 pt) and the page's text colour.
CharFormat AreaDefaultFormat(const core::Document& doc, int defaultTextSize);

/// The rich text of text area n: its payload read as RTF (plain text when it is not RTF) with
/// `defaults` where the RTF names no format.
RichText AreaRichText(const core::Document& doc, int n, const CharFormat& defaults);

/// Gives every empty line (a line break directly followed by another) one blank in the format
/// of the break before it, moving the area's link and paragraph-record positions after each
/// inserted blank; then appends a blank when the text does not end in one (in the last
/// character's format, or `emptyFormat` for an empty text).
void PrepareForStore(RichText& text, core::Document& doc, int n, const CharFormat& emptyFormat = {});
/// The text part of PrepareForStore: `inserted` is told the position of every blank put
/// into an empty line.
void PrepareText(RichText& text, const CharFormat& emptyFormat = {}, const std::function<void(int)>& inserted = {});

/// What the analysis of a text area makes of its payload, worked out without the document, so
/// that many areas can be analysed side by side and stored afterwards in order.
struct AnalysedText {
  int LoadedLength = 0;             ///< the text's length as read (0 for an empty payload)
  std::vector<int> Inserted;        ///< where blanks went into empty lines, in order
  std::string Payload;              ///< the prepared text written back as RTF
  core::CharFormatTable Formats;    ///< its font indexes into Fonts
  std::vector<std::string> Fonts;   ///< the text's font names in order of first use
};
/// The analysis of a rich-text area's payload (an empty one read as " "): read with `defaults`
/// where it names no format, prepared as PrepareText prepares it, written back, and its
/// character format table built with heights from `measurer`.  Touches nothing shared.
AnalysedText AnalysePayload(std::string_view payload, const core::TextMeasurer& measurer, const CharFormat& defaults);
/// Stores an analysis of area n's payload as AnalyseTextArea does: link and paragraph-record
/// positions move past the inserted blanks, the payload is replaced, the font names go into
/// the document's used-font table (a full table gives 0) and FormatStale is cleared.
void StoreAnalysis(core::Document& doc, int n, AnalysedText&& analysed);

/// AnalyseTextArea: for a text area other than custom HTML whose FormatStale flag is set,
/// reads its payload (an empty one as " "), prepares the text as PrepareForStore does,
/// rewrites the payload from it, builds the character format table and clears FormatStale.
/// Other areas are left alone.  The document's changed flag is not touched.
void AnalyseTextArea(core::Document& doc, int n, const core::TextMeasurer& measurer, const CharFormat& defaults);

}  // namespace corvina::text

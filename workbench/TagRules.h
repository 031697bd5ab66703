#pragma once
/// The HTML workbench's rules on page source: where text ends and tags begin, wrapping a
/// stretch of text in formatting tags (refused when it would cross a tag), the entities of
/// typed characters, the conversion of opened plain text into a page, and the window's texts.
/// Positions count characters of the text as the editor holds it, one byte per character.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Area.h"
#include "workbench/ColorRules.h"

namespace corvina::text {
class EntityTable;
}

namespace corvina::workbench {

inline constexpr std::string_view kWorkbenchCaption = "HTML Workbench";
inline constexpr std::string_view kSaveQuestion =
    "Save changes? \n\rWARNING : These changes WILL be overwritten on next generate.";
inline constexpr std::string_view kRevertQuestion = "Revert to last saved file ?\n\r";
inline constexpr std::string_view kInsideTagNote = " [ cursor inside tag ]";
inline constexpr std::string_view kPrintTitlePrefix = "Generated HTML file : ";
inline constexpr std::string_view kOpenFilter =
    "All acceptable files|*.htm;*.html;*.txt;*.rtf|HTML files|*.htm;*.html|Plain Text files|*.txt|Rich Text "
    "Files|*.rtf";
/// The information card shown when a wrapping command is refused.
inline constexpr int kOverlapCard = 11;

/// True when the character at `pos` belongs to a tag: it is a "<", or the first "<" or ">" from
/// it onwards is a ">".  Positions at or beyond the end are text.
bool InTag(std::string_view text, size_t pos);

/// A stretch [Begin, End) of the text.
struct Range {
  size_t Begin = 0;
  size_t End = 0;
  bool operator==(const Range&) const = default;
};

/// The text around the caret: from just after the previous ">" (or the start) to just before
/// the next "<" (or the end).
Range TextAround(std::string_view text, size_t caret);
/// The tag the caret is in: from its "<" through its ">" (the text's ends when one is missing).
Range TagAround(std::string_view text, size_t caret);

/// Where a wrapping command puts its tags: the selection [selBegin, selEnd), or without one the
/// text around the caret.  Nothing when `checkOverlap` holds and the selection does not begin
/// and end in text (the command is refused).
std::optional<Range> WrapRange(std::string_view text, size_t selBegin, size_t selEnd, bool checkOverlap);

struct TagPair {
  std::string Open;
  std::string Close;
  bool operator==(const TagPair&) const = default;
};

/// The formatting commands with fixed tags.
enum class Format { H1, H2, H3, H4, H5, H6, Bold, Italic, Underline, Strikeout, Left, Center, Right };
TagPair TagsFor(Format format);
TagPair ColorTags(core::Color color);
TagPair FaceTags(std::string_view fontName);

/// `text` with the pair put around `range` (the closing tag after the opening one has shifted it).
std::string Wrap(std::string_view text, Range range, const TagPair& tags);

/// What a typed character becomes when translation is on and it stands in text: its entity,
/// or nothing when the table keeps it as it is or the character stands in a tag.
std::optional<std::string> TypedTranslation(const text::EntityTable& table, std::string_view text, size_t pos);

/// What Enter with modifiers inserts instead of a line break; nothing without a modifier.
std::optional<std::string> EnterInsertion(bool shift, bool ctrl);

/// True when the file's extension is one of HTML's (it contains ".HTM").
bool IsHtmlFile(std::string_view path);
/// Plain text as a page: every character through the table, a single line break becomes "<BR>"
/// and a line break, an empty line a line break, "<P>" and a line break.  `progress`, when
/// given, is told how many characters are done every `step` characters and at the end.
std::string PlainTextToHtml(const text::EntityTable& table, std::string_view text,
                            const std::function<void(size_t done)>& progress = {}, size_t step = 65536);
/// The page with BODY and HTML tags put around it where they are missing.
std::string WithEnvelope(std::string text);

/// The workbench's colouring: every tag from "<" to ">" red (over up to ten lines), the rest
/// in the editor's text colour.
std::vector<ColorRule> WorkbenchColourRules();
inline constexpr core::Color kTagColour = 0x0000FF;   // red
inline constexpr core::Color kTextColour = 0xFF0000;  // blue

/// The caption: "*" appended while the text differs from the reference text.
std::string CaptionFor(bool modified);
/// The status: the selection's length, or the whole text's without a selection.
std::string StatusFor(size_t textLength, size_t selectionLength, bool insideTag);

}  // namespace corvina::workbench

#pragma once
/// The rules of the text editor's commands: the size and numbering drop-downs, the style,
/// colour, font and size changes with the repair of linked text, indents, the change of case,
/// the translation to character entities, the texts it inserts, and the tag pairs it writes
/// in custom HTML areas.  Positions are model positions (CR LF counting two); ranges are
/// [from, to).

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/Area.h"
#include "core/Result.h"
#include "text/RichText.h"

namespace corvina::core {
class Document;
}

namespace corvina::text {

class EntityTable;

/// The size drop-down's entries, row 0 ("+4", 36 pt) to row 6 ("-2", 7 pt).
inline constexpr std::array<std::string_view, 7> kSizeEntries = {"+4", "+3", "+2", "+1", "+0", "-1", "-2"};
/// The numbering style drop-down of numbered lists; entry k stands for style 90 + k.
inline constexpr std::array<std::string_view, 5> kNumberingStyleNames = {"1,2,3,...", "i,ii,iii,...", "I,II,III,...",
                                                                         "a,b,c,...", "A,B,C,..."};

/// A selection: start and length.
struct Selection {
  int Start = 0;
  int Length = 0;
  int End() const { return Start + Length; }
  bool operator==(const Selection&) const = default;
};

// ---- empty selection, style bits, colour, font, size ---------------------------------------

/// The empty-selection rule: with nothing selected at `caret`, the next three characters are
/// taken when they are all white space (and there are three); otherwise nothing is, and the
/// change becomes the typing attribute at the caret.
std::optional<Selection> EmptySelectionRange(std::string_view text, int caret);

/// True when any character of [from, to) lies on a link of area n (a link covers character
/// i, 0-based, when start <= i < end).
bool TouchesLink(const core::Document& doc, int n, int from, int to);

/// Sets or clears one style bit on [from, to), every character keeping its other bits, font,
/// size and colour.  When the other three bits are not uniform over the range, or the bit is
/// underline and the range touches a link, the change is run-wise and the link repair
/// follows.  Returns true when it was run-wise.
bool ApplyStyleBit(RichText& text, core::Document& doc, int n, int from, int to, StyleBit bit, bool on);

enum class LinkRepair { ColourOnly, ColourAndUnderline };
/// Every link of area n that starts inside [from, to) shows again in the page's link colour,
/// and underlined unless ColourOnly, over its whole range.
void RepairLinks(RichText& text, const core::Document& doc, int n, int from, int to, LinkRepair how);

/// Colours [from, to); the links starting inside it keep the link colour.
void ApplyColour(RichText& text, const core::Document& doc, int n, int from, int to, core::Color colour);

/// What the font dialog hands back.
struct FontApply {
  std::string Name;
  bool KeepAttributes = false;  ///< "Keep existing attributes."
  uint8_t Style = 0;            ///< StyleBit values of its four check boxes
};
/// Applies the font name to [from, to), and unless KeepAttributes sets the four style bits as
/// chosen; the name enters the used-font table; a non-empty range gets the link repair.
void ApplyFont(RichText& text, core::Document& doc, int n, int from, int to, const FontApply& font);
/// The typing attribute after a font choice with nothing selected.
CharFormat FontTypingFormat(CharFormat current, const FontApply& font);

/// Gives [from, to) the point size of size-table row `row`.
void ApplySizeRow(RichText& text, int from, int to, int row);

// ---- paragraphs ----------------------------------------------------------------------------

/// The left indent after Indent (+20) or Un-indent (-20): never below 0.
int IndentAfter(int indent, int delta);
/// Bullet on or off for the paragraphs of [from, to] (the caret's paragraph when empty).
void SetBullet(RichText& text, int from, int to, bool on);
/// The alignment of the paragraphs of [from, to].
void SetAlignment(RichText& text, int from, int to, uint8_t alignment);
/// Indent or un-indent the paragraphs of [from, to] by `delta` points.
void ChangeIndent(RichText& text, int from, int to, int delta);

/// Numbering style k (0..4) at the caret of a numbered list: the paragraph record of area n
/// holding the caret (appended when there is none) gets style 90 + k, the caret's paragraph
/// the numbering 90 + k, and the record then covers the run of paragraphs around the caret
/// that have that numbering.  A full record table leaves the records as they are and fails.
core::Status ApplyNumberingStyle(RichText& text, core::Document& doc, int n, int caret, int k);
/// The drop-down's index at the caret: the style of area n's record there, 90 when none.
int NumberingStyleIndexAt(const core::Document& doc, int n, int caret);

// ---- case, translation, insertions --------------------------------------------------------

enum class TextCase { Upper, Lower };
/// A cp1252 character in upper or lower case (accented letters too).
char ChangeCharCase(char c, TextCase to);
/// Changes the case of [from, to), every character keeping its format.
void ChangeCase(RichText& text, int from, int to, TextCase to_);

/// "Translate to '&nnn;'": each character replaced by its entity-table text.
std::string TranslateToEntities(std::string_view selected, const EntityTable& entities);

/// The inserted texts: " " + text + " ".
std::string SpacedInsertion(std::string_view text);
/// The document's file name with extension ".htm" (without its folder), " Untitled.htm "
/// when the document has no name, spaced.
std::string FileNameInsertion(std::string_view documentFileName);
/// " Created using " + the About item's hint.
std::string CreatedUsingInsertion(std::string_view aboutHint);
/// The hint of the main window's About item.
std::string AboutHint();

/// The caption of the print job: "part of page titled : " + caption + " [" + file name + "]".
std::string PrintTitle(std::string_view designCaption, std::string_view documentFileName);

// ---- custom HTML ---------------------------------------------------------------------------

struct TagPair {
  std::string Open;
  std::string Close;
  bool operator==(const TagPair&) const = default;
};
TagPair StyleTags(StyleBit bit);
TagPair AlignmentTags(uint8_t alignment);
/// "<FONT COLOR=\"#RRGGBB\">" (red first) and "</FONT>".
TagPair ColourTags(core::Color colour);
TagPair FontFaceTags(std::string_view name);
/// "<FONT SIZE=\"n\">" with the HTML size of size-table row `row`.
TagPair SizeTags(int row);

/// The text with the pair around the selection, and the selection of the same text again.
struct TagEdit {
  std::string Text;
  Selection Selected;
  bool operator==(const TagEdit&) const = default;
};
TagEdit InsertTags(std::string_view text, Selection selection, const TagPair& tags);

/// Enter in a custom HTML area: "<BR>" with Shift, "<P>" with Ctrl, nothing otherwise.
std::string_view EnterTag(bool shift, bool ctrl);

// ---- status line ---------------------------------------------------------------------------

/// "Links to : " + the URL of the link under the caret (its text up to the first "|"), or
/// the text length followed by " byte(s).".
std::string EditorStatusText(const core::Document& doc, int n, int textLength, const Selection& selection);
/// The link of area n under the caret (at the caret without a selection, at its start + 1
/// with one), 0 when none.
int LinkUnderCaret(const core::Document& doc, int n, const Selection& selection);

/// The fit line: "fits" or "n lines cut" ("1 line cut").
std::string FitText(int cutLines);

}  // namespace corvina::text

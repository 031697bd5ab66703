#pragma once
/// The bookkeeping of one use of the text editor on one area: what is copied aside when it
/// opens and comes back on Cancel, how link and paragraph-record positions follow each edit,
/// the detaching of an area's records while an import is previewed, and what OK stores.

#include <string>
#include <vector>

#include "core/Area.h"
#include "core/Result.h"
#include "text/RichText.h"

namespace corvina::core {
class Document;
}

namespace corvina::text {

/// `Links`, `ParaInfo` (with their counts) and the area's `BackColor` as they were.
struct EditorSnapshot {
  std::vector<core::link_type> Links;
  std::vector<core::parainfo_type> ParaInfo;
  core::Color BackColor = 0;
  bool operator==(const EditorSnapshot&) const = default;
};
EditorSnapshot TakeSnapshot(const core::Document& doc, int n);
/// Puts the link and paragraph tables and area n's background back as they were copied.
void RestoreSnapshot(core::Document& doc, int n, const EditorSnapshot& snapshot);

/// One change of the text, as the edit tracking sees it (model positions).
struct TextEdit {
  int LengthBefore = 0;       ///< L0
  int LengthAfter = 0;        ///< L1
  int Caret = 0;              ///< p: the caret after the change
  int SelectionLength = 0;    ///< s: the selection length after the change
  int CaretBefore = 0;        ///< q: the caret at the selection change before the last one
};

/// Edit tracking for a rich-text area n: link bounds (and in numbered lists the paragraph
/// records, new ones with style 90 + `styleIndex`) follow a drag, a deletion or an insertion.
/// Nothing happens when the lengths are equal and nothing was dragged.
void TrackEdit(core::Document& doc, int n, const TextEdit& edit, bool numberedList, int styleIndex);

/// The double-space rule: with nothing selected and the two characters before `caret` both
/// blanks, the position of the one just before the caret (to delete); -1 otherwise.
int SecondBlankToDelete(std::string_view text, int caret);

/// The import detaches this area's links and paragraph records (area number 255) so the
/// imported text replaces them; Drop removes the detached ones once the import is taken.
inline constexpr uint8_t kDetachedArea = 255;
void DetachRecords(core::Document& doc, int n);
void DropDetachedRecords(core::Document& doc);

/// What OK stores for area n.
struct EditorResult {
  RichText Text;               ///< the editor's content (custom HTML: its plain text)
  bool Transparent = false;    ///< `XparBG`
  bool Clip = false;           ///< the hidden `clip` check box
};
/// OK: a rich-text area's empty lines get a blank and the text ends in one (link and record
/// positions move with the text), every font name used enters the used-font table, the
/// payload becomes the RTF (custom HTML: the plain source as typed), the flags are stored,
/// FormatStale is set and the document marked changed.  Returns the stored text.
RichText CommitEditor(core::Document& doc, int n, EditorResult result);

/// The text area's plain source for a custom HTML area (its payload, read as RTF when it is).
std::string CustomHtmlSource(const core::Document& doc, int n);

/// "This area contains special effects ..." applies: the area's effect code is above 1.
bool TransparencyRefused(const core::area& a);
inline constexpr std::string_view kTransparencyRefused =
    "This area contains special effects (border/shadow etc.) and \nso it can't be transparent.";
inline constexpr std::string_view kTransparencyRefusedTitle = "Note !";

inline constexpr std::string_view kCancelQuestion =
    "Exit Confirmation\r\nAre you sure you want to discard changes to this area? ";

inline constexpr std::string_view kLinkClipboardTitle = "Corvina : Cannot place link in clipboard.";
inline constexpr std::string_view kCutLinkQuestion =
    "When text containing a link is cut, the link itself is lost.\n\rAre you sure you want to cut this text?";
inline constexpr std::string_view kCopyLinkQuestion =
    "When text containing a link is copied to clipboard, the link itself is lost.\n\rAre you sure you want to copy "
    "this text into the clipboard?";

inline constexpr std::string_view kNoProjectText =
    "No project has been opened.\rYou must create a project for the indexer to pick the files from.";
inline constexpr std::string_view kNoProjectTitle = "Cannot create Index list.";

}  // namespace corvina::text

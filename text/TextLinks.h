#pragma once
/// Links put on text in the editor: what the link dialog opens with, what its answer does to
/// the text and the link table, and finding text with or without linking each occurrence.
/// Positions are model positions (CR LF counting two); a link covers 1-based position x when
/// start < x <= end.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "text/EditorRules.h"
#include "text/RichText.h"

namespace corvina::core {
class Document;
}

namespace corvina::text {

/// What the link dialog opens with for the selection.
struct LinkPrompt {
  int Link = 0;             ///< the link at the caret, 0 when none
  Selection Selected;       ///< the selection, extended over that link
  std::string Url, EventCode, Target;
  std::vector<std::string> Urls;  ///< every URL of the document once, sorted
  bool operator==(const LinkPrompt&) const = default;
};
LinkPrompt PrepareLink(const core::Document& doc, int n, Selection selection);

/// The URL part of every link, sorted, repeats removed.
std::vector<std::string> DocumentUrls(const core::Document& doc);

/// URL|event code|target, cut to 255 characters.
std::string JoinLinkText(std::string_view url, std::string_view eventCode, std::string_view target);

/// OK of the link dialog: a link of area n covering the selection's end starts there from now
/// on; `link` (0: a new record keeping the selection's look) gets the text and the selection's
/// bounds, and the selection shows as a link.  A full link table refuses and changes nothing.
core::Result<int> ApplyLink(RichText& text, core::Document& doc, int n, int link, Selection selection,
                            std::string_view linkText);
/// "Clear Link": the selection gets back the look it had before `link`, which is removed.
void ClearLink(RichText& text, core::Document& doc, int link, Selection selection);

struct FindOptions {
  bool MatchCase = false;
  bool WholeWord = false;
  bool Down = true;
  bool operator==(const FindOptions&) const = default;
};
/// Down: the first match from the selection's end; up: the last match that starts before the
/// selection's start.  Nothing when there is none or `what` is empty.
std::optional<Selection> FindText(std::string_view text, std::string_view what, Selection selection,
                                  const FindOptions& options);
/// Every match from `from` on, searching down, none overlapping the one before.
std::vector<Selection> Occurrences(std::string_view text, std::string_view what, int from, const FindOptions& options);

/// Find and Link over the occurrences (only the first unless `all`): with `clear` the link on
/// each is removed, else each becomes a link to `url` alone.  Returns how many were handled;
/// a full link table stops there with its error.
core::Result<int> LinkOccurrences(RichText& text, core::Document& doc, int n, const std::vector<Selection>& found,
                                  std::string_view url, bool clear, bool all);

}  // namespace corvina::text

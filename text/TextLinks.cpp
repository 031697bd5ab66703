/*
 * Keeps the editor's text and the document's link table in step: a link is a numbered record with
 * bounds in an area, and the text under it carries a link's look. ApplyLink and ClearLink change
 * both sides together, the old look being kept in the record so that it can come back.
 * LinkOccurrences runs one of them over a list of matches such as Occurrences builds from repeated
 * FindText calls.
 */
#include "text/TextLinks.h"

#include <algorithm>

#include "core/Document.h"
#include "core/Strings.h"
#include "text/LinkLook.h"

namespace corvina::text {

namespace {

constexpr size_t kMaxLinkText = 255;

unsigned char Lower(unsigned char c) { return static_cast<unsigned char>(ChangeCharCase(static_cast<char>(c), TextCase::Lower)); }

// A byte counts as a letter when changing its case alters it, so signs and letters without a case
// pair end a word.
bool IsWordChar(unsigned char c) {
  if (c >= '0' && c <= '9') return true;
  if (c == '_') return true;
  if (Lower(c) != c) return true;  // a letter with an upper-case form
  return ChangeCharCase(static_cast<char>(c), TextCase::Upper) != static_cast<char>(c);
}

bool MatchesAt(std::string_view text, std::string_view what, size_t at, const FindOptions& o) {
  if (at + what.size() > text.size()) return false;
  for (size_t i = 0; i < what.size(); ++i) {
    unsigned char a = static_cast<unsigned char>(text[at + i]);
    unsigned char b = static_cast<unsigned char>(what[i]);
    if (!o.MatchCase) {
      a = Lower(a);
      b = Lower(b);
    }
    if (a != b) return false;
  }
  // The text's ends count as word ends: cat is found in "a cat." at 2, but not in "cats", where an
  // s follows.
  if (!o.WholeWord) return true;
  const bool before = at > 0 && IsWordChar(static_cast<unsigned char>(text[at - 1]));
  const size_t end = at + what.size();
  const bool after = end < text.size() && IsWordChar(static_cast<unsigned char>(text[end]));
  return !before && !after;
}

Selection Sel(size_t at, size_t length) { return {static_cast<int>(at), static_cast<int>(length)}; }

}  // namespace

std::vector<std::string> DocumentUrls(const core::Document& doc) {
  std::vector<std::string> urls;
  for (int i = 1; i <= doc.LinkCount(); ++i) urls.push_back(core::BarField(doc.Link(i).Text, 1));
  // Sorting comes first because unique drops equal neighbours only.
  std::sort(urls.begin(), urls.end());
  urls.erase(std::unique(urls.begin(), urls.end()), urls.end());
  return urls;
}

LinkPrompt PrepareLink(const core::Document& doc, int n, Selection selection) {
  LinkPrompt prompt;
  prompt.Urls = DocumentUrls(doc);
  prompt.Selected = selection;
  prompt.Link = LinkUnderCaret(doc, n, selection);
  if (prompt.Link == 0) return prompt;
  const core::link_type& link = doc.Link(prompt.Link);
  prompt.Selected.Start = link.Start;
  // A caret at 15 without selection, inside a link from 10 to 20, opens the dialog with start 10
  // and length max(0, 10) = 10.
  prompt.Selected.Length = std::max(selection.Length, link.End - link.Start);
  prompt.Url = core::BarField(link.Text, 1);
  prompt.EventCode = core::BarField(link.Text, 2);
  const std::string target = core::BarField(link.Text, 3);
  if (!core::Trim(target).empty()) prompt.Target = target;
  return prompt;
}

std::string JoinLinkText(std::string_view url, std::string_view eventCode, std::string_view target) {
  std::string joined = std::string(url) + "|" + std::string(eventCode) + "|" + std::string(target);
  // The cut takes the end, so the target is lost first and the URL last.
  if (joined.size() > kMaxLinkText) joined.resize(kMaxLinkText);
  return joined;
}

core::Result<int> ApplyLink(RichText& text, core::Document& doc, int n, int link, Selection selection,
                            std::string_view linkText) {
  core::link_type record;
  if (link == 0) {
    // The look is read before ShowAsLink changes it, and the first character speaks for the whole
    // selection; at the end of the text there is none to read.
    if (selection.Start < text.Length()) {
      record.PrevStyle = text.Format(selection.Start).Style;
      record.PrevColor = text.Format(selection.Start).TextColor;
    }
    record.Area = static_cast<uint8_t>(n);
    auto added = doc.AppendLink(record);
    // Returning here, before the text or another link is touched, leaves a refusal without effect.
    if (!added) return added.error();
    link = *added;
  }
  // A link running on past the new one keeps only its part after it; one left with nothing
  // would be an empty anchor on the page and goes.
  if (const int after = doc.FindLink(n, selection.End()); after != 0 && after != link) {
    // With the new link at 3 to 8, a link from 5 to 12 shrinks to 8 to 12, while one from 5 to 8
    // would be empty.
    core::link_type moved = doc.Link(after);
    moved.Start = selection.End();
    if (moved.Start < moved.End) {
      doc.SetLink(after, moved);
    } else {
      doc.RemoveLink(after);
      // Records behind the removed one move down a number, so the number used below and returned
      // has to follow.
      if (after < link) --link;
    }
  }
  record = doc.Link(link);
  record.Text = std::string(linkText.substr(0, kMaxLinkText));
  record.Area = static_cast<uint8_t>(n);
  record.Start = selection.Start;
  record.End = selection.End();
  doc.SetLink(link, record);
  ShowAsLink(text, selection.Start, selection.End(), doc.Page().LinkColor);
  return link;
}

void ClearLink(RichText& text, core::Document& doc, int link, Selection selection) {
  if (link < 1 || link > doc.LinkCount()) return;
  const core::link_type record = doc.Link(link);
  RestoreLinkLook(text, selection.Start, selection.End(), record.PrevStyle, record.PrevColor);
  doc.RemoveLink(link);
}

std::optional<Selection> FindText(std::string_view text, std::string_view what, Selection selection,
                                  const FindOptions& options) {
  if (what.empty() || what.size() > text.size()) return std::nullopt;
  if (options.Down) {
    for (size_t at = static_cast<size_t>(std::max(0, selection.End())); at + what.size() <= text.size(); ++at)
      if (MatchesAt(text, what, at, options)) return Sel(at, what.size());
    return std::nullopt;
  }
  const size_t before = static_cast<size_t>(std::clamp(selection.Start, 0, static_cast<int>(text.size())));
  // Searching up starts one position before the selection, so repeating it from a match moves on.
  for (size_t at = before; at-- > 0;)
    if (MatchesAt(text, what, at, options)) return Sel(at, what.size());
  return std::nullopt;
}

std::vector<Selection> Occurrences(std::string_view text, std::string_view what, int from, const FindOptions& options) {
  std::vector<Selection> found;
  FindOptions down = options;
  down.Down = true;
  Selection at{from, 0};
  // FindText finds nothing for an empty search text, so each match moves the start on and the loop
  // ends; aa in aaaa gives 0 and 2.
  while (auto next = FindText(text, what, at, down)) {
    found.push_back(*next);
    at = {next->End(), 0};
  }
  return found;
}

core::Result<int> LinkOccurrences(RichText& text, core::Document& doc, int n, const std::vector<Selection>& found,
                                  std::string_view url, bool clear, bool all) {
  int handled = 0;
  for (const Selection& occurrence : found) {
    // Link positions count from 1, so Start + 1 is the occurrence's first character.
    const int link = doc.FindLink(n, occurrence.Start + 1);
    if (clear) {
      if (link != 0) ClearLink(text, doc, link, occurrence);
    } else {
      auto applied = ApplyLink(text, doc, n, link, occurrence, url);
      if (!applied) return applied.error();
    }
    // With clear, an occurrence without a link counts as well.
    ++handled;
    if (!all) break;
  }
  return handled;
}

}  // namespace corvina::text

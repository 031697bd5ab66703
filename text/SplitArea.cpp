/*
 * Splits one text area into two and keeps its links and paragraph records on the right characters.
 * SplitRange settles which text moves, Slice copies it out, and SplitTextArea builds the new area,
 * shortens the old one, erases the moved text and renumbers the records through Follow. The range
 * given to SplitTextArea should come from SplitRange, since the records are shifted by its Start
 * and Length as they stand.
 */
#include "text/SplitArea.h"

#include <algorithm>

#include "core/Document.h"
#include "text/Rtf.h"

namespace corvina::text {

namespace {

bool Blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v'; });
}

// Links and paragraph records follow their text: inside the moved text to the new area,
// counted from its start; after it, m characters earlier.
template <class Record>
bool Follow(Record& r, int n, int fresh, Selection moved) {
  if (r.Area != n) return false;
  // With characters 10 to 20 moved, a record at 12 to 15 becomes 2 to 5 in the new area, and one
  // at 25 to 30 becomes 15 to 20 in the old.
  if (r.Start >= moved.Start && r.End <= moved.End()) {
    r.Area = static_cast<uint8_t>(fresh);
    r.Start -= moved.Start;
    r.End -= moved.Start;
    return true;
  }
  if (r.Start >= moved.End()) {
    r.Start -= moved.Length;
    r.End -= moved.Length;
    return true;
  }
  return false;
}

}  // namespace

std::optional<Selection> SplitRange(std::string_view text, Selection selection) {
  const int length = static_cast<int>(text.size());
  Selection moved = selection;
  moved.Start = std::clamp(moved.Start, 0, length);
  // A caret at 4 in a text of 10 characters moves 6; a selection running past the end is cut
  // there.
  moved.Length = selection.Length > 0 ? std::min(selection.Length, length - moved.Start) : length - moved.Start;
  if (moved.Length <= 0 || Blank(text.substr(static_cast<size_t>(moved.Start), static_cast<size_t>(moved.Length))))
    return std::nullopt;
  return moved;
}

RichText Slice(const RichText& text, int from, int to) {
  from = std::clamp(from, 0, text.Length());
  to = std::clamp(to, from, text.Length());
  RichText part = text;
  // The tail goes first so that from still counts from the start of the whole text.
  part.Erase(to, part.Length());
  part.Erase(0, from);
  // The slice may begin inside a paragraph, so its first paragraph takes the format of the one
  // that holds from.
  part.MutableParagraph(0) = text.Paragraph(text.ParagraphAt(from));
  return part;
}

core::Result<int> SplitTextArea(core::Document& doc, int n, RichText& text, Selection moved) {
  const core::area old = doc.Area(n);
  const int32_t newBottom = old.Top + (old.Bottom - old.Top) / 2;
  core::area fresh;
  fresh.Kind = old.Kind;
  fresh.SubKind = old.SubKind;
  fresh.KindFlag1 = old.KindFlag1;
  fresh.KindFlag2 = old.KindFlag2;
  fresh.EditLock = old.EditLock;
  fresh.Effects = old.Effects;
  fresh.BackColor = old.BackColor;
  fresh.Left = old.Left;
  fresh.Right = old.Right;
  fresh.Top = newBottom;
  // Both halves get the rounded-down height: 100 to 201 becomes 100 to 150 and 150 to 200.
  fresh.Bottom = newBottom + (newBottom - old.Top);
  const RichText part = Slice(text, moved.Start, moved.End());
  fresh.Payload = old.IsCustomHTML() ? part.Text() : WriteRtf(part);
  auto added = doc.AppendArea(fresh);
  // Nothing has been changed up to here, so a refused area leaves the old area, the text and the
  // records as they were.
  if (!added) return added.error();
  const int m = *added;
  doc.Runtime(m).FormatStale = true;
  doc.ModifyArea(n, [&](core::area& a) { a.Bottom = newBottom; }, core::ChangeGeometry);
  text.Erase(moved.Start, moved.End());
  for (int i = 1; i <= doc.LinkCount(); ++i) {
    core::link_type r = doc.Link(i);
    if (Follow(r, n, m, moved)) doc.SetLink(i, r);
  }
  for (int i = 1; i <= doc.ParaInfoCount(); ++i) {
    core::parainfo_type r = doc.ParaInfo(i);
    if (Follow(r, n, m, moved)) doc.SetParaInfo(i, r);
  }
  return m;
}

}  // namespace corvina::text

/*
 * Keeps a document's link ranges and paragraph records aligned with one area's text while it is
 * edited, then stores or undoes the result. The tables live in the document, are numbered from 1
 * and hold the records of different areas together, so the tracking code filters by area number.
 * TrackEdit picks drag, deletion or insertion handling from the text lengths before and after a
 * change. A snapshot taken beforehand lets RestoreSnapshot rebuild both tables, including records
 * that were detached or dropped meanwhile.
 */
#include "text/EditorSession.h"

#include <algorithm>

#include "core/Document.h"
#include "text/CharFormats.h"
#include "text/Rtf.h"

namespace corvina::text {

namespace {

// Hands `edit` a copy and writes it back only if it changed. Links are visited in ascending order,
// so the callback can read lower-numbered links in their updated state.
void ForEachLink(core::Document& doc, int n, const auto& edit) {
  for (int i = 1; i <= doc.LinkCount(); ++i) {
    if (doc.Link(i).Area != n) continue;
    core::link_type l = doc.Link(i);
    edit(l, i);
    if (!(l == doc.Link(i))) doc.SetLink(i, l);
  }
}

void RemoveBadRecords(core::Document& doc, int n) {
  // Runs backwards so that a removal does not shift the records still to be visited.
  for (int i = doc.ParaInfoCount(); i >= 1; --i) {
    const core::parainfo_type& r = doc.ParaInfo(i);
    if (r.Area == n && (r.Start < 0 || r.Start >= r.End)) doc.RemoveParaInfo(i);
  }
}

void TrackDrag(core::Document& doc, int n, const TextEdit& e) {
  const int s = e.SelectionLength;
  ForEachLink(doc, n, [&](core::link_type& l, int) {
    // A drag is treated as a cut at the old caret followed by a paste at the new one, so the
    // second pair of tests works on shifted values. With s = 3, old caret 10 and new caret 30, a
    // link at 20..25 becomes 17..22 and stays there, since neither bound exceeds 28.
    if (l.Start >= e.CaretBefore) l.Start -= s;
    if (l.End >= e.CaretBefore) l.End -= s;
    if (l.Start > e.Caret - s + 1) l.Start += s;
    if (l.End > e.Caret - s + 1) l.End += s;
  });
}

void TrackDeletion(core::Document& doc, int n, const TextEdit& e, bool numberedList) {
  const int d = e.LengthBefore - e.LengthAfter;
  const int p = e.Caret;
  if (numberedList) {
    int holder = 0;
    for (int i = 1; i <= doc.ParaInfoCount() && holder == 0; ++i) {
      const core::parainfo_type& r = doc.ParaInfo(i);
      if (r.Area == n && r.Start <= p && p < r.End) holder = i;
    }
    for (int i = 1; i <= doc.ParaInfoCount(); ++i) {
      core::parainfo_type r = doc.ParaInfo(i);
      if (r.Area != n) continue;
      if (i == holder) {
        r.End -= d;  // its start stays: the text before it did not move
      } else if (r.Start >= p) {
        r.Start -= d;
        r.End -= d;
      } else {
        continue;
      }
      doc.SetParaInfo(i, r);
    }
    // A holder whose text was deleted entirely now has its end at or before its start: 5..8 with 3
    // characters deleted at 5 becomes 5..5 and is removed.
    RemoveBadRecords(doc, n);
  }
  ForEachLink(doc, n, [&](core::link_type& l, int i) {
    // Bounds inside the deleted stretch collapse to the caret, later ones move left. With p = 10
    // and d = 4, 12 becomes 10 and 20 becomes 16.
    if (l.Start > p) l.Start = l.Start >= p + d ? l.Start - d : p;
    if (l.End >= p) l.End = l.End >= p + d ? l.End - d : p;
    if (i > 1) {
      const core::link_type& before = doc.Link(i - 1);
      // The previous link has already been adjusted, so a start that falls inside it is moved to
      // its new end.
      if (before.Area == n && before.Start < l.Start && l.Start < before.End) l.Start = before.End;
    }
  });
}

void TrackInsertion(core::Document& doc, int n, const TextEdit& e, bool numberedList, int styleIndex) {
  const int d = e.LengthAfter - e.LengthBefore;
  const int p = e.Caret;
  const int at = p - d;  // where the text went in
  if (numberedList) {
    int holder = 0;
    for (int i = 1; i <= doc.ParaInfoCount() && holder == 0; ++i) {
      const core::parainfo_type& r = doc.ParaInfo(i);
      // The end counts as inside here, unlike in a deletion, so typing directly behind a record
      // extends it. Where two records touch, the first one found takes the text.
      if (r.Area == n && r.Start <= at && at <= r.End) holder = i;
    }
    for (int i = 1; i <= doc.ParaInfoCount(); ++i) {
      core::parainfo_type r = doc.ParaInfo(i);
      if (r.Area != n) continue;
      if (i == holder) {
        // The record grows with what is typed inside it.
        r.End = std::max(r.End + d, p + 1);
      } else if (r.Start > at) {
        r.Start += d;
        r.End += d;
      } else {
        continue;
      }
      doc.SetParaInfo(i, r);
    }
    if (holder == 0) {
      // Clamping keeps the style within five consecutive values. The record is appended after the
      // loop, so the shift above does not touch it.
      const auto style = static_cast<uint8_t>(core::NumArabic + std::clamp(styleIndex, 0, 4));
      (void)doc.AppendParaInfo({static_cast<uint8_t>(n), p, p + e.SelectionLength + 1, style});
    }
  }
  ForEachLink(doc, n, [&](core::link_type& l, int) {
    // Text typed at a link's start stays outside it, while text typed at its end joins it. Two
    // characters turn 10..15 into 12..17 when typed at 10, and into 10..17 when typed at 15.
    if (l.Start >= at) l.Start += d;
    if (l.End >= at) l.End += d;
  });
}

}  // namespace

// Copies the tables whole, for all areas; only the background colour belongs to area n alone.
EditorSnapshot TakeSnapshot(const core::Document& doc, int n) {
  EditorSnapshot s;
  for (int i = 1; i <= doc.LinkCount(); ++i) s.Links.push_back(doc.Link(i));
  for (int i = 1; i <= doc.ParaInfoCount(); ++i) s.ParaInfo.push_back(doc.ParaInfo(i));
  s.BackColor = doc.Area(n).BackColor;
  return s;
}

void RestoreSnapshot(core::Document& doc, int n, const EditorSnapshot& snapshot) {
  // An unchanged document is left untouched. Otherwise both tables are emptied and refilled in
  // their copied order, which also reverts changes made to other areas' records since the
  // snapshot.
  if (TakeSnapshot(doc, n) == snapshot) return;
  while (doc.LinkCount() > 0) doc.RemoveLink(doc.LinkCount());
  for (const auto& l : snapshot.Links) (void)doc.AppendLink(l);
  while (doc.ParaInfoCount() > 0) doc.RemoveParaInfo(doc.ParaInfoCount());
  for (const auto& r : snapshot.ParaInfo) (void)doc.AppendParaInfo(r);
  if (doc.Area(n).BackColor != snapshot.BackColor)
    doc.ModifyArea(n, [&](core::area& a) { a.BackColor = snapshot.BackColor; }, core::ChangeColor);
}

void TrackEdit(core::Document& doc, int n, const TextEdit& edit, bool numberedList, int styleIndex) {
  if (edit.LengthAfter == edit.LengthBefore) {
    if (edit.Caret != edit.CaretBefore && edit.SelectionLength > 0) TrackDrag(doc, n, edit);
    return;
  }
  if (edit.LengthAfter < edit.LengthBefore)
    TrackDeletion(doc, n, edit, numberedList);
  else
    TrackInsertion(doc, n, edit, numberedList, styleIndex);
}

// The selection is not visible here, so the caller has to check that it is empty. For "a" plus two
// blanks and caret 3 the result is 2.
int SecondBlankToDelete(std::string_view text, int caret) {
  if (caret < 2 || caret > static_cast<int>(text.size())) return -1;
  if (text[static_cast<size_t>(caret - 1)] != ' ' || text[static_cast<size_t>(caret - 2)] != ' ') return -1;
  return caret - 1;
}

// Once renumbered, the records no longer match area n, so edit tracking passes over them.
void DetachRecords(core::Document& doc, int n) {
  for (int i = 1; i <= doc.LinkCount(); ++i) {
    if (doc.Link(i).Area != n) continue;
    core::link_type l = doc.Link(i);
    l.Area = kDetachedArea;
    doc.SetLink(i, l);
  }
  for (int i = 1; i <= doc.ParaInfoCount(); ++i) {
    if (doc.ParaInfo(i).Area != n) continue;
    core::parainfo_type r = doc.ParaInfo(i);
    r.Area = kDetachedArea;
    doc.SetParaInfo(i, r);
  }
}

void DropDetachedRecords(core::Document& doc) {
  for (int i = doc.LinkCount(); i >= 1; --i)
    if (doc.Link(i).Area == kDetachedArea) doc.RemoveLink(i);
  for (int i = doc.ParaInfoCount(); i >= 1; --i)
    if (doc.ParaInfo(i).Area == kDetachedArea) doc.RemoveParaInfo(i);
}

RichText CommitEditor(core::Document& doc, int n, EditorResult result) {
  const bool custom = doc.Area(n).IsCustomHTML();
  std::string payload;
  if (custom) {
    payload = result.Text.Text();
  } else {
    // Read before PrepareForStore changes the text; an empty text has no first character to take a
    // format from.
    const CharFormat emptyFormat = result.Text.Empty() ? CharFormat{} : result.Text.Format(0);
    PrepareForStore(result.Text, doc, n, emptyFormat);
    // Called for its effect on the font table; the returned index is not needed.
    for (int i = 0; i < result.Text.Length(); ++i) doc.UsedFontIndex(result.Text.Format(i).FontName, 0);
    payload = WriteRtf(result.Text);
  }
  // The stored payload is never empty: a single blank stands in.
  if (payload.empty()) payload.assign(1, ' ');
  doc.ModifyArea(
      n,
      [&](core::area& a) {
        a.Payload = std::move(payload);
        a.KindFlag1 = result.Transparent ? 1 : 0;
        a.KindFlag2 = result.Clip ? 1 : 0;
      },
      core::ChangePayload | core::ChangeFlags);
  doc.Runtime(n).FormatStale = true;
  // For rich text this is the prepared text, whose positions the adjusted links and records refer
  // to.
  return std::move(result.Text);
}

std::string CustomHtmlSource(const core::Document& doc, int n) {
  const std::string& payload = doc.Area(n).Payload;
  if (LooksLikeRtf(payload)) return LoadRichText(payload).Text();
  return payload;
}

bool TransparencyRefused(const core::area& a) { return a.EffectCodeValue() > 1; }

}  // namespace corvina::text

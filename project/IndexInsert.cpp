#include "project/IndexInsert.h"

#include <algorithm>

#include "core/Document.h"
#include "text/LinkLook.h"
#include "text/SizeTable.h"

namespace corvina::project {

namespace {

constexpr int kSmallestSizeRow = text::kSizeRows - 1;  // HTML size 1, 7 points
constexpr uint8_t kCentred = 2;
constexpr int kLineBreak = 2;  // CR LF

// The area's links at or after `pos` move by `length`; a link around `pos` grows.
void ShiftLinks(core::Document& doc, int n, int pos, int length) {
  for (int i = 1; i <= doc.LinkCount(); ++i) {
    core::link_type l = doc.Link(i);
    if (l.Area != n) continue;
    if (l.Start >= pos) {
      l.Start += length;
      l.End += length;
    } else if (l.End > pos) {
      l.End += length;
    } else {
      continue;
    }
    doc.SetLink(i, l);
  }
}

}  // namespace

IndexInsertion InsertProjectIndex(text::RichText& text, core::Document& doc, int n, text::Selection selection,
                                  const IndexText& index) {
  const int pos = selection.Start;
  const text::CharFormat format = text.Length() == 0 ? text::CharFormat{} : text.Format(std::max(0, std::min(pos, text.Length() - 1)));
  const int inserted = text.Insert(pos, index.text, format);
  ShiftLinks(doc, n, pos, inserted);
  IndexInsertion result;
  result.caret = pos + inserted;
  for (const auto& link : index.links) {
    const int start = pos + link.start, end = pos + link.end;
    const text::CharFormat before = text.Format(start);
    if (!doc.AddLink(n, start, end, link.url, "", "", before.Style, before.TextColor)) {
      ++result.linksLeftOut;
      continue;
    }
    text::ShowAsLink(text, start, end, doc.Page().LinkColor);
    ++result.linksAdded;
  }
  if (selection.Length == 0) {
    text::ApplySizeRow(text, pos, result.caret, kSmallestSizeRow);
    // The paragraph the index breaks out of keeps its alignment: only the index's own lines
    // are centred.
    const int firstLine = std::min(result.caret, pos + kLineBreak);
    text::SetAlignment(text, firstLine, result.caret, kCentred);
  }
  return result;
}

}  // namespace corvina::project

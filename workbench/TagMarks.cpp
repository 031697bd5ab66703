/*
 * Marks source lines from the bottom up, carrying along the first bracket found below, which
 * decides each line's trailing characters. Remark and MarkAll both go through MarkLine, which
 * stores a packed state with the line; Remark reads those states to learn what follows an edit and
 * where it may stop. ChangeWindow works apart from this and must be told of each edit, or its
 * equal head and tail no longer hold.
 */
#include "workbench/TagMarks.h"

#include <algorithm>

namespace corvina::workbench {
namespace {

Bracket FirstBracket(std::string_view line) {
  const size_t at = line.find_first_of("<>");
  if (at == std::string_view::npos) return Bracket::None;
  return line[at] == '<' ? Bracket::Open : Bracket::Close;
}

// The first bracket from line `index` on, read from the stored states where there are some.
Bracket FollowingFrom(MarkedLines& lines, size_t index) {
  for (size_t j = index; j < lines.Count(); ++j) {
    // A stored lead already sums up the rest of the text, so even a lead of None ends the search.
    if (const int state = lines.State(j); state >= 0) return StateLead(state);
    if (const Bracket b = FirstBracket(lines.Line(j)); b != Bracket::None) return b;
  }
  return Bracket::None;
}

// `following` goes in as the bracket after this line and comes out as the one after the line
// before it, so calls must run upwards.
void MarkLine(MarkedLines& lines, size_t index, Bracket& following) {
  const std::string text = lines.Line(index);
  const Bracket lead = LeadOf(text, following);
  lines.Apply(index, LineMarks(text, following), PackState(lead, following));
  following = lead;
}

}  // namespace

Bracket LeadOf(std::string_view line, Bracket following) {
  const Bracket own = FirstBracket(line);
  return own == Bracket::None ? following : own;
}

std::vector<MarkRun> LineMarks(std::string_view line, Bracket following) {
  std::vector<MarkRun> runs;
  Bracket next = following;
  // Runs grow backwards from the line's end: with nothing following, "a<b>" first yields tag [1,
  // 4), then text [0, 1), and the reversal restores their order.
  for (size_t i = line.size(); i-- > 0;) {
    Mark kind = Mark::Text;
    if (line[i] == '<') {
      kind = Mark::Tag;
      next = Bracket::Open;
    } else if (line[i] == '>') {
      kind = Mark::Tag;
      next = Bracket::Close;
    } else if (next == Bracket::Close) {
      kind = Mark::Tag;
    }
    if (!runs.empty() && runs.back().Kind == kind) {
      runs.back().Begin = i;
    } else {
      runs.push_back({i, i + 1, kind});
    }
  }
  std::reverse(runs.begin(), runs.end());
  return runs;
}

// Two bits each: lead Open with following Close packs to 1 + 8 = 9.
int PackState(Bracket lead, Bracket following) { return static_cast<int>(lead) | static_cast<int>(following) << 2; }
Bracket StateLead(int state) { return static_cast<Bracket>(state & 3); }
Bracket StateFollowing(int state) { return static_cast<Bracket>((state >> 2) & 3); }

LineSpan Remark(MarkedLines& lines, size_t first, size_t last) {
  const size_t count = lines.Count();
  if (count == 0) return {};
  last = std::min(last, count - 1);
  first = std::min(first, last);
  Bracket following = FollowingFrom(lines, last + 1);
  size_t i = last;
  for (;; --i) {
    if (i < first) {
      // An untouched line marked under the same following bracket would come out unchanged, and so
      // would those before it; a state of -1 cannot stop the walk.
      const int state = lines.State(i);
      if (state >= 0 && StateFollowing(state) == following) return {i + 1, last};
    }
    MarkLine(lines, i, following);
    if (i == 0) return {0, last};
  }
}

void MarkAll(MarkedLines& lines, const std::function<void(size_t)>& progress, size_t step) {
  Bracket following = Bracket::None;
  const size_t count = lines.Count();
  step = std::max<size_t>(step, 1);
  for (size_t done = 0; done < count; ++done) {
    MarkLine(lines, count - 1 - done, following);
    if (progress && (done + 1) % step == 0) progress(done + 1);
  }
  if (progress) progress(count);
}

void ChangeWindow::Reset(size_t length) {
  // Equal texts agree from either end all the way; the first edit cuts both back to it.
  m_length = length;
  m_head = length;
  m_tail = length;
}

void ChangeWindow::Forget(size_t length) {
  m_length = length;
  m_head = 0;
  m_tail = 0;
}

void ChangeWindow::Edited(size_t pos, size_t removed, size_t added) {
  pos = std::min(pos, m_length);
  removed = std::min(removed, m_length - pos);
  m_head = std::min(m_head, pos);
  // The tail is measured before the length changes: after Reset(10), Edited(4, 2, 3) leaves head
  // 4, tail 4 and length 11, so the window is [4, 7).
  m_tail = std::min(m_tail, m_length - pos - removed);
  m_length = m_length - removed + added;
}

bool ChangeWindow::Differs(size_t referenceLength, const std::function<bool(size_t, size_t)>& same) {
  // Equal lengths let the loops below use one index for both texts, from either end.
  if (m_length != referenceLength) return true;
  if (m_head + m_tail >= m_length) {
    Reset(m_length);
    return false;
  }
  const size_t end = m_length - m_tail;
  while (m_head < end && same(m_head, m_head)) ++m_head;
  if (m_head == end) {
    Reset(m_length);
    return false;
  }
  while (m_length - m_tail - 1 > m_head && same(m_length - m_tail - 1, m_length - m_tail - 1)) ++m_tail;
  return true;
}

}  // namespace corvina::workbench

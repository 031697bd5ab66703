#pragma once
/// The colour marks of page source, kept line by line so that an edit recolours only the lines
/// it can have changed.  A character is marked as tag when it is a "<" or when the first "<" or
/// ">" from it onwards is a ">" (the same test as InTag); every other character is text.  A
/// line's marks therefore depend on its own characters and on the first bracket after it, so a
/// change can only reach back to the lines before it that hold no bracket of their own.
/// Also here: the window in which the edited text may differ from the reference text, so the
/// modified check compares only what an edit touched.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvina::workbench {

enum class Mark : uint8_t { Text, Tag };

/// The first bracket at or after a point: none, "<" or ">".
enum class Bracket : uint8_t { None, Open, Close };

/// A stretch [Begin, End) of one line with one mark.
struct MarkRun {
  size_t Begin = 0;
  size_t End = 0;
  Mark Kind = Mark::Text;
  bool operator==(const MarkRun&) const = default;
};

/// The first bracket of `line`, or `following` when it has none.
Bracket LeadOf(std::string_view line, Bracket following);
/// The marks of `line` when `following` is the first bracket after its end; the runs cover the
/// line without gaps (none for an empty line).
std::vector<MarkRun> LineMarks(std::string_view line, Bracket following);

/// What a line's stored state records: its own lead and the bracket that followed it when it
/// was marked.  Packed into one small non-negative number; -1 stands for "never marked".
int PackState(Bracket lead, Bracket following);
Bracket StateLead(int state);
Bracket StateFollowing(int state);

/// The lines of a text as the marking reads and writes them.
class MarkedLines {
 public:
  virtual ~MarkedLines() = default;
  virtual size_t Count() const = 0;
  /// The line's characters without its line break (characters outside Latin-1 may be any
  /// non-bracket byte).
  virtual std::string Line(size_t index) = 0;
  virtual int State(size_t index) = 0;
  virtual void Apply(size_t index, const std::vector<MarkRun>& runs, int state) = 0;
};

/// The lines [First, Last] that were marked again.
struct LineSpan {
  size_t First = 0;
  size_t Last = 0;
  bool operator==(const LineSpan&) const = default;
};

/// Marks the lines an edit touched, [first, last], again, and then the lines before them for as
/// long as the bracket that follows them has changed.  Nothing when there are no lines.
LineSpan Remark(MarkedLines& lines, size_t first, size_t last);
/// Marks every line, from the last to the first (a line's marks need the line after it);
/// `progress` is told how many lines are done after every `step` lines.
void MarkAll(MarkedLines& lines, const std::function<void(size_t done)>& progress = {}, size_t step = 4096);

/// The stretch in which the edited text may differ from the reference text: they agree on
/// their first `head` and on their last `tail` characters.
class ChangeWindow {
 public:
  /// The texts are equal (both `length` long).
  void Reset(size_t length);
  /// Nothing is known of the texts but that the edited one is `length` long.
  void Forget(size_t length);
  /// An edit at `pos` removed `removed` characters and added `added`.
  void Edited(size_t pos, size_t removed, size_t added);
  /// True when the texts differ; `same(i, j)` compares character i of the text with character j
  /// of the reference.  Only the window is compared, and it shrinks to what still differs.
  bool Differs(size_t referenceLength, const std::function<bool(size_t, size_t)>& same);
  size_t Length() const { return m_length; }

 private:
  size_t m_length = 0;
  size_t m_head = 0;
  size_t m_tail = 0;
};

}  // namespace corvina::workbench

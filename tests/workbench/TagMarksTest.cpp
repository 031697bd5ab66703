// Line-by-line colour marks: the marks after any edit, remarked from the touched lines only, are
// the marks of the whole text worked out afresh (and InTag's answer for every character); the
// change window tells a modified text from an unmodified one like a full comparison does.
#include <gtest/gtest.h>

#include <random>

#include "workbench/TagMarks.h"
#include "workbench/TagRules.h"

namespace corvina::workbench {
namespace {

// A text with n line breaks gives n + 1 lines, so an empty text is one empty line and a text
// ending in a break has an empty last line. LineOf counts the same way, which keeps its results
// valid as indexes here.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1) lines.push_back(text.substr(start, at - start));
  lines.push_back(text.substr(start));
  return lines;
}

size_t LineOf(const std::string& text, size_t pos) {
  return static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(pos), '\n'));
}

// Lines held the way an editor holds them: an edit keeps the states of the lines it did not
// touch and leaves stale states on the lines it did.
struct Lines final : MarkedLines {
  std::string text;
  std::vector<std::string> lines;
  // One packed state per line. It starts at -1, which is no packed state, as those are zero or
  // more.
  std::vector<int> states;
  std::vector<std::vector<MarkRun>> runs;
  // Counts the Apply calls. Edit sets it to zero first, so afterwards it tells how many lines that
  // one edit remarked.
  size_t applied = 0;

  // Members are set in the order they are declared, so text must stay the first: lines is split
  // from it, and the other two take their size from lines.
  explicit Lines(std::string t) : text(std::move(t)), lines(Split(text)), states(lines.size(), -1), runs(lines.size()) {}
  size_t Count() const override { return lines.size(); }
  std::string Line(size_t i) override { return lines[i]; }
  int State(size_t i) override { return states[i]; }
  void Apply(size_t i, const std::vector<MarkRun>& r, int s) override {
    runs[i] = r;
    states[i] = s;
    ++applied;
  }

  // Replaces [pos, pos+removed) by `added` and remarks the touched lines.
  LineSpan Edit(size_t pos, size_t removed, const std::string& added) {
    const size_t first = LineOf(text, pos);
    // Has to be worked out before the replace, because it is a line number in the old text. The
    // first line needs no such care, since nothing before the position changes.
    const size_t oldLast = LineOf(text, pos + removed);
    const int stale = states[first];
    text.replace(pos, removed, added);
    const size_t newLast = LineOf(text, pos + added.size());
    std::vector<std::string> fresh = Split(text);
    std::vector<int> keptStates(states.begin(), states.begin() + static_cast<long>(first));
    std::vector<std::vector<MarkRun>> keptRuns(runs.begin(), runs.begin() + static_cast<long>(first));
    // Touched lines get empty runs and the old state of the first of them. Deleting the break at
    // 45 in kPage gives first 3, oldLast 4 and newLast 3, so two old entries become one and the
    // old lines from 5 on follow it.
    for (size_t i = first; i <= newLast; ++i) {
      keptStates.push_back(stale);
      keptRuns.push_back({});
    }
    keptStates.insert(keptStates.end(), states.begin() + static_cast<long>(oldLast) + 1, states.end());
    keptRuns.insert(keptRuns.end(), runs.begin() + static_cast<long>(oldLast) + 1, runs.end());
    lines = std::move(fresh);
    states = std::move(keptStates);
    runs = std::move(keptRuns);
    applied = 0;
    return Remark(*this, first, newLast);
  }

  // The mark of every character, line breaks left out.
  std::string Marks() const {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
      // Starts as question marks, so a character that no run covers shows up as a difference from
      // ExpectedMarks.
      std::string line(lines[i].size(), '?');
      for (const MarkRun& r : runs[i])
        for (size_t k = r.Begin; k < r.End; ++k) line[k] = r.Kind == Mark::Tag ? 'T' : 't';
      out += line;
    }
    return out;
  }
};

// The slow reference for Lines::Marks: it asks InTag about every character and skips the breaks in
// the same way.
std::string ExpectedMarks(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] != '\n') out += InTag(text, i) ? 'T' : 't';
  return out;
}

// The second argument is the next bracket after the line, which decides the characters behind the
// line's own last bracket. "ab" is all tag before a closing bracket and all text before an opening
// one. Runs are half open, so the tag in "a<B>c" is 1 to 4.
TEST(WorkbenchMarks, LineMarksFollowTheNextBracket) {
  EXPECT_EQ(LineMarks("a<B>c", Bracket::None),
            (std::vector<MarkRun>{{0, 1, Mark::Text}, {1, 4, Mark::Tag}, {4, 5, Mark::Text}}));
  EXPECT_EQ(LineMarks("ab", Bracket::Close), (std::vector<MarkRun>{{0, 2, Mark::Tag}}));
  EXPECT_EQ(LineMarks("ab", Bracket::Open), (std::vector<MarkRun>{{0, 2, Mark::Text}}));
  EXPECT_EQ(LineMarks("x<y", Bracket::Close), (std::vector<MarkRun>{{0, 1, Mark::Text}, {1, 3, Mark::Tag}}));
  EXPECT_TRUE(LineMarks("", Bracket::Close).empty());
  // The lead is the line's own first bracket, or the following one passed through when the line
  // has none.
  EXPECT_EQ(LeadOf("ab", Bracket::Close), Bracket::Close);
  EXPECT_EQ(LeadOf("a>b<", Bracket::Open), Bracket::Close);
}

TEST(WorkbenchMarks, StatesPackBothBrackets) {
  for (Bracket lead : {Bracket::None, Bracket::Open, Bracket::Close})
    for (Bracket following : {Bracket::None, Bracket::Open, Bracket::Close}) {
      const int state = PackState(lead, following);
      EXPECT_GE(state, 0);
      EXPECT_EQ(StateLead(state), lead);
      EXPECT_EQ(StateFollowing(state), following);
    }
}

struct EditCase {
  const char* name;
  const char* text;
  size_t pos;
  size_t removed;
  const char* added;
  size_t maxLinesRemarked;  // how far the remarking may reach
};

class RemarkTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(RemarkTest, MatchesAFullMarking) {
  const EditCase& c = GetParam();
  Lines lines(c.text);
  MarkAll(lines);
  ASSERT_EQ(lines.Marks(), ExpectedMarks(lines.text));
  const std::string before = lines.text;
  const std::string removed = lines.text.substr(c.pos, c.removed);
  const LineSpan span = lines.Edit(c.pos, c.removed, c.added);
  EXPECT_EQ(lines.Marks(), ExpectedMarks(lines.text)) << lines.text;
  Lines full(lines.text);
  MarkAll(full);
  // The runs and states are compared with a fresh marking as well, because a wrong state may leave
  // today's marks right and spoil only a later edit.
  EXPECT_EQ(lines.runs, full.runs);
  EXPECT_EQ(lines.states, full.states);
  EXPECT_LE(lines.applied, c.maxLinesRemarked);
  EXPECT_EQ(span.Last - span.First + 1, lines.applied);
  // Taking the edit back (as undo does) restores the marks too.
  lines.Edit(c.pos, std::string(c.added).size(), removed);
  EXPECT_EQ(lines.text, before);
  EXPECT_EQ(lines.Marks(), ExpectedMarks(before));
}

// EditCase keeps bare pointers, so the page needs static storage to outlive the parameters made
// from it.
const std::string kPage =
    "<HTML>\n<BODY>\n<P>Some text here\nand more text\nstill text</P>\n<TABLE BORDER=1\nWIDTH=20>\n<TR><TD>cell</TD></TR>\n</TABLE>\n</BODY>\n</HTML>";

// Positions count from the start of the text. In kPage, 36 lies in "and more text": a closing
// bracket there turns the text back to the end of the P tag into tag, which reaches the line
// above. 85 is the bracket that closes TABLE one line below its opening, so both lines turn to
// text. In the stray close case 18 is the end of the text, and all four lines change.
INSTANTIATE_TEST_SUITE_P(
    Workbench, RemarkTest,
    ::testing::Values(EditCase{"TypingInsideATag", kPage.c_str(), 10, 0, "X", 1},
                      EditCase{"TypingInText", kPage.c_str(), 18, 0, "abc", 1},
                      EditCase{"ClosingATagReachesBackOverTextLines", kPage.c_str(), 36, 0, ">", 3},
                      EditCase{"OpeningATagInText", kPage.c_str(), 30, 0, "<", 2},
                      EditCase{"DeletingAnOpeningBracket", kPage.c_str(), 14, 1, "", 2},
                      EditCase{"DeletingAClosingBracketOfATagOverTwoLines", kPage.c_str(), 85, 1, "", 3},
                      EditCase{"PastingABlockWithTags", kPage.c_str(), 33, 0, "x<B>bold</B>\n<I>it\nal</I>y", 4},
                      EditCase{"PastingAnUnclosedTag", kPage.c_str(), 33, 0, "<FONT\nCOLOR=red\n", 4},
                      EditCase{"JoiningTwoLines", kPage.c_str(), 45, 1, "", 3},
                      EditCase{"BreakingALine", kPage.c_str(), 22, 0, "\n", 2},
                      EditCase{"ReplacingASelectionAcrossTags", kPage.c_str(), 12, 20, "q", 2},
                      EditCase{"StrayCloseInPlainText", "one\ntwo\nthree\nfour", 18, 0, ">", 4},
                      EditCase{"EverythingDeleted", "<A>\nb\n<C>", 0, 9, "", 1},
                      EditCase{"IntoAnEmptyText", "", 0, 0, "<P>a\nb</P>", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorkbenchMarks, RandomEditsKeepTheMarksExact) {
  // The fixed seed repeats the same edits on each run. The text carries over from round to round,
  // so a state left wrong by one edit can still surface in a later one.
  std::mt19937 random(7);
  const std::string alphabet = "ab <>\n/";
  Lines lines("<P>start</P>\ntext\n<B>x</B>");
  MarkAll(lines);
  for (int round = 0; round < 2000; ++round) {
    const size_t pos = random() % (lines.text.size() + 1);
    // Capped so that the removal never runs past the end; a position at the very end makes the
    // edit an append.
    const size_t removed = std::min<size_t>(random() % 4, lines.text.size() - pos);
    std::string added;
    for (size_t n = random() % 5; n > 0; --n) added += alphabet[random() % alphabet.size()];
    lines.Edit(pos, removed, added);
    ASSERT_EQ(lines.Marks(), ExpectedMarks(lines.text)) << "round " << round << ": " << lines.text;
  }
}

TEST(WorkbenchMarks, MarkAllReportsProgressToTheEnd) {
  Lines lines("a\nb\nc\nd\ne");
  std::vector<size_t> told;
  // With a step of 2 over five lines the last report is 5, the line count, although it is no
  // multiple of the step.
  MarkAll(lines, [&](size_t done) { told.push_back(done); }, 2);
  EXPECT_EQ(told, (std::vector<size_t>{2, 4, 5}));
}

// ---- the change window ----------------------------------------------------------------------

TEST(WorkbenchChangeWindow, TellsModifiedLikeAFullComparison) {
  std::mt19937 random(11);
  const std::string reference = "<P>abc</P>\nxyz";
  std::string text = reference;
  ChangeWindow window;
  window.Reset(text.size());
  size_t compared = 0;
  for (int round = 0; round < 3000; ++round) {
    const size_t pos = random() % (text.size() + 1);
    const size_t removed = std::min<size_t>(random() % 3, text.size() - pos);
    std::string added;
    for (size_t n = random() % 3; n > 0; --n) added += "ab<"[random() % 3];
    // Now and then put back what the reference holds there, so the texts meet again.
    if (round % 3 == 0 && text.size() == reference.size() && pos < text.size()) {
      // Swapping one character for one keeps the lengths equal, so the answer has to come from
      // comparing characters.
      added = reference.substr(pos, 1);
      text.replace(pos, 1, added);
      window.Edited(pos, 1, 1);
    } else {
      text.replace(pos, removed, added);
      window.Edited(pos, removed, added.size());
    }
    ASSERT_EQ(window.Length(), text.size());
    const bool differs = window.Differs(reference.size(), [&](size_t i, size_t j) {
      ++compared;
      return text[i] == reference[j];
    });
    ASSERT_EQ(differs, text != reference) << "round " << round << ": " << text;
  }
  // Makes sure the rounds were not all settled by the lengths alone.
  EXPECT_GT(compared, 0u);
}

TEST(WorkbenchChangeWindow, TypingAndTakingBackComparesOnlyTheEditedStretch) {
  ChangeWindow window;
  const size_t length = 1000000;
  window.Reset(length);
  size_t compared = 0;
  // Answers that everything matches, so no difference can end the comparison early and the count
  // shows the whole stretch read.
  auto same = [&](size_t, size_t) {
    ++compared;
    return true;
  };
  window.Edited(500000, 0, 1);
  EXPECT_TRUE(window.Differs(length, same));  // lengths differ: nothing read
  window.Edited(500000, 1, 0);
  // Taking the typed character out again leaves nothing to compare, so the answer comes without a
  // single read.
  EXPECT_FALSE(window.Differs(length, same));
  EXPECT_EQ(compared, 0u);
  window.Edited(10, 1, 1);
  window.Edited(20, 1, 1);
  EXPECT_FALSE(window.Differs(length, same));
  // The edits at 10 and 20 merge into one stretch with both ends included: 11 characters out of a
  // million.
  EXPECT_LE(compared, 11u);
}

}  // namespace
}  // namespace corvina::workbench

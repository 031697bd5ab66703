#pragma once
/// Spell checking of a text area's text: the words to check (custom HTML areas leave out what
/// stands inside tags), the walk from one unknown word to the next with Ignore, Ignore All and
/// Change, and the personal word list.  The checker itself is behind SpellChecker.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace corvina::text {

/// A dictionary: whether it knows a word, what it suggests, words added for this run.  Words
/// are cp1252.
class SpellChecker {
 public:
  virtual ~SpellChecker() = default;
  virtual bool Knows(std::string_view word) const = 0;
  virtual std::vector<std::string> Suggest(std::string_view word) const = 0;
  virtual void Accept(std::string_view word) = 0;
};

struct SpellWord {
  int Start = 0;
  int Length = 0;
  int End() const { return Start + Length; }
  bool operator==(const SpellWord&) const = default;
};

/// The words of the text: runs of letters with apostrophes between letters; runs holding a
/// digit or an underscore are not words.  With `customHtml` nothing between "<" and ">" is a
/// word.
std::vector<SpellWord> SpellWords(std::string_view text, bool customHtml);

/// One check of a text from its first word to its last.
class SpellRun {
 public:
  /// `text` is the checked text; `offset` where it stands in the whole text (0 when the whole
  /// text is checked).
  SpellRun(std::string text, int offset, bool customHtml);

  /// Moves to the next word the checker does not know and that is not ignored; nothing when
  /// the text is done.
  std::optional<SpellWord> Next(const SpellChecker& checker);
  /// The word moved to last.
  std::string CheckedWord() const;
  /// Leaves this occurrence; Ignore All leaves every occurrence for the rest of the run.
  void Ignore();
  void IgnoreAll();

  /// A change of the checked word in the whole text.
  struct Change {
    int Position = 0;  ///< in the whole text
    int Length = 0;    ///< of the word replaced
    std::string Word;
    bool operator==(const Change&) const = default;
  };
  /// Change: the replacement of the checked word, nothing when the replacement is empty or the
  /// same word.  The run goes on after the replacement.
  std::optional<Change> Replace(std::string_view replacement);

  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
  int m_offset = 0;
  bool m_customHtml = false;
  int m_from = 0;  // where the search for the next word starts
  std::optional<SpellWord> m_current;
  std::set<std::string> m_ignored;
};

/// The personal word list: one word a line (CR LF or LF), blank lines left out.
std::vector<std::string> ReadWordList(std::string_view content);
/// The list with `word` added (once), one word a line ending in LF.
std::string AddToWordList(std::string_view content, std::string_view word);
/// The list's file name in the per-user data folder.
inline constexpr std::string_view kWordListFile = "words.dic";

}  // namespace corvina::text

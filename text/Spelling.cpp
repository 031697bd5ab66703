/*
 * Cuts a text into words and walks through those the checker does not know. SpellRun::Next takes
 * the words from SpellWords, returns the first at or after m_from that is neither ignored nor
 * known, and keeps it in m_current. Ignore, IgnoreAll and Replace act on m_current and move m_from
 * past it; without one of them Next finds the same word again, unless the checker has come to know
 * it. The personal word list is handled separately, as plain text.
 */
#include "text/Spelling.h"

#include <algorithm>

#include "text/EditorRules.h"

namespace corvina::text {

namespace {

// A byte counts as a letter when changing its case in either direction gives another byte.
bool IsLetter(unsigned char c) {
  const char ch = static_cast<char>(c);
  if (ChangeCharCase(ch, TextCase::Lower) != ch || ChangeCharCase(ch, TextCase::Upper) != ch) return true;
  return c == 0xDF || c == 0xFF;  // sharp s and y diaeresis have no other case in cp1252
}

bool IsWordPart(unsigned char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

bool IsApostrophe(unsigned char c) { return c == '\'' || c == 0x92; }

}  // namespace

std::vector<SpellWord> SpellWords(std::string_view text, bool customHtml) {
  std::vector<SpellWord> words;
  const int n = static_cast<int>(text.size());
  auto at = [&](int i) { return static_cast<unsigned char>(text[static_cast<size_t>(i)]); };
  for (int i = 0; i < n;) {
    // A "<" that is never closed leaves out the rest of the text.
    if (customHtml && at(i) == '<') {
      while (i < n && at(i) != '>') ++i;
      ++i;
      continue;
    }
    if (!IsWordPart(at(i))) {
      ++i;
      continue;
    }
    const int start = i;
    bool plain = true;
    // The run is read to its end even after a digit or underscore, so "ab1cd" is dropped whole and
    // "cd" is not reported. An apostrophe joins only when a letter follows: "don't" is one word of
    // length 5, while "dogs'" ends before the apostrophe.
    while (i < n) {
      if (IsWordPart(at(i))) {
        if (!IsLetter(at(i))) plain = false;
        ++i;
      } else if (IsApostrophe(at(i)) && i + 1 < n && IsLetter(at(i + 1)) && i > start) {
        ++i;
      } else {
        break;
      }
    }
    if (plain) words.push_back({start, i - start});
  }
  return words;
}

SpellRun::SpellRun(std::string text, int offset, bool customHtml)
    : m_text(std::move(text)), m_offset(offset), m_customHtml(customHtml) {}

std::optional<SpellWord> SpellRun::Next(const SpellChecker& checker) {
  m_current.reset();
  // The words are found afresh on each call because Replace changes m_text and with it the later
  // positions.
  for (const SpellWord& w : SpellWords(m_text, m_customHtml)) {
    if (w.Start < m_from) continue;
    const std::string word = m_text.substr(static_cast<size_t>(w.Start), static_cast<size_t>(w.Length));
    // Ignored words match byte for byte, so ignoring "Foo" does not cover "foo".
    if (m_ignored.count(word) || checker.Knows(word)) continue;
    m_current = w;
    return w;
  }
  m_from = static_cast<int>(m_text.size());
  return std::nullopt;
}

std::string SpellRun::CheckedWord() const {
  if (!m_current) return {};
  return m_text.substr(static_cast<size_t>(m_current->Start), static_cast<size_t>(m_current->Length));
}

void SpellRun::Ignore() {
  if (m_current) m_from = m_current->End();
}

void SpellRun::IgnoreAll() {
  if (!m_current) return;
  m_ignored.insert(CheckedWord());
  Ignore();
}

std::optional<SpellRun::Change> SpellRun::Replace(std::string_view replacement) {
  if (!m_current) return std::nullopt;
  const std::string checked = CheckedWord();
  if (replacement.empty() || replacement == checked) {
    Ignore();
    return std::nullopt;
  }
  // The position counts in the whole text with the earlier changes already made, so changes must
  // be carried out in the order they are returned.
  Change change{m_offset + m_current->Start, m_current->Length, std::string(replacement)};
  m_text.replace(static_cast<size_t>(m_current->Start), static_cast<size_t>(m_current->Length), replacement);
  // Starting after the replacement keeps its own words from being checked.
  m_from = m_current->Start + static_cast<int>(replacement.size());
  m_current.reset();
  return change;
}

std::vector<std::string> ReadWordList(std::string_view content) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start <= content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.empty()) words.emplace_back(line);
    // With no line feed left, end is the content size, so this steps past it and ends the loop.
    start = end + 1;
  }
  return words;
}

std::string AddToWordList(std::string_view content, std::string_view word) {
  std::vector<std::string> words = ReadWordList(content);
  if (!word.empty() && std::find(words.begin(), words.end(), word) == words.end()) words.emplace_back(word);
  std::string out;
  for (const std::string& w : words) out += w + "\n";
  return out;
}

}  // namespace corvina::text

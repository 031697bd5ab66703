/*
 * Keeps three things in step while text is inserted, erased and reformatted: the characters, one
 * format number per character and one format per paragraph. Insert stores every break as CR LF, so
 * there is always one paragraph more than there are LFs, and paragraph numbers come from counting
 * LFs. Format numbers come from Intern, which reuses shared entries of the format table. Entries
 * are added but not removed, so a number once given out stays valid.
 */
#include "text/RichText.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

namespace corvina::text {

namespace {

// The text with every line break as CR LF.
std::string NormaliseBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n' || c == '\v') {
      // A CR LF pair is one break, so its LF is passed over here: "a\r\n\nb" becomes "a\r\n\r\nb",
      // with two breaks.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
      continue;
    }
    out += c;
  }
  return out;
}

int CountBreaks(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

bool HasBreak(std::string_view text) {
  for (const char c : text)
    if (c == '\r' || c == '\n' || c == '\v') return true;
  return false;
}

// Up to this many entries a linear search finds a format faster than hashing it.
constexpr size_t kLinearLookup = 32;

// Takes in every field that equality compares, so equal formats hash alike; Intern still compares
// the entries, since different formats may share a hash.
uint64_t HashOf(const CharFormat& f) {
  uint64_t h = std::hash<std::string>{}(f.FontName);
  h = h * 1099511628211ull ^ static_cast<uint64_t>(static_cast<uint32_t>(f.PointSize));
  h = h * 1099511628211ull ^ f.TextColor;
  return h * 1099511628211ull ^ f.Style;
}

}  // namespace

CharFormat& RichText::MutableFormat(int pos) {
  assert(pos >= 0 && pos < Length() && "character position out of range");
  // The caller may change the entry at any later time, so no other character may share it.
  m_formats.push_back(Format(pos));
  // Unshared, so Intern passes over this entry. The flags must grow together with the table, one
  // per entry.
  m_shared.push_back(false);
  m_formatOf[static_cast<size_t>(std::clamp(pos, 0, Length() - 1))] = static_cast<uint32_t>(m_formats.size() - 1);
  return m_formats.back();
}

void RichText::SetFormat(int pos, const CharFormat& format) {
  assert(pos >= 0 && pos < Length() && "character position out of range");
  // An empty text has no last position to clamp to: the upper bound would be -1.
  if (Empty()) return;
  const uint32_t index = Intern(format);
  m_formatOf[static_cast<size_t>(std::clamp(pos, 0, Length() - 1))] = index;
}

// Each old format number is mapped to its new one once, so `change` and Intern run per distinct
// format and not per character. With numbers 3 3 5 3 in the range, `change` runs for 3 and for 5,
// and the last 3 takes its result from the map.
void RichText::ChangeFormats(int from, int to, const std::function<void(CharFormat&)>& change) {
  from = std::clamp(from, 0, Length());
  to = std::clamp(to, from, Length());
  uint32_t before = 0, after = 0;
  bool have = false;
  std::unordered_map<uint32_t, uint32_t> changed;
  for (int i = from; i < to; ++i) {
    uint32_t& index = m_formatOf[static_cast<size_t>(i)];
    if (!have || index != before) {
      before = index;
      have = true;
      if (auto it = changed.find(before); it != changed.end()) {
        after = it->second;
      } else {
        // Works on a copy, because characters outside the range may use the same entry.
        CharFormat f = m_formats[before];
        change(f);
        after = changed[before] = Intern(f);
      }
    }
    index = after;
  }
}

// Tries the entry used last, then a linear search or, once the table has grown, the hash look-up,
// and adds a new shared entry when none matches. Entries made by MutableFormat are not candidates,
// since they can change later.
uint32_t RichText::Intern(const CharFormat& format) {
  if (m_lastInterned < m_formats.size() && m_shared[m_lastInterned] && m_formats[m_lastInterned] == format)
    return m_lastInterned;
  if (m_lookup.empty()) {
    for (uint32_t i = 0; i < m_formats.size(); ++i)
      if (m_shared[i] && m_formats[i] == format) return m_lastInterned = i;
  } else {
    const auto [first, last] = m_lookup.equal_range(HashOf(format));
    for (auto it = first; it != last; ++it)
      if (m_formats[it->second] == format) return m_lastInterned = it->second;
  }
  const auto index = static_cast<uint32_t>(m_formats.size());
  m_formats.push_back(format);
  m_shared.push_back(true);
  if (!m_lookup.empty()) {
    m_lookup.emplace(HashOf(format), index);
  } else if (m_formats.size() > kLinearLookup) {
    // Runs once, when the table passes kLinearLookup entries: it indexes the shared ones, the new
    // one included, and from then on m_lookup is not empty and each new entry is added to it
    // above.
    for (uint32_t i = 0; i < m_formats.size(); ++i)
      if (m_shared[i]) m_lookup.emplace(HashOf(m_formats[i]), i);
  }
  return m_lastInterned = index;
}

// Two equal texts may have built their format tables in a different order, so the entries are
// compared and not their numbers. Equal characters imply equally long number lists.
bool RichText::operator==(const RichText& other) const {
  if (m_text != other.m_text || m_paras != other.m_paras) return false;
  // Runs share their entries: each pair of entries is compared once per run.
  uint32_t a = 0, b = 0;
  bool have = false;
  for (size_t i = 0; i < m_formatOf.size(); ++i) {
    if (have && m_formatOf[i] == a && other.m_formatOf[i] == b) continue;
    a = m_formatOf[i];
    b = other.m_formatOf[i];
    have = true;
    if (m_formats[a] != other.m_formats[b]) return false;
  }
  return true;
}

const ParaFormat& RichText::Paragraph(int i) const {
  assert(i >= 0 && i < ParagraphCount() && "paragraph out of range");
  return m_paras[static_cast<size_t>(std::clamp(i, 0, ParagraphCount() - 1))];
}

ParaFormat& RichText::MutableParagraph(int i) {
  assert(i >= 0 && i < ParagraphCount() && "paragraph out of range");
  return m_paras[static_cast<size_t>(std::clamp(i, 0, ParagraphCount() - 1))];
}

int RichText::ParagraphAt(int pos) const {
  pos = std::clamp(pos, 0, Length());
  // In "ab\r\ncd" positions 0 to 3 give paragraph 0 and position 4 gives 1: the CR LF belongs to
  // the paragraph it ends.
  return CountBreaks(std::string_view(m_text).substr(0, static_cast<size_t>(pos)));
}

std::vector<int> RichText::ParagraphStarts() const {
  std::vector<int> starts{0};
  for (int i = 0; i < Length(); ++i)
    if (m_text[static_cast<size_t>(i)] == '\n') starts.push_back(i + 1);
  return starts;
}

void RichText::Append(std::string_view text, const CharFormat& format) {
  Insert(Length(), text, format);
}

void RichText::Reserve(size_t characters) {
  m_text.reserve(characters);
  m_formatOf.reserve(characters);
}

int RichText::Insert(int pos, std::string_view text, const CharFormat& format) {
  if (text.empty()) return 0;
  pos = std::clamp(pos, 0, Length());
  // An LF at `pos` means that its CR stands just before, so inserting here would split the pair.
  if (pos > 0 && pos < Length() && m_text[static_cast<size_t>(pos)] == '\n') ++pos;
  std::string normalised;
  const bool breaks = HasBreak(text);
  if (breaks) {
    normalised = NormaliseBreaks(text);
    // The view now points into `normalised`, which is declared outside this block so that it lives
    // until the text is stored.
    text = normalised;
  }
  // Found before the text changes, as ParagraphAt counts the breaks already stored. Appending
  // takes the last paragraph without counting, and text without breaks needs no paragraph at all.
  const int para = !breaks ? 0 : pos == Length() ? ParagraphCount() - 1 : ParagraphAt(pos);
  const uint32_t index = Intern(format);
  if (pos == Length()) {
    m_text.append(text);
    m_formatOf.insert(m_formatOf.end(), text.size(), index);
  } else {
    m_text.insert(static_cast<size_t>(pos), text);
    m_formatOf.insert(m_formatOf.begin() + pos, text.size(), index);
  }
  if (breaks)
    m_paras.insert(m_paras.begin() + para + 1, static_cast<size_t>(CountBreaks(text)), m_paras[static_cast<size_t>(para)]);
  return static_cast<int>(text.size());
}

void RichText::Erase(int from, int to) {
  from = std::clamp(from, 0, Length());
  to = std::clamp(to, from, Length());
  if (from == to) return;
  // Both ends are widened to whole pairs: erasing [3, 4) from "ab\r\ncd" removes positions 2 and 3
  // and leaves "abcd" as one paragraph.
  if (from > 0 && m_text[static_cast<size_t>(from)] == '\n') --from;
  if (to < Length() && m_text[static_cast<size_t>(to)] == '\n') ++to;
  // The paragraph and the breaks must be counted while the characters are still there; each
  // removed break then takes away one paragraph after `para`.
  const int para = ParagraphAt(from);
  const int breaks = CountBreaks(std::string_view(m_text).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
  m_text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
  m_formatOf.erase(m_formatOf.begin() + from, m_formatOf.begin() + to);
  m_paras.erase(m_paras.begin() + para + 1, m_paras.begin() + para + 1 + breaks);
}

RichText PlainRichText(std::string_view text, const CharFormat& format) {
  RichText rich;
  rich.Append(text, format);
  return rich;
}

}  // namespace corvina::text

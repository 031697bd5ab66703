#include "text/RichText.h"

#include <algorithm>
#include <cassert>

namespace corvina::text {

namespace {

// The text with every line break as CR LF.
std::string NormaliseBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n' || c == '\v') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
      continue;
    }
    out += c;
  }
  return out;
}

int CountBreaks(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

const CharFormat& RichText::Format(int pos) const {
  assert(pos >= 0 && pos < Length() && "character position out of range");
  return m_formats[static_cast<size_t>(std::clamp(pos, 0, Length() - 1))];
}

CharFormat& RichText::MutableFormat(int pos) {
  assert(pos >= 0 && pos < Length() && "character position out of range");
  return m_formats[static_cast<size_t>(std::clamp(pos, 0, Length() - 1))];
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
  m_formats.reserve(characters);
}

int RichText::Insert(int pos, std::string_view text, const CharFormat& format) {
  pos = std::clamp(pos, 0, Length());
  if (pos > 0 && pos < Length() && m_text[static_cast<size_t>(pos)] == '\n') ++pos;
  const std::string normal = NormaliseBreaks(text);
  if (normal.empty()) return 0;
  const int para = pos == Length() ? ParagraphCount() - 1 : ParagraphAt(pos);
  const int breaks = CountBreaks(normal);
  m_text.insert(static_cast<size_t>(pos), normal);
  m_formats.insert(m_formats.begin() + pos, normal.size(), format);
  m_paras.insert(m_paras.begin() + para + 1, static_cast<size_t>(breaks), m_paras[static_cast<size_t>(para)]);
  return static_cast<int>(normal.size());
}

void RichText::Erase(int from, int to) {
  from = std::clamp(from, 0, Length());
  to = std::clamp(to, from, Length());
  if (from == to) return;
  if (from > 0 && m_text[static_cast<size_t>(from)] == '\n') --from;
  if (to < Length() && m_text[static_cast<size_t>(to)] == '\n') ++to;
  const int para = ParagraphAt(from);
  const int breaks = CountBreaks(std::string_view(m_text).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
  m_text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
  m_formats.erase(m_formats.begin() + from, m_formats.begin() + to);
  m_paras.erase(m_paras.begin() + para + 1, m_paras.begin() + para + 1 + breaks);
}

RichText PlainRichText(std::string_view text, const CharFormat& format) {
  RichText rich;
  rich.Append(text, format);
  return rich;
}

}  // namespace corvina::text

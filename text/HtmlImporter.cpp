// The HTML importer.  Text collects in a pending buffer that is "flushed" into the rich text
// in the current attributes whenever a tag changes them; the insertion point is always the
// end of the text, so positions are the text's length plus what is pending.

#include "text/HtmlImporter.h"

#include <algorithm>
#include <array>

#include "core/Cp1252.h"
#include "core/Document.h"
#include "core/StatusSink.h"
#include "core/Strings.h"
#include "text/EntityTable.h"
#include "text/LinkLook.h"
#include "text/SizeTable.h"

namespace corvina::text {

namespace {

constexpr std::string_view kBreak = "\r\n";
// Longer than any entity name: an ampersand this far back was plain text.
constexpr size_t kMaxEntity = 12;

// The tag's name: up to the first blank, without "<" and a closing "/" of "<BR/>".
std::string TagName(std::string_view upperTag) {
  std::string_view t = upperTag.substr(1);
  if (!t.empty() && t.back() == '>') t.remove_suffix(1);
  const size_t blank = t.find_first_of(" \t\r\n");
  if (blank != std::string_view::npos) t = t.substr(0, blank);
  if (t.size() > 1 && t.back() == '/') t.remove_suffix(1);
  return std::string(t);
}

// Where the value of `key` ("SIZE=") starts in the upper-case tag, the key standing on its
// own (not the end of "BGCOLOR=" when "COLOR=" is asked for); npos when absent.
size_t ValueStart(std::string_view upperTag, std::string_view key) {
  for (size_t at = upperTag.find(key); at != std::string_view::npos; at = upperTag.find(key, at + 1)) {
    const char before = at > 0 ? upperTag[at - 1] : ' ';
    if (!(before >= 'A' && before <= 'Z')) return at + key.size();
  }
  return std::string_view::npos;
}

// The value at `start` of `tag`: a quoted value up to its closing quote (or `stops`), an
// unquoted one up to any of `stops`.
std::string ReadValue(std::string_view tag, size_t start, std::string_view stops, std::string_view unquotedStops) {
  if (start >= tag.size()) return {};
  const char quote = tag[start];
  const bool quoted = quote == '"' || quote == '\'';
  if (quoted) ++start;
  const std::string ends = quoted ? std::string(stops) + quote : std::string(stops) + std::string(unquotedStops);
  const size_t end = tag.find_first_of(ends, start);
  return std::string(tag.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}


// The size-table level of a point size, as the FONT tag's relative sizes count from it.
int SizeLevel(int pointSize) { return NormalisationRow(pointSize) + 1; }

class Importer {
 public:
  Importer(const HtmlImportOptions& options, const EntityTable& entities) : m_options(options), m_entities(entities) {}
  void Consume(char c);
  HtmlImport Finish();

 private:
  int Position() const { return m_result.Text.Length() + static_cast<int>(m_pending.size()); }
  bool PendingEndsWithBreak() const { return core::EndsWith(m_pending, kBreak); }
  bool LastParagraphEmpty() const;
  void Flush();
  void TextChar(char c);
  void EndEntity(bool convert);
  int EntityCode(const std::string& entity) const;
  void Tag(std::string tag);
  bool StyleTag(const std::string& name);
  void FontTag(const std::string& upper, const std::string& tag);
  void RestoreSavedFont();
  void BodyTag(const std::string& upper);
  void LinkTag(const std::string& upper, const std::string& tag);
  void SetNumbering(uint8_t numbering);

  HtmlImportOptions m_options;
  const EntityTable& m_entities;
  HtmlImport m_result;

  std::string m_pending;
  std::string m_tag;
  bool m_inTag = false;
  std::string m_entity;
  bool m_inEntity = false;
  bool m_pre = false;
  bool m_afterCr = false;  // inside PRE: the LF of a CR LF is already written
  bool m_inLink = false;
  std::string m_linkUrl;
  int m_linkStart = 0;

  CharFormat m_format;
  uint8_t m_alignment = AlignLeft;
  std::string m_savedFont{kDefaultFontName};
  int m_savedSize = 12;
  core::Color m_savedColor = 0;
};

void Importer::Flush() {
  const int before = m_result.Text.ParagraphCount();
  m_result.Text.Append(m_pending, m_format);
  m_pending.clear();
  // Paragraphs begun by the flushed text take the alignment in force now.
  for (int p = before; p < m_result.Text.ParagraphCount(); ++p) m_result.Text.MutableParagraph(p).Alignment = m_alignment;
}

bool Importer::LastParagraphEmpty() const {
  const RichText& t = m_result.Text;
  return t.Empty() || t.Text().back() == '\n';
}

void Importer::Consume(char c) {
  if (m_inTag) {
    m_tag += c;
    if (c == '>') {
      m_inTag = false;
      Tag(std::move(m_tag));
      m_tag.clear();
    }
    return;
  }
  if (m_inEntity) {
    if (c == ';') {
      m_entity += c;
      EndEntity(true);
      return;
    }
    // A blank, a new tag or a new entity ends an entity unconverted; so does a length no
    // entity name has.
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '<' || c == '&' || m_entity.size() >= kMaxEntity) {
      EndEntity(false);
    } else {
      m_entity += c;
      return;
    }
  }
  if (c == '&' && m_options.AutoConv) {
    m_inEntity = true;
    m_entity = "&";
    return;
  }
  if (c == '<') {
    m_inTag = true;
    m_tag = "<";
    return;
  }
  TextChar(c);
}

// The character an entity stands for: the entity table's entry with that spelling, else a
// numeric reference ("&#233;", "&#x41;", "&#8364;") to a character cp1252 holds; 0 for none.
int Importer::EntityCode(const std::string& entity) const {
  if (const int code = m_entities.Find(entity); code > 0) return code;
  if (entity.size() < 4 || entity[1] != '#') return 0;
  const bool hex = entity[2] == 'x' || entity[2] == 'X';
  const std::string digits = entity.substr(hex ? 3 : 2, entity.size() - (hex ? 4 : 3));
  if (digits.empty() || digits.size() > 7) return 0;
  long value = 0;
  for (const char d : digits) {
    const int v = core::HexDigitValue(d);
    if (v < 0 || v >= (hex ? 16 : 10)) return 0;
    value = value * (hex ? 16 : 10) + v;
  }
  if (value < 1 || value > 0x10FFFF) return 0;
  return std::max(core::UnicodeToCp1252(static_cast<char32_t>(value)), 0);
}

void Importer::EndEntity(bool convert) {
  m_inEntity = false;
  if (!convert) {
    for (const char e : m_entity) TextChar(e);
  } else if (const int code = EntityCode(m_entity); code > 0) {
    const char ch = static_cast<char>(code);
    // An entity file may name a control character; keep line breaks in pairs all the same.
    if (ch == '\r' || ch == '\n')
      m_pending += kBreak;
    else
      m_pending += ch == '\v' || ch == '\f' ? ' ' : ch;
  }
  m_entity.clear();
}

void Importer::TextChar(char c) {
  if (c == '\t' || c == '\v' || c == '\f') c = ' ';
  if (c == '\r' || c == '\n') {
    if (!m_pre) return;
    const bool secondOfPair = c == '\n' && m_afterCr;
    m_afterCr = c == '\r';
    if (!secondOfPair) m_pending += kBreak;
    return;
  }
  m_afterCr = false;
  if (c == ' ' && !m_pending.empty() && m_pending.back() == ' ') return;
  m_pending += c;
}

bool Importer::StyleTag(const std::string& name) {
  static constexpr std::pair<std::string_view, StyleBit> kStyles[] = {
      {"B", StyleBold}, {"I", StyleItalic}, {"U", StyleUnderline}, {"S", StyleStrikeOut}};
  for (const auto& [tag, bit] : kStyles) {
    const bool open = name == tag;
    if (!open && name != "/" + std::string(tag)) continue;
    Flush();
    m_format.Set(bit, open);
    return true;
  }
  return false;
}

void Importer::SetNumbering(uint8_t numbering) {
  // The pending text goes in first, so the numbering lands on the paragraph the tag starts.
  Flush();
  m_result.Text.LastParagraph().Numbering = numbering;
}

void Importer::Tag(std::string tag) {
  std::string upper = core::ToUpper(tag);
  std::string name = TagName(upper);
  if (name == "CENTER" || name == "/CENTER") {
    Flush();
    m_alignment = name == "CENTER" ? AlignCenter : AlignLeft;
    // A paragraph that already holds centred text stays centred; left starts with the next.
    if (m_alignment == AlignCenter || LastParagraphEmpty()) m_result.Text.LastParagraph().Alignment = m_alignment;
  }
  StyleTag(name);
  if (name == "PRE") {
    Flush();
    m_pending = kBreak;
    m_savedFont = m_format.FontName;
    m_format.FontName = "Courier New";
    tag = upper = "<FONT SIZE=\"-1\">";
    name = "FONT";
    m_pre = true;
  } else if (name == "/PRE") {
    RestoreSavedFont();
    m_pre = false;
  }
  if (name.size() == 2 && name[0] == 'H') {
    m_pending = std::string(kBreak) + m_pending + std::string(kBreak);
    if (name[1] >= '1' && name[1] <= '6') {
      tag = upper = "<FONT SIZE=\"" + std::to_string('8' - name[1]) + "\">";
      name = "FONT";
    }
  }
  if (name == "BODY" && upper.find("BGCOLOR=") != std::string::npos) BodyTag(upper);
  if (name == "FONT" && upper.find(' ') != std::string::npos) FontTag(upper, tag);
  if (name.size() == 3 && name[0] == '/' && name[1] == 'H' && name[2] >= '1' && name[2] <= '6') {
    m_pending = std::string(kBreak) + m_pending + std::string(kBreak);
    name = "/FONT";
  }
  if (name == "/FONT") RestoreSavedFont();
  if (name == "P") m_pending += std::string(kBreak) + std::string(kBreak);
  if (name == "BR" || name == "/TR" || name == "OL" || name == "UL") m_pending += kBreak;
  if (name == "/TD") m_pending += ' ';
  if (name == "LI") {
    if (!PendingEndsWithBreak()) m_pending += kBreak;
    SetNumbering(NumberingBullet);
  }
  if (name == "/TABLE" || name == "/OL" || name == "/UL") {
    m_pending += kBreak;
    SetNumbering(NumberingNone);
  }
  LinkTag(upper, tag);
  if (name == "IMG" && m_options.KeepImages) m_pending += "[IMAGE]";
}

// The end of a FONT, PRE or heading: the text so far keeps its font; what follows returns to
// the face, size and colour saved by the tags that changed them.
void Importer::RestoreSavedFont() {
  Flush();
  m_format.FontName = m_savedFont;
  m_format.PointSize = m_savedSize;
  m_format.TextColor = m_savedColor;
}

void Importer::BodyTag(const std::string& upper) {
  m_pending.clear();
  std::string value = ReadValue(upper, ValueStart(upper, "BGCOLOR="), " >", "\"'");
  if (core::StartsWith(value, "#")) value.erase(0, 1);
  m_result.BackColor = ReadHtmlColor(value);
}

void Importer::FontTag(const std::string& upper, const std::string& tag) {
  Flush();
  if (const size_t at = ValueStart(upper, "FACE="); at != std::string::npos) {
    // The face is read from the tag as written, so names keep their case.
    const std::string face = core::Trim(ReadValue(tag, at, ",>", " \"'"));
    m_savedFont = m_format.FontName;
    if (!face.empty()) m_format.FontName = face;
  }
  if (const size_t at = ValueStart(upper, "SIZE="); at != std::string::npos) {
    const std::string value = ReadValue(upper, at, " >", "\"'");
    int n = std::min<int>(core::ParseInt32(value).value_or(3), 7);
    const bool relative = n < 1 || core::StartsWith(value, "+") || core::StartsWith(value, "-");
    int b = relative ? SizeLevel(m_format.PointSize) - n : 8 - n;
    b = std::clamp(b, 1, 7);
    m_savedSize = m_format.PointSize;
    m_format.PointSize = RowPointSize(b - 1);
  }
  if (const size_t at = ValueStart(upper, "COLOR="); at != std::string::npos) {
    std::string value = ReadValue(upper, at, " >", "\"'");
    if (core::StartsWith(value, "#")) value.erase(0, 1);
    m_savedColor = m_format.TextColor;
    if (!value.empty()) m_format.TextColor = ReadHtmlColor(value);
  }
}

void Importer::LinkTag(const std::string& upper, const std::string& tag) {
  if (core::StartsWith(upper, "</A>") && m_inLink && m_options.KeepLinks) {
    m_inLink = false;
    if (!m_linkUrl.empty()) m_result.Links.push_back({m_linkUrl, m_linkStart, std::max(m_linkStart, Position())});
    Flush();
    return;
  }
  if (!core::StartsWith(upper, "<A ")) return;
  const size_t at = ValueStart(upper, "HREF=");
  if (at == std::string::npos) return;
  std::string url = ReadValue(tag, at, ">", " \t\r\n\"'");
  if (url.empty()) return;
  // The text before the link goes in now, so a heading's line breaks or a BODY tag that
  // empties the pending text cannot move the link off its characters.
  Flush();
  m_inLink = true;
  m_linkUrl = std::move(url);
  m_linkStart = Position();
}

HtmlImport Importer::Finish() {
  if (m_inEntity) EndEntity(false);
  Flush();
  return std::move(m_result);
}

}  // namespace

core::Color ReadHtmlColor(std::string_view value) {
  static constexpr std::array<std::pair<std::string_view, core::Color>, 16> kNames{{
      {"BLACK", core::RGB(0, 0, 0)},       {"MAROON", core::RGB(128, 0, 0)},  {"GREEN", core::RGB(0, 128, 0)},
      {"OLIVE", core::RGB(128, 128, 0)},   {"NAVY", core::RGB(0, 0, 128)},    {"PURPLE", core::RGB(128, 0, 128)},
      {"TEAL", core::RGB(0, 128, 128)},    {"GRAY", core::RGB(128, 128, 128)}, {"SILVER", core::RGB(192, 192, 192)},
      {"RED", core::RGB(255, 0, 0)},       {"LIME", core::RGB(0, 255, 0)},    {"YELLOW", core::RGB(255, 255, 0)},
      {"BLUE", core::RGB(0, 0, 255)},      {"FUCHSIA", core::RGB(255, 0, 255)}, {"AQUA", core::RGB(0, 255, 255)},
      {"WHITE", core::RGB(255, 255, 255)},
  }};
  const std::string name = core::ToUpper(core::Trim(value));
  for (const auto& [n, c] : kNames)
    if (name == n) return c;
  if (value.size() != 6) return 0;
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    int byte = 0;
    for (int k = 0; k < 2; ++k) {
      const int d = core::HexDigitValue(value[static_cast<size_t>(i * 2 + k)]);
      if (d < 0) return 0;
      byte = byte * 16 + d;
    }
    rgb[i] = byte;
  }
  return core::RGB(static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]), static_cast<uint8_t>(rgb[2]));
}

HtmlImport ImportHtml(std::string_view source, const HtmlImportOptions& options, const EntityTable& entities,
                      core::StatusSink* status) {
  if (status) status->SetStatus("Parsing HTML ...");
  Importer importer(options, entities);
  const size_t step = std::max<size_t>(source.size() / 100, 1);
  for (size_t i = 0; i < source.size(); ++i) {
    importer.Consume(source[i]);
    if (status && i % step == 0) status->SetProgress(static_cast<int>(i * 100 / source.size()));
  }
  if (status) status->HideProgress();
  return importer.Finish();
}

core::Status AddImportedLinks(HtmlImport& import, core::Document& doc, int n) {
  const core::Color linkColor = doc.Page().LinkColor;
  for (const ImportedLink& link : import.Links) {
    core::link_type record;
    record.Text = link.Url;
    record.Area = static_cast<uint8_t>(n);
    record.Start = link.Start;
    record.End = link.End;
    auto added = doc.AppendLink(record);
    if (!added) return added.error();
    ShowAsLink(import.Text, link.Start, link.End, linkColor);
  }
  return {};
}

}  // namespace corvina::text

// The text area emitter.  Each line is laid out twice over the same characters: the first
// pass measures (where the line wraps, its alignment, its height), the second writes.

#include "generate/TextEmitter.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <tuple>

#include "core/Document.h"
#include "core/Strings.h"
#include "core/TextMeasurer.h"
#include "core/ThreadPool.h"
#include "generate/ObjectEmitters.h"
#include "generate/PageOptions.h"
#include "text/CharFormats.h"
#include "text/EntityTable.h"
#include "text/Rtf.h"
#include "text/SizeTable.h"

namespace corvina::generate {

// The width of every character of a font, size and style as one measurer gives it.
class MeasuredWidths {
 public:
  using Table = std::array<int, 256>;  // -1 until measured

  Table& Of(const core::TextMeasurer& measurer, const core::FontSpec& spec) {
    if (&measurer != m_measurer) {
      m_tables.clear();
      m_measurer = &measurer;
    }
    const int style = (spec.Bold ? 1 : 0) | (spec.Italic ? 2 : 0) | (spec.Underline ? 4 : 0) | (spec.StrikeOut ? 8 : 0);
    auto [it, added] = m_tables.try_emplace(Key{spec.Name, spec.PointSize, style});
    if (added) it->second.fill(-1);
    return it->second;
  }
  void Clear() {
    m_tables.clear();
    m_measurer = nullptr;
  }

 private:
  using Key = std::tuple<std::string, int, int>;
  const core::TextMeasurer* m_measurer = nullptr;
  std::map<Key, Table> m_tables;  // nodes stay where they are: writers hold pointers into them
};

namespace {

const std::string kInitialBullet = "\xB7 ";  // a middle dot and a blank

class AreaWriter {
 public:
  AreaWriter(const core::Document& doc, int n, const core::Rect& rect, const PageOptions& options,
             const text::EntityTable& entities, const core::CharFormatTable* table,
             const std::vector<std::string>& usedFonts, MeasuredWidths* widths = nullptr)
      : m_doc(doc), m_n(n), m_a(doc.Area(n)), m_rect(rect), m_options(options), m_entities(entities),
        m_measurer(*options.Measurer), m_table(table), m_usedFonts(usedFonts), m_measured(widths ? *widths : m_ownWidths) {
    if (m_table) m_length = std::clamp(m_table->TextLength, 0, static_cast<int>(m_table->Records.size()) - 1);
    FindAreaLinks();
  }

  std::string Run();
  /// Lays the whole text out as Run does, without stopping at the area's bottom, and
  /// returns how many lines, from the first one Run would cut on, lie below it.
  int CountCutLines();
  const std::vector<LaidOutLine>& Lines() const { return m_lines; }

 private:
  const core::CharFormatRecord& Rec(int i) const {
    static const core::CharFormatRecord kNone{};
    return i >= 1 && i <= m_length ? m_table->Records[static_cast<size_t>(i)] : kNone;
  }
  bool IsBreak(int i) const { return Rec(i).Char == 0; }
  // Cleaned once per font of the table: tags and measuring ask for it again and again.
  const std::string& FontName(int index) {
    const size_t slot = index >= 0 && index < static_cast<int>(m_usedFonts.size()) ? static_cast<size_t>(index)
                                                                                  : m_usedFonts.size();
    if (m_fontNames.size() <= slot) m_fontNames.resize(slot + 1);
    FontNameSlot& entry = m_fontNames[slot];
    if (!entry.Known) {
      entry.Name = slot < m_usedFonts.size() ? m_usedFonts[slot] : std::string(text::kDefaultFontName);
      std::erase(entry.Name, '"');  // the name goes inside a quoted attribute
      entry.Known = true;
    }
    return entry.Name;
  }
  core::FontSpec Spec(const core::CharFormatRecord& r) {
    return {FontName(r.FontIndex), r.PointSize, (r.Style & text::StyleBold) != 0, (r.Style & text::StyleItalic) != 0,
            (r.Style & text::StyleUnderline) != 0, (r.Style & text::StyleStrikeOut) != 0};
  }
  int CharWidth(const core::CharFormatRecord& r);
  void FindAreaLinks();
  int LinkAt(int pos) const;
  int LineAdvance() const { return text::LineAdvance(m_lineHeight); }

  bool Pass(int pass);
  void Tags(int i, int link);
  void CloseStyles();
  std::string LetterSpacing(const core::CharFormatRecord& r);
  void InsertBeforeLast(const std::string& text);
  void ListItem(int pass, int i, int64_t& x);
  bool Write(int i);
  void Note(int i, int64_t x, int w);
  // Centred lines: with "Browser-Fit" a DIV, which the next list item closes (a CENTER would
  // take that item inside it).
  const char* CenterOpen() const { return m_options.BrowserFit ? "<DIV align=CENTER>" : "<CENTER>"; }
  const char* CenterClose() const { return m_options.BrowserFit ? "</DIV>" : "</CENTER>"; }
  void CloseAlignment();

  const core::Document& m_doc;
  const int m_n;
  const core::area& m_a;
  const core::Rect m_rect;
  const PageOptions& m_options;
  const text::EntityTable& m_entities;
  const core::TextMeasurer& m_measurer;
  const core::CharFormatTable* m_table;
  const std::vector<std::string>& m_usedFonts;
  int m_length = 0;
  bool m_counting = false;  // CountCutLines: lay out past the bottom
  int m_lineIndex = 0;
  int m_firstCutLine = -1;
  // The measured width of every character asked for so far, one table per font, size and
  // style: a line is measured character by character, twice.
  struct WidthTable {
    uint32_t Key = 0;
    MeasuredWidths::Table* Widths = nullptr;
  };
  MeasuredWidths m_ownWidths;
  MeasuredWidths& m_measured;  // the emitter's, or this writer's own
  std::vector<WidthTable> m_widths;
  size_t m_lastWidths = 0;
  struct FontNameSlot {
    bool Known = false;
    std::string Name;
  };
  std::vector<FontNameSlot> m_fontNames;  // by font index; the last one for an index out of range
  // The links of this area, in the order of the document's link table.
  struct AreaLink {
    int Index = 0;
    int32_t Start = 0;
    int32_t End = 0;
  };
  std::vector<AreaLink> m_links;
  bool m_textLinks = true;  // positions count (a text area's links cover ranges)

  std::string m_html;
  int m_lineStart = 1;
  // Positions are worked out in 64 bits: a document may carry coordinates up to the limits
  // of its 32-bit fields, and a sum past them would break the lines in the wrong places.
  int64_t m_lineTop = 0;
  int m_lineHeight = 0;
  int64_t m_lineStartX = 0;
  int m_lastSpace = 0;
  int m_lineEnd = 0;  // where the writing pass ended: the next line's start
  uint8_t m_lineAlignment = 0;
  uint8_t m_alignment = 0;
  // With "Browser-Fit": whether an alignment element is open (none is: the block's own, left).
  bool m_alignOpen = false;
  bool m_lineWritten = false;  // a character of the current line was written
  std::vector<LaidOutLine> m_lines;  // the visible lines written so far
  LaidOutLine m_line;
  bool m_lineShows = false;  // m_line holds a character other than a blank
  int m_depth = 1;
  std::map<int, int> m_counter{{1, 0}};
  std::string m_bullet = kInitialBullet;
  int m_listKind = 0;  // 1 bulleted list open, -1 numbered list open
  int m_prevSize = -1;
  int m_prevFace = -1;
  core::Color m_prevColor = 0;
  bool m_bold = false, m_italic = false, m_underline = false, m_strike = false;
  int m_prevLink = 0;
  std::string m_letterSpacing = "0";  // of the innermost FONT with a face or size
};

// The layout counts every character of a fixed-pitch face a whole number of pixels wide, where
// a browser gives it its fractional width: the difference, as a letter spacing that makes the
// browser's characters as wide as the design's ("0" for a proportional face, whose rounding
// differences even out along a line).
std::string AreaWriter::LetterSpacing(const core::CharFormatRecord& r) {
  const core::FontSpec spec = Spec(r);
  const int narrow = m_measurer.Measure("i", spec).Width;
  const int wide = m_measurer.Measure("M", spec).Width;
  if (narrow != wide || narrow <= 0) return "0";
  constexpr int kSample = 100;
  const int64_t exact = m_measurer.Measure(std::string(kSample, 'M'), spec).Width;
  const int64_t hundredths = int64_t{narrow} * kSample - exact;  // per character, in 1/100 px
  if (hundredths == 0) return "0";
  const int64_t size = hundredths < 0 ? -hundredths : hundredths;
  const std::string places = std::to_string(size % 100);
  return std::string(hundredths < 0 ? "-" : "") + std::to_string(size / 100) + "." +
         std::string(2 - places.size(), '0') + places;
}

int AreaWriter::CharWidth(const core::CharFormatRecord& r) {
  const uint32_t key = (uint32_t{r.FontIndex} << 16) | (uint32_t{r.PointSize} << 8) | r.Style;
  if (m_widths.empty() || m_widths[m_lastWidths].Key != key) {
    size_t t = 0;
    while (t < m_widths.size() && m_widths[t].Key != key) ++t;
    if (t == m_widths.size()) m_widths.push_back({key, &m_measured.Of(m_measurer, Spec(r))});
    m_lastWidths = t;
  }
  int& width = (*m_widths[m_lastWidths].Widths)[r.Char];
  if (width < 0) {
    const char c = static_cast<char>(r.Char);
    width = m_measurer.Measure(std::string_view(&c, 1), Spec(r)).Width;
  }
  return text::LaidOutWidth(static_cast<char>(r.Char), width);
}

void AreaWriter::FindAreaLinks() {
  if (m_n < 1 || m_n > m_doc.AreaCount()) return;
  m_textLinks = m_a.Kind == core::KindText;
  for (int i = 1; i <= m_doc.LinkCount(); ++i) {
    const core::link_type& link = m_doc.Link(i);
    if (link.Area == m_n) m_links.push_back({i, link.Start, link.End});
  }
}

// The document's FindLink over this area's links only: the first whose range holds `pos`.
int AreaWriter::LinkAt(int pos) const {
  for (const AreaLink& link : m_links)
    if (!m_textLinks || (link.Start < pos && pos <= link.End)) return link.Index;
  return 0;
}

std::string AreaWriter::Run() {
  if (m_a.IsCustomHTML()) return m_a.Payload;
  // A text of blanks and control characters only shows as one blank.
  bool blank = true;
  for (int i = 1; i <= m_length && blank; ++i) blank = Rec(i).Char <= ' ';
  if (blank) m_html = "&nbsp;";
  m_lineTop = m_a.Top;
  m_html.reserve(static_cast<size_t>(m_length) * 2 + 64);  // the characters and their tags
  while (m_lineStart <= m_length) {
    m_lineStartX = m_a.Left;
    m_lineHeight = 0;
    m_lastSpace = 0;
    Pass(1);
    m_lineWritten = false;
    if (!Pass(2)) return std::move(m_html);  // cut off at the area's bottom: nothing more is written
    // With "Browser-Fit" a line the layout wrapped ends in a break, and the text block does not
    // wrap: a browser's characters are a fraction of a pixel wider or narrower than the
    // design's, which would move its wraps (and add a line at the bottom).
    const bool wrapped = m_lineEnd <= m_length && !IsBreak(m_lineEnd - 1);
    if (m_options.BrowserFit && wrapped && m_lineWritten) m_html += "<BR>";
    m_lineStart = m_lineEnd;
    m_html += ' ';
    ++m_lineIndex;
  }
  if (m_bold) m_html += "</B>";
  if (m_italic) m_html += "</I>";
  if (m_underline) m_html += "</U>";
  if (m_strike) m_html += "</S>";
  if (m_alignment == text::AlignCenter && (!m_options.BrowserFit || m_alignOpen)) m_html += CenterClose();
  return std::move(m_html);  // a writer runs once
}

int AreaWriter::CountCutLines() {
  if (m_a.IsCustomHTML()) return 0;
  m_counting = true;
  Run();
  return m_firstCutLine < 0 ? 0 : m_lineIndex - m_firstCutLine;
}

// One pass over the line; false when the writing pass reached the area's bottom.
bool AreaWriter::Pass(int pass) {
  const int64_t left = m_a.Left, right = m_a.Right;
  const int64_t wrapLimit = right + kTextSpill;
  int64_t x = pass == 2 ? m_lineStartX : left;
  int i = m_lineStart;
  if (Rec(i).Char == ' ') ++i;
  const int first = i;
  for (; i <= m_length; ++i) {
    const core::CharFormatRecord& r = Rec(i);
    if (pass == 1 && r.Char == ' ') m_lastSpace = i;
    if (pass == 2) Tags(i, LinkAt(i));
    m_lineHeight = std::max<int>(m_lineHeight, r.Height);
    if (i == m_lineStart && (i == 1 || IsBreak(i - 1))) ListItem(pass, i, x);
    const bool lineBreak = IsBreak(i);
    const int w = lineBreak ? 0 : CharWidth(r);
    if (pass == 1 && !lineBreak) {
      const int64_t used = x - left;
      if (r.Alignment == text::AlignRight)
        m_lineStartX = right - used - w;
      else if (r.Alignment == text::AlignCenter)
        m_lineStartX = (right - left) / 2 + left - used / 2;
      else
        m_lineStartX = m_a.Left;
    }
    if (pass == 1) m_lineAlignment = r.Alignment;
    const bool fits = x + w <= wrapLimit && !(pass == 2 && m_lastSpace > 0 && i > m_lastSpace);
    // A character wider than the whole area still goes on a line of its own.
    if (!lineBreak && (fits || i == first)) {
      if (pass == 2 && !Write(i)) return false;
      if (pass == 2) Note(i, x, w);
      x += w;
      continue;
    }
    break;
  }
  // The end of the line.
  if (i <= m_length && IsBreak(i)) {
    m_lastSpace = 0;
    if (pass == 2) m_html += "<BR>";
    i += IsBreak(i + 1) && i + 1 <= m_length ? 2 : 1;
  } else if (i <= m_length && m_lastSpace > 0 && m_lastSpace < i && Rec(i).Char != ' ') {
    // Only ever back: a list item is written 20 pixels and its indent further right than it
    // was measured, so writing can stop before the measured line's last blank; the line then
    // ends where writing stopped and no character is skipped.
    i = m_lastSpace + 1;
  }
  if (pass == 2) {
    if (m_lineShows) m_lines.push_back(m_line);
    m_lineShows = false;
    m_lineTop += LineAdvance();
    m_lineEnd = i;
  }
  return true;
}

void AreaWriter::InsertBeforeLast(const std::string& text) {
  if (m_html.empty()) return;
  m_html.insert(m_html.size() - 1, text);
}

void AreaWriter::CloseStyles() {
  if (m_strike) m_html += "</S>";
  if (m_underline) m_html += "</U>";
  if (m_italic) m_html += "</I>";
  if (m_bold) m_html += "</B>";
  m_strike = m_underline = m_italic = m_bold = false;
}

void AreaWriter::Tags(int i, int link) {
  const core::CharFormatRecord& r = Rec(i);
  const bool inLink = link != 0;
  const core::Color color = inLink ? m_doc.Page().LinkColor : r.TextColor;
  const auto has = [&](uint8_t bit) { return (r.Style & bit) != 0; };
  // Most characters, outside links, keep the format of the one before: nothing opens or closes.
  if (!inLink && m_prevLink == 0 && r.PointSize == m_prevSize && r.FontIndex == m_prevFace &&
      r.TextColor == m_prevColor && m_bold == has(text::StyleBold) && m_italic == has(text::StyleItalic) &&
      m_underline == has(text::StyleUnderline) && m_strike == has(text::StyleStrikeOut))
    return;
  if (m_strike && !has(text::StyleStrikeOut)) {
    m_html += "</S>";
    m_strike = false;
  }
  if (m_underline && (inLink || !has(text::StyleUnderline))) {
    m_html += "</U>";
    m_underline = false;
  }
  // Italic and bold close like underline, also inside a link; they reopen below, so a link
  // carries them character by character.
  if (m_italic && (inLink || !has(text::StyleItalic))) {
    m_html += "</I>";
    m_italic = false;
  }
  if (m_bold && (inLink || !has(text::StyleBold))) {
    m_html += "</B>";
    m_bold = false;
  }
  if (link != m_prevLink && m_prevLink != 0) m_html += "</A>";
  const bool sizeChanged = r.PointSize != m_prevSize;
  const bool faceChanged = r.FontIndex != m_prevFace;
  const bool colorChanged = !inLink && color != m_prevColor;
  if (!inLink && (sizeChanged || faceChanged || color != m_prevColor)) CloseStyles();
  if (colorChanged) m_html += "<FONT color=\"#" + ColorHex(color) + "\">";
  if (sizeChanged) {
    if (!colorChanged) m_html += "<FONT>";
    InsertBeforeLast(" size=\"" + std::to_string(text::SizeStep(r.PointSize) + 3) + "\"");
  }
  if (faceChanged) {
    if (!colorChanged && !sizeChanged) m_html += "<FONT>";
    InsertBeforeLast(" face=\"" + FontName(r.FontIndex) + "\"");
  }
  if ((sizeChanged || faceChanged) && m_options.BrowserFit) {
    const std::string spacing = LetterSpacing(r);
    if (spacing != m_letterSpacing) InsertBeforeLast(" style=\"letter-spacing:" + spacing + "px\"");
    m_letterSpacing = spacing;
  }
  if (link != m_prevLink && link >= 1 && link <= m_doc.LinkCount())
    m_html += LinkOpenTag(m_doc.Link(link).Text, m_options.Paths);
  m_prevLink = link;
  if (has(text::StyleBold) && !m_bold) {
    m_html += "<B>";
    m_bold = true;
  }
  if (has(text::StyleItalic) && !m_italic) {
    m_html += "<I>";
    m_italic = true;
  }
  if (has(text::StyleUnderline) && !inLink && !m_underline) {
    m_html += "<U>";
    m_underline = true;
  }
  if (has(text::StyleStrikeOut) && !m_strike) {
    m_html += "<S>";
    m_strike = true;
  }
  if (!inLink) m_prevColor = color;
  m_prevSize = r.PointSize;
  m_prevFace = r.FontIndex;
}

void AreaWriter::ListItem(int pass, int i, int64_t& x) {
  const core::CharFormatRecord& r = Rec(i);
  if (r.Numbering == 0) {
    if (pass == 2 && m_listKind != 0 && m_options.BrowserFit) CloseAlignment();
    if (pass == 2 && m_listKind != 0) m_html += (m_listKind < 0 ? "</OL><P>" : "</UL><P>") + m_options.LineBreak;
    if (pass == 2) m_listKind = 0;
    return;
  }
  const bool numbered = m_a.SubKind == core::SubNumbered;
  const uint8_t style = numbered ? [&] {
    const uint8_t s = m_doc.ParaStyleAt(m_n, i - 1);
    return s != 0 ? s : m_doc.ParaInfo(0).Style;
  }()
                                 : uint8_t{0};
  if (pass == 2 && m_options.BrowserFit) CloseAlignment();
  if (pass == 2) {
    const int previousIndent = Rec(i - 2).LeftIndent;
    if (r.LeftIndent > previousIndent) {
      m_counter[++m_depth] = 1;
      m_html += m_options.LineBreak;
      if (!numbered) {
        m_html += "<UL>";
      } else {
        static constexpr const char* kTypes[] = {"1\">", "i\">", "I\">", "a\">", "A\">"};
        m_html += std::string("<OL type=\"") + kTypes[std::clamp(style - 90, 0, 4)];
      }
    } else if (r.LeftIndent < previousIndent) {
      ++m_counter[--m_depth];
      m_html += m_options.LineBreak + (numbered ? "</OL>" : "</UL>");
    } else {
      ++m_counter[m_depth];
    }
  }
  const int counter = m_counter[m_depth];
  if (!numbered)
    m_bullet = "  ";
  else if (style == core::NumArabic)
    m_bullet = std::to_string(counter) + ". ";
  else if (style == core::NumLowerAlpha)
    m_bullet = std::string(1, static_cast<char>(counter + 96)) + ". ";
  else if (style == core::NumUpperAlpha)
    m_bullet = std::string(1, static_cast<char>(counter + 64)) + ". ";
  const core::TextExtent bullet = m_measurer.Measure(m_bullet, Spec(r));
  if (pass == 2) {
    x += r.LeftIndent;
    if (bullet.Height + m_lineTop < m_a.Bottom) {
      x += 20;
      m_html += "<LI>";
      if (m_listKind == 0) m_listKind = numbered ? -1 : 1;
    }
  }
  x += bullet.Width;
}

// A list item, and the end of a list, close the alignment element of the line before (the
// parser would), so that every item opens its own.
void AreaWriter::CloseAlignment() {
  if (m_alignOpen) m_html += m_alignment == text::AlignCenter ? CenterClose() : "</DIV>";
  m_alignOpen = false;
  m_alignment = text::AlignLeft;
}

// Keeps the extent of the line's visible characters (character i written at x, w wide).
void AreaWriter::Note(int i, int64_t x, int w) {
  if (Rec(i).Char == ' ' || m_lineTop + m_lineHeight < m_rect.Top) return;
  if (!m_lineShows) m_line = {m_lineTop, x, x + w, m_lineAlignment, Rec(i).Numbering != 0};
  m_line.Right = x + w;
  m_lineShows = true;
}

// Writes character i; false when its line does not fit above the area's bottom.
bool AreaWriter::Write(int i) {
  if (m_lineTop + m_lineHeight > m_a.Bottom || m_lineTop > int64_t{m_rect.Bottom} + 5) {
    if (!m_counting) return false;
    if (m_firstCutLine < 0) m_firstCutLine = m_lineIndex;
  }
  if (m_lineTop + m_lineHeight < m_rect.Top) return true;
  if (m_lineAlignment != m_alignment) {
    if (!m_options.BrowserFit || m_alignOpen) m_html += m_alignment == text::AlignCenter ? CenterClose() : "</DIV>";
    m_html += m_lineAlignment == text::AlignCenter  ? CenterOpen()
              : m_lineAlignment == text::AlignRight ? "<DIV align=RIGHT>"
                                                    : "<DIV align=LEFT>";
    m_alignment = m_lineAlignment;
    m_alignOpen = true;
  }
  m_lineWritten = true;
  const auto c = static_cast<unsigned char>(Rec(i).Char);
  if (m_options.ConvertChars && c >= 128)
    m_html += m_entities.Text(c);
  else
    m_html += static_cast<char>(c);
  return true;
}

std::string EmitArea(const core::Document& doc, int n, const core::Rect& rect, const PageOptions& options,
                     const text::EntityTable& entities, MeasuredWidths* widths) {
  const core::CharFormatTable* table = doc.Runtime(n).CharFormats ? &*doc.Runtime(n).CharFormats : nullptr;
  if (options.Measurer) return AreaWriter(doc, n, rect, options, entities, table, doc.UsedFonts(), widths).Run();
  static const core::FixedWidthMeasurer kFallback;
  PageOptions measured = options;
  measured.Measurer = &kFallback;
  return AreaWriter(doc, n, rect, measured, entities, table, doc.UsedFonts(), widths).Run();
}

// EmitText's work for one cell: the HTML of the last text area overlapping its interior.
void EmitCell(const core::Document& doc, const core::Rect& rect, const PageOptions& options,
              const text::EntityTable& entities, MeasuredWidths* widths, std::string& areaHTML) {
  for (int n = 1; n <= doc.AreaCount(); ++n) {
    const core::area& a = doc.Area(n);
    if (a.IsText() && OverlapsInterior(a, rect)) areaHTML = EmitArea(doc, n, rect, options, entities, widths);
  }
}

}  // namespace

// The work done ahead, and the measurers of the workers that did it.
struct TextEmitter::Ahead {
  // By area number: the payload as it was analysed, and what the analysis made of it.
  struct Analysed {
    std::string payload;
    text::AnalysedText text;
  };
  std::vector<std::optional<Analysed>> analysed;
  // The analysis done ahead for area n, if it was done on the payload the area holds now.
  Analysed* AnalysisOf(const core::Document& doc, int n) {
    if (n < 0 || static_cast<size_t>(n) >= analysed.size() || !analysed[static_cast<size_t>(n)]) return nullptr;
    Analysed& entry = *analysed[static_cast<size_t>(n)];
    return entry.payload == doc.Area(n).Payload ? &entry : nullptr;
  }

  // The cells laid out for one page: taken by EmitText for the same document and options.
  const core::Document* doc = nullptr;
  const PageOptions* options = nullptr;
  std::vector<core::Rect> rects;
  std::vector<std::optional<std::string>> cells;

  // Measurers for workers 1.. (worker 0 is the caller, with the measurer itself), made once
  // per measurer and kept from one run to the next.
  struct Forks {
    const core::TextMeasurer* source = nullptr;
    std::vector<std::unique_ptr<core::TextMeasurer>> measurers;
  };
  std::array<Forks, 2> forks;  // the analysis's measurer and the layout's, mostly the same

  // The number of threads `source` can be used on at once (at most `wanted`), with the
  // measurer of each: 1 when it cannot be shared out.
  unsigned Workers(const core::TextMeasurer& source, unsigned wanted, std::vector<const core::TextMeasurer*>& out) {
    out.assign(1, &source);
    Forks* f = forks[0].source == &source || !forks[0].source ? &forks[0] : &forks[1];
    if (f->source != &source) *f = Forks{&source, {}};
    while (f->measurers.size() + 1 < wanted) {
      auto fork = source.ForAnotherThread();
      if (!fork) break;
      f->measurers.push_back(std::move(fork));
    }
    for (size_t i = 0; i + 1 < wanted && i < f->measurers.size(); ++i) out.push_back(f->measurers[i].get());
    return static_cast<unsigned>(out.size());
  }
};

TextEmitter::TextEmitter(const core::TextMeasurer& measurer, const text::EntityTable& entities, int defaultTextSize)
    : m_measurer(measurer), m_entities(entities), m_defaultTextSize(defaultTextSize),
      m_widths(std::make_shared<MeasuredWidths>()), m_ahead(std::make_unique<Ahead>()) {}

TextEmitter::~TextEmitter() = default;

namespace {

// Work ahead goes to another thread only in pieces that take far longer than waking a thread:
// this many bytes of RTF to analyse, or characters to lay out, for each.
constexpr size_t kPayloadBytesPerThread = 4096;
constexpr size_t kCharactersPerThread = 2048;

// The threads for `jobs` jobs of `work` units in all, `perThread` units worth a thread.
unsigned Wanted(unsigned threads, size_t jobs, size_t work, size_t perThread) {
  const unsigned all = threads == 0 ? core::HardwareThreads() : threads;
  return static_cast<unsigned>(std::min({size_t{all}, jobs, 1 + work / perThread}));
}

}  // namespace

int TextEmitter::TextLength(const core::Document& doc, int n) const {
  const core::area& a = doc.Area(n);
  if (a.IsCustomHTML() || !doc.Runtime(n).FormatStale) return StoredTextLength(doc, n);
  if (const auto* ahead = m_ahead->AnalysisOf(doc, n)) return ahead->text.LoadedLength;
  return text::RichTextLength(a.Payload);
}

void TextEmitter::AnalyseAhead(const core::Document& doc) {
  m_ahead->analysed.assign(static_cast<size_t>(doc.AreaCount()) + 1, std::nullopt);
  std::vector<int> stale;
  size_t bytes = 0;
  for (int n = 1; n <= doc.AreaCount(); ++n)
    if (doc.Area(n).IsRichText() && doc.Runtime(n).FormatStale) {
      stale.push_back(n);
      bytes += doc.Area(n).Payload.size();
    }
  // On one thread too: the work ahead reads each payload once, for its length and its analysis.
  std::vector<const core::TextMeasurer*> measurers;
  const unsigned wanted = Wanted(m_threads, stale.size(), bytes, kPayloadBytesPerThread);
  const unsigned threads = m_ahead->Workers(m_measurer, wanted, measurers);
  const text::CharFormat defaults = text::AreaDefaultFormat(doc, m_defaultTextSize);
  core::ParallelFor(stale.size(), threads, [&](size_t i, unsigned worker) {
    const int n = stale[i];
    try {
      const std::string& payload = doc.Area(n).Payload;
      m_ahead->analysed[static_cast<size_t>(n)] =
          Ahead::Analysed{payload, text::AnalysePayload(payload, *measurers[worker], defaults)};
    } catch (...) {
      // Left to Analyse, which meets the fault where the caller expects it.
    }
  });
}

void TextEmitter::Analyse(core::Document& doc, int n) {
  m_widths->Clear();  // a run analyses before it writes: its areas measure afresh
  if (auto* ahead = m_ahead->AnalysisOf(doc, n);
      ahead && doc.Area(n).IsRichText() && doc.Runtime(n).FormatStale) {
    text::StoreAnalysis(doc, n, std::move(ahead->text));
    m_ahead->analysed[static_cast<size_t>(n)].reset();
    return;
  }
  text::AnalyseTextArea(doc, n, m_measurer, text::AreaDefaultFormat(doc, m_defaultTextSize));
}

void TextEmitter::EmitAhead(const core::Document& doc, const std::vector<core::Rect>& rects,
                            const PageOptions& options) {
  Ahead& ahead = *m_ahead;
  ahead.doc = &doc;
  ahead.options = &options;
  ahead.rects = rects;
  ahead.cells.assign(rects.size(), std::nullopt);
  ahead.analysed.clear();  // analysis is over once a page is written
  const core::TextMeasurer& measurer = options.Measurer ? *options.Measurer : m_measurer;
  size_t characters = 0;
  for (int n = 1; n <= doc.AreaCount(); ++n)
    if (doc.Area(n).IsText()) characters += static_cast<size_t>(std::max(0, StoredTextLength(doc, n)));
  std::vector<const core::TextMeasurer*> measurers;
  const unsigned wanted = rects.empty() ? 1 : Wanted(m_threads, rects.size(), characters, kCharactersPerThread);
  const unsigned threads = wanted <= 1 ? 1 : ahead.Workers(measurer, wanted, measurers);
  if (threads <= 1) {
    ahead.rects.clear();
    ahead.cells.clear();
    return;
  }
  std::vector<PageOptions> workerOptions(threads, options);
  std::vector<MeasuredWidths> widths(threads);
  for (unsigned w = 0; w < threads; ++w) workerOptions[w].Measurer = measurers[w];
  core::ParallelFor(rects.size(), threads, [&](size_t i, unsigned worker) {
    try {
      std::string html;
      EmitCell(doc, rects[i], workerOptions[worker], m_entities, &widths[worker], html);
      ahead.cells[i] = std::move(html);
    } catch (...) {
      // Left to EmitText, which meets the fault where the page writer expects it.
    }
  });
}

void TextEmitter::EmitText(const core::Document& doc, const core::Rect& rect, const PageOptions& options,
                           std::string& areaHTML) {
  Ahead& ahead = *m_ahead;
  if (ahead.doc == &doc && ahead.options == &options) {
    for (size_t i = 0; i < ahead.rects.size(); ++i)
      if (ahead.cells[i] && ahead.rects[i] == rect) {
        areaHTML = std::move(*ahead.cells[i]);
        ahead.cells[i].reset();
        return;
      }
  }
  // The options are copied only when the emitter's own measurer has to stand in.
  PageOptions withMeasurer;
  if (!options.Measurer) {
    withMeasurer = options;
    withMeasurer.Measurer = &m_measurer;
  }
  EmitCell(doc, rect, options.Measurer ? options : withMeasurer, m_entities, m_widths.get(), areaHTML);
}

std::string EmitTextArea(const core::Document& doc, int n, const core::Rect& rect, const PageOptions& options,
                         const text::EntityTable& entities) {
  return EmitArea(doc, n, rect, options, entities, nullptr);
}

std::vector<LaidOutLine> LaidOutLines(const core::Document& doc, int n, const core::Rect& rect,
                                      const PageOptions& options, const text::EntityTable& entities) {
  const core::CharFormatTable* table = doc.Runtime(n).CharFormats ? &*doc.Runtime(n).CharFormats : nullptr;
  static const core::FixedWidthMeasurer kFallback;
  PageOptions measured = options;
  if (!measured.Measurer) measured.Measurer = &kFallback;
  AreaWriter writer(doc, n, rect, measured, entities, table, doc.UsedFonts());
  writer.Run();
  return writer.Lines();
}

int CutLineCount(const core::Document& doc, int n, const core::CharFormatTable& table,
                 const std::vector<std::string>& usedFonts, const core::TextMeasurer& measurer) {
  if (n < 1 || n > doc.AreaCount() || !doc.Area(n).IsRichText()) return 0;
  PageOptions options;
  options.Measurer = &measurer;
  return AreaWriter(doc, n, doc.Area(n).Bounds(), options, text::CharacterEntities(), &table, usedFonts)
      .CountCutLines();
}

int CutLineCount(const core::Document& doc, int n, const core::TextMeasurer& measurer) {
  if (n < 1 || n > doc.AreaCount() || !doc.Runtime(n).CharFormats) return 0;
  return CutLineCount(doc, n, *doc.Runtime(n).CharFormats, doc.UsedFonts(), measurer);
}

int CutLineCountOf(const core::Document& doc, int n, text::RichText text, const core::TextMeasurer& measurer) {
  text::PrepareText(text, text.Empty() ? text::CharFormat{} : text.Format(0));
  std::vector<std::string> fonts = doc.UsedFonts();
  const core::CharFormatTable table = text::BuildCharFormats(text, fonts, measurer);
  return CutLineCount(doc, n, table, fonts, measurer);
}

std::string TextCutWarning(int n, int cutLines) {
  return "text area " + std::to_string(n) + ": " + std::to_string(cutLines) +
         (cutLines == 1 ? " line does" : " lines do") + " not fit and will be cut at the area's bottom";
}

}  // namespace corvina::generate

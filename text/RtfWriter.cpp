// The RTF writer, in the shape rich-edit controls write: header, font table, colour table,
// then each paragraph opened with \pard and ended with \par.

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "core/Strings.h"
#include "text/Rtf.h"

namespace corvina::text {

namespace {

// Turns a RichText into one RTF string through a Writer that lives for a single call. A first pass
// over the text gathers the fonts, colours and lists, because the header must declare them before
// the body can refer to them by number. The body then goes out paragraph by paragraph, and
// character format words are written only where the format differs from the one last written. That
// remembered format carries over from one paragraph to the next, so paragraphs must be written in
// order and into the same output.
constexpr std::string_view kSymbolFont = "Symbol";

bool IsSymbolFace(std::string_view name) {
  return core::EqualsIgnoreCase(name, "Symbol") || core::EqualsIgnoreCase(name, "Wingdings") ||
         core::EqualsIgnoreCase(name, "Webdings");
}

// The family word that lets other readers substitute a face they do not have.
std::string_view FamilyWord(std::string_view name) {
  if (core::EqualsIgnoreCase(name, "Times New Roman") || core::EqualsIgnoreCase(name, "Times")) return "\\froman";
  if (core::EqualsIgnoreCase(name, "Arial") || core::EqualsIgnoreCase(name, "MS Sans Serif") ||
      core::EqualsIgnoreCase(name, "Helvetica"))
    return "\\fswiss";
  if (core::EqualsIgnoreCase(name, "Courier New") || core::EqualsIgnoreCase(name, "Courier")) return "\\fmodern";
  return "\\fnil";
}

// Writes the byte as \'xx from its two halves: 0xE9 gives \'e9. The length is passed explicitly
// because the array has no terminating zero.
void AppendHex(std::string& out, unsigned char c) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const char hex[] = {'\\', '\'', kDigits[c >> 4], kDigits[c & 15]};
  out.append(hex, sizeof hex);
}

// A character of text or of a font name; `inName` also escapes the name's terminator.
void AppendEscaped(std::string& out, char c, bool inName = false) {
  // Where plain char is signed, bytes from 0x80 up would compare as negative, so the range tests
  // use the unsigned value.
  const auto u = static_cast<unsigned char>(c);
  if (c == '\\' || c == '{' || c == '}') {
    out += '\\';
    out += c;
  } else if (c == '\t' && !inName) {
    // The space ends the control word and is swallowed by the reader; without it a following
    // letter would become part of the word. In a font name a tab takes the hex branch instead.
    out += "\\tab ";
  } else if (u >= 0x80 || u < 0x20 || (inName && c == ';')) {
    AppendHex(out, u);
  } else {
    out += c;
  }
}

// Must accept exactly the characters that AppendEscaped copies unchanged in text, because
// Paragraph appends runs of them without escaping. A character that gains an escape there has to
// be refused here too.
bool PlainChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x20 && u < 0x80 && c != '\\' && c != '{' && c != '}';
}

void AppendNumber(std::string& out, long long n) {
  // 24 characters hold any 64-bit value with its sign, so the conversion cannot run out of room.
  // to_chars writes no terminator, hence the length taken from the end pointer.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, static_cast<size_t>(end - digits));
}

// Takes the largest part that still fits, again and again; the subtractive pairs sit in the table
// in descending order, so 1994 comes out as m, cm, xc, iv. Zero or less gives an empty string.
std::string RomanNumeral(int n) {
  static constexpr std::pair<int, const char*> kParts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
                                                           {100, "c"},  {90, "xc"},  {50, "l"},  {40, "xl"},
                                                           {10, "x"},   {9, "ix"},   {5, "v"},   {4, "iv"}, {1, "i"}};
  std::string out;
  for (const auto& [value, text] : kParts)
    for (; n >= value; n -= value) out += text;
  return out;
}

// The number text of item `n` in a numbered style, as readers without \pn support show it.
std::string ItemText(uint8_t style, int n) {
  // Items count from 1, so the letter styles subtract one: item 1 is a, item 26 is z, and item 27
  // comes round to a again.
  switch (style) {
    case core::NumLowerRoman: return RomanNumeral(n) + ".";
    case core::NumUpperRoman: return core::ToUpper(RomanNumeral(n)) + ".";
    case core::NumLowerAlpha: return std::string(1, static_cast<char>('a' + (n - 1) % 26)) + ".";
    case core::NumUpperAlpha: return std::string(1, static_cast<char>('A' + (n - 1) % 26)) + ".";
    default: return std::to_string(n) + ".";
  }
}

// The \levelnfc of a numbering value: how list tables name the style.
int LevelFormat(uint8_t numbering) {
  switch (numbering) {
    case NumberingBullet: return 23;
    case core::NumLowerRoman: return 2;
    case core::NumUpperRoman: return 1;
    case core::NumLowerAlpha: return 4;
    case core::NumUpperAlpha: return 3;
    default: return 0;
  }
}

std::string_view PnStyleWord(uint8_t style) {
  switch (style) {
    case core::NumLowerRoman: return "\\pnlcrm";
    case core::NumUpperRoman: return "\\pnucrm";
    case core::NumLowerAlpha: return "\\pnlcltr";
    case core::NumUpperAlpha: return "\\pnucltr";
    default: return "\\pndec";
  }
}

class Writer {
 public:
  explicit Writer(const RichText& text) : m_text(text) {}
  std::string Run();

 private:
  // Matches the name exactly, including case. A name that is not in the table would yield the
  // table's size, an undeclared font, so CollectTables must have seen each name asked for here.
  int FontIndex(std::string_view name) const {
    return static_cast<int>(std::find(m_fonts.begin(), m_fonts.end(), name) - m_fonts.begin());
  }
  int ColorIndex(core::Color c) const {
    // The colour table opens with an empty entry 0, so the first collected colour is number 1.
    return 1 + static_cast<int>(std::find(m_colors.begin(), m_colors.end(), c) - m_colors.begin());
  }
  void CollectTables();
  void CollectLists();
  void Header();
  void ListTables();
  void Paragraph(int index, int start, int end, int itemNumber);
  void Numbering(const ParaFormat& para, int itemNumber);
  void Delta(const CharFormat& f);
  // Writes the words that change the current format to that of character i, if any.
  void FormatOf(int i);

  const RichText& m_text;
  std::vector<std::string> m_fonts;
  std::vector<core::Color> m_colors;
  std::vector<int> m_listOf;         // per paragraph: its list (\ls) number, 0 for none
  std::vector<uint8_t> m_listStyle;  // per list number - 1: the numbering value
  std::string m_out;
  bool m_haveFormat = false;
  CharFormat m_current;
  uint32_t m_currentIndex = 0;  // a format number of the text known to equal m_current
  bool m_haveIndex = false;
};

void Writer::CollectTables() {
  const auto addFont = [&](const std::string& name) {
    if (std::find(m_fonts.begin(), m_fonts.end(), name) == m_fonts.end()) m_fonts.push_back(name);
  };
  const auto addColor = [&](core::Color c) {
    if (std::find(m_colors.begin(), m_colors.end(), c) == m_colors.end()) m_colors.push_back(c);
  };
  // Neighbouring characters mostly share their format: only a change is looked up.
  const CharFormat* previous = nullptr;
  uint32_t previousIndex = 0;
  for (int i = 0; i < m_text.Length(); ++i) {
    const uint32_t index = m_text.FormatIndex(i);
    // Comparing format numbers avoids fetching the format for each character of a run.
    if (previous && index == previousIndex) continue;
    previousIndex = index;
    const CharFormat& f = m_text.FormatByIndex(index);
    // Formats that differ only in size or style add nothing to either table. `previous` may then
    // stay on an older format, which is fine because its font and colour are the same.
    if (previous && previous->TextColor == f.TextColor && previous->FontName == f.FontName) continue;
    addFont(f.FontName);
    addColor(f.TextColor);
    previous = &f;
  }
  // An empty text still needs an entry 0, since the header names font 0 as the default and
  // numbered items are labelled in it.
  if (m_fonts.empty()) addFont(std::string(kDefaultFontName));
  if (m_colors.empty()) addColor(0);
  // Done after the text's own fonts, so that the bullet font does not take entry 0 from the first
  // character's font.
  for (int p = 0; p < m_text.ParagraphCount(); ++p)
    if (m_text.Paragraph(p).Numbering == NumberingBullet) addFont(std::string(kSymbolFont));
}

// Each run of paragraphs with one numbering value becomes a list of its own, so numbers
// restart where a new list starts, as they do in the editor.
void Writer::CollectLists() {
  uint8_t previous = NumberingNone;
  for (int p = 0; p < m_text.ParagraphCount(); ++p) {
    const uint8_t numbering = m_text.Paragraph(p).Numbering;
    // An unnumbered paragraph also ends a list. Bullet, bullet, none, bullet gives list numbers 1,
    // 1, 0, 2 and two entries in m_listStyle.
    if (numbering != NumberingNone && numbering != previous) m_listStyle.push_back(numbering);
    m_listOf.push_back(numbering == NumberingNone ? 0 : static_cast<int>(m_listStyle.size()));
    previous = numbering;
  }
}

// The list tables that current word processors read; rich-edit controls read the \pn group
// written in each paragraph instead.
void Writer::ListTables() {
  if (m_listStyle.empty()) return;
  m_out += "{\\*\\listtable";
  for (size_t i = 0; i < m_listStyle.size(); ++i) {
    const int nfc = LevelFormat(m_listStyle[i]);
    // The first byte of \leveltext is a length: \'01 for the bullet alone, \'02 for the number's
    // placeholder \'00 plus the full stop. \levelnumbers then says that the placeholder is at
    // position 1.
    m_out += "{\\list{\\listlevel\\levelnfc" + std::to_string(nfc) + "\\leveljc0\\levelfollow0\\levelstartat1" +
             (nfc == 23 ? "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}" : "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}") +
             "\\fi-360\\li360}\\listid" + std::to_string(i + 1) + "}";
  }
  // Paragraphs refer to lists by \ls, which is defined here. Both it and \listid are the index
  // plus one, matching the numbers in m_listOf.
  m_out += "}\r\n{\\*\\listoverridetable";
  for (size_t i = 0; i < m_listStyle.size(); ++i)
    m_out += "{\\listoverride\\listid" + std::to_string(i + 1) + "\\listoverridecount0\\ls" + std::to_string(i + 1) + "}";
  m_out += "}\r\n";
}

void Writer::Header() {
  m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
  for (size_t i = 0; i < m_fonts.size(); ++i) {
    const std::string& name = m_fonts[i];
    m_out += "{\\f";
    AppendNumber(m_out, static_cast<long long>(i));
    m_out += FamilyWord(name);
    // Charset 2 marks a symbol font, so its character codes pick glyphs directly instead of being
    // read as letters of a code page.
    m_out += IsSymbolFace(name) ? "\\fcharset2 " : "\\fcharset0 ";
    for (const char c : name) AppendEscaped(m_out, c, true);
    m_out += ";}";
  }
  // The lone semicolon is the empty entry 0, which stands for the reader's automatic colour;
  // ColorIndex counts on it.
  m_out += "}\r\n{\\colortbl ;";
  for (const core::Color c : m_colors)
  {
    m_out += "\\red";
    AppendNumber(m_out, core::RedOf(c));
    m_out += "\\green";
    AppendNumber(m_out, core::GreenOf(c));
    m_out += "\\blue";
    AppendNumber(m_out, core::BlueOf(c));
    m_out += ';';
  }
  m_out += "}\r\n";
  ListTables();
  m_out += "\\viewkind4\\uc1";
}

void Writer::Numbering(const ParaFormat& para, int itemNumber) {
  if (para.Numbering == NumberingNone) return;
  if (para.Numbering == NumberingBullet) {
    const std::string f = std::to_string(FontIndex(kSymbolFont));
    // The font change stays inside the groups and ends with them, so the format held in m_current
    // remains true for the text that follows.
    m_out += "{\\pntext\\f" + f + "\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + f + "\\pnindent0{\\pntxtb\\'b7}}";
    return;
  }
  // The space after \f0 keeps the label's digits out of the font number: without it, item 3 would
  // read as \f03.
  m_out += "{\\pntext\\f0 " + ItemText(para.Numbering, itemNumber) + "\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1" +
           std::string(PnStyleWord(para.Numbering)) + "{\\pntxta.}}";
}

// Writes only the words for properties that differ from m_current, or on the first call font,
// size, colour and whichever styles are on. Then f becomes the current format.
void Writer::Delta(const CharFormat& f) {
  const size_t mark = m_out.size();
  const bool all = !m_haveFormat;
  if (all || f.FontName != m_current.FontName) {
    m_out += "\\f";
    AppendNumber(m_out, FontIndex(f.FontName));
  }
  if (all || f.PointSize != m_current.PointSize) {
    m_out += "\\fs";
    // RTF gives font sizes in half points, so 12 becomes \fs24.
    AppendNumber(m_out, f.PointSize * 2);
  }
  if (all || f.TextColor != m_current.TextColor) {
    m_out += "\\cf";
    AppendNumber(m_out, ColorIndex(f.TextColor));
  }
  const auto bit = [&](StyleBit b, std::string_view on, std::string_view off) {
    if (!all && f.Has(b) == m_current.Has(b)) return;
    if (all && !f.Has(b)) return;  // off is where reading starts
    m_out += f.Has(b) ? on : off;
  };
  bit(StyleBold, "\\b", "\\b0");
  bit(StyleItalic, "\\i", "\\i0");
  bit(StyleUnderline, "\\ul", "\\ulnone");
  bit(StyleStrikeOut, "\\strike", "\\strike0");
  m_current = f;
  m_haveFormat = true;
  // The space ends the last control word. If no word was written, it would show up as a character
  // of the text.
  if (m_out.size() != mark) m_out += ' ';
}

void Writer::FormatOf(int i) {
  const uint32_t index = m_text.FormatIndex(i);
  if (m_haveIndex && index == m_currentIndex) return;
  const CharFormat& f = m_text.FormatByIndex(index);
  // Different format numbers may hold equal formats, so the values are compared before anything is
  // written. The number is remembered either way, which makes the next character of the run a
  // cheap match.
  if (!m_haveFormat || f != m_current) Delta(f);
  m_currentIndex = index;
  m_haveIndex = true;
}

void Writer::Paragraph(int index, int start, int end, int itemNumber) {
  const ParaFormat& para = m_text.Paragraph(index);
  // Clears the indents and alignment of the paragraph before, so only settings other than the
  // defaults need writing. It leaves character formatting alone, which is why m_current stays
  // valid across paragraphs.
  m_out += "\\pard";
  if (para.Numbering != NumberingNone) {
    Numbering(para, itemNumber);
    m_out += "\\ls";
    AppendNumber(m_out, m_listOf[static_cast<size_t>(index)]);
    m_out += "\\ilvl0";
    // The first line hangs back by at most 18 points, and never by more than the left indent, so
    // it cannot start outside the margin. In twentieths of a point, an indent of 36 gives
    // \fi-360\li720 and one of 10 gives \fi-200\li200.
    const int hanging = std::min(para.LeftIndent, 18);
    if (hanging > 0) {
      m_out += "\\fi-";
      AppendNumber(m_out, hanging * 20);
    }
  }
  if (para.LeftIndent > 0) {
    m_out += "\\li";
    AppendNumber(m_out, para.LeftIndent * 20);
  }
  if (para.Alignment == AlignRight) m_out += "\\qr";
  if (para.Alignment == AlignCenter) m_out += "\\qc";
  const std::string& text = m_text.Text();
  int textEnd = end;
  // The paragraph's own line break is dropped because \par stands for it. The bound at `start`
  // keeps a blank paragraph from reaching back into the one before.
  while (textEnd > start && (text[static_cast<size_t>(textEnd - 1)] == '\r' || text[static_cast<size_t>(textEnd - 1)] == '\n'))
    --textEnd;
  // Needed when the format is unchanged and FormatOf writes nothing: \li720 followed by the text 5
  // would otherwise read as \li7205.
  if (m_out.back() != '}') m_out += ' ';  // ends the paragraph words before the text
  for (int i = start; i < textEnd;) {
    FormatOf(i);
    // The characters up to the next change of format that need no escape go in at once.
    const uint32_t run = m_text.FormatIndex(i);
    // If the character at i needs an escape, j does not move and that one character goes through
    // AppendEscaped below.
    int j = i;
    while (j < textEnd && PlainChar(text[static_cast<size_t>(j)]) && m_text.FormatIndex(j) == run) ++j;
    if (j > i) {
      m_out.append(text, static_cast<size_t>(i), static_cast<size_t>(j - i));
      i = j;
      continue;
    }
    AppendEscaped(m_out, text[static_cast<size_t>(i)]);
    ++i;
  }
  // The line break has a format of its own, which applies to the paragraph mark; for a blank
  // paragraph it is the only one written. A last paragraph without a line break skips this.
  if (textEnd < end) FormatOf(textEnd);
  m_out += "\\par\r\n";
}

std::string Writer::Run() {
  // A starting guess with room for the header and some control words; the string still grows if it
  // falls short.
  m_out.reserve(static_cast<size_t>(m_text.Length()) + static_cast<size_t>(m_text.Length()) / 8 + 512);
  // Both collecting steps must come before Header, which writes their tables out, and before
  // Paragraph, which looks up numbers in them.
  CollectTables();
  CollectLists();
  Header();
  const std::vector<int> starts = m_text.ParagraphStarts();
  int itemNumber = 0;
  uint8_t previousNumbering = NumberingNone;
  for (size_t p = 0; p < starts.size(); ++p) {
    const int start = starts[p];
    const int end = p + 1 < starts.size() ? starts[p + 1] : m_text.Length();
    const uint8_t numbering = m_text.Paragraph(static_cast<int>(p)).Numbering;
    // Restarts at 1 wherever the numbering value changes, the same places where CollectLists
    // begins a new list. Unnumbered paragraphs are counted too, but their number is not used.
    itemNumber = numbering == previousNumbering ? itemNumber + 1 : 1;
    previousNumbering = numbering;
    Paragraph(static_cast<int>(p), start, end, itemNumber);
  }
  m_out += "}\r\n";
  // A member is not moved on return by itself, so the move avoids copying the whole output. It
  // also leaves the Writer spent: Run is meant to be called once.
  return std::move(m_out);
}

}  // namespace

std::string WriteRtf(const RichText& text) { return Writer(text).Run(); }

}  // namespace corvina::text

// The RTF reader: one pass over the bytes with a stack of group states.  Text goes into the
// model in runs of one format; a \par becomes a pending line break that is written only when
// more text follows, so the final \par of a document does not add an empty paragraph.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Cp1252.h"
#include "core/Strings.h"
#include "text/Rtf.h"

namespace corvina::text {

namespace {

constexpr size_t kMaxGroupDepth = 512;  // deeper groups share their parent's state
constexpr int kMaxPointSize = 1638;  // what rich-edit controls accept
constexpr int kMaxIndentPoints = 32767;
constexpr int kMaxUnicodeSkip = 16;

// Where the content of the current group goes. Only in Normal do characters become document text;
// the font and colour tables collect names and separators, and the others drop their characters.
enum class Dest { Normal, Skip, FontTable, ColorTable, Pn, ListTable, ListLevel, ListOverrideTable };

struct CharState {
  int font = -1;       // -1: the default font (\deff)
  int halfPoints = 0;  // 0: the default size
  int color = 0;       // index into the colour table; an automatic entry is the default colour
  uint8_t style = 0;
  bool hidden = false;
  int unicodeSkip = 1;  // \uc

  bool SameLook(const CharState& o) const {
    return font == o.font && halfPoints == o.halfPoints && color == o.color && style == o.style;
  }
};

// Paragraph settings as the RTF gives them. ParagraphOf turns them into the model's format, where
// numbering from a \pn group wins over a list override.
struct ParaState {
  uint8_t alignment = AlignLeft;
  int leftTwips = 0;
  int pnNumbering = -1;  // from a \pn group; -1 when none was given
  int listOverride = 0;  // \ls
  int listLevel = 0;     // \ilvl
};

// What a brace pair saves and restores: '{' pushes a copy of the current state and '}' drops it,
// so changes inside a group end with the group.
struct GroupState {
  CharState ch;
  ParaState para;
  Dest dest = Dest::Normal;
};

// The numbering a \pn group describes.
struct PnState {
  // None means that the group named no level; closing it then leaves the paragraph's numbering as
  // it was.
  enum Level { None, Bullet, Numbered, Continued } level = None;
  uint8_t style = core::NumArabic;
};

struct ListDef {
  int id = 0;
  std::vector<int> levelFormats;  // \levelnfc per level
};

// Stays automatic until a \red, \green or \blue arrives, so an empty entry, such as the one before
// a leading ';', stands for the default colour.
struct ColorEntry {
  bool automatic = true;
  int r = 0, g = 0, b = 0;
};

// The paragraph numbering value for a list level's number format.
uint8_t NumberingForLevelFormat(int nfc) {
  switch (nfc) {
    case 0: return core::NumArabic;
    case 1: return core::NumUpperRoman;
    case 2: return core::NumLowerRoman;
    case 3: return core::NumUpperAlpha;
    case 4: return core::NumLowerAlpha;
    case 255: return NumberingNone;
    default: return NumberingBullet;  // bullets, and the number styles a text area cannot show
  }
}

// The length of `text` once every line break in it is CR LF, as the model stores it.
size_t NormalisedLength(std::string_view text) {
  // Must follow the same break rules as the model, or RichTextLength would differ from the length
  // of the loaded text: "a\rb\n" counts 6.
  size_t length = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n' || c == '\v') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      length += 2;
    } else {
      ++length;
    }
  }
  return length;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// A switch word without a number turns its property on, as \b does; \b0 turns it off.
bool On(std::optional<int> param) { return !param || *param != 0; }

// Destinations whose content is never text of the document.
constexpr std::string_view kSkippedDestinations[] = {
      "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer",
      "footerl", "footerr", "footerf", "footnote", "annotation", "pntext", "pntxta", "pntxtb",
      "listtext", "fldinst", "xe", "tc", "txe", "rxe", "bkmkstart", "bkmkend", "themedata",
      "colorschememapping", "datastore", "latentstyles", "rsidtbl", "generator", "revtbl",
      "nonshppict", "shppict", "private", "filetbl", "pgdsctbl", "atnid", "atnauthor", "atrfstart",
      "atrfend", "comment", "nesttableprops", "nonesttables", "shp", "shpinst", "shptxt", "sp", "sn",
      "sv", "objdata", "result", "docvar", "mmathPr", "xmlnstbl", "wgrffmtfilter", "pgptbl",
      "template", "userprops", "do", "listname", "leveltext", "levelnumbers", "lfolevel", "ud",
      "fldtype", "formfield", "blipuid", "panose", "falt", "fname", "author", "operator", "title",
      "subject", "keywords", "doccomm", "company", "buptim", "creatim", "revtim", "printim"};

constexpr std::string_view kUnderlineWords[] = {
    "ul", "ulw", "uld", "uldb", "uldash", "uldashd", "uldashdd", "ulth", "ulwave", "ulhwave",
    "ululdbwave", "ulthd", "ulthdash", "ulldash", "ulthldash", "ulthdashd", "ulthdashdd"};

enum WordKind : uint8_t { WordSkippedDestination = 1, WordUnderline = 2 };

// The control words the reader acts on, named once so that each word is told by a number.
enum class W : uint8_t {
  other, b, bin, blue, bullet, cell, cf, colortbl, deff, emdash, emspace, endash, enspace, f, fonttbl, fs,
  green, i, ilvl, ldblquote, levelnfc, levelnfcn, li, line, list, listid, listlevel, listoverride,
  listoverridetable, listtable, lquote, ls, nestcell, nestrow, page, par, pard, plain, pn, pncard, pndec,
  pnlcltr, pnlcrm, pnlvl, pnlvlblt, pnlvlbody, pnlvlcont, pnord, pnordt, pnucltr, pnucrm, qc, qd, qj, ql,
  qmspace, qr, rdblquote, red, row, rquote, sect, strike, striked, tab, u, uc, ulnone, v
};

constexpr std::pair<std::string_view, W> kNamedWords[] = {
    {"b", W::b}, {"bin", W::bin}, {"blue", W::blue}, {"bullet", W::bullet}, {"cell", W::cell}, {"cf", W::cf},
    {"colortbl", W::colortbl}, {"deff", W::deff}, {"emdash", W::emdash}, {"emspace", W::emspace},
    {"endash", W::endash}, {"enspace", W::enspace}, {"f", W::f}, {"fonttbl", W::fonttbl}, {"fs", W::fs},
    {"green", W::green}, {"i", W::i}, {"ilvl", W::ilvl}, {"ldblquote", W::ldblquote},
    {"levelnfc", W::levelnfc}, {"levelnfcn", W::levelnfcn}, {"li", W::li}, {"line", W::line},
    {"list", W::list}, {"listid", W::listid}, {"listlevel", W::listlevel}, {"listoverride", W::listoverride},
    {"listoverridetable", W::listoverridetable}, {"listtable", W::listtable}, {"lquote", W::lquote},
    {"ls", W::ls}, {"nestcell", W::nestcell}, {"nestrow", W::nestrow}, {"page", W::page}, {"par", W::par},
    {"pard", W::pard}, {"plain", W::plain}, {"pn", W::pn}, {"pncard", W::pncard}, {"pndec", W::pndec},
    {"pnlcltr", W::pnlcltr}, {"pnlcrm", W::pnlcrm}, {"pnlvl", W::pnlvl}, {"pnlvlblt", W::pnlvlblt},
    {"pnlvlbody", W::pnlvlbody}, {"pnlvlcont", W::pnlvlcont}, {"pnord", W::pnord}, {"pnordt", W::pnordt},
    {"pnucltr", W::pnucltr}, {"pnucrm", W::pnucrm}, {"qc", W::qc}, {"qd", W::qd}, {"qj", W::qj}, {"ql", W::ql},
    {"qmspace", W::qmspace}, {"qr", W::qr}, {"rdblquote", W::rdblquote}, {"red", W::red}, {"row", W::row},
    {"rquote", W::rquote}, {"sect", W::sect}, {"strike", W::strike}, {"striked", W::striked}, {"tab", W::tab},
    {"u", W::u}, {"uc", W::uc}, {"ulnone", W::ulnone}, {"v", W::v}};

// Words that appear only in the skipped or underline lists keep the id `other`; for them `kind`
// alone tells what to do.
struct WordInfo {
  W id = W::other;
  uint8_t kind = 0;  // WordKind bits
};

// What a control word is, in one look-up per word.  The words are kept by first letter, so the
// frequent words of a text (par, f, fs, b, plain...) are found after a few length comparisons,
// without hashing.
WordInfo Identify(std::string_view w) {
  struct Entry {
    std::string_view word;
    WordInfo info;
  };
  // Built once, on the first call, and only read after that.
  static const std::array<std::vector<Entry>, 26> byLetter = [] {
    std::array<std::vector<Entry>, 26> table;
    // Finds or adds the word's single entry, so a word in several lists gathers all its marks
    // there. Each word must start with a small letter, which picks the list. The reference is used
    // at once, because a later addition may move the entries.
    const auto entry = [&table](std::string_view word) -> WordInfo& {
      std::vector<Entry>& list = table[static_cast<size_t>(word[0] - 'a')];
      for (Entry& e : list)
        if (e.word == word) return e.info;
      return list.emplace_back(Entry{word, {}}).info;
    };
    for (const auto& [word, id] : kNamedWords) entry(word).id = id;
    for (const std::string_view word : kSkippedDestinations) entry(word).kind |= WordSkippedDestination;
    for (const std::string_view word : kUnderlineWords) entry(word).kind |= WordUnderline;
    return table;
  }();
  // Only words that start with a small letter have a list; others come back as `other` with no
  // kind, and the reader passes over them.
  if (w.empty() || w[0] < 'a' || w[0] > 'z') return {};
  for (const Entry& e : byLetter[static_cast<size_t>(w[0] - 'a')])
    if (e.word.size() == w.size() && e.word == w) return e.info;
  return {};
}

// cp1252 characters that RTF names with a control word.
int SymbolWord(W w) {
  // Table cells become tabs, so the cells of a row stay apart on one line, and the special-width
  // spaces become plain blanks. The result -1 says that the word is no symbol.
  switch (w) {
    case W::tab:
    case W::cell:
    case W::nestcell: return '\t';
    case W::bullet: return 0x95;
    case W::endash: return 0x96;
    case W::emdash: return 0x97;
    case W::lquote: return 0x91;
    case W::rquote: return 0x92;
    case W::ldblquote: return 0x93;
    case W::rdblquote: return 0x94;
    case W::emspace:
    case W::enspace:
    case W::qmspace: return ' ';
    default: return -1;
  }
}

bool IsBreakWord(W w) {
  // The model has a single kind of break, so line, section and page breaks and the ends of table
  // rows all start a new paragraph, as \par does.
  return w == W::par || w == W::line || w == W::sect || w == W::page || w == W::row || w == W::nestrow;
}

// Run dispatches bytes to group, control word and character handlers, which gather text in m_run.
// FlushRun hands it to the model when the look changes or a break comes. Neither Run nor Count
// resets the state, so a Reader serves one call.
class Reader {
 public:
  Reader(std::string_view rtf, const CharFormat& defaults) : m_in(rtf), m_defaults(defaults) {}
  RichText Run();
  /// The length of the text Run would give, without building it.
  size_t Count() {
    // The same parse is used for counting; FlushRun and EmitPendingBreak then add up lengths where
    // they would append text.
    m_countOnly = true;
    Run();
    return m_counted;
  }

 private:
  GroupState& State() { return m_stack.back(); }
  void Backslash();
  void ReadControlWord();
  void OpenGroup();
  bool CloseGroup();  // false when the outermost group closed
  void ControlWord(std::optional<int> param);
  bool Destination();
  void TableWord(std::optional<int> param);
  void CharacterWord(std::optional<int> param);
  bool ParagraphWord(std::optional<int> param);
  void PnWord();
  void Char(char c, bool literal = true);
  void TextChar(char c);
  // The plain characters from m_pos - 1 on in one go, where each would be a TextChar.
  void TextSpan();
  void Break();
  void UnicodeChar(int value);
  void EmitPendingBreak();
  void FlushRun();
  void CommitFont();
  void CommitColor();
  CharFormat FormatOf(const CharState& ch) const;
  // FormatOf, remembered for the last state while the font and colour tables stay as they are.
  const CharFormat& CachedFormatOf(const CharState& ch);
  ParaFormat ParagraphOf(const ParaState& para) const;
  std::string FontName(int font) const;
  core::Color ColorOf(int index) const;

  std::string_view m_in;
  size_t m_pos = 0;
  CharFormat m_defaults;

  // The control word being handled: which it is, and its WordKind bits.
  W m_word = W::other;
  uint8_t m_wordKind = 0;

  // The first entry is a base and the second the outermost group, so State() is valid as long as
  // CloseGroup keeps both.
  std::vector<GroupState> m_stack;
  // Open groups beyond kMaxGroupDepth. They have no entry on the stack, and their closing braces
  // are counted off here first.
  size_t m_overflowDepth = 0;
  // Set by \* and used up by the control word that follows; a brace or another control symbol
  // clears it.
  bool m_ignorableNext = false;
  int m_skipChars = 0;  // fallback characters of a \u still to pass over

  std::vector<PnState> m_pn;  // one per open \pn group

  std::map<int, std::string> m_fonts;
  int m_defaultFont = 0;
  unsigned m_tables = 0;  // counts the changes of the default font and the tables
  unsigned m_cachedTables = 0;
  bool m_haveCached = false;
  CharState m_cachedState;
  CharFormat m_cachedFormat;
  int m_fontNumber = 0;
  std::string m_fontName;
  bool m_fontPending = false;

  std::vector<ColorEntry> m_colors;
  ColorEntry m_color;

  std::vector<ListDef> m_lists;
  std::map<int, int> m_overrides;  // \ls number -> list id
  int m_overrideListId = 0;

  RichText m_text;
  bool m_countOnly = false;
  size_t m_counted = 0;

  // Characters of one look that are not yet in the model; m_runState holds the look they share.
  std::string m_run;
  CharState m_runState;
  bool m_breakPending = false;
  // The character state at the break word. The break is written later, when the current state may
  // already be another one.
  CharState m_breakState;
  ParaState m_lastTextPara;
};

RichText Reader::Run() {
  // A text is rarely longer than its RTF; the room is limited for RTF that embeds pictures.
  if (!m_countOnly) m_text.Reserve(std::min<size_t>(m_in.size(), size_t{1} << 16));
  m_stack.push_back(GroupState{});  // the base below the outermost group
  while (m_pos < m_in.size() && m_in[m_pos] != '{') ++m_pos;
  // Steps past the opening brace. Both entry points check LooksLikeRtf first, so there is one to
  // find.
  ++m_pos;
  m_stack.push_back(GroupState{});
  while (m_pos < m_in.size()) {
    const char c = m_in[m_pos++];
    if (c == '{') {
      OpenGroup();
    } else if (c == '}') {
      // Whatever follows the outermost closing brace is ignored.
      if (!CloseGroup()) break;
    } else if (c == '\\') {
      Backslash();
    } else if (c != '\r' && c != '\n' && c != '\0') {
      // The fast path may be taken only when no fallback characters are still to be passed over
      // and the bytes are document text; otherwise Char decides byte by byte.
      if (m_skipChars == 0 && State().dest == Dest::Normal)
        TextSpan();
      else
        Char(c);
    }
  }
  FlushRun();
  // With a break pending, Break has already set the last paragraph's format. Without one, as in
  // "{\rtf1 a\par\qc b}", the paragraph of "b" gets its centring here.
  if (!m_breakPending) m_text.LastParagraph() = ParagraphOf(m_lastTextPara);
  return std::move(m_text);
}

void Reader::Backslash() {
  if (m_pos >= m_in.size()) return;
  const char next = m_in[m_pos];
  if (IsLetter(next)) {
    ReadControlWord();
    return;
  }
  ++m_pos;
  const bool ignorable = next == '*';
  m_ignorableNext = ignorable;
  if (ignorable) return;
  switch (next) {
    case '\'': {
      const int hi = m_pos < m_in.size() ? core::HexDigitValue(m_in[m_pos]) : -1;
      const int lo = m_pos + 1 < m_in.size() ? core::HexDigitValue(m_in[m_pos + 1]) : -1;
      // Without two hexadecimal digits only the backslash and the quote are dropped; what follows
      // is read as ordinary input.
      if (hi < 0 || lo < 0) return;
      m_pos += 2;
      // Passed as not literal, so that \'3b inside a font name is a semicolon of the name and not
      // the end of the entry.
      Char(static_cast<char>(hi * 16 + lo), false);
      return;
    }
    // The cp1252 no-break space. The no-break hyphen below has no such character and becomes a
    // plain one.
    case '~': Char(static_cast<char>(0xA0)); return;
    case '_': Char('-'); return;
    case '-':
    case '|':
    case ':': return;
    case '\r':
    case '\n':
      // A backslash before a line end means \par. No word was read, so it is set and cleared by
      // hand; the LF of a CR LF is then dropped by Run, which leaves one break.
      m_word = W::par;
      ControlWord(std::nullopt);
      m_word = W::other;
      return;
    default: Char(next, false); return;  // \\ \{ \} stand for themselves
  }
}

void Reader::ReadControlWord() {
  const size_t start = m_pos;
  while (m_pos < m_in.size() && IsLetter(m_in[m_pos])) ++m_pos;
  const std::string_view word = m_in.substr(start, m_pos - start);
  std::optional<int> param;
  bool negative = false;
  // A minus sign belongs to the word only when a digit follows: in "\par-x" it is text.
  if (m_pos + 1 < m_in.size() && m_in[m_pos] == '-' && IsDigit(m_in[m_pos + 1])) {
    negative = true;
    ++m_pos;
  }
  if (m_pos < m_in.size() && IsDigit(m_in[m_pos])) {
    int64_t value = 0;
    while (m_pos < m_in.size() && IsDigit(m_in[m_pos])) {
      // Capped at every digit, so the product never leaves 64 bits however long the number is, and
      // the result fits an int with either sign.
      value = std::min<int64_t>(value * 10 + (m_in[m_pos] - '0'), std::numeric_limits<int32_t>::max());
      ++m_pos;
    }
    param = static_cast<int>(negative ? -value : value);
  }
  // One blank ends the word and is part of it; a second blank is already text.
  if (m_pos < m_in.size() && m_in[m_pos] == ' ') ++m_pos;
  const WordInfo info = Identify(word);
  // The bytes are jumped over here, before any dispatch, because they may hold braces and
  // backslashes that would upset the group stack. The count is cut to what is left of the input.
  if (info.id == W::bin) {  // raw bytes follow, whatever the destination
    const size_t count = param && *param > 0 ? static_cast<size_t>(*param) : 0;
    m_pos += std::min(count, m_in.size() - m_pos);
    return;
  }
  m_word = info.id;
  m_wordKind = info.kind;
  ControlWord(param);
  m_word = W::other;
  m_wordKind = 0;
}

void Reader::OpenGroup() {
  m_ignorableNext = false;
  m_skipChars = 0;
  if (m_stack.size() >= kMaxGroupDepth) {
    ++m_overflowDepth;
    return;
  }
  m_stack.push_back(m_stack.back());
  if (State().dest == Dest::Pn) State().dest = Dest::Skip;  // {\pntxta .} and the like
}

bool Reader::CloseGroup() {
  m_ignorableNext = false;
  m_skipChars = 0;
  if (m_overflowDepth > 0) {
    --m_overflowDepth;
    return true;
  }
  // Keeps a font name whose group closes without a semicolon; after a semicolon nothing is pending
  // and the call does nothing.
  if (State().dest == Dest::FontTable) CommitFont();
  if (m_stack.size() <= 2) return false;  // the outermost group ends the document
  // Must be read before the state is popped. Groups nested in a \pn group are set to Skip, so only
  // the \pn group itself matches.
  const bool closesPn = State().dest == Dest::Pn;
  m_stack.pop_back();
  if (closesPn && !m_pn.empty()) {
    const PnState pn = m_pn.back();
    m_pn.pop_back();
    // After the pop this is the surrounding group's paragraph, which is the one that the \pn group
    // describes.
    ParaState& para = State().para;
    if (pn.level == PnState::Bullet) para.pnNumbering = NumberingBullet;
    if (pn.level == PnState::Numbered) para.pnNumbering = pn.style;
    if (pn.level == PnState::Continued) para.pnNumbering = NumberingNone;
  }
  return true;
}

// The order of the tests matters. Fallback counting comes first, skipped and \pn groups come
// before new destinations, and known destinations come before the \* test, so that "{\*\pn ...}"
// is read and not skipped.
void Reader::ControlWord(std::optional<int> param) {
  const bool ignorable = m_ignorableNext;
  m_ignorableNext = false;
  if (m_skipChars > 0) {  // a control word stands in for one fallback character
    --m_skipChars;
    return;
  }
  const Dest dest = State().dest;
  if (dest == Dest::Skip) return;
  if (dest == Dest::Pn) {
    PnWord();
    return;
  }
  if (Destination()) return;
  if (ignorable) {
    // After \* a word that is no known destination makes the rest of its group skipped.
    State().dest = Dest::Skip;
    return;
  }
  if (m_word == W::deff && param) {
    m_defaultFont = *param;
    // Changing the count makes CachedFormatOf resolve the font again, since text without an \f of
    // its own uses the default font.
    ++m_tables;
    return;
  }
  switch (dest) {
    case Dest::Normal:
      if (!ParagraphWord(param)) CharacterWord(param);
      return;
    default: TableWord(param); return;
  }
}

// Changes only the current group's destination, so the closing brace returns to the surrounding
// one. Returns false for a word that opens no destination, and ControlWord then goes on with it.
bool Reader::Destination() {
  Dest next = Dest::Skip;
  if (m_word == W::fonttbl) {
    next = Dest::FontTable;
  } else if (m_word == W::colortbl) {
    next = Dest::ColorTable;
    m_color = ColorEntry{};
  } else if (m_word == W::pn) {
    // A \pn group inside a table or a list is not a paragraph's numbering.
    next = State().dest == Dest::Normal ? Dest::Pn : Dest::Skip;
    if (next == Dest::Pn) m_pn.push_back(PnState{});
  } else if (m_word == W::listtable) {
    next = Dest::ListTable;
  } else if (m_word == W::listoverridetable) {
    next = Dest::ListOverrideTable;
  } else if (m_word == W::listlevel && State().dest == Dest::ListTable) {
    next = Dest::ListLevel;
    // A level starts with a format that NumberingForLevelFormat turns into a bullet; \levelnfc or
    // \levelnfcn replaces it.
    if (!m_lists.empty()) m_lists.back().levelFormats.push_back(23);
  } else if ((m_wordKind & WordSkippedDestination) == 0) {
    return false;
  }
  State().dest = next;
  return true;
}

void Reader::TableWord(std::optional<int> param) {
  const int value = param.value_or(0);
  switch (State().dest) {
    case Dest::FontTable:
      if (m_word == W::f) {
        // Stores a name still pending under the old number before the new number takes its place.
        CommitFont();
        m_fontNumber = value;
      }
      return;
    case Dest::ColorTable:
      if (m_word == W::red) m_color.r = std::clamp(value, 0, 255);
      if (m_word == W::green) m_color.g = std::clamp(value, 0, 255);
      if (m_word == W::blue) m_color.b = std::clamp(value, 0, 255);
      // One component is enough to make the entry a real colour: \red0 alone gives black, not the
      // default colour.
      if (m_word == W::red || m_word == W::green || m_word == W::blue) m_color.automatic = false;
      return;
    case Dest::ListTable:
      if (m_word == W::list) m_lists.push_back(ListDef{});
      if (m_word == W::listid && !m_lists.empty()) m_lists.back().id = value;
      return;
    case Dest::ListLevel:
      if ((m_word == W::levelnfc || m_word == W::levelnfcn) && !m_lists.empty() && !m_lists.back().levelFormats.empty())
        m_lists.back().levelFormats.back() = value;
      return;
    case Dest::ListOverrideTable:
      // Clears the id of the entry before. In "\listoverride\listid5\ls1" the id is noted first,
      // and \ls then maps 1 to 5.
      if (m_word == W::listoverride) m_overrideListId = 0;
      if (m_word == W::listid) m_overrideListId = value;
      if (m_word == W::ls) m_overrides[value] = m_overrideListId;
      return;
    default: return;
  }
}

void Reader::CharacterWord(std::optional<int> param) {
  CharState& ch = State().ch;
  const auto style = [&](uint8_t bit, bool on) { ch.style = on ? (ch.style | bit) : (ch.style & ~bit); };
  if (m_word == W::plain) {
    const int skip = ch.unicodeSkip;
    ch = CharState{};
    ch.unicodeSkip = skip;
  } else if (m_word == W::f && param && *param >= 0) {
    ch.font = *param;
  } else if (m_word == W::fs && param && *param > 0) {
    // \fs counts half points, so the limit is twice the largest point size, 3276.
    ch.halfPoints = std::min(*param, 2 * kMaxPointSize);
  } else if (m_word == W::cf && param && *param >= 0) {
    ch.color = *param;
  } else if (m_word == W::b) {
    style(StyleBold, On(param));
  } else if (m_word == W::i) {
    style(StyleItalic, On(param));
  } else if ((m_wordKind & WordUnderline) != 0) {
    style(StyleUnderline, On(param));
  } else if (m_word == W::ulnone) {
    style(StyleUnderline, false);
  } else if (m_word == W::strike || m_word == W::striked) {
    style(StyleStrikeOut, On(param));
  } else if (m_word == W::v) {
    ch.hidden = On(param);
  } else if (m_word == W::uc && param) {
    ch.unicodeSkip = std::clamp(*param, 0, kMaxUnicodeSkip);
  } else if (m_word == W::u && param) {
    UnicodeChar(*param);
  } else if (IsBreakWord(m_word)) {
    Break();
  } else if (const int symbol = SymbolWord(m_word); symbol >= 0) {
    // Goes straight to TextChar: ControlWord has already dealt with pending fallback characters,
    // and only the Normal destination leads here.
    TextChar(static_cast<char>(symbol));
  }
}

// Returns false for words that are not about paragraphs, which sends them on to CharacterWord.
bool Reader::ParagraphWord(std::optional<int> param) {
  ParaState& para = State().para;
  if (m_word == W::pard) {
    // Also clears the numbering from \pn and \ls, so a list ends at the next \pard unless it is
    // named again.
    para = ParaState{};
  } else if (m_word == W::ql || m_word == W::qj || m_word == W::qd) {
    // The model has no justified alignment; justified and distributed text is shown left aligned.
    para.alignment = AlignLeft;
  } else if (m_word == W::qr) {
    para.alignment = AlignRight;
  } else if (m_word == W::qc) {
    para.alignment = AlignCenter;
  } else if (m_word == W::li && param) {
    para.leftTwips = *param;
  } else if (m_word == W::ls && param) {
    para.listOverride = *param;
  } else if (m_word == W::ilvl && param) {
    para.listLevel = *param;
  } else {
    return false;
  }
  // A last paragraph that no \par ends takes the format last set or last written in.
  m_lastTextPara = para;
  return true;
}

// Notes the level kind and the number style separately, so they may come in either order;
// CloseGroup joins them. A numbered level without a style word counts in Arabic numerals.
void Reader::PnWord() {
  if (m_pn.empty()) return;
  PnState& pn = m_pn.back();
  if (m_word == W::pnlvlblt) pn.level = PnState::Bullet;
  if (m_word == W::pnlvlbody || m_word == W::pnlvl) pn.level = PnState::Numbered;
  if (m_word == W::pnlvlcont) pn.level = PnState::Continued;
  if (m_word == W::pndec || m_word == W::pncard || m_word == W::pnord || m_word == W::pnordt) pn.style = core::NumArabic;
  if (m_word == W::pnlcrm) pn.style = core::NumLowerRoman;
  if (m_word == W::pnucrm) pn.style = core::NumUpperRoman;
  if (m_word == W::pnlcltr) pn.style = core::NumLowerAlpha;
  if (m_word == W::pnucltr) pn.style = core::NumUpperAlpha;
}

void Reader::Char(char c, bool literal) {
  // Fallback characters are counted off before the destination is looked at, so they do not get
  // into font names either.
  if (m_skipChars > 0) {
    --m_skipChars;
    return;
  }
  switch (State().dest) {
    case Dest::Normal: TextChar(c); return;
    case Dest::FontTable:
      if (literal && c == ';') {
        CommitFont();
      } else {
        m_fontName += c;
        m_fontPending = true;
      }
      return;
    case Dest::ColorTable:
      if (c == ';') CommitColor();
      return;
    default: return;
  }
}

void Reader::TextChar(char c) {
  const CharState& ch = State().ch;
  if (ch.hidden) return;
  // Break flushes the run before it leaves a break pending, so m_run is empty whenever a break is
  // written here and the order of the text is kept.
  EmitPendingBreak();
  if (!m_run.empty() && !m_runState.SameLook(ch)) FlushRun();
  if (m_run.empty()) m_runState = ch;
  m_run += c;
  m_lastTextPara = State().para;
}

void Reader::TextSpan() {
  // Run has already read the first character, so the span starts one back.
  const size_t start = m_pos - 1;
  size_t end = m_pos;
  while (end < m_in.size()) {
    const char c = m_in[end];
    // Exactly the bytes that Run does not treat as text; the two lists must stay the same.
    if (c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n' || c == '\0') break;
    ++end;
  }
  // Set before the hidden test, so that hidden text is used up and not read again.
  m_pos = end;
  const CharState& ch = State().ch;
  if (ch.hidden) return;
  EmitPendingBreak();
  if (!m_run.empty() && !m_runState.SameLook(ch)) FlushRun();
  if (m_run.empty()) m_runState = ch;
  m_run.append(m_in, start, end - start);
  m_lastTextPara = State().para;
}

void Reader::Break() {
  FlushRun();
  // Writes the break before this one, which opens the paragraph that the new break ends. In
  // "a\par\par b" the second \par writes the first CR LF and "b" writes the second, giving
  // "a\r\n\r\nb" with an empty paragraph between.
  EmitPendingBreak();
  // The paragraph being ended is the model's last one until the break is written, so it takes the
  // settings in force at the break word.
  m_text.LastParagraph() = ParagraphOf(State().para);
  m_breakPending = true;
  m_breakState = State().ch;
}

void Reader::EmitPendingBreak() {
  if (!m_breakPending) return;
  m_breakPending = false;
  if (m_countOnly) {
    m_counted += 2;
    return;
  }
  m_text.Append("\r\n", CachedFormatOf(m_breakState));
}

void Reader::UnicodeChar(int value) {
  // RTF writes code units above 32767 as negative 16-bit numbers: -4000 stands for 61536.
  if (value < 0) value += 65536;
  const int skip = State().ch.unicodeSkip;
  const int byte = value >= 0 ? core::UnicodeToCp1252(static_cast<char32_t>(value)) : -1;
  if (byte >= 0) {
    Char(static_cast<char>(byte), false);
    // Set after Char, which would otherwise count the character itself as fallback. When cp1252
    // lacks the character nothing is skipped, so the fallback that follows becomes the text.
    m_skipChars = skip;
  } else if (skip == 0) {
    Char('?', false);  // no fallback given: mark the character that cp1252 cannot hold
  }
}

void Reader::FlushRun() {
  if (m_run.empty()) return;
  if (m_countOnly) {
    m_counted += NormalisedLength(m_run);
  } else {
    // Font and colour numbers are resolved only now, through the tables as read so far.
    m_text.Append(m_run, CachedFormatOf(m_runState));
  }
  m_run.clear();
}

void Reader::CommitFont() {
  // Does nothing unless characters of a name have arrived, so CloseGroup and \f may call it at any
  // time. A name of blanks only is dropped and its number stays unknown.
  if (!m_fontPending) return;
  const std::string name = core::Trim(m_fontName);
  if (!name.empty()) m_fonts[m_fontNumber] = name;
  ++m_tables;
  m_fontName.clear();
  m_fontPending = false;
}

void Reader::CommitColor() {
  // The position in the list is the number that \cf uses. ";\red255\green0\blue0;" gives entry 0,
  // automatic, and entry 1, red.
  m_colors.push_back(m_color);
  ++m_tables;
  m_color = ColorEntry{};
}

std::string Reader::FontName(int font) const {
  // An unknown number falls back to the font of \deff, and when that is not in the table either,
  // to the caller's default face.
  if (font < 0) font = m_defaultFont;
  if (auto it = m_fonts.find(font); it != m_fonts.end()) return it->second;
  if (auto it = m_fonts.find(m_defaultFont); it != m_fonts.end()) return it->second;
  return m_defaults.FontName;
}

core::Color Reader::ColorOf(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_colors.size()) return m_defaults.TextColor;
  const ColorEntry& e = m_colors[static_cast<size_t>(index)];
  if (e.automatic) return m_defaults.TextColor;
  return core::RGB(static_cast<uint8_t>(e.r), static_cast<uint8_t>(e.g), static_cast<uint8_t>(e.b));
}

const CharFormat& Reader::CachedFormatOf(const CharState& ch) {
  // A new font, colour or \deff changes m_tables, so a format resolved before it is not reused
  // even when the look is the same.
  if (!m_haveCached || m_cachedTables != m_tables || !m_cachedState.SameLook(ch)) {
    m_cachedFormat = FormatOf(ch);
    m_cachedState = ch;
    m_cachedTables = m_tables;
    m_haveCached = true;
  }
  // The reference holds until the next call, which may overwrite the format.
  return m_cachedFormat;
}

CharFormat Reader::FormatOf(const CharState& ch) const {
  CharFormat f;
  f.FontName = FontName(ch.font);
  // Whole points, rounded down: \fs25 gives 12, and \fs1 gives 1 instead of 0.
  f.PointSize = ch.halfPoints > 0 ? std::clamp(ch.halfPoints / 2, 1, kMaxPointSize) : m_defaults.PointSize;
  f.TextColor = ColorOf(ch.color);
  f.Style = ch.style;
  return f;
}

ParaFormat Reader::ParagraphOf(const ParaState& para) const {
  ParaFormat p;
  p.Alignment = para.alignment;
  // Twenty twips make a point, so \li720 gives 36; a negative indent becomes 0.
  p.LeftIndent = std::clamp(para.leftTwips / 20, 0, kMaxIndentPoints);
  if (para.pnNumbering >= 0) {
    p.Numbering = static_cast<uint8_t>(para.pnNumbering);
  } else if (para.listOverride > 0) {
    // Remains a bullet when the override, its list or the list's levels are unknown.
    p.Numbering = NumberingBullet;
    const auto ov = m_overrides.find(para.listOverride);
    const auto list = ov == m_overrides.end() ? m_lists.end()
                                              : std::find_if(m_lists.begin(), m_lists.end(),
                                                             [&](const ListDef& l) { return l.id == ov->second; });
    if (list != m_lists.end() && !list->levelFormats.empty()) {
      const int last = static_cast<int>(list->levelFormats.size()) - 1;
      // A level number beyond those the list defines uses the last one, and a negative one uses
      // the first.
      p.Numbering = NumberingForLevelFormat(list->levelFormats[static_cast<size_t>(std::clamp(para.listLevel, 0, last))]);
    }
  }
  return p;
}

}  // namespace

bool LooksLikeRtf(std::string_view content) {
  // The mark is taken off before blanks are skipped, as its bytes are above ' ' and would stop the
  // loop below.
  if (core::StartsWith(content, "\xEF\xBB\xBF")) content.remove_prefix(3);
  size_t i = 0;
  while (i < content.size() && static_cast<unsigned char>(content[i]) <= ' ') ++i;
  return content.substr(i, 5) == "{\\rtf";
}

core::Result<RichText> ReadRtf(std::string_view rtf, const CharFormat& defaults) {
  if (!LooksLikeRtf(rtf)) return core::MakeError(core::ErrorCode::BadFormat, "", "the text is not in Rich Text Format");
  return Reader(rtf, defaults).Run();
}

int RichTextLength(std::string_view payload) {
  // Count needs an opening brace to start from, which the test ensures. The default format does
  // not matter, since formats do not change the length.
  const size_t length = LooksLikeRtf(payload) ? Reader(payload, CharFormat{}).Count() : NormalisedLength(payload);
  return static_cast<int>(length);
}

RichText LoadRichText(std::string_view payload, const CharFormat& defaults) {
  if (LooksLikeRtf(payload)) {
    auto rich = ReadRtf(payload, defaults);
    if (rich) return std::move(rich).value();
  }
  // Reached for payloads that are not RTF; their bytes become the text, with breaks stored as CR
  // LF.
  return PlainRichText(payload, defaults);
}

}  // namespace corvina::text

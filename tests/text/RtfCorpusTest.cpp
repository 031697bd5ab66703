// Byte-for-byte guard over a large seeded corpus: random RTF (every control word the reader
// knows, unknown ones, broken groups and numbers), the fuzz seeds, and texts built by random
// edits.  For each case the model read, the RTF written, the text as prepared for storing and
// its character format records are digested; the digests are kept in a golden file, so a
// faster reader, writer or model must give exactly the bytes they gave before.
//
// CORVINA_WRITE_RTF_GOLDEN=FILE writes the digests of the current code to FILE.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/TextMeasurer.h"
#include "tests/support/SeededDraw.h"
#include "text/CharFormats.h"
#include "text/EditorRules.h"
#include "text/Rtf.h"
#include "text/SizeTable.h"

using namespace corvina;
using namespace corvina::text;

namespace {

using corvina::testing::Draw;
using corvina::testing::Fnv;

// The generated texts depend on the order and number of the entries in these tables and of the
// draws below. Adding, removing or moving one changes the corpus, and the golden file must then be
// written again.
const char* const kWords[] = {
    "par", "line", "sect", "page", "row", "nestrow", "tab", "cell", "nestcell", "bullet", "endash", "emdash",
    "lquote", "rquote", "ldblquote", "rdblquote", "emspace", "enspace", "qmspace", "plain", "f", "fs", "cf",
    "b", "i", "ul", "ulw", "uldb", "ulwave", "ulnone", "strike", "striked", "v", "uc", "u", "pard", "ql", "qj",
    "qd", "qr", "qc", "li", "ls", "ilvl", "deff", "fi", "sb", "sa", "lang", "highlight", "cb", "super", "sub",
    "caps", "scaps", "outline", "shad", "expnd", "kerning", "charscalex", "up", "dn", "unknownword", "rtf",
    "ansi", "ansicpg", "deflang", "viewkind", "bin", "pnlvlblt", "pnlvlbody", "pnlvl", "pnlvlcont", "pndec",
    "pnlcrm", "pnucrm", "pnlcltr", "pnucltr", "pnf", "pnindent", "pnstart", "list", "listid", "levelnfc",
    "levelnfcn", "listoverride", "ls", "red", "green", "blue", "fnil", "froman", "fswiss", "fcharset"};
// Body fills these groups with random content, so text turns up inside tables and skipped groups
// where real writers would not put it.
const char* const kDestinations[] = {"fonttbl", "colortbl", "pn", "listtable", "listoverridetable", "listlevel",
                                     "stylesheet", "info", "pict", "pntext", "pntxta", "pntxtb", "fldinst",
                                     "result", "leveltext", "author", "title", "unknowndest", "shp", "listtext"};
// These names serve twice. FontTable pastes them in raw, where a brace or semicolon breaks the
// table's syntax; RandomFormat gives them to the model, where the writer has to escape them.
const char* const kFaces[] = {"Times New Roman", "Arial", "Courier New", "Symbol", "Wingdings", "MS Sans Serif",
                              "Verdana", "Comic {Sans}", "Odd;Name", "Caf\xe9", "  Spaced  ", ""};
// Besides whole escapes there are cut and invalid ones, such as a hex escape with one digit or
// with the letters zz, and raw bytes above 127.
const char* const kText[] = {"word", " ", "  ", "a", "Hello, world.", "\\\\", "\\{", "\\}", "\\~", "\\_", "\\-",
                             "\t", "\r\n", "\n", "\\'e9", "\\'8", "\\'zz", "\\'a0", "\\u8226 ?", "\\u-3913 ?",
                             "\\u233\\'e9", "\\u9999 xx", "\xe9\xfc", "\\\r\n", ";", "{}", "\\*", "\\|", "\\:"};

// Gives one control word with a small number, a negative one, a huge one or none. The blank that
// would end the word is often left out, so the next piece may run into it and make a different
// word.
std::string Word(Draw& d) {
  std::string w = "\\";
  w += d.Pick(kWords);
  const int kind = d.Below(10);
  if (kind < 4) w += std::to_string(d.Below(kind == 0 ? 3 : 60));
  if (kind == 4) w += "-" + std::to_string(d.Below(400));
  // Two numbers of up to five digits are joined, so 99999 and 99999 give 9999999999, which does
  // not fit in 32 bits.
  if (kind == 5) w += std::to_string(d.Below(100000)) + std::to_string(d.Below(100000));
  if (d.Chance(40)) w += ' ';
  return w;
}

// Font numbers come from 0 to 5 for up to four entries, so some repeat and the body can ask for
// fonts that are not defined.
std::string FontTable(Draw& d) {
  std::string t = "{\\fonttbl";
  const int n = d.Below(5);
  for (int i = 0; i < n; ++i) {
    // The closing brace is written even when the opening one is left out. That brace then ends the
    // table, and the table's own closing brace ends the whole document early.
    t += d.Chance(80) ? "{" : "";
    t += "\\f" + std::to_string(d.Below(6)) + (d.Chance(50) ? "\\fswiss" : "\\fnil") + " " + d.Pick(kFaces);
    if (d.Chance(30)) t += "\\'e9";
    t += d.Chance(85) ? ";}" : "}";
  }
  return t + "}";
}

// Red is drawn up to 299 and so may exceed a byte. Leaving out the first semicolon shifts the
// colour numbers by one, and an entry may lack some or all of its components.
std::string ColorTable(Draw& d) {
  std::string t = "{\\colortbl";
  if (d.Chance(70)) t += ";";
  const int n = d.Below(5);
  for (int i = 0; i < n; ++i) {
    if (d.Chance(80)) t += "\\red" + std::to_string(d.Below(300));
    if (d.Chance(80)) t += "\\green" + std::to_string(d.Below(256));
    if (d.Chance(80)) t += "\\blue" + std::to_string(d.Below(256));
    t += ";";
  }
  return t + "}";
}

// List i gets the id i, and override i ties that id to the number used by \ls. Body draws its \ls
// numbers freely, so many of them name no list here.
std::string Lists(Draw& d) {
  std::string t = "{\\*\\listtable";
  const int n = 1 + d.Below(3);
  for (int i = 1; i <= n; ++i) {
    t += "{\\list";
    // Counting down to 0 inclusive gives each list one to three levels.
    for (int l = d.Below(3); l >= 0; --l)
      t += "{\\listlevel\\levelnfc" + std::to_string(d.Pick({0, 1, 2, 3, 4, 23, 255, 9})) + "{\\leveltext\\'01x;}}";
    t += "\\listid" + std::to_string(i) + "}";
  }
  t += "}{\\*\\listoverridetable";
  for (int i = 1; i <= n; ++i)
    t += "{\\listoverride\\listid" + std::to_string(i) + "\\listoverridecount0\\ls" + std::to_string(i) + "}";
  return t + "}";
}

// Puts together one level of content, up to 60 pieces at the top and up to 12 in a nested group.
// The draw k sets the share of each kind of piece: 35 in 100 are text and 35 are control words.
std::string Body(Draw& d, int depth) {
  std::string t;
  const int n = 1 + d.Below(depth == 0 ? 60 : 12);
  for (int i = 0; i < n; ++i) {
    const int k = d.Below(100);
    if (k < 35) {
      t += d.Pick(kText);
    } else if (k < 70) {
      t += Word(d);
    } else if (k < 80 && depth < 6) {
      // A missing closing brace leaves the group open, so later braces close a different group
      // than the one they were written for.
      t += "{" + Body(d, depth + 1) + (d.Chance(95) ? "}" : "");
    } else if (k < 85) {
      t += std::string("{") + (d.Chance(50) ? "\\*" : "") + "\\" + d.Pick(kDestinations) + " " + Body(d, depth + 1) + "}";
    } else if (k < 90) {
      t += "{\\*\\pn" + std::string(d.Chance(50) ? "\\pnlvlblt" : "\\pnlvlbody") + (d.Chance(50) ? "\\pnucrm" : "\\pnlcltr") +
           "{\\pntxta .}}";
    } else {
      t += std::string("\\par") + (d.Chance(50) ? "\r\n" : " ");
    }
  }
  return t;
}

// Header tables come in the order real writers use, but each may be missing. The final brace may
// be missing too, and text may follow the end.
std::string RandomRtf(Draw& d) {
  std::string t = d.Chance(5) ? "\xEF\xBB\xBF  {\\rtf1" : "{\\rtf1\\ansi";
  if (d.Chance(60)) t += "\\deff" + std::to_string(d.Below(4));
  if (d.Chance(80)) t += FontTable(d);
  if (d.Chance(70)) t += ColorTable(d);
  if (d.Chance(25)) t += Lists(d);
  t += Body(d, 0);
  if (d.Chance(70)) t += "\\par";
  if (d.Chance(90)) t += "}";
  if (d.Chance(5)) t += "trailing}{";
  return t;
}

// Sizes 1 and 1638 are the limits the reader keeps sizes to. Below(16) covers each combination of
// the four style bits.
CharFormat RandomFormat(Draw& d) {
  CharFormat f;
  f.FontName = d.Pick(kFaces);
  f.PointSize = d.Pick({8, 10, 12, 14, 18, 24, 36, 1, 1638});
  f.TextColor = d.Pick({0u, 0xFFu, 0xFF00u, 0x123456u, 0xFFFFFFu});
  f.Style = static_cast<uint8_t>(d.Below(16));
  return f;
}

// A text made by random edits through the model and the editor's rules.
RichText RandomEdits(Draw& d) {
  // Holds every form of line break the model turns into CR LF, and characters the RTF writer must
  // escape.
  static const char* const kPieces[] = {"abc", " ", "two words", "\r\n", "\n", "\r", "\v", "x\r\ny", "\xe9", "{\\}",
                                        "\t", "end ", "\r\n\r\n", "a\nb\rc"};
  RichText t;
  core::Document doc;
  // Half of the texts belong to an area of a document. The others have n at 0 and pass over the
  // two rules that need a document, cases 7 and 8.
  const int n = d.Below(2) == 0 ? *doc.AddArea({0, 0, 100, 100}, core::KindText, core::SubFormatted) : 0;
  const int steps = 1 + d.Below(30);
  for (int s = 0; s < steps; ++s) {
    // The length is read again in each step because the step before may have changed it. Both ends
    // may equal it, so empty ranges and ranges up to the very end occur.
    const int len = t.Length();
    const int a = d.Below(len + 1), b = d.Below(len + 1);
    const int from = std::min(a, b), to = std::max(a, b);
    switch (d.Below(14)) {
      case 0:
      case 1:
      case 2: t.Append(d.Pick(kPieces), RandomFormat(d)); break;
      case 3:
      case 4: t.Insert(a, d.Pick(kPieces), RandomFormat(d)); break;
      case 5: t.Erase(from, to); break;
      case 6:
        // An empty text has no character whose format could be changed.
        if (len > 0) t.MutableFormat(d.Below(len)) = RandomFormat(d);
        break;
      case 7:
        if (n) ApplyStyleBit(t, doc, n, from, to, static_cast<StyleBit>(1 << d.Below(4)), d.Chance(50));
        break;
      case 8:
        if (n) ApplyColour(t, doc, n, from, to, d.Pick({0u, 0xFFu, 0x808080u}));
        break;
      case 9: ApplySizeRow(t, from, to, d.Below(7)); break;
      case 10: SetBullet(t, from, to, d.Chance(50)); break;
      case 11: SetAlignment(t, from, to, static_cast<uint8_t>(d.Below(3))); break;
      case 12: ChangeIndent(t, from, to, d.Pick({-10, 10, 36})); break;
      case 13:
        if (d.Below(2)) NormaliseSizes(t, from, to);
        else t.MutableParagraph(d.Below(t.ParagraphCount())).Numbering = d.Pick({0, 1, 90, 91, 92, 93, 94});
        break;
    }
  }
  return t;
}

// Writes out the model by character and by paragraph rather than by run, so the result does not
// depend on how formats are stored. Any change here, even to a separator, changes the digests.
std::string Describe(const RichText& t) {
  std::ostringstream out;
  out << t.Length() << ':' << t.Text() << '|';
  for (int i = 0; i < t.Length(); ++i) {
    const CharFormat& f = t.Format(i);
    // Style is a uint8_t, which a stream would print as a character; int makes it a number.
    out << f.FontName << ',' << f.PointSize << ',' << f.TextColor << ',' << int{f.Style} << ';';
  }
  out << '|';
  for (int p = 0; p < t.ParagraphCount(); ++p) {
    const ParaFormat& para = t.Paragraph(p);
    out << int{para.Alignment} << ',' << int{para.Numbering} << ',' << para.LeftIndent << ';';
  }
  return out.str();
}

std::string Records(const core::CharFormatTable& table) {
  std::ostringstream out;
  out << table.TextLength << '|';
  for (const core::CharFormatRecord& r : table.Records)
    out << int{r.Char} << ',' << r.FontIndex << ',' << int{r.PointSize} << ',' << r.Height << ',' << r.TextColor << ','
        << int{r.Style} << ',' << int{r.Alignment} << ',' << int{r.Numbering} << ',' << int{r.LeftIndent} << ';';
  return out.str();
}

// Everything the code under test makes of one text: its description, its RTF, the RTF read
// back, the text prepared for storing and its format records.
std::string Digest(const RichText& text) {
  std::string all = Describe(text);
  const std::string rtf = WriteRtf(text);
  all += "#" + rtf;
  all += "#" + Describe(LoadRichText(rtf));
  RichText prepared = text;
  // An empty text has no first character to take the format from, so it gets the default one.
  PrepareText(prepared, text.Empty() ? CharFormat{} : text.Format(0));
  all += "#" + WriteRtf(prepared);
  std::vector<std::string> fonts{"Arial"};
  const core::FixedWidthMeasurer measurer(7);
  all += "#" + Records(BuildCharFormats(prepared, fonts, measurer));
  // The records name fonts by index only, so the list they point into has to be part of the
  // digest.
  for (const std::string& f : fonts) all += "," + f;
  return all;
}

// The map sorts by name, so the order in which the directory lists its files does not matter.
std::map<std::string, std::string> CorpusDigests() {
  std::map<std::string, std::string> digests;
  const auto add = [&](const std::string& name, const RichText& text) {
    // Sixteen hex digits and the closing zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv(Digest(text))));
    digests[name] = hex;
  };
  const CharFormat defaults{"Arial", 10, 0x00FF00, 0};
  for (uint32_t seed = 0; seed < 1500; ++seed) {
    Draw d(seed);
    const std::string rtf = RandomRtf(d);
    // Odd seeds read with defaults unlike the built-in ones, so text that sets no format of its
    // own is covered both ways.
    const RichText text = LoadRichText(rtf, seed % 2 ? defaults : CharFormat{});
    add("rtf-" + std::to_string(seed), text);
    // The length alone, as generation takes it before reading the areas, is the text's.
    EXPECT_EQ(RichTextLength(rtf), text.Length()) << "rtf-" << seed;
    // Cutting five bytes usually removes "{\rtf" and leaves plain text beginning with 1. Where the
    // text began with a byte order mark and two blanks, exactly those go and valid RTF remains.
    // Both ways of loading are compared.
    EXPECT_EQ(RichTextLength(rtf.substr(5)), LoadRichText(rtf.substr(5)).Length()) << "rtf-" << seed;
  }
  for (uint32_t seed = 0; seed < 800; ++seed) {
    // The offset keeps these seeds apart from those of the RTF cases, 0 to 1499.
    Draw d(100000 + seed);
    add("edits-" + std::to_string(seed), RandomEdits(d));
  }
  const std::filesystem::path seeds(CORVINA_RTF_SEEDS);
  for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
    // Binary mode keeps CR LF as it is on platforms that would translate it.
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file name becomes part of a key that the golden file ends with a blank, so names of seed
    // files must not contain any.
    add("seed-" + entry.path().filename().string(), LoadRichText(bytes));
  }
  return digests;
}

TEST(RtfCorpus, EveryCaseGivesTheBytesItGaveBefore) {
  const auto digests = CorpusDigests();
  // An empty variable counts as unset. When it is set, the test writes the file and ends as
  // skipped, without comparing anything.
  if (const char* out = std::getenv("CORVINA_WRITE_RTF_GOLDEN"); out && *out) {
    std::ofstream file(out, std::ios::binary);
    for (const auto& [name, hex] : digests) file << name << ' ' << hex << '\n';
    GTEST_SKIP() << "digests written to " << out;
  }
  std::ifstream golden(CORVINA_RTF_GOLDEN);
  ASSERT_TRUE(golden) << CORVINA_RTF_GOLDEN;
  std::map<std::string, std::string> expected;
  for (std::string name, hex; golden >> name >> hex;) expected[name] = hex;
  // With equal counts and each name found below, both sets hold the same cases. A new seed file
  // fails here until the golden file is rewritten.
  ASSERT_EQ(expected.size(), digests.size());
  int differing = 0;
  for (const auto& [name, hex] : digests) {
    const auto it = expected.find(name);
    ASSERT_NE(it, expected.end()) << name;
    // The count goes up for each difference, but only the first ten are reported by name.
    if (it->second != hex && ++differing <= 10) ADD_FAILURE() << name << " gives other bytes than before";
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace

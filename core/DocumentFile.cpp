/*
 * Turns a document into its binary form and back, and runs saving, loading and area transfer
 * around that. The bytes are a header, the page record, the areas, then optionally a form record
 * with the links and a paragraph header with its records; EncodeDocument and DecodeDocument must
 * agree on each offset. Payloads are XORed with one byte, which the decoder takes from a marker or
 * works out by scoring. SaveDocument encodes in memory before it writes and updates the document
 * only after the write; LoadDocument replaces the contents only after decoding succeeds.
 */
#include "core/DocumentFile.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <optional>

#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/ProgramFolder.h"
#include "core/Product.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/StatusSink.h"
#include "core/Strings.h"

namespace corvina::core {

namespace {

// ---- little-endian bytes ----------------------------------------------------------------

class Writer {
 public:
  void U8(uint8_t v) { m_out.push_back(static_cast<char>(v)); }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void U32(uint32_t v) {
    // Shifting puts the low byte first whatever the machine's own order: 0x01020304 is written as
    // 04 03 02 01.
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Bytes(std::string_view s) { m_out.append(s); }
  void Real(const Real48& r) {
    for (uint8_t b : r.bytes) U8(b);
  }
  /// A short string: length byte then exactly `capacity` bytes (zero padded).
  void ShortString(std::string_view s, size_t capacity) {
    // Longer text is cut without notice. The length must fit one byte, so capacity may be at most
    // 255.
    const size_t len = std::min(s.size(), capacity);
    U8(static_cast<uint8_t>(len));
    m_out.append(s.substr(0, len));
    m_out.append(capacity - len, '\0');
  }
  std::string& Out() { return m_out; }

 private:
  std::string m_out;
};

// A cursor over bytes the caller owns; the views it hands out live only as long as those bytes.
// Peek and Take return fewer bytes than asked for near the end, so callers compare Remaining with
// the record size first.
class Reader {
 public:
  explicit Reader(std::string_view data) : m_data(data) {}
  size_t Remaining() const { return m_data.size() - m_pos; }
  bool AtEnd() const { return m_pos >= m_data.size(); }
  std::string_view Peek(size_t n) const { return m_data.substr(m_pos, n); }
  std::string_view Take(size_t n) {
    const std::string_view s = Peek(n);
    m_pos += s.size();
    return s;
  }

 private:
  std::string_view m_data;
  size_t m_pos = 0;
};

// The cast keeps a byte of 0x80 or more from turning negative where char is signed. None of these
// readers checks the range; the caller must pass a complete record.
uint8_t U8At(std::string_view s, size_t at) { return static_cast<uint8_t>(s[at]); }
uint32_t U32At(std::string_view s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | U8At(s, at + static_cast<size_t>(i));
  return v;
}
int32_t I32At(std::string_view s, size_t at) { return static_cast<int32_t>(U32At(s, at)); }
Real48 RealAt(std::string_view s, size_t at) {
  Real48 r;
  for (size_t i = 0; i < 6; ++i) r.bytes[i] = U8At(s, at + i);
  return r;
}
// The stored length is limited to the field: a length byte of 200 in an 80-byte title yields 80
// characters, not bytes of the next field.
std::string ShortStringAt(std::string_view s, size_t at, size_t capacity) {
  const size_t len = std::min<size_t>(U8At(s, at), capacity);
  return std::string(s.substr(at + 1, len));
}

// XOR undoes itself, so the same call scrambles and unscrambles, and a key of 0 leaves the text as
// it is.
std::string Xor(std::string_view s, uint8_t key) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
  return out;
}

// ---- records ----------------------------------------------------------------------------

void WriteArea(Writer& w, const area& a, uint8_t key) {
  w.I32(a.Left);
  w.I32(a.Top);
  w.I32(a.Right);
  w.I32(a.Bottom);
  w.U32(a.BackColor);
  w.U8(a.Kind);
  w.U8(a.SubKind);
  w.U8(a.PageAlign);
  // The payload length lies at offset 23, between PageAlign and KindFlag1. Scrambling keeps the
  // size, so the plain payload's size is also the stored one.
  w.U32(static_cast<uint32_t>(a.Payload.size()));
  w.U8(a.KindFlag1);
  w.U8(a.KindFlag2);
  w.Real(a.EditLock);
  w.Real(a.Effects);
  w.Bytes(Xor(a.Payload, key));
}

// Reads the 41 fixed bytes, offsets 0 to 40. The length at 23 is skipped because DecodeDocument
// needs it earlier, and Payload stays empty until the key is known.
area ReadAreaRecord(std::string_view r) {
  area a;
  a.Left = I32At(r, 0);
  a.Top = I32At(r, 4);
  a.Right = I32At(r, 8);
  a.Bottom = I32At(r, 12);
  a.BackColor = U32At(r, 16);
  a.Kind = U8At(r, 20);
  a.SubKind = U8At(r, 21);
  a.PageAlign = U8At(r, 22);
  a.KindFlag1 = U8At(r, 27);
  a.KindFlag2 = U8At(r, 28);
  a.EditLock = RealAt(r, 29);
  a.Effects = RealAt(r, 35);
  return a;
}

void WriteLink(Writer& w, const link_type& l) {
  // The length byte and the text fill offsets 0 to 255, which is why ReadLinkRecord finds Area at
  // 256. Changing MaxLinkText would shift each field after it.
  w.ShortString(l.Text, MaxLinkText);
  w.U8(l.Area);
  w.I32(l.Start);
  w.I32(l.End);
  w.U8(l.PrevStyle);
  w.U32(l.PrevColor);
}

link_type ReadLinkRecord(std::string_view r) {
  link_type l;
  l.Text = ShortStringAt(r, 0, MaxLinkText);
  l.Area = U8At(r, 256);
  l.Start = I32At(r, 257);
  l.End = I32At(r, 261);
  l.PrevStyle = U8At(r, 265);
  l.PrevColor = U32At(r, 266);
  return l;
}

void WritePara(Writer& w, const parainfo_type& p) {
  w.U8(p.Area);
  w.I32(p.Start);
  w.I32(p.End);
  w.U8(p.Style);
}

parainfo_type ReadParaRecord(std::string_view r) {
  // Ten bytes in the order WritePara uses: area, start, end, style.
  return parainfo_type{U8At(r, 0), I32At(r, 1), I32At(r, 5), U8At(r, 9)};
}

// ---- the scrambling value of a version 12 file ------------------------------------------

struct RawArea {
  area record;
  // The payload as stored. It waits here because the key may have to be worked out from all the
  // areas together.
  std::string scrambled;
};

bool LooksLikeRtf(std::string_view s, uint8_t key) {
  static constexpr char kRtf[] = "{\\rtf";
  if (s.size() < 5) return false;
  for (size_t i = 0; i < 5; ++i)
    if ((static_cast<uint8_t>(s[i]) ^ key) != static_cast<uint8_t>(kRtf[i])) return false;
  return true;
}

// How a payload byte reads as text: control characters other than tab and line breaks
// rule a value out; among the rest, plain ASCII counts, then how much the bytes look like the
// names and words of payloads.
constexpr int kImplausible = -1;
int TextWeight(unsigned char p) {
  if (p < 0x20) return (p == '\t' || p == '\r' || p == '\n') ? 2 : kImplausible;
  // Bytes from 0x80 up can be accented letters, so they add nothing to the weight but do not rule
  // a value out.
  if (p >= 0x80) return 0;
  if ((p >= 'a' && p <= 'z') || p == ' ') return 3;
  if ((p >= 'A' && p <= 'Z') || (p >= '0' && p <= '9')) return 2;
  // The punctuation of paths, URLs, tags and the "|" packing; other signs are rare.
  static constexpr std::string_view kCommon = "./\\|<>=\":#-_,";
  return kCommon.find(static_cast<char>(p)) != std::string_view::npos ? 2 : 0;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The extensions are listed without a dot; substr(1) drops the one ExtractFileExt returns. Case is
// ignored.
bool HasExtension(std::string_view file, std::initializer_list<std::string_view> extensions) {
  const std::string ext = ExtractFileExt(file);
  if (ext.empty()) return false;
  return std::any_of(extensions.begin(), extensions.end(),
                     [&](std::string_view e) { return EqualsIgnoreCase(std::string_view(ext).substr(1), e); });
}

// Custom HTML opens with a known tag (or a comment or doctype) somewhere before its first ">".
bool StartsWithTag(std::string_view s) {
  size_t i = s.find('<');
  // A missing ">" gives npos, the largest value, and passes. A ">" ahead of the first "<", as in
  // "x>y<b>", is refused.
  if (i == std::string_view::npos || s.find('>') < i) return false;
  const std::string_view rest = s.substr(i + 1);
  if (StartsWithIgnoreCase(rest, "!--") || StartsWithIgnoreCase(rest, "!doctype")) return true;
  // A closing tag counts too: in "</td>" the name starts after the slash.
  size_t name = rest.empty() || rest[0] != '/' ? 0 : 1;
  size_t end = name;
  while (end < rest.size() && (IsLetter(rest[end]) || (end > name && rest[end] >= '1' && rest[end] <= '6'))) ++end;
  // The name must end at a space, line break, tab or ">". "<h2 align" yields "h2", since digits
  // are taken after the first letter, while "<h2" cut off at the end of the text is refused.
  if (end == name || end >= rest.size() || std::string_view(" >\r\n\t").find(rest[end]) == std::string_view::npos)
    return false;
  static constexpr std::string_view kTags[] = {
      "a",     "applet", "b",     "big",  "blink",  "blockquote", "body",   "br",     "center", "code",   "dd",
      "div",   "dl",     "dt",    "em",   "embed",  "font",       "form",   "frame",  "h1",     "h2",     "h3",
      "h4",    "h5",     "h6",    "head", "hr",     "html",       "i",      "img",    "input",  "li",     "map",
      "marquee", "meta", "object", "ol",  "option", "p",          "param",  "pre",    "script", "select", "small",
      "span",  "strike", "strong", "sub", "sup",    "table",      "td",     "textarea", "th",   "title",  "tr",
      "tt",    "u",      "ul"};
  const std::string_view tag = rest.substr(name, end - name);
  return std::any_of(std::begin(kTags), std::end(kTags), [&](std::string_view t) { return EqualsIgnoreCase(tag, t); });
}

// Whether a payload read with `key` has the shape its kind gives it: a target's "#", the
// picture or media file of an image or an object, the fields of a form element, the page
// record's meta fields, a tag leading custom HTML.  Only the first bytes are looked at.
bool HasKindShape(const RawArea& a, uint8_t key) {
  // ScoreKey calls this for each area with 256 candidate values, so the limit keeps long payloads
  // from making that slow.
  std::string s(std::string_view(a.scrambled).substr(0, 1024));
  if (s.empty()) return false;
  for (char& c : s) c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
  const auto bars = static_cast<size_t>(std::count(s.begin(), s.end(), '|'));
  switch (a.record.Kind) {
    case KindTarget: return s[0] == '#';
    case KindImage:
      return HasExtension(BarField(s, 1), {"gif", "jpg", "jpeg", "jpe", "png", "bmp", "pcx", "tga", "tif", "tiff"}) ||
             HasExtension(BarField(s, 3), {"gif", "jpg", "jpeg", "jpe", "png", "bmp"});
    case KindEmbed:
      return HasExtension(BarField(s, 1), {"mid", "midi", "rmi", "wav", "au", "aif", "aiff", "mp3", "ra", "ram", "rm",
                                           "avi", "mov", "qt", "mpg", "mpeg", "swf", "asf", "wma", "wmv"});
    case KindForm: {
      const uint8_t sub = a.record.SubKind;
      // Counts the separators a form payload must have: four for radio buttons and check boxes,
      // two for a select, three for the other form kinds.
      const size_t expected = (sub == FormRadio || sub == FormCheck) ? 4 : sub == FormSelect ? 2 : 3;
      return bars == expected;
    }
    case KindPageRecord: {
      // Expects exactly four bars and a fourth field that starts with three digits, as in
      // "a|b|c|030|d".
      const std::string refresh = BarField(s, 4);
      return bars == 4 && refresh.size() >= 3 && std::all_of(refresh.begin(), refresh.begin() + 3, [](char c) {
               return c >= '0' && c <= '9';
             });
    }
    // Only custom HTML has a shape to test; other text counts through its characters alone.
    case KindText: return a.record.IsCustomHTML() && StartsWithTag(s);
    default: return false;
  }
}

struct KeyScore {
  size_t shapes = 0;
  // A single unreadable control character in the payloads clears this.
  bool plausible = true;
  size_t ascii = 0;
  size_t weight = 0;
  /// Better evidence for the value; the weight only orders values of equal evidence.
  bool Beats(const KeyScore& o) const {
    // The criteria rank strictly. A readable value without shapes beats an unreadable one with
    // five; between two readable ones, three shapes beat two however much ASCII the other has.
    if (plausible != o.plausible) return plausible;
    if (shapes != o.shapes) return shapes > o.shapes;
    return ascii > o.ascii;
  }
};

// Counts each byte value once through the histogram instead of walking the payloads again for each
// key. A byte that occurs 10 times and reads as "e" adds 10 to ascii and 30 to weight.
KeyScore ScoreKey(const std::vector<RawArea>& areas, const std::array<size_t, 256>& histogram, uint8_t key) {
  KeyScore score;
  for (const auto& a : areas) score.shapes += HasKindShape(a, key) ? 1 : 0;
  for (int b = 0; b < 256; ++b) {
    const size_t count = histogram[static_cast<size_t>(b)];
    if (!count) continue;
    const auto p = static_cast<unsigned char>(b ^ key);
    const int w = TextWeight(p);
    if (w == kImplausible) {
      score.plausible = false;
      continue;
    }
    score.ascii += p < 0x80 ? count : 0;
    score.weight += static_cast<size_t>(w) * count;
  }
  return score;
}

// Comes to 81: the length byte is at 4, the text starts at 5, and 76 characters of it go before.
// The marker thus fills 81 to 84, right before the colors at 85.
constexpr size_t kMarkerAt = 4 + 1 + 76;  // the last four padding bytes of the title string
// The longest title that leaves four of its 80 bytes free for the marker.
constexpr size_t kMarkerRoom = 76;

// The title marker's four bytes packed into one integer, which I32 writes low byte first and so in
// the same sequence. The shifts are unsigned because the top byte may reach the sign bit.
constexpr int32_t kPageRecordMarker =
    static_cast<int32_t>('C' | ('v' << 8) | (uint32_t{kScrambleKey} << 16) | (uint32_t{kScrambleKey ^ 0xA5u} << 24));

// Needs a full header, which DecodeDocument has checked. A title longer than kMarkerRoom uses
// these bytes for its own text, so its length is tested first.
std::optional<uint8_t> MarkedKey(std::string_view header) {
  if (static_cast<uint8_t>(header[4]) > kMarkerRoom) return std::nullopt;
  if (header[kMarkerAt] != 'C' || header[kMarkerAt + 1] != 'v') return std::nullopt;
  const auto key = static_cast<uint8_t>(header[kMarkerAt + 2]);
  // The fourth byte confirms the third: a key of 0x10 must be followed by 0xB5. This makes it
  // unlikely that leftover padding passes for a marker.
  if (static_cast<uint8_t>(header[kMarkerAt + 3]) != (key ^ 0xA5)) return std::nullopt;
  return key;
}

// Our files use kScrambleKey; files of other writers of this format may use another fixed
// value.  Rich text payloads start with "{\rtf", which tells the value.  Otherwise another
// value must read better than ours: every byte readable where ours leaves control
// characters, more payloads of the shape their kind gives them, or more plain ASCII (a value
// with the high bit set turns ASCII into readable high bytes).  Among values that do, the
// text most like payloads wins.
uint8_t FindScrambleKey(const std::vector<RawArea>& areas) {
  bool anyRich = false;
  for (const auto& a : areas) {
    // Payloads shorter than the five-character opening can neither confirm nor reveal a key.
    if (!a.record.IsRichText() || a.scrambled.size() < 5) continue;
    anyRich = true;
    if (LooksLikeRtf(a.scrambled, kScrambleKey)) return kScrambleKey;
  }
  if (anyRich)
    for (const auto& a : areas) {
      if (!a.record.IsRichText() || a.scrambled.size() < 5) continue;
      // The first plain character is known, so one XOR gives the candidate: a stored 0x21 gives
      // 0x21 ^ 0x7B = 0x5A. The other four characters must then agree with it.
      const auto key = static_cast<uint8_t>(static_cast<uint8_t>(a.scrambled[0]) ^ '{');
      if (LooksLikeRtf(a.scrambled, key)) return key;
    }
  std::array<size_t, 256> histogram{};
  for (const auto& a : areas)
    for (unsigned char c : a.scrambled) ++histogram[c];
  std::array<KeyScore, 256> scores;
  for (size_t k = 0; k < scores.size(); ++k) scores[k] = ScoreKey(areas, histogram, static_cast<uint8_t>(k));
  const KeyScore& ours = scores[kScrambleKey];
  // Starting from our own score means another value replaces it only with strictly better
  // evidence.
  KeyScore top = ours;
  for (const KeyScore& s : scores)
    if (s.Beats(top)) top = s;
  // Also settles the case without payloads, where all scores are equal and our value stays.
  if (!top.Beats(ours) || !top.plausible) return kScrambleKey;
  uint8_t best = kScrambleKey;
  size_t bestWeight = 0;
  for (size_t k = 0; k < scores.size(); ++k) {
    const KeyScore& s = scores[k];
    // Leaves the values whose evidence equals the best. Weight picks among them, and on equal
    // weight the lowest value stays.
    if (top.Beats(s) || s.weight <= bestWeight) continue;  // weaker evidence, or no better text
    best = static_cast<uint8_t>(k);
    bestWeight = s.weight;
  }
  return best;
}

// Area numbers start at 1 and must lie within the areas kept. A link over no characters makes
// sense only for an image or a target, which are linked as a whole; elsewhere a range with Start
// equal to End is dropped.
bool KeepLink(const link_type& l, const std::vector<area>& areas) {
  if (l.Area < 1 || l.Area > areas.size() || l.End < l.Start) return false;
  if (l.Start == l.End) {
    const uint8_t kind = areas[l.Area - 1u].Kind;
    return kind == KindImage || kind == KindTarget;
  }
  return true;
}

bool IsExtension(std::string_view path, std::string_view ext) { return EqualsIgnoreCase(ExtractFileExt(path), ext); }

std::string Plural(int n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// " Areas moved right 9 and down 14 pixels, clear of the page margins." for the areas as read.
std::string MarginRepairText(const std::vector<area>& areas) {
  if (areas.empty()) return " ";
  // 64 bits wide, since 9 minus the smallest 32-bit coordinate does not fit in 32. The limits 9
  // and 14 must match those of RepairMargins, and the areas must be the ones from before the
  // repair, or the distances come out as zero.
  int64_t minLeft = areas[0].Left, minTop = areas[0].Top;
  for (const area& a : areas) {
    minLeft = std::min<int64_t>(minLeft, a.Left);
    minTop = std::min<int64_t>(minTop, a.Top);
  }
  const int64_t dx = std::max<int64_t>(0, 9 - minLeft), dy = std::max<int64_t>(0, 14 - minTop);
  std::string moved;
  if (dx > 0) moved += "right " + std::to_string(dx);
  if (dy > 0) moved += (moved.empty() ? "down " : " and down ") + std::to_string(dy);
  return " Areas moved " + moved + " pixels, clear of the page margins.";
}

void TellError(FileContext& ctx, const Error& e) { core::TellError(ctx.prompter, e); }

}  // namespace

// ---- decoding ---------------------------------------------------------------------------

Result<DocumentData> DecodeDocument(std::string_view bytes) {
  // Each fixed offset read below lies inside the header, so this test has to come first.
  if (bytes.size() < kHeaderSize) return MakeError(ErrorCode::BadFormat, {}, "not a Corvina document");
  if (bytes[0] != 'V' || bytes[1] != 'Q') return MakeError(ErrorCode::BadFormat, {}, "not a Corvina document");
  DocumentData d;
  d.Version = U8At(bytes, 2);
  // A newer version is refused before its fields are used, as their layout is unknown here. Older
  // versions go on and are read without a key.
  if (d.Version > kDocumentVersion) return MakeError(ErrorCode::HigherVersion, {}, HigherVersionText());
  // The count leaves out the page record, and as a single byte it cannot exceed 255.
  d.DeclaredAreas = U8At(bytes, 3);
  d.TitleString = ShortStringAt(bytes, 4, 80);
  PageProperties& page = d.Contents.Page;
  page.BackgroundColor = U32At(bytes, 85);
  page.TextColor = U32At(bytes, 89);
  page.ActiveLinkColor = U32At(bytes, 93);
  page.VisitedLinkColor = U32At(bytes, 97);
  page.LinkColor = U32At(bytes, 101);
  page.PageHeight = I32At(bytes, 105);
  page.PageWidth = I32At(bytes, 109);
  // The title string packs two fields: "Home|bg.gif" gives the title "Home" and the background
  // image "bg.gif".
  page.Title = BarField(d.TitleString, 1);
  page.BackgroundImage = BarField(d.TitleString, 2);

  Reader in(bytes.substr(kHeaderSize));
  std::vector<RawArea> raw;
  std::optional<RawArea> pageRecord;
  int read = 0;
  // The page record leads the area section.  It is read even when the header counts no
  // areas, or a page without areas would lose its meta information and switches.
  if (in.Remaining() >= kAreaRecordSize) {
    const std::string_view peek = in.Peek(kAreaRecordSize);
    const uint32_t length = U32At(peek, 23);
    // Looks before taking: if the record is of another kind or its payload is incomplete, nothing
    // is consumed and the loop below deals with the same bytes. The size test above keeps the
    // subtraction from wrapping.
    if (U8At(peek, 20) == KindPageRecord && in.Remaining() - kAreaRecordSize >= length) {
      in.Take(kAreaRecordSize);
      pageRecord = RawArea{ReadAreaRecord(peek), std::string(in.Take(length))};
    }
  }
  while (read < d.DeclaredAreas) {
    if (in.Remaining() < kAreaRecordSize) {
      d.Truncated = true;
      break;
    }
    const std::string_view rec = in.Take(kAreaRecordSize);
    const uint32_t length = U32At(rec, 23);
    // Compares the length with what is left instead of adding it to a position, so a length near
    // the 32-bit limit cannot overflow.
    if (in.Remaining() < length) {
      d.Truncated = true;
      break;
    }
    RawArea a{ReadAreaRecord(rec), std::string(in.Take(length))};
    // A page record among the areas does not use up the declared count, and a later one replaces
    // an earlier one. The loop still ends, because each turn consumes at least a whole record.
    if (a.record.Kind == KindPageRecord) {
      pageRecord = std::move(a);
      continue;
    }
    ++read;
    // Areas beyond the limit are read and thrown away, so that the link section is still found at
    // its proper place.
    if (raw.size() >= static_cast<size_t>(MaxAreas)) {
      ++d.DroppedAreas;
      continue;
    }
    raw.push_back(std::move(a));
  }

  // Only the current version scrambles payloads. The key is sought in order of certainty: the
  // title marker, the page record's marker, then the evaluation of the payloads.
  if (d.Version == kDocumentVersion) {
    if (auto marked = MarkedKey(bytes)) {
      d.ScrambleKey = *marked;
    } else if (pageRecord && pageRecord->record.Left == kPageRecordMarker) {
      d.ScrambleKey = kScrambleKey;
      // The value was a marker, not a coordinate, and must not reach the document as one.
      pageRecord->record.Left = 0;
    } else {
      // The page record joins the areas as evidence, since its meta fields have a recognizable
      // shape.
      std::vector<RawArea> all = raw;
      if (pageRecord) all.push_back(*pageRecord);
      d.ScrambleKey = FindScrambleKey(all);
    }
  } else {
    d.ScrambleKey = 0;
  }
  // Unscrambles only now that the key is settled, and fills Areas before the links are read,
  // because KeepLink checks links against them.
  for (auto& a : raw) {
    a.record.Payload = Xor(a.scrambled, d.ScrambleKey);
    d.Contents.Areas.push_back(std::move(a.record));
  }
  d.Contents.PageRecord.Kind = KindPageRecord;
  if (pageRecord) {
    d.HasPageRecord = true;
    pageRecord->record.Payload = Xor(pageRecord->scrambled, d.ScrambleKey);
    d.Contents.PageRecord = std::move(pageRecord->record);
  }
  // In the file this Start holds the number of links. In memory it stays -1, so the count is not
  // taken for a text position.
  d.Contents.FormRecord.Start = -1;
  d.Contents.FormRecord.End = -1;

  // After a truncated area section the position is no record boundary, so what follows would be
  // read as nonsense.
  if (!in.AtEnd() && !d.Truncated) {
    if (in.Remaining() < kLinkRecordSize) {
      d.Truncated = true;
    } else {
      const link_type form = ReadLinkRecord(in.Take(kLinkRecordSize));
      d.HasFormRecord = true;
      d.FormRecordAsStored = form;
      d.Contents.FormRecord.Text = form.Text;
      // The form record uses the link layout, with Start as the number of links that follow. A
      // negative count becomes 0.
      d.DeclaredLinks = std::max<int32_t>(0, form.Start);
      for (int32_t i = 0; i < d.DeclaredLinks; ++i) {
        if (in.Remaining() < kLinkRecordSize) {
          d.Truncated = true;
          break;
        }
        link_type l = ReadLinkRecord(in.Take(kLinkRecordSize));
        // A dropped link has already been consumed, so the next one is still read at the right
        // offset.
        if (!KeepLink(l, d.Contents.Areas) || d.Contents.Links.size() >= static_cast<size_t>(MaxLinks)) {
          ++d.DroppedLinks;
          continue;
        }
        d.Contents.Links.push_back(std::move(l));
      }
    }
  }

  if (!in.AtEnd() && !d.Truncated) {
    if (in.Remaining() < kParaRecordSize) {
      d.Truncated = true;
    } else {
      const parainfo_type header = ReadParaRecord(in.Take(kParaRecordSize));
      d.HasParaHeader = true;
      d.ParaHeaderAsStored = header;
      // As with the links, the first record is a header whose Start carries the count.
      d.DeclaredParaInfo = std::max<int32_t>(0, header.Start);
      // Stops at the declared count or at MaxParaInfo. Records above the limit stay unread and do
      // not mark the file as truncated.
      while (static_cast<int32_t>(d.Contents.ParaInfo.size()) < d.DeclaredParaInfo &&
             d.Contents.ParaInfo.size() < static_cast<size_t>(MaxParaInfo)) {
        if (in.Remaining() < kParaRecordSize) {
          d.Truncated = true;
          break;
        }
        d.Contents.ParaInfo.push_back(ReadParaRecord(in.Take(kParaRecordSize)));
      }
    }
  }
  d.Contents.ParaHeader.Style = NumArabic;
  return d;
}

// ---- encoding ---------------------------------------------------------------------------

std::string EncodeDocument(const DocumentContents& c, const std::function<void(int, int)>& progress) {
  Writer w;
  // The counts written must match the records that follow, so anything over the limits is left out
  // of both.
  const int n = static_cast<int>(std::min<size_t>(c.Areas.size(), MaxAreas));
  const int m = static_cast<int>(std::min<size_t>(c.Links.size(), MaxLinks));
  const int k = static_cast<int>(std::min<size_t>(c.ParaInfo.size(), MaxParaInfo));
  // At least 1, so that a progress callback can divide by it.
  const int total = std::max(1, n + m + k);
  int done = 0;
  auto step = [&] {
    ++done;
    if (progress) progress(done, total);
  };

  w.Bytes("VQ");
  w.U8(static_cast<uint8_t>(kDocumentVersion));
  w.U8(static_cast<uint8_t>(n));
  std::string title = c.Page.Title + "|" + c.Page.BackgroundImage;
  // Cut before the length is tested, so the choice of marker place below goes by the stored
  // length. A title string of 73 characters leaves room for the marker; one of 78 does not.
  if (title.size() > 80) title.resize(80);
  w.ShortString(title, 80);
  if (title.size() <= kMarkerRoom) {
    // Our files say which scrambling value they use in the title's unused padding.
    std::string& out = w.Out();
    out[kMarkerAt] = 'C';
    out[kMarkerAt + 1] = 'v';
    out[kMarkerAt + 2] = static_cast<char>(kScrambleKey);
    out[kMarkerAt + 3] = static_cast<char>(kScrambleKey ^ 0xA5);
  }
  w.U32(c.Page.BackgroundColor);
  w.U32(c.Page.TextColor);
  w.U32(c.Page.ActiveLinkColor);
  w.U32(c.Page.VisitedLinkColor);
  w.U32(c.Page.LinkColor);
  w.I32(c.Page.PageHeight);
  w.I32(c.Page.PageWidth);

  area pageRecord = c.PageRecord;
  pageRecord.Kind = KindPageRecord;
  // A nonzero Left is kept as it is; the reader then works the key out from the payloads.
  if (title.size() > kMarkerRoom && pageRecord.Left == 0) {
    // A title that fills its string leaves no padding: the page record's unused Left names
    // the value instead (read back as 0).
    pageRecord.Left = kPageRecordMarker;
  }
  // Written even when it is empty and not counted in the header, matching the way DecodeDocument
  // looks for it ahead of the areas.
  WriteArea(w, pageRecord, kScrambleKey);
  for (int i = 0; i < n; ++i) {
    WriteArea(w, c.Areas[static_cast<size_t>(i)], kScrambleKey);
    step();
  }

  // The reader takes the first record after the areas for the form record. It must therefore be
  // written as soon as links or paragraph records follow, even without any form text.
  if (m > 0 || !c.FormRecord.Text.empty() || k > 0) {
    link_type form = c.FormRecord;
    form.Area = 0;
    form.Start = m;
    WriteLink(w, form);
  }
  for (int i = 0; i < m; ++i) {
    WriteLink(w, c.Links[static_cast<size_t>(i)]);
    step();
  }
  if (k > 0) {
    parainfo_type header = c.ParaHeader;
    // Tells the reader how many paragraph records follow.
    header.Start = k;
    header.Style = NumArabic;
    WritePara(w, header);
    for (int i = 0; i < k; ++i) {
      WritePara(w, c.ParaInfo[static_cast<size_t>(i)]);
      step();
    }
  }
  return std::move(w.Out());
}

// Moves the areas from index first onward by one common distance, so their sizes and their places
// relative to each other stay. With the smallest Left at 2 and the smallest Top at 20, all move
// right by 7 and none move down. Returns false when nothing had to move.
bool RepairMargins(std::vector<area>& areas, size_t first) {
  if (first >= areas.size()) return false;
  int32_t minLeft = areas[first].Left, minTop = areas[first].Top;
  for (size_t i = first; i < areas.size(); ++i) {
    minLeft = std::min(minLeft, areas[i].Left);
    minTop = std::min(minTop, areas[i].Top);
  }
  if (minLeft >= 9 && minTop >= 14) return false;
  // 64-bit sums saturated to 32 bits: hostile files carry any coordinates.
  const int64_t dx = std::max<int64_t>(0, int64_t{9} - minLeft);
  const int64_t dy = std::max<int64_t>(0, int64_t{14} - minTop);
  auto shift = [](int32_t& v, int64_t d) {
    // The sum is formed in 64 bits and clamped before it is narrowed.
    v = static_cast<int32_t>(std::clamp<int64_t>(v + d, INT32_MIN, INT32_MAX));
  };
  for (size_t i = first; i < areas.size(); ++i) {
    shift(areas[i].Left, dx);
    shift(areas[i].Right, dx);
    shift(areas[i].Top, dy);
    shift(areas[i].Bottom, dy);
  }
  return true;
}

// Builds a small document from the chosen areas, numbered anew in the order of selected: {3, 1}
// makes area 3 the first and area 1 the second. Numbers out of range and repeated ones are
// skipped. Page, form and paragraph header data come from the source document.
DocumentContents SelectedContents(const Document& doc, const std::vector<int>& selected) {
  DocumentContents c;
  c.Page = doc.Page();
  c.PageRecord = doc.PageRecord();
  c.FormRecord = doc.Link(0);
  c.ParaHeader = doc.ParaInfo(0);
  // Maps an old area number to its new one; 0 means not chosen. Index 0 goes unused because areas
  // count from 1.
  std::vector<int> newNumber(MaxAreas + 1, 0);
  for (int n : selected) {
    if (n < 1 || n > doc.AreaCount() || newNumber[static_cast<size_t>(n)] != 0) continue;
    c.Areas.push_back(doc.Area(n));
    newNumber[static_cast<size_t>(n)] = static_cast<int>(c.Areas.size());
  }
  for (int i = 1; i <= doc.LinkCount(); ++i) {
    link_type l = doc.Link(i);
    // Links and paragraph records of areas left behind are dropped, as their numbers would point
    // at other areas in the new document.
    if (l.Area < 1 || l.Area > MaxAreas || newNumber[l.Area] == 0) continue;
    l.Area = static_cast<uint8_t>(newNumber[l.Area]);
    c.Links.push_back(std::move(l));
  }
  for (int i = 1; i <= doc.ParaInfoCount(); ++i) {
    parainfo_type p = doc.ParaInfo(i);
    if (p.Area < 1 || p.Area > MaxAreas || newNumber[p.Area] == 0) continue;
    p.Area = static_cast<uint8_t>(newNumber[p.Area]);
    c.ParaInfo.push_back(p);
  }
  bool anyForm = false;
  for (const auto& a : c.Areas) anyForm |= a.Kind == KindForm;
  // Form details without a form in the selection would have nothing to belong to; SaveDocument
  // follows the same rule.
  if (!anyForm) c.FormRecord.Text.clear();
  return c;
}

std::string HigherVersionText() {
  return Format(
      "This file was created using a newer version of Corvina, which is needed to open it.\r\n"
      "The version you are using is %s.\r\n"
      "Upgrades can be found at %s or requested from %s.",
      kProductVersion, kUpgradeUrl, kUpgradeMail);
}

// ---- save -------------------------------------------------------------------------------

Result<std::string> ReadDocumentFile(std::string_view path) { return ReadFile(path, kMaxDocumentBytes); }

// The strict counterpart of LoadDocument, which opens what it can of a damaged file. Here a
// truncated file or one with dropped records is an error, so a caller that writes the result back
// cannot shorten the file.
Result<DocumentContents> ReadWholeDocument(std::string_view path) {
  auto bytes = ReadDocumentFile(path);
  if (!bytes) return bytes.error();
  auto data = DecodeDocument(*bytes);
  if (!data) {
    Error e = data.error();
    // The decoder sees only bytes, so the path is added here for the message.
    e.file = std::string(path);
    if (e.detail.empty()) e.detail = "Not a Corvina document.";
    return e;
  }
  if (data->Truncated || data->DroppedAreas > 0 || data->DroppedLinks > 0)
    return Error{ErrorCode::BadFormat, std::string(path), "The document is damaged and was left as it was."};
  return std::move(data->Contents);
}

Status RewriteDocument(std::string_view path, const DocumentContents& contents, bool keepBackup) {
  // A backup that cannot be made leaves the document as it was, and the message names it.
  if (keepBackup)
    if (auto kept = MakeBackup(path, ChangeFileExt(path, ".bak")); !kept)
      return Error{kept.error().code, std::string(path), "its backup cannot be written: " + kept.error().Message()};
  // Works on the file alone: no open Document, status line or hook is involved, unlike
  // SaveDocument.
  return WriteFileAtomic(path, EncodeDocument(contents));
}

// Comparing rfind(text, 0) with 0 tests whether the detail starts with text. A file that is too
// large skips the first branch despite its BadFormat code, so the message gives the size as the
// reason.
std::string RefusedDocumentText(const Error& error) {
  if (error.code == ErrorCode::BadFormat && error.detail.rfind("is too large", 0) != 0)
    return error.file + " is not a Corvina document.";
  // The reader's own refusals say what the file is ("is a folder", "is too large (...)").
  if (error.detail.rfind("is ", 0) == 0) return error.file + " " + error.detail + ".";
  return error.file + " cannot be read: " + error.detail + ".";
}

std::string DamagedDocumentText(std::string_view path, const LoadReport& report) {
  // Counts come from the report: 3 areas read of 5 declared gives "only 3 of 5 areas could be
  // read". Each further kind of damage adds its own clause.
  std::string text = std::string(path) + " is damaged: ";
  if (report.readAreas < report.declaredAreas)
    text += "only " + std::to_string(report.readAreas) + " of " + Plural(report.declaredAreas, "area", "areas") +
            " could be read";
  else
    text += "all " + Plural(report.readAreas, "area", "areas") + " could be read";
  if (report.truncated) text += ", and the file ends before its end";
  if (report.droppedLinks > 0) text += "; " + Plural(report.droppedLinks, "link was", "links were") + " dropped";
  if (report.marginsRepaired) text += "; the areas were moved clear of the page margins";
  return text + ".\r\nThe page is opened untitled, so that saving it cannot replace the file with less.";
}

// An empty field in the context stands for the real program folder; a filled one overrides it.
std::string FileContext::ProgramFolderInUse() const { return programFolder.empty() ? ProgramFolder() : programFolder; }

std::string FileContext::CurrentFolderInUse() const { return currentFolder.empty() ? CurrentFolder() : currentFolder; }

std::string DocumentCaption(std::string_view path) { return " - " + ExtractFileName(path); }

std::string ScratchCopyPath(const Document& doc, const FileContext& ctx) {
  // "index.cvd" gives "index.cvz" in the program folder, and an untitled document "Untitled.cvz".
  // The folder is joined without a separator, so it must already end in one. The result follows
  // the document's current name and changes when that does.
  const std::string name = doc.DocumentFileName().empty() ? "Untitled.cvd" : ExtractFileName(doc.DocumentFileName());
  return ctx.ProgramFolderInUse() + ChangeFileExt(name, ".cvz");
}

// Returns false only when the user asked for a save that then failed or was cancelled; the caller
// must not discard the document in that case. Answering No counts as permission to go on, and the
// scratch copy goes with the changes.
bool AskToSave(Document& doc, FileContext& ctx) {
  if (doc.DocumentChanged() &&
      ctx.prompter.AskYesNo("Document has changed.\n\rDo you want to save changes?", kAppTitle) == Answer::Yes) {
    // The user wants the changes kept: when they could not be saved, the scratch copy is
    // all that is left of them.
    if (!SaveDocument(doc, doc.DocumentFileName(), ctx)) return false;
  }
  (void)RemoveFile(ScratchCopyPath(doc, ctx));
  return true;
}

// Each early return leaves the document's name and changed flag as they were, so callers can read
// the flag to learn whether the save worked.
Status SaveDocument(Document& doc, std::string_view pathIn, FileContext& ctx) {
  // Once saved, under its name or another, the document's scratch copy is out of date; an
  // untitled document's "Untitled" copy would otherwise be offered for recovery at the next
  // start.
  const std::string oldScratch = ScratchCopyPath(doc, ctx);
  std::string path = Trim(pathIn);
  if (path.empty()) {
    FileRequest request{std::string(kSaveAsTitle), std::string(kSaveAsFilter), "Untitled", ctx.CurrentFolderInUse(),
                        ".cvd"};
    auto chosen = ctx.prompter.ChooseSaveFile(request);
    if (!chosen || Trim(*chosen).empty()) return MakeError(ErrorCode::Cancelled, {}, "cancelled");
    path = *chosen;
  }
  ctx.status.SetStatus(ctx.hooks.rewriteLink ? " Re-referencing Links..." : " Saving ...");

  // Fill in what the file records: the page record's kind, no form details without forms.
  bool anyForm = false;
  // The document itself is put in order here, not just the copy, so that it matches what the file
  // will hold.
  for (int n = 1; n <= doc.AreaCount(); ++n) anyForm |= doc.Area(n).Kind == KindForm;
  area pageRecord = doc.PageRecord();
  if (pageRecord.Kind != KindPageRecord) {
    pageRecord.Kind = KindPageRecord;
    doc.SetPageRecord(pageRecord);
  }
  if (!anyForm && !doc.FormDetails().empty()) {
    link_type form = doc.Link(0);
    form.Text.clear();
    doc.SetFormRecord(form);
  }
  // A copy, so the hook rewrites link texts for the file only and the open document keeps its own.
  DocumentContents contents = doc.Contents();
  if (ctx.hooks.rewriteLink)
    for (auto& l : contents.Links) l.Text = ctx.hooks.rewriteLink(l.Text);

  // The whole file is built in memory first; nothing on disk has been touched up to this point.
  const std::string bytes = EncodeDocument(contents, [&](int done, int total) {
    ctx.status.SetProgress(done * 100 / total);
  });

  // A document saved under the name of its own backup is not backed up onto itself (that
  // would remove the file it copies).
  const std::string backup = ChangeFileExt(path, ".bak");
  // Runs before the write, while path still holds the previous contents. If the backup fails, the
  // save stops and the file stays as it was.
  if (ctx.settings.Backup() && backup != path)
    if (auto b = MakeBackup(path, backup); !b) {
      ctx.status.HideProgress();
      ctx.status.SetStatus(" ");
      TellError(ctx, b.error());
      return b;
    }
  if (auto w = WriteFileAtomic(path, bytes); !w) {
    ctx.status.HideProgress();
    ctx.status.SetStatus(" ");
    TellError(ctx, w.error());
    return w;
  }
  ctx.status.HideProgress();
  // Name and flag change only after the write has succeeded. From here on ScratchCopyPath answers
  // for the new name, which is why the old path was taken at the start.
  doc.SetDocumentFileName(path);
  doc.ClearChanged();
  doc.NotifySaved(path);
  ctx.status.SetStatus(" ");
  // When the document was saved as the scratch file itself, removing it would delete what was just
  // written.
  if (path != oldScratch) (void)RemoveFile(oldScratch);
  if (IsExtension(path, ".cvd")) (void)RemoveFile(ScratchCopyPath(doc, ctx));
  if (ctx.hooks.afterSave) ctx.hooks.afterSave(path);
  // Scratch copies stay out of the history; the user never chose them as documents.
  if (!IsExtension(path, ".cvz") && ctx.hooks.addHistory) ctx.hooks.addHistory(path, doc.Page().Title);
  return {};
}

// ---- load -------------------------------------------------------------------------------

namespace {

/// Reads and decodes a file for Load and Merge; shows the higher-version dialog, or says why
/// the file is refused.
Result<DocumentData> ReadForLoad(const std::string& path, FileContext& ctx) {
  auto bytes = ReadDocumentFile(path);
  if (!bytes) {
    ctx.prompter.Tell(RefusedDocumentText(bytes.error()), kAppTitle, MessageKind::Error);
    // Whatever stopped the reading becomes ReadFailed, which OutcomeOf reports as Unreadable.
    // NotADocument is kept for files that were read but not understood.
    return MakeError(ErrorCode::ReadFailed, path, bytes.error().detail);
  }
  auto data = DecodeDocument(*bytes);
  if (data) return data;
  if (data.error().code == ErrorCode::HigherVersion) {
    ctx.prompter.Tell(HigherVersionText(), kHigherVersionCaption, MessageKind::Information);
    // Passed on unchanged, as OutcomeOf needs this code to tell a newer version from a damaged
    // file.
    return data;
  }
  const Error refused = MakeError(ErrorCode::BadFormat, path, data.error().detail);
  ctx.prompter.Tell(RefusedDocumentText(refused), kAppTitle, MessageKind::Error);
  return refused;
}

// Expects errors from ReadForLoad; codes other than the two named count as Unreadable.
LoadOutcome OutcomeOf(const Error& e) {
  switch (e.code) {
    case ErrorCode::HigherVersion: return LoadOutcome::HigherVersion;
    case ErrorCode::BadFormat: return LoadOutcome::NotADocument;
    default: return LoadOutcome::Unreadable;
  }
}

}  // namespace

LoadReport LoadDocument(Document& doc, std::string_view pathIn, FileContext& ctx, bool askToSave) {
  LoadReport report;
  const std::string path = Trim(pathIn);
  // What is there but is no file (a folder, a pipe) is refused below with a message.
  if ((ctx.hooks.generationRunning && ctx.hooks.generationRunning()) || path.empty() || !PathExists(path))
    return report;
  // Asked only after the path has proved to exist, so a load that cannot happen raises no
  // question. With askToSave off, the caller must have dealt with unsaved changes.
  if (askToSave && !AskToSave(doc, ctx)) return report;
  // Project files are handed to the hook before any decoding, as they are not in this format.
  if (IsExtension(path, ".cvp")) {
    if (ctx.hooks.openProject) ctx.hooks.openProject(path);
    report.outcome = LoadOutcome::Project;
    return report;
  }
  auto data = ReadForLoad(path, ctx);
  if (!data) {
    report.outcome = OutcomeOf(data.error());
    return report;
  }
  report.truncated = data->Truncated;
  report.droppedLinks = data->DroppedLinks;
  report.declaredAreas = data->DeclaredAreas;
  report.readAreas = static_cast<int>(data->Contents.Areas.size());
  // A damaged file opens untitled, as a template does: Save then asks for a name rather than
  // replacing the file with the part that could be read.
  const bool untitled = IsExtension(path, ".cvt") || report.Damaged();
  DocumentContents contents = std::move(data->Contents);
  // Taken before contents is moved into the document below.
  const size_t areaCount = contents.Areas.size();
  ctx.status.SetStatus(" Loaded ");
  ctx.status.SetStatus(" Loaded " + std::to_string(areaCount) + " areas.");
  // The repair changes the areas in place, and MarginRepairText needs the old coordinates to work
  // out the distances.
  const std::vector<area> beforeRepair = contents.Areas;
  if (RepairMargins(contents.Areas)) {
    ctx.status.SetStatus("Fixing area information...");
    report.marginsRepaired = true;
  }
  if (!contents.Links.empty()) ctx.status.SetStatus(" Loaded " + std::to_string(contents.Links.size()) + " Links.");
  if (!contents.ParaInfo.empty())
    ctx.status.SetStatus(" Loaded " + std::to_string(contents.ParaInfo.size()) + " paragraph info.");

  if (const std::string folder = ExtractFileDir(path); untitled && !folder.empty() && ctx.hooks.enterFolder)
    ctx.hooks.enterFolder(folder);
  // The previous document stays untouched up to here, so a refused file costs the user nothing.
  doc.ReplaceContents(std::move(contents));
  // An empty name makes the next save ask for one.
  doc.SetDocumentFileName(untitled ? std::string() : path);
  doc.NotifyRead(path, untitled);
  ctx.status.SetStatus(" Formatting...");
  // A repair the user would not otherwise notice stays on the status line.
  ctx.status.SetStatus(report.marginsRepaired && !report.Damaged() ? MarginRepairText(beforeRepair) : std::string(" "));
  if (!IsExtension(path, ".cvz") && ctx.hooks.addHistory) ctx.hooks.addHistory(path, doc.Page().Title);

  report.outcome = LoadOutcome::Loaded;
  // Shown last, when the page the message speaks of is already in place.
  if (report.Damaged()) ctx.prompter.Tell(DamagedDocumentText(path, report), kAppTitle, MessageKind::Warning);
  return report;
}

// ---- partial transfer -------------------------------------------------------------------

Status SaveSelectedAreas(const Document& doc, const std::vector<int>& selected, FileContext& ctx) {
  ctx.status.SetStatus(" Saving area...");
  // The name is fixed, so each transfer replaces the one before it, and MergeAreas finds the file
  // as long as the current folder is the same.
  const std::string path = JoinPath(ctx.CurrentFolderInUse(), kArea51File);
  auto written = WriteFileAtomic(path, EncodeDocument(SelectedContents(doc, selected)));
  ctx.status.SetStatus(" ");
  if (!written) TellError(ctx, written.error());
  return written;
}

// Appends the transferred areas with their links and paragraph records behind those of the page.
// The file's page settings, page record and form record are not taken over.
MergeReport MergeAreas(Document& doc, FileContext& ctx) {
  MergeReport report;
  // XSave writes "Area51.cvd"; a file written as "area51.cvd" elsewhere is found too.
  std::string path = JoinPath(ctx.CurrentFolderInUse(), kArea51File);
  if (!FileExists(path)) path = JoinPath(ctx.CurrentFolderInUse(), "area51.cvd");
  if (!FileExists(path)) return report;
  ctx.status.SetStatus(" Loading areas... ");
  auto data = ReadForLoad(path, ctx);
  if (!data) {
    report.outcome = OutcomeOf(data.error());
    ctx.status.SetStatus(" ");
    return report;
  }
  const DocumentContents& in = data->Contents;
  const int oldCount = doc.AreaCount();
  // Only records of the file's own areas come along: any other number would name an area
  // of the page.
  std::vector<parainfo_type> paras;
  // DecodeDocument checks links against the areas but not paragraph records, so they are filtered
  // here, before they count toward the limit.
  for (const parainfo_type& p : in.ParaInfo)
    if (p.Area >= 1 && p.Area <= in.Areas.size()) paras.push_back(p);
  // All three limits are tested before the first append, so a merge either fits as a whole or
  // leaves the page alone.
  if (oldCount + static_cast<int>(in.Areas.size()) > MaxAreas ||
      doc.LinkCount() + static_cast<int>(in.Links.size()) > MaxLinks ||
      doc.ParaInfoCount() + static_cast<int>(paras.size()) > MaxParaInfo) {
    ctx.prompter.Tell("The areas could not be merged: the page cannot hold that many areas, links "
                      "or numbered-list styles (at most 192 areas, 235 links, 255 styles).",
                      kAppTitle, MessageKind::Warning);
    ctx.status.SetStatus(" ");
    report.outcome = LoadOutcome::Nothing;
    return report;
  }
  std::vector<area> areas = in.Areas;
  // Repairs the incoming copy only; areas already on the page do not move.
  RepairMargins(areas);
  for (const auto& a : areas) (void)doc.AppendArea(a);
  for (link_type l : in.Links) {
    // Shifts the number past the existing areas: on a page with 5 areas, the file's area 2 becomes
    // 7.
    l.Area = static_cast<uint8_t>(std::min(255, l.Area + oldCount));
    (void)doc.AppendLink(l);
  }
  for (parainfo_type p : paras) {
    p.Area = static_cast<uint8_t>(p.Area + oldCount);
    (void)doc.AppendParaInfo(p);
  }
  ctx.status.SetStatus(" ");
  report.outcome = LoadOutcome::Loaded;
  // The new areas form one run at the end: 3 areas added to 5 give 6 to 8. A file without areas
  // gives a first number above the last, an empty range.
  report.firstArea = oldCount + 1;
  report.lastArea = doc.AreaCount();
  return report;
}

}  // namespace corvina::core

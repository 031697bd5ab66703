// Documents as another program writing the same file layout produces them: built byte by
// byte here, without the reader's or the writer's code, then loaded, saved again and shown
// by `corvina info`.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "core/Cp1252.h"
#include "core/DocumentFile.h"
#include "core/DocumentJson.h"
#include "core/FileIO.h"
#include "core/Product.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/StatusSink.h"
#include "core/Strings.h"
#include "tests/core/FileEnv.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"

using namespace corvina::core;
using corvina::testing::DocumentBuilder;
using corvina::testing::TempDir;

namespace {

// ---- the foreign writer -----------------------------------------------------------------

using RealBytes = std::array<uint8_t, 6>;
// Six bytes in the Pascal Real48 layout: the first byte is an exponent biased by 129, the other
// five hold the mantissa from its low byte up, and the top bit of the last byte is the sign. So
// 129 with an empty mantissa is 2^0 = 1, and the same bytes ending in 128 are -1.
constexpr RealBytes kRealOne{129, 0, 0, 0, 0, 0};
constexpr RealBytes kRealMinusOne{129, 0, 0, 0, 0, 128};
// An exponent byte of 0 means the number zero, whatever the mantissa holds.
constexpr RealBytes kRealZero{0, 0, 0, 0, 0, 0};

/// One 41-byte record of the area section with its payload.
struct Rec {
  // The fields up to the payload add up to the 41 bytes: 16 for the rectangle, 4 for the colour, 3
  // for the kind bytes, 4 for the length, 2 flags and two reals of 6. The payload itself follows
  // the record.
  int32_t left = 20, top = 30, right = 120, bottom = 80;
  uint32_t backColor = 0xC0C0C0;
  uint8_t kind = 1, subKind = 0, pageAlign = 0;
  std::string payload;
  uint8_t flag1 = 0, flag2 = 0;
  RealBytes editLock = kRealOne, effects = kRealOne;
  // Lets a test declare a length that does not match the bytes that follow, as a damaged file
  // would. When unset, Bytes() writes the real payload size.
  std::optional<uint32_t> lengthField;  ///< a payload length other than the payload's
};

// One link as Bytes() lays it out in 270 bytes: a length byte, 255 bytes of padded text, the
// owner, start, end, style and colour. The owner is an area number counted from 1 without the page
// records. lengthByte overrides the length that would follow from the text.
struct Lnk {
  std::string text;
  uint8_t owner = 0;
  int32_t start = 0, end = 0;
  uint8_t style = 0;
  uint32_t color = 0;
  std::optional<uint8_t> lengthByte;
};

// One paragraph record of 10 bytes: area, start, end, style. The paragraph header written before
// these records has the same size and shape, with the record count in the place of start.
struct Par {
  uint8_t area = 0;
  int32_t start = 0, end = 0;
  uint8_t style = 90;
};

/// A whole file: header, area section (page records wherever they are put), form record,
/// links, paragraph header and records.
struct Foreign {
  // Version 12 is the one for which Bytes() scrambles payloads with `key`; for other versions the
  // key is ignored and payloads are written plain.
  uint8_t version = 11;
  std::optional<uint8_t> declaredAreas;  ///< default: the records that are not page records
  std::string titleString = "Foreign|back.gif";
  std::optional<uint8_t> titleLength;
  uint32_t background = 0x00FFFF, text = 0x000080, active = 0x0000FF, visited = 0x800080, link = 0xFF0000;
  int32_t height = 900, width = 780;
  // Written in this order, page records included. Links and paragraph records count areas without
  // the page records, so an index into this list matches an area number only when a single page
  // record comes first.
  std::vector<Rec> records;
  // Also decides whether the links are written: with no form record, `links` is left out of the
  // file even when it is filled.
  bool form = false;
  std::string formText;
  std::optional<int32_t> declaredLinks;
  std::array<uint8_t, 9> formTail{};  ///< offsets 261..269, unused by readers
  std::vector<Lnk> links;
  bool paraHeader = false;
  std::optional<int32_t> declaredParas;
  std::vector<Par> paras;
  uint8_t key = 0;  ///< payload scrambling value (version 12)

  // Writes the layout with literal offsets and sizes, so a mistake shared by the program's reader
  // and writer still shows. The header comes to 113 bytes: 2 for the signature, 1 each for
  // version, area count and title length, 80 for the title, 20 for five colours and 8 for the page
  // size.
  std::string Bytes() const {
    std::string out;
    auto u8 = [&](unsigned v) { out += static_cast<char>(v & 0xFF); };
    // Least significant byte first, independent of the host: the colour 0x00FFFF becomes FF FF 00
    // 00. Signed values are cast to unsigned first, which keeps their two's complement bits.
    auto u32 = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) u8(v >> (8 * i));
    };
    out += "VQ";
    u8(version);
    int areas = 0;
    // Page records are left out of the header's count, so a reader has to recognise them by kind
    // and not count them while it reads on.
    for (const auto& r : records) areas += r.kind == 0x80 ? 0 : 1;
    u8(declaredAreas.value_or(static_cast<uint8_t>(areas)));
    u8(titleLength.value_or(static_cast<uint8_t>(titleString.size())));
    std::string title = titleString;
    // Pads a short title string with zero bytes and cuts a long one, so the colours begin at
    // offset 85 in either case. The length byte before it may disagree when titleLength is set.
    title.resize(80, '\0');
    out += title;
    for (uint32_t c : {background, text, active, visited, link}) u32(c);
    u32(static_cast<uint32_t>(height));
    u32(static_cast<uint32_t>(width));
    for (const auto& r : records) {
      for (int32_t v : {r.left, r.top, r.right, r.bottom}) u32(static_cast<uint32_t>(v));
      u32(r.backColor);
      u8(r.kind);
      u8(r.subKind);
      u8(r.pageAlign);
      // The length is stored plain even in version 12; the scrambling below touches payload bytes
      // alone and does not change their number.
      u32(r.lengthField.value_or(static_cast<uint32_t>(r.payload.size())));
      u8(r.flag1);
      u8(r.flag2);
      for (uint8_t b : r.editLock) u8(b);
      for (uint8_t b : r.effects) u8(b);
      // XOR is its own inverse, so a reader recovers the payload with the same value. With 0x80,
      // 'i' (0x69) is stored as 0xE9; with 0 the payload is stored as it is.
      for (char c : r.payload) u8(static_cast<uint8_t>(c) ^ (version == 12 ? key : 0));
    }
    // The form record and the link records begin alike: a length byte and a text field padded to
    // 255 bytes. The padding keeps the numeric fields at offset 256 whatever the text's length; a
    // text must not exceed 255 bytes, since neither its length byte nor the field could hold it.
    auto linkRecord = [&](const std::string& s, std::optional<uint8_t> lengthByte) {
      u8(lengthByte.value_or(static_cast<uint8_t>(s.size())));
      std::string padded = s;
      padded.resize(255, '\0');
      out += padded;
    };
    if (form) {
      linkRecord(formText, std::nullopt);
      u8(0);
      // The form record keeps the number of links where a link record keeps its start, at offsets
      // 257 to 260. With the 9 tail bytes it is 270 bytes long, the same as a link.
      u32(static_cast<uint32_t>(declaredLinks.value_or(static_cast<int32_t>(links.size()))));
      for (uint8_t b : formTail) u8(b);
      for (const auto& l : links) {
        linkRecord(l.text, l.lengthByte);
        u8(l.owner);
        u32(static_cast<uint32_t>(l.start));
        u32(static_cast<uint32_t>(l.end));
        u8(l.style);
        u32(l.color);
      }
    }
    // Follows straight after the areas when there is no form record, since the two sections are
    // switched on separately.
    if (paraHeader) {
      u8(0);
      // The count sits where a paragraph record has its start; the zero after it and the style 90
      // fill the remaining fields of the 10 bytes.
      u32(static_cast<uint32_t>(declaredParas.value_or(static_cast<int32_t>(paras.size()))));
      u32(0);
      u8(90);
      for (const auto& p : paras) {
        u8(p.area);
        u32(static_cast<uint32_t>(p.start));
        u32(static_cast<uint32_t>(p.end));
        u8(p.style);
      }
    }
    return out;
  }
};

// Clears the rectangle, colour and reals that Rec fills in for an ordinary area. The payload joins
// author, keywords, other tags, refresh and description with '|'; the refresh part is three digits
// followed directly by the address, so "030next.htm" means 030 and next.htm.
Rec PageRec(std::string payload, uint8_t level2Off, uint8_t errorControl) {
  Rec r;
  r.left = r.top = r.right = r.bottom = 0;
  r.backColor = 0;
  r.kind = 0x80;
  r.payload = std::move(payload);
  r.flag1 = level2Off;
  r.flag2 = errorControl;
  r.editLock = r.effects = kRealZero;
  return r;
}

// Leaves the colour at 0xC0C0C0, the flags at 0 and both reals at 1; callers change those
// afterwards when a test needs other values.
Rec AreaRec(int32_t l, int32_t t, int32_t r, int32_t b, uint8_t kind, uint8_t sub, std::string payload) {
  Rec x;
  x.left = l;
  x.top = t;
  x.right = r;
  x.bottom = b;
  x.kind = kind;
  x.subKind = sub;
  x.payload = std::move(payload);
  return x;
}

/// A page with one area of every kind, a page record carrying meta text and both switches,
/// form details, links of every sort and paragraph records.  Unusual values everywhere, so
/// a field read from the wrong offset shows.
Foreign RichForeign(uint8_t version = 11, uint8_t key = 0) {
  // Tests below refer to these records by position. The page record is index 0, so the index of
  // each area equals its number: 1 is the rich text, 2 the HTML, 3 the image, 4 the rule and 10
  // the target. Adding or moving a record means revising the links, the paragraph records and the
  // tests that index the list.
  Foreign f;
  f.version = version;
  f.key = key;
  Rec page = PageRec("Ann Author|web, pages|robots=none|030next.htm|About this page", 1, 1);
  page.left = 3;  // unused fields of the page record, carried as they are
  page.backColor = 0x010203;
  page.subKind = 7;
  f.records.push_back(page);
  Rec text = AreaRec(20, 30, 220, 130, 1, 2, "{\\rtf1\\ansi numbered \\'e9}");
  text.backColor = 0xFFFFFF;
  text.flag1 = 1;
  text.flag2 = 1;
  f.records.push_back(text);
  Rec html = AreaRec(240, 30, 400, 90, 1, 3, "<applet code=\"a.class\">\r\n</applet>");
  html.flag1 = 1;
  html.pageAlign = 1;
  f.records.push_back(html);
  Rec image = AreaRec(410, 30, 500, 90, 2, 0, "pic.gif|Alt \xE9t\xE9|low.gif|#map|logo");
  image.pageAlign = 2;
  image.flag2 = 1;
  // Exponent 144 scales by 2^15 and the mantissa bytes add 0x7F06, so the number is 32768 + 32518
  // = 65286, or 0xFF06. The bits of the whole number carry the effects.
  image.effects = {144, 0, 0, 0, 0x06, 0x7F};  // red border, thick border and shadow
  f.records.push_back(image);
  Rec rule = AreaRec(20, 140, 500, 150, 3, 0, "");
  rule.flag1 = 1;
  rule.editLock = kRealZero;
  f.records.push_back(rule);
  Rec embed = AreaRec(20, 160, 120, 220, 4, 3, "song.mid|No sound here");
  embed.flag1 = 1;
  embed.flag2 = 1;
  f.records.push_back(embed);
  Rec radio = AreaRec(20, 230, 120, 250, 5, 1, "Choice|r1|yes|onclick=x()|Arial");
  radio.flag1 = 1;
  radio.backColor = 0x00FF00;
  f.records.push_back(radio);
  Rec entry = AreaRec(130, 230, 300, 250, 5, 2, "Name|n1||");
  entry.flag1 = 1;
  entry.flag2 = 0;
  f.records.push_back(entry);
  Rec button = AreaRec(310, 230, 400, 250, 5, 3, "Send|b1|Go|");
  button.flag1 = 1;
  button.editLock = kRealMinusOne;
  f.records.push_back(button);
  f.records.push_back(AreaRec(20, 260, 200, 320, 5, 5, "one\r\ntwo|s1|onchange=y()"));
  f.records.push_back(AreaRec(210, 260, 230, 280, 6, 0, "#TOP"));
  f.form = true;
  f.formText = "POST|/cgi-bin/mail|f1|onsubmit=check()";
  // Seen through the fields of a link record this is an end of -1 (four FF bytes), a style of 0
  // and a colour of 0. The values differ from plain zeros so that info's output for these bytes
  // can be checked.
  f.formTail = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0};
  // The links on text area 1 cover a range of characters; those on the image (3) and the target
  // (10) have an empty range. An empty range on another kind of area would break the rule that
  // CorruptedFilesLoadOnlySoundRecords checks. One link has no '|' at all, to cover a text without
  // event and target.
  f.links = {
      {"a.htm|onmouseover=x()|_blank", 1, 3, 9, 1 | 4, 0x0000FF},
      {"b.htm||_top", 3, 0, 0, 0, 0},
      {"#TOP", 10, 0, 0, 0, 0},
      {"mailto:x@example.com||frame1", 1, 12, 20, 2 | 8, 0x808080},
  };
  f.paraHeader = true;
  // The three ranges meet end to end on area 1 and carry different styles, so a swapped or shifted
  // record cannot pass as its neighbour.
  f.paras = {{1, 0, 10, 91}, {1, 10, 20, 94}, {1, 20, 28, 90}};
  return f;
}

// ---- the places the reader puts things ---------------------------------------------------

void ExpectRecord(const area& a, const Rec& r, const std::string& where) {
  // Adds the record's place to the failure messages below, since the same checks run for many
  // records.
  SCOPED_TRACE(where);
  EXPECT_EQ(a.Left, r.left);
  EXPECT_EQ(a.Top, r.top);
  EXPECT_EQ(a.Right, r.right);
  EXPECT_EQ(a.Bottom, r.bottom);
  EXPECT_EQ(a.BackColor, r.backColor);
  EXPECT_EQ(a.Kind, r.kind);
  EXPECT_EQ(a.SubKind, r.subKind);
  EXPECT_EQ(a.PageAlign, r.pageAlign);
  EXPECT_EQ(a.Payload, r.payload);
  EXPECT_EQ(a.KindFlag1, r.flag1);
  EXPECT_EQ(a.KindFlag2, r.flag2);
  // Compared byte for byte and not as numbers, so a reader that converts the real and writes it
  // back with other bytes is caught.
  EXPECT_EQ(a.EditLock.bytes, r.editLock);
  EXPECT_EQ(a.Effects.bytes, r.effects);
}

void ExpectContents(const DocumentContents& c, const Foreign& f) {
  EXPECT_EQ(c.Page.BackgroundColor, f.background);
  EXPECT_EQ(c.Page.TextColor, f.text);
  EXPECT_EQ(c.Page.ActiveLinkColor, f.active);
  EXPECT_EQ(c.Page.VisitedLinkColor, f.visited);
  EXPECT_EQ(c.Page.LinkColor, f.link);
  EXPECT_EQ(c.Page.PageHeight, f.height);
  EXPECT_EQ(c.Page.PageWidth, f.width);
  std::vector<const Rec*> areas;
  const Rec* page = nullptr;
  // Both arms of the conditional are assignable pointers, and just the chosen one is evaluated:
  // emplace_back() adds a slot for an area and is not run for a page record. With several page
  // records the last assignment stands, which matches what the reader is expected to keep.
  for (const auto& r : f.records) (r.kind == 0x80 ? page : areas.emplace_back()) = &r;
  // Without a page record in `f` nothing is checked here; a test that cares looks at
  // doc.PageRecord() itself.
  if (page) ExpectRecord(c.PageRecord, *page, "page record");
  // A fatal assertion leaves this helper at once and so guards the indexing below, but the calling
  // test carries on.
  ASSERT_EQ(c.Areas.size(), areas.size());
  for (size_t i = 0; i < areas.size(); ++i) ExpectRecord(c.Areas[i], *areas[i], "area " + std::to_string(i + 1));
  EXPECT_EQ(c.FormRecord.Text, f.formText);
  ASSERT_EQ(c.Links.size(), f.links.size());
  for (size_t i = 0; i < f.links.size(); ++i) {
    SCOPED_TRACE("link " + std::to_string(i + 1));
    EXPECT_EQ(c.Links[i].Text, f.links[i].text);
    EXPECT_EQ(c.Links[i].Area, f.links[i].owner);
    EXPECT_EQ(c.Links[i].Start, f.links[i].start);
    EXPECT_EQ(c.Links[i].End, f.links[i].end);
    EXPECT_EQ(c.Links[i].PrevStyle, f.links[i].style);
    EXPECT_EQ(c.Links[i].PrevColor, f.links[i].color);
  }
  ASSERT_EQ(c.ParaInfo.size(), f.paras.size());
  for (size_t i = 0; i < f.paras.size(); ++i) {
    EXPECT_EQ(c.ParaInfo[i], (parainfo_type{f.paras[i].area, f.paras[i].start, f.paras[i].end, f.paras[i].style}))
        << "paragraph record " << i + 1;
  }
}

using Env = corvina::testing::FileEnv;

/// A document with something in it, to see that a refused file leaves it alone.
void FillCurrent(Document& doc) {
  // The link belongs to area 2, the image, hence its empty range. Tests take a copy of Contents()
  // after this call and compare it once the load was refused.
  DocumentBuilder b(doc);
  b.Text({20, 30, 60, 60}, "{\\rtf1 mine}");
  b.Image({70, 30, 90, 60}, "mine.gif");
  b.Link(2, 0, 0, "mine.htm||");
  doc.SetTitle("Mine");
  // A changed document makes LoadDocument ask first whether to save it. With the mark cleared, the
  // dialogs the tests count come from the refusal alone.
  doc.ClearChanged();
}

}  // namespace

// ---- versions ---------------------------------------------------------------------------

class EveryOlderVersion : public ::testing::TestWithParam<int> {};

// Runs the same content through each version byte. The fields are checked once as raw records and
// once through the document's accessors, which split the title string at '|' and the meta text
// into its parts.
TEST_P(EveryOlderVersion, LoadsWithPayloadsAsStored) {
  const Foreign f = RichForeign(static_cast<uint8_t>(GetParam()));
  Env env;
  Document doc;
  ASSERT_EQ(LoadDocument(doc, env.Write("old.cvd", f.Bytes()), env.ctx).outcome, LoadOutcome::Loaded);
  const DocumentContents c = doc.Contents();
  ExpectContents(c, f);
  EXPECT_EQ(doc.Page().Title, "Foreign");
  EXPECT_EQ(doc.Page().BackgroundImage, "back.gif");
  EXPECT_TRUE(doc.DisableLevel2());
  EXPECT_TRUE(doc.ErrorControl());
  EXPECT_EQ(doc.Meta(), (MetaInfo{"Ann Author", "web, pages", "robots=none", "030", "next.htm", "About this page"}));
}

// The upper bound of Range is excluded, so this gives v0 to v11; version 12 has tests of its own
// because its payloads are scrambled.
INSTANTIATE_TEST_SUITE_P(Versions, EveryOlderVersion, ::testing::Range(0, 12),
                         [](const auto& info) { return "v" + std::to_string(info.param); });

// Decodes without a document or context, so the value found for the payloads can be read from the
// result.
TEST(ForeignFile, CurrentVersionWithOurScramblingValueLoads) {
  const Foreign f = RichForeign(12, kScrambleKey);
  auto d = DecodeDocument(f.Bytes());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->ScrambleKey, kScrambleKey);
  ExpectContents(d->Contents, f);
}

class HigherVersions : public ::testing::TestWithParam<int> {};

TEST_P(HigherVersions, AreRefusedWithTheDialogAndChangeNothing) {
  Foreign f = RichForeign();
  // Changed after the content is built, so the payloads are plain and the version byte is the one
  // difference from a file that loads.
  f.version = static_cast<uint8_t>(GetParam());
  Env env;
  Document doc;
  FillCurrent(doc);
  const DocumentContents before = doc.Contents();
  EXPECT_EQ(LoadDocument(doc, env.Write("new.cvd", f.Bytes()), env.ctx).outcome, LoadOutcome::HigherVersion);
  EXPECT_EQ(doc.Contents(), before);
  EXPECT_EQ(doc.Page().Title, "Mine");
  // Exactly one dialog, and this also guards the access to the first request.
  ASSERT_EQ(env.prompter.Requests().size(), 1u);
  const auto& shown = env.prompter.Requests()[0];
  EXPECT_EQ(shown.caption, "File created using higher version of Corvina.");
  EXPECT_NE(shown.text.find("1.91"), std::string::npos) << shown.text;
  EXPECT_NE(shown.text.find(kUpgradeUrl), std::string::npos) << shown.text;
  EXPECT_NE(shown.text.find(kUpgradeMail), std::string::npos) << shown.text;

  // The merge of a partial file of a higher version is refused the same way.
  env.Write("Area51.cvd", f.Bytes());
  // Forgets the dialog of the load, so the count below belongs to the merge. MergeAreas takes no
  // path: it finds Area51.cvd in the context's current folder, where Write has just put it.
  env.prompter.ClearRequests();
  EXPECT_EQ(MergeAreas(doc, env.ctx).outcome, LoadOutcome::HigherVersion);
  EXPECT_EQ(doc.Contents(), before);
  ASSERT_EQ(env.prompter.Requests().size(), 1u);
  EXPECT_EQ(env.prompter.Requests()[0].caption, "File created using higher version of Corvina.");
}

// 13 is the first version past the current one and 255 the highest the byte can hold.
INSTANTIATE_TEST_SUITE_P(Versions, HigherVersions, ::testing::Values(13, 99, 255),
                         [](const auto& info) { return "v" + std::to_string(info.param); });

// ---- the area section -------------------------------------------------------------------

TEST(ForeignFile, FirstRecordThatIsNoPageRecordIsTheFirstArea) {
  Foreign f = RichForeign();
  // Removes the page record, so the file begins with the rich text area. The header count is
  // unchanged because it did not include that record.
  f.records.erase(f.records.begin());
  Env env;
  Document doc;
  // Gives the document meta text beforehand, so that text surviving the load would show.
  doc.SetMeta({"Old", "", "", "000", "", ""});
  ASSERT_EQ(LoadDocument(doc, env.Write("nopage.cvd", f.Bytes()), env.ctx).outcome, LoadOutcome::Loaded);
  ExpectContents(doc.Contents(), f);
  // The document keeps a page record of the proper kind even when the file had none; HasPageRecord
  // below is what tells the two cases apart.
  EXPECT_EQ(doc.PageRecord().Kind, KindPageRecord);
  EXPECT_TRUE(doc.PageRecord().Payload.empty()) << "no meta text from the previous document";
  auto d = DecodeDocument(f.Bytes());
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->HasPageRecord);
}

TEST(ForeignFile, PageRecordsAnywhereAreNotCountedAndTheLastOneHolds) {
  Foreign f = RichForeign();
  // A second page record between areas 2 and 3 and a third just before the last area.
  f.records.insert(f.records.begin() + 3, PageRec("First|||000|", 0, 0));
  // The position is taken from the end, so it is unaffected by the insertion before. The file now
  // holds 13 records, 3 of them page records.
  f.records.insert(f.records.end() - 1, PageRec("Last|k|o|999u.htm|d", 1, 0));
  auto d = DecodeDocument(f.Bytes());
  ASSERT_TRUE(d);
  EXPECT_EQ(static_cast<uint8_t>(f.Bytes()[3]), 10) << "the header counts only the areas";
  ASSERT_EQ(d->Contents.Areas.size(), 10u);
  // A reader that counted page records would stop after 10 of the 13 records and lose this area.
  EXPECT_EQ(d->Contents.Areas[9].Payload, "#TOP") << "the area after the page records is still read";
  EXPECT_EQ(d->Contents.PageRecord.Payload, "Last|k|o|999u.htm|d");
  EXPECT_EQ(d->Contents.PageRecord.KindFlag1, 1);
  EXPECT_EQ(d->Contents.PageRecord.KindFlag2, 0);
  EXPECT_EQ(d->Contents.Links.size(), 4u) << "links of the areas numbered without the page records";
  EXPECT_EQ(d->Contents.Links[2].Area, 10);
  EXPECT_FALSE(d->Truncated);
}

TEST(ForeignFile, AreasAtCapacityLoadAndSaveBack) {
  Foreign f;
  f.records.push_back(PageRec("", 0, 0));
  // The areas are numbered from 1 and `i` from 0, so area n has its left edge at 10 + n - 1. That
  // is where the expected right edge of the last one, 30 + MaxAreas - 1, comes from.
  for (int i = 0; i < MaxAreas; ++i) f.records.push_back(AreaRec(10 + i, 20, 30 + i, 40 + i, 3, 0, ""));
  Env env;
  Document doc;
  const std::string path = env.Write("full.cvd", f.Bytes());
  ASSERT_EQ(LoadDocument(doc, path, env.ctx).outcome, LoadOutcome::Loaded);
  EXPECT_EQ(doc.AreaCount(), MaxAreas);
  EXPECT_EQ(doc.Area(MaxAreas).Right, 30 + MaxAreas - 1);
  ASSERT_TRUE(SaveDocument(doc, path, env.ctx));
  // Offset 3 is the area count, one byte wide. Building the file below with one area more relies
  // on MaxAreas + 1 still fitting that byte.
  EXPECT_EQ(static_cast<uint8_t>((*ReadFile(path))[3]), MaxAreas);

  // A header counting more areas than a page holds: the extra ones are not taken.
  f.records.push_back(AreaRec(500, 20, 520, 40, 3, 0, ""));
  auto d = DecodeDocument(f.Bytes());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Contents.Areas.size(), static_cast<size_t>(MaxAreas));
  EXPECT_EQ(d->DroppedAreas, 1);
}

// ---- links and paragraph records --------------------------------------------------------

TEST(ForeignFile, LinksAtCapacityLoadAndTheRecordsAfterThemStayInStep) {
  Foreign f;
  f.records.push_back(PageRec("", 0, 0));
  f.records.push_back(AreaRec(20, 30, 220, 130, 1, 2, "{\\rtf1 x}"));
  f.form = true;
  // Each text and range carries its index, so the last link kept can be told from one that should
  // have been dropped.
  for (int i = 0; i < MaxLinks + 5; ++i) f.links.push_back({"l" + std::to_string(i) + ".htm||", 1, i, i + 1, 0, 0});
  f.paraHeader = true;
  f.paras = {{1, 0, 4, 92}, {1, 4, 8, 93}};
  auto d = DecodeDocument(f.Bytes());
  ASSERT_TRUE(d);
  ASSERT_EQ(d->Contents.Links.size(), static_cast<size_t>(MaxLinks));
  // Counting from l0, the 235th link is l234, so this line also pins MaxLinks to 235; the five
  // after it are read past but not kept.
  EXPECT_EQ(d->Contents.Links.back().Text, "l234.htm||");
  EXPECT_EQ(d->DeclaredLinks, MaxLinks + 5);
  // The paragraph header lies behind all 240 link records. Had the reader stopped moving after the
  // 235 it keeps, it would take link text for the header.
  ASSERT_EQ(d->Contents.ParaInfo.size(), 2u) << "every declared link record is passed over";
  EXPECT_EQ(d->Contents.ParaInfo[1].Style, 93);

  // Exactly at capacity: all of them, and a saved file holds them all again.
  f.links.resize(MaxLinks);
  Env env;
  Document doc;
  const std::string path = env.Write("links.cvd", f.Bytes());
  ASSERT_EQ(LoadDocument(doc, path, env.ctx).outcome, LoadOutcome::Loaded);
  ASSERT_EQ(doc.LinkCount(), MaxLinks);
  ASSERT_TRUE(SaveDocument(doc, path, env.ctx));
  // Reads the file back with the decoder instead of loading it, so the comparison is with what was
  // stored and not with what a second document made of it.
  auto again = DecodeDocument(*ReadFile(path));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Contents.Links, doc.Contents().Links);
  EXPECT_EQ(again->Contents.ParaInfo, doc.Contents().ParaInfo);
}

TEST(ForeignFile, DeclaredLinkCountBeyondTheFileReadsWhatIsThere) {
  Foreign f = RichForeign();
  // The paragraph section is left out below, so the file ends with its fourth link and the reader
  // meets the end while many more are still declared.
  f.declaredLinks = 1000000;
  f.paraHeader = false;
  f.paras.clear();
  auto d = DecodeDocument(f.Bytes());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Contents.Links.size(), 4u);
  EXPECT_TRUE(d->Truncated);
  f.declaredLinks = -5;  // a negative count reads as none
  d = DecodeDocument(f.Bytes());
  // The bytes of the four links are still in the file, so the check is confined to a successful
  // decode and an empty link table.
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->Contents.Links.empty());
}

// ---- strings at their limits ------------------------------------------------------------

TEST(ForeignFile, StringsAtTheirLimitsComeBackWhole) {
  Foreign f = RichForeign();
  // The fixed parts are 19 and 8 characters, so 228 times 'p' brings the text to 255, the most a
  // length byte can state.
  const std::string longLink = "http://example.com/" + std::string(255 - 19 - 8, 'p') + "|ev|_top";
  ASSERT_EQ(longLink.size(), 255u);
  f.links[0].text = longLink;
  // Four characters and 251 make 255, the same limit as for a link text. The title string below is
  // 60 + 1 + 19 = 80, its full field.
  f.formText = "GET|" + std::string(251, 'u');
  f.titleString = std::string(60, 'T') + "|" + std::string(19, 'b');
  ASSERT_EQ(f.titleString.size(), 80u);
  Env env;
  Document doc;
  const std::string path = env.Write("limits.cvd", f.Bytes());
  ASSERT_EQ(LoadDocument(doc, path, env.ctx).outcome, LoadOutcome::Loaded);
  EXPECT_EQ(doc.Link(1).Text, longLink);
  EXPECT_EQ(doc.FormDetails(), f.formText);
  EXPECT_EQ(doc.Page().Title, std::string(60, 'T'));
  EXPECT_EQ(doc.Page().BackgroundImage, std::string(19, 'b'));
  ASSERT_TRUE(SaveDocument(doc, path, env.ctx));
  const std::string saved = *ReadFile(path);
  // The length byte sits at offset 4 and the text at 5 to 84. A full field must come back
  // unshortened and without a terminator taking up its last byte.
  EXPECT_EQ(static_cast<uint8_t>(saved[4]), 80);
  EXPECT_EQ(saved.substr(5, 80), f.titleString);
  auto d = DecodeDocument(saved);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Contents.Links[0].Text, longLink);
  EXPECT_EQ(d->Contents.FormRecord.Text, f.formText);
}

TEST(ForeignFile, LengthBytesBeyondTheirRoomAreReadToTheRoom) {
  Foreign f = RichForeign();
  f.titleLength = 200;  // more than the 80 bytes the title string has
  // 40 + 1 + 39 characters fill the whole field, so the text read can be told from one cut short
  // or one running on into the colours.
  f.titleString = std::string(40, 'a') + "|" + std::string(39, 'c');
  auto d = DecodeDocument(f.Bytes());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->TitleString.size(), 80u);
  // Skipping the declared 200 bytes instead of the field's 80 would read the colours 120 bytes too
  // late.
  EXPECT_EQ(d->Contents.Page.BackgroundColor, f.background) << "the fields after the title stay in place";
  EXPECT_EQ(d->Contents.Areas.size(), 10u);
}

// ---- round trips ------------------------------------------------------------------------

TEST(ForeignFile, LoadSaveLoadIsFieldForFieldAndSaveTwiceIsByteIdentical) {
  // The input is version 11 and the program saves version 12, so the first file cannot be compared
  // with its copy byte for byte. What must agree is the content after both loads, and the bytes of
  // the two saves.
  for (const bool withPage : {true, false}) {
    SCOPED_TRACE(withPage ? "with page record" : "without page record");
    Foreign f = RichForeign();
    if (!withPage) f.records.erase(f.records.begin());
    Env env;
    Document first;
    ASSERT_EQ(LoadDocument(first, env.Write("in.cvd", f.Bytes()), env.ctx).outcome, LoadOutcome::Loaded);
    const std::string path = env.dir.File("out.cvd");
    ASSERT_TRUE(SaveDocument(first, path, env.ctx));
    const std::string once = *ReadFile(path);
    Document second;
    ASSERT_EQ(LoadDocument(second, path, env.ctx).outcome, LoadOutcome::Loaded);
    EXPECT_EQ(second.Contents(), first.Contents());
    ASSERT_TRUE(SaveDocument(second, path, env.ctx));
    // Saving the reloaded document over the same path must reproduce the file exactly, so nothing
    // in it may depend on the time, on how often it was saved or on the file it replaces.
    EXPECT_EQ(*ReadFile(path), once);
  }
}

// ---- files that are not sound ------------------------------------------------------------

TEST(ForeignFile, NoPrefixOfTheHeaderChangesTheCurrentDocument) {
  const std::string bytes = RichForeign().Bytes();
  Env env;
  Document doc;
  FillCurrent(doc);
  const DocumentContents before = doc.Contents();
  // Starts with an empty file and stops one byte short of a whole header. Each round rewrites the
  // same file and loads into the same document, so a change made by an earlier round would still
  // show at the end.
  for (size_t len = 0; len < kHeaderSize; ++len) {
    EXPECT_EQ(LoadDocument(doc, env.Write("cut.cvd", bytes.substr(0, len)), env.ctx).outcome,
              LoadOutcome::NotADocument)
        << len;
  }
  EXPECT_EQ(doc.Contents(), before);
  EXPECT_EQ(doc.Page().Title, "Mine");
  EXPECT_EQ(env.prompter.Requests().size(), kHeaderSize) << "each refusal is told";
}

TEST(ForeignFile, PayloadLongerThanTheFileEndsTheAreasThere) {
  // 5000 is more than the whole file holds. 0xFFFFFFFF is -1 when taken as signed and wraps round
  // when added to a 32-bit offset, so a careless bounds check would let it through.
  for (const uint32_t length : {uint32_t{5000}, uint32_t{0xFFFFFFFF}}) {
    SCOPED_TRACE(length);
    Foreign f = RichForeign();
    f.records[4].lengthField = length;  // the rule: everything after it is taken as its payload
    auto d = DecodeDocument(f.Bytes());
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->Truncated);
    // The text, the HTML and the image come before the rule. Areas[2] is records[3] because the
    // page record takes the first place in the list.
    ASSERT_EQ(d->Contents.Areas.size(), 3u) << "the areas before it are kept";
    EXPECT_EQ(d->Contents.Areas[2].Payload, f.records[3].payload);
    EXPECT_TRUE(d->Contents.Links.empty()) << "nothing is read past the end";
    EXPECT_EQ(d->Contents.PageRecord.Payload, f.records[0].payload);
  }
}

TEST(ForeignFile, CorruptedFilesLoadOnlySoundRecords) {
  // Flipped bytes anywhere after the header: whatever loads keeps the tables' rules.
  const std::string seed = RichForeign(12, 0x3C).Bytes();
  // A fixed seed, and a generator whose sequence the standard defines, so a failing round number
  // leads back to the same bytes.
  std::mt19937 rng(20240611);
  Env env;
  for (int round = 0; round < 400; ++round) {
    std::string bytes = seed;
    // The limit is drawn again at each step, so a round overwrites between one and eight bytes,
    // and one at least since 0 < 1 holds for every draw. Adding or removing an rng() call here
    // changes all the following rounds.
    for (int i = 0; i < 1 + static_cast<int>(rng() % 8); ++i)
      bytes[kHeaderSize + rng() % (bytes.size() - kHeaderSize)] = static_cast<char>(rng());
    // Cuts the file somewhere between the end of the header and its full length. The header stays
    // whole, which is why the load is expected to succeed in each round.
    bytes.resize(kHeaderSize + rng() % (bytes.size() - kHeaderSize + 1));
    Document doc;
    const auto report = LoadDocument(doc, env.Write("bad.cvd", bytes), env.ctx);
    ASSERT_EQ(report.outcome, LoadOutcome::Loaded) << round;
    ASSERT_LE(doc.AreaCount(), MaxAreas);
    for (int i = 1; i <= doc.LinkCount(); ++i) {
      const link_type& l = doc.Link(i);
      ASSERT_GE(l.Area, 1);
      ASSERT_LE(l.Area, doc.AreaCount());
      ASSERT_LE(l.Start, l.End);
      // An empty range makes sense for a link on a whole object; on text it would cover no
      // characters, so such a link must have been dropped.
      if (l.Start == l.End) {
        EXPECT_TRUE(doc.Area(l.Area).Kind == KindImage || doc.Area(l.Area).Kind == KindTarget);
      }
    }
    // Whatever was read saves and reads back the same.
    const std::string saved = EncodeDocument(doc.Contents());
    // What the reader accepted may differ from the damaged input, but it must be stable from then
    // on: encoding what was decoded gives the same bytes.
    auto d = DecodeDocument(saved);
    ASSERT_TRUE(d);
    EXPECT_EQ(EncodeDocument(d->Contents), saved) << round;
  }
}

// ---- payloads scrambled with another writer's value --------------------------------------

struct KeyCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  uint8_t key;
};
// Found by GoogleTest through the argument's type. Without it the parameter would be printed as
// raw bytes, pointer included.
inline void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class OtherScramblingValues : public ::testing::TestWithParam<KeyCase> {};

// Pages without rich text give no "{\rtf" to recognise the value by: images, a form, a
// target and the meta text must still come back as written.
TEST_P(OtherScramblingValues, PagesWithoutRichTextAreReadAsWritten) {
  Foreign f;
  // No field of this file states the value. The key affects the payload bytes alone, so the
  // decoder has to work it out from them.
  f.version = 12;
  f.key = GetParam().key;
  f.records.push_back(PageRec("Ann|kw|x=y|005next.htm|Our page", 0, 1));
  f.records.push_back(AreaRec(20, 30, 120, 80, 2, 0, "images/photo.gif|A photo of the house|||"));
  f.records.push_back(AreaRec(130, 30, 230, 80, 2, 0, "pic.gif"));
  f.records.push_back(AreaRec(20, 90, 120, 110, 5, 2, "Your name|name||"));
  f.records.push_back(AreaRec(20, 120, 40, 140, 6, 0, "#CONTACT"));
  auto d = DecodeDocument(f.Bytes());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->ScrambleKey, f.key);
  ExpectContents(d->Contents, f);
}

// Zero stands for a version 12 file with plain payloads. Values from 0x80 up push ASCII out of its
// range ('p', 0x70, becomes 0x8F under 0xFF), while 0x01 turns letters into their neighbours and
// leaves text that still looks printable.
INSTANTIATE_TEST_SUITE_P(Table, OtherScramblingValues,
                         ::testing::Values(KeyCase{"zero", 0x00}, KeyCase{"one", 0x01}, KeyCase{"x13", 0x13},
                                           KeyCase{"x54", 0x54}, KeyCase{"x5A", 0x5A}, KeyCase{"x80", 0x80},
                                           KeyCase{"xA5", 0xA5}, KeyCase{"xAA", 0xAA}, KeyCase{"xC3", 0xC3},
                                           KeyCase{"xFF", 0xFF}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ForeignFile, OurFilesWithAFullTitleStringStillUseOurValue) {
  // A title string of 80 characters leaves no room to name the value: the payloads decide.
  Document doc;
  DocumentBuilder b(doc);
  doc.SetBackgroundImage("backgrounds/paper.gif");
  // With the background name the title string would be 70 + 1 + 21 = 92 characters, so it is cut
  // to the 80 of its field and the length byte reads 80.
  doc.SetTitleRaw(std::string(70, 'W'));
  // The plain 'e' after \xE9 is written as \x65 because a hex escape takes in each hex digit that
  // follows; "\xE9e" would be one escape too large for a char.
  b.Image({20, 30, 120, 80}, "caf\xE9/cr\xE8me br\xFBl\xE9\x65.gif|Cr\xE8me br\xFBl\xE9\x65");
  b.Image({130, 30, 230, 80}, "x.gif");
  b.Target({20, 90, 40, 110}, "#A");
  b.Add(KindText, SubCustomHTML, {20, 120, 200, 200}, "<b>bold</b>\r\n<i>it</i>");
  doc.SetMeta({"Z", "", "", "000", "", ""});
  const std::string bytes = EncodeDocument(doc.Contents());
  ASSERT_EQ(static_cast<uint8_t>(bytes[4]), 80);
  auto d = DecodeDocument(bytes);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->ScrambleKey, kScrambleKey);
  EXPECT_EQ(d->Contents.Areas, doc.Contents().Areas);
  EXPECT_EQ(d->Contents.PageRecord.Payload, doc.PageRecord().Payload);
  EXPECT_EQ(d->Contents.PageRecord, doc.PageRecord()) << "the marker in the page record reads back as 0";

  // Payloads that read as well under another value (mostly accented letters) once made such
  // a file come back as garbage: the page record names our value.
  Document accented;
  accented.SetBackgroundImage("backgrounds/paper.gif");
  accented.SetTitleRaw(std::string(70, 'W'));
  DocumentBuilder(accented).Add(KindText, SubCustomHTML, {20, 30, 200, 200},
                                "\xE9\xE8\xEA\xE0\xE2\xF4\xEE\xEF\xFB\xF9\xE7\xC9\xC8\xC0");
  auto again = DecodeDocument(EncodeDocument(accented.Contents()));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->ScrambleKey, kScrambleKey);
  EXPECT_EQ(again->Contents.Areas, accented.Contents().Areas);
}

// ---- corvina info -----------------------------------------------------------------------

namespace {

/// Just enough JSON to read what `corvina info` prints.
struct Json {
  // The first alternative is null, so a default-made Json is null; that is the value handed out
  // for a missing member.
  std::variant<std::nullptr_t, bool, double, std::string, std::vector<Json>, std::map<std::string, Json>> v;
  // Gives a null value for an unknown key and for a value that is not an object. Chains such as
  // j["header"]["title"] therefore need no checks: a missing step ends in the accessors' fallback
  // values and fails the comparison.
  const Json& operator[](const std::string& key) const {
    static const Json missing;
    const auto* o = std::get_if<std::map<std::string, Json>>(&v);
    if (!o) return missing;
    auto it = o->find(key);
    return it == o->end() ? missing : it->second;
  }
  // Past the end, or on a value that is not an array, this gives null as well, so an index error
  // shows as a failed comparison and not as a crash.
  const Json& operator[](size_t i) const {
    static const Json missing;
    const auto* a = std::get_if<std::vector<Json>>(&v);
    return a && i < a->size() ? (*a)[i] : missing;
  }
  size_t size() const {
    const auto* a = std::get_if<std::vector<Json>>(&v);
    return a ? a->size() : 0;
  }
  bool Has(const std::string& key) const {
    const auto* o = std::get_if<std::map<std::string, Json>>(&v);
    return o && o->count(key);
  }
  // The fallback is a number none of the fixtures use. Numbers are kept as double, which holds
  // 32-bit integers exactly, signed or unsigned.
  int64_t Int() const { return std::holds_alternative<double>(v) ? static_cast<int64_t>(std::get<double>(v)) : -999999; }
  double Num() const { return std::holds_alternative<double>(v) ? std::get<double>(v) : -999999; }
  // A missing member reads as false too, so a check for false does not prove that the member is
  // there.
  bool Bool() const { return std::holds_alternative<bool>(v) && std::get<bool>(v); }
  /// A string value taken back to cp1252 bytes.
  std::string Text() const {
    // The fallback texts are values the fixtures do not contain, so a wrong type and a character
    // outside cp1252 both show by name in the failure message.
    if (!std::holds_alternative<std::string>(v)) return "<not a string>";
    auto bytes = Utf8ToCp1252(std::get<std::string>(v));
    return bytes ? *bytes : "<not cp1252>";
  }
};

// A recursive descent parser for trusted test output: Value() calls itself for members and
// elements, and an empty optional passes a syntax error up to Parse(). It keeps a view of the
// text, so the text must live until Parse() returns; the result owns copies of its strings.
class JsonParser {
 public:
  explicit JsonParser(std::string_view s) : m_s(s) {}
  std::optional<Json> Parse() {
    auto j = Value();
    Blank();
    // Text left over after the first value makes the whole parse fail, so stray output printed
    // after the JSON is noticed.
    if (!j || m_pos != m_s.size()) return std::nullopt;
    return j;
  }

 private:
  void Blank() {
    while (m_pos < m_s.size() && (m_s[m_pos] == ' ' || m_s[m_pos] == '\n' || m_s[m_pos] == '\r' || m_s[m_pos] == '\t'))
      ++m_pos;
  }
  // Skips blanks first and moves past `c` only on a match. On a mismatch the next token is still
  // to be read, which lets Value() try '}' and then go on with a key.
  bool Eat(char c) {
    Blank();
    if (m_pos < m_s.size() && m_s[m_pos] == c) {
      ++m_pos;
      return true;
    }
    return false;
  }
  // Does not skip blanks; Value() has done so before it tries the words.
  bool Word(std::string_view w) {
    if (m_s.substr(m_pos, w.size()) != w) return false;
    m_pos += w.size();
    return true;
  }
  static void Utf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  std::optional<std::string> String() {
    if (!Eat('"')) return std::nullopt;
    std::string out;
    // Reads without skipping blanks, so spaces inside the string are kept. The loop stops at the
    // closing quote or at the end of the text, and the check after it tells the two apart.
    while (m_pos < m_s.size() && m_s[m_pos] != '"') {
      char c = m_s[m_pos++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (m_pos >= m_s.size()) return std::nullopt;
      c = m_s[m_pos++];
      switch (c) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          if (m_pos + 4 > m_s.size()) return std::nullopt;
          Utf8(out, static_cast<uint32_t>(std::stoul(std::string(m_s.substr(m_pos, 4)), nullptr, 16)));
          m_pos += 4;
          break;
        }
        // Covers the quote, the backslash and the slash, which stand for themselves after a
        // backslash.
        default: out += c;
      }
    }
    if (m_pos >= m_s.size()) return std::nullopt;
    ++m_pos;
    return out;
  }
  std::optional<Json> Value() {
    Blank();
    if (m_pos >= m_s.size()) return std::nullopt;
    const char c = m_s[m_pos];
    if (c == '{') {
      ++m_pos;
      std::map<std::string, Json> o;
      // The empty object has to be handled before the loop, whose body begins by requiring a key.
      // The array below does the same.
      if (Eat('}')) return Json{o};
      do {
        auto key = String();
        if (!key || !Eat(':')) return std::nullopt;
        auto value = Value();
        if (!value) return std::nullopt;
        // emplace leaves an existing entry alone, so of two members with the same name the first
        // one counts.
        o.emplace(*key, std::move(*value));
      } while (Eat(','));
      if (!Eat('}')) return std::nullopt;
      return Json{o};
    }
    if (c == '[') {
      ++m_pos;
      std::vector<Json> a;
      if (Eat(']')) return Json{a};
      do {
        auto value = Value();
        if (!value) return std::nullopt;
        a.push_back(std::move(*value));
      } while (Eat(','));
      if (!Eat(']')) return std::nullopt;
      return Json{a};
    }
    if (c == '"') {
      auto s = String();
      if (!s) return std::nullopt;
      return Json{*s};
    }
    if (Word("true")) return Json{true};
    if (Word("false")) return Json{false};
    if (Word("null")) return Json{nullptr};
    size_t used = 0;
    // stod needs a terminated string, which a view does not give, so a short piece is copied; 32
    // characters are ample for a printed double. `used` tells how far the number reached, so the
    // comma or bracket after it stays unread.
    const double d = std::stod(std::string(m_s.substr(m_pos, 32)), &used);
    m_pos += used;
    return Json{d};
  }
  std::string_view m_s;
  size_t m_pos = 0;
};

// Prints the lowest byte first, because the red part of a colour is in the low byte: 0x0000FF
// gives "FF0000" and 0x00FFFF gives "FFFF00".
std::string Hex6(uint32_t c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return buf;
}

// Bytes in file order, parted by single spaces: the real for 1 reads "81 00 00 00 00 00".
std::string RealText(const RealBytes& r) {
  std::string out;
  for (size_t i = 0; i < r.size(); ++i) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", r[i]);
    out += (i ? " " : "") + std::string(buf);
  }
  return out;
}

void ExpectJsonRecord(const Json& j, const Rec& r, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(j["Left"].Int(), r.left);
  EXPECT_EQ(j["Top"].Int(), r.top);
  EXPECT_EQ(j["Right"].Int(), r.right);
  EXPECT_EQ(j["Bottom"].Int(), r.bottom);
  EXPECT_EQ(j["BackColor"].Int(), r.backColor);
  EXPECT_EQ(j["BackColorHex"].Text(), Hex6(r.backColor));
  EXPECT_EQ(j["Kind"].Int(), r.kind);
  EXPECT_EQ(j["SubKind"].Int(), r.subKind);
  EXPECT_EQ(j["PageAlign"].Int(), r.pageAlign);
  // The length and the text are those of the readable payload; for a scrambled file the number is
  // the same, since XOR keeps the size.
  EXPECT_EQ(j["payloadLength"].Int(), static_cast<int64_t>(r.payload.size()));
  EXPECT_EQ(j["Payload"].Text(), r.payload);
  EXPECT_EQ(j["KindFlag1"].Int(), r.flag1);
  EXPECT_EQ(j["KindFlag2"].Int(), r.flag2);
  EXPECT_EQ(j["EditLockBytes"].Text(), RealText(r.editLock));
  // An exact comparison of doubles. A Real48 has 40 significant bits and fits a double without
  // rounding, so the JSON must print enough digits to read back as the same number.
  EXPECT_EQ(j["EditLock"].Num(), Real48{r.editLock}.Value());
  EXPECT_EQ(j["EffectsBytes"].Text(), RealText(r.effects));
  EXPECT_EQ(j["Effects"].Num(), Real48{r.effects}.Value());
}

/// Checks what `corvina info` printed for `f` against the file's own bytes.
void ExpectInfo(const Json& j, const Foreign& f, const std::string& path) {
  EXPECT_EQ(j["file"].Text(), path);
  const Json& h = j["header"];
  EXPECT_EQ(h["magic"].Text(), "VQ");
  EXPECT_EQ(h["version"].Int(), f.version);
  EXPECT_EQ(h["titleString"].Text(), f.titleString);
  // Expects a '|' in the title string, as RichForeign provides: the title stands before it and the
  // background image after it.
  EXPECT_EQ(h["title"].Text(), f.titleString.substr(0, f.titleString.find('|')));
  EXPECT_EQ(h["backgroundImage"].Text(), f.titleString.substr(f.titleString.find('|') + 1));
  const std::pair<const char*, uint32_t> colors[] = {{"backgroundColor", f.background},
                                                     {"textColor", f.text},
                                                     {"activeLinkColor", f.active},
                                                     {"visitedLinkColor", f.visited},
                                                     {"linkColor", f.link}};
  for (const auto& [key, value] : colors) {
    EXPECT_EQ(h[key].Int(), value) << key;
    EXPECT_EQ(h[std::string(key) + "Hex"].Text(), Hex6(value)) << key;
  }
  EXPECT_EQ(h["pageHeight"].Int(), f.height);
  EXPECT_EQ(h["pageWidth"].Int(), f.width);

  std::vector<const Rec*> areas;
  const Rec* page = nullptr;
  for (const auto& r : f.records) (r.kind == 0x80 ? page : areas.emplace_back()) = &r;
  EXPECT_EQ(h["areaCount"].Int(), static_cast<int64_t>(areas.size()));
  const Json& p = j["pageRecord"];
  EXPECT_EQ(p["present"].Bool(), page != nullptr);
  if (page) {
    ExpectJsonRecord(p, *page, "page record");
    EXPECT_EQ(p["disableLevel2"].Bool(), page->flag1 != 0);
    EXPECT_EQ(p["errorControl"].Bool(), page->flag2 != 0);
    const Json& m = p["meta"];
    // Joins the parts again to compare them with the payload as a whole. There is no separator
    // between the seconds and the address because the payload has none, so a page record passed
    // here needs all five parts.
    EXPECT_EQ(m["author"].Text() + "|" + m["keywords"].Text() + "|" + m["other"].Text() + "|" +
                  m["refreshSeconds"].Text() + m["refreshUrl"].Text() + "|" + m["description"].Text(),
              page->payload);
  }
  ASSERT_EQ(j["areas"].size(), areas.size());
  for (size_t i = 0; i < areas.size(); ++i) {
    EXPECT_EQ(j["areas"][i]["number"].Int(), static_cast<int64_t>(i + 1));
    ExpectJsonRecord(j["areas"][i], *areas[i], "area " + std::to_string(i + 1));
  }

  const Json& form = j["formRecord"];
  EXPECT_EQ(form["present"].Bool(), f.form);
  EXPECT_EQ(form["text"].Text(), f.formText);
  // The count as the file declares it, which may differ from the number of link records that
  // follow.
  EXPECT_EQ(form["linkCount"].Int(), f.declaredLinks.value_or(static_cast<int32_t>(f.links.size())));
  if (f.form) {
    // The bytes after the count are not used, but they are in the file: shown as stored.
    EXPECT_EQ(form["area"].Int(), 0);
    // Puts the little-endian bytes together: 78 56 34 12 gives 0x12345678. The top byte is widened
    // to unsigned before the shift, since 0xFF << 24 does not fit an int.
    EXPECT_EQ(form["end"].Int(), static_cast<int32_t>(f.formTail[0] | f.formTail[1] << 8 | f.formTail[2] << 16 |
                                                        static_cast<uint32_t>(f.formTail[3]) << 24));
    EXPECT_EQ(form["prevStyle"].Int(), f.formTail[4]);
    EXPECT_EQ(form["prevColor"].Int(), static_cast<int64_t>(f.formTail[5] | f.formTail[6] << 8 |
                                                            f.formTail[7] << 16 |
                                                            static_cast<uint32_t>(f.formTail[8]) << 24));
  }
  ASSERT_EQ(j["links"].size(), f.links.size());
  for (size_t i = 0; i < f.links.size(); ++i) {
    SCOPED_TRACE("link " + std::to_string(i + 1));
    const Json& l = j["links"][i];
    EXPECT_EQ(l["number"].Int(), static_cast<int64_t>(i + 1));
    EXPECT_EQ(l["text"].Text(), f.links[i].text);
    const std::string& text = f.links[i].text;
    // A text with exactly two separators must come back whole from its three parts. One such as
    // "#TOP" has none, and then just the address is compared; find() gives npos and substr takes
    // the whole text.
    if (std::count(text.begin(), text.end(), '|') == 2)
      EXPECT_EQ(l["url"].Text() + "|" + l["event"].Text() + "|" + l["target"].Text(), text);
    else
      EXPECT_EQ(l["url"].Text(), text.substr(0, text.find('|')));
    EXPECT_EQ(l["area"].Int(), f.links[i].owner);
    EXPECT_EQ(l["start"].Int(), f.links[i].start);
    EXPECT_EQ(l["end"].Int(), f.links[i].end);
    EXPECT_EQ(l["prevStyle"].Int(), f.links[i].style);
    EXPECT_EQ(l["prevColor"].Int(), f.links[i].color);
    EXPECT_EQ(l["prevColorHex"].Text(), Hex6(f.links[i].color));
  }
  EXPECT_EQ(j["paraHeader"]["present"].Bool(), f.paraHeader);
  if (f.paraHeader) {
    EXPECT_EQ(j["paraHeader"]["count"].Int(), static_cast<int64_t>(f.paras.size()));
    // The style that Bytes() writes into the paragraph header.
    EXPECT_EQ(j["paraHeader"]["style"].Int(), 90);
  }
  ASSERT_EQ(j["paraInfo"].size(), f.paras.size());
  for (size_t i = 0; i < f.paras.size(); ++i) {
    SCOPED_TRACE("paragraph record " + std::to_string(i + 1));
    const Json& r = j["paraInfo"][i];
    EXPECT_EQ(r["number"].Int(), static_cast<int64_t>(i + 1));
    EXPECT_EQ(r["area"].Int(), f.paras[i].area);
    EXPECT_EQ(r["start"].Int(), f.paras[i].start);
    EXPECT_EQ(r["end"].Int(), f.paras[i].end);
    EXPECT_EQ(r["style"].Int(), f.paras[i].style);
  }
  EXPECT_FALSE(j["reader"]["truncated"].Bool());
}

/// A file with every kind and every byte value in the payload of a custom HTML area.
Foreign InfoFixture(uint8_t version, uint8_t key) {
  Foreign f = RichForeign(version, key);
  std::string everyByte;
  // Includes NUL, quotes, backslash, control characters and the bytes cp1252 leaves unassigned, so
  // both the JSON escaping and the way from cp1252 to UTF-8 and back have to keep each of them.
  for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
  if (version < 12) f.records[2].payload = everyByte;  // payloads of older files are taken as they are
  // Different values in each place, so bytes printed in the wrong order show. The second real has
  // exponent 0x90 for 2^15, a mantissa adding 3 and the sign bit set, which makes -32771.
  f.records[0].editLock = {0x81, 1, 2, 3, 4, 5};
  f.records[0].effects = {0x90, 0, 0, 0, 0x03, 0x80};
  f.records[0].top = -7;
  f.records[0].right = 123456;
  // The lowest 32-bit value, with -7 and 123456 before it: a field read as unsigned or narrowed to
  // 16 bits would give another number.
  f.records[0].bottom = INT32_MIN;
  f.records[0].pageAlign = 9;
  // Read as a link record's fields: end 0x12345678, style 15 and colour 0x00332211.
  f.formTail = {0x78, 0x56, 0x34, 0x12, 0x0F, 0x11, 0x22, 0x33, 0x00};
  f.paras.push_back({200, -1, INT32_MAX, 255});  // read as stored, whatever it says
  return f;
}

struct ProgramOutput {
  // Stays -1 when the program could not be started or was ended by a signal, so it cannot be
  // mistaken for an exit code of its own.
  int exitCode = -1;
  std::string out;
};

/// Runs the program with its own data and settings folders; stdout is captured.
ProgramOutput RunProgram(const TempDir& dir, const std::string& arguments) {
  ProgramOutput result;
#ifdef CORVINA_APP_PATH
  // Paths are put in single quotes for the shell, so they may hold spaces but no single quote. The
  // two variables keep the run away from the user's own data and settings; messages on stderr are
  // dropped so that the captured text is JSON alone.
  const std::string command = "CORVINA_HOME='" + dir.File("apphome") + "' CORVINA_CONFIG='" +
                              dir.File("app.ini") + "' '" + CORVINA_APP_PATH + "' " + arguments + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  // Reads until the program closes its output. The pipe must be drained before pclose, which would
  // otherwise cut off a program still writing.
  char buf[4096];
  size_t got = 0;
  while ((got = std::fread(buf, 1, sizeof buf, pipe)) > 0) result.out.append(buf, got);
  const int status = ::pclose(pipe);
  // pclose returns a wait status, not the exit code; the code is defined only after a normal exit.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#else
  (void)dir;
  (void)arguments;
#endif
  return result;
}

bool ProgramBuilt() {
#ifdef CORVINA_APP_PATH
  // The path is set when the build is configured, so the program may still be absent when the
  // tests run; the tests that need it are then skipped.
  return FileExists(CORVINA_APP_PATH);
#else
  return false;
#endif
}

}  // namespace

TEST(ForeignFile, InfoJsonShowsEveryFieldOfTheFile) {
  // Covers plain payloads, our own value, a value the decoder has to find out, and the oldest
  // version byte.
  for (const auto& [version, key] : {std::pair<uint8_t, uint8_t>{11, 0}, {12, kScrambleKey}, {12, 0xA7}, {0, 0}}) {
    SCOPED_TRACE("version " + std::to_string(version) + " value " + std::to_string(key));
    const Foreign f = InfoFixture(version, key);
    auto d = DecodeDocument(f.Bytes());
    ASSERT_TRUE(d);
    auto json = JsonParser(DocumentToJson(*d, "/some/page.cvd")).Parse();
    ASSERT_TRUE(json);
    ExpectInfo(*json, f, "/some/page.cvd");
  }
}

TEST(ForeignFile, InfoCommandPrintsTheFileAsJson) {
  if (!ProgramBuilt()) GTEST_SKIP() << "the corvina program is not built in this tree";
  TempDir dir;
  const Foreign f = InfoFixture(11, 0);
  // The space in the name checks that the path reaches the program in one piece.
  const std::string path = dir.File("every field.cvd");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the program opens it.
  std::ofstream(path, std::ios::binary) << f.Bytes();
  const ProgramOutput run = RunProgram(dir, "info '" + path + "'");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  auto json = JsonParser(run.out).Parse();
  ASSERT_TRUE(json) << run.out;
  ExpectInfo(*json, f, path);

  // A file of a later version is refused, and so is a file that is no document.
  Foreign later = f;
  later.version = 13;
  std::ofstream(dir.File("later.cvd"), std::ios::binary) << later.Bytes();
  // 300 bytes are more than a header needs, so the refusal comes from the content and not from the
  // length.
  std::ofstream(dir.File("junk.cvd"), std::ios::binary) << std::string(300, 'j');
  EXPECT_EQ(RunProgram(dir, "info '" + dir.File("later.cvd") + "'").exitCode, 1);
  EXPECT_EQ(RunProgram(dir, "info '" + dir.File("junk.cvd") + "'").exitCode, 1);
}

TEST(ForeignFile, InfoOfASavedDocumentMatchesItsModel) {
  // The same fields through our own writer: what the model holds is what info shows.
  if (!ProgramBuilt()) GTEST_SKIP() << "the corvina program is not built in this tree";
  Env env;
  Document doc;
  ASSERT_EQ(LoadDocument(doc, env.Write("in.cvd", RichForeign().Bytes()), env.ctx).outcome, LoadOutcome::Loaded);
  const std::string path = env.dir.File("saved.cvd");
  ASSERT_TRUE(SaveDocument(doc, path, env.ctx));
  const ProgramOutput run = RunProgram(env.dir, "info '" + path + "'");
  ASSERT_EQ(run.exitCode, 0);
  auto json = JsonParser(run.out).Parse();
  ASSERT_TRUE(json);
  const Json& j = *json;
  // The input was version 11; a save writes the current version whatever was loaded.
  EXPECT_EQ(j["header"]["version"].Int(), 12);
  EXPECT_EQ(j["reader"]["scrambleKey"].Int(), kScrambleKey);
  ASSERT_EQ(j["areas"].size(), static_cast<size_t>(doc.AreaCount()));
  for (int n = 1; n <= doc.AreaCount(); ++n) {
    // Area numbers start at 1 and the JSON array at 0.
    EXPECT_EQ(j["areas"][n - 1]["Payload"].Text(), doc.Area(n).Payload);
    EXPECT_EQ(j["areas"][n - 1]["Left"].Int(), doc.Area(n).Left);
  }
  EXPECT_EQ(j["links"].size(), static_cast<size_t>(doc.LinkCount()));
  EXPECT_EQ(j["paraInfo"].size(), static_cast<size_t>(doc.ParaInfoCount()));
  EXPECT_EQ(j["pageRecord"]["Payload"].Text(), doc.PageRecord().Payload);
}

// ---- partial transfer and saving --------------------------------------------------------

TEST(ForeignFile, MergeTakesOnlyParagraphRecordsOfTheFilesAreas) {
  // A paragraph record naming no area of the file must not land on an area of the page.
  Foreign f;
  f.records.push_back(PageRec("", 0, 0));
  f.records.push_back(AreaRec(20, 30, 200, 130, 1, 2, "{\\rtf1 merged}"));
  f.form = true;
  f.paraHeader = true;
  // The page has three areas, so the file's area 1 becomes area 4 and its paragraph record moves
  // with it. Unchecked, the record for 3 would land on the page's area 3 if not shifted, and the
  // one for 0 would land there if shifted (0 + 3).
  f.paras = {{1, 0, 5, 92}, {3, 0, 5, 93}, {0, 0, 5, 94}};
  Env env;
  env.Write("Area51.cvd", f.Bytes());
  Document doc;
  DocumentBuilder b(doc);
  b.Add(KindText, SubNumbered, {20, 30, 200, 130}, "{\\rtf1 a}");
  b.Add(KindText, SubNumbered, {20, 140, 200, 230}, "{\\rtf1 b}");
  b.Add(KindText, SubNumbered, {20, 240, 200, 330}, "{\\rtf1 c}");
  // The page's own numbering on area 3, the one record there that must be left after the merge.
  b.Para(3, 0, 2, NumArabic);
  ASSERT_EQ(MergeAreas(doc, env.ctx).outcome, LoadOutcome::Loaded);
  ASSERT_EQ(doc.AreaCount(), 4);
  // This one and the file's record for its area 1; the other two are dropped.
  ASSERT_EQ(doc.ParaInfoCount(), 2);
  EXPECT_EQ(doc.ParaInfo(2), (parainfo_type{4, 0, 5, 92}));
  EXPECT_EQ(doc.ParaStyleAt(3, 1), NumArabic) << "area 3 keeps its own numbering only";
}

TEST(ForeignFile, SavingUnderTheNameOfItsOwnBackupKeepsTheFile) {
  Env env;
  Document doc;
  DocumentBuilder(doc).Rule({20, 30, 200, 40});
  const std::string path = env.dir.File("page.bak");
  ASSERT_TRUE(SaveDocument(doc, path, env.ctx));
  DocumentBuilder(doc).Rule({20, 50, 200, 60});
  // The second save finds a file to back up, and for this name the backup's name is the file's
  // own. With both rules in the file afterwards, the new content is there and not the copy of the
  // old one.
  ASSERT_TRUE(SaveDocument(doc, path, env.ctx));
  ASSERT_TRUE(FileExists(path));
  auto d = DecodeDocument(*ReadFile(path));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Contents.Areas.size(), 2u);
}

// ---- a settings file written by hand or by another program ------------------------------

namespace {

struct FlagRow {
  const char* key;  ///< as the settings table spells it (section "Config")
  // A pointer to the getter, so one test body can read whichever flag its row names.
  bool (Settings::*read)() const;
  bool byDefault;
};
inline void PrintTo(const FlagRow& r, std::ostream* os) { *os << r.key; }

// Names and defaults are written out here instead of being taken from the program, so a renamed
// key or a changed default fails its row.
const FlagRow kFlagRows[] = {
    {"Size-in-ALT", &Settings::SizeInAlt, true},      {"Auto-detect", &Settings::AutoDetect, false},
    {"Assist scaling", &Settings::AssistScaling, true}, {"Auto-Thumb", &Settings::AutoThumb, true},
    {"No-Invert", &Settings::NoInvert, false},        {"No-AutoShadows", &Settings::NoAutoShadows, false},
    {"Un-path", &Settings::UnPath, false},            {"Unix-ize", &Settings::UnixIze, false},
    {"Relative paths", &Settings::RelativePaths, true}, {"Convert chars", &Settings::ConvertChars, true},
    {"Fancy HTML", &Settings::FancyHTML, true},       {"LF only", &Settings::LFOnly, false},
    {"No CRLF", &Settings::NoCRLF, false},            {"Cap-file", &Settings::CapFile, false},
    {"Low-file", &Settings::LowFile, false},          {"Auto-load", &Settings::AutoLoad, false},
    {"No cards", &Settings::NoCards, false},          {"Auto-Select", &Settings::AutoSelect, true},
    {"Auto-save", &Settings::AutoSave, true},         {"Confirm-Del", &Settings::ConfirmDel, true},
    {"Animated-Menus", &Settings::AnimatedMenus, true}, {"Backup", &Settings::Backup, true},
    {"Un-Animate", &Settings::UnAnimate, false},      {"Auto-Activate", &Settings::AutoActivate, false},
    {"Grid", &Settings::Grid, false},                 {"Nav-Looks", &Settings::NavLooks, true},
    {"Sync-Scroll", &Settings::SyncScroll, true},     {"Ins-Name", &Settings::InsName, false},
    {"Ins-Mail", &Settings::InsMail, false},          {"Use-Mailto", &Settings::UseMailto, false},
};

std::string OtherCase(std::string_view s) {
  std::string out(s);
  // Upper case at even positions and lower case at odd ones: "Config" becomes "CoNfIg". Characters
  // other than letters are expected to stay as they are.
  for (size_t i = 0; i < out.size(); ++i) out[i] = i % 2 ? ToLowerChar(out[i]) : ToUpperChar(out[i]);
  return out;
}

}  // namespace

class SettingsFlagsOfAnotherWriter : public ::testing::TestWithParam<FlagRow> {};

// Every flag has the table's default, takes the value "Yes" or "No" written under its name in
// any letter case, and writes back what another reader of the same table expects.
TEST_P(SettingsFlagsOfAnotherWriter, ReadTheirDefaultsAndTheirWrittenValues) {
  const FlagRow& row = GetParam();
  TempDir dir;
  const std::string path = dir.File("other.ini");
  // No file exists at this point, so the first read shows the built-in default.
  SettingsStore store(path);
  Settings settings(store);
  EXPECT_EQ((settings.*row.read)(), row.byDefault) << "never written";
  // The opposite of the default, so a reader that ignored the file could not pass.
  const bool writtenOn = !row.byDefault;
  // "Yes" turns every off-by-default flag on; "No" turns every on-by-default flag off.
  std::ofstream(path, std::ios::binary) << "[" << OtherCase("Config") << "]\r\n"
                                        << OtherCase(row.key) << "=" << (writtenOn ? "Yes" : "No") << "\r\n";
  // The file was written past the store, which must notice this by itself; nothing tells it to
  // read again.
  EXPECT_EQ((settings.*row.read)(), writtenOn) << "written by another program in another case";
  // This time with plain LF line ends and a lower-case section name, so both styles of line end
  // are covered.
  std::ofstream(path, std::ios::binary) << "[config]\n" << row.key << "=\n";
  EXPECT_EQ((settings.*row.read)(), row.byDefault) << "an empty value reads as never written";
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsFlagsOfAnotherWriter, ::testing::ValuesIn(kFlagRows),
                         [](const auto& info) {
                           std::string name;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names: "Size-in-ALT" becomes "Size_in_ALT". The cast is needed
                           // because isalnum is undefined for negative values.
                           for (char c : std::string(info.param.key)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST(ForeignFile, LoadWaitsForTheChangesTheUserWantedSaved) {
  // Yes to "Document has changed" and then no name, or a write that fails: the changes
  // stay, and so does the scratch copy that holds them.
  Env env;
  Foreign f = RichForeign();
  const std::string other = env.Write("other.cvd", f.Bytes());
  Document doc;
  FillCurrent(doc);
  // FillCurrent clears the mark, and without it the load would not ask and would replace the
  // document.
  doc.MarkChanged();
  const DocumentContents before = doc.Contents();
  const std::string scratch = ScratchCopyPath(doc, env.ctx);
  std::ofstream(scratch) << "scratch";

  // Answers are used up in the order of the dialogs: first the question about the changes, then
  // the name for a document that has none yet.
  env.prompter.QueueAnswer(Answer::Yes);
  env.prompter.QueueFile(std::nullopt);  // the name dialog is cancelled
  EXPECT_EQ(LoadDocument(doc, other, env.ctx).outcome, LoadOutcome::Nothing);
  EXPECT_EQ(doc.Contents(), before);
  EXPECT_TRUE(doc.DocumentChanged());
  EXPECT_TRUE(FileExists(scratch));

  const std::string blocker = env.Write("blocker", "x");
  // "blocker" is a regular file, so no file can be created beneath it and the write fails for any
  // user. As the document now has a name, no file dialog is expected and none is queued.
  doc.SetDocumentFileName(blocker + "/page.cvd");  // a folder that cannot exist
  env.prompter.QueueAnswer(Answer::Yes);
  EXPECT_EQ(LoadDocument(doc, other, env.ctx).outcome, LoadOutcome::Nothing);
  EXPECT_EQ(doc.Contents(), before);
  EXPECT_TRUE(doc.DocumentChanged());

  // No: the changes are given up and the file loads.
  env.prompter.QueueAnswer(Answer::No);
  // The same document and file as in the two refused attempts, so the answer alone makes the
  // difference.
  EXPECT_EQ(LoadDocument(doc, other, env.ctx).outcome, LoadOutcome::Loaded);
  EXPECT_EQ(doc.AreaCount(), 10);
}

TEST(ForeignFile, SettingsReplacedByAnotherProgramAreReadAgainAtOnce) {
  // Another program replaces the file through a rename, as careful writers do: same size,
  // often the same clock tick.  Every read sees the value last written.
  TempDir dir;
  const std::string path = dir.File("shared.ini");
  SettingsStore store(path);
  for (int round = 0; round < 100; ++round) {
    // 10 and 11 alternate, so the value differs from the previous round while the file keeps its
    // size. A cache that looks at size and time stamp alone could return the older value.
    const std::string value = std::to_string(10 + round % 2);  // two letters either way
    std::ofstream(dir.File("next.tmp"), std::ios::binary) << "[Config]\nSave time=" << value << "\n";
    // The stream above has already closed the file, so the rename puts a complete one in place in
    // a single step.
    ASSERT_EQ(std::rename(dir.File("next.tmp").c_str(), path.c_str()), 0);
    // Section and key are asked for in another letter case than the file has, so the lookup must
    // ignore case here too.
    ASSERT_EQ(store.Get("config", "save TIME"), value) << "round " << round;
  }
}

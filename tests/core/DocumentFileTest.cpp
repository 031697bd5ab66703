/*
 * Tests reading, writing and merging of document files, both as raw bytes and through the load and
 * save calls that talk to the user. Files of other writers are put together by a small byte
 * writer, so the decoder is not measured against the encoder alone. The load and save tests take a
 * fresh environment with a temporary folder, settings and a scripted prompter, whose recorded
 * requests show what the user was told. Refused loads are checked for leaving the open document as
 * it was, and failed saves for keeping what was on disk.
 */
#include "core/DocumentFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/StatusSink.h"
#include "tests/core/FileEnv.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"

using namespace corvina::core;
using corvina::testing::DocumentBuilder;
using corvina::testing::TempDir;

namespace {

// Writes files byte by byte from the file layout alone, as another program would,
// so that the reader is tested against the layout rather than against our own writer.
class LayoutFile {
 public:
  // Starts the header. The area count leaves out the page record: ForeignV11 passes 3 but writes
  // four area records. The length byte is taken before the title is padded, so it tells the reader
  // where the title ends within its fixed 80 bytes.
  LayoutFile(int version, int areaCount, std::string title) {
    out += "VQ";
    U8(version);
    U8(areaCount);
    U8(static_cast<int>(title.size()));
    title.resize(80, '\0');
    out += title;
  }
  void U8(int v) { out += static_cast<char>(v & 0xFF); }
  // Writes the low 32 bits, lowest byte first. The 64-bit parameter takes unsigned colours and
  // negative coordinates alike: -3 becomes FD FF FF FF.
  void I32(int64_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<int>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF));
  }
  // Completes the header and must follow the constructor directly. The height goes before the
  // width, so with 85 bytes already written the height lies at offset 105 and the width at 109.
  void Colors(uint32_t bg, uint32_t text, uint32_t active, uint32_t visited, uint32_t link, int h, int w) {
    I32(bg);
    I32(text);
    I32(active);
    I32(visited);
    I32(link);
    I32(h);
    I32(w);
  }
  // Writes a record of 41 bytes, then the payload. The kind lies at offset 20 and the payload
  // length at 23, which are the offsets that SaveWritesTheDescribedLayout reads. Only the payload
  // is combined with the key; a key of 0 stores it as plain text.
  void Area(int l, int t, int r, int b, uint32_t color, int kind, int sub, int align, const std::string& payload,
            int f1, int f2, std::array<uint8_t, 6> lock, std::array<uint8_t, 6> effects, uint8_t key) {
    I32(l);
    I32(t);
    I32(r);
    I32(b);
    I32(color);
    U8(kind);
    U8(sub);
    U8(align);
    I32(static_cast<int64_t>(payload.size()));
    U8(f1);
    U8(f2);
    for (auto x : lock) U8(x);
    for (auto x : effects) U8(x);
    for (char c : payload) U8(static_cast<uint8_t>(c) ^ key);
  }
  // A record has a fixed 270 bytes: the length, 255 bytes of text, the owner at offset 256, the
  // start at 257, then the end, style and colour. An owner of 0 marks the form record, whose start
  // holds the number of links after it.
  void Link(const std::string& text, int owner, int start, int end, int style, uint32_t color) {
    U8(static_cast<int>(text.size()));
    std::string padded = text;
    padded.resize(255, '\0');
    out += padded;
    U8(owner);
    I32(start);
    I32(end);
    U8(style);
    I32(color);
  }
  // Ten bytes a record. A record for area 0 opens the paragraph section, and its start holds the
  // number of records that follow.
  void Para(int areaNumber, int start, int end, int style) {
    U8(areaNumber);
    I32(start);
    I32(end);
    U8(style);
  }
  std::string out;
};

// Six-byte reals: the first byte is the exponent with 129 standing for 2^0, and the top bit of the
// last byte is the sign. With no fraction bits set, these are 1 and -1.
constexpr std::array<uint8_t, 6> kOne{129, 0, 0, 0, 0, 0};
constexpr std::array<uint8_t, 6> kMinusOne{129, 0, 0, 0, 0, 128};

using Env = corvina::testing::FileEnv;

// A version 11 file (unscrambled) with links, paragraph records, meta and both switches.
std::string ForeignV11() {
  // The order of the calls is the order of the file: header, page record, areas, form record,
  // links, paragraph records. Other tests cut and alter these bytes, so a change here also changes
  // the counts they expect.
  LayoutFile f(11, 3, "Foreign page|tile.gif");
  f.Colors(0x00FFFF, 0x000080, 0x0000FF, 0x800080, 0xFF0000, 900, 780);
  f.Area(0, 0, 0, 0, 0, 0x80, 0, 0, "Ann|kw|x=y|005next.htm|Desc", 1, 1, {}, {}, 0);
  f.Area(20, 30, 220, 130, 0xFFFFFF, 1, 2, 0, "{\\rtf1 numbered}", 1, 0, kOne, kOne, 0);
  f.Area(240, 30, 340, 90, 0xC0C0C0, 2, 0, 2, "pic.gif|Alt text||#map|logo", 0, 1, kOne,
         {144, 0, 0, 0, 0x06, 0x7F}, 0);
  f.Area(20, 150, 120, 170, 0xC0C0C0, 5, 3, 1, "Send|btn|on|onclick=go()", 1, 0, kMinusOne, kOne, 0);
  f.Link("POST|/cgi/x|f1|", 0, 2, 0, 0, 0);  // form record: 2 links follow
  f.Link("a.htm|onmouseover=x()|_blank", 1, 3, 9, 1, 0x0000FF);
  f.Link("b.htm||", 2, 0, 0, 0, 0);
  f.Para(0, 2, 0, 90);
  f.Para(1, 0, 10, 91);
  f.Para(1, 10, 20, 94);
  return f.out;
}

}  // namespace

// Gives nearly every field a value of its own, so that two fields swapped by the reader show up as
// a mismatch.
TEST(DocumentFile, ForeignVersion11FileLoadsWithEveryField) {
  auto d = DecodeDocument(ForeignV11());
  ASSERT_TRUE(d) << d.error().Message();
  const auto& c = d->Contents;
  EXPECT_EQ(d->Version, 11);
  // The file holds one title string, "Foreign page|tile.gif"; the reader splits it at the bar into
  // the title and the background image.
  EXPECT_EQ(c.Page.Title, "Foreign page");
  EXPECT_EQ(c.Page.BackgroundImage, "tile.gif");
  EXPECT_EQ(c.Page.BackgroundColor, 0x00FFFFu);
  EXPECT_EQ(c.Page.TextColor, 0x000080u);
  EXPECT_EQ(c.Page.ActiveLinkColor, 0x0000FFu);
  EXPECT_EQ(c.Page.VisitedLinkColor, 0x800080u);
  EXPECT_EQ(c.Page.LinkColor, 0xFF0000u);
  EXPECT_EQ(c.Page.PageHeight, 900);
  EXPECT_EQ(c.Page.PageWidth, 780);
  EXPECT_TRUE(d->HasPageRecord);
  EXPECT_EQ(c.PageRecord.Payload, "Ann|kw|x=y|005next.htm|Desc");
  EXPECT_EQ(c.PageRecord.KindFlag1, 1);
  EXPECT_EQ(c.PageRecord.KindFlag2, 1);
  ASSERT_EQ(c.Areas.size(), 3u);
  EXPECT_EQ(c.Areas[0].Payload, "{\\rtf1 numbered}") << "version 11 payloads are read as stored";
  EXPECT_EQ(c.Areas[0].SubKind, 2);
  EXPECT_EQ(c.Areas[0].KindFlag1, 1);
  EXPECT_EQ(c.Areas[1].PageAlign, 2);
  EXPECT_EQ(c.Areas[1].KindFlag2, 1);
  // The exponent 144 - 129 gives 2^15, and the fraction bytes 06 7F with the implied leading bit
  // give FF06 hex, which is 65286. The border colour expected next, FF, is that number without its
  // lowest byte.
  EXPECT_EQ(c.Areas[1].Effects.Value(), 65286.0);
  EXPECT_EQ(c.Areas[1].BorderColor(), 0xFFu);
  EXPECT_EQ(c.Areas[2].EditLock.Value(), -1.0);
  EXPECT_TRUE(c.Areas[2].IsEditLocked());
  EXPECT_EQ(c.FormRecord.Text, "POST|/cgi/x|f1|");
  // The file has three link records, but the first is the form record and does not count as a
  // link. The paragraph section works the same way: three records, two entries.
  ASSERT_EQ(c.Links.size(), 2u);
  EXPECT_EQ(c.Links[0].Text, "a.htm|onmouseover=x()|_blank");
  EXPECT_EQ(c.Links[0].Start, 3);
  EXPECT_EQ(c.Links[0].End, 9);
  EXPECT_EQ(c.Links[0].PrevStyle, 1);
  EXPECT_EQ(c.Links[0].PrevColor, 0x0000FFu);
  EXPECT_EQ(c.Links[1].Area, 2);
  ASSERT_EQ(c.ParaInfo.size(), 2u);
  EXPECT_EQ(c.ParaInfo[1].Style, 94);
  EXPECT_FALSE(d->Truncated);
}

// Pins the writer to fixed byte offsets. A round trip alone would not notice the writer and the
// reader drifting away from the format together.
TEST(DocumentFile, SaveWritesTheDescribedLayout) {
  Document doc;
  DocumentBuilder b(doc);
  doc.SetTitle("T");
  doc.SetPageSize(640, 480);
  int n = b.Image({20, 30, 120, 80}, "a.gif|alt");
  b.Link(n, 0, 0, "x.htm||");
  const std::string bytes = EncodeDocument(doc.Contents());
  ASSERT_GE(bytes.size(), kHeaderSize + 2 * kAreaRecordSize);
  EXPECT_EQ(bytes.substr(0, 2), "VQ");
  EXPECT_EQ(static_cast<uint8_t>(bytes[2]), 12);
  EXPECT_EQ(static_cast<uint8_t>(bytes[3]), 1);
  EXPECT_EQ(static_cast<uint8_t>(bytes[4]), 2) << "title string T|";
  EXPECT_EQ(bytes.substr(5, 2), "T|");
  // Reads a little-endian number. Each byte becomes unsigned first, so that a value above 7F does
  // not spread its sign over the others, and the top byte is shifted as unsigned to stay clear of
  // signed overflow.
  auto i32 = [&](size_t at) {
    return static_cast<int32_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
                                static_cast<uint8_t>(bytes[at + 2]) << 16 |
                                static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24);
  };
  EXPECT_EQ(i32(105), 480);
  EXPECT_EQ(i32(109), 640);
  // The page record comes first, always.
  EXPECT_EQ(static_cast<uint8_t>(bytes[kHeaderSize + 20]), 0x80);
  const size_t area1 = kHeaderSize + kAreaRecordSize;  // the page record has no payload
  EXPECT_EQ(i32(area1), 20);
  EXPECT_EQ(i32(area1 + 12), 80);
  // "a.gif|alt" has 9 characters. The form record therefore starts 9 bytes after the end of this
  // area's record.
  EXPECT_EQ(i32(area1 + 23), 9) << "payload length";
  EXPECT_EQ(static_cast<uint8_t>(bytes[area1 + kAreaRecordSize]), static_cast<uint8_t>('a' ^ kScrambleKey));
  const size_t form = area1 + kAreaRecordSize + 9;
  EXPECT_EQ(static_cast<uint8_t>(bytes[form + 256]), 0);
  EXPECT_EQ(i32(form + 257), 1) << "the form record counts the links";
  // Two link records end the file: the form record and the one link.
  EXPECT_EQ(bytes.size(), form + 2 * kLinkRecordSize) << "no paragraph section without records";
}

// Starts from the version 11 bytes, so the first save also converts them to the current version.
// The document is then loaded from that file and saved over it, which shows that nothing is lost
// or added on the way.
TEST(DocumentFile, RoundTripIsFieldForFieldAndByteIdentical) {
  Env env;
  auto d = DecodeDocument(ForeignV11());
  ASSERT_TRUE(d);
  Document doc;
  doc.ReplaceContents(d->Contents);
  const std::string path = env.dir.File("round.cvd");
  ASSERT_TRUE(SaveDocument(doc, path, env.ctx));
  auto first = ReadFile(path);
  ASSERT_TRUE(first);

  Document again;
  ASSERT_EQ(LoadDocument(again, path, env.ctx).outcome, LoadOutcome::Loaded);
  DocumentContents a = doc.Contents(), b = again.Contents();
  EXPECT_EQ(a.Page, b.Page);
  EXPECT_EQ(a.PageRecord, b.PageRecord);
  EXPECT_EQ(a.Areas, b.Areas);
  EXPECT_EQ(a.Links, b.Links);
  EXPECT_EQ(a.ParaInfo, b.ParaInfo);
  // Only the text of the form record is compared, since its start is a link count for the file and
  // not something the user entered.
  EXPECT_EQ(a.FormRecord.Text, b.FormRecord.Text);
  ASSERT_TRUE(SaveDocument(again, path, env.ctx));
  auto second = ReadFile(path);
  ASSERT_TRUE(second);
  EXPECT_EQ(*first, *second) << "a file saved twice is byte-identical";
}

// LayoutFile stores the key nowhere, so the reader has to work it out from the payload bytes. Key
// 0 covers a version 12 file whose payloads are not scrambled at all.
TEST(DocumentFile, PayloadsOfOtherWritersScrambledWithAnotherValueAreRead) {
  for (uint8_t key : {uint8_t{0x00}, uint8_t{0x5A}, uint8_t{0xA7}, uint8_t{0xFF}}) {
    LayoutFile f(12, 2, "K|");
    f.Colors(0, 0, 0, 0, 0, 100, 100);
    f.Area(0, 0, 0, 0, 0, 0x80, 0, 0, "Author||||", 0, 0, {}, {}, key);
    f.Area(20, 30, 60, 60, 0, 1, 0, 0, "{\\rtf1\\ansi hello}", 0, 0, kOne, kOne, key);
    f.Area(70, 30, 90, 60, 0, 2, 0, 0, "pic.gif|alt", 0, 0, kOne, kOne, key);
    auto d = DecodeDocument(f.out);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->ScrambleKey, key);
    EXPECT_EQ(d->Contents.Areas[0].Payload, "{\\rtf1\\ansi hello}") << int(key);
    EXPECT_EQ(d->Contents.Areas[1].Payload, "pic.gif|alt") << int(key);
    EXPECT_EQ(d->Contents.PageRecord.Payload, "Author||||");
  }
}

TEST(DocumentFile, OurFilesNameTheirScramblingValueWhateverThePayloads) {
  // Payloads that look like nothing in particular must still come back exactly.
  Document doc;
  DocumentBuilder b(doc);
  // The literal is split so that \x02 does not take the letters A, B and C as further hex digits.
  // The explicit length carries the zero byte inside the text, and the terminating one as the
  // ninth byte.
  b.Add(KindText, SubCustomHTML, {20, 30, 60, 60}, std::string("\x01\x02" "ABC\x7F\x00z", 9));
  b.Image({70, 30, 90, 60}, "UPPER.GIF|\x1B");
  auto d = DecodeDocument(EncodeDocument(doc.Contents()));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->ScrambleKey, kScrambleKey);
  EXPECT_EQ(d->Contents.Areas, doc.Contents().Areas);
}

// Version 13 is one above the version 12 that the writer produces, so this is the nearest version
// to be refused.
TEST(DocumentFile, HigherVersionIsRefusedAndTheDocumentStays) {
  Env env;
  LayoutFile f(13, 0, "New|");
  f.Colors(0, 0, 0, 0, 0, 100, 100);
  const std::string path = env.Write("new.cvd", f.out);
  Document doc;
  DocumentBuilder(doc).Text({20, 30, 60, 60});
  // The builder leaves the document changed. Clearing the flag keeps a save question out of the
  // way, so that exactly one request is expected below.
  doc.ClearChanged();
  EXPECT_EQ(LoadDocument(doc, path, env.ctx).outcome, LoadOutcome::HigherVersion);
  EXPECT_EQ(doc.AreaCount(), 1);
  ASSERT_EQ(env.prompter.Requests().size(), 1u);
  EXPECT_EQ(env.prompter.Requests()[0].caption, "File created using higher version of Corvina.");
  EXPECT_NE(env.prompter.Requests()[0].text.find("1.91"), std::string::npos);
}

struct BadFileCase {
  const char* name;
  std::string bytes;
};
// GoogleTest uses this to print the parameter, so a failure shows the case's name and not its raw
// bytes.
inline void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }


// Each case is a file that is refused before any of its content is taken over, because the header
// is incomplete or does not begin with "VQ".
class UnreadableFiles : public ::testing::TestWithParam<BadFileCase> {};

// Opening random bytes did nothing at all, without a word.
TEST_P(UnreadableFiles, AreRefusedWithAMessageNamingTheFile) {
  Env env;
  const std::string path = env.Write("bad.cvd", GetParam().bytes);
  Document doc;
  DocumentBuilder(doc).Text({20, 30, 60, 60});
  EXPECT_EQ(LoadDocument(doc, path, env.ctx).outcome, LoadOutcome::NotADocument);
  EXPECT_EQ(doc.AreaCount(), 1) << "the current document stays";
  ASSERT_FALSE(env.prompter.Requests().empty());
  // The last request is the one checked, since the document here is still marked as changed and
  // another request may come before the error.
  EXPECT_EQ(env.prompter.Requests().back().kind, MessageKind::Error);
  EXPECT_EQ(env.prompter.Requests().back().text, path + " is not a Corvina document.");
}

// The two magic cases are longer than the 113-byte header, so it is the first two bytes that
// decide and not the length. "vq" shows that case matters.
INSTANTIATE_TEST_SUITE_P(Table, UnreadableFiles,
                         ::testing::Values(BadFileCase{"empty", ""}, BadFileCase{"short_header", "VQ\x0c\x01"},
                                           BadFileCase{"wrong_magic", std::string(200, 'x')},
                                           BadFileCase{"lower_magic", "vq" + std::string(200, '\0')}),
                         [](const auto& info) { return std::string(info.param.name); });

// The document is left changed on purpose: a load that asked about saving before looking for the
// file would leave a request behind.
TEST(DocumentFile, MissingFileOrEmptyPathDoesNothing) {
  Env env;
  Document doc;
  DocumentBuilder(doc).Text({20, 30, 60, 60});
  EXPECT_EQ(LoadDocument(doc, "", env.ctx).outcome, LoadOutcome::Nothing);
  EXPECT_EQ(LoadDocument(doc, "   ", env.ctx).outcome, LoadOutcome::Nothing);
  EXPECT_EQ(LoadDocument(doc, env.dir.File("none.cvd"), env.ctx).outcome, LoadOutcome::Nothing);
  EXPECT_EQ(doc.AreaCount(), 1);
  EXPECT_TRUE(env.prompter.Requests().empty()) << "not even the save question";
}

// Cuts the file at every length from the bare header up to one byte short of the whole. Shorter
// prefixes are left out because an incomplete header is refused, as the "short_header" case shows.
TEST(DocumentFile, EveryTruncationReadsAsFarAsItGoes) {
  const std::string full = ForeignV11();
  size_t areas = 0, links = 0, paras = 0;
  for (size_t len = kHeaderSize; len < full.size(); ++len) {
    auto d = DecodeDocument(std::string_view(full).substr(0, len));
    ASSERT_TRUE(d) << len;
    // A longer prefix never yields less: what was read is kept.
    EXPECT_GE(d->Contents.Areas.size(), areas) << len;
    EXPECT_GE(d->Contents.Links.size(), links) << len;
    EXPECT_GE(d->Contents.ParaInfo.size(), paras) << len;
    areas = d->Contents.Areas.size();
    links = d->Contents.Links.size();
    paras = d->Contents.ParaInfo.size();
    EXPECT_LE(areas, 3u);
  }
  EXPECT_EQ(areas, 3u);
  // Ten bytes are exactly one paragraph record, so this cut falls on a record boundary: the last
  // of the two is missing and the first is complete.
  auto end = DecodeDocument(std::string_view(full).substr(0, full.size() - 10));
  ASSERT_TRUE(end);
  EXPECT_EQ(end->Contents.Links.size(), 2u);
  EXPECT_EQ(end->Contents.ParaInfo.size(), 1u) << "the records before the cut are kept";
}

// Feeds the decoder damaged copies of a good file. Refusing the bytes is as good as reading them;
// what counts is that no round crashes and that accepted contents stay within the table limits.
TEST(DocumentFile, RandomBytesNeverBreakTheReader) {
  // The fixed seed lets a failing round be repeated on the next run.
  std::mt19937 rng(12345);
  const std::string seed = ForeignV11();
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = seed;
    const int flips = 1 + static_cast<int>(rng() % 16);
    for (int i = 0; i < flips; ++i) bytes[rng() % bytes.size()] = static_cast<char>(rng());
    // The new length lies between 0 and 49 bytes more than before, so a round either cuts the file
    // or pads it with one repeated byte.
    bytes.resize(rng() % (bytes.size() + 50), static_cast<char>(rng()));
    auto d = DecodeDocument(bytes);
    if (d) {
      EXPECT_LE(d->Contents.Areas.size(), static_cast<size_t>(MaxAreas));
      EXPECT_LE(d->Contents.Links.size(), static_cast<size_t>(MaxLinks));
      // A link owner beyond the area table would make later code look up an area that does not
      // exist.
      for (const auto& l : d->Contents.Links) EXPECT_LE(l.Area, d->Contents.Areas.size());
    }
  }
}

struct MarginCase {
  const char* name;
  int left, top;
  int expectLeft, expectTop;
  const char* lastStatus;  ///< what the status line keeps after the load
};

// The last status text, for the repair that the user would not otherwise notice.
struct LastStatus final : StatusSink {
  void SetStatus(std::string_view text) override { last = text; }
  void SetProgress(int) override {}
  void HideProgress() override {}
  std::string last;
};
inline void PrintTo(const MarginCase& c, std::ostream* os) { *os << c.name; }


// Areas must start at least 9 pixels from the left and 14 from the top. Each case places the first
// area and says how far the load has to move it.
class MarginRepair : public ::testing::TestWithParam<MarginCase> {};

TEST_P(MarginRepair, ShiftsAreasIntoThePage) {
  const auto& c = GetParam();
  LayoutFile f(11, 2, "M|");
  f.Colors(0, 0, 0, 0, 0, 100, 100);
  f.Area(c.left, c.top, c.left + 50, c.top + 50, 0, 3, 0, 0, "", 1, 0, kOne, kOne, 0);
  // The second area lies 100 pixels further right and down, already clear of the margins in every
  // case. It shows that the shift applies to the whole page and not just to the area that is too
  // close.
  f.Area(c.left + 100, c.top + 100, c.left + 150, c.top + 150, 0, 3, 0, 0, "", 1, 0, kOne, kOne, 0);
  Env env;
  LastStatus status;
  // A context of its own, because the status text has to be caught by LastStatus. The program
  // folder is not among the constructor values and is copied from the environment's context.
  FileContext ctx{env.prompter, status, env.settings};
  ctx.programFolder = env.ctx.programFolder;
  Document doc;
  auto report = LoadDocument(doc, env.Write("m.cvd", f.out), ctx);
  ASSERT_EQ(report.outcome, LoadOutcome::Loaded);
  EXPECT_EQ(status.last, c.lastStatus);
  EXPECT_FALSE(report.Damaged()) << "a repair loses nothing: the file keeps its name";
  EXPECT_EQ(doc.Area(1).Left, c.expectLeft);
  EXPECT_EQ(doc.Area(1).Top, c.expectTop);
  EXPECT_EQ(doc.Area(2).Left - doc.Area(1).Left, 100) << "all areas move together";
  EXPECT_EQ(doc.Area(1).Right - doc.Area(1).Left, 50);
}

// The shift is the margin less the position: from -3 the left edge needs 9 - (-3) = 12 pixels.
// "inside" sits exactly on both margins and must not move, and the status ends as a single blank.
INSTANTIATE_TEST_SUITE_P(Table, MarginRepair,
                         ::testing::Values(
                             MarginCase{"origin", 0, 0, 9, 14,
                                        " Areas moved right 9 and down 14 pixels, clear of the page margins."},
                             MarginCase{"top_only", 20, 5, 20, 14, " Areas moved down 9 pixels, clear of the page margins."},
                             MarginCase{"left_only", -3, 40, 9, 40, " Areas moved right 12 pixels, clear of the page margins."},
                             MarginCase{"inside", 9, 14, 9, 14, " "}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LinkCase {
  const char* name;
  int owner, start, end;
  bool kept;
};
inline void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }


// A link needs an owner between 1 and the number of areas, and an end not before its start. On
// text it must also cover at least one character, while images and targets are linked as a whole
// and may have an empty range.
class LinkValidation : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkValidation, KeepsOnlySoundRecords) {
  const auto& c = GetParam();
  LayoutFile f(11, 3, "L|");
  f.Colors(0, 0, 0, 0, 0, 100, 100);
  f.Area(20, 30, 60, 60, 0, 1, 0, 0, "{\\rtf1 x}", 0, 0, kOne, kOne, 0);  // 1 text
  f.Area(70, 30, 90, 60, 0, 2, 0, 0, "a.gif", 0, 0, kOne, kOne, 0);     // 2 image
  f.Area(100, 30, 120, 60, 0, 6, 0, 0, "#T", 0, 0, kOne, kOne, 0);      // 3 target
  // The form record announces two links. The questionable one comes first, so dropping it must not
  // make the reader lose its place before the good one.
  f.Link("", 0, 2, 0, 0, 0);
  f.Link("bad.htm", c.owner, c.start, c.end, 0, 0);
  f.Link("good.htm", 1, 0, 3, 0, 0);
  auto d = DecodeDocument(f.out);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->Contents.Links.size(), c.kept ? 2u : 1u);
  EXPECT_EQ(d->Contents.Links.back().Text, "good.htm") << "the remaining records still load";
}

// With three areas, owner 4 is the first one out of range. The range 2 to 2 covers no text and is
// dropped, but 0 to 0 on the image or the target is kept.
INSTANTIATE_TEST_SUITE_P(Table, LinkValidation,
                         ::testing::Values(LinkCase{"owner_zero", 0, 0, 3, false},
                                           LinkCase{"owner_beyond", 4, 0, 3, false},
                                           LinkCase{"end_before_start", 1, 5, 3, false},
                                           LinkCase{"empty_on_text", 1, 2, 2, false},
                                           LinkCase{"empty_on_image", 2, 0, 0, true},
                                           LinkCase{"empty_on_target", 3, 0, 0, true},
                                           LinkCase{"range_on_text", 1, 0, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The section announces 300 records and really holds them, so the result of 255 comes from the
// table's limit and not from the end of the file.
TEST(DocumentFile, ParagraphRecordsStopAt255) {
  LayoutFile f(11, 1, "P|");
  f.Colors(0, 0, 0, 0, 0, 100, 100);
  f.Area(20, 30, 60, 60, 0, 1, 2, 0, "{\\rtf1 x}", 0, 0, kOne, kOne, 0);
  // The paragraph section comes after the link section, so a form record announcing 0 links has to
  // stand before it.
  f.Link("", 0, 0, 0, 0, 0);
  f.Para(0, 300, 0, 90);
  for (int i = 0; i < 300; ++i) f.Para(1, i, i + 1, 90 + i % 5);
  auto d = DecodeDocument(f.out);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Contents.ParaInfo.size(), 255u);
}

// Meta information and the level 2 switch belong to the page and not to an area, so they must
// survive even when the area count in the header is 0.
TEST(DocumentFile, PageWithoutAreasKeepsItsMetaInformation) {
  Env env;
  Document doc;
  doc.SetMeta({"Ann", "kw", "", "010", "x.htm", "About"});
  doc.SetDisableLevel2(true);
  const std::string path = env.dir.File("empty.cvd");
  ASSERT_TRUE(SaveDocument(doc, path, env.ctx));
  Document again;
  ASSERT_EQ(LoadDocument(again, path, env.ctx).outcome, LoadOutcome::Loaded);
  EXPECT_EQ(again.Meta(), doc.Meta());
  EXPECT_TRUE(again.DisableLevel2());
}

// The document has paragraph records but no links. The reader must still find the paragraph
// section, which follows the link section, and must not take its records for links.
TEST(DocumentFile, OnlyNumberingStylesRoundTrip) {
  Env env;
  Document doc;
  DocumentBuilder b(doc);
  int n = b.Add(KindText, SubNumbered, {20, 30, 200, 200}, "{\\rtf1 list}");
  b.Para(n, 0, 5, NumLowerRoman);
  b.Para(n, 5, 9, NumUpperAlpha);
  const std::string path = env.dir.File("list.cvd");
  ASSERT_TRUE(SaveDocument(doc, path, env.ctx));
  Document again;
  ASSERT_EQ(LoadDocument(again, path, env.ctx).outcome, LoadOutcome::Loaded);
  ASSERT_EQ(again.ParaInfoCount(), 2);
  EXPECT_EQ(again.ParaInfo(2).Style, NumUpperAlpha);
  EXPECT_EQ(again.LinkCount(), 0);
}

TEST(DocumentFile, LongTitleIsCutAt80AndTheBackgroundFollowsTheBar) {
  Env env;
  Document doc;
  doc.SetBackgroundImage("back/tile.gif");
  // The raw title fills the whole 80-byte field, so neither the bar nor the background name behind
  // it reaches the file.
  doc.SetTitleRaw(std::string(90, 'x'));
  const std::string path = env.dir.File("title.cvd");
  ASSERT_TRUE(SaveDocument(doc, path, env.ctx));
  auto d = DecodeDocument(*ReadFile(path));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->TitleString, std::string(80, 'x'));
  Document withRule;
  withRule.SetBackgroundImage("back/tile.gif");
  // This setter, unlike the raw one, leaves room for the background. "back/tile.gif" and the bar
  // take 14 bytes, so at most 66 of the 80 can belong to the title. The reloaded title is compared
  // with the one the document kept, not with the 90 letters passed in.
  withRule.SetTitle(std::string(90, 'y'));
  ASSERT_TRUE(SaveDocument(withRule, path, env.ctx));
  Document again;
  ASSERT_EQ(LoadDocument(again, path, env.ctx).outcome, LoadOutcome::Loaded);
  EXPECT_EQ(again.Page().BackgroundImage, "back/tile.gif");
  EXPECT_EQ(again.Page().Title, withRule.Page().Title);
}

// The backup holds the file as it was before the latest save, so the second save must leave the
// first save's bytes in page.bak.
TEST(DocumentFile, BackupFollowsTheSetting) {
  Env env;
  Document doc;
  DocumentBuilder(doc).Rule({20, 30, 200, 40});
  const std::string path = env.dir.File("page.cvd");
  ASSERT_TRUE(SaveDocument(doc, path, env.ctx));
  EXPECT_FALSE(FileExists(env.dir.File("page.bak"))) << "nothing to back up yet";
  const std::string firstBytes = *ReadFile(path);
  DocumentBuilder(doc).Rule({20, 50, 200, 60});
  ASSERT_TRUE(SaveDocument(doc, path, env.ctx));
  ASSERT_TRUE(FileExists(env.dir.File("page.bak")));
  EXPECT_EQ(*ReadFile(env.dir.File("page.bak")), firstBytes);

  // The earlier backup is deleted after the setting changes; otherwise the last check would find
  // the old file and say nothing about the new save.
  ASSERT_TRUE(env.settings.SetBackup(false));
  (void)RemoveFile(env.dir.File("page.bak"));
  ASSERT_TRUE(SaveDocument(doc, path, env.ctx));
  EXPECT_FALSE(FileExists(env.dir.File("page.bak")));
}

TEST(DocumentFile, FailedSaveKeepsTheOldFileAndSaysWhy) {
  Env env;
  Document doc;
  DocumentBuilder(doc).Rule({20, 30, 200, 40});
  // A regular file stands where the path needs a folder, so the save cannot succeed, not even for
  // a user who may write anywhere.
  const std::string blocker = env.dir.File("blocker");
  std::ofstream(blocker) << "x";
  auto saved = SaveDocument(doc, blocker + "/page.cvd", env.ctx);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().code, ErrorCode::WriteFailed);
  EXPECT_NE(saved.error().Message().find("page.cvd"), std::string::npos) << "the message names the file";
  EXPECT_TRUE(doc.DocumentChanged()) << "a failed save leaves the document changed";
  ASSERT_FALSE(env.prompter.Requests().empty());
  EXPECT_EQ(env.prompter.Requests().back().kind, MessageKind::Error);

  // A write that fails at the last step leaves what was there and no temporary file.
  const std::string folderTarget = env.dir.File("taken.cvd");
  // The target name is taken by a folder that is not empty, so a finished file cannot be renamed
  // onto it. Backups are turned off to keep that step out of this case.
  std::filesystem::create_directories(folderTarget + "/inside");
  ASSERT_TRUE(env.settings.SetBackup(false));
  ASSERT_FALSE(SaveDocument(doc, folderTarget, env.ctx));
  EXPECT_TRUE(std::filesystem::is_directory(folderTarget + "/inside"));
  for (const auto& entry : std::filesystem::directory_iterator(env.dir.Path()))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}



// Scratch copies live in the program folder under the document's base name with the extension
// .cvz. Once page.cvd is written, page.cvz is out of date and goes.
TEST(DocumentFile, SavingADocumentRemovesItsScratchCopy) {
  Env env;
  Document doc;
  DocumentBuilder(doc).Rule({20, 30, 200, 40});
  const std::string path = env.dir.File("page.cvd");
  // The name is appended directly, so the program folder must end with a separator.
  std::ofstream(env.ctx.programFolder + "page.cvz") << "scratch";
  ASSERT_TRUE(SaveDocument(doc, path, env.ctx));
  EXPECT_FALSE(FileExists(env.ctx.programFolder + "page.cvz"));
  // A scratch copy itself is not added to the history.
  env.history.clear();
  ASSERT_TRUE(SaveDocument(doc, env.ctx.programFolder + "page.cvz", env.ctx));
  EXPECT_TRUE(env.history.empty());
}

// A document that never had a name keeps its scratch copy as Untitled.cvz. The order of the two
// saves matters: the failing one comes first, while the copy still exists and must survive.
TEST(DocumentFile, SavingAnUntitledDocumentRemovesItsUntitledScratchCopyOnlyOnceWritten) {
  Env env;
  Document doc;
  DocumentBuilder(doc).Rule({20, 30, 200, 40});
  const std::string untitled = env.ctx.programFolder + "Untitled.cvz";
  std::ofstream(untitled) << "scratch";
  EXPECT_FALSE(SaveDocument(doc, env.dir.File("no such folder/page.cvd"), env.ctx));
  EXPECT_TRUE(FileExists(untitled)) << "a failed save keeps the only copy of the changes";
  ASSERT_TRUE(SaveDocument(doc, env.dir.File("page.cvt"), env.ctx));
  EXPECT_FALSE(FileExists(untitled)) << "whatever the new name's extension";
}



// Form details are only worth saving when the page has a form element. With a single rule and no
// links the file ends after the page record and the rule's record, neither of which has a payload.
TEST(DocumentFile, FormDetailsGoWithoutFormElements) {
  Env env;
  Document doc;
  DocumentBuilder b(doc);
  b.Rule({20, 30, 200, 40});
  doc.SetFormDetails("POST|/cgi|f|");
  const std::string path = env.dir.File("f.cvd");
  ASSERT_TRUE(SaveDocument(doc, path, env.ctx));
  EXPECT_EQ(ReadFile(path)->size(), kHeaderSize + 2 * kAreaRecordSize) << "no form record";
  b.Form(FormEntry, {20, 50, 200, 70}, "Name|n||");
  // The details are set again so that the second save does not depend on what the first one left
  // of them.
  doc.SetFormDetails("POST|/cgi|f|");
  ASSERT_TRUE(SaveDocument(doc, path, env.ctx));
  auto d = DecodeDocument(*ReadFile(path));
  EXPECT_EQ(d->Contents.FormRecord.Text, "POST|/cgi|f|");
}

// Follows two areas through the transfer file Area51.cvd into another document. Links and
// paragraph records name their area by number, so both steps must renumber them together with the
// areas.
TEST(DocumentFile, PartialTransferRenumbersAndRepairsMargins) {
  Env env;
  Document doc;
  DocumentBuilder b(doc);
  b.Rule({20, 30, 200, 40});
  int t = b.Text({20, 50, 200, 150}, "{\\rtf1 two}");
  int i = b.Image({220, 50, 300, 150}, "x.gif");
  b.Link(t, 0, 3, "t.htm");
  b.Link(i, 0, 0, "i.htm");
  b.Para(t, 0, 3, NumLowerAlpha);
  // Areas 2 and 3 are selected, so they become 1 and 2 in the file, and the link and paragraph
  // owners must follow.
  ASSERT_TRUE(SaveSelectedAreas(doc, {t, i}, env.ctx));
  auto d = DecodeDocument(*ReadFile(env.dir.File("Area51.cvd")));
  ASSERT_TRUE(d);
  ASSERT_EQ(d->Contents.Areas.size(), 2u);
  EXPECT_EQ(d->Contents.Links[0].Area, 1);
  EXPECT_EQ(d->Contents.Links[1].Area, 2);
  EXPECT_EQ(d->Contents.ParaInfo[0].Area, 1);

  Document target;
  DocumentBuilder tb(target);
  tb.Rule({20, 30, 200, 40});
  tb.Rule({20, 50, 200, 60});
  // The target already has two areas. The merged ones are added behind them, so 1 and 2 from the
  // file become 3 and 4 here.
  auto merged = MergeAreas(target, env.ctx);
  ASSERT_EQ(merged.outcome, LoadOutcome::Loaded);
  EXPECT_EQ(merged.firstArea, 3);
  EXPECT_EQ(merged.lastArea, 4);
  EXPECT_EQ(target.AreaCount(), 4);
  EXPECT_EQ(target.Link(1).Area, 3);
  EXPECT_EQ(target.Link(2).Area, 4);
  EXPECT_EQ(target.ParaInfo(1).Area, 3);
  EXPECT_EQ(target.Area(3).Payload, "{\\rtf1 two}");
}

// Two places are free and five areas arrive. Adding only the two that fit would leave an
// incomplete selection in the page, so the count must not change at all.
TEST(DocumentFile, MergeThatWouldOverfillTheTableIsRefusedWhole) {
  Env env;
  Document source;
  for (int k = 0; k < 5; ++k) DocumentBuilder(source).Rule({20, 30 + 20 * k, 200, 40 + 20 * k});
  std::vector<int> all;
  for (int n = 1; n <= source.AreaCount(); ++n) all.push_back(n);
  ASSERT_TRUE(SaveSelectedAreas(source, all, env.ctx));
  Document full;
  for (int k = 0; k < MaxAreas - 2; ++k) ASSERT_TRUE(full.AddArea({10, 20 + k, 20, 21 + k}, KindRule, 0));
  auto merged = MergeAreas(full, env.ctx);
  EXPECT_NE(merged.outcome, LoadOutcome::Loaded);
  EXPECT_EQ(full.AreaCount(), MaxAreas - 2);
  ASSERT_FALSE(env.prompter.Requests().empty());
}

// Permission denied was taken for "not a document" and ignored.
TEST(DocumentFile, AFileThatCannotBeReadIsRefusedWithTheReason) {
  Env env;
  const std::string locked = env.Write("locked.cvd", EncodeDocument(DocumentContents{}));
  // Without permission bits an ordinary user cannot open the file, but root still can. The access
  // check that follows finds this out, and the loop then skips the case.
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  const bool readsAnyFile = ::access(locked.c_str(), R_OK) == 0;  // run as root
  // The folder carries a document's extension, so the name alone does not give it away.
  const std::string folder = env.dir.File("folder.cvd");
  ASSERT_TRUE(CreateDirectories(folder));
  const struct {
    const char* name;
    std::string path;
    std::string message;
  } cases[] = {
      {"no permission", locked, locked + " cannot be read: Permission denied."},
      {"a folder", folder, folder + " is a folder."},
  };
  for (const auto& c : cases) {
    if (readsAnyFile && c.path == locked) continue;
    // All cases share one environment, so requests of the case before must not count for this one.
    env.prompter.ClearRequests();
    Document doc;
    DocumentBuilder(doc).Text({20, 30, 60, 60});
    EXPECT_EQ(LoadDocument(doc, c.path, env.ctx).outcome, LoadOutcome::Unreadable) << c.name;
    EXPECT_EQ(doc.AreaCount(), 1) << c.name;
    ASSERT_FALSE(env.prompter.Requests().empty()) << c.name;
    EXPECT_EQ(env.prompter.Requests().back().text, c.message) << c.name;
  }
}

// A truncated file opened under its own name without a word, and the next Save replaced the
// file with the part that could be read.
TEST(DocumentFile, ADamagedFileOpensUntitledAndSaysHowMuchWasRead) {
  Document full;
  DocumentBuilder build(full);
  for (int i = 0; i < 4; ++i) build.Rule({20, 20 + 10 * i, 200, 24 + 10 * i});
  const int image = build.Image({20, 100, 100, 150}, "a.gif");
  build.Link(image, 0, 0, "next.htm||");
  const std::string bytes = EncodeDocument(full.Contents());
  // The single link is the last record of the file, so its start can be counted back from the end.
  const size_t linkAt = bytes.size() - kLinkRecordSize;
  // The first case keeps the page record, two whole rules and 10 bytes of the third, hence 2 of 5
  // areas. The third case keeps the full length and only sets the owner byte, at offset 256 of the
  // link record, to 0. Its message therefore reports a dropped link and no early end.
  const struct {
    const char* name;
    std::string bytes;
    bool damaged;
    std::string says;
  } cases[] = {
      {"areas cut off", bytes.substr(0, kHeaderSize + kAreaRecordSize * 3 + 10), true,
       "is damaged: only 2 of 5 areas could be read, and the file ends before its end."},
      {"the link cut off", bytes.substr(0, linkAt + 100), true,
       "is damaged: all 5 areas could be read, and the file ends before its end."},
      {"a link of no area", bytes.substr(0, linkAt + 256) + std::string(1, '\0') + bytes.substr(linkAt + 257), true,
       "is damaged: all 5 areas could be read; 1 link was dropped."},
      {"sound", bytes, false, ""},
  };
  for (const auto& c : cases) {
    Env env;
    const std::string path = env.Write("page.cvd", c.bytes);
    Document doc;
    // The window is told that the page is untitled, as for a template.
    struct ReadSeen final : DocumentObserver {
      void DocumentRead(std::string_view, bool untitled) override { asUntitled = untitled; }
      bool asUntitled = false;
    } seen;
    doc.AddObserver(&seen);
    const LoadReport report = LoadDocument(doc, path, env.ctx);
    // The document keeps a pointer to the observer, and the observer is destroyed first at the end
    // of the round, so it has to be taken out.
    doc.RemoveObserver(&seen);
    ASSERT_EQ(report.outcome, LoadOutcome::Loaded) << c.name;
    EXPECT_EQ(report.Damaged(), c.damaged) << c.name;
    EXPECT_EQ(seen.asUntitled, c.damaged) << c.name;
    // An empty name is what keeps a plain Save away from the damaged file: SaveDocument then has
    // to ask where to write.
    EXPECT_EQ(doc.DocumentFileName(), c.damaged ? std::string() : path) << c.name;
    if (!c.damaged) {
      EXPECT_TRUE(env.prompter.Requests().empty()) << c.name;
      continue;
    }
    ASSERT_EQ(env.prompter.Requests().size(), 1u) << c.name;
    EXPECT_EQ(env.prompter.Requests()[0].kind, MessageKind::Warning) << c.name;
    EXPECT_EQ(env.prompter.Requests()[0].text,
              path + " " + c.says + "\r\nThe page is opened untitled, so that saving it cannot replace the file with less.")
        << c.name;
    // The next Save asks for a name; declining leaves the damaged file as it was.
    env.prompter.ClearRequests();
    // Answers the file question with no choice, as a user who cancels would.
    env.prompter.QueueFile(std::nullopt);
    EXPECT_FALSE(SaveDocument(doc, doc.DocumentFileName(), env.ctx)) << c.name;
    EXPECT_EQ(ReadFile(path).value_or(""), c.bytes) << c.name;
  }
}

// A template opens untitled: its relative picture names must count from its own folder.
TEST(DocumentFile, AnUntitledLoadEntersTheFilesFolderFirst) {
  Env env;
  Document source;
  DocumentBuilder(source).Image({20, 30, 200, 140}, "logo.gif|Logo");
  const std::string bytes = EncodeDocument(source.Contents());
  const std::string tpl = env.Write("start.cvt", bytes);
  // The template's bytes were encoded before this rule was added, so the template has one area and
  // the page two. The counts tell which of them is loaded when the hook runs.
  DocumentBuilder(source).Rule({20, 200, 200, 204});
  const std::string page = env.Write("page.cvd", EncodeDocument(source.Contents()));
  std::vector<std::pair<std::string, int>> entered;  // the folder, and the areas loaded by then
  Document doc;
  // The hook notes the area count at the moment of the call. That shows the order of events, which
  // the final state of the document could not.
  env.ctx.hooks.enterFolder = [&](const std::string& folder) { entered.emplace_back(folder, doc.AreaCount()); };
  ASSERT_EQ(LoadDocument(doc, page, env.ctx).outcome, LoadOutcome::Loaded);
  EXPECT_TRUE(entered.empty()) << "a titled document keeps the current folder";
  ASSERT_EQ(LoadDocument(doc, tpl, env.ctx).outcome, LoadOutcome::Loaded);
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].first, env.dir.Path());
  // A count of 2 means that the page loaded before was still in place. Had the folder been entered
  // after the contents were replaced, the count would be 1.
  EXPECT_EQ(entered[0].second, 2) << "before the template's one area replaces the page's two";
}

// Byte-for-byte guard over seeded random pages of text: many text areas of every list kind,
// faces (one with a quote in its name), sizes, all style combinations, colours, alignments,
// nested indents, links with targets and events, characters above 127, text cut at the
// area's bottom and custom HTML; each page written with "Browser-Fit" off and on, with and
// without character conversion, by two measurers (fixed widths, and widths that depend on
// the character and the font).  One emitter writes every page, as a session does.  The
// pages' digests are kept in a golden file, so a faster writer must give exactly the bytes
// it gave before.
//
// CORVINA_WRITE_PAGE_DIGESTS=FILE writes the digests of the current code to FILE.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "core/Document.h"
#include "core/TextMeasurer.h"
#include "generate/PageWriter.h"
#include "generate/TextEmitter.h"
#include "tests/generate/Support.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/SeededDraw.h"
#include "text/EntityTable.h"
#include "text/RichText.h"
#include "text/Rtf.h"

using namespace corvina;

namespace {

using corvina::testing::Draw;
using corvina::testing::Fnv;

// Widths that differ by character, face, size and style, so that a width kept for the wrong
// font would show in the page.
class VaryingMeasurer final : public core::TextMeasurer {
 public:
  core::TextExtent Measure(std::string_view text, const core::FontSpec& f) const override {
    int width = 0;
    for (const char c : text)
      width += 3 + static_cast<unsigned char>(c) % 7 + f.PointSize / 3 + (f.Bold ? 2 : 0) + (f.Italic ? 1 : 0) +
               static_cast<int>(f.Name.size() % 3);
    return {width, FontHeight(f)};
  }
  int FontHeight(const core::FontSpec& f) const override { return f.PointSize * 4 / 3 + (f.Underline ? 3 : 1); }
  std::unique_ptr<core::TextMeasurer> ForAnotherThread() const override { return std::make_unique<VaryingMeasurer>(); }
};

const char* const kFaces[] = {"Times New Roman", "Arial", "Courier New", "Odd\"Face", "Verdana"};
const int kSizes[] = {8, 10, 12, 14, 18, 24, 36};
const char* const kWords[] = {"layout", "table", "cell", "a", "font", "metrics", "caf\xe9", "\xa9 1997",
                              "wrap", "paragraph", "x", "supercalifragilistic", "\x93quoted\x94", "line"};

text::CharFormat RandomFormat(Draw& d) {
  text::CharFormat f;
  f.FontName = kFaces[d.Below(static_cast<int>(std::size(kFaces)))];
  f.PointSize = kSizes[d.Below(static_cast<int>(std::size(kSizes)))];
  f.Style = static_cast<uint8_t>(d.Below(16));
  if (d.Chance(30)) f.TextColor = core::RGB(static_cast<uint8_t>(d.Below(256)), static_cast<uint8_t>(d.Below(256)),
                                     static_cast<uint8_t>(d.Below(256)));
  return f;
}

std::string RandomRtf(Draw& d, uint8_t subKind) {
  text::RichText t;
  text::CharFormat f = RandomFormat(d);
  const int paragraphs = 1 + d.Below(5);
  for (int p = 0; p < paragraphs; ++p) {
    if (p > 0) t.Append(d.Chance(15) ? "\r\n\r\n" : "\r\n", f);
    const int words = 1 + d.Below(12);
    for (int w = 0; w < words; ++w) {
      if (d.Chance(25)) f = RandomFormat(d);
      t.Append(kWords[d.Below(static_cast<int>(std::size(kWords)))], f);
      if (w + 1 < words) t.Append(d.Chance(10) ? "  " : " ", f);
    }
  }
  for (int p = 0; p < t.ParagraphCount(); ++p) {
    text::ParaFormat& para = t.MutableParagraph(p);
    if (d.Chance(30)) para.Alignment = static_cast<uint8_t>(d.Below(3));
    if (subKind != core::SubFormatted) {
      para.Numbering = subKind == core::SubBulleted ? text::NumberingBullet : static_cast<uint8_t>(90 + d.Below(5));
      para.LeftIndent = 18 * d.Below(3);
    }
  }
  return text::WriteRtf(t);
}

// A page of text areas in a grid of cells, each area somewhere inside its own cell.
void BuildPage(core::Document& doc, Draw& d) {
  corvina::testing::DocumentBuilder b(doc);
  const int areas = 4 + d.Below(20);
  for (int n = 0; n < areas; ++n) {
    const int column = n % 4, row = n / 4;
    const int left = 10 + column * 240 + d.Below(30), top = 14 + row * 160 + d.Below(30);
    const core::Rect r{left, top, left + 60 + d.Below(170), top + 20 + d.Below(125)};
    const int kind = d.Below(10);
    if (kind == 0) {
      b.Add(core::KindText, core::SubCustomHTML, r, "<B>custom</B> \"html\"");
      continue;
    }
    const uint8_t sub = kind < 6 ? core::SubFormatted : kind < 8 ? core::SubBulleted : core::SubNumbered;
    const int a = b.Add(core::KindText, sub, r, RandomRtf(d, sub));
    const int links = d.Below(3);
    for (int l = 0; l < links; ++l) {
      const int start = d.Below(40);
      (void)doc.AddLink(a, start, start + 1 + d.Below(30), d.Chance(50) ? "page two.htm" : "http://example.com/\"q\"",
                        d.Chance(30) ? "onClick=\"go()\"" : "", d.Chance(30) ? "_top" : "", 0, 0);
    }
  }
}

// What the pages must show between them, or the corpus would not test the writer.
const char* const kMarkers[] = {"<A href=\"page", " target=\"_top\"", "onClick", "<OL type=\"", "<UL>",
                                "<LI>", "</OL>", "<S>", "<U>", "<I>", "<B>", "face=\"OddFace\"", "<FONT color=",
                                "&#169;", "<DIV align=RIGHT>", "<CENTER>", "<DIV align=CENTER>", "<B>custom</B>"};

// `threads`: what the emitter may use for the work it does ahead (1: none, all in order).
std::map<std::string, std::string> PageDigests(std::map<std::string, int>& seen, unsigned threads) {
  std::map<std::string, std::string> digests;
  const core::FixedWidthMeasurer fixed{8};
  const VaryingMeasurer varying;
  text::EntityTable entities;
  for (const core::TextMeasurer* measurer : {static_cast<const core::TextMeasurer*>(&fixed),
                                             static_cast<const core::TextMeasurer*>(&varying)}) {
    generate::TextEmitter emitter(*measurer, entities);
    emitter.SetThreads(threads);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      Draw d(seed);
      core::Document doc;
      BuildPage(doc, d);
      emitter.AnalyseAhead(doc);
      for (int n = 1; n <= doc.AreaCount(); ++n) emitter.Analyse(doc, n);
      for (const bool fit : {false, true})
        for (const bool convert : {false, true}) {
          generate::PageOptions options = corvina::testing::DefaultOptions(*measurer);
          options.BrowserFit = fit;
          options.ConvertChars = convert;
          const generate::LayoutGrid grid =
              generate::BuildLayoutGrid(generate::WorkingAreas(doc), generate::LayoutInputFor(doc, options));
          const std::string page = generate::WritePageHTML(doc, grid, options, &emitter);
          for (const char* marker : kMarkers) seen[marker] += page.find(marker) != std::string::npos;
          std::ostringstream name, digest;
          name << (measurer == &fixed ? "fixed" : "varying") << "-" << seed << (fit ? "-fit" : "") << (convert ? "-chars" : "");
          digest << std::hex << Fnv(page) << " " << std::dec << page.size();
          digests[name.str()] = digest.str();
        }
    }
  }
  return digests;
}

void ExpectGoldenDigests(unsigned threads) {
  std::map<std::string, int> seen;
  const std::map<std::string, std::string> digests = PageDigests(seen, threads);
  for (const char* marker : kMarkers) EXPECT_GT(seen[marker], 0) << marker;
  if (const char* out = std::getenv("CORVINA_WRITE_PAGE_DIGESTS"); out && *out) {
    std::ofstream file(out, std::ios::binary);
    for (const auto& [name, digest] : digests) file << name << " " << digest << "\n";
    GTEST_SKIP() << "digests written to " << out;
  }
  std::ifstream golden(CORVINA_PAGE_DIGESTS, std::ios::binary);
  ASSERT_TRUE(golden) << CORVINA_PAGE_DIGESTS;
  std::map<std::string, std::string> expected;
  std::string name, hash, size;
  while (golden >> name >> hash >> size) expected[name] = hash + " " + size;
  ASSERT_EQ(expected.size(), digests.size());
  for (const auto& [page, digest] : digests) EXPECT_EQ(digest, expected[page]) << page;
}

// The pages come out the same whether the areas are analysed and laid out one after the other
// or side by side on every core.
TEST(PageBytes, SeededTextPagesKeepTheirBytes) {
  for (const unsigned threads : {1u, 0u}) {
    SCOPED_TRACE(threads == 1 ? "one thread" : "every core");
    ExpectGoldenDigests(threads);
  }
}


}  // namespace

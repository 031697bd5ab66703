/*
 * Builds seeded random documents, writes each as a pair of HTML pages, and lists their areas in a
 * JSON manifest. WriteCorpus drives it: BuildRandomLayout fills a document, WritePage generates
 * the pages and collects their CorpusPage, and Manifest puts the collected pages into one file at
 * the end. The random steps share two generators passed by reference, so the order of the draws is
 * part of what a seed means, and a list of taken rectangles that keeps areas apart. WritePage
 * looks up the lines of text areas only after the pages are generated, because generating them
 * analyses the document first.
 */
#include "tests/generate/FidelityCorpus.h"

#include <filesystem>
#include <random>

#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/Json.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/StatusSink.h"
#include "core/TextMeasurer.h"
#include "generate/BrowserFit.h"
#include "generate/LayoutGrid.h"
#include "generate/PageOptions.h"
#include "generate/PageWriter.h"
#include "generate/TextEmitter.h"
#include "text/EntityTable.h"
#include "text/RichText.h"
#include "text/Rtf.h"

namespace corvina::testing {

namespace {

namespace fs = std::filesystem;

// A template for random areas. Both ends of each range can be drawn, and RandomRect relies on a
// width of at most 631 and a height of at most 746 to find a position.
struct Shape {
  uint8_t Kind;
  uint8_t SubKind;
  int MinWidth, MaxWidth, MinHeight, MaxHeight;
};

// One of every kind of area first, so every page holds each; then random extras.
const std::vector<Shape> kShapes = {
    {core::KindImage, 0, 16, 220, 16, 160},
    {core::KindRule, 0, 40, 400, 2, 12},
    {core::KindRule, 1, 40, 400, 2, 12},  // SubKind 1 here only marks 3-D shading
    {core::KindEmbed, 0, 40, 200, 24, 100},
    {core::KindTarget, 0, 16, 60, 16, 24},
    {core::KindForm, core::FormRadio, 70, 200, 16, 28},
    {core::KindForm, core::FormCheck, 70, 200, 16, 28},
    {core::KindForm, core::FormEntry, 60, 260, 20, 30},
    {core::KindForm, core::FormButton, 50, 160, 20, 34},
    {core::KindForm, core::FormMultiLine, 100, 300, 40, 120},
    {core::KindForm, core::FormSelect, 60, 220, 20, 26},
    // A design line may reach 5 pixels past the area's right edge, where the browser wraps
    // it: text areas have a line to spare below their text.
    {core::KindText, core::SubFormatted, 150, 320, 100, 160},
    {core::KindText, core::SubBulleted, 150, 320, 110, 160},
    {core::KindText, core::SubNumbered, 150, 320, 110, 160},
    {core::KindText, core::SubCustomHTML, 160, 260, 44, 80},  // room for its two words
};

// Words draws its index from 0 to 11, so a word added or removed here needs that bound changed
// too.
const std::vector<std::string> kWords = {"page", "table", "cell",   "browser", "design", "area",
                                         "layout", "image", "rule", "pixel",   "place",  "text"};

// Edges are half-open, so areas may touch: with a right edge at 100 and a left edge at 100, the
// test 100 < 100 fails and they do not overlap.
bool Overlaps(const core::Rect& a, const core::Rect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Both ends are included, and `lo` must not exceed `hi`. Each call advances the generator, so a
// call added, removed or moved changes whatever the same seed draws after it. The standard fixes
// the output of mt19937 but not the distribution's method, so another standard library may give
// another layout for a seed.
int Between(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// Words are joined by single spaces, with none at either end; a count of 0 gives an empty string.
// Words may repeat.
std::string Words(std::mt19937& rng, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? " " : "") + kWords[static_cast<size_t>(Between(rng, 0, 11))];
  return out;
}

// Faces and sizes of the Windows pages, in which the areas were designed.
const std::vector<std::string> kFaces = {"Times New Roman", "Arial", "Courier New"};
// RichPayload indexes these two lists with fixed bounds, 0 to 2 for faces and 0 to 3 for sizes.
const std::vector<int> kSizes = {10, 12, 14, 18};

// `rng` makes the text; `aligning` picks alignments for list items, from a generator of its
// own so that the rest of a seed's layout does not depend on it.
std::string RichPayload(std::mt19937& rng, std::mt19937& aligning, uint8_t subKind) {
  text::RichText t;
  text::CharFormat plain;
  plain.FontName = kFaces[static_cast<size_t>(Between(rng, 0, 2))];
  plain.PointSize = kSizes[static_cast<size_t>(Between(rng, 0, 3))];
  text::CharFormat bold = plain;
  bold.Style = text::StyleBold;
  bold.TextColor = core::RGB(160, 0, 0);
  // A list has at least two items, so that it has a following item to number or mark; running text
  // may be a single paragraph.
  const int paragraphs = subKind == core::SubFormatted ? Between(rng, 1, 2) : Between(rng, 2, 3);
  for (int i = 0; i < paragraphs; ++i) {
    // The break goes in front of each paragraph but the first, so the text does not end in an
    // empty paragraph that would count as one more list item.
    if (i > 0) t.Append("\r\n", plain);
    t.Append(Words(rng, Between(rng, 1, 3)) + " ", plain);
    // The bold, coloured word makes the format change within the line; in a list item it is also
    // the last word.
    t.Append(Words(rng, 1), bold);
    if (subKind == core::SubFormatted) t.Append(" " + Words(rng, Between(rng, 1, 3)), plain);
  }
  // Paragraph properties are set only now, because the paragraphs exist only once their text has
  // been appended.
  if (subKind != core::SubFormatted)
    for (int i = 0; i < t.ParagraphCount(); ++i)
      t.MutableParagraph(i).Numbering = subKind == core::SubBulleted ? text::NumberingBullet : uint8_t{90};
  // About one formatted text in three gets one paragraph aligned. The right side of an assignment
  // is evaluated first, so the alignment is drawn before the paragraph it goes to. For lists the
  // first test fails and nothing is drawn from `rng`.
  if (subKind == core::SubFormatted && Between(rng, 0, 2) == 0)
    t.MutableParagraph(Between(rng, 0, t.ParagraphCount() - 1)).Alignment =
        Between(rng, 0, 1) ? text::AlignCenter : text::AlignRight;
  // List items change alignment too, on about half the lists; a list of three aligned from its
  // first item has its second aligned alike (each item must carry its alignment of its own).
  if (subKind != core::SubFormatted && Between(aligning, 0, 1) == 0) {
    const uint8_t alignment = Between(aligning, 0, 1) ? text::AlignCenter : text::AlignRight;
    // For a list of three, drawing item 0 aligns items 0 and 1 and leaves item 2 as it was;
    // drawing item 1 or 2 aligns that item alone. A list of two has just the drawn item aligned.
    const int item = Between(aligning, 0, t.ParagraphCount() - 1);
    t.MutableParagraph(item).Alignment = alignment;
    if (item == 0 && t.ParagraphCount() == 3) t.MutableParagraph(1).Alignment = alignment;
  }
  return text::WriteRtf(t);
}

// The area's number goes into the names and captions, which keeps the form elements of a page
// apart: radio button 7 becomes "Choice 7|r7|v7||". Custom HTML is returned as plain markup, while
// the other text kinds are RTF. A rule has no case here and gets an empty payload.
std::string PayloadFor(const Shape& s, int n, std::mt19937& rng, std::mt19937& aligning) {
  const std::string id = std::to_string(n);
  switch (s.Kind) {
    case core::KindImage: return "logo.gif|picture " + id;
    case core::KindEmbed: return "chime.wav|sound " + id;
    case core::KindTarget: return "#mark" + id;
    case core::KindText: return s.SubKind == core::SubCustomHTML ? "<B>Custom</B> " + Words(rng, 2) : RichPayload(rng, aligning, s.SubKind);
    case core::KindForm:
      switch (s.SubKind) {
        case core::FormRadio: return "Choice " + id + "|r" + id + "|v" + id + "||";
        case core::FormCheck: return "Check " + id + "|c" + id + "|v" + id + "||";
        case core::FormEntry: return "|e" + id + "|text " + id + "|";
        case core::FormButton: return "Go " + id + "|b" + id + "||";
        case core::FormMultiLine: return "|m" + id + "|lines of " + id + "|";
        case core::FormSelect: return "one\r\ntwo\r\nthree|s" + id + "|";
        default: return {};
      }
    default: return {};
  }
}

// The size is drawn first because it limits the position: a width of 320 leaves 9 to 320 for the
// left edge, so the right edge is at most 640. In the same way the bottom edge is at most 760.
core::Rect RandomRect(const Shape& s, std::mt19937& rng) {
  const int w = Between(rng, s.MinWidth, s.MaxWidth);
  const int h = Between(rng, s.MinHeight, s.MaxHeight);
  // The design keeps areas off the page's margins: 9 pixels at the left, 14 at the top.
  const int left = Between(rng, 9, 640 - w);
  const int top = Between(rng, 14, 760 - h);
  return {left, top, left + w, top + h};
}

// Draws whole rectangles, size included, until one is clear of those taken. After 400 misses it
// returns an empty rectangle, which the caller must check for. Each attempt costs four draws, so
// how crowded the page is also affects what comes later from the seed.
core::Rect PlaceFree(const Shape& s, std::mt19937& rng, const std::vector<core::Rect>& taken) {
  for (int attempt = 0; attempt < 400; ++attempt) {
    const core::Rect r = RandomRect(s, rng);
    bool free = true;
    for (const auto& t : taken) free = free && !Overlaps(r, t);
    if (free) return r;
  }
  return {};
}

// Leaves the document unchanged when there is no room or the area is refused. A rectangle counts
// as taken only once its area exists, so a refused one does not block the space.
void AddShape(core::Document& doc, const Shape& s, std::mt19937& rng, std::mt19937& aligning,
              std::vector<core::Rect>& taken) {
  const core::Rect r = PlaceFree(s, rng, taken);
  // A placed rectangle cannot have a right edge of 0: the left edge is at least 9 and the width at
  // least 16.
  if (r.Right == 0) return;  // the page is full
  // The 1 in a rule's template is only a marker and must not reach the document as a sub-kind; it
  // is moved to KindFlag1 below.
  const uint8_t subKind = s.Kind == core::KindRule ? 0 : s.SubKind;
  const auto n = doc.AddArea(r, s.Kind, subKind);
  if (!n) return;
  taken.push_back(r);
  doc.SetAreaPayload(*n, PayloadFor(s, *n, rng, aligning));
  core::area& a = doc.MutableArea(*n);
  // KindFlag1 depends on the kind: for a rule it carries the shading, for text and form areas 0
  // means opaque.
  if (s.Kind == core::KindRule) a.KindFlag1 = s.SubKind;
  if (s.Kind == core::KindText || s.Kind == core::KindForm) {
    a.KindFlag1 = 0;  // opaque, so the cell shows its colour
    a.BackColor = core::RGB(static_cast<uint8_t>(Between(rng, 200, 255)), 230, 200);
  }
  // Every fourth area or so gets a border, a shadow or both.
  if (Between(rng, 0, 3) == 0) a.SetEffects(core::RGB(40, 40, 120), Between(rng, 2, 6));
}

// The options keep a pointer to the measurer, so it must outlive them. The document needs its file
// name set beforehand, since both paths are taken from it.
generate::PageOptions OptionsFor(const core::Document& doc, const core::TextMeasurer& measurer, bool fit, int layout) {
  generate::PageOptions o;
  o.Layout = layout;
  o.Measurer = &measurer;
  o.Paths.DocumentFileName = doc.DocumentFileName();
  o.Paths.CurrentFolder = fs::path(doc.DocumentFileName()).parent_path().string() + "/";
  o.BrowserFit = fit;
  return o;
}

// The analysis runs before the grid is built and the page written, and the same emitter serves the
// analysis and the writing. The generation state is new on each call, so the page with the option
// off passes nothing to the one with it on through it.
std::string PageHTML(core::Document& doc, const core::TextMeasurer& measurer, bool fit, int layout) {
  text::EntityTable entities;
  generate::TextEmitter emitter(measurer, entities);
  core::NullStatusSink status;
  generate::GenerationState state;
  generate::AnalyseTextAreas(doc, &emitter, status, state);
  const generate::PageOptions options = OptionsFor(doc, measurer, fit, layout);
  const generate::LayoutGrid grid =
      generate::BuildLayoutGrid(generate::WorkingAreas(doc), generate::LayoutInputFor(doc, options));
  return generate::WritePageHTML(doc, grid, options, &emitter);
}

core::Result<CorpusPage> WritePage(core::Document& doc, const std::string& name, const std::string& folder,
                                   const core::TextMeasurer& measurer, int layout = 0) {
  CorpusPage page{name, name + ".off.htm", name + ".on.htm", AreasInCellOrder(doc, layout)};
  page.Layout = layout;
  // Only the layout is set here, as in AreasInCellOrder. One grid gives the shift and both widths;
  // the last argument chooses between option on and off.
  generate::PageOptions options;
  options.Layout = layout;
  const generate::LayoutGrid grid =
      generate::BuildLayoutGrid(generate::WorkingAreas(doc), generate::LayoutInputFor(doc, options));
  page.Shift = grid.LeftOffset;
  page.WidthOn = generate::BandTableWidth(grid, 1, true);
  page.WidthOff = generate::BandTableWidth(grid, 1, false);
  for (const bool fit : {false, true}) {
    const std::string file = folder + "/" + (fit ? page.OnFile : page.OffFile);
    if (auto written = core::WriteFileAtomic(file, PageHTML(doc, measurer, fit, layout)); !written)
      return written.error();
  }
  // The areas were analysed for the pages: their lines as the page with the option on has them.
  const text::EntityTable entities;
  // Text areas are matched by rectangle, because the number in CorpusArea indexes the grid's own
  // list of areas while LaidOutLines is given the document's number. In a random layout areas do
  // not overlap, so at most one can match.
  for (CorpusArea& a : page.Areas) {
    if (a.Kind != core::KindText) continue;
    for (int n = 1; n <= doc.AreaCount(); ++n)
      if (doc.Area(n).IsText() && doc.Area(n).Bounds() == a.Rect)
        a.Lines = generate::LaidOutLines(doc, n, a.Rect, OptionsFor(doc, measurer, true, layout), entities);
  }
  return page;
}

// Overwriting lets a corpus be written again into the same folder. A failure is reported under the
// source's name.
core::Status CopyInto(const std::string& from, const std::string& folder) {
  std::error_code ec;
  fs::copy_file(from, fs::path(folder) / fs::path(from).filename(), fs::copy_options::overwrite_existing, ec);
  if (ec) return core::MakeError(core::ErrorCode::WriteFailed, from, ec.message());
  return {};
}

// The areas stay in cell order, which is what pairs them with the measured cells. Of the lines
// only their number is written; the lines themselves stay in the returned pages.
std::string Manifest(const std::vector<CorpusPage>& pages) {
  core::JsonWriter json;
  json.BeginObject().BeginArray("pages");
  for (const auto& p : pages) {
    json.BeginObject()
        .String("name", p.Name)
        .String("off", p.OffFile)
        .String("on", p.OnFile)
        .Int("layout", p.Layout)
        .Int("shift", p.Shift)
        .Int("widthOn", p.WidthOn)
        .Int("widthOff", p.WidthOff)
        .BeginArray("areas");
    for (const auto& a : p.Areas)
      json.BeginObject()
          .Int("n", a.Number)
          .Int("kind", a.Kind)
          .Int("sub", a.SubKind)
          .Int("effect", a.Effect)
          .Int("left", a.Rect.Left)
          .Int("top", a.Rect.Top)
          .Int("right", a.Rect.Right)
          .Int("bottom", a.Rect.Bottom)
          .Int("lines", static_cast<int64_t>(a.Lines.size()))
          .EndObject();
    json.EndArray().EndObject();
  }
  json.EndArray().EndObject();
  return json.Take();
}

}  // namespace

// Other kinds are left alone, since the same flag has another use there, such as the shading of a
// rule.
void MakeAreaOpaque(core::area& a) {
  const bool radioOrCheck = a.Kind == core::KindForm && (a.SubKind == core::FormRadio || a.SubKind == core::FormCheck);
  if (a.Kind == core::KindText || radioOrCheck) a.KindFlag1 = 0;
}

// Expects an empty document: areas already in it would not be in `taken` and could be overlapped.
void BuildRandomLayout(core::Document& doc, uint32_t seed, const std::string& fileFolder) {
  std::mt19937 rng(seed);
  std::mt19937 aligning(seed ^ 0x5EEDA11Eu);
  doc.SetDocumentFileName(fileFolder + "/random-" + std::to_string(seed) + ".cvd");
  doc.SetBackgroundColor(core::RGB(255, 255, 255));
  std::vector<core::Rect> taken;
  for (const auto& s : kShapes) AddShape(doc, s, rng, aligning, taken);
  // The 15 templates and 4 to 12 extras make at most 27 areas, fewer when some find no room.
  const int extras = Between(rng, 4, 12);
  for (int i = 0; i < extras; ++i)
    AddShape(doc, kShapes[static_cast<size_t>(Between(rng, 0, static_cast<int>(kShapes.size()) - 1))], rng, aligning,
             taken);
  // Pictures that are links: the anchor around a picture is inline in its cell.
  for (int n = 1; n <= doc.AreaCount(); ++n)
    if (doc.Area(n).Kind == core::KindImage && Between(rng, 0, 1) == 0) {
      core::link_type link;
      link.Text = "page.htm||";
      // The link stores the area's number in one byte, which is enough for the 27 areas a layout
      // can hold.
      link.Area = static_cast<uint8_t>(n);
      (void)doc.AppendLink(link);
    }
  // The document's two generation switches, each on some pages.
  if (seed % 3 == 1) doc.SetDisableLevel2(true);
  // Seed 1 disables level 2, seed 2 turns error control on, seed 3 does neither, and so on in
  // turn.
  if (seed % 3 == 2) (void)doc.SetErrorControl(true);
}

// Must visit cells just as the page writer does, or the manifest would pair measured cells with
// the wrong areas. It goes row by row from the left and lists an area at its first usable cell.
std::vector<CorpusArea> AreasInCellOrder(const core::Document& doc, int layout) {
  generate::PageOptions options;
  options.Layout = layout;
  const generate::LayoutGrid grid =
      generate::BuildLayoutGrid(generate::WorkingAreas(doc), generate::LayoutInputFor(doc, options));
  // Owners count from 1, hence the extra element here and the subtraction when the area is
  // fetched.
  std::vector<bool> written(grid.Areas.size() + 1, false);
  std::vector<CorpusArea> out;
  for (int row = 1; row <= grid.RowCount; ++row)
    for (int column = 1; column <= grid.MaxColumns; ++column) {
      const generate::GridCell& cell = grid.Cell(row, column);
      // An owner of -1 ends the row; an owner of 0 or a cell without size or span is merely passed
      // over.
      if (cell.Owner == -1) break;
      if (cell.Owner <= 0 || cell.Width <= 0 || cell.Height <= 0 || cell.ColSpan <= 0 || cell.RowSpan <= 0) continue;
      if (written[static_cast<size_t>(cell.Owner)]) continue;
      written[static_cast<size_t>(cell.Owner)] = true;
      const core::area& a = grid.Areas[static_cast<size_t>(cell.Owner - 1)];
      out.push_back({cell.Owner, a.Kind, a.SubKind, a.EffectCodeValue(), a.Bounds()});
    }
  return out;
}

// Stops at the first failure and returns it; files written up to then stay in the folder.
core::Result<std::vector<CorpusPage>> WriteCorpus(const CorpusOptions& corpus, const core::TextMeasurer& measurer) {
  std::error_code ec;
  fs::create_directories(corpus.Folder, ec);
  if (ec) return core::MakeError(core::ErrorCode::WriteFailed, corpus.Folder, ec.message());
  for (const char* file : {"logo.gif", "chime.wav", "photo.jpg"})
    if (auto copied = CopyInto(corpus.SampleFolder + "/" + file, corpus.Folder); !copied) return copied.error();

  core::SettingsStore store(corpus.Folder + "/corpus.ini");
  core::Settings settings(store);
  core::ScriptedPrompter prompter;
  core::NullStatusSink status;
  core::FileContext ctx{prompter, status, settings};
  ctx.programFolder = corpus.Folder;

  std::vector<CorpusPage> pages;
  // Names count from 0 while seeds count from Seed: with Seed 5, "random-2" is built from seed 7.
  for (int i = 0; i < corpus.RandomPages; ++i) {
    core::Document doc;
    BuildRandomLayout(doc, corpus.Seed + static_cast<uint32_t>(i), corpus.Folder);
    const std::string name = "random-" + std::to_string(i);
    // The document too, so the page can be generated again by any build.
    if (auto saved = core::SaveDocument(doc, corpus.Folder + "/" + name + ".cvd", ctx); !saved) return saved.error();
    auto page = WritePage(doc, name, corpus.Folder, measurer);
    if (!page) return page.error();
    pages.push_back(std::move(*page));
    // The first LayoutPages documents are written again in each listed layout. With 12 random
    // pages, two layouts and LayoutPages 3, that makes 12 + 6 = 18 entries.
    if (i >= corpus.LayoutPages) continue;
    for (const int layout : corpus.Layouts) {
      auto placed = WritePage(doc, name + "-layout-" + std::to_string(layout), corpus.Folder, measurer, layout);
      if (!placed) return placed.error();
      pages.push_back(std::move(*placed));
    }
  }
  if (corpus.SampleSite) {
    for (const char* name : {"welcome", "about"}) {
      const std::string copy = corpus.Folder + "/" + name + ".cvd";
      if (auto copied = CopyInto(corpus.SampleFolder + "/" + name + ".cvd", corpus.Folder); !copied) return copied.error();
      core::Document doc;
      const core::LoadReport report = core::LoadDocument(doc, copy, ctx, false);
      if (report.outcome != core::LoadOutcome::Loaded)
        return core::MakeError(core::ErrorCode::ReadFailed, copy, "cannot load the sample document");
      // This changes only the document in memory, before its page is written; the copied .cvd file
      // keeps its own flags.
      if (corpus.OpaqueSamples)
        for (int n = 1; n <= doc.AreaCount(); ++n) MakeAreaOpaque(doc.MutableArea(n));
      auto page = WritePage(doc, name, corpus.Folder, measurer);
      if (!page) return page.error();
      pages.push_back(std::move(*page));
    }
  }
  // Written last, so a new manifest names only pages that were written in full.
  if (auto written = core::WriteFileAtomic(corpus.Folder + "/manifest.json", Manifest(pages)); !written)
    return written.error();
  return pages;
}

}  // namespace corvina::testing

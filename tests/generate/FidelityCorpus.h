#pragma once
// Pages for measuring generated HTML in real browsers: random layouts of every kind of area
// (seeded, so a run is repeatable) and the sample site, each written with "Browser-Fit" off
// and on, and a manifest naming every area's designed rectangle in the order the page writes
// the area cells, so a measuring script can pair the n-th area cell of a page with its area.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Area.h"
#include "core/Result.h"
#include "generate/TextEmitter.h"

namespace corvina::core {
class Document;
class TextMeasurer;
}  // namespace corvina::core

namespace corvina::testing {

struct CorpusArea {
  int Number = 0;
  uint8_t Kind = 0;
  uint8_t SubKind = 0;
  int Effect = 0;   ///< effect code (0 or 1: none)
  core::Rect Rect;  ///< the designed rectangle, right and bottom exclusive
  /// A text area's visible lines as the page with the option on lays them out.
  std::vector<generate::LaidOutLine> Lines;
};

struct CorpusPage {
  std::string Name;      ///< "random-7", "random-7-layout-2", "welcome"
  std::string OffFile;   ///< page written with the option off (file name in the corpus folder)
  std::string OnFile;    ///< the same page with the option on
  std::vector<CorpusArea> Areas;  ///< in the order of their cells in the page
  int Layout = 0;        ///< the placement layout ("Layout") the page is written in
  int64_t Shift = 0;     ///< how far the layout moves the page to the left
  int64_t WidthOn = 0;   ///< the width of its band tables in design pixels, option on
  int64_t WidthOff = 0;  ///< and off
};

struct CorpusOptions {
  std::string Folder;      ///< written into; created when missing
  uint32_t Seed = 1;
  int RandomPages = 12;
  bool SampleSite = true;  ///< the documents of the sample site too
  std::string SampleFolder;  ///< where the sample documents and their files are
  /// Text areas, radio buttons and check boxes of the sample site made opaque, so that each
  /// shows its box on the canvas and in the page (nothing moves).
  bool OpaqueSamples = false;
  /// Placement layouts (1 to 4) the first `LayoutPages` random layouts are written in too,
  /// each as a page of its own.
  std::vector<int> Layouts;
  int LayoutPages = 0;
};

/// Makes every text area, radio button and check box opaque (`KindFlag1` cleared).
void MakeAreaOpaque(core::area& a);

/// Fills `doc` with a random, non-overlapping layout holding every kind of area (images,
/// rules, embedded objects, targets, all six form elements, rich text and custom HTML).
/// `fileFolder` holds the picture and sound the areas name.
void BuildRandomLayout(core::Document& doc, uint32_t seed, const std::string& fileFolder);

/// The areas of `doc` in the order the page writer writes their cells.
std::vector<CorpusArea> AreasInCellOrder(const core::Document& doc, int layout = 0);

/// Writes every page of the corpus twice (option off and on), the random layouts' documents
/// ("random-N.cvd") and "manifest.json".
core::Result<std::vector<CorpusPage>> WriteCorpus(const CorpusOptions& corpus, const core::TextMeasurer& measurer);

}  // namespace corvina::testing

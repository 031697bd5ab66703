#pragma once
/// The Generate run: the analysis of text areas, the layout grid, and the page written band
/// by band, row by row and cell by cell, each area's content in its effect boxes, between
/// the head and the footer.  The page goes to its file atomically; the document comes out
/// unchanged (filler areas live only in the grid's working copy of the area table).

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Result.h"
#include "generate/LayoutGrid.h"

namespace corvina::core {
class Document;
class StatusSink;
}  // namespace corvina::core

namespace corvina::generate {

struct PageOptions;
class TextAreaEmitter;

/// The generation state the rest of the program consults (Preview, Edit HTML).
struct GenerationState {
  std::string HTMLFileName;  ///< the page of the last run
  bool HTMLReady = false;    ///< a run completed (cleared when a run starts)
  bool Analysing = false;    ///< true only while text areas are being analysed
};

/// The page of the document (GeneratedPageName); empty for an untitled document.
std::string HtmlFileNameFor(std::string_view documentFileName);

/// A working copy of the document's area table (area n as element n - 1), which the grid
/// may extend with filler areas and the optimizer may move, leaving the document alone.
AreaTable WorkingAreas(const core::Document& doc);

/// The grid's inputs for the document: its two generation switches, the "Layout" option
/// and the page colour.
LayoutInput LayoutInputFor(const core::Document& doc, const PageOptions& options);

/// The whole page for a built grid, as the bytes of the file.  `textEmitter` may be null:
/// custom HTML areas then get their payload verbatim and rich-text cells stay empty.
std::string WritePageHTML(const core::Document& doc, const LayoutGrid& grid, const PageOptions& options,
                          TextAreaEmitter* textEmitter);

/// Analyses every text area in ascending order through `textEmitter` (when not null),
/// reporting " Analysing..." and the percentage of text done.  Sets `state.Analysing`
/// while it runs.
void AnalyseTextAreas(core::Document& doc, TextAreaEmitter* textEmitter, core::StatusSink& status,
                      GenerationState& state);

/// Generate: analyses the text areas, builds the grid, writes the page beside the document
/// and returns its path.  What belongs to the windows stays with the caller: information
/// card 24, "Save As" for an untitled document, the application title, disabling the
/// commands and the main window while it runs and enabling them again afterwards.  Fails with InvalidArgument for an untitled document (the caller
/// asks for a name first) and with WriteFailed, naming the page, when it cannot be written;
/// the old page then stays as it was.  `state.HTMLReady` is cleared at the start and set on
/// success.  Status: " Analysing...", " Generating HTML...", " Done."; the progress bar is
/// hidden at the end whatever the outcome.
core::Result<std::string> GeneratePage(core::Document& doc, const PageOptions& options, TextAreaEmitter* textEmitter,
                                       core::StatusSink& status, GenerationState& state);

/// v of t as a whole percentage (rounded half to even, at least 1) followed by "%".
std::string PercentText(int64_t v, int64_t t);
/// num / den rounded half to even; den must be positive.
int64_t RoundHalfEven(int64_t num, int64_t den);

}  // namespace corvina::generate

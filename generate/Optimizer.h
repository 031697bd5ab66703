#pragma once
/// The layout optimizer: snaps area edges onto nearby edges of the same band (horizontally)
/// and onto nearby row edges (vertically), so that near-misses stop multiplying the table's
/// rows and columns.  It changes the layout, not the HTML; the change is undoable.

#include <string>
#include <string_view>

#include "generate/LayoutGrid.h"

namespace corvina::core {
class Document;
class StatusSink;
}  // namespace corvina::core

namespace corvina::generate {

struct GenerationState;

inline constexpr std::string_view kUndoOptimize = "Undo Optimize";
inline constexpr std::string_view kNoOptimizations =
    " * No optimizations performed. Try increasing threshold value. *";

struct OptimizeResult {
  int Modifications = 0;   ///< edges (Left, Top, Right, Bottom) that moved
  std::string StatusText;  ///< the final status line
};

/// Snaps the edges of `areas` in place with the given threshold (pixels).  An edge move
/// that would make an area empty or overlap another area is taken back for that edge only;
/// lefts end at 9 or more and (for areas that move vertically) tops at 14 or more.
/// Horizontal rules, form elements and areas of sub-kind 5 never move vertically.
/// Progress goes to `status` ("Optimizing... n%").
void OptimizeAreas(AreaTable& areas, int threshold, int pageHeight, core::StatusSink& status);

/// The Optimize command on the document: with at least one modification the document gets
/// the undo snapshot "Undo Optimize" of the rectangles before the run, the new rectangles,
/// the changed flag, and `state->HTMLReady` is cleared (when `state` is given); without any
/// the document, its undo snapshot and its caption stay as they were.  The status line ends
/// with the result text, which is also returned.
OptimizeResult Optimize(core::Document& doc, int threshold, core::StatusSink& status, GenerationState* state = nullptr);

}  // namespace corvina::generate

#pragma once
/// The seam between the page writer and the text emitter: the page writer writes a text
/// area's table cell with all its attributes, and asks this interface for the cell's content.
/// The rich-text library implements it; the page writer works without one (null), writing a
/// custom HTML area's payload verbatim and nothing for rich text.

#include <string>
#include <vector>

#include "core/Area.h"

namespace corvina::core {
class Document;
}

namespace corvina::generate {

struct PageOptions;

/// The length of a text area's text as far as the document itself knows it: the payload's
/// length for custom HTML areas, the character format table's count for the others (0 when
/// the area has no table yet).
int StoredTextLength(const core::Document& doc, int n);

class TextAreaEmitter {
 public:
  virtual ~TextAreaEmitter() = default;

  /// The length of text area n's text, as the analysis progress counts it: the custom HTML
  /// text's length for custom HTML areas, the number of characters of the rich text for the
  /// others.  Asked for every text area before any is analysed.  The default is
  /// `StoredTextLength`.
  virtual int TextLength(const core::Document& doc, int n) const;

  /// Prepares text area n for emitting (AnalyseTextArea): rebuilds the character format
  /// table of a rich-text area whose FormatStale flag is set, then clears the flag.  Does
  /// nothing for custom HTML areas and up-to-date areas.  May change the area's run-time
  /// state (AreaRuntime); the stored tables of the document must come out unchanged.
  virtual void Analyse(core::Document& doc, int n) = 0;

  /// Called before the lengths are asked for: may do ahead (on several threads) what the
  /// Analyse calls of the document's areas will do, changing nothing, for TextLength and
  /// Analyse to take.  The default does nothing.
  virtual void AnalyseAhead(const core::Document& doc) { (void)doc; }

  /// Called by the page writer before it writes a page (with the rectangles of its text cells)
  /// and after it (with none): may lay out ahead, on several threads, what EmitText will give
  /// for those rectangles with these options, for the EmitText calls in between to take.  The
  /// default does nothing.
  virtual void EmitAhead(const core::Document& doc, const std::vector<core::Rect>& rects, const PageOptions& options) {
    (void)doc, (void)rects, (void)options;
  }

  /// EmitText(rect): for every text area, in area order, whose rectangle overlaps the
  /// interior of `rect` (`rect` shrunk by one pixel on every side), computes that area's
  /// HTML into `areaHTML`, each area starting it afresh; so afterwards it holds the HTML of
  /// the last such area.  The page writer calls it with the rectangle of the cell's area and
  /// an empty `areaHTML`.  Line breaks, indentation, `RewritePath` (options.Paths),
  /// character conversion and the measurer come from `options`; colours are written with
  /// `ColorHex` (PageOptions.h).  Should it throw, the page writer catches it and writes
  /// whatever `areaHTML` holds by then.
  virtual void EmitText(const core::Document& doc, const core::Rect& rect, const PageOptions& options,
                        std::string& areaHTML) = 0;
};

}  // namespace corvina::generate

#pragma once
/// The text area emitter: lays each text area out line by line with real font metrics, as
/// the design shows it, from its character format table, and writes the HTML of what is
/// visible inside the area (alignment elements, lists, links, FONT, B, I, U, S); custom
/// HTML areas are copied verbatim.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "generate/TextAreaEmitter.h"

namespace corvina::core {
class TextMeasurer;
struct CharFormatTable;
}

namespace corvina::text {
class EntityTable;
class RichText;
}

namespace corvina::generate {

/// Character widths measured while writing text areas, kept from one area to the next.
class MeasuredWidths;

/// How far a laid-out line of text may run past its area's right edge before it wraps.
inline constexpr int64_t kTextSpill = 5;

class TextEmitter final : public TextAreaEmitter {
 public:
  /// `measurer` gives the heights of the character format tables built by Analyse (the
  /// options' measurer lays the lines out); `entities` converts characters above 127;
  /// `defaultTextSize` is the setting "Default-TextSize", the size of text whose RTF names
  /// none.  Both references must outlive the emitter.
  TextEmitter(const core::TextMeasurer& measurer, const text::EntityTable& entities, int defaultTextSize = 3);

  /// The custom HTML text's length, or the number of characters of the rich text.
  int TextLength(const core::Document& doc, int n) const override;
  /// AnalyseTextArea: rebuilds the character format table of a stale rich-text area.  The
  /// area's payload is rewritten from its rich text, which ends in a blank and holds a blank
  /// on every empty line (link and list positions move with the text); the document's
  /// changed flag is not touched.
  void Analyse(core::Document& doc, int n) override;
  void EmitText(const core::Document& doc, const core::Rect& rect, const PageOptions& options,
                std::string& areaHTML) override;
  /// The stale rich-text areas analysed side by side, when the measurer can be shared out
  /// (ForAnotherThread); Analyse stores them in order, so the document comes out as it would
  /// one area after the other.
  void AnalyseAhead(const core::Document& doc) override;
  /// The cells' text laid out side by side, each worker with a measurer of its own.
  void EmitAhead(const core::Document& doc, const std::vector<core::Rect>& rects, const PageOptions& options) override;
  /// How many threads the work ahead may use (0, the default: every core; 1: none besides the caller).
  void SetThreads(unsigned threads) { m_threads = threads; }

  TextEmitter(const TextEmitter&) = delete;
  TextEmitter& operator=(const TextEmitter&) = delete;
  ~TextEmitter() override;

 private:
  struct Ahead;
  const core::TextMeasurer& m_measurer;
  const text::EntityTable& m_entities;
  int m_defaultTextSize;
  unsigned m_threads = 0;
  std::shared_ptr<MeasuredWidths> m_widths;  // for the areas of one run: dropped by Analyse
  std::unique_ptr<Ahead> m_ahead;
};

/// The HTML of text area n for the cell of `rect`: its payload for custom HTML, else the
/// laid-out text from its character format table ("&nbsp;" alone when the area has none
/// yet).  Lines below the area's bottom, or more than 5 pixels below `rect`, are cut off
/// without closing the open elements; lines above `rect` are laid out but not written.
/// Without a measurer in `options`, every character counts 8 pixels wide.
std::string EmitTextArea(const core::Document& doc, int n, const core::Rect& rect, const PageOptions& options,
                         const text::EntityTable& entities);

/// A line of text as EmitTextArea lays it out: its top, the left edge of its first and the right
/// edge of its last visible character, its alignment and whether it belongs to a list item.
struct LaidOutLine {
  int64_t Top = 0;
  int64_t Left = 0;
  int64_t Right = 0;
  uint8_t Alignment = 0;
  bool Item = false;  ///< a line of a list item
  bool operator==(const LaidOutLine&) const = default;
};

/// The lines of text area n that EmitTextArea writes for `rect` and that show a character other
/// than a blank, in order (none for custom HTML).
std::vector<LaidOutLine> LaidOutLines(const core::Document& doc, int n, const core::Rect& rect,
                                      const PageOptions& options, const text::EntityTable& entities);

/// How many lines of rich-text area n, laid out exactly as EmitTextArea lays them out, fall
/// below the area's bottom and are cut off the page: 0 when the text fits.  `table` is a
/// character format table of the area's text as BuildCharFormats makes it (so the editor can
/// ask before anything is stored), its font indexes into `usedFonts`.  Custom HTML: 0.
int CutLineCount(const core::Document& doc, int n, const core::CharFormatTable& table,
                 const std::vector<std::string>& usedFonts, const core::TextMeasurer& measurer);
/// The same for the area's own table (built by Analyse); 0 when it has none.
int CutLineCount(const core::Document& doc, int n, const core::TextMeasurer& measurer);
/// The same for a text not stored yet (the editor's content), prepared as OK stores it and
/// measured with a copy of the used-font table.
int CutLineCountOf(const core::Document& doc, int n, text::RichText text, const core::TextMeasurer& measurer);
/// The warning Generate gives for an area whose text is cut.
std::string TextCutWarning(int n, int cutLines);

}  // namespace corvina::generate

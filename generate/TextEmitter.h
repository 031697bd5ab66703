#pragma once
/// The text area emitter: lays each text area out line by line with real font metrics, as
/// the design shows it, from its character format table, and writes the HTML of what is
/// visible inside the area (alignment elements, lists, links, FONT, B, I, U, S); custom
/// HTML areas are copied verbatim.

#include <string>

#include "generate/TextAreaEmitter.h"

namespace corvina::core {
class TextMeasurer;
}

namespace corvina::text {
class EntityTable;
}

namespace corvina::generate {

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

 private:
  const core::TextMeasurer& m_measurer;
  const text::EntityTable& m_entities;
  int m_defaultTextSize;
};

/// The HTML of text area n for the cell of `rect`: its payload for custom HTML, else the
/// laid-out text from its character format table ("&nbsp;" alone when the area has none
/// yet).  Lines below the area's bottom, or more than 5 pixels below `rect`, are cut off
/// without closing the open elements; lines above `rect` are laid out but not written.
/// Without a measurer in `options`, every character counts 8 pixels wide.
std::string EmitTextArea(const core::Document& doc, int n, const core::Rect& rect, const PageOptions& options,
                         const text::EntityTable& entities);

}  // namespace corvina::generate

#pragma once
// One page for the text emitter tests: a document, a fixed-width measurer (every character 8
// pixels wide, a blank 9 when laid out), the built-in entity table and default options.

#include <string>

#include "core/Document.h"
#include "core/TextMeasurer.h"
#include "generate/PageOptions.h"
#include "generate/TextEmitter.h"
#include "tests/generate/Support.h"
#include "tests/support/DocumentBuilder.h"
#include "text/EntityTable.h"
#include "text/RichText.h"
#include "text/Rtf.h"

namespace corvina::testing {

struct TextPage {
  TextPage() = default;
  TextPage(const TextPage&) = delete;  // the options and the emitter point into the page
  TextPage& operator=(const TextPage&) = delete;

  /// Adds a text area holding `t` as RTF; returns its number.
  int Area(core::Rect r, const text::RichText& t, uint8_t subKind = core::SubFormatted) {
    return b.Add(core::KindText, subKind, r, text::WriteRtf(t));
  }
  /// Analyses every area, then emits the cell of `rect`.
  std::string Emit(const core::Rect& rect) {
    for (int k = 1; k <= doc.AreaCount(); ++k) emitter.Analyse(doc, k);
    std::string html;
    emitter.EmitText(doc, rect, options, html);
    return html;
  }

  core::Document doc;
  DocumentBuilder b{doc};
  core::FixedWidthMeasurer measurer{8};
  text::EntityTable entities;
  generate::PageOptions options = DefaultOptions(measurer);
  generate::TextEmitter emitter{measurer, entities};
};

}  // namespace corvina::testing

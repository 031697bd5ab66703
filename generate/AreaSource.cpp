/*
 * Sends a valid area down one of two paths: text is analysed before it is emitted, while other
 * kinds pass through all five object emitters, which append to one string.
 */
#include "generate/AreaSource.h"

#include "core/Document.h"
#include "generate/ObjectEmitters.h"
#include "generate/PageWriter.h"

namespace corvina::generate {

std::string AreaSourceHtml(core::Document& doc, int n, TextAreaEmitter* textEmitter, const PageOptions& options) {
  if (n < 1 || n > doc.AreaCount()) return {};
  const core::area& a = doc.Area(n);
  const core::Rect rect = a.Bounds();
  std::string html;
  if (a.IsText()) {
    if (textEmitter) {
      textEmitter->Analyse(doc, n);
      textEmitter->EmitText(doc, rect, options, html);
    } else if (a.IsCustomHTML()) {
      html = a.Payload;
    }
    // Text that is not custom HTML gives a bare CR LF without an emitter, unlike the empty result
    // for a bad number.
    return html + "\r\n";
  }
  const AreaTable areas = WorkingAreas(doc);
  const EmitContext context{areas, doc, options};
  EmitImage(context, rect, html);
  EmitEmbed(context, rect, html);
  EmitRule(context, rect, html);
  EmitFormElement(context, rect, html);
  EmitTarget(context, rect, html);
  return html + "\r\n";
}

}  // namespace corvina::generate

/*
 * Measures a text area from what the document already stores, without parsing rich text, and
 * offers that as the default length for emitters.
 */
#include "generate/TextAreaEmitter.h"

#include "core/Document.h"

namespace corvina::generate {

int StoredTextLength(const core::Document& doc, int n) {
  const core::area& a = doc.Area(n);
  if (a.IsCustomHTML()) return static_cast<int>(a.Payload.size());
  const auto& table = doc.Runtime(n).CharFormats;
  return table ? table->TextLength : 0;
}

int TextAreaEmitter::TextLength(const core::Document& doc, int n) const { return StoredTextLength(doc, n); }

}  // namespace corvina::generate

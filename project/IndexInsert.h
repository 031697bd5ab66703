#pragma once
/// Putting a project index into a text area being edited: the text goes in at the start of the
/// selection, the area's later links move along, each entry becomes a link to its page, and,
/// when nothing was selected, the index is set small (HTML size 1) and centred.

#include "core/Result.h"
#include "project/Index.h"
#include "text/EditorRules.h"
#include "text/RichText.h"

namespace corvina::core {
class Document;
}

namespace corvina::project {

struct IndexInsertion {
  int caret = 0;        ///< the end of the inserted text
  int linksAdded = 0;
  int linksLeftOut = 0; ///< entries left without a link because the page's link table was full
};

/// Inserts `index` into the rich text of area `n` at `selection`'s start.  The new text takes
/// the format at that position.
IndexInsertion InsertProjectIndex(text::RichText& text, core::Document& doc, int n, text::Selection selection,
                                  const IndexText& index);

}  // namespace corvina::project

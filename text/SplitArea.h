#pragma once
/// Splitting a text area in two: the moved text goes to a new area below the old one, which
/// keeps the upper half of its height; the links and paragraph records of the moved text go
/// with it.

#include <optional>

#include "core/Result.h"
#include "text/EditorRules.h"
#include "text/RichText.h"

namespace corvina::core {
class Document;
}

namespace corvina::text {

/// The text that moves: the selection, or without one the text from the caret to the end.
/// Nothing when it is blank.
std::optional<Selection> SplitRange(std::string_view text, Selection selection);

/// The characters [from, to) with their formats and paragraph formats.
RichText Slice(const RichText& text, int from, int to);

/// Moves `moved` of area n's `text` (the editor's content, which loses it) into a new area
/// below n; returns the new area's number.  The new area shares n's kind, flags, lock,
/// effects, background, left and right; n keeps the upper half of its height and the new
/// area takes the same height under it.  A full area table refuses and changes nothing.
core::Result<int> SplitTextArea(core::Document& doc, int n, RichText& text, Selection moved);

}  // namespace corvina::text

#pragma once
/// How linked text looks: a linked range shows in the page's link colour, underlined; the
/// look it had before is kept in its link record so that removing the link restores it.

#include <cstdint>

#include "core/Area.h"

namespace corvina::core {
class Document;
}

namespace corvina::text {

class RichText;

/// Gives [start, end) the link colour with underline added.
void ShowAsLink(RichText& text, int start, int end, core::Color linkColor);
/// Gives [start, end) back the style bits and colour it had before it became a link.
void RestoreLinkLook(RichText& text, int start, int end, uint8_t prevStyle, core::Color prevColor);
/// After the page's link colour changed: every link owned by a rich text area shows in the
/// new colour; the payloads of the areas concerned are rewritten.  Returns how many areas
/// changed.
int RecolourLinks(core::Document& doc);

}  // namespace corvina::text

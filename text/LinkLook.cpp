/*
 * Puts the link look on character ranges, takes it off again, and renews it in every rich text
 * area that owns links. The changes go through RichText::ChangeFormats, so characters outside the
 * range keep their formats even where they shared one.
 */
#include "text/LinkLook.h"

#include <algorithm>

#include "core/Document.h"
#include "text/RichText.h"
#include "text/Rtf.h"

namespace corvina::text {

void ShowAsLink(RichText& text, int start, int end, core::Color linkColor) {
  text.ChangeFormats(start, end, [linkColor](CharFormat& f) {
    f.TextColor = linkColor;
    f.Set(StyleUnderline, true);
  });
}

void RestoreLinkLook(RichText& text, int start, int end, uint8_t prevStyle, core::Color prevColor) {
  text.ChangeFormats(start, end, [prevStyle, prevColor](CharFormat& f) {
    f.TextColor = prevColor;
    f.Style = prevStyle & (StyleBold | StyleItalic | StyleUnderline | StyleStrikeOut);
  });
}

int RecolourLinks(core::Document& doc) {
  int changed = 0;
  const core::Color color = doc.Page().LinkColor;
  for (int n = 1; n <= doc.AreaCount(); ++n) {
    if (!doc.Area(n).IsRichText()) continue;
    bool owns = false;
    // Looking for an owned link first spares areas without links the parsing of their payload.
    for (int i = 1; i <= doc.LinkCount() && !owns; ++i) owns = doc.Link(i).Area == n;
    if (!owns) continue;
    RichText text = LoadRichText(doc.Area(n).Payload);
    const RichText before = text;
    for (int i = 1; i <= doc.LinkCount(); ++i)
      if (doc.Link(i).Area == n) ShowAsLink(text, doc.Link(i).Start, doc.Link(i).End, color);
    // Text that already has the look keeps its payload bytes and is not counted.
    if (text == before) continue;
    doc.SetAreaPayload(n, WriteRtf(text));
    doc.Runtime(n).FormatStale = true;
    ++changed;
  }
  return changed;
}

}  // namespace corvina::text

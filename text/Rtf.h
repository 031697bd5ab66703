#pragma once
/// The RTF codec of text areas.  The reader takes what Windows rich-edit controls and word
/// processors write (font and colour tables, character and paragraph formatting, bullets and
/// numbering in both the \pn and the \ls forms, \'hh and \uN characters) and skips every
/// control word and destination it does not know.  The writer writes RTF that the reader reads
/// back to the same model and that other RTF readers show with the same look.

#include <string>
#include <string_view>

#include "core/Result.h"
#include "text/RichText.h"

namespace corvina::text {

/// True when the content starts (after blanks and a UTF-8 byte order mark) with "{\rtf".
bool LooksLikeRtf(std::string_view content);

/// Reads RTF into the model.  `defaults` gives the format of text before any font, size or
/// colour is named (and what \plain returns to).  A final \par that nothing follows ends the
/// last paragraph without starting an empty one, as rich-edit controls read it.  Content that
/// does not start with "{\rtf" fails with BadFormat; anything after that, however broken
/// (unbalanced groups, bad numbers, cut-off input), is read as far as it goes.
core::Result<RichText> ReadRtf(std::string_view rtf, const CharFormat& defaults = {});

/// The model as RTF: a font table of the faces used, a colour table, each paragraph opened
/// with \pard and its alignment, indent and numbering, runs with their format.  Characters
/// from 128 on are written as \'hh (cp1252).
std::string WriteRtf(const RichText& text);

/// A text area's payload as rich text: RTF when it looks like RTF and reads, else the
/// payload's plain text in `defaults`.
RichText LoadRichText(std::string_view payload, const CharFormat& defaults = {});

/// LoadRichText(payload).Length(), without building the text.
int RichTextLength(std::string_view payload);

}  // namespace corvina::text

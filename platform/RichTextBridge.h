#pragma once
/// The bridge between the rich-text model of text areas and Qt's QTextDocument, which the
/// editor and the canvas show.  The model counts a line break as two characters (CR LF), a
/// QTextDocument counts a block boundary as one; positions convert with the functions below.

#include "core/Result.h"
#include "text/RichText.h"

class QTextCharFormat;
class QTextDocument;

namespace corvina::platform {

/// Replaces the document's content: one block per paragraph (alignment; left margin = the
/// indent's points at 96 pixels per inch; numbered paragraphs in lists, one list per run of
/// equal numbering), one character format per run (the face asked for by name, its pixel
/// size at 96 pixels per inch, the four styles, the colour).
void ToTextDocument(const text::RichText& rich, QTextDocument& document);

/// The document as rich text.  A line separator inside a block (Shift+Enter) also becomes a
/// line break.  A character that cp1252 cannot hold refuses the whole text with
/// InvalidArgument and the message of Cp1252RefusalMessage; nothing is changed silently.
core::Result<text::RichText> FromTextDocument(const QTextDocument& document);

/// One character format as Qt shows it, and back (the pixel size read as its point size).
QTextCharFormat ToQtCharFormat(const text::CharFormat& format);
text::CharFormat FromQtCharFormat(const QTextCharFormat& format);

/// A model position (CR LF counting two) as a QTextDocument position, and back.  A model
/// position between CR and LF maps to the start of the next block.
int ToDocumentPosition(const text::RichText& rich, int modelPosition);
int ToModelPosition(const text::RichText& rich, int documentPosition);

}  // namespace corvina::platform

#pragma once
/// The formatting the text import filter gives an imported plain text: a style for the
/// title (its first line), one for the topics (one-line paragraphs followed by an empty line)
/// and one for the rest.

#include <string>

#include "core/Area.h"
#include "text/RichText.h"

namespace corvina::text {

struct ImportStyle {
  int PointSize = 0;  ///< 0: keep the size
  bool Center = false;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;  ///< not offered for the rest of the text
  core::Color Color = 0;
  std::string FontName{kDefaultFontName};
};

struct TextImportOptions {
  ImportStyle Title;
  ImportStyle Topics;
  ImportStyle Rest;
};

/// The dialog's defaults: title 24 pt centred, topics 18 pt underlined, the rest in its own
/// size; every font `fontName`, every colour black.
TextImportOptions DefaultTextImportOptions(std::string_view fontName);

/// Formats `text` in place: tabs become blanks and runs of blanks one blank (the text keeps
/// the format of its first character); the whole text gets the rest style; two line breaks
/// are appended; the title, from the first character that is not a line break to the first
/// line break at least two characters further on, gets the title style; then, from the
/// break after the title, each examined line (the one holding the position two characters
/// beyond the scan position) that is directly followed by an empty line gets the topic
/// style from its first character to its end, and the scan moves past the next empty line.
/// A style sets the size (unless kept), the style bits exactly, colour, font, and centres
/// its paragraphs or sets them left.
void ApplyTextImportFormat(RichText& text, const TextImportOptions& options);

}  // namespace corvina::text

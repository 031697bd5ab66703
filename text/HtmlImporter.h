#pragma once
/// The HTML importer: turns HTML source into rich text, character by character, with the
/// tags it knows (alignment, styles, fonts, headings, preformatted text, paragraphs, lists,
/// tables, links, images) and the character entity table for entities.  Unknown tags are
/// dropped with their text; unknown entities are dropped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Area.h"
#include "core/Result.h"
#include "text/RichText.h"

namespace corvina::core {
class Document;
class StatusSink;
}  // namespace corvina::core

namespace corvina::text {

class EntityTable;

/// The three choices of the "Import HTML" dialog.
struct HtmlImportOptions {
  bool KeepLinks = true;    ///< "Import links as live links."
  bool KeepImages = false;  ///< "Insert place-holder for images."
  bool AutoConv = true;     ///< "Convert character literals to characters."
};

/// A link found in the source: its URL and its character range [Start, End).
struct ImportedLink {
  std::string Url;
  int32_t Start = 0;
  int32_t End = 0;
  bool operator==(const ImportedLink&) const = default;
};

struct HtmlImport {
  RichText Text;
  std::vector<ImportedLink> Links;         ///< only with KeepLinks
  std::optional<core::Color> BackColor;    ///< from BODY BGCOLOR=
};

/// Converts HTML source.  Text starts in 12 pt black "Times New Roman", left aligned without
/// numbering.  `status`, when given, shows "Parsing HTML ..." and the progress.
HtmlImport ImportHtml(std::string_view source, const HtmlImportOptions& options, const EntityTable& entities,
                      core::StatusSink* status = nullptr);

/// An HTML colour value: one of the sixteen colour names (any case, blanks trimmed) or six
/// hexadecimal digits red, green, blue; anything else is black.
core::Color ReadHtmlColor(std::string_view value);

/// Stores the imported links as link records of area n (text = URL, style and colour 0) and
/// shows each stored link's characters in the document's link colour, underlined.  When the
/// link table fills up, the links that did not fit are not stored (their text stays, plain)
/// and the Capacity error says so.
core::Status AddImportedLinks(HtmlImport& import, core::Document& doc, int n);

}  // namespace corvina::text

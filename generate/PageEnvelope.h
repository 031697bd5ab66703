#pragma once
/// Everything of a page around its band tables: the head with the title and META lines, the
/// BODY tag with the page colours and background, the placement wrapper of the "Layout"
/// setting, and the author footer.  Each function appends to `out`.

#include <string>

namespace corvina::core {
class Document;
}

namespace corvina::generate {

struct PageOptions;

/// "<HTML>", "<HEAD>", the title, the generator META line and, when the page record
/// carries meta information (Kind 0x80), the author (from the settings, not the record),
/// keywords, other lines, refresh and description META lines; "</HEAD>".  Empty meta fields
/// write nothing; a refresh time starting with "999" writes no REFRESH line.
void WriteHead(std::string& out, const core::Document& doc, const PageOptions& options);

/// The BODY tag (no line break after it) and the placement wrapper's opening tag, which
/// is always ended by CR LF whatever the line-break option says.
void WriteBodyOpen(std::string& out, const core::Document& doc, const PageOptions& options);

/// The wrapper's closing tag, the author footer (when any part of it is switched on),
/// "</BODY>" and "</HTML>".
void WriteBodyClose(std::string& out, const PageOptions& options);

/// The wrapper's opening and closing tags for a "Layout" value; empty for 0 and for any
/// value outside 1..4.
struct PlacementWrapper {
  const char* Open;
  const char* Close;
};
PlacementWrapper WrapperFor(int layout);

}  // namespace corvina::generate

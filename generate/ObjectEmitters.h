#pragma once
/// The emitters of the areas that are not text: images, embedded objects, horizontal rules,
/// form elements and targets.  Each takes a rectangle and handles every area of its kind, in
/// area order, whose rectangle overlaps the rectangle's interior (shrunk by one pixel on
/// every side): each such area sets `areaHTML` afresh, so afterwards it holds the HTML of the
/// last of them.  An emitter that finds no area of its kind leaves `areaHTML` as it was.

#include <span>
#include <string>
#include <string_view>

#include "core/Area.h"

namespace corvina::core {
class Document;
}

namespace corvina::generate {

struct PageOptions;
struct PathOptions;

/// What the emitters read besides the rectangle.
struct EmitContext {
  /// The areas the page is built from (area n is element n - 1), filler areas included.
  std::span<const core::area> Areas;
  /// Links of image areas (FindLink) and the form record.
  const core::Document& Doc;
  /// Paths, `SizeInAlt` and the measurer (never null).
  const PageOptions& Options;
};

void EmitImage(const EmitContext& context, const core::Rect& rect, std::string& areaHTML);
void EmitEmbed(const EmitContext& context, const core::Rect& rect, std::string& areaHTML);
void EmitRule(const EmitContext& context, const core::Rect& rect, std::string& areaHTML);
void EmitFormElement(const EmitContext& context, const core::Rect& rect, std::string& areaHTML);
/// A target with an empty payload is written as the one named "[ Target ]" would be; the
/// area itself is not changed.
void EmitTarget(const EmitContext& context, const core::Rect& rect, std::string& areaHTML);

/// The label after a radio button or check box: `desc` as it is when either text is blank;
/// otherwise `desc` wrapped in U, I and B elements by the style letters of the trimmed
/// `descFont` (characters 1-4), and in a FONT element when its colour (5-10) or face (12-)
/// is not empty, with the size digit of character 11.
std::string FormLabel(std::string_view desc, std::string_view descFont);

/// Script text made safe for a tag: CR, LF and NUL become blanks.
std::string Sanitise(std::string_view script);
/// A value written between the double quotes of an attribute: each double quote becomes
/// "&quot;", so that the value cannot end the attribute.  Scripts, text areas and custom HTML
/// are the author's markup and are written as they are.
std::string AttributeText(std::string_view value);

/// The opening A element for the text of a link record (URL|events|target): the URL
/// rewritten by `paths`, then the target when there is one, then the events sanitised.
std::string LinkOpenTag(std::string_view linkText, const PathOptions& paths);

/// True when the area's rectangle overlaps the interior of `rect`, or is `rect` itself (so
/// an area one or two pixels thin still finds itself).
bool OverlapsInterior(const core::area& a, const core::Rect& rect);

}  // namespace corvina::generate

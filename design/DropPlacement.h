#pragma once
/// Files dropped on the page: what a file's extension makes of it, the record of the new area
/// and its placement beside the areas already there.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Area.h"
#include "core/Result.h"

namespace corvina::core {
class Document;
struct PageProperties;
}  // namespace corvina::core

namespace corvina::design {


enum class DropKind { Ignored, Project, Document, Text, Image, Embed };

/// The extension that decides: upper-cased and cut to four characters (".HTML" -> ".HTM").
std::string DropExtension(std::string_view path);
/// ".CVP" a project, ".CVD" a document, ".DOC" ".TXT" ".RTF" ".HTM..." a text area, ".BMP"
/// ".JPG" ".JPE" ".GIF" ".PCX" ".TGA" an image area, ".AVI" ".WAV" ".MID" an embedded object;
/// anything else (a template too) is ignored.
DropKind ClassifyDrop(std::string_view path);

/// A picture's size in pixels; 0 x 0 when unknown.
struct PictureSize {
  int32_t Width = 0;
  int32_t Height = 0;
};

/// The new area before placement: a rectangle at the drop point sized by kind from the canvas
/// width (text: half the width square; image: half the width, the height after the picture's
/// aspect ratio, square when the picture is unknown; embedded object: a quarter of the width,
/// 40 high), the page colour, the path as payload ("file|file" for an embedded object), flags 0
/// (an image: best fit, not enlarged, both reals 0.0).
core::area DroppedAreaRecord(DropKind kind, std::string_view path, int32_t x, int32_t y, const core::PageProperties& page,
                       PictureSize picture = {});

/// Where the new rectangle goes: centred horizontally on the drop point, its left edge at 10
/// or more and its top at 14 or more; then, while it overlaps an area, moved by 5 pixels right
/// or down along the axis where the edge to clear is nearer.  Never beyond kMaxPageExtent.
core::Rect PlaceDroppedRect(const core::Document& doc, core::Rect r, int32_t dropX);

/// Why a drop is refused when the page has no free place for the new area up to its end.
inline constexpr std::string_view kNoRoomForDrop = "There is no free place on the page for this file.";

/// Adds the dropped area: places it, appends it, grows the canvas when its bottom passes the
/// page (height = bottom + 20).  The current area and the selection stay as they were.  A
/// full area table, or a page with no free place for it before the end of the page, refuses
/// (ErrorCode::Capacity) and changes nothing.
core::Result<int> AddDroppedArea(core::Document& doc, core::area record, int32_t dropX);

}  // namespace corvina::design

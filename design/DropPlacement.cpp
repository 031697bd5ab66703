/*
 * Turns a dropped file into a page area in three steps: the extension picks a kind, the kind sets
 * the record and its first size, and a search moves the rectangle to a free place before it is
 * appended. PlaceDroppedRect and ClearanceFrom only read the document; AddDroppedArea is the one
 * that changes it. The search may end without a free place, so its result has to be tested again
 * before use.
 */
#include "design/DropPlacement.h"

#include <algorithm>
#include <climits>

#include "design/CanvasRules.h"
#include "core/Document.h"
#include "core/Paths.h"
#include "core/Real48.h"
#include "core/Strings.h"

namespace corvina::design {

std::string DropExtension(std::string_view path) { return core::ToUpper(core::ExtractFileExt(path)).substr(0, 4); }

DropKind ClassifyDrop(std::string_view path) {
  const std::string ext = DropExtension(path);
  if (ext == ".CVP") return DropKind::Project;
  if (ext == ".CVD") return DropKind::Document;
  if (ext == ".DOC" || ext == ".TXT" || ext == ".RTF" || ext == ".HTM") return DropKind::Text;
  // ".JPEG" is matched as ".JPE", since DropExtension keeps four characters.
  for (const char* e : {".BMP", ".JPG", ".JPE", ".GIF", ".PCX", ".TGA"})
    if (ext == e) return DropKind::Image;
  if (ext == ".AVI" || ext == ".WAV" || ext == ".MID") return DropKind::Embed;
  return DropKind::Ignored;
}

core::area DroppedAreaRecord(DropKind kind, std::string_view path, int32_t x, int32_t y, const core::PageProperties& page,
                       PictureSize picture) {
  core::area a;
  a.SetBounds({x, y, x + 3, y + 3});
  a.BackColor = page.BackgroundColor;
  a.Payload = std::string(path);
  const int32_t canvas = std::max<int32_t>(page.PageWidth, 4);
  int32_t width = 3, height = 3;
  switch (kind) {
    case DropKind::Text:
      a.Kind = core::KindText;
      a.SubKind = core::SubFormatted;
      width = height = canvas / 2;
      break;
    case DropKind::Image:
      a.Kind = core::KindImage;
      a.KindFlag1 = 0;
      a.KindFlag2 = 1;
      a.EditLock = core::Real48::FromDouble(0.0);
      a.Effects = core::Real48::FromDouble(0.0);
      width = canvas / 2;
      // The product is formed in 64 bits before dividing, so large pictures do not overflow it:
      // width 400 and a picture of 800 x 600 give 400 * 600 / 800 = 300.
      height = picture.Width > 0 && picture.Height > 0
                   ? static_cast<int32_t>(int64_t{width} * picture.Height / picture.Width)
                   : width;
      break;
    case DropKind::Embed:
      a.Kind = core::KindEmbed;
      a.Payload += "|" + std::string(path);
      width = canvas / 4;
      height = 40;
      break;
    default: break;
  }
  a.Right = a.Left + std::max<int32_t>(width, 3);
  a.Bottom = a.Top + std::clamp<int32_t>(height, 3, core::kMaxPageExtent);
  return a;
}

namespace {

// How far the rectangle must go right, or down, to clear the areas it overlaps.
struct Clearance {
  int64_t right = INT64_MAX;
  int64_t down = INT64_MAX;
};

// Takes the nearest edge on each axis among the overlapped areas. For r at left 100, top 50 over
// an area ending at right 180, bottom 70, right is 80 and down is 20, so the next step goes down.
Clearance ClearanceFrom(const core::Document& doc, const core::Rect& r) {
  Clearance c;
  for (int n = 1; n <= doc.AreaCount(); ++n) {
    const core::Rect o = doc.Area(n).Bounds();
    if (!o.Meets(r)) continue;
    c.right = std::min<int64_t>(c.right, int64_t{o.Right} - r.Left);
    c.down = std::min<int64_t>(c.down, int64_t{o.Bottom} - r.Top);
  }
  return c;
}

}  // namespace

core::Rect PlaceDroppedRect(const core::Document& doc, core::Rect r, int32_t dropX) {
  const int32_t width = r.Width(), height = r.Height();
  r.Left = std::max(dropX - width / 2, 10);
  r.Top = std::max(r.Top, 14);
  r.Right = r.Left + width;
  r.Bottom = r.Top + height;
  // Each turn moves 5 pixels and measures again, because the step may meet another area. Right or
  // Bottom grows every time, so the limit below ends the loop.
  while (doc.MeetsAnyArea(r)) {
    const Clearance c = ClearanceFrom(doc, r);
    const bool right = c.right <= c.down;
    const int32_t dx = right ? 5 : 0, dy = right ? 0 : 5;
    // Stops with r still overlapping.
    if (r.Right + dx > core::kMaxPageExtent || r.Bottom + dy > core::kMaxPageExtent) break;
    r = OffsetRect(r, dx, dy);
  }
  return r;
}

core::Result<int> AddDroppedArea(core::Document& doc, core::area record, int32_t dropX) {
  if (doc.AreaCount() >= core::MaxAreas) return core::MakeError(core::ErrorCode::Capacity, {}, std::string(core::Document::kCapacityAreas));
  record.SetBounds(PlaceDroppedRect(doc, record.Bounds(), dropX));
  // The search for a free place stops at the end of the page: an area over another one
  // would break the page's layout.
  if (doc.MeetsAnyArea(record.Bounds()))
    return core::MakeError(core::ErrorCode::Capacity, core::BarField(record.Payload, 1), std::string(kNoRoomForDrop));
  auto n = doc.AppendArea(record);
  if (!n) return n;
  if (record.Bottom > doc.Page().PageHeight)
    doc.SetPageHeight(std::min<int32_t>(record.Bottom + 20, core::kMaxPageExtent));
  return n;
}

}  // namespace corvina::design

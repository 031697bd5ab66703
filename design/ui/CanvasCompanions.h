#pragma once
// Private to the canvas: the companions that are not widgets.

#include <QImage>
#include <QPixmap>
#include <QTextDocument>
#include <memory>
#include <string_view>

#include "design/ui/AnimatedPicture.h"
#include "design/ui/Canvas.h"

namespace corvina::design::ui {

/// A text area's `AreaRichEdit` (its rich text laid out at the area's size) with the pixmaps
/// drawn from it: on the area's colour, and as `AreaTransparentImage` over the page.
struct Canvas::TextCompanion {
  std::unique_ptr<QTextDocument> document;
  QPixmap opaque;
  QPixmap transparent;
  bool outOfMemory = false;  ///< a picture could not be allocated: the text is drawn directly
  int cutLines = -1;         ///< lines the page cuts at the area's bottom; -1 not measured yet
};

/// An image area's picture object: a still picture or a GIF's animation, and the still
/// picture stretched to the area (redone when the area's size changes).
struct Canvas::PictureCompanion {
  bool tried = false;  ///< loading was attempted
  QImage still;
  std::unique_ptr<AnimatedPicture> animation;
  QPixmap scaled;
  bool Loaded() const { return !still.isNull() || animation != nullptr; }
  QSize Size() const { return animation ? animation->Size() : still.size(); }
};

/// Rendered texts and stretched pictures larger than this are drawn directly, not kept.
inline constexpr qint64 kMaxCachedPixels = qint64{2048} * 2048;

inline constexpr std::string_view kOutOfMemoryTitle = "Corvina : Out of memory.";
inline constexpr std::string_view kOutOfMemoryText =
    "Could not allocate memory for this area. Try closing some applications.\n\rOtherwise, try breaking this area "
    "down into smaller areas, or mark as non-transparent";

}  // namespace corvina::design::ui

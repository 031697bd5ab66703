#pragma once
/// Conversions between the model's values and Qt's: colours (the shell's), rectangles
/// (half-open page rectangles), pictures of the image library and cp1252 texts.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <string_view>

#include "core/Area.h"
#include "platform/QtColors.h"

namespace corvina::core {
struct FontSpec;
}
namespace corvina::images {
struct Image;
}

namespace corvina::design::ui {

using platform::FromQColor;
using platform::ToQColor;

/// A half-open page rectangle as a QRect (empty for an inverted one).
inline QRect ToQRect(const core::Rect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }
inline core::Rect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
/// A rectangle of area n shrunk by 1 pixel on every side (where controls sit).
inline QRect Inset(const core::Rect& r) { return ToQRect(r).adjusted(1, 1, -1, -1); }

/// A picture of the image library as a QImage (a deep copy); a null image for an empty one.
QImage ToQImage(const images::Image& image);
/// Every pixel of a 32-bit image whose colour is `key` (alpha and flag byte ignored) becomes
/// `with`: a GIF's transparent colour made the page colour, or clear.
void ReplaceColour(QImage& image, core::Color key, QRgb with);

/// The font of a spec at 96 pixels per inch, antialiased while "Smooth screen fonts" is on.
QFont CanvasFont(const core::FontSpec& spec);
/// Whether the canvas draws its text antialiased.
bool CanvasFontsSmooth();

/// A cp1252 text of the model for display.
QString Text(std::string_view cp1252);

}  // namespace corvina::design::ui

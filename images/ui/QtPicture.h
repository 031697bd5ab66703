#pragma once
/// Pictures of the image library shown by Qt.

#include <QImage>

#include "core/Area.h"

namespace corvina::images {
struct Image;
}

namespace corvina::images::ui {

/// A deep copy as a 32-bit QImage; a null image for an empty or damaged picture.
QImage ToQImage(const Image& image);
/// The colour 0x00BBGGRR as Qt's.
QColor ToQColor(core::Color color);
core::Color FromQColor(const QColor& color);
/// Every pixel of `image` whose colour is `key` becomes `with`.
void ReplaceColour(QImage& image, core::Color key, const QColor& with);

}  // namespace corvina::images::ui

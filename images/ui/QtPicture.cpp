/*
 * Converts between the image library's pixels and colours and Qt's, and swaps one colour for
 * another directly in a QImage's pixels.
 */
#include "images/ui/QtPicture.h"

#include <QColor>

#include "images/Image.h"

namespace corvina::images::ui {

QImage ToQImage(const Image& image) {
  // The view below reads Stride() bytes for each row straight from the pixel buffer, so a shorter
  // buffer must be turned away here.
  if (image.Empty() || image.pixels.size() < image.Stride() * static_cast<size_t>(image.height)) return {};
  const auto format = image.format == PixelFormat::Bgr24 ? QImage::Format_BGR888 : QImage::Format_RGB32;
  const QImage view(image.pixels.data(), image.width, image.height, static_cast<qsizetype>(image.Stride()), format);
  return view.convertToFormat(QImage::Format_RGB32);
}

QColor ToQColor(core::Color color) { return QColor(core::RedOf(color), core::GreenOf(color), core::BlueOf(color)); }

core::Color FromQColor(const QColor& color) {
  return core::RGB(static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()), static_cast<uint8_t>(color.blue()));
}

void ReplaceColour(QImage& image, core::Color key, const QColor& with) {
  // Only the low 24 bits are compared, since the top byte of a 32-bit pixel is not colour. A key
  // of 0x0000FF (red) is matched as 0xFF0000.
  const QRgb rgb = ToQColor(key).rgb() & 0xFFFFFF;
  const QRgb to = with.rgb();
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((row[x] & 0xFFFFFF) == rgb) row[x] = to;
  }
}

}  // namespace corvina::images::ui

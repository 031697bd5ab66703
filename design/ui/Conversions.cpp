/*
 * Helpers that turn the program's images, colours, font specs and Windows-1252 text into their Qt
 * counterparts for the canvas.
 */
#include "design/ui/Conversions.h"

#include "images/Image.h"
#include "platform/Cp1252.h"
#include "platform/QtTextMeasurer.h"
#include "platform/FontSmoothing.h"

namespace corvina::design::ui {

QImage ToQImage(const images::Image& image) {
  // The QImage below reads the buffer without a length of its own, so a short buffer must be
  // refused first: a stride of 300 and 10 rows need 3000 bytes. Callers get a null image.
  if (image.Empty() || image.pixels.size() < image.Stride() * static_cast<size_t>(image.height)) return {};
  const auto format = image.format == images::PixelFormat::Bgr24 ? QImage::Format_BGR888 : QImage::Format_RGB32;
  const QImage view(image.pixels.data(), image.width, image.height, static_cast<qsizetype>(image.Stride()), format);
  return view.convertToFormat(QImage::Format_RGB32);
}

void ReplaceColour(QImage& image, core::Color key, QRgb with) {
  // The top byte is masked off on both sides, so alpha plays no part in the match. The rows are
  // read as QRgb, so the image must have 32 bits per pixel.
  const QRgb rgb = ToQColor(key).rgb() & 0xFFFFFF;
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((row[x] & 0xFFFFFF) == rgb) row[x] = with;
  }
}

bool CanvasFontsSmooth() { return platform::ScreenFontsSmooth(); }

QFont CanvasFont(const core::FontSpec& spec) {
  QFont font = platform::FontFor(spec);
  font.setStyleStrategy(CanvasFontsSmooth() ? QFont::PreferAntialias : QFont::NoAntialias);
  return font;
}

QString Text(std::string_view cp1252) { return platform::FromCp1252(cp1252); }

}  // namespace corvina::design::ui

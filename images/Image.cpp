/*
 * Fills, reads and reduces pixel buffers whose rows are packed without padding, so a pixel's bytes
 * are found from its row start plus x times the bytes per pixel.
 */
#include "images/Image.h"

namespace corvina::images {

Image Image::Create(int32_t width, int32_t height, PixelFormat format, core::Color fill) {
  Image image;
  image.format = format;
  // A refused size keeps the requested format but leaves width and height 0 with no pixel bytes.
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  const int bpp = BytesPerPixel(format);
  image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * bpp);
  const uint8_t px[4] = {core::BlueOf(fill), core::GreenOf(fill), core::RedOf(fill), 0};
  // The resize above already zeroed every byte, so black needs no fill loop.
  if (fill == 0) return image;
  for (size_t i = 0; i < image.pixels.size(); i += bpp)
    for (int c = 0; c < bpp; ++c) image.pixels[i + c] = px[c];
  return image;
}

core::Color Image::Pixel(int32_t x, int32_t y) const {
  const uint8_t* p = Row(y) + static_cast<size_t>(x) * Bpp();
  return core::RGB(p[2], p[1], p[0]);
}

// For 32-bit pixels the fourth byte keeps its old value.
void Image::SetPixel(int32_t x, int32_t y, core::Color color) {
  uint8_t* p = Row(y) + static_cast<size_t>(x) * Bpp();
  p[0] = core::BlueOf(color);
  p[1] = core::GreenOf(color);
  p[2] = core::RedOf(color);
}

Image ToBgr24(const Image& image) {
  if (image.format == PixelFormat::Bgr24) return image;
  Image out = Image::Create(image.width, image.height, PixelFormat::Bgr24);
  out.palette = image.palette;
  // Counting from the new picture makes an empty source copy nothing.
  const size_t count = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
  for (size_t i = 0; i < count; ++i) {
    out.pixels[i * 3] = image.pixels[i * 4];
    out.pixels[i * 3 + 1] = image.pixels[i * 4 + 1];
    out.pixels[i * 3 + 2] = image.pixels[i * 4 + 2];
  }
  return out;
}

}  // namespace corvina::images

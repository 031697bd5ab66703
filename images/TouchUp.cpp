/*
 * Turns slider positions into zoom factors and carries selections from view pixels to picture
 * pixels, where cropping and framing work. ViewToPicture serves twice: the window scales a
 * selection with it, and CropPicture and FramePicture run it again at position 0 just to order the
 * corners and limit them to the picture.
 */
#include "images/TouchUp.h"

#include <algorithm>
#include <cstring>

namespace corvina::images {

// The result is never 0 or -1, which the divisions by n and -n rely on: position -1 gives -2, 0
// gives 1, 5 gives 6.
int ZoomFactor(int position) {
  position = std::clamp(position, kZoomMin, kZoomMax);
  return position < 0 ? position - 1 : position + 1;
}

std::string ZoomLabel(int position) {
  const int n = ZoomFactor(position);
  return n >= 1 ? "1:" + std::to_string(n) : std::to_string(-n) + ":1";
}

PixelSize ZoomedSize(int width, int height, int position) {
  const int n = ZoomFactor(position);
  if (n >= 1) return {width * n, height * n};
  return {std::max(1, width / -n), std::max(1, height / -n)};
}

PixelRect ViewToPicture(const PixelRect& view, int position, int pictureWidth, int pictureHeight) {
  const int n = ZoomFactor(position);
  // With n = 3 view pixel 100 becomes 33; with n = -2 it becomes 200.
  auto scale = [n](int v) { return n < 0 ? v * -n : v / n; };
  PixelRect r{scale(std::min(view.left, view.right)), scale(std::min(view.top, view.bottom)),
              scale(std::max(view.left, view.right)), scale(std::max(view.top, view.bottom))};
  r.left = std::clamp(r.left, 0, pictureWidth);
  r.right = std::clamp(r.right, 0, pictureWidth);
  r.top = std::clamp(r.top, 0, pictureHeight);
  r.bottom = std::clamp(r.bottom, 0, pictureHeight);
  return r;
}

std::string AcquiredSizeText(int width, int height) {
  return " x : " + std::to_string(width) + ", y : " + std::to_string(height);
}

bool CropPicture(Image& picture, const PixelRect& keep) {
  const PixelRect r = ViewToPicture(keep, 0, picture.width, picture.height);
  if (r.Width() <= 0 || r.Height() <= 0) return false;
  Image cut = Image::Create(r.Width(), r.Height(), picture.format);
  cut.palette = picture.palette;
  const size_t bytes = static_cast<size_t>(r.Width()) * picture.Bpp();
  for (int y = 0; y < r.Height(); ++y)
    std::memcpy(cut.Row(y), picture.Row(r.top + y) + static_cast<size_t>(r.left) * picture.Bpp(), bytes);
  picture = std::move(cut);
  return true;
}

void FramePicture(Image& picture, const PixelRect& inside, core::Color colour) {
  const PixelRect r = ViewToPicture(inside, 0, picture.width, picture.height);
  const uint8_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
  for (int y = 0; y < picture.height; ++y) {
    uint8_t* px = picture.Row(y);
    for (int x = 0; x < picture.width; ++x, px += picture.Bpp()) {
      // An empty rectangle spares no pixel, so the whole picture is painted.
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) continue;
      px[0] = blue;
      px[1] = green;
      px[2] = red;
    }
  }
  // The frame colour need not be a palette entry, so the palette may no longer cover the picture.
  picture.palette.clear();
}

}  // namespace corvina::images

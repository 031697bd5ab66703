#pragma once
/// The touch-up of an acquired picture: the zoom steps of the view, the selection taken from
/// view pixels to picture pixels, cropping and framing.

#include <string>

#include "core/Area.h"
#include "images/Image.h"

namespace corvina::images {

/// Slider positions of the zoom, 0 = "1:1".
inline constexpr int kZoomMin = -5;
inline constexpr int kZoomMax = 5;

/// The factor n of a slider position: p - 1 below 0, p + 1 otherwise (n >= 1 enlarges n
/// times, n <= -2 reduces |n| times).
int ZoomFactor(int position);
/// "1:3" for n = 3, "2:1" for n = -2.
std::string ZoomLabel(int position);
struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};
/// The picture's size in the view at a slider position.
PixelSize ZoomedSize(int width, int height, int position);

struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const PixelRect&) const = default;
};
/// A selection in view pixels as picture pixels (truncated), limited to the picture.
PixelRect ViewToPicture(const PixelRect& view, int position, int pictureWidth, int pictureHeight);
/// " x : 640, y : 480".
std::string AcquiredSizeText(int width, int height);

/// The picture cut to the rectangle; an empty rectangle leaves it as it is (false).
bool CropPicture(Image& picture, const PixelRect& keep);
/// Everything outside the rectangle painted in the frame colour (0x00BBGGRR).
void FramePicture(Image& picture, const PixelRect& inside, core::Color colour);

}  // namespace corvina::images

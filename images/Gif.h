#pragma once
/// GIF reading (every frame with its transparent colour) and single-frame writing through
/// giflib.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "images/Image.h"

namespace corvina::images {

struct GifFrame {
  /// The frame's own rectangle of pixels, 24-bit, with the colour table it uses as palette.
  /// Transparent pixels hold the transparent colour.
  Image image;
  int32_t left = 0;
  int32_t top = 0;
  /// The colour of the frame's transparent index, when it has one.
  std::optional<core::Color> transparent;
  int delay = 0;     ///< hundredths of a second
  int disposal = 0;  ///< 0..3 as in the file
  bool operator==(const GifFrame&) const = default;
};

struct GifPicture {
  int32_t width = 0;   ///< logical screen
  int32_t height = 0;
  core::Color background = 0;
  std::vector<GifFrame> frames;  ///< at least one
};

/// Every frame of a GIF file's bytes.  A file that is not a GIF, has no frame, a frame without
/// any colour table or a frame beyond MaxDecodedPixels fails with BadFormat.  A stream that
/// breaks off keeps the frames read so far (a frame broken in the middle keeps its first
/// lines).
core::Result<GifPicture> DecodeGif(std::string_view bytes);

/// The first frame on the logical screen, as the image loader shows a GIF: uncovered parts
/// take the frame's transparent colour, or the background colour when it has none.  When the
/// screen would exceed MaxDecodedPixels, the frame alone.
Image FirstFrameImage(const GifPicture& gif);

struct GifEncodeOptions {
  bool interlaced = true;
  /// Made transparent: the picture's colour nearest to this one.
  std::optional<core::Color> transparent;
};

/// The detail of the error for a picture with more than 256 colours.
inline constexpr const char* TooManyColorsText = "more than 256 colors";
/// True for the error EncodeGif gives for a picture with more than 256 colours.
bool IsTooManyColors(const core::Error& error);

/// A single-frame GIF at 0,0 of the picture's size, its colour table the picture's colours
/// (in palette order when the picture has a palette holding all its pixels).  More than 256
/// colours fails with Capacity and TooManyColorsText; an empty picture or a side beyond 65535
/// with InvalidArgument.
core::Result<std::string> EncodeGif(const Image& image, const GifEncodeOptions& options = {});

/// The colour of `palette` nearest to `color` (squared distance of red, green and blue; the
/// first of equals).  `color` itself for an empty palette.
core::Color NearestColor(const std::vector<core::Color>& palette, core::Color color);

}  // namespace corvina::images

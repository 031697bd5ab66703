#pragma once
/// Truevision TGA pictures: colour-mapped, true-colour and grey, uncompressed or run-length
/// encoded, with 8, 15/16, 24 or 32 bits per pixel, either row order and either direction.

#include <string_view>

#include "core/Result.h"
#include "images/Image.h"

namespace corvina::images {

/// The picture of a TGA file's bytes: 32-bit files give 32-bit pictures (alpha kept), all
/// others 24-bit (with the palette for colour-mapped files).  An unknown image type or depth,
/// a missing colour map, truncated uncompressed data or a size beyond MaxDecodedPixels fails
/// with BadFormat; a truncated run-length stream keeps what was decoded.
core::Result<Image> DecodeTga(std::string_view bytes);

}  // namespace corvina::images

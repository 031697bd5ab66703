#pragma once
/// Windows bitmaps (".bmp"): reading 1, 4 and 8 bits with a palette (uncompressed, RLE4,
/// RLE8), 16, 24 and 32 bits; writing uncompressed 24 or 32 bits.

#include <string>
#include <string_view>

#include "core/Result.h"
#include "images/Image.h"

namespace corvina::images {

/// The picture of a bitmap file's bytes; 32-bit files give 32-bit pictures, all others 24-bit
/// (with the palette for 1, 4 and 8 bits).  A truncated uncompressed file, an unknown
/// compression or depth, or a size beyond MaxDecodedPixels fails with BadFormat; a truncated
/// RLE stream keeps what was decoded.  The error names no file: callers add it.
core::Result<Image> DecodeBmp(std::string_view bytes);

/// The bytes of an uncompressed bottom-up bitmap: 24 bits for 24-bit pictures, 32 bits for
/// 32-bit ones.  An empty picture gives an empty string.
std::string EncodeBmp(const Image& image);

}  // namespace corvina::images

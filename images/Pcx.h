#pragma once
/// ZSoft PCX pictures: 1 bit (black and white), 4 bits (four bit planes or one 4-bit plane,
/// header palette), 8 bits (palette at the end of the file, grey without one) and 24 bits
/// (three 8-bit planes), run-length encoded.

#include <string_view>

#include "core/Result.h"
#include "images/Image.h"

namespace corvina::images {

/// The picture of a PCX file's bytes, 24-bit (with the palette for palette pictures).  A file
/// that is not PCX, an unknown plane layout or a size beyond MaxDecodedPixels fails with
/// BadFormat; a truncated run-length stream keeps what was decoded (the rest is black).
core::Result<Image> DecodePcx(std::string_view bytes);

/// True when the bytes start like a PCX header.
bool LooksLikePcx(std::string_view bytes);

}  // namespace corvina::images

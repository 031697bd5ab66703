#pragma once
/// Picture files by name: the one loader the program reads and writes pictures through (the
/// optimizer, the canvas, dropped files).

#include <optional>
#include <string_view>

#include "core/Result.h"
#include "images/Gif.h"
#include "images/Image.h"

namespace corvina::images {

/// The picture of a file's bytes, chosen by the extension compared in upper case: ".JPG" is
/// read as JPEG, ".GIF" as GIF (its first frame), ".BMP" as a Windows bitmap; any other
/// extension by the content (JPEG, GIF, BMP, PCX, and TGA for ".TGA" names or files with
/// the TGA 2.0 footer).  Errors name no file.
core::Result<Image> DecodeImage(std::string_view bytes, std::string_view extension);

/// The largest picture file read: the largest picture a decoder accepts (MaxDecodedPixels) at
/// four bytes a pixel, twice over for run-length coding at its worst.  A larger file cannot
/// hold a picture the loaders accept and is refused before it is read.
inline constexpr int64_t MaxPictureFileBytes = 8 * MaxDecodedPixels;

/// A picture file's bytes: a regular file of at most MaxPictureFileBytes (a folder, device or
/// pipe is refused without waiting for it).
core::Result<std::string> ReadPictureFile(std::string_view path);

/// The picture in a file.  A missing or unreadable file gives NotFound or ReadFailed, a file
/// that cannot be decoded BadFormat or Unsupported; every error names the file.
core::Result<Image> ReadImageFile(std::string_view path);

/// The picture in a file, or nothing when the file does not exist or cannot be decoded.
std::optional<Image> LoadImageFile(std::string_view path);

/// Writes a picture (atomically): a name ending in ".GIF" (any case) as a single-frame GIF
/// with the options, any other name as a Windows bitmap.  A picture with more than 256
/// colours fails for GIF with the error IsTooManyColors recognises, and nothing is written;
/// write errors name the file.
core::Status WriteImageFile(std::string_view path, const Image& image, const GifEncodeOptions& gif = {});

}  // namespace corvina::images

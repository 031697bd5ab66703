#pragma once
/// JPEG reading and writing through libjpeg(-turbo).

#include <string>
#include <string_view>

#include "core/Result.h"
#include "images/Image.h"
#include "images/Progress.h"

namespace corvina::images {

struct JpegDecodeOptions {
  /// Block smoothing of progressive pictures while coefficients are incomplete.
  bool smoothing = false;
};

/// The picture of a JPEG file's bytes, 24-bit (grey and CMYK files converted).  Corrupt data,
/// a size beyond MaxDecodedPixels or an absurd number of progressive scans fails with
/// BadFormat; a stream that merely ends early keeps what the codec could decode.
core::Result<Image> DecodeJpeg(std::string_view bytes, const JpegDecodeOptions& options = {});

struct JpegEncodeOptions {
  int quality = 100;         ///< clamped to 10..100
  bool progressive = true;   ///< progressive scans instead of one sequential scan
  /// libjpeg's input smoothing factor 0..100 (0 = none); softens noisy scans before encoding.
  int smoothingFactor = 0;
  /// Hears how far the encoder is; when told to stop, EncodeJpeg ends with StoppedError.
  Progress progress;
};

/// The JPEG bytes of a picture (24-bit colour; the alpha of 32-bit pictures is dropped).
/// An empty picture fails with InvalidArgument.
core::Result<std::string> EncodeJpeg(const Image& image, const JpegEncodeOptions& options = {});

}  // namespace corvina::images

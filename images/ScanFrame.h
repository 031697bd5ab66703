#pragma once
/// Scanned frames as pictures: the bytes a scanner delivers (grey or colour, 1, 8 or 16 bits a
/// sample, whole or one colour per pass) turned into a 24-bit picture.

#include <cstdint>
#include <span>

#include "core/Result.h"
#include "images/Image.h"

namespace corvina::images {

enum class ScanChannel { Gray, Rgb, Red, Green, Blue };

struct ScanFrameFormat {
  ScanChannel channel = ScanChannel::Gray;
  int depth = 8;          ///< bits per sample: 1, 8 or 16 (16-bit samples in host order)
  int pixelsPerLine = 0;
  int bytesPerLine = 0;
};

/// Lines of one frame stored into `picture` (created at the frame's size when empty).  Grey
/// and RGB frames fill every channel; a single-colour pass fills its own.  1-bit samples are
/// black when set.  Incomplete last lines are dropped; a format whose line cannot hold its
/// pixels is refused.
core::Status StoreScanFrame(const ScanFrameFormat& format, std::span<const std::uint8_t> bytes, Image& picture);

}  // namespace corvina::images

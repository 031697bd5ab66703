/*
 * Checks a scanner's line format against the bytes received, then spreads the samples over the
 * blue, green and red bytes of a picture. StoreScanFrame rejects a bad format before it writes any
 * sample, and Sample reduces each value to 8 bits. The picture is the state that colour passes
 * share: the first call creates it, and later calls with it must have the same width.
 */
#include "images/ScanFrame.h"

#include <cstring>

namespace corvina::images {
namespace {

int SamplesPerPixel(ScanChannel channel) { return channel == ScanChannel::Rgb ? 3 : 1; }

// Sample i of a line at the format's depth, as 8 bits.
uint8_t Sample(const ScanFrameFormat& f, const uint8_t* line, int i) {
  // The leftmost sample is the top bit: sample 10 sits in byte 1 under the mask 0x20.
  if (f.depth == 1) return (line[i / 8] & (0x80 >> (i % 8))) ? 0 : 255;
  if (f.depth == 16) {
    uint16_t v;
    std::memcpy(&v, line + 2 * i, 2);
    return static_cast<uint8_t>(v >> 8);
  }
  return line[i];
}

}  // namespace

core::Status StoreScanFrame(const ScanFrameFormat& f, std::span<const std::uint8_t> bytes, Image& picture) {
  if (f.depth != 1 && f.depth != 8 && f.depth != 16)
    return core::Error{core::ErrorCode::Unsupported, {}, "the scanner delivers " + std::to_string(f.depth) + "-bit samples"};
  const int64_t samples = int64_t{f.pixelsPerLine} * SamplesPerPixel(f.channel);
  const int64_t needed = f.depth == 1 ? (samples + 7) / 8 : samples * (f.depth / 8);
  // Past this test bytesPerLine is at least 1, so the division below cannot be by zero.
  if (f.pixelsPerLine <= 0 || f.bytesPerLine < needed)
    return core::Error{core::ErrorCode::BadFormat, {}, "the scanner's lines do not hold its pixels"};
  const int64_t lines = static_cast<int64_t>(bytes.size()) / f.bytesPerLine;
  if (lines <= 0 || lines * f.pixelsPerLine > MaxDecodedPixels)
    return core::Error{core::ErrorCode::BadFormat, {}, "the scanner delivered no whole picture"};
  if (picture.Empty()) picture = Image::Create(f.pixelsPerLine, static_cast<int32_t>(lines), PixelFormat::Bgr24, 0xFFFFFF);
  if (picture.width != f.pixelsPerLine)
    return core::Error{core::ErrorCode::BadFormat, {}, "the colour passes of the scan differ in width"};
  // A later pass with more lines than the picture is cut; one with fewer leaves the lower rows as
  // they were.
  const int rows = static_cast<int>(std::min<int64_t>(lines, picture.height));
  for (int y = 0; y < rows; ++y) {
    const uint8_t* line = bytes.data() + static_cast<size_t>(y) * f.bytesPerLine;
    uint8_t* out = picture.Row(y);
    for (int x = 0; x < f.pixelsPerLine; ++x, out += 3) {
      switch (f.channel) {
        case ScanChannel::Gray: out[0] = out[1] = out[2] = Sample(f, line, x); break;
        case ScanChannel::Rgb:
          out[2] = Sample(f, line, 3 * x);
          out[1] = Sample(f, line, 3 * x + 1);
          out[0] = Sample(f, line, 3 * x + 2);
          break;
        case ScanChannel::Red: out[2] = Sample(f, line, x); break;
        case ScanChannel::Green: out[1] = Sample(f, line, x); break;
        case ScanChannel::Blue: out[0] = Sample(f, line, x); break;
      }
    }
  }
  return {};
}

}  // namespace corvina::images

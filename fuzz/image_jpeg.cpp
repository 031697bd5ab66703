// JPEG decoding of arbitrary bytes, then encoding what was decoded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/image_check.h"
#include "images/Jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The input's length picks the options, so the same bytes replay the same way: 6 bytes turn
  // smoothing on.
  auto image = corvina::images::DecodeJpeg(bytes, {.smoothing = size % 2 == 0});
  CheckPicture(image);
  // Pictures over 262144 pixels are not encoded, which bounds the cost of one input.
  if (image && image->width * int64_t{image->height} <= 512 * 512) {
    auto again = corvina::images::EncodeJpeg(*image, {50, size % 3 == 0, 0});
    (void)again;
  }
  return 0;
}

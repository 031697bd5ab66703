// GIF decoding of arbitrary bytes (every frame), the first frame composed on the screen and
// written again as a single frame.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/image_check.h"
#include "images/Gif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto gif = corvina::images::DecodeGif(bytes);
  if (!gif) return 0;
  if (gif->frames.empty()) std::abort();
  for (const auto& frame : gif->frames) CheckPicture(frame.image);
  const corvina::images::Image first = corvina::images::FirstFrameImage(*gif);
  CheckPicture(first);
  if (first.width * int64_t{first.height} <= 256 * 256) {
    auto again = corvina::images::EncodeGif(first, {size % 2 == 0, gif->frames.front().transparent});
    (void)again;
  }
  return 0;
}

// PCX decoding of arbitrary bytes, also through the loader's choice by content.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "images/Pcx.h"
#include "images/ImageFile.h"
#include "fuzz/image_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto image = corvina::images::DecodePcx(bytes);
  CheckPicture(image);
  auto byContent = corvina::images::DecodeImage(bytes, ".pcxx");
  CheckPicture(byContent);
  return 0;
}

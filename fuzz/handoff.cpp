// Any bytes from a peer of the single-instance socket: decoding never reads past them, and a
// message it accepts is exactly what encoding its path gives.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/HandOff.h"

using namespace corvina::shell;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const HandOffMessage m = DecodeHandOff(bytes);
  if (m.state != HandOffMessage::State::Complete) return 0;
  if (m.consumed > size || m.path.size() > kMaxHandOffPath) std::abort();
  const std::string again = EncodeHandOff(m.path);
  if (again != bytes.substr(0, m.consumed)) std::abort();
  return 0;
}

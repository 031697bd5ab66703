// Any reply of the information host: parsing never fails, the exchange keeps its limit, and
// the window's fields stay consistent whatever the bytes and however they are cut.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "util/Bulletin.h"
#include "util/InfoExchange.h"

using namespace corvina::util;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Bulletin whole = ParseBulletin(bytes);
  if (!whole.found && !(whole == Bulletin{})) std::abort();
  if (whole.fileSize != 0 && whole.fileSizeText.find(" bytes.") == std::string::npos) std::abort();

  if (size > kReplyLimit) return 0;
  // The same bytes in two pieces, cut where the first byte says: the same result.
  InfoExchange x(OwnCopy{"1.91", static_cast<int64_t>(size)});
  x.Open(InfoServer{"fuzz.test", 79, "corvina", 30});
  if (x.Connected() != "corvina\r\n") std::abort();
  const size_t cut = size ? data[0] % (size + 1) : 0;
  if (!x.Received(bytes.substr(0, cut)) || !x.Received(bytes.substr(cut))) std::abort();
  x.Closed();
  const InfoScreen& screen = x.Screen();
  if (!screen.view.verdictVisible) std::abort();
  if (screen.statusIsError == whole.found) std::abort();
  if (whole.found && screen.view.productName != whole.productName) std::abort();
  return 0;
}

// What the FTP, SFTP and FTPS clients print, read back over arbitrary text: never crashes,
// success is never claimed for a file the output did not confirm, and a login is never read
// without a connection.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "project/Publish.h"
#include "project/Transfer.h"

using namespace corvina::project;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (Protocol protocol : {Protocol::Ftp, Protocol::Sftp, Protocol::Ftps}) {
    const ClientOutcome outcome = ReadTransferLog(protocol, text);
    const bool in = outcome.connected && outcome.loggedIn;
    // Everything confirmed is success exactly when the login went through.
    if (static_cast<bool>(CheckOutcome(outcome, outcome.sent)) != in) std::abort();
    // A name nobody confirmed is never success.
    const std::string never = "\x01 never sent";
    if (std::find(outcome.sent.begin(), outcome.sent.end(), never) == outcome.sent.end() && CheckOutcome(outcome, {never}))
      std::abort();
    if (outcome.loggedIn && !outcome.connected) std::abort();
  }
  (void)SplitHost(text);
  return 0;
}

#pragma once
/// The single-instance hand-off: a second start sends the first command-line argument to the
/// running instance over a per-user local socket and ends.  The message is "VQ", the path's
/// length as 4 bytes little-endian, then the path's bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvina::shell {

/// Longest path a hand-off carries; longer messages are refused.
inline constexpr size_t kMaxHandOffPath = 16384;

/// The name of the running instance's local server: per user, and per program folder when
/// CORVINA_HOME names one (so a test run with its own home never meets a real instance).
std::string InstanceServerName(uint32_t userId, std::string_view corvinaHome);

/// The path as the running instance must see it: relative paths are taken from the sender's
/// current folder; an empty argument stays empty (the running instance only comes forward).
std::string HandOffPath(std::string_view argument, std::string_view currentFolder);

std::string EncodeHandOff(std::string_view path);

struct HandOffMessage {
  enum class State { Incomplete, Complete, Invalid };
  State state = State::Incomplete;
  std::string path;
  size_t consumed = 0;  ///< bytes of the buffer the message took
};
/// Reads a message from the bytes received so far.  Invalid: wrong magic, a path longer than
/// kMaxHandOffPath or holding a NUL byte.
HandOffMessage DecodeHandOff(std::string_view buffer);

}  // namespace corvina::shell

/*
 * Names the running instance's server and packs a path into a message that the receiver can read
 * piece by piece. DecodeHandOff keeps no state: the caller passes all bytes received so far again
 * while the result is Incomplete. Only a Complete message fills `path` and `consumed`.
 */
#include "shell/HandOff.h"

#include "core/Paths.h"

namespace corvina::shell {

namespace {
// FNV-1a: a short stable tag for a folder name.
uint32_t Fnv1a(std::string_view s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) {
    h ^= c;
    // Relies on uint32_t wrapping modulo 2 to the 32nd.
    h *= 16777619u;
  }
  return h;
}
}  // namespace

std::string InstanceServerName(uint32_t userId, std::string_view corvinaHome) {
  std::string name = "corvina-" + std::to_string(userId);
  if (!corvinaHome.empty()) name += "-" + std::to_string(Fnv1a(corvinaHome));
  return name;
}

std::string HandOffPath(std::string_view argument, std::string_view currentFolder) {
  if (argument.empty()) return {};
  return core::LocalAbsolutePath(argument, currentFolder);
}

std::string EncodeHandOff(std::string_view path) {
  std::string out = "VQ";
  const auto n = static_cast<uint32_t>(path.size());
  // Lowest byte first: a length of 300 goes out as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
  out.append(path);
  return out;
}

HandOffMessage DecodeHandOff(std::string_view buffer) {
  HandOffMessage m;
  // Each magic byte is checked as soon as it is there, so a wrong first byte is refused without
  // waiting for the six-byte header.
  if (buffer.size() >= 1 && buffer[0] != 'V') m.state = HandOffMessage::State::Invalid;
  if (buffer.size() >= 2 && buffer[1] != 'Q') m.state = HandOffMessage::State::Invalid;
  if (m.state == HandOffMessage::State::Invalid || buffer.size() < 6) return m;
  uint32_t n = 0;
  // Goes from the highest byte down; the unsigned cast stops bytes from 0x80 up from being
  // sign-extended into the length.
  for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(buffer[2 + static_cast<size_t>(i)]);
  // Checked before the wait for the path, so an oversized message is refused on its header alone.
  if (n > kMaxHandOffPath) {
    m.state = HandOffMessage::State::Invalid;
    return m;
  }
  if (buffer.size() < 6 + size_t{n}) return m;
  const std::string_view path = buffer.substr(6, n);
  if (path.find('\0') != std::string_view::npos) {
    m.state = HandOffMessage::State::Invalid;
    return m;
  }
  m.state = HandOffMessage::State::Complete;
  m.path = std::string(path);
  // A five-byte path gives 11; bytes after that are left to the caller.
  m.consumed = 6 + size_t{n};
  return m;
}

}  // namespace corvina::shell

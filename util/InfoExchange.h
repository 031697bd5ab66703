#pragma once
/// One exchange with the product information host over the finger service: the connection's
/// events come in, the window's status line and fields come out.  The socket and its timer
/// belong to the caller; this class holds every rule of what the window says.

#include <cstddef>
#include <string>
#include <string_view>

#include "util/UpdateVerdict.h"

namespace corvina::core {
class Settings;
}

namespace corvina::util {

/// Used when the "LIC Server" setting is empty.
inline constexpr const char* kDefaultInfoHost = "info.lumoraworks.com";
/// Used when the "LIC User" setting is empty: the account whose plan holds the bulletin.
inline constexpr const char* kDefaultInfoUser = "corvina";
/// A reply longer than this is cut off there; a bulletin is a few hundred bytes.
inline constexpr size_t kReplyLimit = 64 * 1024;

/// Where and how long to ask.
struct InfoServer {
  std::string host;
  int port = 79;
  std::string user;
  int timeoutSeconds = 30;  ///< the whole exchange, from opening to the end of the reply
  bool operator==(const InfoServer&) const = default;
};

/// The server as the settings name it now: host trimmed, empty values replaced by defaults.
InfoServer InfoServerFrom(const core::Settings& settings);

/// Why a connection failed, as far as the window tells them apart.
enum class SocketFailure {
  HostNotFound,  ///< the name could not be resolved
  NetworkDown,   ///< no network to reach the host on
  Refused,       ///< nobody listens on the port
  TimedOut,      ///< no connection, or no complete reply, within the time allowed
  Other,         ///< anything else: the socket's own message tells
};

inline constexpr const char* kStatusLookingUp = "Looking up lumora information host...";
inline constexpr const char* kStatusContacted = "Connect: Host contacted, waiting for reply...";
inline constexpr const char* kStatusTransferring = "Connect: Transferring data from host ...";
inline constexpr const char* kStatusDone = "Info: Done.";
inline constexpr const char* kErrorPrefix = "ERROR: ";

/// The status line and the fields.
struct InfoScreen {
  std::string status;
  bool statusIsError = false;  ///< shown in red
  InfoView view;
  bool operator==(const InfoScreen&) const = default;
};

class InfoExchange {
 public:
  enum class Phase { Idle, Connecting, Waiting, Transferring, Done, Failed };

  explicit InfoExchange(OwnCopy own);

  /// Opening the window, and Retry: a new exchange with `server` begins; the previous reply is
  /// dropped, results are hidden, labels keep their texts.
  void Open(const InfoServer& server);
  /// The connection is up: returns the request line to send (user name, CR LF).
  std::string Connected();
  /// Text has arrived.  Returns false when the reply went past kReplyLimit: the exchange has
  /// failed, and the caller drops the connection and ignores what else arrives.
  bool Received(std::string_view bytes);
  /// The connection failed; `detail` is the socket's message, used for SocketFailure::Other.
  void Failed(SocketFailure failure, std::string_view detail);
  /// The host closed the connection: the reply is read and shown.
  void Closed();

  /// No more events are expected (done or failed).
  bool Finished() const { return m_phase == Phase::Done || m_phase == Phase::Failed; }
  Phase CurrentPhase() const { return m_phase; }
  const InfoScreen& Screen() const { return m_screen; }
  const std::string& Reply() const { return m_reply; }

 private:
  void Fail(const std::string& message);

  OwnCopy m_own;
  InfoServer m_server;
  Phase m_phase = Phase::Idle;
  bool m_errorFlag = true;  ///< set on opening, cleared on connect, set again by a failure
  std::string m_reply;
  InfoScreen m_screen;
};

/// The message of a failure (without "ERROR: "), naming the host; `phase` tells a timeout
/// before the connection from one during the reply.
std::string FailureText(SocketFailure failure, const InfoServer& server, InfoExchange::Phase phase,
                        std::string_view detail);
/// The message for a reply cut off at kReplyLimit.
std::string TooLongText(const InfoServer& server);
/// The message for a reply that holds no block for this program.
std::string NoBulletinText(const InfoServer& server);

}  // namespace corvina::util

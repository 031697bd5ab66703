/*
 * Follows one request to the information host as a small state machine: Idle, Connecting, Waiting,
 * Transferring, then Done or Failed. The caller owns the socket and reports its events; each
 * accepted event moves the phase and rewrites the status line. The reply is only gathered while it
 * arrives and is parsed once, when the host closes the connection. Open must come first, and
 * calling it again starts over from any phase.
 */
#include "util/InfoExchange.h"

#include "core/Settings.h"
#include "core/Strings.h"

namespace corvina::util {

InfoServer InfoServerFrom(const core::Settings& settings) {
  InfoServer server;
  server.host = core::Trim(settings.LICServer());
  if (server.host.empty()) server.host = kDefaultInfoHost;
  server.port = settings.LICPort();
  server.user = core::Trim(settings.LICUser());
  if (server.user.empty()) server.user = kDefaultInfoUser;
  server.timeoutSeconds = settings.LICTimeout();
  return server;
}

namespace {

std::string Seconds(int n) { return std::to_string(n) + (n == 1 ? " second" : " seconds"); }

}  // namespace

std::string FailureText(SocketFailure failure, const InfoServer& server, InfoExchange::Phase phase,
                        std::string_view detail) {
  const char* host = server.host.c_str();
  switch (failure) {
    case SocketFailure::HostNotFound:
      return core::Format("The information host \"%s\" was not found. Check the network connection and the host name.",
                          host);
    case SocketFailure::NetworkDown:
      return core::Format("No network: the information host \"%s\" cannot be reached.", host);
    case SocketFailure::Refused:
      return core::Format("The information host \"%s\" refused the connection on port %d.", host, server.port);
    case SocketFailure::TimedOut:
      // The time limit covers the whole exchange, so the phase decides the wording: before the
      // connection the host never answered, afterwards it answered but did not finish.
      if (phase == InfoExchange::Phase::Idle || phase == InfoExchange::Phase::Connecting)
        return core::Format("No connection to the information host \"%s\" within %s.", host,
                            Seconds(server.timeoutSeconds).c_str());
      return core::Format("The information host \"%s\" did not finish its reply within %s.", host,
                          Seconds(server.timeoutSeconds).c_str());
    case SocketFailure::Other: break;
  }
  // Reached only for Other. The socket's own message is used when there is one.
  if (detail.empty()) return core::Format("The connection to the information host \"%s\" failed.", host);
  return std::string(detail);
}

std::string TooLongText(const InfoServer& server) {
  return core::Format("The information host \"%s\" sent more than %zu KiB; the reply was cut off there.",
                      server.host.c_str(), kReplyLimit / 1024);
}

std::string NoBulletinText(const InfoServer& server) {
  return core::Format("The reply of the information host \"%s\" holds no product information for Corvina.",
                      server.host.c_str());
}

InfoExchange::InfoExchange(OwnCopy own) : m_own(std::move(own)) { m_screen.view = InitialView(m_own); }

void InfoExchange::Open(const InfoServer& server) {
  m_server = server;
  m_phase = Phase::Connecting;
  // Stays set until Connected clears it, which lets Closed recognise a connection that never came
  // up.
  m_errorFlag = true;
  m_reply.clear();
  m_screen.status = kStatusLookingUp;
  m_screen.statusIsError = false;
  HideResults(m_screen.view);
}

std::string InfoExchange::Connected() {
  // Outside Connecting nothing changes, and the empty string means there is nothing to send.
  if (m_phase != Phase::Connecting) return {};
  m_errorFlag = false;
  m_phase = Phase::Waiting;
  m_screen.status = kStatusContacted;
  return m_server.user + "\r\n";
}

bool InfoExchange::Received(std::string_view bytes) {
  if (m_phase != Phase::Waiting && m_phase != Phase::Transferring) return false;
  if (m_phase == Phase::Waiting) {
    m_phase = Phase::Transferring;
    m_screen.status = kStatusTransferring;
  }
  // Cannot wrap below zero, because m_reply never grows past kReplyLimit. With 65,000 bytes held,
  // 536 still fit; a block of 1,000 is cut to 536 and the exchange fails.
  const size_t room = kReplyLimit - m_reply.size();
  if (bytes.size() > room) {
    m_reply.append(bytes.substr(0, room));
    Fail(TooLongText(m_server));
    return false;
  }
  m_reply.append(bytes);
  return true;
}

void InfoExchange::Failed(SocketFailure failure, std::string_view detail) {
  // The first outcome stands: a late socket error cannot replace a finished result. The message is
  // built before Fail overwrites m_phase, which FailureText needs to word a timeout.
  if (Finished()) return;
  Fail(FailureText(failure, m_server, m_phase, detail));
}

void InfoExchange::Fail(const std::string& message) {
  m_errorFlag = true;
  m_phase = Phase::Failed;
  m_screen.status = kErrorPrefix + message;
  m_screen.statusIsError = true;
  ShowErrorUnlessDecided(m_screen.view);
}

void InfoExchange::Closed() {
  // A close that follows a failure, or that comes without a connection, changes nothing.
  if (Finished() || m_phase == Phase::Idle) return;
  // Closed before Connected was called, so there is no reply to parse. The empty detail selects
  // the general failure message.
  if (m_errorFlag) {
    Fail(FailureText(SocketFailure::Other, m_server, m_phase, {}));
    return;
  }
  m_phase = Phase::Done;
  m_screen.status = kStatusDone;
  const Bulletin bulletin = ParseBulletin(m_reply);
  if (bulletin.found) {
    ShowBulletin(m_screen.view, bulletin, m_own);
  } else {
    m_screen.status = kErrorPrefix + NoBulletinText(m_server);
    m_screen.statusIsError = true;
  }
  // Also covers a bulletin that was found but gave no verdict: the error text then fills the
  // verdict while the status line still says done.
  ShowErrorUnlessDecided(m_screen.view);
}

}  // namespace corvina::util

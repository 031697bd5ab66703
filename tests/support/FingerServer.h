#pragma once
// A finger server for tests, listening on 127.0.0.1 on a free port in the test's own event loop:
// it reads one request line, then answers with a reply and closes, stays silent, or floods.

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <vector>

namespace corvina::testing {

// A finger server: reads one request line, then answers as its mode says.
class FingerServer {
 public:
  enum class Mode { Reply, Silent, Flood };

  FingerServer() {
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { Accept(); });
    if (!m_server.listen(QHostAddress::LocalHost, 0)) qFatal("cannot listen on 127.0.0.1");
  }

  void Set(Mode mode, QByteArray reply = {}, bool inPieces = false) {
    m_mode = mode;
    m_reply = std::move(reply);
    m_inPieces = inPieces;
  }
  quint16 Port() const { return m_server.serverPort(); }
  const std::vector<QByteArray>& Requests() const { return m_requests; }
  int Connections() const { return m_connections; }
  int Open() const { return m_open; }
  qint64 FloodQueued() const { return m_floodQueued; }

 private:
  void Accept() {
    while (QTcpSocket* peer = m_server.nextPendingConnection()) {
      ++m_connections;
      ++m_open;
      auto request = std::make_shared<QByteArray>();
      QObject::connect(peer, &QTcpSocket::disconnected, peer, [this, peer] {
        --m_open;
        peer->deleteLater();
      });
      QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, peer, request] {
        request->append(peer->readAll());
        if (!request->endsWith("\r\n") || request->size() > 1024) return;
        m_requests.push_back(*request);
        Answer(peer);
      });
    }
  }

  void Answer(QTcpSocket* peer) {
    switch (m_mode) {
      case Mode::Silent: return;
      case Mode::Flood: {
        // 10 MB of bulletin-like lines, as fast as the client takes them.
        const QByteArray line = "*** WHATSNEW " + QByteArray(1000, 'x') + "\r\n";
        for (qint64 sent = 0; sent < 10 * 1024 * 1024; sent += line.size()) peer->write(line);
        m_floodQueued = peer->bytesToWrite();
        peer->disconnectFromHost();
        return;
      }
      case Mode::Reply:
        if (!m_inPieces) {
          peer->write(m_reply);
          peer->disconnectFromHost();
          return;
        }
        // The second half comes later, so the client gets the text in two reads.
        peer->write(m_reply.left(m_reply.size() / 2));
        peer->flush();
        QTimer::singleShot(60, peer, [this, peer] {
          peer->write(m_reply.mid(m_reply.size() / 2));
          peer->disconnectFromHost();
        });
        return;
    }
  }

  QTcpServer m_server;
  Mode m_mode = Mode::Silent;
  QByteArray m_reply;
  bool m_inPieces = false;
  std::vector<QByteArray> m_requests;
  int m_connections = 0;
  int m_open = 0;
  qint64 m_floodQueued = 0;
};

}  // namespace corvina::testing

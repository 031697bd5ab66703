/*
 * Lets a later start pass its file to the running instance over a local socket, whose path
 * SocketPath derives from the server name for both sides. HandOff connects, writes one encoded
 * message and waits for the other side to hang up. Listen claims the path, after which
 * OnConnection ties each new socket to OnReadable, which gathers bytes until a whole message is
 * decoded and then emits FileReceived. The listening side works through Qt signals, so it needs a
 * running event loop.
 */
#include "platform/SingleInstance.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include "shell/HandOff.h"

namespace corvina::platform {

SingleInstance::SingleInstance(QString serverName, QObject* parent) : QObject(parent), m_name(std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultServerName() {
  const QByteArray home = qgetenv("CORVINA_HOME");
  return QString::fromStdString(shell::InstanceServerName(static_cast<uint32_t>(::getuid()), home.toStdString()));
}

QString SingleInstance::SocketPath(const QString& serverName) {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const QString folder = !runtime.isEmpty() && QFileInfo(runtime).isDir() ? runtime : QDir::tempPath();
  const QString path = QDir(folder).filePath(serverName);
  // A local socket's path must fit in 108 bytes.
  if (QFile::encodeName(path).size() < 100) return path;
  // HandOff and Listen both take their path from here, so they fall back to the same place for a
  // long name.
  return QDir("/tmp").filePath(serverName);
}

bool SingleInstance::HandOff(const QString& serverName, const std::string& path, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(SocketPath(serverName));
  if (!socket.waitForConnected(timeoutMs)) return false;
  const std::string message = shell::EncodeHandOff(path);
  socket.write(message.data(), static_cast<qint64>(message.size()));
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  // The running instance closes the connection once it has read the message.
  socket.waitForDisconnected(timeoutMs);
  return true;
}

bool SingleInstance::Listen(QString* error) {
  const QString path = SocketPath(m_name);
  // Listening replaces the socket file, so a live instance is looked for first; a socket
  // file nobody answers on is what a crashed run leaves.
  QLocalSocket probe;
  probe.connectToServer(path);
  if (probe.waitForConnected(500)) {
    probe.abort();
    if (error) *error = "another Corvina is running";
    return false;
  }
  QLocalServer::removeServer(path);
  m_server = new QLocalServer(this);
  // Must be set before listen(), which applies the access rights to the socket.
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_server->listen(path)) {
    if (error) *error = m_server->errorString();
    return false;
  }
  connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
  return true;
}

void SingleInstance::OnConnection() {
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadable(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Bytes that came before readyRead was connected may raise no new signal, so they are read
    // here.
    OnReadable(socket);
  }
}

void SingleInstance::OnReadable(QLocalSocket* socket) {
  if (socket->property("handOffDone").toBool()) return;
  // A message may arrive in pieces; the earlier ones wait in a property of their own socket, so
  // connections never mix.
  const QByteArray buffer = socket->property("handOff").toByteArray() + socket->readAll();
  const auto message = shell::DecodeHandOff(std::string_view(buffer.constData(), static_cast<size_t>(buffer.size())));
  switch (message.state) {
    case shell::HandOffMessage::State::Incomplete:
      socket->setProperty("handOff", buffer);
      return;
    case shell::HandOffMessage::State::Invalid:
      socket->abort();
      return;
    case shell::HandOffMessage::State::Complete:
      // Set before the signal goes out, so a later readyRead on this socket cannot deliver the
      // same file twice.
      socket->setProperty("handOffDone", true);
      socket->setProperty("handOff", QByteArray());
      socket->disconnectFromServer();
      emit FileReceived(QByteArray::fromStdString(message.path));
      return;
  }
}

}  // namespace corvina::platform

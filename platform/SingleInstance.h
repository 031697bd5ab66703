#pragma once
/// One running instance per user: the first start listens on a local socket (in the user's
/// runtime folder, readable by the user only); a later start hands its file to it and ends.

#include <QObject>
#include <QString>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace corvina::platform {

class SingleInstance final : public QObject {
  Q_OBJECT
 public:
  /// `serverName` as shell::InstanceServerName gives it; DefaultServerName() for the program.
  explicit SingleInstance(QString serverName, QObject* parent = nullptr);
  ~SingleInstance() override;

  /// The program's server name: this user, this CORVINA_HOME.
  static QString DefaultServerName();
  /// The full socket path for a name: in $XDG_RUNTIME_DIR when it exists, else the temporary
  /// folder; in /tmp when that path would be too long for a socket.
  static QString SocketPath(const QString& serverName);

  /// Sends `path` to a running instance; true when one took it.
  static bool HandOff(const QString& serverName, const std::string& path, int timeoutMs = 3000);

  /// Starts listening.  A socket left by a crashed run is replaced; false (with the reason in
  /// `error`) when another instance listens or the socket cannot be made.
  bool Listen(QString* error = nullptr);

 signals:
  /// A second start handed over this path (local 8-bit bytes; empty: just come forward).
  void FileReceived(const QByteArray& path);

 private:
  void OnConnection();
  void OnReadable(QLocalSocket* socket);

  QString m_name;
  QLocalServer* m_server = nullptr;
};

}  // namespace corvina::platform

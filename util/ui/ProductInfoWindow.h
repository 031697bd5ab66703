#pragma once
/// "Lumora Product Information Client (beta)": fetches the bulletin of the information host
/// over the finger service and shows how the running copy compares.  The window only informs;
/// nothing is downloaded or installed.  It stays usable while it waits: Close and Retry drop
/// the connection at once, and a timer ends an exchange that takes too long.

#include <QDialog>
#include <QPointer>
#include <QTcpSocket>
#include <functional>

#include "util/InfoExchange.h"

class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;
class QToolButton;

namespace corvina::core {
class Settings;
}

namespace corvina::util::ui {

class ProductInfoWindow final : public QDialog {
  Q_OBJECT
 public:
  /// The host, port, user name and time allowed are read from `settings` at each opening and
  /// Retry.
  ProductInfoWindow(const core::Settings& settings, OwnCopy own, QWidget* parent = nullptr);
  ~ProductInfoWindow() override;

  /// Opening, and Retry: drops any connection and asks the host again.
  void Retry();

  const InfoExchange& Exchange() const { return m_exchange; }

 signals:
  /// The logo was clicked: the caller shows the maker's web page.
  void LogoClicked();
  /// The exchange ended, done or failed (for the window's users and tests).
  void ExchangeFinished();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void BuildWidgets();
  void OnConnected();
  void OnReadyRead();
  void OnError(QAbstractSocket::SocketError error);
  void OnDisconnected();
  void OnTimeout();
  void DropSocket();
  void Finish();
  void Render();

  const core::Settings& m_settings;
  InfoExchange m_exchange;
  QPointer<QTcpSocket> m_socket;
  QTimer* m_timer;
  bool m_started = false;

  QLabel* m_product;
  QLabel* m_ownCopy;
  QLabel* m_latest;
  QLabel* m_lastVersion;
  QLabel* m_verdict;
  QLabel* m_title;
  QLabel* m_date;
  QTextEdit* m_news;
  QTextEdit* m_sites;
  QTextEdit* m_comments;
  QLabel* m_status;
  QPushButton* m_close;
  QPushButton* m_retry;
  QToolButton* m_logo;
};

/// Shows the window modally for the running program, whose executable gives the own size.
/// `openWebPage` runs when the logo is clicked.
void ShowProductInfo(const core::Settings& settings, QWidget* parent, std::function<void()> openWebPage);

}  // namespace corvina::util::ui

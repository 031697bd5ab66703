/*
 * Runs one request at a time against an information host and shows its progress and result. The
 * window owns the socket and the timer, while m_exchange decides what to send, judges what arrives
 * and holds the screen that Render copies into the widgets. The first show calls Retry, whose
 * socket signals lead through OnConnected and OnReadyRead to Finish; errors, a disconnect and the
 * timeout end there too. DropSocket cuts the old connection before a new one starts, so late
 * signals cannot disturb the next exchange.
 */
#include "util/ui/ProductInfoWindow.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Product.h"
#include "core/Strings.h"
#include "platform/Cp1252.h"

namespace corvina::util::ui {

namespace {

constexpr const char* kCaption = "Lumora Product Information Client (beta)";
constexpr const char* kHangNote =
    "(system may appear to hang. If no activity happens for more than 2 minutes, force application close.)";
constexpr const char* kNewsPreset = "What's new in this version?";
constexpr const char* kSitesPreset = "Where is the latest version available from ?";

// Reduces Qt's socket errors to the few kinds the exchange tells apart. Anything not listed
// becomes Other, so an error code new to Qt needs no change here.
SocketFailure FailureOf(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::HostNotFoundError: return SocketFailure::HostNotFound;
    case QAbstractSocket::ConnectionRefusedError: return SocketFailure::Refused;
    case QAbstractSocket::SocketTimeoutError: return SocketFailure::TimedOut;
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::TemporaryError: return SocketFailure::NetworkDown;
    default: return SocketFailure::Other;
  }
}

// The bulletin's lines end in CR LF; a text box wants one line end.
QString BoxText(const std::string& text) { return platform::FromCp1252(core::ReplaceAll(text, "\r\n", "\n")); }

QTextEdit* TextBox(QWidget* parent, const char* name) {
  auto* box = new QTextEdit(parent);
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setMinimumHeight(80);
  return box;
}

// A box shows its preset line in bold above the bulletin's text, which stays plain text
// whatever markup the host puts in it.
void FillBox(QTextEdit* box, const char* preset, const std::string& text, bool visible) {
  // Render refills the boxes again and again, so the old content goes first; otherwise the texts
  // would pile up.
  box->clear();
  QTextCursor cursor(box->document());
  // Null means no heading, as for the comments box.
  if (preset) {
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QString::fromLatin1(preset), bold);
    cursor.insertBlock();
  }
  // The empty format ends the bold, which would otherwise carry over from the preset line. Blank
  // lines around the bulletin's text are trimmed away.
  cursor.insertText(BoxText(text).trimmed(), QTextCharFormat());
  // Puts the caret at the top so that a long text shows from its first line.
  box->moveCursor(QTextCursor::Start);
  box->setVisible(visible);
}

// The maker's mark: a blue disc with a white "L".
QIcon LogoIcon() {
  QPixmap pixmap(96, 96);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 90, 200));
  // A disc of 88 pixels at offset 4 leaves the same margin on all sides: 4 + 88 + 4 = 96.
  p.drawEllipse(4, 4, 88, 88);
  QFont font("Arial");
  font.setPixelSize(60);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(pixmap.rect(), Qt::AlignCenter, "L");
  return QIcon(pixmap);
}

}  // namespace

// The settings are kept by reference and read again at each Retry, so they must outlive the
// window. The widget pointers have no value until BuildWidgets runs, so Render must come after it.
// No connection is made before the window is shown.
ProductInfoWindow::ProductInfoWindow(const core::Settings& settings, OwnCopy own, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_exchange(std::move(own)), m_timer(new QTimer(this)) {
  setObjectName("ProductInfoWindow");
  setWindowTitle(QString::fromLatin1(kCaption));
  setModal(true);
  m_timer->setSingleShot(true);
  connect(m_timer, &QTimer::timeout, this, &ProductInfoWindow::OnTimeout);
  BuildWidgets();
  Render();
}

// The socket is a child of the window. Cutting it off here keeps the signals of its closing from
// reaching a window that is already partly destroyed.
ProductInfoWindow::~ProductInfoWindow() { DropSocket(); }

// Creates and lays out the widgets once, without any exchange data; Render supplies the texts and
// the visibility.
void ProductInfoWindow::BuildWidgets() {
  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);  // the host's texts are never markup
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
  };
  m_product = label("ProductLabel");
  m_ownCopy = label("OwnCopyLabel");
  m_latest = label("LatestLabel");
  m_lastVersion = label("LastVersionLabel");
  m_lastVersion->setEnabled(false);
  m_verdict = label("VerdictLabel");
  m_verdict->setWordWrap(true);
  QPalette blue = m_verdict->palette();
  blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
  m_verdict->setPalette(blue);
  m_title = label("TitleLabel");
  m_title->setWordWrap(true);
  QFont titleFont = m_title->font();
  titleFont.setPointSize(titleFont.pointSize() + 6);
  titleFont.setBold(true);
  m_title->setFont(titleFont);
  m_date = label("DateLabel");
  QFont dateFont = m_date->font();
  dateFont.setItalic(true);
  m_date->setFont(dateFont);
  m_news = TextBox(this, "NewsBox");
  m_sites = TextBox(this, "SitesBox");
  m_comments = TextBox(this, "CommentsBox");
  m_status = label("StatusLine");
  m_status->setFrameShape(QFrame::StyledPanel);
  m_status->setFrameShadow(QFrame::Sunken);
  m_status->setWordWrap(true);  // a long error wraps instead of widening the window
  m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  m_logo = new QToolButton(this);
  m_logo->setObjectName("LogoButton");
  m_logo->setIcon(LogoIcon());
  m_logo->setIconSize(QSize(48, 48));
  m_logo->setText("Lumora Works");
  m_logo->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  m_logo->setAutoRaise(true);
  m_logo->setCursor(Qt::PointingHandCursor);
  m_logo->setToolTip(QString::fromLatin1(core::kUpgradeUrl));
  // A click is only passed on as a signal; opening the page is left to whoever connected to it.
  connect(m_logo, &QToolButton::clicked, this, &ProductInfoWindow::LogoClicked);

  m_close = new QPushButton("&Close", this);
  m_close->setObjectName("CloseButton");
  m_retry = new QPushButton("&Retry", this);
  m_retry->setObjectName("RetryButton");
  // Keeps Retry from becoming the button that Enter presses, so that role stays with Close.
  m_retry->setAutoDefault(false);
  m_close->setDefault(true);
  connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_retry, &QPushButton::clicked, this, &ProductInfoWindow::Retry);

  auto* fields = new QFormLayout;
  fields->addRow("Info for program :", m_product);
  fields->addRow("Your copy  :", m_ownCopy);
  fields->addRow("Latest version :", m_latest);
  auto* lastCaption = new QLabel("Last version :", this);
  lastCaption->setEnabled(false);
  fields->addRow(lastCaption, m_lastVersion);
  auto* top = new QHBoxLayout;
  top->addLayout(fields, 1);
  top->addWidget(m_logo, 0, Qt::AlignTop);

  auto* note = new QLabel(QString::fromLatin1(kHangNote), this);
  note->setObjectName("HangNote");
  note->setWordWrap(true);
  QFont noteFont = note->font();
  noteFont.setItalic(true);
  note->setFont(noteFont);

  auto* boxes = new QHBoxLayout;
  boxes->addWidget(m_news);
  boxes->addWidget(m_sites);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_status, 1);
  buttons->addWidget(m_retry);
  buttons->addWidget(m_close);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_verdict);
  layout->addWidget(m_title);
  layout->addWidget(m_date);
  // The row of two boxes and the comments box have the same stretch, so they share the extra
  // height equally when the window grows.
  layout->addLayout(boxes, 1);
  layout->addWidget(m_comments, 1);
  layout->addWidget(note);
  layout->addLayout(buttons);
  resize(600, 460);
}

void ProductInfoWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window can be shown more than once, for instance after being hidden. Only the first show
  // starts an exchange; later ones keep what is on screen.
  if (m_started) return;
  m_started = true;
  Retry();
}

// Closing in the middle of an exchange ends it silently: the socket and the timer are stopped
// without Finish, so ExchangeFinished is not emitted.
void ProductInfoWindow::done(int result) {
  DropSocket();
  m_timer->stop();
  QDialog::done(result);
}

// Starts afresh whatever state the last exchange was in. The server is read from the settings
// here, so a changed host or time limit takes effect at the next Retry.
void ProductInfoWindow::Retry() {
  DropSocket();
  const InfoServer server = InfoServerFrom(m_settings);
  m_exchange.Open(server);
  m_close->setEnabled(false);
  m_retry->setEnabled(false);
  Render();

  m_socket = new QTcpSocket(this);
  // Qt stops reading from the system once this much waits, so a flood cannot fill memory.
  m_socket->setReadBufferSize(static_cast<qint64>(kReplyLimit) + 1);
  connect(m_socket, &QTcpSocket::connected, this, &ProductInfoWindow::OnConnected);
  connect(m_socket, &QTcpSocket::readyRead, this, &ProductInfoWindow::OnReadyRead);
  connect(m_socket, &QTcpSocket::errorOccurred, this, &ProductInfoWindow::OnError);
  connect(m_socket, &QTcpSocket::disconnected, this, &ProductInfoWindow::OnDisconnected);
  // Started before connecting, so the limit covers the name lookup, the connection and the whole
  // reply. Starting a running timer restarts it, and a limit of 30 seconds becomes 30000 ms.
  m_timer->start(server.timeoutSeconds * 1000);
  m_socket->connectToHost(platform::FromCp1252(server.host), static_cast<quint16>(server.port));

  // connectToHost merely begins the connection and returns, so both buttons work again while the
  // host has yet to answer.
  m_close->setEnabled(true);
  m_retry->setEnabled(true);
}

void ProductInfoWindow::OnConnected() {
  // The exchange supplies the request; an empty one means there is nothing to send.
  const std::string request = m_exchange.Connected();
  if (m_socket && !request.empty()) m_socket->write(request.data(), static_cast<qint64>(request.size()));
  Render();
}

void ProductInfoWindow::OnReadyRead() {
  // The socket is tested on every round because DropSocket clears m_socket.
  while (m_socket && m_socket->bytesAvailable() > 0) {
    // Asks for as many bytes as the read buffer set in Retry can hold, so one call can empty a
    // full buffer.
    const QByteArray chunk = m_socket->read(static_cast<qint64>(kReplyLimit) + 1);
    // False means the exchange wants no more data, so the connection is dropped even if the host
    // is still sending.
    if (!m_exchange.Received(std::string_view(chunk.constData(), static_cast<size_t>(chunk.size())))) {
      DropSocket();
      break;
    }
  }
  Render();
  if (m_exchange.Finished()) Finish();
}

void ProductInfoWindow::OnError(QAbstractSocket::SocketError error) {
  // The host ending its reply is the normal end; "disconnected" follows.
  if (error == QAbstractSocket::RemoteHostClosedError) return;
  // The error text has to be fetched before DropSocket, which clears m_socket.
  const std::string detail = m_socket ? m_socket->errorString().toStdString() : std::string();
  m_exchange.Failed(FailureOf(error), detail);
  DropSocket();
  Finish();
}

// The host closing the connection marks the end of its reply. Remaining bytes are read first; if
// they finish the exchange, OnReadyRead has already called Finish, and returning here avoids a
// second ExchangeFinished.
void ProductInfoWindow::OnDisconnected() {
  OnReadyRead();  // what arrived with the close
  if (m_exchange.Finished()) return;
  m_exchange.Closed();
  DropSocket();
  Finish();
}

void ProductInfoWindow::OnTimeout() {
  // An exchange that has already ended keeps its result instead of turning into a timeout.
  if (m_exchange.Finished()) return;
  m_exchange.Failed(SocketFailure::TimedOut, {});
  DropSocket();
  Finish();
}

// Does nothing without a socket. The member is cleared and the signals are disconnected before
// abort, because abort can emit disconnected, which would otherwise run OnDisconnected and report
// an end to the exchange. Deletion is deferred since this is often called from a handler of the
// socket's own signals.
void ProductInfoWindow::DropSocket() {
  if (!m_socket) return;
  QTcpSocket* socket = m_socket;
  m_socket = nullptr;
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
}

// The common end of finished and failed exchanges. The screen is updated before the signal goes
// out, so listeners find the final state.
void ProductInfoWindow::Finish() {
  m_timer->stop();
  Render();
  emit ExchangeFinished();
}

// Copies the complete state of the exchange into the widgets and keeps nothing itself, so it can
// be called after any step.
void ProductInfoWindow::Render() {
  const InfoScreen& screen = m_exchange.Screen();
  const InfoView& view = screen.view;
  m_status->setText(platform::FromCp1252(screen.status));
  QPalette statusPalette = m_status->palette();
  // Black is set explicitly too, because the label would otherwise stay red after a failed attempt
  // is retried.
  statusPalette.setColor(QPalette::WindowText, screen.statusIsError ? QColor(255, 0, 0) : QColor(0, 0, 0));
  m_status->setPalette(statusPalette);
  m_product->setText(platform::FromCp1252(view.productName));
  m_ownCopy->setText(platform::FromCp1252(view.ownCopy));
  m_latest->setText(platform::FromCp1252(view.latest));
  m_lastVersion->setText(platform::FromCp1252(view.lastVersion));
  m_verdict->setText(platform::FromCp1252(view.verdict));
  m_verdict->setVisible(view.verdictVisible);
  m_title->setText(platform::FromCp1252(view.title));
  m_title->setVisible(view.titleVisible);
  m_date->setText(platform::FromCp1252(view.date));
  m_date->setVisible(view.dateVisible);
  FillBox(m_news, kNewsPreset, view.news, view.newsVisible);
  FillBox(m_sites, kSitesPreset, view.sites, view.sitesVisible);
  FillBox(m_comments, nullptr, view.comments, view.commentsVisible);
}

void ShowProductInfo(const core::Settings& settings, QWidget* parent, std::function<void()> openWebPage) {
  // The window lives on the stack and exec blocks until it closes, so the settings reference and
  // the connection below need to last no longer than this call.
  ProductInfoWindow window(settings, OwnCopyAt(QCoreApplication::applicationFilePath().toStdString()), parent);
  if (openWebPage) QObject::connect(&window, &ProductInfoWindow::LogoClicked, &window, openWebPage);
  window.exec();
}

}  // namespace corvina::util::ui

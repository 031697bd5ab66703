// The product information window against a real finger server on 127.0.0.1 that the test
// runs: each verdict, a malformed bulletin, a host that refuses, one that never answers and
// one that floods; Close, Retry and the logo with real clicks.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "tests/support/FingerServer.h"
#include "tests/support/TempDir.h"
#include "util/ui/ProductInfoWindow.h"

using namespace corvina;
using corvina::testing::FingerServer;
using util::ui::ProductInfoWindow;

namespace {

// The size given to the window as that of the user's own copy. A bulletin with 5000 matches it;
// the other sizes in the rows differ on purpose.
constexpr qint64 kOwnSize = 5000;

// Builds a full reply in which only Corvina's version and size vary. A block for another product
// with version 9.0 comes first, so a reader that takes the first VERSION it meets would give the
// wrong verdict. The leading QByteArray is needed for `+` to join plain C strings.
QByteArray Bulletin(const char* version, const char* size) {
  return QByteArray("Login: corvina                          Name: Lumora Works\r\nPlan:\r\n"
                    "*** PRODUCT\r\nRaven Paint\r\n*** VERSION\r\n9.0\r\n*** ENDPRODUCT\r\n"
                    "*** PRODUCT\r\nCorvina\r\n*** TITLE\r\nCorvina news\r\n*** DATED\r\n1 March\r\n"
                    "*** VERSION\r\n") +
         version + "\r\n*** LASTVERSION\r\n1.9\r\n*** FILESIZE\r\n" + size +
         "\r\n*** WHATSNEW\r\nTables in tables\r\nFaster preview\r\n\r\n"
         "*** SITES\r\nhttps://www.lumoraworks.com/corvina/\r\n\r\n"
         "*** COMMENTS\r\nThank you for using Corvina.\r\n\r\n*** ENDPRODUCT\r\n";
}

// Settings pointing at the test's server.
struct Fixture {
  // Members are built in the order they are declared and each needs the one before it: the store
  // lives in the directory and the settings read from the store. Destruction runs the other way
  // round.
  corvina::testing::TempDir dir;
  core::SettingsStore store{dir.File("corvina.ini")};
  core::Settings settings{store};
  FingerServer server;

  explicit Fixture(int timeoutSeconds = 10) {
    (void)store.WriteSetting("Config", "LIC Server", " 127.0.0.1 ");
    (void)store.WriteSetting("Config", "LIC Port", std::to_string(server.Port()));
    (void)store.WriteSetting("Config", "LIC Timeout", std::to_string(timeoutSeconds));
  }
};

// Never returns null: a missing part aborts the whole run through qFatal, so callers use the
// result without a check. W is QLabel unless given, and findChild matches the type as well as the
// name.
template <class W = QLabel>
W* Part(QWidget* window, const char* name) {
  auto* w = window->findChild<W*>(name);
  if (!w) qFatal("no %s", name);
  return w;
}

QString Text(QWidget* window, const char* name) { return Part(window, name)->text(); }
// isVisible() is also false while the window itself is hidden, so the answer says something about
// the part only when the window is shown.
bool Shown(QWidget* window, const char* name) { return Part<QWidget>(window, name)->isVisible(); }
bool Red(QWidget* window) {
  return Part(window, "StatusLine")->palette().color(QPalette::WindowText) == QColor(255, 0, 0);
}

// QTest would send the click to a hidden or disabled button as well, so both are checked first; a
// user could not have clicked it.
void Click(QWidget* window, const char* name) {
  auto* button = Part<QAbstractButton>(window, name);
  QVERIFY2(button->isVisible() && button->isEnabled(), name);
  QTest::mouseClick(button, Qt::LeftButton);
}

// The result of save() is not looked at, so a picture that cannot be written fails no test.
void Snap(QWidget* window, const QString& name) {
  window->grab().save(QString("/tmp/infoclient-%1.png").arg(name));
}

// Compared in full with the verdict label, so a change of wording in the window has to be made
// here too. It is expected after a failed exchange and also for a bulletin older than the user's
// copy.
const char* kError =
    "An error occured while talking to information server. Please visit website for upgrade information.";

}  // namespace

// Each test sets the server's mode before it builds the window, because the lookup begins without
// a click. Client and server share this thread's event loop, so waiting has to be done with the
// QTRY_ macros, which keep it turning. ExchangeFinished marks the end of an exchange, good or bad,
// and the labels are read after it.
class ProductInfoWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void opensWithItsCaptionAndInitialTexts();
  void verdicts_data();
  void verdicts();
  void refusedConnection();
  void hostThatNeverAnswers();
  void hostThatFloods();
  void closeWhileWaiting();
  void retryWhileWaiting();
  void logoAsksForTheWebPage();
  void ownSizeIsTheExecutables();
};

void ProductInfoWindowTest::opensWithItsCaptionAndInitialTexts() {
  Fixture f;
  // A server that accepts and stays silent holds the window in its waiting state, so the checks do
  // not race against a reply.
  f.server.Set(FingerServer::Mode::Silent);
  ProductInfoWindow window(f.settings, {"1.91", kOwnSize});
  window.show();
  QCOMPARE(window.windowTitle(), QString("Lumora Product Information Client (beta)"));
  QVERIFY(window.isModal());
  QCOMPARE(Text(&window, "ProductLabel"), QString("-not available-"));
  QCOMPARE(Text(&window, "OwnCopyLabel"), QString("1.91, file size 5000 bytes."));
  QCOMPARE(Text(&window, "LatestLabel"), QString("-not available-"));
  QVERIFY(!Part(&window, "LastVersionLabel")->isEnabled());
  QVERIFY(Text(&window, "HangNote").startsWith("(system may appear to hang."));
  // Nothing has turned the event loop since show(), so the first status can still be seen. The
  // QTRY_COMPARE below lets the connection go through and the text move on.
  QCOMPARE(Text(&window, "StatusLine"), QString("Looking up lumora information host..."));
  for (const char* hidden : {"VerdictLabel", "TitleLabel", "DateLabel", "NewsBox", "SitesBox", "CommentsBox"})
    QVERIFY2(!Shown(&window, hidden), hidden);
  QTRY_COMPARE(Text(&window, "StatusLine"), QString("Connect: Host contacted, waiting for reply..."));
  QVERIFY(!Red(&window));
  QTRY_COMPARE(f.server.Requests().size(), size_t{1});
  // The request is the product's name and a line end, as the finger protocol asks.
  QCOMPARE(f.server.Requests()[0], QByteArray("corvina\r\n"));
  QVERIFY(Part<QAbstractButton>(&window, "CloseButton")->isEnabled());
  QVERIFY(Part<QAbstractButton>(&window, "RetryButton")->isEnabled());
  Snap(&window, "waiting");
}

// The user's copy is 1.91 with 5000 bytes in every row. The same version and size is current, the
// same version with 5100 bytes is taken for a beta, and 2.0 asks for an upgrade. Status and
// verdict are separate: the status tells whether the exchange worked, the verdict what the
// bulletin means.
void ProductInfoWindowTest::verdicts_data() {
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<bool>("inPieces");
  QTest::addColumn<QString>("verdict");
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("latest");
  QTest::addColumn<bool>("bulletinShown");

  const QString done = "Info: Done.";
  QTest::newRow("current") << Bulletin("1.91", "5000") << false
                           << "Your copy seems to be of the latest version." << done << "1.91, file size 5000 bytes.."
                           << true;
  QTest::newRow("beta") << Bulletin("1.91", "5100") << false
                        << "You may be using a beta/test release. Please pick a fresh copy." << done
                        << "1.91, file size 5100 bytes.." << true;
  // The only row whose reply is sent in pieces, so the window has to put it together before it
  // reads it.
  QTest::newRow("newer") << Bulletin("2.0", "6000") << true << "A newer version is now available! Please upgrade."
                         << done << "2.0, file size 6000 bytes.." << true;
  // The exchange succeeds, so the status is "Info: Done." and not red, although the verdict is the
  // error text.
  QTest::newRow("older") << Bulletin("1.5", "4000") << false << kError << done << "1.5, file size 4000 bytes.."
                         << true;
  // Without a FILESIZE there is nothing to say: the verdict stays empty even for version 2.0, but
  // its label is shown all the same.
  QTest::newRow("no size") << QByteArray("*** PRODUCT\r\nCorvina\r\n*** VERSION\r\n2.0\r\n*** ENDPRODUCT\r\n") << false
                           << "" << done << "2.0, file size not available." << false;
  QTest::newRow("malformed") << QByteArray("Login: corvina\r\nNo Plan.\r\n\x01\xff garbage ***\r\n") << false << kError
                             << "ERROR: The reply of the information host \"127.0.0.1\" holds no product information "
                                "for Corvina."
                             << "-not available-" << false;
  // The host closes without sending a byte, which ends in the same error as a reply that cannot be
  // read.
  QTest::newRow("empty") << QByteArray() << false << kError
                         << "ERROR: The reply of the information host \"127.0.0.1\" holds no product information "
                            "for Corvina."
                         << "-not available-" << false;
  // This block has no ENDPRODUCT line, so the end of the reply must close it as well.
  // bulletinShown is false because the date and the three boxes are absent; the title is checked
  // on its own in verdicts().
  QTest::newRow("markup stays text")
      << QByteArray("*** PRODUCT\r\nCorvina\r\n*** TITLE\r\n<b>Bold?</b> <img src=\"/etc/x.png\">\r\n"
                    "*** VERSION\r\n2.0\r\n*** FILESIZE\r\n1\r\n")
      << false << "A newer version is now available! Please upgrade." << done << "2.0, file size 1 bytes.." << false;
}

void ProductInfoWindowTest::verdicts() {
  QFETCH(QByteArray, reply);
  QFETCH(bool, inPieces);
  QFETCH(QString, verdict);
  QFETCH(QString, status);
  QFETCH(QString, latest);
  QFETCH(bool, bulletinShown);
  Fixture f;
  f.server.Set(FingerServer::Mode::Reply, reply, inPieces);
  ProductInfoWindow window(f.settings, {"1.91", kOwnSize});
  // The spy is attached before show(), so an exchange that ends quickly is not missed.
  QSignalSpy finished(&window, &ProductInfoWindow::ExchangeFinished);
  window.show();
  QTRY_COMPARE(finished.count(), 1);

  QCOMPARE(Text(&window, "StatusLine"), status);
  // Red goes with the prefix "ERROR: " in both directions: errors must be red and a finished
  // exchange must not.
  QCOMPARE(Red(&window), status.startsWith("ERROR: "));
  QVERIFY(Shown(&window, "VerdictLabel"));
  QCOMPARE(Text(&window, "VerdictLabel"), verdict);
  QCOMPARE(Part(&window, "VerdictLabel")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  QCOMPARE(Text(&window, "LatestLabel"), latest);
  QCOMPARE(Text(&window, "OwnCopyLabel"), QString("1.91, file size 5000 bytes."));
  QCOMPARE(f.server.Requests().at(0), QByteArray("corvina\r\n"));
  if (bulletinShown) {
    QCOMPARE(Text(&window, "ProductLabel"), QString("Corvina"));
    QCOMPARE(Text(&window, "LastVersionLabel"), QString("1.9"));
    QCOMPARE(Text(&window, "TitleLabel"), QString("Corvina news"));
    QVERIFY(Part(&window, "TitleLabel")->font().bold());
    QCOMPARE(Text(&window, "DateLabel"), QString("1 March"));
    QVERIFY(Part(&window, "DateLabel")->font().italic());
    for (const char* box : {"NewsBox", "SitesBox", "CommentsBox"}) QVERIFY2(Shown(&window, box), box);
    // Each box opens with its own heading, then the lines of the section; the blank line that ends
    // the section in the reply is dropped. The comments box has no heading.
    QCOMPARE(Part<QTextEdit>(&window, "NewsBox")->toPlainText(),
             QString("What's new in this version?\nTables in tables\nFaster preview"));
    QCOMPARE(Part<QTextEdit>(&window, "SitesBox")->toPlainText(),
             QString("Where is the latest version available from ?\nhttps://www.lumoraworks.com/corvina/"));
    QCOMPARE(Part<QTextEdit>(&window, "CommentsBox")->toPlainText(), QString("Thank you for using Corvina."));
    QVERIFY(Part<QTextEdit>(&window, "NewsBox")->isReadOnly());
  } else {
    // TitleLabel is left out of this list because the "markup stays text" row does show a title.
    for (const char* box : {"DateLabel", "NewsBox", "SitesBox", "CommentsBox"}) QVERIFY2(!Shown(&window, box), box);
  }
  if (QByteArray(QTest::currentDataTag()) == "markup stays text") {
    QVERIFY(Shown(&window, "TitleLabel"));
    // With PlainText the tags appear as typed; rich text would swallow them and try to load the
    // image named in the reply.
    QCOMPARE(Part(&window, "TitleLabel")->textFormat(), Qt::PlainText);
    QCOMPARE(Text(&window, "TitleLabel"), QString("<b>Bold?</b> <img src=\"/etc/x.png\">"));
  }
  Snap(&window, QString(QTest::currentDataTag()).replace(' ', '-'));
}

void ProductInfoWindowTest::refusedConnection() {
  Fixture f;
  quint16 deadPort = 0;
  {
    QTcpServer probe;  // a free port with nobody listening once the probe is gone
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    deadPort = probe.serverPort();
  }
  // Replaces the port the fixture wrote, while the fixture's own server keeps listening for the
  // second half of the test.
  QVERIFY(f.store.WriteSetting("Config", "LIC Port", std::to_string(deadPort)));
  ProductInfoWindow window(f.settings, {"1.91", kOwnSize});
  QSignalSpy finished(&window, &ProductInfoWindow::ExchangeFinished);
  window.show();
  QTRY_COMPARE(finished.count(), 1);
  QCOMPARE(Text(&window, "StatusLine"),
           QString("ERROR: The information host \"127.0.0.1\" refused the connection on port %1.").arg(deadPort));
  QVERIFY(Red(&window));
  QCOMPARE(Text(&window, "VerdictLabel"), QString(kError));
  Snap(&window, "refused");

  // The site's server comes up: Retry reaches it from the same window.
  QVERIFY(f.store.WriteSetting("Config", "LIC Port", std::to_string(f.server.Port())));
  f.server.Set(FingerServer::Mode::Reply, Bulletin("2.0", "6000"));
  Click(&window, "RetryButton");
  // The same spy counts both exchanges, so the second end makes 2. Reaching the server also shows
  // that Retry reads the port from the settings again and does not keep the one used first.
  QTRY_COMPARE(finished.count(), 2);
  QCOMPARE(Text(&window, "StatusLine"), QString("Info: Done."));
  QVERIFY(!Red(&window));
  QCOMPARE(Text(&window, "VerdictLabel"), QString("A newer version is now available! Please upgrade."));
}

void ProductInfoWindowTest::hostThatNeverAnswers() {
  // One second keeps the test short and brings out the singular "1 second" in the message.
  Fixture f(1);
  f.server.Set(FingerServer::Mode::Silent);
  ProductInfoWindow window(f.settings, {"1.91", kOwnSize});
  QSignalSpy finished(&window, &ProductInfoWindow::ExchangeFinished);
  window.show();
  QTRY_COMPARE(Text(&window, "StatusLine"), QString("Connect: Host contacted, waiting for reply..."));
  QVERIFY(!Shown(&window, "VerdictLabel"));
  // Given 10 s, well beyond the timeout of one second, so a slow machine does not fail the test.
  QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
  QCOMPARE(Text(&window, "StatusLine"),
           QString("ERROR: The information host \"127.0.0.1\" did not finish its reply within 1 second."));
  QVERIFY(Red(&window));
  QCOMPARE(Text(&window, "VerdictLabel"), QString(kError));
  QTRY_COMPARE(f.server.Open(), 0);  // the client let the connection go
  Snap(&window, "timed-out");

  // The window stays usable: the host answers the next time.
  f.server.Set(FingerServer::Mode::Reply, Bulletin("1.91", "5000"));
  Click(&window, "RetryButton");
  QTRY_COMPARE(finished.count(), 2);
  QCOMPARE(Text(&window, "VerdictLabel"), QString("Your copy seems to be of the latest version."));
}

void ProductInfoWindowTest::hostThatFloods() {
  Fixture f;
  f.server.Set(FingerServer::Mode::Flood);
  ProductInfoWindow window(f.settings, {"1.91", kOwnSize});
  QSignalSpy finished(&window, &ProductInfoWindow::ExchangeFinished);
  // The event loop keeps turning while the flood comes in.
  int ticks = 0;
  QTimer ticker;
  // If reading the flood blocked the thread, this timer could not fire and `ticks` would stay 0.
  QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
  ticker.start(10);
  window.show();
  QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
  // The server had more than 1 MiB ready while the client kept exactly 64 * 1024 = 65536 bytes, so
  // the reply was cut by the client's limit and not because the data ran out.
  QVERIFY(f.server.FloodQueued() > 1024 * 1024);
  QCOMPARE(window.Exchange().Reply().size(), size_t{64 * 1024});
  QCOMPARE(Text(&window, "StatusLine"),
           QString("ERROR: The information host \"127.0.0.1\" sent more than 64 KiB; the reply was cut off there."));
  QVERIFY(Red(&window));
  QCOMPARE(Text(&window, "VerdictLabel"), QString(kError));
  QTRY_COMPARE(f.server.Open(), 0);
  QTRY_VERIFY(ticks > 0);
  Snap(&window, "flood");
  Click(&window, "CloseButton");
  QVERIFY(!window.isVisible());
  // Close counts as a rejection even after the exchange has ended.
  QCOMPARE(window.result(), int(QDialog::Rejected));
}

void ProductInfoWindowTest::closeWhileWaiting() {
  Fixture f;
  f.server.Set(FingerServer::Mode::Silent);
  ProductInfoWindow window(f.settings, {"1.91", kOwnSize});
  window.show();
  // Both waits are needed before closing: the connection has to be open on both sides, otherwise
  // finding none open afterwards would prove nothing.
  QTRY_COMPARE(f.server.Requests().size(), size_t{1});
  QTRY_COMPARE(Text(&window, "StatusLine"), QString("Connect: Host contacted, waiting for reply..."));
  Click(&window, "CloseButton");
  QVERIFY(!window.isVisible());
  QTRY_COMPARE(f.server.Open(), 0);  // closing lets the connection go at once
}

void ProductInfoWindowTest::retryWhileWaiting() {
  Fixture f;
  f.server.Set(FingerServer::Mode::Silent);
  ProductInfoWindow window(f.settings, {"1.91", kOwnSize});
  QSignalSpy finished(&window, &ProductInfoWindow::ExchangeFinished);
  window.show();
  QTRY_COMPARE(f.server.Requests().size(), size_t{1});
  // The mode changes only after the first request has arrived, so the first connection stays
  // unanswered and just the second gets the bulletin.
  f.server.Set(FingerServer::Mode::Reply, Bulletin("2.0", "6000"));
  Click(&window, "RetryButton");
  // The exchange given up by Retry must not report an end of its own; two connections were made,
  // but only one exchange finished.
  QTRY_COMPARE(finished.count(), 1);
  QCOMPARE(f.server.Connections(), 2);
  QCOMPARE(Text(&window, "VerdictLabel"), QString("A newer version is now available! Please upgrade."));
  QTRY_COMPARE(f.server.Open(), 0);
}

// The window only announces the click and stays open; what happens next is up to whoever listens
// to the signal.
void ProductInfoWindowTest::logoAsksForTheWebPage() {
  Fixture f;
  f.server.Set(FingerServer::Mode::Reply, Bulletin("2.0", "6000"));
  ProductInfoWindow window(f.settings, {"1.91", kOwnSize});
  QSignalSpy logo(&window, &ProductInfoWindow::LogoClicked);
  window.show();
  Click(&window, "LogoButton");
  QCOMPARE(logo.count(), 1);
  QVERIFY(window.isVisible());
}

void ProductInfoWindowTest::ownSizeIsTheExecutables() {
  // The modal window of the running program: the bulletin publishes this executable's size.
  Fixture f;
  const qint64 size = QFileInfo(QCoreApplication::applicationFilePath()).size();
  // Publishing this executable's real size with version 1.91 gives the "latest version" verdict
  // only if ShowProductInfo measures the same file itself.
  f.server.Set(FingerServer::Mode::Reply, Bulletin("1.91", QByteArray::number(size).constData()));
  int pages = 0;
  bool checked = false;
  // Queued before ShowProductInfo blocks, so it runs inside the modal loop, where the window can
  // be found as the active modal widget.
  QTimer::singleShot(0, [&] {
    auto* window = qobject_cast<ProductInfoWindow*>(QApplication::activeModalWidget());
    QVERIFY(window);
    QSignalSpy finished(window, &ProductInfoWindow::ExchangeFinished);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(Text(window, "OwnCopyLabel"), QString("1.91, file size %1 bytes.").arg(size));
    QCOMPARE(Text(window, "VerdictLabel"), QString("Your copy seems to be of the latest version."));
    Click(window, "LogoButton");
    // Set after the checks: one that fails returns from the lambda early and leaves this false,
    // which the test sees once the window is gone.
    checked = true;
    Click(window, "CloseButton");
  });
  // Returns only when the window is closed. The callback stands for opening the web page and must
  // run once for the single click on the logo.
  util::ui::ShowProductInfo(f.settings, nullptr, [&pages] { ++pages; });
  QVERIFY(checked);
  QCOMPARE(pages, 1);
}

QTEST_MAIN(ProductInfoWindowTest)
#include "ProductInfoWindowTest.moc"

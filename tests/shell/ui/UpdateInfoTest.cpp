// Help > "&Get Update Info..." in the running main window: the product information window
// opens modally, asks the finger server the settings name, and its logo shows the maker's web
// page in the configured browser.

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include "core/Product.h"
#include "tests/shell/ui/ServicesTestSupport.h"
#include "tests/support/FingerServer.h"
#include "util/ui/ProductInfoWindow.h"

using namespace corvina;
using namespace corvina::testing;

class UpdateInfoTest : public QObject {
  Q_OBJECT
 private slots:
  void helpMenuOpensTheWindowAndItsLogoTheMakersPage();
};

void UpdateInfoTest::helpMenuOpensTheWindowAndItsLogoTheMakersPage() {
  ServicesFixture f;
  FingerServer server;
  server.Set(FingerServer::Mode::Reply,
             "*** PRODUCT\r\nCorvina\r\n*** VERSION\r\n2.0\r\n*** FILESIZE\r\n100\r\n*** ENDPRODUCT\r\n");
  QVERIFY(f.store.WriteSetting("Config", "LIC Server", "127.0.0.1"));
  QVERIFY(f.store.WriteSetting("Config", "LIC Port", std::to_string(server.Port())));
  const std::string record = f.dir.File("browser.txt");
  (void)f.settings.SetEditor(".htm", RecordingScript(f.dir.File("browser"), record) + " %1");
  QVERIFY(f.window->Command("UpdateInfo")->isVisible());

  bool seen = false;
  // Answers the window once the menu click has opened it.
  QTimer poll;
  poll.start(20);
  connect(&poll, &QTimer::timeout, this, [&] {
    auto* window = qobject_cast<util::ui::ProductInfoWindow*>(QApplication::activeModalWidget());
    if (!window) return;
    poll.stop();
    QCOMPARE(window->windowTitle(), QString("Lumora Product Information Client (beta)"));
    QCOMPARE(window->parentWidget(), f.window.get());
    auto* verdict = window->findChild<QLabel*>("VerdictLabel");
    QTRY_VERIFY(verdict->isVisible());
    QCOMPARE(verdict->text(), QString("A newer version is now available! Please upgrade."));
    QCOMPARE(server.Requests().at(0), QByteArray("corvina\r\n"));
    ClickButton(window, "LogoButton");
    QTRY_VERIFY(core::FileExists(record));
    QVERIFY(window->isVisible());
    seen = true;
    ClickButton(window, "CloseButton");
  });
  ClickMenu(*f.window, {"&Help", "&Get Update Info..."});
  QTRY_VERIFY(seen);
  QTRY_VERIFY(!QApplication::activeModalWidget());
  const QStringList args = ReadLines(record);
  QVERIFY(!args.isEmpty());
  QCOMPARE(args.first(), QString::fromLatin1(core::kUpgradeUrl));
}

QTEST_MAIN(UpdateInfoTest)
#include "UpdateInfoTest.moc"

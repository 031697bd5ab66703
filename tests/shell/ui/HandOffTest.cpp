// The single instance: a second start of the real program hands its file to this one.

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>

#include "shell/HandOff.h"
#include "platform/SingleInstance.h"
#include "tests/shell/ui/ShellTestSupport.h"

using namespace corvina;
using namespace corvina::testing;

namespace {

// The running instance of the test: a main window listening for second starts.
struct RunningInstance : ShellFixture {
  // This has to be the default name, because the program launched by SecondStart works out by
  // itself where to look.
  platform::SingleInstance instance{platform::SingleInstance::DefaultServerName()};
  RunningInstance() {
    // If listening fails, QVERIFY leaves the constructor here, before the signal is connected, and
    // the test is marked as failed.
    QVERIFY(instance.Listen());
    QObject::connect(&instance, &platform::SingleInstance::FileReceived, window.get(),
                     [this](const QByteArray& path) { window->ReceiveHandOff(path.toStdString()); });
  }
  /// `corvina ARGS` started in the work folder, as a user would from a terminal there.
  std::unique_ptr<QProcess> SecondStart(const QStringList& args) {
    auto process = std::make_unique<QProcess>();
    process->setWorkingDirectory(QString::fromStdString(dir.File("work")));
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Returns before the child has done its work. The caller must keep the process object and wait
    // for its end.
    process->start(CORVINA_PROGRAM, args);
    return process;
  }
};

}  // namespace

// The instance under test lives in the test process, while the second start is a real child
// process, so delivery needs this process's event loop to turn. The tests cover a normal delivery,
// one that arrives under an open dialog, bytes that are no hand-off message, and a leftover at the
// socket path.
class HandOffTest : public QObject {
  Q_OBJECT
 private slots:
  void secondStartHandsItsFileToTheRunningInstance();
  void handedFileWaitsWhileADialogIsOpen();
  void foreignMessagesAreIgnored();
  void socketLeftByACrashIsReplaced();
};

void HandOffTest::secondStartHandsItsFileToTheRunningInstance() {
  RunningInstance running;
  const std::string page = running.WriteDocument("page.cvd", 3);
  auto second = running.SecondStart({"page.cvd"});  // relative to the second start's folder
  // This wait keeps events running. The receiver is in the same thread, so a blocking wait for the
  // child would keep it from reading the message.
  QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 20000);
  QCOMPARE(second->exitStatus(), QProcess::NormalExit);
  QCOMPARE(second->exitCode(), 0);
  // The load may follow the child's exit, so it is polled. The full path shows that the bare name
  // was resolved against the child's folder.
  QTRY_COMPARE(running.doc.DocumentFileName(), page);
  QCOMPARE(running.doc.AreaCount(), 3);
  QCOMPARE(running.window->windowTitle(), QString("Corvina - page.cvd"));
}

void HandOffTest::handedFileWaitsWhileADialogIsOpen() {
  RunningInstance running;
  const std::string page = running.WriteDocument("later.cvd", 2);
  // Starts as true, so a handler that did not run makes the test fail.
  bool loadedDuringDialog = true;
  running.answers.Push([&](QWidget* box) {
    auto second = running.SecondStart({QString::fromStdString(page)});
    QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 20000);
    QCOMPARE(second->exitCode(), 0);
    // The child has already ended with code 0, so the message was taken despite the dialog. These
    // 400 ms give a premature load time to show.
    QTest::qWait(400);
    loadedDuringDialog = running.doc.AreaCount() != 0;
    DialogAnswerer::Click(QMessageBox::Ok)(box);
  });
  // Tell returns once the box is answered, so the whole handler runs inside this call.
  running.prompter.Tell("A message that stays open for a while.", "Corvina", core::MessageKind::Information);
  QVERIFY(!loadedDuringDialog);
  QTRY_COMPARE(running.doc.DocumentFileName(), page);
  QCOMPARE(running.doc.AreaCount(), 2);
}

void HandOffTest::foreignMessagesAreIgnored() {
  RunningInstance running;
  QSignalSpy received(&running.instance, &platform::SingleInstance::FileReceived);
  QLocalSocket peer;
  peer.connectToServer(platform::SingleInstance::SocketPath(platform::SingleInstance::DefaultServerName()));
  QVERIFY(peer.waitForConnected(3000));
  peer.write("GET / HTTP/1.0\r\n\r\n");
  QVERIFY(peer.waitForBytesWritten(3000));
  // Once the connection is closed the instance has dealt with the bytes, which gives the zero
  // count below its meaning.
  QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
  QCOMPARE(received.count(), 0);

  QLocalSocket friendly;
  friendly.connectToServer(platform::SingleInstance::SocketPath(platform::SingleInstance::DefaultServerName()));
  QVERIFY(friendly.waitForConnected(3000));
  // A proper message on a new connection shows that the listener survived the foreign one.
  const std::string message = shell::EncodeHandOff("/no/such/file.cvd");
  friendly.write(message.data(), qint64(message.size()));
  QTRY_COMPARE(received.count(), 1);
  QCOMPARE(received[0][0].toByteArray(), QByteArray("/no/such/file.cvd"));
  QCOMPARE(running.doc.AreaCount(), 0);  // a missing file loads nothing
}

void HandOffTest::socketLeftByACrashIsReplaced() {
  TempDir dir;
  UsePrivateHome(dir);
  const QString name = platform::SingleInstance::DefaultServerName();
  const QString path = platform::SingleInstance::SocketPath(name);
  // The limit on a socket path applies to encoded bytes, not to characters.
  QVERIFY(QFile::encodeName(path).size() < 108);
  // An ordinary file occupies the path with no one answering behind it, so Listen has to take its
  // place.
  QFile stale(path);
  QVERIFY(stale.open(QIODevice::WriteOnly));
  stale.close();
  platform::SingleInstance instance(name);
  QString error;
  QVERIFY2(instance.Listen(&error), qPrintable(error));
  // Replacing leftovers must not take the path from a live instance, so a second listener is
  // refused.
  platform::SingleInstance another(name);
  QVERIFY(!another.Listen(&error));  // the first one is alive
  // The first instance still accepts a message, even one with an empty path, after the refused
  // attempt.
  QVERIFY(platform::SingleInstance::HandOff(name, ""));
}

QTEST_MAIN(HandOffTest)
#include "HandOffTest.moc"

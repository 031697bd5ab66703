#pragma once
// Helpers of the Qt tests that answer dialogs on screen.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace corvina::testing {

/// Saves a picture of `w` when CORVINA_DIALOG_SHOTS names a folder, to look at it.
inline void Shot(QWidget* w, const char* name) {
  const QByteArray folder = qgetenv("CORVINA_DIALOG_SHOTS");
  if (!folder.isEmpty()) w->grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

template <class W = QWidget>
W* Child(QWidget* parent, const char* name) {
  return parent->findChild<W*>(QString::fromLatin1(name));
}

/// Runs `act` on the next modal dialog named `name` once it is on screen; closes it should the
/// answer leave it open (a failed check), so that the test ends.
inline void WhenShown(const char* name, std::function<void(QDialog*)> act, bool* shown) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  const QString wanted = QString::fromLatin1(name);
  QObject::connect(timer, &QTimer::timeout, [timer, act, shown, wanted] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || dialog->objectName() != wanted) return;
    timer->stop();
    timer->deleteLater();
    *shown = true;
    // Keys and focus changes reach a window once it is active; the closing menu may have
    // handed the activation back to the window under it.
    QTest::qWait(20);
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    act(dialog);
    if (dialog->isVisible()) dialog->done(QDialog::Rejected);
  });
  timer->start();
}

}  // namespace corvina::testing

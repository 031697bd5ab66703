#pragma once
// Helpers of the Qt tests that answer dialogs on screen.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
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

/// A click on the named child, which must be on screen and enabled; on a check box's indicator.
inline void ClickChild(QWidget* parent, const char* name) {
  auto* w = Child(parent, name);
  QVERIFY2(w && w->isVisible() && w->isEnabled(), name);
  const bool box = qobject_cast<QCheckBox*>(w);
  QTest::mouseClick(w, Qt::LeftButton, {}, box ? QPoint(8, w->height() / 2) : w->rect().center());
}

/// A drag with the left button, through the middle point.
inline void Drag(QWidget* w, QPoint from, QPoint to) {
  auto send = [w](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

/// In the image map editor `m`: a rectangle drawn from `from` to `to` and linked to `url`
/// (leaving the link box records the area).
inline void DrawLinkedMapArea(QDialog* m, QPoint from, QPoint to, const char* url) {
  Drag(Child(m, "Editor"), from, to);
  auto* link = Child<QComboBox>(m, "LinkURL");
  QTRY_VERIFY(link->isVisible());
  link->lineEdit()->setFocus();
  QTest::keyClicks(link->lineEdit(), url);
  QTest::keyClick(link->lineEdit(), Qt::Key_Return);
  QTRY_VERIFY(!link->isVisible());
}

/// In the image map editor `m`: the map named `name`, then pasted where it was asked for.
inline void NameMapAndPaste(QDialog* m, const char* name) {
  auto* box = Child<QComboBox>(m, "MapName");
  box->lineEdit()->setFocus();
  box->lineEdit()->selectAll();
  QTest::keyClicks(box->lineEdit(), name);
  ClickChild(m, "PasteButt");
}

}  // namespace corvina::testing

#pragma once
// Answers the next modal dialog from the event loop, so a test can drive a dialog that a
// function shows with exec().

#include <QApplication>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace corvina::testing {

/// Runs `answer` on the next modal widget other than `except` once it is active.  Gives up
/// (closing nothing) after 10 s, which the test then sees as a missing answer.
inline void WhenModal(std::function<void(QWidget*)> answer, QWidget* except = nullptr) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  auto ticks = std::make_shared<int>(0);
  QPointer<QWidget> skip(except);
  QObject::connect(timer, &QTimer::timeout, [timer, answer, skip, ticks, except] {
    if (++*ticks > 1000) {
      timer->stop();
      timer->deleteLater();
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || (except && modal == skip)) return;
    timer->stop();
    timer->deleteLater();
    (void)QTest::qWaitForWindowActive(modal);
    QPointer<QWidget> answered(modal);
    answer(modal);
    // An answer that failed half-way leaves its dialog open; close it so the test goes on.
    if (answered && answered->isVisible()) {
      qWarning("the dialog was still open after its answer");
      answered->close();
    }
  });
  timer->start();
}

/// Clicks a control where a user would: a check box on its indicator, anything else in its
/// middle.
inline void ClickControl(QWidget* w) {
  if (auto* box = qobject_cast<QCheckBox*>(w)) {
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
    return;
  }
  QTest::mouseClick(w, Qt::LeftButton);
}

template <class T>
T* Child(QWidget* parent, const char* name) {
  T* child = parent->findChild<T*>(QString::fromLatin1(name));
  if (!child) qWarning("no child %s", name);
  return child;
}

}  // namespace corvina::testing

#pragma once
// Answers a context menu that a right click opens with exec(): waits for it, opens the
// submenus on the way with the Right key and clicks the last item with the mouse.

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <memory>

namespace corvina::testing {

/// Waits for the menu (or submenu) `path` leads to and clicks its last item; every item on
/// the way opens its submenu with the Right key.  `seen` receives the names of the visible
/// items of the top menu.
inline void ChooseInMenu(QStringList path, std::shared_ptr<QStringList> seen = {}) {
  auto level = std::make_shared<int>(0);
  auto expected = std::make_shared<QPointer<QMenu>>();
  auto* timer = new QTimer;
  timer->setInterval(10);
  auto ticks = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [=] {
    auto stop = [timer] {
      timer->stop();
      timer->deleteLater();
    };
    if (++*ticks > 500) return stop();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || (*level > 0 && menu != expected->data())) return;
    if (*level == 0 && seen)
      for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator()) *seen << a->objectName();
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
      if (a->objectName() == path[*level]) item = a;
    if (!item || !item->isVisible()) {
      qWarning("no visible item %s", qPrintable(path[*level]));
      stop();
      menu->close();
      return;
    }
    if (*level + 1 < path.size()) {
      menu->setActiveAction(item);
      QTest::keyClick(menu, Qt::Key_Right);
      *expected = item->menu();
      ++*level;
      return;
    }
    stop();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  });
  timer->start();
}

}  // namespace corvina::testing

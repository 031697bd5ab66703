#pragma once
// Answers the colour selector the way a user does: the colour typed into the hexadecimal
// field with real keys, then a click on "&Ok" (or "&Cancel").  Shared by every test whose
// window opens the selector.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "util/ColourMaths.h"

namespace corvina::testing {

inline void TypeColourIntoSelector(QWidget* selector, core::Color colour) {
  QVERIFY2(selector && selector->windowTitle() == "Color Selector", "the colour selector was expected");
  auto* hex = selector->findChild<QLineEdit*>("hexcolor");
  QVERIFY(hex);
  // On a loaded machine the selector may not be active yet when it is answered; keys typed
  // before it is would go elsewhere, so the answer waits for the field to have the focus.
  selector->activateWindow();
  QTest::mouseClick(hex, Qt::LeftButton);
  if (!hex->hasFocus()) hex->setFocus(Qt::MouseFocusReason);
  QTRY_VERIFY(hex->hasFocus());
  QTest::keyClick(hex, Qt::Key_A, Qt::ControlModifier);
  const QString typed = QString::fromStdString(util::HexText(colour));
  QTest::keyClicks(hex, typed);
  QTRY_COMPARE(hex->text().toUpper(), typed.toUpper());
}

inline void ClickSelectorButton(QWidget* selector, const char* name) {
  auto* button = selector->findChild<QPushButton*>(name);
  QVERIFY2(button, name);
  QTest::mouseClick(button, Qt::LeftButton);
}

/// Chooses `colour` and confirms.
inline void AnswerColourSelector(QWidget* selector, core::Color colour) {
  TypeColourIntoSelector(selector, colour);
  ClickSelectorButton(selector, "OkButt");
}

}  // namespace corvina::testing

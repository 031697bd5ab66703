#pragma once
/// The small controls the dialogs build, each with the object name that tests and the rules of
/// the dialog find it by.

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace corvina::util::ui {

/// A button that Enter does not press unless it is made the default.
inline QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

inline QCheckBox* Check(QWidget* parent, const char* name, const QString& caption, bool on = false) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  c->setChecked(on);
  return c;
}

inline QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption) {
  auto* r = new QRadioButton(caption, parent);
  r->setObjectName(name);
  return r;
}

inline QLineEdit* Edit(QWidget* parent, const char* name, const QString& text = {}) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(name);
  return e;
}

/// "Ok" (the default button, running `ok`) and "Cancel" (running `cancel`, else rejecting the
/// dialog) on a row of their own at the right of `layout`; returns the Ok button.
inline QPushButton* OkCancel(QDialog* dialog, QBoxLayout* layout, const std::function<void()>& ok,
                             const std::function<void()>& cancel = {}) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* okButton = Button(dialog, "OkButt", QStringLiteral("Ok"));
  okButton->setDefault(true);
  auto* cancelButton = Button(dialog, "CancelButt", QStringLiteral("Cancel"));
  row->addWidget(okButton);
  row->addWidget(cancelButton);
  layout->addLayout(row);
  QObject::connect(okButton, &QPushButton::clicked, dialog, ok);
  if (cancel)
    QObject::connect(cancelButton, &QPushButton::clicked, dialog, cancel);
  else
    QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
  return okButton;
}

}  // namespace corvina::util::ui

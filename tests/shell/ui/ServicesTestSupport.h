#pragma once
// What the tests of the shell services share: a main window with the services installed,
// small scripts that stand in for browsers, editors and plug-ins and record what they were
// given, and helpers to read what they wrote.

#include <sys/stat.h>

#include <QFile>
#include <QPushButton>
#include <QStringList>
#include <string>

#include "core/FileIO.h"
#include "shell/ui/ShellServices.h"
#include "tests/shell/ui/ShellTestSupport.h"

namespace corvina::testing {

/// A main window whose services are installed, as the program has it.
struct ServicesFixture : ShellFixture {
  shell::ui::ShellServices* shellServices = nullptr;
  ServicesFixture() { shellServices = shell::ui::InstallShellServices(*window, services); }
};

/// Writes an executable shell script.
inline std::string WriteScript(const std::string& path, const std::string& body) {
  (void)core::WriteFileAtomic(path, "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
  return path;
}

/// A script that writes each of its arguments on a line of `record`, then its working folder.
inline std::string RecordingScript(const std::string& path, const std::string& record) {
  return WriteScript(path, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + ".tmp'\npwd >> '" +
                               record + ".tmp'\nmv '" + record + ".tmp' '" + record + "'\n");
}

/// The lines of a text file (empty when it is missing).
inline QStringList ReadLines(const std::string& path) {
  QFile file(QString::fromLocal8Bit(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines = QString::fromLocal8Bit(file.readAll()).split('\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

/// Clicks a push button of a dialog by name, with the mouse.
inline void ClickButton(QWidget* dialog, const char* name) {
  auto* button = dialog->findChild<QAbstractButton*>(name);
  QVERIFY2(button, name);
  QVERIFY2(button->isEnabled(), name);
  QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace corvina::testing

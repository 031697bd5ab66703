#include "shell/ui/Launcher.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/Cp1252.h"

namespace corvina::shell::ui {

namespace {

// Program names and arguments are file names or words of a setting: local 8-bit text.
QString Local(const std::string& text) { return QString::fromLocal8Bit(text); }

// Fills the process from the launch; false, with the reason in `outcome`, when no program is
// named.
bool Prepare(QProcess& process, const shell::ProgramLaunch& launch, const std::string& workingFolder,
             LaunchOutcome& outcome) {
  if (launch.Program.empty()) {
    outcome.error = "No program is named.";
    return false;
  }
  process.setProgram(Local(launch.Program));
  QStringList arguments;
  for (const std::string& a : launch.Arguments) arguments << Local(a);
  process.setArguments(arguments);
  if (!workingFolder.empty()) process.setWorkingDirectory(Local(workingFolder));
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  return true;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> words;
  for (const QString& word : QProcess::splitCommand(platform::FromCp1252(commandLine)))
    words.push_back(word.toLocal8Bit().toStdString());
  return words;
}

bool IsStartableProgram(const std::string& candidate) {
  if (candidate.empty()) return false;
  const QString name = Local(candidate);
  if (!name.contains('/')) return !QStandardPaths::findExecutable(name).isEmpty();
  const QFileInfo info(name);
  return info.isFile() && info.isExecutable();
}

LaunchOutcome StartProgram(const shell::ProgramLaunch& launch, const std::string& workingFolder) {
  LaunchOutcome outcome;
  QProcess process;
  if (!Prepare(process, launch, workingFolder, outcome)) return outcome;
  outcome.started = process.startDetached();
  if (!outcome.started) outcome.error = process.errorString();
  return outcome;
}

LaunchOutcome RunProgramAndWait(const shell::ProgramLaunch& launch, const std::string& workingFolder) {
  LaunchOutcome outcome;
  QProcess process;
  if (!Prepare(process, launch, workingFolder, outcome)) return outcome;
  QEventLoop loop;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  process.start();
  if (!process.waitForStarted(10000)) {
    outcome.error = process.errorString();
    return outcome;
  }
  outcome.started = true;
  // The interface stays alive while the program runs.
  if (process.state() != QProcess::NotRunning) loop.exec();
  outcome.exitCode = process.exitCode();
  return outcome;
}

std::string LaunchFailureText(std::string_view what, const shell::ProgramLaunch& launch, const LaunchOutcome& outcome) {
  QString text = "The " + platform::FromCp1252(what) + " could not be started: \"" + Local(launch.Program) + "\"";
  for (const std::string& a : launch.Arguments) text += " \"" + Local(a) + "\"";
  text += "\r" + outcome.error;
  // A name the message cannot show in cp1252 is kept as its bytes rather than lost.
  return platform::ToCp1252(text).value_or(text.toStdString());
}

}  // namespace corvina::shell::ui

/*
 * Splits command lines, tests program names and starts programs through QProcess, handing over the
 * arguments as a list so that no shell interprets them. Both ways of starting share Prepare and
 * report through LaunchOutcome; StartProgram lets the program run on by itself, RunProgramAndWait
 * returns after its end. Text crosses into Qt as local 8-bit, except the command line, which is
 * read as code page 1252.
 */
#include "shell/Launcher.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/Cp1252.h"

namespace corvina::shell {

namespace {

// Program names and arguments are file names or words of a setting: local 8-bit text.
QString Local(const std::string& text) { return QString::fromLocal8Bit(text); }

// Fills the process from the launch; false, with the reason in `outcome`, when no program is
// named.
bool Prepare(QProcess& process, const core::ProgramLaunch& launch, const std::string& workingFolder,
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
  // Sends the program's output to this process's own output channels instead of collecting it in
  // the QProcess.
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  return true;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> words;
  // Double quotes hold a word together here, so a quoted path with blanks stays one word.
  for (const QString& word : QProcess::splitCommand(platform::FromCp1252(commandLine)))
    words.push_back(word.toLocal8Bit().toStdString());
  return words;
}

bool IsStartableProgram(const std::string& candidate) {
  if (candidate.empty()) return false;
  const QString name = Local(candidate);
  // A bare name is looked up on the search path; anything with a slash is tested as a file, a
  // relative one against the current directory.
  if (!name.contains('/')) return !QStandardPaths::findExecutable(name).isEmpty();
  const QFileInfo info(name);
  return info.isFile() && info.isExecutable();
}

LaunchOutcome StartProgram(const core::ProgramLaunch& launch, const std::string& workingFolder) {
  LaunchOutcome outcome;
  QProcess process;
  if (!Prepare(process, launch, workingFolder, outcome)) return outcome;
  // A detached program survives the destruction of `process`; its exit code is not collected.
  outcome.started = process.startDetached();
  if (!outcome.started) outcome.error = process.errorString();
  return outcome;
}

LaunchOutcome RunProgramAndWait(const core::ProgramLaunch& launch, const std::string& workingFolder) {
  LaunchOutcome outcome;
  QProcess process;
  if (!Prepare(process, launch, workingFolder, outcome)) return outcome;
  QEventLoop loop;
  // Connected before the start so that the end can't be missed. A quit sent before exec() has no
  // effect, though, so the state is checked first: a program that ended during waitForStarted
  // would otherwise leave the loop running for good.
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  process.start();
  // The ten seconds limit the start only, not the run, and this wait blocks the interface.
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

QString DescribeLaunch(const core::ProgramLaunch& launch) {
  // Quotes inside a part are not escaped, so the result is for reading, not for splitting again:
  // vi with a b.htm gives "vi" "a b.htm".
  QString text = "\"" + Local(launch.Program) + "\"";
  for (const std::string& a : launch.Arguments) text += " \"" + Local(a) + "\"";
  return text;
}

}  // namespace corvina::shell

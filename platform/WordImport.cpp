/*
 * Turns a document into RTF by running an outside converter once per call and reading the file it
 * leaves. ConvertToRtf checks the source and the program first, then starts the process with a
 * fresh temporary folder and waits in RunToEnd, where a nested event loop ends when the process
 * finishes or the timer fires. Failures come back as errors that carry the given path.
 */
#include "platform/WordImport.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace corvina::platform {

namespace {

core::Error Failure(core::ErrorCode code, std::string_view path, const QString& detail) {
  return core::MakeError(code, std::string(path), detail.toStdString());
}

// Runs the process to its end or the time limit, the event loop running meanwhile.
bool RunToEnd(QProcess& process, int timeoutMs) {
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  bool finished = false;
  // The loop is the context object, so the connection ends with it and the lambda cannot outlive
  // the locals it captures.
  QObject::connect(&process, &QProcess::finished, &loop, [&] {
    finished = true;
    loop.quit();
  });
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(timeoutMs);
  // A process that ended before the connection above was made sends no further signal; without
  // this check the loop would run until the timeout.
  if (process.state() == QProcess::NotRunning) return true;
  loop.exec();
  const bool inTime = finished;
  if (!inTime && process.state() != QProcess::NotRunning) {
    process.kill();
    // Gives the killed process up to five seconds to go before the caller removes its folder.
    process.waitForFinished(5000);
  }
  return inTime;
}

}  // namespace

std::string FindOffice() {
  for (const char* name : {"soffice", "libreoffice"}) {
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!found.isEmpty()) return found.toStdString();
  }
  return {};
}

core::Result<std::string> ConvertToRtf(std::string_view path, const WordConversion& options) {
  const QFileInfo source(QString::fromStdString(std::string(path)));
  if (!source.isFile()) return Failure(core::ErrorCode::NotFound, path, QStringLiteral("no such file"));
  const std::string program = options.Program.empty() ? FindOffice() : options.Program;
  if (program.empty()) return Failure(core::ErrorCode::Unsupported, path, QStringLiteral("LibreOffice is not installed"));
  // Declared before the process and so destroyed after it: the folder is removed once the process
  // object is gone.
  QTemporaryDir work;
  if (!work.isValid()) return Failure(core::ErrorCode::WriteFailed, path, QStringLiteral("no temporary folder"));
  const QString profile = work.filePath(QStringLiteral("profile"));
  const QString out = work.filePath(QStringLiteral("out"));
  QDir().mkpath(out);
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(QString::fromStdString(program),
                {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                 QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                 QStringLiteral("--convert-to"), QStringLiteral("rtf"), QStringLiteral("--outdir"), out,
                 source.absoluteFilePath()});
  if (!process.waitForStarted(10000))
    return Failure(core::ErrorCode::Unsupported, path, QStringLiteral("LibreOffice could not be started"));
  if (!RunToEnd(process, options.TimeoutMs))
    return Failure(core::ErrorCode::ReadFailed, path, QStringLiteral("LibreOffice took too long"));
  // Only the last extension is replaced: for report.v2.docx the result is looked for as
  // report.v2.rtf.
  QFile rtf(QDir(out).filePath(source.completeBaseName() + QStringLiteral(".rtf")));
  // RunToEnd also returns true after a crash, so the exit status is checked here.
  if (process.exitStatus() != QProcess::NormalExit || !rtf.open(QIODevice::ReadOnly)) {
    const QString said = QString::fromLocal8Bit(process.readAll()).trimmed();
    return Failure(core::ErrorCode::ReadFailed, path,
                   QStringLiteral("LibreOffice could not convert it") + (said.isEmpty() ? QString() : ": " + said));
  }
  const QByteArray bytes = rtf.readAll();
  if (bytes.isEmpty()) return Failure(core::ErrorCode::ReadFailed, path, QStringLiteral("LibreOffice wrote nothing"));
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace corvina::platform

#pragma once
// Word processor documents for tests, written by LibreOffice itself from an RTF source:
// the test writes RTF, LibreOffice saves it as .doc, .docx or .odt.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <string>

#include "platform/WordImport.h"

namespace corvina::testing {

/// `rtf` saved by LibreOffice in `folder` as `baseName`.`extension` ("doc", "docx", "odt");
/// the path, or an empty string when LibreOffice is missing or failed.
inline QString OfficeDocument(const QString& folder, const QString& baseName, const QString& extension,
                              const std::string& rtf) {
  const std::string office = platform::FindOffice();
  if (office.empty()) return {};
  const QString source = QDir(folder).filePath(baseName + ".rtf");
  QFile file(source);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(rtf.data(), static_cast<qint64>(rtf.size()));
  file.close();
  QTemporaryDir profile;
  QProcess p;
  p.start(QString::fromStdString(office),
          {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.filePath("p")).toString(), "--headless",
           "--convert-to", extension, "--outdir", folder, source});
  if (!p.waitForFinished(120000)) return {};
  QFile::remove(source);
  const QString out = QDir(folder).filePath(baseName + "." + extension);
  return QFileInfo::exists(out) ? out : QString();
}

}  // namespace corvina::testing

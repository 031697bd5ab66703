/*
 * Finds the command line that opens files of a given extension. The extension becomes a MIME type,
 * xdg-mime names the desktop entry for that type, and the entry's Exec line is rewritten with %1
 * for the file. A step that finds nothing ends the search with an empty string.
 */
#include "platform/Associations.h"

#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace corvina::platform {

std::string ExecLineToCommand(std::string_view exec) {
  std::string out;
  bool placed = false;
  for (size_t i = 0; i < exec.size(); ++i) {
    if (exec[i] != '%' || i + 1 >= exec.size()) {
      out += exec[i];
      continue;
    }
    const char code = exec[++i];
    if (code == '%') {
      out += '%';
    } else if (code == 'f' || code == 'F' || code == 'u' || code == 'U') {
      // Only the first file code gets the placeholder: "app %U --x %f" becomes "app %1 --x", its
      // trailing space trimmed below.
      if (!placed) out += "%1";
      placed = true;
    }
    // %i %c %k and the deprecated codes are dropped.
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (!placed && !out.empty()) out += " %1";
  return out;
}

std::string GetAssociatedCommand(std::string_view extension) {
  std::string ext(extension);
  if (!ext.empty() && ext[0] != '.') ext = "." + ext;
  const QMimeDatabase db;
  // Matching by extension looks at the name alone, so no such file has to exist.
  const QMimeType type = db.mimeTypeForFile("file" + QString::fromStdString(ext), QMimeDatabase::MatchExtension);
  if (!type.isValid() || type.isDefault()) return {};
  QProcess xdg;
  xdg.start("xdg-mime", {"query", "default", type.name()});
  if (!xdg.waitForFinished(5000) || xdg.exitCode() != 0) return {};
  const QString desktop = QString::fromLocal8Bit(xdg.readAllStandardOutput()).trimmed();
  if (desktop.isEmpty()) return {};
  const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktop);
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QTextStream in(&file);
  bool inEntry = false;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    // Action groups in an entry can have Exec lines of their own, so only the main group counts.
    if (line.startsWith('[')) inEntry = line == "[Desktop Entry]";
    else if (inEntry && line.startsWith("Exec=")) return ExecLineToCommand(line.mid(5).toStdString());
  }
  return {};
}

}  // namespace corvina::platform

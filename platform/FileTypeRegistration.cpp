/*
 * Brings the MIME package and the desktop entry in the user's data folder up to date. Each file is
 * compared with the text it should hold and written only when it differs, and only a write starts
 * the matching database tool. The package comes first, and a failure there returns before the
 * entry is touched.
 */
#include "platform/FileTypeRegistration.h"

#include <QProcess>
#include <QStandardPaths>

#include "core/FileIO.h"
#include "shell/FileTypes.h"
#include "core/Paths.h"
#include "core/ProgramFolder.h"
#include "core/Strings.h"

namespace corvina::platform {

namespace {

core::Error KeyError(const std::string& path) {
  return core::MakeError(core::ErrorCode::KeyCreate, {}, core::Format("Cannot create key: %s", path.c_str()));
}

// Writes `text` unless the file already holds it; true when it was written.
core::Result<bool> Refresh(const std::string& folder, std::string_view name, const std::string& text) {
  const std::string path = core::JoinPath(folder, name);
  // A file that cannot be read counts as different, so a missing one is created here.
  if (auto old = core::ReadFile(path); old && *old == text) return false;
  if (!core::CreateDirectories(folder) || !core::WriteFileAtomic(path, text)) return KeyError(path);
  return true;
}

// Started and left to run: the databases are the desktop's, nothing here waits for them.
void RunIfInstalled(const QString& tool, const QString& folder) {
  if (QStandardPaths::findExecutable(tool).isEmpty()) return;
  QProcess::startDetached(tool, {folder});
}

}  // namespace

core::Status RegisterFileTypes(const std::string& executable, const std::string& icon, const std::string& dataHomeIn) {
  const std::string dataHome = dataHomeIn.empty() ? core::XdgDataHome() : dataHomeIn;
  const std::string mime = core::JoinPath(dataHome, "mime");
  const std::string applications = core::JoinPath(dataHome, "applications");
  // The entry text is built before anything is written, so a failure here leaves both files as
  // they were.
  const auto entry = shell::DesktopEntry(executable, icon);
  if (!entry) return KeyError(core::JoinPath(applications, shell::kDesktopEntryName));

  auto package = Refresh(core::JoinPath(mime, "packages"), shell::kMimePackageName, shell::MimePackageXml());
  if (!package) return package.error();
  // Two tests on one result: !package means the write failed, while *package is false when the
  // file was already right. The tool is given the mime folder, the parent of "packages", because
  // it looks for that subfolder itself.
  if (*package) RunIfInstalled("update-mime-database", QString::fromStdString(mime));
  auto desktop = Refresh(applications, shell::kDesktopEntryName, *entry);
  if (!desktop) return desktop.error();
  if (*desktop) RunIfInstalled("update-desktop-database", QString::fromStdString(applications));
  return {};
}

}  // namespace corvina::platform

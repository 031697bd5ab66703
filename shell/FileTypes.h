#pragma once
/// The desktop's file types of Corvina: the shared-mime-info package for documents, templates
/// and projects, and the desktop entry that opens them with this program.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvina::shell {

struct FileTypeInfo {
  const char* mimeType;
  const char* extension;  ///< with its dot
  const char* comment;
};

/// ".cvd" documents, ".cvt" templates, ".cvp" projects.
const std::vector<FileTypeInfo>& CorvinaFileTypes();

/// The file name of the MIME package and of the desktop entry.
inline constexpr std::string_view kMimePackageName = "corvina.xml";
inline constexpr std::string_view kDesktopEntryName = "corvina.desktop";

/// The shared-mime-info package text.
std::string MimePackageXml();

/// One argument of an Exec line: quoted when it holds a character that needs it, with the
/// quoting rules of desktop entries ("\"", "`", "$" and "\\" escaped inside quotes, "%" doubled)
/// and then the string escaping of the file (every "\\" doubled).  Nothing for a text with a
/// line break or a control character, which an Exec line cannot hold.
std::optional<std::string> ExecArgument(std::string_view argument);

/// The desktop entry: `executable` (a name found on the PATH, or a full path) opens the files
/// of the three types through "%f"; `icon` is a name or a full path.  Nothing when either
/// cannot be written in the entry.
std::optional<std::string> DesktopEntry(std::string_view executable, std::string_view icon);

}  // namespace corvina::shell

#pragma once
/// The project file (".cvp"): a text file of CR LF lines.  Line 1 is the signature (not
/// checked on reading), line 2 the project name, line 3 the project folder; then two lines per
/// member document: its file name (no folder) and the word "OK".

#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"

namespace corvina::project {

inline constexpr std::string_view kProjectSignature = "Corvina Project File v1.4 (do not edit manually)";
inline constexpr std::string_view kDefaultProjectName = "Untitled Project";
inline constexpr std::string_view kMemberStatus = "OK";
inline constexpr std::string_view kProjectExtension = ".cvp";

/// The three header lines.
struct project_header_type {
  std::string Signature{kProjectSignature};
  std::string Name{kDefaultProjectName};
  std::string Folder;
  bool operator==(const project_header_type&) const = default;
};

/// One member line pair.
struct project_type {
  std::string FileName;
  std::string Status{kMemberStatus};
  bool operator==(const project_type&) const = default;
};

struct ProjectFile {
  project_header_type Header;
  std::vector<project_type> Members;
  bool operator==(const ProjectFile&) const = default;
};

/// Reads the text as far as it goes: missing header lines read as empty, a member line without
/// its status line still counts, empty member names are skipped.  Lines may end in CR LF, LF
/// or CR.  Never fails.
ProjectFile ParseProjectFile(std::string_view text);
/// The file text, members in order, every line ending in CR LF.
std::string SerialiseProjectFile(const ProjectFile& file);

/// Reads and parses the file.  Fails (naming the file) when it cannot be read, or when it
/// holds a NUL byte or is larger than a project file can sensibly be (it is then not a project).
core::Result<ProjectFile> ReadProjectFile(std::string_view path);
/// Writes the file atomically; a failure names the file and leaves the old one intact.
core::Status WriteProjectFile(std::string_view path, const ProjectFile& file);

}  // namespace corvina::project

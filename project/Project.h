#pragma once
/// An open project: its file, name and folder, the member documents with their titles, and the
/// changed flag; the rules of the project manager that do not need a window.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "project/ProjectFile.h"

namespace corvina::project {

/// The title shown for a document whose file cannot be opened.
inline constexpr std::string_view kFileNotAvailable = "* file not available *";

struct Member {
  std::string FileName;  ///< no folder
  std::string Title;
  bool operator==(const Member&) const = default;
};

/// A document of the project folder that is not a member, as the manager lists it.
struct NonMember {
  std::string FileName;
  std::string Title;
  std::string Entry;  ///< title cut to 30 and padded with "." to 31, " [ ", file name, " ]"
  bool operator==(const NonMember&) const = default;
};

struct Project {
  std::string FilePath;  ///< empty: not saved yet
  std::string Name{kDefaultProjectName};
  std::string Folder;    ///< ends with a separator
  std::vector<Member> Members;
  bool Changed = false;

  /// The full path of a member's (or any) file name in the project folder.
  std::string PathOf(std::string_view fileName) const;
  /// The index of the member with that file name (trimmed, case-insensitive), or -1.
  int FindMember(std::string_view fileName) const;
  bool operator==(const Project&) const = default;
};

/// The title string of a document's header (title|background), read without checking the
/// magic; nullopt-like empty result with ok()==false when the file cannot be read.
struct HeaderTitle {
  std::string Title;
  std::string BackgroundImage;
};
core::Result<HeaderTitle> ReadHeaderTitle(std::string_view documentPath);
/// The member list's title: field 1 of the header's title string, "* file not available *"
/// when the file cannot be opened.
std::string DocumentTitle(std::string_view documentPath);

/// The folder with a closing separator ("/" unless it already ends with "/" or "\").
std::string WithSeparator(std::string_view folder);

/// The project as the file describes it.  The folder of the file is used when line 3 is
/// empty, and a relative folder is taken from the project file's own folder, so a project
/// folder can be moved or copied with its project file.  Titles are read from the members.
Project ProjectFromFile(const ProjectFile& file, std::string_view projectFilePath);
ProjectFile FileFromProject(const Project& project);
/// Reads a project file.  The member list stays empty when the folder does not exist.
core::Result<Project> OpenProjectFile(std::string_view path);
/// Writes the project to its file (FilePath) and clears the changed flag.
core::Status SaveProjectFile(Project& project);

/// "Project Manager - " + file name (or "Untitled.cvp") + " [" + name + "]".
std::string ManagerCaption(const Project& project);
/// The ".cvd" files of the folder that are not members, sorted by their entries.
std::vector<NonMember> ListNonMembers(const Project& project);
/// The list entry of a non-member.
std::string NonMemberEntry(std::string_view title, std::string_view fileName);
/// The file name of an entry: from character 35 to the end without the closing " ]", trimmed.
std::string FileNameOfEntry(std::string_view entry);

/// Appends the files (titles read) that are not yet members; marks the project changed when
/// any was added.  Returns how many were added.
int AddMembers(Project& project, const std::vector<std::string>& fileNames);
/// Removes the members at the given indices (the files stay).
void RemoveMembers(Project& project, std::vector<int> indices);

/// True when saving `documentPath` should offer to add it: the document lies in the project
/// folder and is not a member.
bool OffersToAdd(const Project& project, std::string_view documentPath);

/// The members that "Update" regenerates: the document exists and its page is missing or
/// older than the document.
std::vector<int> MembersToUpdate(const Project& project);

/// Where "Copy" puts a file: its name in the project folder.
std::string CopyTarget(const Project& project, std::string_view source);
/// Copies the file into the project folder (atomically; the target is replaced).
core::Result<std::string> CopyIntoProject(const Project& project, std::string_view source);

/// Deletes the member documents (the project keeps its list).  The first failure ends it.
core::Status DeleteMemberFiles(const Project& project);
/// Deletes the named files of the project folder.
core::Status DeleteFiles(const Project& project, const std::vector<std::string>& fileNames);

/// The project file a new project proposes: its name + ".cvp".
std::string ProposedProjectFileName(const Project& project);

}  // namespace corvina::project

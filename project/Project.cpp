/*
 * Turns a parsed project file into a Project and back, and works out which documents belong to it,
 * which could join and which need new pages. Opening runs from ReadProjectFile to ProjectFromFile,
 * which settles the folder first because titles are then read through PathOf. Listing, adding and
 * the offer on saving all ask FindMember, so they share one idea of membership. AddMembers and
 * RemoveMembers set Changed; SaveProjectFile clears it.
 */
#include "project/Project.h"

#include <algorithm>
#include <filesystem>

#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Strings.h"

namespace corvina::project {

namespace fs = std::filesystem;

std::string WithSeparator(std::string_view folder) {
  std::string f(folder);
  // An empty folder comes back as "/", the root, which is why ProjectFromFile fills in an empty
  // one before it calls this.
  if (f.empty() || !core::IsPathSeparator(f.back())) f += '/';
  return f;
}

std::string Project::PathOf(std::string_view fileName) const { return core::JoinPath(Folder, fileName); }

int Project::FindMember(std::string_view fileName) const {
  const std::string wanted = core::Trim(fileName);
  for (size_t i = 0; i < Members.size(); ++i)
    if (core::EqualsIgnoreCase(core::Trim(Members[i].FileName), wanted)) return static_cast<int>(i);
  // The scan returns the first match, so with duplicate names in a project file the lowest index
  // wins.
  return -1;
}

core::Result<HeaderTitle> ReadHeaderTitle(std::string_view documentPath) {
  auto bytes = core::ReadFile(documentPath);
  if (!bytes) return bytes.error();
  // The title string is a short string at offset 4: a length byte and up to 80 characters.
  if (bytes->size() < 5) return HeaderTitle{};
  // Two limits apply: a length byte of 200 is cut to 80, and in a file of 25 bytes those 80 shrink
  // to the 20 that follow offset 5. The size check above keeps substr(5) within its valid range.
  const size_t length = std::min<size_t>(static_cast<unsigned char>((*bytes)[4]), 80);
  const std::string titleString = bytes->substr(5, std::min(length, bytes->size() - 5));
  return HeaderTitle{core::BarField(titleString, 1), core::BarField(titleString, 2)};
}

std::string DocumentTitle(std::string_view documentPath) {
  auto header = ReadHeaderTitle(documentPath);
  // A file that opens but is shorter than 5 bytes gives an empty title, not the "not available"
  // text.
  return header ? header->Title : std::string(kFileNotAvailable);
}

Project ProjectFromFile(const ProjectFile& file, std::string_view projectFilePath) {
  Project project;
  project.FilePath = std::string(projectFilePath);
  project.Name = file.Header.Name;
  const std::string own = core::ExtractFilePath(core::ExpandFileName(projectFilePath, core::CurrentFolder()));
  std::string folder = core::Trim(file.Header.Folder);
  if (folder.empty()) folder = own;
  // With the project file in "/work/site/", a folder line of "pages" becomes "/work/site/pages/".
  project.Folder = WithSeparator(core::ExpandFileName(folder, own));
  if (!core::DirectoryExists(project.Folder)) return project;
  for (const auto& m : file.Members) project.Members.push_back({m.FileName, DocumentTitle(project.PathOf(m.FileName))});
  return project;
}

ProjectFile FileFromProject(const Project& project) {
  // The signature is left at its default, so the one read from an older file is not carried over.
  ProjectFile file;
  file.Header.Name = project.Name;
  file.Header.Folder = WithSeparator(project.Folder);
  for (const auto& m : project.Members) file.Members.push_back({m.FileName, std::string(kMemberStatus)});
  return file;
}

core::Result<Project> OpenProjectFile(std::string_view path) {
  auto file = ReadProjectFile(path);
  if (!file) return file.error();
  return ProjectFromFile(*file, path);
}

core::Status SaveProjectFile(Project& project) {
  if (project.FilePath.empty())
    return core::MakeError(core::ErrorCode::InvalidArgument, {}, "the project has no file name");
  // A failed write returns before the flag is cleared, so the project still counts as changed.
  if (auto r = WriteProjectFile(project.FilePath, FileFromProject(project)); !r) return r;
  project.Changed = false;
  return {};
}

std::string ManagerCaption(const Project& project) {
  const std::string file = project.FilePath.empty() ? "Untitled.cvp" : core::ExtractFileName(project.FilePath);
  return "Project Manager - " + file + " [" + project.Name + "]";
}

std::string NonMemberEntry(std::string_view title, std::string_view fileName) {
  // Cutting to 30 before padding to 31 leaves at least one dot: "Home" gets 27. With " [ " the
  // file name then starts at offset 34, which FileNameOfEntry relies on; change both together.
  std::string shown(title.substr(0, std::min<size_t>(title.size(), 30)));
  shown.resize(31, '.');
  return shown + " [ " + std::string(fileName) + " ]";
}

std::string FileNameOfEntry(std::string_view entry) {
  if (entry.size() <= 34) return {};
  std::string_view name = entry.substr(34);
  if (core::EndsWith(name, " ]")) name.remove_suffix(2);
  return core::Trim(name);
}

std::vector<NonMember> ListNonMembers(const Project& project) {
  std::vector<NonMember> list;
  std::error_code ec;
  for (fs::directory_iterator it(project.Folder, ec), end; !ec && it != end; it.increment(ec)) {
    // An error here skips just this entry, because increment resets ec before the loop condition
    // reads it.
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    // Members are ruled out before DocumentTitle, so their files are not opened.
    if (!core::EqualsIgnoreCase(core::ExtractFileExt(name), ".cvd") || project.FindMember(name) >= 0) continue;
    const std::string title = DocumentTitle(project.PathOf(name));
    list.push_back({name, title, NonMemberEntry(title, name)});
  }
  // Entries begin with the title, so equal titles fall into file name order.
  std::sort(list.begin(), list.end(), [](const NonMember& a, const NonMember& b) { return a.Entry < b.Entry; });
  return list;
}

int AddMembers(Project& project, const std::vector<std::string>& fileNames) {
  int added = 0;
  for (const auto& raw : fileNames) {
    const std::string name = core::Trim(raw);
    // Names added earlier in this loop are found too, so a name given twice is added once.
    if (name.empty() || project.FindMember(name) >= 0) continue;
    project.Members.push_back({name, DocumentTitle(project.PathOf(name))});
    ++added;
  }
  if (added > 0) project.Changed = true;
  return added;
}

void RemoveMembers(Project& project, std::vector<int> indices) {
  // Sorting through reverse iterators puts the highest index first, so an erase never shifts a
  // member still to be removed. {1, 3, 3} becomes 3, 1; without unique the second 3 would remove
  // the next member.
  std::sort(indices.rbegin(), indices.rend());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  for (const int i : indices) {
    if (i < 0 || i >= static_cast<int>(project.Members.size())) continue;
    project.Members.erase(project.Members.begin() + i);
    project.Changed = true;
  }
}

bool OffersToAdd(const Project& project, std::string_view documentPath) {
  if (project.Folder.empty() || documentPath.empty()) return false;
  const std::string path = core::ExpandFileName(core::Trim(documentPath), core::CurrentFolder());
  // Both sides get a closing separator, so its presence in one cannot make them differ. A document
  // in a subfolder does not match.
  if (WithSeparator(core::ExtractFileDir(path)) != WithSeparator(core::ExpandFileName(project.Folder, "/"))) return false;
  return project.FindMember(core::ExtractFileName(path)) < 0;
}

std::vector<int> MembersToUpdate(const Project& project) {
  std::vector<int> due;
  for (size_t i = 0; i < project.Members.size(); ++i) {
    const std::string doc = project.PathOf(project.Members[i].FileName);
    std::error_code ec;
    const auto docTime = fs::last_write_time(doc, ec);
    if (ec) continue;
    const auto pageTime = fs::last_write_time(core::GeneratedPageName(doc), ec);
    // A missing page sets ec and counts as due; equal times do not.
    if (ec || pageTime < docTime) due.push_back(static_cast<int>(i));
  }
  return due;
}

std::string CopyTarget(const Project& project, std::string_view source) {
  return project.PathOf(core::ExtractFileName(source));
}

core::Result<std::string> CopyIntoProject(const Project& project, std::string_view source) {
  const std::string target = CopyTarget(project, source);
  if (core::ExpandFileName(source, core::CurrentFolder()) == core::ExpandFileName(target, core::CurrentFolder()))
    return core::MakeError(core::ErrorCode::InvalidArgument, target, "the file is already in the project folder");
  auto bytes = core::ReadFile(source);
  if (!bytes) return bytes.error();
  // The source is completely read by now, so a failed read leaves an existing target untouched.
  if (auto r = core::WriteFileAtomic(target, *bytes); !r) return r.error();
  return target;
}

core::Status DeleteFiles(const Project& project, const std::vector<std::string>& fileNames) {
  // Files removed before a failure stay removed.
  for (const auto& name : fileNames)
    if (auto r = core::RemoveFile(project.PathOf(name)); !r) return r;
  return {};
}

core::Status DeleteMemberFiles(const Project& project) {
  std::vector<std::string> names;
  for (const auto& m : project.Members) names.push_back(m.FileName);
  return DeleteFiles(project, names);
}

std::string ProposedProjectFileName(const Project& project) { return project.Name + std::string(kProjectExtension); }

}  // namespace corvina::project

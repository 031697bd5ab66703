/*
 * Takes paths apart, joins them and rewrites them as absolute or relative ones, working on the
 * text alone without asking the file system. The Extract functions share one search for the last
 * separator, so a folder and its file name always add up to the original path. Normalise does the
 * work for both absolute forms, and MakeRelativePath compares its results folder by folder,
 * relying on folders that end with their separator.
 */
#include "core/Paths.h"

#include <vector>

#include "core/Strings.h"

namespace corvina::core {

bool IsUrl(std::string_view text) {
  const size_t colon = text.find(':');
  return colon != std::string_view::npos && colon >= 2;  // position 3 or later, 1-based
}

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

// Index of the last separator, or npos. The colon of a drive counts as one, so "C:a.gif" splits
// into "C:" and "a.gif".
static size_t LastSeparator(std::string_view path) {
  for (size_t i = path.size(); i > 0; --i)
    if (IsPathSeparator(path[i - 1]) || (i == 2 && path[1] == ':')) return i - 1;
  return std::string_view::npos;
}

std::string ExtractFileName(std::string_view path) {
  const size_t sep = LastSeparator(path);
  return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

std::string ExtractFilePath(std::string_view path) {
  const size_t sep = LastSeparator(path);
  return sep == std::string_view::npos ? std::string() : std::string(path.substr(0, sep + 1));
}

std::string ExtractFileDir(std::string_view path) {
  std::string folder = ExtractFilePath(path);
  if (folder.size() > 1) folder.pop_back();
  return folder;
}

std::string ExtractFileExt(std::string_view path) {
  const std::string name = ExtractFileName(path);
  // The dot is looked for in the name alone: "/a.b/c" has no extension.
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
  const std::string folder = ExtractFilePath(path);
  std::string name = ExtractFileName(path);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return folder + name + std::string(ext);
}

std::string BaseNameToFirstDot(std::string_view path) {
  std::string name = ExtractFileName(path);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

std::string GeneratedPageName(std::string_view documentFileName) {
  if (documentFileName.empty()) return {};
  std::string name = ExtractFileName(documentFileName);
  // A leading dot starts a hidden name, not an extension.
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return ExtractFilePath(documentFileName) + name + ".htm";
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string out(folder);
  while (!out.empty() && out.back() == '/' && out.size() > 1) out.pop_back();
  // The root already ends with its slash; adding another would give "//name".
  if (out != "/") out += '/';
  size_t i = 0;
  while (i < name.size() && name[i] == '/') ++i;
  out.append(name.substr(i));
  return out;
}

static bool IsWindowsPath(std::string_view p) { return p.size() >= 2 && p[1] == ':'; }

namespace {

// Whether a back slash splits folders or is kept as part of a name.
enum class BackSlash { Separates, IsACharacter };

// "." and ".." resolved and repeated separators dropped, in an absolute path.
std::string Normalise(const std::string& full, BackSlash backSlash) {
  const auto separates = [&](char c) { return c == '/' || (backSlash == BackSlash::Separates && c == '\\'); };
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= full.size()) {
    size_t j = i;
    while (j < full.size() && !separates(full[j])) ++j;
    std::string part = full.substr(i, j - i);
    if (part.empty() || part == ".") {
      // skip
    } else if (part == "..") {
      // At the root there is nothing left to drop, so "/../a" becomes "/a".
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.push_back(std::move(part));
    }
    i = j + 1;
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  if (out.empty()) out = "/";
  // A closing separator is kept, because ExtractFilePath would otherwise take the last folder for
  // a file name: "/a/./b/../c/" becomes "/a/c/".
  if (full.size() > 1 && separates(full.back()) && out != "/") out += '/';
  return out;
}

std::string Absolute(std::string_view path, std::string_view currentFolder) {
  if (!path.empty() && path[0] == '/') return std::string(path);
  return JoinPath(currentFolder.empty() ? "/" : currentFolder, path);
}

}  // namespace

std::string LocalAbsolutePath(std::string_view path, std::string_view currentFolder) {
  // An empty path stays empty here, whereas ExpandFileName turns it into the current folder.
  if (path.empty()) return {};
  return Normalise(Absolute(path, currentFolder), BackSlash::IsACharacter);
}

std::string ExpandFileName(std::string_view path, std::string_view currentFolder) {
  if (IsWindowsPath(path)) return std::string(path);  // foreign: keep as written
  // Documents written on Windows name their pictures ".\IMG\a.gif": both separators count.
  return Normalise(Absolute(path, currentFolder), BackSlash::Separates);
}

// For a document "/site/docs/a.cvd" and a file "/site/img/b.gif", the folders agree up to the
// slash after "site". One document folder remains to climb, which gives "../", then "img/" and
// "b.gif" follow, and the result is "./../img/b.gif".
std::string MakeRelativePath(std::string_view path, std::string_view documentPath,
                             std::string_view currentFolder) {
  if (IsUrl(path)) return std::string(path);
  // The added "/" makes the current folder end like the result of ExtractFilePath, which the
  // comparisons below depend on.
  const std::string docFolder =
      documentPath.empty() ? ExpandFileName(std::string(currentFolder) + "/", currentFolder)
                           : ExtractFilePath(ExpandFileName(documentPath, currentFolder));
  const std::string expanded = ExpandFileName(path, currentFolder);
  const std::string fileFolder = ExtractFilePath(expanded);
  const std::string fileName = ExtractFileName(expanded);
  // The first character tells roots apart, a drive letter or "/"; no relative path leads from one
  // to another. The empty checks must come first, as they guard the indexing.
  if (docFolder.empty() || fileFolder.empty() || docFolder[0] != fileFolder[0]) return std::string(path);
  if (docFolder == fileFolder) return fileName;
  // The last separator up to which both folders agree.
  size_t common = 0;
  const size_t limit = std::min(docFolder.size(), fileFolder.size());
  // Only separators move the mark, so "/site/doc1/" and "/site/doc2/" share "/site/" and not
  // "/site/doc".
  for (size_t i = 0; i < limit && docFolder[i] == fileFolder[i]; ++i)
    if (IsPathSeparator(docFolder[i])) common = i;
  std::string result;
  // Each separator left in the document's folder is one level to climb.
  for (size_t i = common + 1; i < docFolder.size(); ++i)
    if (IsPathSeparator(docFolder[i])) result += "../";
  result += fileFolder.substr(common + 1);
  result += fileName;
  if (!(result.size() >= 2 && result[1] == ':') && !(result[0] == '/' || result[0] == '\\')) result = "./" + result;
  return result;
}

std::string LocalPathToFileUrl(std::string_view path) {
  if (!path.empty() && path[0] == '/') return "file://" + std::string(path);
  return std::string(path);
}

}  // namespace corvina::core

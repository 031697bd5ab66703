#pragma once
/// Path and URL helpers.  Paths are POSIX with "/"; paths written on Windows (back slashes,
/// "C:") are still taken apart and compared.  Names compare case-sensitively, as the file
/// system does here.

#include <string>
#include <string_view>

namespace corvina::core {

/// True when the first ':' stands at position 3 or later ("mailto:x", "http://"), so a
/// drive letter ("C:\x") is not a URL.
bool IsUrl(std::string_view text);

bool IsPathSeparator(char c);
/// Everything after the last separator.
std::string ExtractFileName(std::string_view path);
/// Everything up to and including the last separator ("" when there is none).
std::string ExtractFilePath(std::string_view path);
/// ExtractFilePath without its closing separator, except for the root ("/a/b" -> "/a",
/// "/b" -> "/", "b" -> "").
std::string ExtractFileDir(std::string_view path);
/// The extension with its dot ("" when the name has none).
std::string ExtractFileExt(std::string_view path);
/// The path with its extension replaced (ext includes the dot, may be empty).
std::string ChangeFileExt(std::string_view path, std::string_view ext);
/// The file name up to its first "." ("page.old.cvd" -> "page").
std::string BaseNameToFirstDot(std::string_view path);
/// The page Generate writes for a document and Preview, Edit HTML and projects open: the
/// document's path with its extension (after the last ".") replaced by ".htm"
/// ("/a/my.page.cvd" -> "/a/my.page.htm", "/a/.hidden.cvd" -> "/a/.hidden.htm"; "" for an
/// untitled one).  Documents that differ before their extension never share a page.
std::string GeneratedPageName(std::string_view documentFileName);
/// Joins a folder and a name with exactly one "/".
std::string JoinPath(std::string_view folder, std::string_view name);

/// An absolute, lexically normalised path ("." and ".." resolved, no repeated "/");
/// a relative path is taken from `currentFolder`.
std::string ExpandFileName(std::string_view path, std::string_view currentFolder);
/// A path given on this system (the command line, a file dialog) as an absolute, lexically
/// normalised one: only "/" separates folders, so a back slash is an ordinary character of a
/// name here.  A relative path is taken from `currentFolder`.
std::string LocalAbsolutePath(std::string_view path, std::string_view currentFolder);

/// The path of `path` relative to the folder of `documentPath` (the current folder for an
/// untitled document): a URL is returned as it is; a path on another drive as it is; a file
/// in the document's folder as its bare name; otherwise "../" for each folder to climb, the
/// rest of the file's folder and the file name, with "./" in front when the result does not
/// start with "/".
std::string MakeRelativePath(std::string_view path, std::string_view documentPath,
                             std::string_view currentFolder);

/// A local absolute path written into a page: "file://" + the path; others unchanged.
std::string LocalPathToFileUrl(std::string_view path);

}  // namespace corvina::core

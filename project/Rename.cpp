/*
 * Renames a file in the project folder or switches page extensions, and rewrites the links of the
 * selected documents to match. RenameWithReferences checks the names, then has RewriteDocument
 * prepare the new bytes of each selected document; that passes the links through RewriteLink and
 * gathers the pages they name. Only then does a Journal touch the disk: file renames, document
 * rewrites, page extension changes. Leaving before Commit makes its destructor undo the steps, and
 * the member list changes only after the commit.
 */
#include "project/Rename.h"

#include <algorithm>
#include <set>

#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Strings.h"
#include "project/Structure.h"

namespace corvina::project {

namespace {

// Counts the whole link text, all its fields together; exactly 255 bytes still passes.
constexpr size_t kMaxLinkText = 255;

// A link's page name for a document name: ".cvd" becomes ".htm".
std::string PageNameFor(std::string_view fileName) {
  const std::string name = core::ExtractFileName(fileName);
  if (core::EqualsIgnoreCase(core::ExtractFileExt(name), ".cvd")) return core::ChangeFileExt(name, ".htm");
  return name;
}

// The name change comes first and the extension change works on its result. With index.cvd renamed
// to home.cvd and HtmToHtml, "docs/index.htm" becomes "docs/home.htm", which is reported in
// pageToRename, and then "docs/home.html". That fits the disk order, where the page already has
// its new name when its extension changes.
std::string ChangeUrlPath(const std::string& path, const RenameRequest& request, std::string& pageToRename) {
  std::string result = path;
  if (request.renameFile) {
    const std::string name = core::ExtractFileName(result);
    if (!name.empty() && core::EqualsIgnoreCase(name, PageNameFor(request.oldName)))
      result = core::ExtractFilePath(result) + PageNameFor(request.newName);
  }
  const std::string ext = core::ExtractFileExt(result);
  if (request.extension == ExtensionChange::HtmToHtml && core::EqualsIgnoreCase(ext, ".htm")) {
    pageToRename = result;
    result = core::ChangeFileExt(result, ".html");
  } else if (request.extension == ExtensionChange::HtmlToHtm && core::EqualsIgnoreCase(ext, ".html")) {
    pageToRename = result;
    result = core::ChangeFileExt(result, ".htm");
  }
  return result;
}

// Both helpers treat None like HtmlToHtm, so they may be used only once an extension change is
// known to be wanted.
std::string NewPageExtension(ExtensionChange change) { return change == ExtensionChange::HtmToHtml ? ".html" : ".htm"; }
std::string OldPageExtension(ExtensionChange change) { return change == ExtensionChange::HtmToHtml ? ".htm" : ".html"; }

// The operations carried out, in order, so that a failure can undo them.
class Journal {
 public:
  ~Journal() {
    if (!m_committed) Undo();
  }
  // A step is recorded only after it succeeded, so Undo never reverses something that did not
  // happen.
  core::Status Rename(const std::string& from, const std::string& to) {
    if (auto r = core::RenameFile(from, to); !r) return r;
    m_renames.emplace_back(from, to);
    return {};
  }
  core::Status Replace(const std::string& path, const std::string& bytes) {
    // The old bytes must be read before the write, since they are all that Undo has to restore
    // from.
    auto old = core::ReadFile(path);
    if (!old) return old.error();
    if (auto r = core::WriteFileAtomic(path, bytes); !r) return r;
    m_rewrites.emplace_back(path, std::move(*old));
    return {};
  }
  void Commit() { m_committed = true; }
  const std::vector<std::pair<std::string, std::string>>& Renames() const { return m_renames; }

 private:
  // Rewrites go back before renames because they were recorded under the new paths. Running
  // backwards also matters when one document was rewritten twice: the original bytes are written
  // last. A step that fails does not stop the others.
  void Undo() {
    for (auto it = m_rewrites.rbegin(); it != m_rewrites.rend(); ++it) (void)core::WriteFileAtomic(it->first, it->second);
    for (auto it = m_renames.rbegin(); it != m_renames.rend(); ++it) (void)core::RenameFile(it->second, it->first);
  }
  std::vector<std::pair<std::string, std::string>> m_renames;
  std::vector<std::pair<std::string, std::string>> m_rewrites;
  bool m_committed = false;
};

struct PlannedDocument {
  std::string path;  // after the file rename
  std::string bytes;
};

// Works in memory only. One overlong link or undecodable file fails the whole document, and the
// error carries its path.
core::Result<std::string> RewriteDocument(const std::string& path, const RenameRequest& request,
                                          std::set<std::string>& pagesToRename) {
  auto bytes = core::ReadFile(path);
  if (!bytes) return bytes.error();
  auto data = core::DecodeDocument(*bytes);
  if (!data) return core::MakeError(data.error().code, path, data.error().detail);
  for (auto& link : data->Contents.Links) {
    LinkRewrite rewrite = RewriteLink(link.Text, request);
    if (rewrite.text.size() > kMaxLinkText)
      return core::MakeError(core::ErrorCode::Capacity, path, "a link would be longer than 255 characters: " + rewrite.text);
    link.Text = std::move(rewrite.text);
    if (!rewrite.pageToRename.empty()) pagesToRename.insert(rewrite.pageToRename);
  }
  return core::EncodeDocument(data->Contents);
}

}  // namespace

// Splits the text into path, suffix and remaining fields, and changes only the path. With
// HtmToHtml, "page.htm#top|Title" gives path "page.htm", suffix "#top" and rest "|Title"; the
// result is "page.html#top|Title" with "page.htm" as the page to rename. Empty URLs and bare "#"
// fragments come back untouched.
LinkRewrite RewriteLink(std::string_view linkText, const RenameRequest& request) {
  const size_t bar = linkText.find('|');
  const std::string url(linkText.substr(0, bar));
  const std::string rest(bar == std::string_view::npos ? std::string_view() : linkText.substr(bar));
  if (!request.includeExternal && IsExternalUrl(url)) return {std::string(linkText), {}};
  if (url.empty() || core::StartsWith(url, "#")) return {std::string(linkText), {}};
  const size_t cut = url.find_first_of("#?");
  const std::string path = url.substr(0, cut);
  const std::string suffix = cut == std::string::npos ? std::string() : url.substr(cut);
  LinkRewrite result;
  result.text = ChangeUrlPath(path, request, result.pageToRename) + suffix + rest;
  if (IsExternalUrl(url)) result.pageToRename.clear();  // a file on another site is not ours to rename
  return result;
}

core::Result<RenameResult> RenameWithReferences(Project& project, const std::vector<int>& selected,
                                                const RenameRequest& request) {
  const std::string oldPath = project.PathOf(core::ExtractFileName(request.oldName));
  const std::string newPath = project.PathOf(core::ExtractFileName(request.newName));
  const bool oldIsDocument = core::EqualsIgnoreCase(core::ExtractFileExt(request.oldName), ".cvd");
  std::vector<std::pair<std::string, std::string>> renames;
  if (request.renameFile) {
    // Refuses a blank name and one with a folder part, so the file stays in the project folder.
    if (core::Trim(request.newName).empty() || core::ExtractFileName(request.newName) != request.newName)
      return core::MakeError(core::ErrorCode::InvalidArgument, request.newName, "not a file name of the project folder");
    if (!core::FileExists(oldPath)) return core::MakeError(core::ErrorCode::NotFound, oldPath, "no such file");
    // An unchanged name passes this check, since the file found there is the one being renamed.
    if (core::FileExists(newPath) && newPath != oldPath)
      return core::MakeError(core::ErrorCode::WriteFailed, newPath, "a file by that name already exists");
    renames.emplace_back(oldPath, newPath);
    const std::string oldPage = core::GeneratedPageName(oldPath), newPage = core::GeneratedPageName(newPath);
    if (oldIsDocument && core::FileExists(oldPage)) renames.emplace_back(oldPage, newPage);
  }
  // Read and rewrite every selected document in memory first: nothing is touched when one fails.
  std::vector<PlannedDocument> documents;
  std::set<std::string> pagesByUrl;
  for (const int index : selected) {
    // Indices outside the member list are skipped without an error.
    if (index < 0 || index >= static_cast<int>(project.Members.size())) continue;
    std::string path = project.PathOf(project.Members[static_cast<size_t>(index)].FileName);
    auto bytes = RewriteDocument(path, request, pagesByUrl);
    if (!bytes) return bytes.error();
    // Reading used the old path, but the write happens after the rename, so the plan must carry
    // the new one.
    if (request.renameFile && path == oldPath) path = newPath;
    documents.push_back({path, std::move(*bytes)});
  }
  std::set<std::string> pages;
  if (request.extension != ExtensionChange::None) {
    for (const auto& doc : documents) pages.insert(core::ChangeFileExt(core::GeneratedPageName(doc.path), OldPageExtension(request.extension)));
    // Link URLs are expanded to full paths so that the set can merge them with the documents' own
    // pages added above; a page linked from several documents is then handled once.
    for (const auto& url : pagesByUrl) pages.insert(core::ExpandFileName(url, project.Folder));
  }
  // From here on, each early return destroys the journal uncommitted and so rolls back.
  Journal journal;
  for (const auto& [from, to] : renames)
    if (auto r = journal.Rename(from, to); !r) return r.error();
  for (const auto& doc : documents)
    if (auto r = journal.Replace(doc.path, doc.bytes); !r) return r.error();
  for (const auto& page : pages) {
    const std::string target = core::ChangeFileExt(page, NewPageExtension(request.extension));
    // Many links may name pages that were never generated, so a missing page is passed over rather
    // than treated as a failure.
    if (!core::FileExists(page) || core::FileExists(target)) continue;  // nothing to rename, or not ours to replace
    if (auto r = journal.Rename(page, target); !r) return r.error();
  }
  journal.Commit();
  if (request.renameFile)
    if (const int m = project.FindMember(core::ExtractFileName(request.oldName)); m >= 0) {
      project.Members[static_cast<size_t>(m)].FileName = core::ExtractFileName(request.newName);
      project.Changed = true;
    }
  RenameResult result;
  for (const auto& doc : documents) result.rewrittenDocuments.push_back(doc.path);
  result.renamedFiles = journal.Renames();
  return result;
}

}  // namespace corvina::project

#pragma once
/// Renaming with references: renames a document (with its page) or changes the extension of
/// pages between ".htm" and ".html", and rewrites the links of the selected documents to match.
/// The whole operation is planned first (every document read and rewritten in memory) and then
/// carried out so that either every file is renamed and rewritten or, on a failure, everything
/// done so far is undone; the failure names its file.

#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "project/Project.h"

namespace corvina::project {

enum class ExtensionChange { None, HtmToHtml, HtmlToHtm };

struct RenameRequest {
  ExtensionChange extension = ExtensionChange::None;
  bool renameFile = false;        ///< "Rename file "
  std::string oldName;            ///< a file name of the project folder
  std::string newName;
  bool includeExternal = false;   ///< "Apply above changes to external (http/ftp etc.)  links also."
};

/// What rewriting one link's text does: the new text, and the file (by the URL, relative to the
/// project folder) to rename from the old page extension to the new one, when any.
struct LinkRewrite {
  std::string text;
  std::string pageToRename;
  bool operator==(const LinkRewrite&) const = default;
};
/// Rewrites field 1 (the URL) of a link text; the other fields stay.  A URL's fragment or query
/// stays as it was.
LinkRewrite RewriteLink(std::string_view linkText, const RenameRequest& request);

struct RenameResult {
  std::vector<std::string> rewrittenDocuments;  ///< full paths
  std::vector<std::pair<std::string, std::string>> renamedFiles;
};
/// Carries out the request over the selected members (indices into the member list) and, with
/// "Rename file ", replaces the old name in the member list (marking the project changed).
core::Result<RenameResult> RenameWithReferences(Project& project, const std::vector<int>& selected,
                                                const RenameRequest& request);

}  // namespace corvina::project

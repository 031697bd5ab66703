#pragma once
/// The project index: a navigation line ("[ A | B | C ]") or column naming the checked members,
/// each name optionally a link to the member's page.  Built as text with link ranges, for the
/// text editor to insert at its cursor.

#include <string>
#include <vector>

#include "project/Project.h"

namespace corvina::project {

enum class IndexLayout { Horizontal, Vertical };

struct IndexEntry {
  std::string text;      ///< the entry text before trimming (grid text or file name)
  std::string fileName;  ///< the member's document file name
  bool checked = true;
};

struct IndexOptions {
  IndexLayout layout = IndexLayout::Horizontal;
  std::string delimiter = "|";
  bool createLinks = true;  ///< "Create links to document."
};

struct IndexLink {
  std::string url;   ///< the member's file name with extension ".htm"
  int start = 0;     ///< in the inserted text, line breaks counting two (CR LF)
  int end = 0;
  bool operator==(const IndexLink&) const = default;
};

struct IndexText {
  std::string text;  ///< with CR LF line breaks, from the first line break to the last
  std::vector<IndexLink> links;
};

/// The entry text of a member while file names are used: without its extension when
/// `withoutExtension` ("Use filenames instead of document titles.").
std::string IndexFileEntry(const std::string& fileName, bool withoutExtension);

/// The text to insert and its links.
IndexText BuildIndex(const std::vector<IndexEntry>& entries, const IndexOptions& options);

/// Whether the index dialog builds its lists again when it opens, losing the user's check
/// marks: the project has unsaved changes, or its members are not those the lists show.
bool IndexListsStale(const Project& project, const std::vector<Member>& listed);

}  // namespace corvina::project

/*
 * Builds the index as one growing string, so a link's start and end are its length before and
 * after the entry's text is appended. Unchecked entries are dropped before delimiters are placed,
 * so none follows the last name.
 */
#include "project/Index.h"

#include "core/Paths.h"
#include "core/Strings.h"

namespace corvina::project {

std::string IndexFileEntry(const std::string& fileName, bool withoutExtension) {
  return withoutExtension ? core::ChangeFileExt(fileName, "") : fileName;
}

IndexText BuildIndex(const std::vector<IndexEntry>& entries, const IndexOptions& options) {
  const bool horizontal = options.layout == IndexLayout::Horizontal;
  IndexText out;
  out.text = "\r\n";
  if (horizontal) out.text += "[";
  std::vector<size_t> checked;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].checked) checked.push_back(i);
  for (size_t k = 0; k < checked.size(); ++k) {
    const IndexEntry& entry = entries[checked[k]];
    const std::string text = core::Trim(entry.text);
    out.text += " ";
    // Horizontal entries A and B with the delimiter "|" give "[ A | B ]" between two CR LF breaks;
    // A spans 4 to 5 and B 8 to 9.
    const int start = static_cast<int>(out.text.size());
    out.text += text;
    if (options.createLinks && !text.empty())
      out.links.push_back({core::ChangeFileExt(core::ExtractFileName(entry.fileName), ".htm"), start,
                           static_cast<int>(out.text.size())});
    out.text += " ";
    if (k + 1 < checked.size())
      out.text += horizontal ? options.delimiter : std::string("\r\n");
    else if (horizontal)
      out.text += "]";
  }
  out.text += "\r\n";
  return out;
}

bool IndexListsStale(const Project& project, const std::vector<Member>& listed) {
  return project.Changed || project.Members != listed;
}

}  // namespace corvina::project

#pragma once
/// The structure of a project, read straight from its member documents (header and records):
/// a tree of what each page uses (generated page, background image, links, form and form
/// elements, images, embedded objects) with file sizes and download times, and the unused- and
/// missing-files reports built from it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "project/Project.h"

namespace corvina::project {

/// Node icons of the structure tree.
enum StructureIcon : int {
  IconRoot = 0,
  IconImageMissing = 1,
  IconEmbedPresent = 2,
  IconEmbedMissing = 3,
  IconImagePresent = 4,
  IconDocumentPresent = 5,
  IconDocumentMissing = 6,
  IconLinkFound = 7,
  IconLinkMissing = 8,
  IconForm = 9,
  IconRadio = 10,
  IconCheck = 11,
  IconButton = 12,
  IconMultiLine = 13,
  IconEntry = 14,
  IconSelect = 15,
};

enum class NodeKind { Root, Document, Background, Form, FormElement, Link, Image, Embed };

struct StructureNode {
  std::string Text;
  int Icon = IconRoot;
  NodeKind Kind = NodeKind::Root;
  int64_t Size = 0;        ///< bytes of the file the node names (0 when missing or none)
  std::string Name;        ///< the path or URL the node names, as shown
  std::string AltText;     ///< images: the alternative text
  bool PageGenerated = false;  ///< documents: the ".htm" exists
  std::vector<StructureNode> Children;
  bool operator==(const StructureNode&) const = default;
};

struct Structure {
  StructureNode Root;
  int64_t TotalSize = 0;
};

/// True when the trimmed text starts (case-insensitively) with one of the twelve external
/// schemes ("HTTP:", "FTP:", "MAILTO:", "JAVASCRIPT:", ...).
bool IsExternalUrl(std::string_view text);

/// Builds the tree; documents that cannot be read get only their document node (icon 6).
Structure BuildStructure(const Project& project);

/// The size a node's text names: the number after "] : ", 0 when there is none.
int64_t NodeTextSize(std::string_view text);
/// Seconds at the two modem speeds: bytes / 1638 (14.4k) and bytes / 3480 (28.8k).
double DownloadSeconds144(int64_t bytes);
double DownloadSeconds288(int64_t bytes);
/// "%2.1f secs." of the seconds within the minute, after "%d min " when a minute is reached.
std::string FormatDownloadTime(double seconds);

/// The bytes of a page: its document node and everything below it.
int64_t PageSize(const StructureNode& document);

/// The name a node stands for in the reports: its lower-cased text, the part between the
/// first "[" and the following "]" when it has one, trimmed.
std::string ReportName(std::string_view nodeText);

/// What double-clicking a node of the tree opens.
enum class NodeOpening {
  Nothing,   ///< no file, a missing one, an external URL or a place in the page
  Document,  ///< a ".cvd": loaded as the current document
  Page,      ///< a ".htm" or ".html": in the HTML workbench
  Animation, ///< a ".gif": shown animated in the structure window
  Picture,   ///< a JPEG, TGA, PCX or BMP file: shown in the structure window
  Media,     ///< a ".wav", ".mid" or ".avi": in the structure window's media player
  File,      ///< anything else: with the desktop's application for it
};
/// How a file is opened, by its extension (any case); Nothing for an empty name.
NodeOpening OpeningOfFile(std::string_view path);
struct NodeTarget {
  NodeOpening How = NodeOpening::Nothing;
  std::string Path;  ///< the full path
  bool operator==(const NodeTarget&) const = default;
};
/// The file a node names: the text after its last "[" up to the "]" that follows; for a link
/// node, its URL without the "#" or "?" part unless it is external or a place in the page.
/// The name is taken in the project folder; a file that does not exist opens nothing.
NodeTarget NodeTargetOf(const Project& project, std::string_view nodeText, int icon);

struct UnusedOptions {
  bool ignoreBackups = true;        ///< "Ignore backup (.BAK) files."
  bool ignoreUnlinkedPages = false; ///< "Ignore pages included in project but not linked."
};
struct UnusedReport {
  std::vector<std::string> Listed;  ///< the folder's files before the search ("./name", lower case)
  std::vector<std::string> Unused;  ///< what is left, as file names (lower case)
  std::string Text;                 ///< the report as the window shows it
};
/// The files of the project folder (not folders) that no node names.
UnusedReport FindUnusedFiles(const Project& project, const Structure& structure, const UnusedOptions& options);

struct MissingOptions {
  bool includeExternal = true;  ///< "Include external references."
  bool lookForHtml = true;      ///< "Look for HTML for each document."
};
struct MissingReport {
  std::vector<std::string> Entries;  ///< in tree order, each once
  int MissingFiles = 0;              ///< entries that are files (not external references)
  std::string Text;
};
MissingReport FindMissingFiles(const Structure& structure, const MissingOptions& options);

}  // namespace corvina::project

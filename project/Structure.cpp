/*
 * Builds a tree of what each member document uses and derives the size figures and two file
 * reports from it. BuildStructure reads every member from disk and records the result of each file
 * lookup in the node's icon, size and display text. The report functions then walk the finished
 * tree and take names back out of the display text, so the layout of that text is a format the
 * parsers here depend on. FindUnusedFiles also lists the project folder, while FindMissingFiles
 * works from the tree alone and shows the state at the time it was built.
 */
#include "project/Structure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Strings.h"

namespace corvina::project {

namespace {

namespace fs = std::filesystem;

// Targets after the first hundred of a document are not collected, so a "#" link to one of them
// gets the missing icon.
constexpr size_t kMaxTargetNames = 100;
const std::string kRule(54, '_');

// NodeTextSize reads the number back from this form when it follows a "]"; change the two
// together.
std::string Bytes(int64_t size) { return " : " + std::to_string(size) + " bytes."; }

// Resolves the paths found in documents against the project folder. It holds the project by
// reference, so it must not outlive it, and folder has to end in a separator because file names
// are appended to it directly.
struct Context {
  const Project& project;
  std::string folder;  // expanded, with a separator
  std::string Expand(std::string_view path) const { return core::ExpandFileName(path, folder); }
  std::string Relative(std::string_view path) const {
    return core::MakeRelativePath(Expand(path), folder + "project.cvp", folder);
  }
  // A negative result from FileSize becomes 0, so it cannot reduce the totals.
  int64_t SizeOf(std::string_view path) const { return std::max<int64_t>(0, core::FileSize(Expand(path))); }
  bool Exists(std::string_view path) const { return core::FileExists(Expand(path)); }
};

StructureNode Node(NodeKind kind, int icon, std::string text, std::string name = {}, int64_t size = 0) {
  StructureNode node;
  node.Kind = kind;
  node.Icon = icon;
  node.Text = std::move(text);
  node.Name = std::move(name);
  node.Size = size;
  return node;
}

// The part of a link URL that names a file: without its fragment or query.
std::string FilePartOfUrl(std::string_view url) {
  // "page.htm?x=1#top" gives "page.htm" and "#top" gives an empty string; without either mark,
  // npos keeps the whole URL.
  const size_t cut = url.find_first_of("#?");
  return std::string(url.substr(0, cut));
}

int FormElementIcon(uint8_t subKind) {
  switch (subKind) {
    case core::FormRadio: return IconRadio;
    case core::FormCheck: return IconCheck;
    case core::FormButton: return IconButton;
    case core::FormMultiLine: return IconMultiLine;
    case core::FormEntry: return IconEntry;
    case core::FormSelect: return IconSelect;
    default: return IconForm;
  }
}

// Picks the found or missing icon by the sort of URL. An external one counts as found without
// being looked up, a "#" one is searched for among the document's targets, and the rest must name
// an existing file.
StructureNode LinkNode(const Context& ctx, const std::string& url, const std::vector<std::string>& targets) {
  bool found = false;
  if (IsExternalUrl(url)) {
    found = true;
  } else if (core::StartsWith(url, "#")) {
    // The URL is compared with its "#" still on, against names already in upper case, so the match
    // ignores case.
    found = std::find(targets.begin(), targets.end(), core::ToUpper(url)) != targets.end();
  } else {
    const std::string file = FilePartOfUrl(url);
    // A URL such as "?x=1" has no file part. It is treated as missing, before an empty name could
    // resolve to the folder.
    found = !file.empty() && ctx.Exists(file);
  }
  return Node(NodeKind::Link, found ? IconLinkFound : IconLinkMissing, "  " + url, url);
}

// The payload holds the file in bar field 1 and the alternative text in field 2. The node is named
// by the path relative to the project, and that path goes between brackets so that the reports can
// find it.
StructureNode ImageNode(const Context& ctx, const core::area& a) {
  const std::string file = core::BarField(a.Payload, 1);
  const std::string rel = ctx.Relative(file);
  const bool present = ctx.Exists(file);
  const int64_t size = present ? ctx.SizeOf(file) : 0;
  StructureNode node = Node(NodeKind::Image, present ? IconImagePresent : IconImageMissing,
                            "  " + core::BarField(a.Payload, 2) + "   [ " + rel + " ]" + Bytes(size), rel, size);
  node.AltText = core::BarField(a.Payload, 2);
  return node;
}

StructureNode EmbedNode(const Context& ctx, const core::area& a) {
  const std::string file = core::BarField(a.Payload, 1);
  const std::string rel = ctx.Relative(file);
  const bool present = ctx.Exists(file);
  const int64_t size = present ? ctx.SizeOf(file) : 0;
  return Node(NodeKind::Embed, present ? IconEmbedPresent : IconEmbedMissing,
              "  Embedded Object [" + rel + "]" + Bytes(size), rel, size);
}

// The subtrees of a document that could be read.
void AddDocumentContents(const Context& ctx, const core::DocumentData& data, StructureNode& doc) {
  const auto& contents = data.Contents;
  const std::string background = core::BarField(data.TitleString, 2);
  if (!core::Trim(background).empty()) {
    const std::string rel = ctx.Relative(background);
    const bool present = ctx.Exists(background);
    const int64_t size = present ? ctx.SizeOf(background) : 0;
    doc.Children.push_back(Node(NodeKind::Background, present ? IconImagePresent : IconImageMissing,
                                "  Background Image [ " + rel + " ]" + (present ? Bytes(size) : std::string()), rel,
                                size));
  }
  // Collected before the links are added, because LinkNode needs the full list to resolve places
  // further down the page.
  std::vector<std::string> targets;
  for (const auto& a : contents.Areas)
    if (a.Kind == core::KindTarget && targets.size() < kMaxTargetNames) targets.push_back(core::ToUpper(a.Payload));
  // An index rather than a reference: the later push_back calls can reallocate Children and leave
  // a reference dangling.
  int formIndex = -1;
  if (!contents.FormRecord.Text.empty()) {
    const std::string& form = contents.FormRecord.Text;
    doc.Children.push_back(Node(NodeKind::Form, IconForm,
                                "  Form : " + core::BarField(form, 1) + " [" + core::BarField(form, 2) + "]"));
    formIndex = static_cast<int>(doc.Children.size()) - 1;
  }
  for (const auto& link : contents.Links) doc.Children.push_back(LinkNode(ctx, core::BarField(link.Text, 1), targets));
  for (const auto& a : contents.Areas) {
    if (a.Kind == core::KindImage && !core::Trim(core::BarField(a.Payload, 1)).empty())
      doc.Children.push_back(ImageNode(ctx, a));
    else if (a.Kind == core::KindEmbed && !core::Trim(core::BarField(a.Payload, 1)).empty())
      doc.Children.push_back(EmbedNode(ctx, a));
  }
  // Form elements hang below the form node, so without a form record they are left out of the
  // tree.
  if (formIndex < 0) return;
  for (const auto& a : contents.Areas) {
    if (a.Kind != core::KindForm) continue;
    const std::string value = a.SubKind == core::FormSelect ? std::string() : core::BarField(a.Payload, 3);
    doc.Children[static_cast<size_t>(formIndex)].Children.push_back(
        Node(NodeKind::FormElement, FormElementIcon(a.SubKind), "  " + core::BarField(a.Payload, 2) + "=" + value));
  }
}

StructureNode DocumentNode(const Context& ctx, const Member& member) {
  const std::string path = ctx.project.PathOf(member.FileName);
  const std::string rel = ctx.Relative(path);
  const std::string page = core::GeneratedPageName(path);
  const std::string title = DocumentTitle(path);
  auto bytes = core::ReadFile(path);
  // A read error is carried over into the same Result as a decoding error. Either one gives the
  // node IconDocumentMissing and no children.
  auto data = bytes ? core::DecodeDocument(*bytes) : core::Result<core::DocumentData>(bytes.error());
  StructureNode doc;
  doc.Kind = NodeKind::Document;
  doc.Icon = data ? IconDocumentPresent : IconDocumentMissing;
  doc.Name = rel;
  // Checked whether or not the document could be decoded. The node's size is that of the generated
  // page, not of the document file.
  if (core::FileExists(page)) {
    doc.PageGenerated = true;
    doc.Size = std::max<int64_t>(0, core::FileSize(page));
    doc.Text = "  " + title + " ( " + core::ExtractFileName(page) + " )" + "   [ " + rel + " ] " + Bytes(doc.Size);
  } else {
    doc.Text = "  " + title + " ( NO HTML GENERATED )" + "   [ " + rel + " ] ";
  }
  if (data) AddDocumentContents(ctx, *data, doc);
  return doc;
}

// Counts a file once for each node that names it: a page of 2000 bytes showing a 500-byte image
// twice adds up to 3000.
int64_t SubtreeSize(const StructureNode& node) {
  int64_t total = node.Size;
  for (const auto& child : node.Children) total += SubtreeSize(child);
  return total;
}

// Visits a parent before its children and leaves out the node it is called with, so the project's
// own root is never reported.
template <class Fn>
void ForEachNode(const StructureNode& node, Fn&& fn) {
  for (const auto& child : node.Children) {
    fn(child);
    ForEachNode(child, fn);
  }
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

}  // namespace

bool IsExternalUrl(std::string_view text) {
  // These have to stay in upper case, as they are compared with the upper-cased text.
  static constexpr std::array<std::string_view, 12> kSchemes = {
      "HTTP:", "FTP:", "TELNET:", "GOPHER:", "NEWS:", "WAIS:", "MAILTO:", "FILE:", "PROSPERO:", "HTTPS:", "PNM:",
      "JAVASCRIPT:"};
  const std::string upper = core::ToUpper(core::Trim(text));
  return std::any_of(kSchemes.begin(), kSchemes.end(), [&](std::string_view s) { return core::StartsWith(upper, s); });
}

Structure BuildStructure(const Project& project) {
  // A relative project folder is taken from the current folder here, once for the whole tree.
  Context ctx{project, WithSeparator(core::ExpandFileName(project.Folder, core::CurrentFolder()))};
  Structure s;
  s.Root.Text = "  " + project.Name;
  for (const auto& member : project.Members) s.Root.Children.push_back(DocumentNode(ctx, member));
  s.TotalSize = SubtreeSize(s.Root);
  return s;
}

// For "  Logo   [ logo.gif ] : 1250 bytes." the scan starts after the last "]", passes the spaces
// and the colon, and returns 1250. A document node without a page has no colon there and gives 0.
int64_t NodeTextSize(std::string_view text) {
  const size_t bracket = text.rfind(']');
  if (bracket == std::string_view::npos) return 0;
  size_t i = bracket + 1;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i >= text.size() || text[i] != ':') return 0;
  ++i;
  while (i < text.size() && text[i] == ' ') ++i;
  int64_t size = 0;
  bool any = false;
  // The 2^50 bound stops the loop before another multiplication by ten could overflow int64_t.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && size < (int64_t{1} << 50); ++i, any = true)
    size = size * 10 + (text[i] - '0');
  return any ? size : 0;
}

double DownloadSeconds144(int64_t bytes) { return static_cast<double>(bytes) / 1638.0; }
double DownloadSeconds288(int64_t bytes) { return static_cast<double>(bytes) / 3480.0; }

std::string FormatDownloadTime(double seconds) {
  // 95.5 seconds give 1 whole minute and 35.5 left over, shown as "1 min 35.5 secs."
  const int minutes = static_cast<int>(std::floor(seconds / 60.0));
  const std::string secs = core::Format("%2.1f secs.", seconds - 60.0 * minutes);
  return minutes > 0 ? core::Format("%d min ", minutes) + secs : secs;
}

int64_t PageSize(const StructureNode& document) { return SubtreeSize(document); }

// "  Home ( home.htm )   [ Home.cvd ]  : 900 bytes." becomes "home.cvd". An opening bracket that
// is never closed yields the rest of the text, and a link node, which has no brackets added,
// yields its URL.
std::string ReportName(std::string_view nodeText) {
  std::string lower = core::ToLower(nodeText);
  const size_t open = lower.find('[');
  if (open != std::string::npos) {
    const size_t close = lower.find(']', open + 1);
    lower = lower.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  }
  return core::Trim(lower);
}

NodeOpening OpeningOfFile(std::string_view path) {
  if (path.empty()) return NodeOpening::Nothing;
  static constexpr struct {
    const char* ext;
    NodeOpening how;
  } kByExtension[] = {
      {".cvd", NodeOpening::Document}, {".htm", NodeOpening::Page},     {".html", NodeOpening::Page},
      {".gif", NodeOpening::Animation}, {".jpg", NodeOpening::Picture},  {".jpeg", NodeOpening::Picture},
      {".tga", NodeOpening::Picture},  {".pcx", NodeOpening::Picture},  {".bmp", NodeOpening::Picture},
      {".wav", NodeOpening::Media},    {".mid", NodeOpening::Media},    {".avi", NodeOpening::Media},
  };
  const std::string ext = core::ExtractFileExt(path);
  for (const auto& e : kByExtension)
    if (core::EqualsIgnoreCase(ext, e.ext)) return e.how;
  return NodeOpening::File;
}

NodeTarget NodeTargetOf(const Project& project, std::string_view nodeText, int icon) {
  std::string name;
  // The last bracket is used here, whereas ReportName uses the first.
  const size_t open = nodeText.rfind('[');
  if (open != std::string_view::npos) {
    const size_t close = nodeText.find(']', open + 1);
    if (close == std::string_view::npos) return {};
    name = core::Trim(nodeText.substr(open + 1, close - open - 1));
  } else if (icon == IconLinkFound || icon == IconLinkMissing) {
    const std::string url = core::Trim(nodeText);
    if (IsExternalUrl(url) || core::StartsWith(url, "#")) return {};
    name = FilePartOfUrl(url);
  }
  // Also reached by nodes that have no brackets and are not links, such as the project's root.
  if (name.empty()) return {};
  const std::string folder = WithSeparator(core::ExpandFileName(project.Folder, core::CurrentFolder()));
  const std::string path = core::ExpandFileName(name, folder);
  if (!core::FileExists(path)) return {};
  return {OpeningOfFile(path), path};
}

UnusedReport FindUnusedFiles(const Project& project, const Structure& structure, const UnusedOptions& options) {
  UnusedReport report;
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(project.Folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (options.ignoreBackups && core::EqualsIgnoreCase(core::ExtractFileExt(name), ".bak")) continue;
    // The project file kept in its folder belongs to the project.
    std::error_code same;
    // The comparison has its own error code, so a failure leaves the file listed and does not end
    // the folder loop through ec.
    if (!project.FilePath.empty() && fs::equivalent(it->path(), project.FilePath, same)) continue;
    names.push_back(name);
  }
  // Directory order is unspecified, so sorting makes the report repeatable. It runs before
  // lower-casing, which puts "Zoo.gif" ahead of "apple.gif".
  std::sort(names.begin(), names.end());
  for (const auto& n : names) report.Listed.push_back("./" + core::ToLower(n));
  // Starts as everything listed; each node then strikes out the file it names, and what remains is
  // unused. Names that match nothing, such as URLs or files in subfolders, have no effect.
  std::vector<std::string> left = report.Listed;
  auto removeFirst = [&](const std::string& line) {
    if (auto it = std::find(left.begin(), left.end(), line); it != left.end()) left.erase(it);
  };
  ForEachNode(structure.Root, [&](const StructureNode& node) {
    const std::string name = ReportName(node.Text);
    removeFirst("./" + name);
    // A document node names only its ".cvd", so its page stays listed unless another node names
    // it. With this option "home.cvd" also strikes out "home.htm" and "home.html".
    if (options.ignoreUnlinkedPages && core::EndsWith(name, ".cvd")) {
      removeFirst("./" + core::ChangeFileExt(name, ".htm"));
      removeFirst("./" + core::ChangeFileExt(name, ".html"));
    }
  });
  for (const auto& l : left) report.Unused.push_back(l.substr(2));
  if (report.Unused.empty()) {
    report.Text = "No unused files in project directory.\n";
    return report;
  }
  std::vector<std::string> lines{kRule, "    Unused files in project directory  [" + project.Folder + "]", kRule, ""};
  for (const auto& u : report.Unused) lines.push_back("  " + u);
  lines.push_back(kRule);
  lines.push_back("     " + std::to_string(report.Unused.size()) + " unused file(s).");
  report.Text = Lines(lines);
  return report;
}

MissingReport FindMissingFiles(const Structure& structure, const MissingOptions& options) {
  MissingReport report;
  // The count rises only when an entry is new, so an image missing from five pages counts as one
  // file.
  auto addOnce = [&](const std::string& entry, bool isFile) {
    if (std::find(report.Entries.begin(), report.Entries.end(), entry) != report.Entries.end()) return;
    report.Entries.push_back(entry);
    if (isFile) ++report.MissingFiles;
  };
  ForEachNode(structure.Root, [&](const StructureNode& node) {
    const std::string name = ReportName(node.Text);
    switch (node.Icon) {
      case IconImageMissing:
      case IconEmbedMissing:
      case IconDocumentMissing:
      case IconLinkMissing: addOnce(name, true); break;
      // The document is there but its page is not. The entry reads "home.htm  ** generate from
      // home.cvd **" and is left out of MissingFiles.
      case IconDocumentPresent:
        if (options.lookForHtml && !node.PageGenerated)
          addOnce(core::ChangeFileExt(name, ".htm") + "  ** generate from " + name + " **", false);
        break;
      case IconLinkFound:
        // The found icon is shared by local files and places in the page, so the URL itself has to
        // be tested.
        if (options.includeExternal && IsExternalUrl(node.Name)) addOnce(name, false);
        break;
      default: break;
    }
  });
  if (report.Entries.empty()) {
    report.Text = "No files missing from project and no external references.\n";
    return report;
  }
  std::vector<std::string> lines{
      kRule, std::string("    Missing files") + (options.includeExternal ? " or external links" : "") + " in project.",
      kRule, ""};
  for (const auto& e : report.Entries) lines.push_back(e);
  lines.push_back(kRule);
  // This total covers all entries, including external links and pages to generate, so it can
  // exceed MissingFiles.
  lines.push_back("     " + std::to_string(report.Entries.size()) + " missing file(s) " +
                  (options.includeExternal ? ", or external references." : ""));
  report.Text = Lines(lines);
  return report;
}

}  // namespace corvina::project

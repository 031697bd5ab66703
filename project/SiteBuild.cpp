/*
 * Produces the pages of a whole project in parallel and reports on the state of the site.
 * GenerateSite and BuildSite run a callback per member and return one outcome for each, in member
 * order; BuildSite also hands the page text to a PageBatch, whose Finish can still turn an outcome
 * into a failure. CheckSite walks the project's structure once into a SiteCheck, which
 * SiteCheckText and SiteCheckJson merely format, as readable text or as JSON.
 */
#include "project/SiteBuild.h"

#include "core/Cp1252.h"
#include "core/Json.h"
#include "core/Paths.h"
#include "core/Strings.h"
#include "project/PageBatch.h"
#include "core/ThreadPool.h"

namespace corvina::project {

namespace {

// Visits all descendants, each parent before its children; the starting node itself is not passed
// to fn.
template <class Fn>
void ForEachNode(const StructureNode& node, Fn&& fn) {
  for (const auto& child : node.Children) {
    fn(child);
    ForEachNode(child, fn);
  }
}

// Links starting with "#" stay within the page and do not count, so a page holding only those is
// reported as referencing nothing.
bool LinksSomewhere(const StructureNode& document) {
  bool any = false;
  ForEachNode(document, [&](const StructureNode& n) {
    if (n.Kind == NodeKind::Link && !core::StartsWith(n.Name, "#")) any = true;
  });
  return any;
}

// Keeps the order of first appearance; names are compared exactly, case included.
void AddOnce(std::vector<std::string>& list, const std::string& item) {
  for (const auto& l : list)
    if (l == item) return;
  list.push_back(item);
}

// An error without a file of its own gets the document's name in front, so the reader can tell
// which member failed.
std::string FailureText(const core::Error& e, const std::string& document) {
  return e.file.empty() ? document + ": " + e.Message() : e.Message();
}

}  // namespace

std::vector<PageOutcome> GenerateSite(const Project& project, unsigned threads, const GenerateDocumentFn& generate) {
  // Sized before the workers start and never resized: each task writes only its own element, so no
  // lock is needed and the references stay valid. The callback itself runs on several threads at
  // once.
  std::vector<PageOutcome> outcomes(project.Members.size());
  core::ParallelFor(outcomes.size(), threads, [&](size_t i, unsigned worker) {
    PageOutcome& out = outcomes[i];
    out.document = project.PathOf(project.Members[i].FileName);
    auto page = generate(out.document, worker);
    if (page) {
      out.page = *page;
      return;
    }
    out.error = FailureText(page.error(), out.document);
  });
  return outcomes;
}

std::vector<PageOutcome> BuildSite(const Project& project, unsigned threads, const BuildPageFn& build) {
  std::vector<PageOutcome> outcomes(project.Members.size());
  // Resolved here rather than left to ParallelFor, because the batch and the loop must agree on
  // the number of workers.
  if (threads == 0) threads = core::HardwareThreads();
  PageBatch batch(threads);
  core::ParallelFor(outcomes.size(), threads, [&](size_t i, unsigned worker) {
    PageOutcome& out = outcomes[i];
    out.document = project.PathOf(project.Members[i].FileName);
    auto page = build(out.document, worker);
    if (!page) {
      out.error = FailureText(page.error(), out.document);
      return;
    }
    // The member index i goes along as the tag, which is how a later failure finds its outcome
    // again.
    if (auto added = batch.Add(worker, i, page->file, page->html); !added) {
      out.error = FailureText(added.error(), out.document);
      return;
    }
    out.page = page->file;
  });
  // A page accepted by Add may still fail here, after its outcome was already filled in. Clearing
  // the page keeps a failed outcome from naming a file.
  for (const PageBatch::Failure& f : batch.Finish()) {
    outcomes[f.tag].page.clear();
    outcomes[f.tag].error = FailureText(f.error, outcomes[f.tag].document);
  }
  return outcomes;
}

SiteCheck CheckSite(const Project& project) {
  const Structure structure = BuildStructure(project);
  SiteCheck check;
  check.totalBytes = structure.TotalSize;
  for (const auto& doc : structure.Root.Children) {
    PageSummary page{doc.Name, {}, PageSize(doc), !LinksSomewhere(doc)};
    page.title = DocumentTitle(project.PathOf(core::ExtractFileName(doc.Name)));
    if (doc.Icon == IconDocumentMissing) AddOnce(check.missingFiles, doc.Name);
    // A document that is itself missing is listed only under missing files, not here as well.
    if (doc.Icon == IconDocumentPresent && !doc.PageGenerated) check.pagesNotGenerated.push_back(doc.Name);
    ForEachNode(doc, [&](const StructureNode& n) {
      if (n.Icon == IconImageMissing || n.Icon == IconEmbedMissing || n.Icon == IconLinkMissing)
        AddOnce(check.missingFiles, n.Name);
      // Unlike missing files, these are not merged: an image used twice without text gives two
      // entries, each naming its page. Text of blanks alone counts as none.
      if (n.Kind == NodeKind::Image && core::Trim(n.AltText).empty()) check.imagesWithoutAlt.push_back(doc.Name + ": " + n.Name);
    });
    check.pages.push_back(std::move(page));
  }
  check.unusedFiles = FindUnusedFiles(project, structure, {}).Unused;
  return check;
}

std::string SiteCheckText(const SiteCheck& check) {
  std::string text;
  // An empty list still prints its heading, for example "Unused files (0):", so the report keeps
  // the same sections for every site.
  auto section = [&](const char* heading, const std::vector<std::string>& items) {
    text += std::string(heading) + " (" + std::to_string(items.size()) + "):\n";
    for (const auto& i : items) text += "  " + i + "\n";
  };
  section("Missing files", check.missingFiles);
  section("Pages not generated", check.pagesNotGenerated);
  section("Unused files", check.unusedFiles);
  std::vector<std::string> nowhere;
  for (const auto& p : check.pages)
    if (p.linksNowhere) nowhere.push_back(p.document);
  section("Pages that reference nothing", nowhere);
  section("Images without alternative text", check.imagesWithoutAlt);
  text += "Download size per page:\n";
  for (const auto& p : check.pages)
    text += core::Format("  %-30s %10lld bytes  %s at 28.8k\n", p.document.c_str(), static_cast<long long>(p.totalBytes),
                         FormatDownloadTime(DownloadSeconds288(p.totalBytes)).c_str());
  text += core::Format("Total: %lld bytes\n", static_cast<long long>(check.totalBytes));
  return text;
}

std::string SiteCheckJson(const SiteCheck& check) {
  core::JsonWriter json;
  auto list = [&](std::string_view key, const std::vector<std::string>& items) {
    json.BeginArray(key);
    // Names are held in Windows-1252 while JSON needs UTF-8, so each string is converted on its
    // way out. Array elements have no key, hence the empty first argument.
    for (const auto& i : items) json.String({}, core::Cp1252ToUtf8(i));
    json.EndArray();
  };
  json.BeginObject();
  list("missingFiles", check.missingFiles);
  list("pagesNotGenerated", check.pagesNotGenerated);
  list("unusedFiles", check.unusedFiles);
  list("imagesWithoutAltText", check.imagesWithoutAlt);
  json.BeginArray("pages");
  for (const auto& p : check.pages) {
    json.BeginObject();
    json.String("document", core::Cp1252ToUtf8(p.document));
    json.String("title", core::Cp1252ToUtf8(p.title));
    json.Int("bytes", p.totalBytes);
    json.Bool("referencesNothing", p.linksNowhere);
    json.EndObject();
  }
  json.EndArray();
  json.Int("totalBytes", check.totalBytes);
  json.EndObject();
  return json.Take();
}

}  // namespace corvina::project

#pragma once
/// Headless site builds: every member's page generated, in parallel, and the site check
/// (missing and unused files, pages that link nowhere, images without alternative text, the
/// download size of each page).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Result.h"
#include "project/Project.h"
#include "project/Structure.h"

namespace corvina::project {

struct PageOutcome {
  std::string document;  ///< full path
  std::string page;      ///< the page written, when it was
  std::string error;     ///< why not, naming the file
  bool ok() const { return error.empty(); }
};

/// Generates one document; called from several threads at once, with the worker number.
using GenerateDocumentFn = std::function<core::Result<std::string>(const std::string& documentPath, unsigned worker)>;

/// Generates every member on `threads` workers (0: every core); outcomes in member order.  A
/// document that fails does not stop the others.
std::vector<PageOutcome> GenerateSite(const Project& project, unsigned threads, const GenerateDocumentFn& generate);

struct GeneratedPage {
  std::string file;  ///< where the page goes (full path)
  std::string html;
};
/// Generates one document's page without writing it; called from several threads at once.
using BuildPageFn = std::function<core::Result<GeneratedPage>(const std::string& documentPath, unsigned worker)>;

/// Generates every member on `threads` workers (0: every core) and writes the pages as one
/// batch (see PageBatch); outcomes in member order.  A document that fails, or whose page
/// cannot be written, does not stop the others; a page not written keeps its old content.
std::vector<PageOutcome> BuildSite(const Project& project, unsigned threads, const BuildPageFn& build);

struct PageSummary {
  std::string document;       ///< as the structure shows it
  std::string title;
  int64_t totalBytes = 0;     ///< page, background, images and embedded objects
  bool linksNowhere = false;  ///< no link to another page or site
};
struct SiteCheck {
  std::vector<std::string> missingFiles;      ///< referenced and not there (images, objects, pages, link targets)
  std::vector<std::string> pagesNotGenerated; ///< documents without their ".htm"
  std::vector<std::string> unusedFiles;
  std::vector<std::string> imagesWithoutAlt;  ///< "document: image"
  std::vector<PageSummary> pages;
  int64_t totalBytes = 0;
  bool failed() const { return !missingFiles.empty(); }
};
SiteCheck CheckSite(const Project& project);

/// The check as text for a terminal, and as JSON (UTF-8) for scripts.
std::string SiteCheckText(const SiteCheck& check);
std::string SiteCheckJson(const SiteCheck& check);

}  // namespace corvina::project

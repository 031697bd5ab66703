// corvina check [--json] PROJECT: the project's missing files, unused files, pages that link
// nowhere, images without alternative text and the download size of each page.  Exit status 1
// when a file the pages refer to is missing, so a site can be checked by a script.

#include <cstdio>

#include "app/Commands.h"
#include "project/Project.h"
#include "project/SiteBuild.h"

namespace corvina::app {

namespace {

constexpr const char* kName = "check";

int RunCheck(const std::vector<std::string>& args) {
  bool json = false;
  std::vector<std::string> paths;
  for (const auto& a : args) {
    if (a == "--json")
      json = true;
    else
      paths.push_back(a);
  }
  if (paths.size() != 1) {
    PrintError(kName, "usage: corvina check [--json] PROJECT.cvp");
    return 2;
  }
  const std::string& path = paths.front();
  const auto opened = OpenProjectArgument(kName, path);
  if (!opened) return 2;
  const project::SiteCheck check = project::CheckSite(*opened);
  const std::string report = json ? project::SiteCheckJson(check) : project::SiteCheckText(check);
  std::fwrite(report.data(), 1, report.size(), stdout);
  return check.failed() ? 1 : 0;
}

const bool registered = RegisterCommand(
    {kName, "[--json] PROJECT", "report missing and unused files, alternative texts and page sizes", &RunCheck, false});

}  // namespace
}  // namespace corvina::app

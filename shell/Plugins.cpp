/*
 * Turns the plug-in list into menu entries, an entry and the open paths into a description of a
 * run, and a plug-in's result text into a document path. Starting the program and reading the two
 * files is left to the caller. The disk is asked whether a program exists beside the list.
 */
#include "shell/Plugins.h"

#include <algorithm>

#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Strings.h"

namespace corvina::shell {

namespace {

// Lines end at CR LF, LF or a lone CR, as text files from any editor do.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    // The last line may lack a line end; min then turns npos into the text size.
    const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    lines.push_back(text.substr(start, end - start));
    // CR LF counts as one line end: "a\r\nb" gives lines starting at 0 and 3. At the end of the
    // text the step of 1 ends the loop.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

}  // namespace

std::vector<Plugin> ParsePluginList(std::string_view text) {
  std::vector<Plugin> plugins;
  for (std::string_view line : Lines(text)) {
    // The limit counts kept plug-ins, so blank lines use up no place.
    if (plugins.size() == kMaxPlugins) break;
    if (core::Trim(line).empty()) continue;
    plugins.push_back({core::BarField(line, 1), core::Trim(core::BarField(line, 2))});
  }
  return plugins;
}

namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

std::optional<PluginRun> PluginRunFor(const Plugin& plugin, std::string_view documentPath, std::string_view projectPath,
                                      std::string_view currentFolder, std::string_view programFolder) {
  if (core::Trim(documentPath).empty() && core::Trim(projectPath).empty()) return std::nullopt;
  auto full = [&](std::string_view p) {
    const std::string t = core::Trim(p);
    return t.empty() ? std::string() : core::ExpandFileName(t, currentFolder);
  };
  PluginRun run;
  run.Program = plugin.Command;
  if (!run.Program.empty() && !programFolder.empty() && !core::IsPathSeparator(run.Program[0])) {
    const std::string beside = core::JoinPath(programFolder, run.Program);
    if (core::FileExists(beside)) run.Program = beside;
  }
  // Both entries exist even when empty, because the next lines index them and a plug-in tells
  // document from project by position.
  run.Arguments = {full(documentPath), full(projectPath)};
  run.WorkingFolder = core::ExtractFileDir(run.Arguments[0].empty() ? run.Arguments[1] : run.Arguments[0]);
  run.CommandLine = Quoted(run.Program) + " " + Quoted(run.Arguments[0]) + " " + Quoted(run.Arguments[1]);
  return run;
}

std::optional<std::string> PluginResultDocument(std::string_view resultText) {
  const size_t end = resultText.find_first_of("\r\n");
  std::string first = core::Trim(resultText.substr(0, end));
  if (first.empty()) return std::nullopt;
  return first;
}

}  // namespace corvina::shell

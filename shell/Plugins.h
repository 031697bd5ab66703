#pragma once
/// Plug-ins: external programs listed in "plugins.dll" in the program folder (one a line:
/// menu caption, "|", the program) and run on the current document and project.  A plug-in
/// may leave the path of a document to open as the first line of "plugins.out".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvina::shell {

inline constexpr std::string_view kPluginListFile = "plugins.dll";
inline constexpr std::string_view kPluginResultFile = "plugins.out";
/// The menu holds at most this many plug-ins; later lines of the list are ignored.
inline constexpr size_t kMaxPlugins = 64;

inline constexpr std::string_view kPluginsCaption = "Corvina Plugins";
inline constexpr std::string_view kNoDocumentForPlugin = "No document or project has been opened.\rCan't run plugin.";

struct Plugin {
  std::string Caption;  ///< field 1 of the line
  std::string Command;  ///< field 2, trimmed (empty for a line without "|")
  bool operator==(const Plugin&) const = default;
};

/// The plug-ins of the list's text: every line with something other than blanks (lines end at
/// CR LF, LF or a lone CR), at most kMaxPlugins.
std::vector<Plugin> ParsePluginList(std::string_view text);

/// How a plug-in is started: the program with the document's and the project's full paths as
/// its two arguments (one of them may be empty), in the document's folder (the project's
/// folder for a project without a document).  `commandLine` is the same as one line
/// of text, each part in double quotes, for messages.
struct PluginRun {
  std::string Program;
  std::vector<std::string> Arguments;
  std::string WorkingFolder;
  std::string CommandLine;
  bool operator==(const PluginRun&) const = default;
};

/// The run of `plugin`, or nothing when neither a document nor a project is open (the caller
/// shows kNoDocumentForPlugin).  `documentPath` is the document's file name (empty when
/// untitled), `projectPath` the open project's file (empty when none); relative ones are
/// taken from `currentFolder`.  A relative program that exists in `programFolder` (beside the
/// list) is started from there.
std::optional<PluginRun> PluginRunFor(const Plugin& plugin, std::string_view documentPath, std::string_view projectPath,
                                      std::string_view currentFolder, std::string_view programFolder);

/// The document a plug-in asks to open: the first line of "plugins.out", without its line
/// end and surrounding blanks; nothing when that is empty.
std::optional<std::string> PluginResultDocument(std::string_view resultText);

}  // namespace corvina::shell

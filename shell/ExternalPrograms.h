#pragma once
/// The rules of starting outside programs on a document: the browser of Preview and the
/// editors of `RunEditor`.  A command line comes from the settings or from the desktop's
/// association; it is split into words by the caller (never run through a shell), and the
/// file always travels as one whole argument, whatever characters its name holds.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvina::shell {

inline constexpr std::string_view kPreviewGenerateQuestion = "Document has changed.\r\nGenerate before previewing ?";
inline constexpr std::string_view kEditHtmlQuestion = "Document has changed.\r\nEdit HTML without re-generating ?";
/// Preview and Edit HTML ask first when the document changed after the page was last made ready.
inline bool PageMayBeStale(bool documentChanged, bool htmlReady) { return documentChanged && !htmlReady; }
/// Starts the desktop's default application when no browser is configured.
inline constexpr std::string_view kFallbackBrowser = "xdg-open";

/// The file Preview shows: the page Generate writes for the document (GeneratedPageName), "untitled.htm" for an untitled document, as a full path (a
/// relative one taken from `currentFolder`).
std::string PreviewFileFor(std::string_view documentFileName, std::string_view currentFolder);

/// A browser command as Preview reads it: every double quote turned into a blank, trimmed.
/// "%1" stays where it is, so the caller can put the file in its place.
std::string BrowserCommandText(std::string_view setting);

/// A program and its arguments, to start without a shell.
struct ProgramLaunch {
  std::string Program;  ///< empty when the command line had no words
  std::vector<std::string> Arguments;
  bool operator==(const ProgramLaunch&) const = default;
};

/// Tells whether a text names a program that can be started (a file, or a name found on the
/// search path).
using ProgramTest = std::function<bool(const std::string& candidate)>;

/// The launch of a command line, split into `words`, on `file`.  The program is the shortest
/// run of leading words, joined by single blanks, that `isProgram` accepts (so a path with
/// blanks whose quotes were turned into blanks is still found, as Windows finds it), else the
/// first word; the words after it are arguments.  The first "%1" inside a word is replaced by
/// the file; without one the file is appended as the last argument.
ProgramLaunch LaunchFor(const std::vector<std::string>& words, std::string_view file, const ProgramTest& isProgram);

/// The launch of a command line that names only the program (a plug-in line): the whole
/// text when `isProgram` accepts it, else split as `LaunchFor` splits (without a file).
ProgramLaunch LaunchForProgram(std::string_view command, const std::vector<std::string>& words,
                               const ProgramTest& isProgram);

}  // namespace corvina::shell

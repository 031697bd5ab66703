/*
 * Works out which program to start and with which arguments, and which page a preview shows;
 * nothing is started here. The caller supplies the split words and the test for what counts as a
 * program. Both launch functions share Split, but only LaunchFor puts a file among the arguments.
 */
#include "shell/ExternalPrograms.h"

#include "core/Paths.h"
#include "core/Strings.h"

namespace corvina::shell {

std::string PreviewFileFor(std::string_view documentFileName, std::string_view currentFolder) {
  // The same name as Generate writes, so a name with several dots previews its own page.
  const std::string page = documentFileName.empty() ? std::string("untitled.htm") : core::GeneratedPageName(documentFileName);
  return core::ExpandFileName(page, currentFolder);
}

// For example, "/opt/web" %1 with its quotes becomes /opt/web, two blanks and %1.
std::string BrowserCommandText(std::string_view setting) { return core::Trim(core::ReplaceAll(setting, "\"", " ")); }

namespace {

// The number of leading words that make up the program.
size_t ProgramWordCount(const std::vector<std::string>& words, const ProgramTest& isProgram) {
  // The candidate grows word by word: for /opt/my, browser and -n the test sees "/opt/my", then
  // "/opt/my browser"; accepting the second gives 2.
  std::string candidate;
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i].find("%1") != std::string::npos) break;  // the file's place is never the program
    if (i > 0) candidate += ' ';
    candidate += words[i];
    if (isProgram && isProgram(candidate)) return i + 1;
  }
  // With no accepted candidate, or no test at all, the first word is taken; 0 makes Split leave
  // Program empty.
  return words.empty() ? 0 : 1;
}

ProgramLaunch Split(const std::vector<std::string>& words, const ProgramTest& isProgram) {
  shell::ProgramLaunch launch;
  const size_t programWords = ProgramWordCount(words, isProgram);
  for (size_t i = 0; i < programWords; ++i) {
    if (i > 0) launch.Program += ' ';
    launch.Program += words[i];
  }
  launch.Arguments.assign(words.begin() + static_cast<std::ptrdiff_t>(programWords), words.end());
  return launch;
}

}  // namespace

ProgramLaunch LaunchFor(const std::vector<std::string>& words, std::string_view file, const ProgramTest& isProgram) {
  ProgramLaunch launch = Split(words, isProgram);
  for (std::string& argument : launch.Arguments) {
    const size_t at = argument.find("%1");
    if (at == std::string::npos) continue;
    // Returning at once keeps a "%1" in the file's own name from being replaced; --url=%1 with "a
    // b.htm" becomes the single argument "--url=a b.htm".
    argument.replace(at, 2, file);
    return launch;
  }
  launch.Arguments.emplace_back(file);
  return launch;
}

ProgramLaunch LaunchForProgram(std::string_view command, const std::vector<std::string>& words,
                               const ProgramTest& isProgram) {
  const std::string whole = core::Trim(command);
  // Tested unsplit first, because joining words by single blanks would lose a run of blanks in a
  // path.
  if (!whole.empty() && isProgram && isProgram(whole)) return {whole, {}};
  return Split(words, isProgram);
}

}  // namespace corvina::shell

/*
 * Checks how a browser or plugin command held as text becomes a program and a list of separate
 * arguments. The command text first has its quotes blanked, is then split into words, and the
 * launch functions ask a predicate which of the leading words, joined by blanks, name a program.
 * That predicate is a plain set lookup here, so no result depends on what is installed. The
 * document's path is passed apart from the words, which keeps its blanks and shell characters
 * inside one argument.
 */
#include "shell/ExternalPrograms.h"

#include <gtest/gtest.h>

#include <set>

using namespace corvina;
using namespace corvina::shell;

namespace {

// Programs that "exist" for the tests.
ProgramTest Knows(std::set<std::string> programs) {
  // The set is captured by copy because the predicate is used after this function's parameter is
  // gone.
  return [programs](const std::string& candidate) { return programs.count(candidate) > 0; };
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ') {
      // Runs of blanks must not give empty words, since blanked quotes leave doubled blanks:
      // "/opt/web browser/run  %1" gives three words.
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

TEST(Preview, TheFileIsThePageGenerateWrites) {
  EXPECT_EQ(shell::PreviewFileFor("/site/home.cvd", "/x"), "/site/home.htm");
  EXPECT_EQ(shell::PreviewFileFor("/site/my.home.cvd", "/x"), "/site/my.home.htm") << "the extension replaced, as Generate does";
  EXPECT_EQ(shell::PreviewFileFor("", "/work"), "/work/untitled.htm") << "untitled: in the current folder";
  EXPECT_EQ(shell::PreviewFileFor("pages/a.cvd", "/work"), "/work/pages/a.htm");
}

TEST(Preview, QuotesOfTheBrowserCommandBecomeBlanks) {
  // Each quote becomes a blank and the ends are then trimmed. The closing quote and the blank
  // after it therefore leave two blanks before %1.
  EXPECT_EQ(shell::BrowserCommandText("  \"/opt/web browser/run\" %1 "), "/opt/web browser/run  %1");
  EXPECT_EQ(shell::BrowserCommandText(""), "");
}

struct LaunchCase {
  const char* name;
  const char* command;  // as the settings hold it, quotes already blanked
  std::set<std::string> programs;
  ProgramLaunch expected;
};
inline void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class Launch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(Launch, PutsTheFileInOneArgument) {
  const auto& c = GetParam();
  EXPECT_EQ(shell::LaunchFor(Words(shell::BrowserCommandText(c.command)), "/my pages/a;b $(x).htm", Knows(c.programs)), c.expected);
}

// The same text as the literal in the test body above. The expected launches are built from it, so
// the two must change together.
const std::string kFile = "/my pages/a;b $(x).htm";

// With "/opt/a" and "/opt/a b" both known, "/opt/a b c" stops at the shorter one, and b and c
// become arguments ahead of the file.
INSTANTIATE_TEST_SUITE_P(
    Commands, Launch,
    ::testing::Values(
        LaunchCase{"PercentOneIsReplaced", "chromium --new-window %1", {"chromium"}, {"chromium", {"--new-window", kFile}}},
        LaunchCase{"WithoutPercentOneTheFileGoesLast", "firefox", {"firefox"}, {"firefox", {kFile}}},
        LaunchCase{"InsideAWord", "browser --url=%1 --quiet", {"browser"}, {"browser", {"--url=" + kFile, "--quiet"}}},
        LaunchCase{"QuotedProgramWithBlanks", "\"/opt/web browser/run\" %1", {"/opt/web browser/run"},
                   {"/opt/web browser/run", {kFile}}},
        LaunchCase{"ShortestProgramWins", "/opt/a b c", {"/opt/a", "/opt/a b"}, {"/opt/a", {"b", "c", kFile}}},
        LaunchCase{"UnknownProgramIsTheFirstWord", "nosuch --x %1", {}, {"nosuch", {"--x", kFile}}},
        LaunchCase{"TheFilesPlaceIsNeverTheProgram", "/opt/x %1", {"/opt/x " + kFile}, {"/opt/x", {kFile}}},
        LaunchCase{"OnlyTheFirstPercentOne", "b %1 %1", {"b"}, {"b", {kFile, "%1"}}},
        LaunchCase{"Empty", "", {}, {"", {kFile}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Launch, APluginCommandIsOneProgramWhenItExists) {
  EXPECT_EQ(shell::LaunchForProgram("/opt/my plugin", Words("/opt/my plugin"), Knows({"/opt/my plugin"})),
            (shell::ProgramLaunch{"/opt/my plugin", {}}));
  // The whole text is no known program here, so the first word that is one gets the rest as
  // arguments. No file is appended, unlike in LaunchFor.
  EXPECT_EQ(shell::LaunchForProgram("python3 /opt/p.py", Words("python3 /opt/p.py"), Knows({"python3"})),
            (shell::ProgramLaunch{"python3", {"/opt/p.py"}}));
  EXPECT_EQ(shell::LaunchForProgram("", {}, Knows({})), (shell::ProgramLaunch{"", {}}));
}

}  // namespace

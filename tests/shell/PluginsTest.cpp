/*
 * Checks how the plugin list is read, how a chosen plugin is started and how its answer is
 * understood. ParsePluginList turns lines into captions and commands; PluginRunFor combines one of
 * them with the open document and project into a program, its arguments and a working folder, or
 * gives nothing when neither is open. After the run, PluginResultDocument takes the path of a
 * document from the first line of the result.
 */
#include "shell/Plugins.h"

#include <gtest/gtest.h>

#include "core/FileIO.h"
#include "tests/support/TempDir.h"

using namespace corvina;
using namespace corvina::core;
using namespace corvina::shell;

namespace {

TEST(Plugins, EachNonEmptyLineIsCaptionBarCommand) {
  // Five lines go in; the empty one and the one of blanks are skipped, which leaves three.
  const auto plugins = shell::ParsePluginList("Word count|/opt/wc-plugin  \r\n\r\n   \nMirror page| mirror.sh\nNo bar here\n");
  ASSERT_EQ(plugins.size(), 3u);
  EXPECT_EQ(plugins[0], (shell::Plugin{"Word count", "/opt/wc-plugin"}));
  EXPECT_EQ(plugins[1], (shell::Plugin{"Mirror page", "mirror.sh"})) << "the command is trimmed";
  EXPECT_EQ(plugins[2], (shell::Plugin{"No bar here", ""})) << "a line without a bar runs an empty command";
}

TEST(Plugins, ALoneCarriageReturnEndsALineToo) {
  // Found by fuzzing: the break stayed inside the caption and the program's name.
  const auto plugins = shell::ParsePluginList("One|/bin/one\rTwo|/bin/two\r\n\rThree|/bin/three");
  // The last CR ends an empty line, which is skipped, so three plugins remain.
  ASSERT_EQ(plugins.size(), 3u);
  EXPECT_EQ(plugins[0], (shell::Plugin{"One", "/bin/one"}));
  EXPECT_EQ(plugins[2], (shell::Plugin{"Three", "/bin/three"}));
}

TEST(Plugins, AtMostSixtyFourAreHeld) {
  std::string text;
  for (int i = 0; i < 70; ++i) text += "P" + std::to_string(i) + "|/bin/p" + std::to_string(i) + "\r\n";
  const auto plugins = shell::ParsePluginList(text);
  // Of the 70 lines the first 64 are kept, P0 to P63, and the rest are dropped without an error.
  ASSERT_EQ(plugins.size(), shell::kMaxPlugins);
  EXPECT_EQ(plugins.back().Caption, "P63");
}

TEST(Plugins, RunGetsTheDocumentAndProjectAsTwoArgumentsInTheDocumentsFolder) {
  // The relative document path is completed from the fourth argument, /home/u, and the working
  // folder follows from the result. Arguments hold the bare paths; only CommandLine carries
  // quotes.
  const auto run = shell::PluginRunFor({"X", "/opt/plug in"}, "pages/my page.cvd", "/site/site.cvp", "/home/u", "");
  ASSERT_TRUE(run);
  EXPECT_EQ(run->Program, "/opt/plug in");
  EXPECT_EQ(run->Arguments, (std::vector<std::string>{"/home/u/pages/my page.cvd", "/site/site.cvp"}));
  EXPECT_EQ(run->WorkingFolder, "/home/u/pages");
  EXPECT_EQ(run->CommandLine, "\"/opt/plug in\" \"/home/u/pages/my page.cvd\" \"/site/site.cvp\"");
}

TEST(Plugins, AProjectWithoutADocumentRunsInTheProjectsFolder) {
  const auto run = shell::PluginRunFor({"X", "/opt/p"}, "", "/site/site.cvp", "/home/u", "");
  ASSERT_TRUE(run);
  // The missing document stays as an empty first argument, so the project is still the second.
  EXPECT_EQ(run->Arguments, (std::vector<std::string>{"", "/site/site.cvp"}));
  EXPECT_EQ(run->WorkingFolder, "/site");
}

TEST(Plugins, NothingOpenRunsNothing) {
  EXPECT_FALSE(shell::PluginRunFor({"X", "/opt/p"}, "", "", "/home/u", ""));
  // A document path of blanks counts as no document.
  EXPECT_FALSE(shell::PluginRunFor({"X", "/opt/p"}, "  ", "", "/home/u", ""));
}

TEST(Plugins, ARelativeProgramBesideTheListStartsFromThere) {
  corvina::testing::TempDir dir;
  const std::string folder = dir.Path() + "/";
  // The file has to exist on disk, because that decides the result: mirror.sh gets the folder put
  // before it, while other.sh stays a bare name.
  ASSERT_TRUE(WriteFileAtomic(folder + "mirror.sh", "#!/bin/sh\n"));
  EXPECT_EQ(shell::PluginRunFor({"X", "mirror.sh"}, "/d/a.cvd", "", "/", folder)->Program, folder + "mirror.sh");
  EXPECT_EQ(shell::PluginRunFor({"X", "other.sh"}, "/d/a.cvd", "", "/", folder)->Program, "other.sh") << "left to the search path";
}

TEST(Plugins, TheResultNamesTheDocumentOnItsFirstLine) {
  EXPECT_EQ(shell::PluginResultDocument("/site/out.cvd\r\nanything else\r\n"), std::optional<std::string>("/site/out.cvd"));
  EXPECT_EQ(shell::PluginResultDocument("  /site/b.cvd  "), std::optional<std::string>("/site/b.cvd"));
  // An empty first line means no document; later lines are not searched for one.
  EXPECT_EQ(shell::PluginResultDocument("\r\n/site/second-line.cvd"), std::nullopt);
  EXPECT_EQ(shell::PluginResultDocument(""), std::nullopt);
}

}  // namespace

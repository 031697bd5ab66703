/*
 * Checks how the Exec line of a desktop entry becomes a command with one %1 for the document,
 * first on literal strings, then through a whole lookup from extension to command. The table cases
 * only call ExecLineToCommand. The lookup case writes its own desktop entry and mimeapps.list,
 * points the XDG variables at them, and only then creates the application object and asks
 * GetAssociatedCommand.
 */
#include "platform/Associations.h"

#include <gtest/gtest.h>

#include "tests/support/CaseName.h"

#include <QCoreApplication>
#include <cstdlib>
#include <fstream>

#include "tests/support/TempDir.h"

using corvina::platform::ExecLineToCommand;
using corvina::platform::GetAssociatedCommand;

struct ExecCase {
  const char* exec;
  const char* command;
};
// gtest finds this by argument-dependent lookup; without it a failing case would be shown as the
// raw bytes of two pointers.
inline void PrintTo(const ExecCase& c, std::ostream* os) { *os << "\"" << c.exec << "\""; }

class ExecLines : public ::testing::TestWithParam<ExecCase> {};

TEST_P(ExecLines, FieldCodesBecomeOnePlaceholder) {
  EXPECT_EQ(ExecLineToCommand(GetParam().exec), GetParam().command);
}

// A dropped code leaves the spaces around it, hence the double spaces after --name and --icon. A
// line with no file code gets %1 appended, %% becomes a plain %, and a second %F vanishes together
// with the space before it. The index in the case name keeps names apart whatever CaseName makes
// of the punctuation.
INSTANTIATE_TEST_SUITE_P(Table, ExecLines,
                         ::testing::Values(ExecCase{"firefox %u", "firefox %1"},
                                           ExecCase{"/usr/bin/chromium %U", "/usr/bin/chromium %1"},
                                           ExecCase{"gimp-2.10 %U", "gimp-2.10 %1"},
                                           ExecCase{"app --name %c --icon %i %f", "app --name  --icon  %1"},
                                           ExecCase{"viewer", "viewer %1"},
                                           ExecCase{"tool 100%% %F %F", "tool 100% %1"}),
                         [](const auto& info) { return corvina::testing::CaseName(std::to_string(info.index) + "_" + info.param.exec); });

// The default application comes from xdg-mime, which reads the user's mimeapps.list; a
// private XDG tree keeps the test away from the machine's own choices.
TEST(Associations, DefaultApplicationOfAnExtension) {
  if (std::system("command -v xdg-mime >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdg-mime is not installed";
  corvina::testing::TempDir dir;
  const std::string apps = dir.File("data/applications");
  std::filesystem::create_directories(apps);
  std::filesystem::create_directories(dir.File("config"));
  // xdg-mime only names an application whose program exists.
  const std::string program = dir.File("browser");
  // The unnamed stream is closed at the end of the statement, so the file is complete before
  // anything looks at it.
  std::ofstream(program) << "#!/bin/sh\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  std::ofstream(apps + "/testbrowser.desktop") << "[Desktop Entry]\nType=Application\nName=Test Browser\n"
                                                  "Exec=" << program << " --new %U\nMimeType=text/html;\n";
  std::ofstream(dir.File("config/mimeapps.list")) << "[Default Applications]\ntext/html=testbrowser.desktop\n";
  setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
  // The system folders stay listed after the private one, which defines no MIME types of its own.
  setenv("XDG_DATA_DIRS", (dir.File("data") + ":/usr/local/share:/usr/share").c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
  setenv("XDG_CURRENT_DESKTOP", "", 1);
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  EXPECT_EQ(GetAssociatedCommand(".htm"), program + " --new %1");
  EXPECT_EQ(GetAssociatedCommand(".nosuchextension"), "");
}

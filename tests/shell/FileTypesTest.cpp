/*
 * Checks the texts that register the program for its file types on a Linux desktop: the desktop
 * entry, the MIME package and the quoting of a path in the Exec line. ExecArgument gives no value
 * for a path it cannot write, and DesktopEntry then fails as a whole. The last test ties the data
 * files in the source tree to these functions.
 */
#include "shell/FileTypes.h"

#include <gtest/gtest.h>

#include "core/FileIO.h"

using namespace corvina;
using namespace corvina::core;
using namespace corvina::shell;

namespace {

struct ExecCase {
  const char* name;
  const char* argument;
  const char* written;
};
inline void PrintTo(const ExecCase& c, std::ostream* os) { *os << c.name; }

class ExecArguments : public ::testing::TestWithParam<ExecCase> {};

TEST_P(ExecArguments, AreQuotedAndEscaped) {
  const auto got = shell::ExecArgument(GetParam().argument);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, GetParam().written);
}

// Two layers of escaping add up: quoting turns a backslash into two, and the string rules of the
// desktop file double each again, giving four. A dollar or quote ends up behind two backslashes. A
// percent sign is doubled without needing quotes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExecArguments,
    ::testing::Values(ExecCase{"plain", "/usr/bin/corvina", "/usr/bin/corvina"},
                      ExecCase{"space", "/opt/my apps/corvina", "\"/opt/my apps/corvina\""},
                      ExecCase{"dollar_and_quote", "/a$b\"c", "\"/a\\\\$b\\\\\"c\""},
                      ExecCase{"backslash", "/a\\b", "\"/a\\\\\\\\b\""},
                      ExecCase{"percent_is_doubled", "/a%b", "/a%%b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExecArgument, LineBreaksCannotBeWritten) { EXPECT_FALSE(shell::ExecArgument("/a\nb")); }

TEST(DesktopEntry, OpensEveryFileTypeWithTheProgram) {
  const auto entry = shell::DesktopEntry("/opt/corvina/bin/corvina", "/opt/corvina/share/corvina/icons/corvina.svg");
  ASSERT_TRUE(entry);
  // The line breaks on both sides make this match a complete line, not a part of one.
  EXPECT_NE(entry->find("\nExec=/opt/corvina/bin/corvina %f\n"), std::string::npos);
  EXPECT_NE(entry->find("application/x-corvina-document;application/x-corvina-template;"
                        "application/x-corvina-project;"),
            std::string::npos);
  // Searching backwards from position 0 can match only at the very start, so the group header has
  // to come first.
  EXPECT_EQ(entry->rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_FALSE(shell::DesktopEntry("/a\nb", "x"));
}

TEST(MimePackage, NamesTheThreeGlobs) {
  const std::string xml = shell::MimePackageXml();
  for (const char* glob : {"*.cvd", "*.cvt", "*.cvp"})
    EXPECT_NE(xml.find(std::string("<glob pattern=\"") + glob + "\"/>"), std::string::npos) << glob;
}

}  // namespace

namespace {

TEST(ShippedFileTypes, DataFilesAreTheOnesTheProgramWrites) {
  auto desktop = ReadFile(std::string(CORVINA_SOURCE_DATA_DIR) + "/corvina.desktop");
  ASSERT_TRUE(desktop);
  // Compared byte for byte, so a change to the generated text needs the same change in the data
  // file.
  EXPECT_EQ(*desktop, shell::DesktopEntry("corvina", "corvina").value());
  auto mime = ReadFile(std::string(CORVINA_SOURCE_DATA_DIR) + "/corvina-mime.xml");
  ASSERT_TRUE(mime);
  EXPECT_EQ(*mime, shell::MimePackageXml());
}

}  // namespace

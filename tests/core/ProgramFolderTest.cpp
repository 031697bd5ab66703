#include "core/ProgramFolder.h"

#include <gtest/gtest.h>

#include "core/FileIO.h"
#include "tests/support/TempDir.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace corvina::core;

namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (m_old)
      setenv(m_name, m_old->c_str(), 1);
    else
      unsetenv(m_name);
  }

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

struct FolderCase {
  const char* name;
  const char* corvinaHome;
  const char* xdgDataHome;
  const char* home;
  const char* dataHome;
  const char* programFolder;
};
inline void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class ProgramFolders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ProgramFolders, FollowTheEnvironment) {
  const auto& c = GetParam();
  EnvVar corvina("CORVINA_HOME", c.corvinaHome), xdg("XDG_DATA_HOME", c.xdgDataHome), home("HOME", c.home);
  EXPECT_EQ(XdgDataHome(), c.dataHome);
  EXPECT_EQ(ProgramFolder(), c.programFolder);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramFolders,
    ::testing::Values(
        FolderCase{"own_home_wins", "/w/corvina", "/x/data", "/home/ann", "/x/data", "/w/corvina/"},
        FolderCase{"xdg_data_home", nullptr, "/x/data", "/home/ann", "/x/data", "/x/data/corvina/"},
        FolderCase{"empty_values_count_as_unset", "", "", "/home/ann", "/home/ann/.local/share",
                   "/home/ann/.local/share/corvina/"},
        FolderCase{"no_home_at_all", nullptr, nullptr, nullptr, "/tmp/.local/share", "/tmp/.local/share/corvina/"}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped files reach the per-user folder with their folders, and what the user already
// has (a changed style library, a theme) stays as it is.
TEST(ProgramFolderCopy, MissingShippedFilesArriveAndTheUsersOwnStay) {
  corvina::testing::TempDir share, user;
  ASSERT_TRUE(CreateDirectories(share.File("themes/extra")));
  ASSERT_TRUE(WriteFileAtomic(share.File("default.cvl"), "shipped styles"));
  ASSERT_TRUE(WriteFileAtomic(share.File("themes/Ocean.cve"), "ocean"));
  ASSERT_TRUE(WriteFileAtomic(share.File("themes/extra/deep.txt"), "deep"));
  ASSERT_TRUE(WriteFileAtomic(user.File("default.cvl"), "my styles"));
  const std::string before = ShareFolder();
  SetShareFolder(share.Path());  // without a closing slash: the folder is taken either way
  EnvVar home("CORVINA_HOME", user.Path().c_str());
  ASSERT_TRUE(EnsureProgramFolder());
  SetShareFolder(before);
  EXPECT_EQ(ReadFile(user.File("default.cvl")).value_or(""), "my styles");
  EXPECT_EQ(ReadFile(user.File("themes/Ocean.cve")).value_or(""), "ocean");
  EXPECT_EQ(ReadFile(user.File("themes/extra/deep.txt")).value_or(""), "deep");
}

// Programs started together on a fresh folder failed with "File exists" (the one that came
// second to a file), or read a file another one was still copying.
TEST(ProgramFolderCopy, ProgramsStartingTogetherAllGetEveryFileWhole) {
  corvina::testing::TempDir share;
  const std::string big(256 * 1024, 'x');
  for (int i = 0; i < 24; ++i) ASSERT_TRUE(WriteFileAtomic(share.File("file" + std::to_string(i) + ".txt"), big));
  const std::string before = ShareFolder();
  SetShareFolder(share.Path());
  for (int round = 0; round < 10; ++round) {
    corvina::testing::TempDir user;
    EnvVar home("CORVINA_HOME", user.Path().c_str());
    std::atomic<int> ready{0}, failed{0};
    std::vector<std::thread> starts;
    for (int t = 0; t < 6; ++t)
      starts.emplace_back([&] {
        ++ready;
        while (ready < 6) std::this_thread::yield();
        if (!EnsureProgramFolder()) ++failed;
        // Whatever a start finds in place is whole.
        for (int i = 0; i < 24; ++i)
          if (auto f = ReadFile(user.File("file" + std::to_string(i) + ".txt")); !f || *f != big) ++failed;
      });
    for (auto& t : starts) t.join();
    EXPECT_EQ(failed.load(), 0) << "round " << round;
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(user.Path())) entries += e.is_regular_file();
    EXPECT_EQ(entries, 24u) << "no copy left under a name of its own";
  }
  SetShareFolder(before);
}

}  // namespace

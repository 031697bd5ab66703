#include "core/FileIO.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"

using namespace corvina;

namespace {

void Touch(const std::string& path, const std::string& text = "x") { std::ofstream(path, std::ios::binary) << text; }

// Fails the test binary instead of hanging it when a call blocks.
struct Watchdog {
  explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
  ~Watchdog() { ::alarm(0); }
};

}  // namespace

// `corvina info /dev/zero` grew to gigabytes and a FIFO blocked for ever: what is not a
// regular file is refused before anything is read.
TEST(FileIOTest, ReadFileRefusesWhatIsNotARegularFileWithoutWaiting) {
  corvina::testing::TempDir dir;
  const std::string fifo = dir.File("pipe.cvd");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directories(dir.File("folder.cvd"));
  const struct {
    const char* name;
    std::string path;
    const char* detail;
  } cases[] = {
      {"a pipe with no writer", fifo, "is a pipe, not a file"},
      {"an endless device", "/dev/zero", "is a device, not a file"},
      {"a folder", dir.File("folder.cvd"), "is a folder"},
  };
  const Watchdog watchdog(20);
  for (const auto& c : cases) {
    const auto read = core::ReadFile(c.path);
    ASSERT_FALSE(read) << c.name;
    EXPECT_EQ(read.error().file, c.path) << c.name;
    EXPECT_EQ(read.error().detail, c.detail) << c.name;
  }
}

// A 3 GB sparse document took 4.2 GB of memory to be refused: the size is looked at first.
TEST(FileIOTest, ReadFileRefusesALargerFileBeforeReadingIt) {
  corvina::testing::TempDir dir;
  const std::string huge = dir.File("huge.cvd");
  Touch(huge);
  ASSERT_EQ(::truncate(huge.c_str(), int64_t{3} << 30), 0);  // sparse: takes no room
  const auto read = core::ReadFile(huge);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().file, huge);
  EXPECT_NE(read.error().detail.find("too large (3221225472 bytes"), std::string::npos) << read.error().detail;

  const std::string small = dir.File("small.txt");
  Touch(small, "12345");
  EXPECT_EQ(core::ReadFile(small, 5).value_or("refused"), "12345") << "exactly the limit is read";
  EXPECT_FALSE(core::ReadFile(small, 4)) << "one byte more is refused";
}

// A kill between writing and renaming left ".NAME.tmpNNNN" beside the file for ever.
TEST(FileIOTest, TheNextWriteRemovesTemporariesAKilledWriterLeft) {
  corvina::testing::TempDir dir;
  const std::string page = dir.File("page.cvd");
  const std::string stale = dir.File(".page.cvd.tmp123456");
  const std::string held = dir.File(".page.cvd.tmp777");
  const std::string others[] = {dir.File(".page.cvd.tmpx1"), dir.File(".other.cvd.tmp42"), dir.File("page.cvd.tmp42"),
                                dir.File(".page.cvd.tmp")};
  Touch(stale);
  Touch(held);
  for (const auto& o : others) Touch(o);
  // A writer still at work holds its temporary file locked.
  const int fd = ::open(held.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);

  ASSERT_TRUE(core::WriteFileAtomic(page, "new"));
  EXPECT_EQ(core::ReadFile(page).value_or(""), "new");
  EXPECT_FALSE(std::filesystem::exists(stale)) << "left by a killed writer";
  EXPECT_TRUE(std::filesystem::exists(held)) << "a running writer's file stays";
  for (const auto& o : others) EXPECT_TRUE(std::filesystem::exists(o)) << o << " is not of our naming";
  ::close(fd);
  ASSERT_TRUE(core::WriteFileAtomic(page, "newer"));
  EXPECT_FALSE(std::filesystem::exists(held)) << "released: it is stale now";
  size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 1 + std::size(others)) << "the write leaves no temporary file of its own";
}

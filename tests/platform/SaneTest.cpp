// Scanning through SANE against its "test" backend, enabled by a private configuration
// folder: the devices listed, one picture acquired with progress, a cancelled scan, and a
// configuration with no scanner at all.

#include "platform/Sane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/FileIO.h"
#include "tests/support/TempDir.h"

namespace corvina::platform {
namespace {

bool TestBackendInstalled() {
  for (const char* dir : {"/usr/lib/x86_64-linux-gnu/sane", "/usr/lib/sane", "/usr/lib64/sane"})
    if (std::filesystem::exists(std::string(dir) + "/libsane-test.so.1")) return true;
  return false;
}

class SaneScan : public ::testing::Test {
 protected:
  void Configure(const std::string& backends, const std::string& testConf) {
    ASSERT_TRUE(core::WriteFileAtomic(m_dir.File("dll.conf"), backends).ok());
    ASSERT_TRUE(core::WriteFileAtomic(m_dir.File("test.conf"), testConf).ok());
    setenv("SANE_CONFIG_DIR", m_dir.Path().c_str(), 1);
  }
  void SetUp() override {
    if (!TestBackendInstalled()) GTEST_SKIP() << "SANE's test backend is not installed";
    // SANE reads its configuration once per process; ctest runs every case in its own.
    if (ScannerInterfaceStarted()) GTEST_SKIP() << "SANE already started in this process with another configuration";
  }
  void TearDown() override { unsetenv("SANE_CONFIG_DIR"); }

  testing::TempDir m_dir;
};

constexpr const char* kColour = "number_of_devices 2\nmode Color\ndepth 8\nresolution 25\n";

TEST_F(SaneScan, ListsTheTestDevices) {
  Configure("test\n", kColour);
  const auto devices = ListScanners();
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].name, "test:0");
  EXPECT_EQ(devices[1].name, "test:1");
  EXPECT_NE(DeviceTitle(devices[0]).find("(test:0)"), std::string::npos);
}

TEST_F(SaneScan, AcquiresOnePictureWithProgress) {
  Configure("test\n", kColour);
  std::vector<int> seen;
  auto picture = AcquireImage("test:0", [&](int percent) {
    seen.push_back(percent);
    return true;
  });
  ASSERT_TRUE(picture.ok()) << picture.error().Message();
  EXPECT_GT(picture->width, 10);
  EXPECT_GT(picture->height, 10);
  EXPECT_EQ(picture->pixels.size(), static_cast<size_t>(picture->width) * picture->height * 3);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 100);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(SaneScan, GreyScansToo) {
  Configure("test\n", "number_of_devices 1\nmode Gray\ndepth 8\nresolution 25\n");
  auto picture = AcquireImage("test:0");
  ASSERT_TRUE(picture.ok()) << picture.error().Message();
  const uint8_t* px = picture->Row(picture->height / 2) + 3 * (picture->width / 2);
  EXPECT_EQ(px[0], px[1]);
  EXPECT_EQ(px[1], px[2]);
}

// The test backend's reader thread, cancelled while it runs, now and then dies holding a lock
// of the C library and hangs the process: the cancel comes once the reader has written the
// whole small picture and ended, which is all this case needs of the backend.
TEST_F(SaneScan, CancelledScanSaysSo) {
  Configure("test\n", "number_of_devices 1\nmode Gray\ndepth 8\nresolution 25\n");
  int asked = 0;
  auto picture = AcquireImage("test:0", [&asked](int) {
    ++asked;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return false;
  });
  ASSERT_FALSE(picture.ok());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(picture.error().code, core::ErrorCode::Cancelled);
  EXPECT_EQ(picture.error().file, "test:0");
}

TEST_F(SaneScan, NoScannerConfigured) {
  Configure("# nothing here\n", kColour);
  EXPECT_TRUE(ListScanners().empty());
}

}  // namespace
}  // namespace corvina::platform

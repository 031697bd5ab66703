/*
 * Makes a randomly named folder on construction and deletes it with its contents on destruction;
 * copying is disabled so that two objects cannot remove the same folder.
 */
#pragma once
// A fresh folder per test, removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace corvina::testing {

class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("CORVINA_TEST_TMP");
    std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path() / "corvina-tests";
    std::random_device rd;
    m_path = root / ("t" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(m_path);
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the test program.
    std::filesystem::remove_all(m_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string Path() const { return m_path.string(); }
  std::string File(const std::string& name) const { return (m_path / name).string(); }

 private:
  std::filesystem::path m_path;
};

}  // namespace corvina::testing

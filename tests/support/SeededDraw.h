#pragma once
// Seeded random corpora whose digests are checked against stored ones: the draws come from the
// raw engine only, so a corpus is the same with every standard library, and its texts are
// hashed with FNV-1a.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>

namespace corvina::testing {

inline uint64_t Fnv(std::string_view s) {
  uint64_t h = 1469598103934665603ull;
  for (const char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

class Draw {
 public:
  explicit Draw(uint32_t seed) : m_engine(seed) {}
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(m_engine() % static_cast<uint32_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <class T, size_t N>
  const T& Pick(const T (&items)[N]) { return items[static_cast<size_t>(Below(static_cast<int>(N)))]; }

 private:
  std::mt19937 m_engine;
};

}  // namespace corvina::testing

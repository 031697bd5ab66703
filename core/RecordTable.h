#pragma once
/// A numbered table of records with a hard capacity: records 1..Count() in use, slot 0 a record
/// of its own (the page record, the form record, the paragraph header).  Every insertion checks
/// the capacity first, so a full table refuses and changes nothing.

#include <algorithm>
#include <array>
#include <cassert>
#include <optional>
#include <vector>

namespace corvina::core {

template <class T, int Capacity>
class RecordTable {
 public:
  static constexpr int kCapacity = Capacity;

  /// `empty` is what a slot holds while no record is in it.
  explicit RecordTable(T empty = T{}) : m_empty(std::move(empty)) { m_records.fill(m_empty); }

  int Count() const { return m_count; }
  bool Full() const { return m_count >= Capacity; }
  /// A record in use (1..Count()).
  bool InUse(int i) const { return i >= 1 && i <= m_count; }

  /// Slot i, 0..Capacity (a number outside is a programming error; it is held to the range).
  const T& operator[](int i) const { return m_records[Slot(i)]; }
  T& operator[](int i) { return m_records[Slot(i)]; }

  /// Appends a record and returns its number; nothing when the table is full.
  std::optional<int> Append(T record) {
    if (Full()) return std::nullopt;
    m_records[static_cast<size_t>(++m_count)] = std::move(record);
    return m_count;
  }

  /// Removes record i; the later ones move down by one.
  void Remove(int i) {
    if (!InUse(i)) return;
    for (int k = i; k < m_count; ++k) m_records[static_cast<size_t>(k)] = std::move(m_records[static_cast<size_t>(k + 1)]);
    m_records[static_cast<size_t>(m_count--)] = m_empty;
  }

  /// Removes every record for which `drop` is true, keeping the order of the others.
  template <class Predicate>
  void RemoveIf(Predicate drop) {
    int kept = 0;
    for (int i = 1; i <= m_count; ++i) {
      if (drop(m_records[static_cast<size_t>(i)])) continue;
      ++kept;
      if (kept != i) m_records[static_cast<size_t>(kept)] = std::move(m_records[static_cast<size_t>(i)]);
    }
    for (int i = kept + 1; i <= m_count; ++i) m_records[static_cast<size_t>(i)] = m_empty;
    m_count = kept;
  }

  /// Takes records 1.. from `records`, as many as the capacity allows; slot 0 stays.
  void Assign(std::vector<T> records) {
    Clear();
    m_count = static_cast<int>(std::min<size_t>(records.size(), Capacity));
    for (int i = 1; i <= m_count; ++i) m_records[static_cast<size_t>(i)] = std::move(records[static_cast<size_t>(i - 1)]);
  }

  /// Records 1..Count().
  std::vector<T> Records() const { return {m_records.begin() + 1, m_records.begin() + 1 + m_count}; }

  /// No record in use; slot 0 stays.
  void Clear() {
    std::fill(m_records.begin() + 1, m_records.end(), m_empty);
    m_count = 0;
  }

 private:
  static size_t Slot(int i) {
    assert(i >= 0 && i <= Capacity && "record number out of range");
    return static_cast<size_t>(std::clamp(i, 0, Capacity));
  }

  T m_empty;
  std::array<T, Capacity + 1> m_records{};
  int m_count = 0;
};

}  // namespace corvina::core

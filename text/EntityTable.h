#pragma once
/// The character entity table: the HTML text of every character code.  Entries 0..127 are the
/// characters themselves, 128..255 the numeric form "&#n;", then the names of "intlchar.dat"
/// replace entries line by line.

#include <array>
#include <string>
#include <string_view>

#include "core/Result.h"

namespace corvina::text {

inline constexpr std::string_view kEntityFileName = "intlchar.dat";

class EntityTable {
 public:
  /// The built-in entries, before any file is read.
  EntityTable();

  const std::string& Text(unsigned char code) const { return m_entries[code]; }
  void Set(unsigned char code, std::string text) { m_entries[code] = std::move(text); }

  /// Applies the content of an entity file: the first line is skipped, every further line is
  /// code ";" name and makes entry[code] name + ";" (blank lines are passed over).  A line
  /// that is not of that form, or a code outside 0..255, fails with BadFormat naming `fileName`
  /// and the line, and leaves the table as it was.
  core::Status Apply(std::string_view content, std::string_view fileName);
  /// Reads and applies a file; a missing or unreadable file fails naming it, table unchanged.
  core::Status LoadFile(std::string_view path);

  /// The code 1..255 whose entry is `entity` (such as "&eacute;"): an entry spelled exactly
  /// so wins, else the first entry equal to it without regard to case; -1 when none is.
  int Find(std::string_view entity) const;

  /// Every character of `text` replaced by its entry.
  std::string Convert(std::string_view text) const;
  /// Characters from 128 on replaced by their entries, the others kept.
  std::string ConvertHigh(std::string_view text) const;

 private:
  std::array<std::string, 256> m_entries;
};

/// The program's table, built once at start-up and read by the converters.
EntityTable& CharacterEntities();
/// Builds the program's table from "intlchar.dat" in the program folder: the built-in
/// entries first, then the file.  On failure the built-in entries stay and the error, naming
/// the file, is returned for the caller to show.
core::Status BuildCharacterEntityTable();

}  // namespace corvina::text

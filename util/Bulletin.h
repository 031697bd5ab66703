#pragma once
/// The bulletin of the product information host: a short plain text in which lines starting
/// with "*** " mark the fields of one product's block.

#include <cstdint>
#include <string>
#include <string_view>

namespace corvina::util {

/// What the version and product labels show before a bulletin was read.
inline constexpr const char* kNotAvailable = "-not available-";
/// What a size shows when it is not known.
inline constexpr const char* kSizeNotAvailable = "not available";

/// The fields of this program's block, as the window shows them.
struct Bulletin {
  bool found = false;  ///< a block for the program was found
  std::string productName = kNotAvailable;
  std::string title;
  std::string date;
  std::string fileSizeText = kSizeNotAvailable;  ///< "<size line> bytes." once published
  int64_t fileSize = 0;                          ///< the size line as a number; 0 when not one
  std::string version = kNotAvailable;
  std::string lastVersion = kNotAvailable;
  std::string news;      ///< trimmed lines, each followed by CR LF
  std::string comments;  ///< likewise
  std::string sites;     ///< likewise

  bool operator==(const Bulletin&) const = default;
};

/// Reads the first block of `reply` whose product name, upper-cased, is `product` (itself
/// upper case).  Markers are recognised on the trimmed, upper-cased line, at its start only.
/// Lines may end in CR LF, LF or CR.  Never fails: the end of the text ends the reading at any
/// point, and a reply without such a block gives a Bulletin with `found` false and every field
/// at its initial text.
Bulletin ParseBulletin(std::string_view reply, std::string_view product = "CORVINA");

}  // namespace corvina::util

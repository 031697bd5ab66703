/*
 * Builds the two tile grids of the character dialog. The sub-set goes through text,
 * SubsetLayoutText writing rows that PlaceTiles turns into positions, while the full grid is
 * computed directly from the codes.
 */
#include "util/IntlChars.h"

#include <algorithm>
#include <array>

namespace corvina::util {

std::string SubsetLayoutText() {
  static constexpr std::array<int, 5> kRowEnds{198, 203, 207, 216, 220};
  std::string text = "\xAE \xA9\r\n";
  std::string gathered;
  // In cp1252 the lower-case letter lies 32 above the upper-case one: 192 (À) gives 224 (à).
  const auto pair = [](int c) { return std::string{static_cast<char>(c), ' ', static_cast<char>(c + 32), ' '}; };
  for (int c = 192; c <= 223; ++c) {
    if (c == 215) continue;
    if (c == 199 || c == 208 || c == 209) {
      gathered += pair(c);
      continue;
    }
    text += pair(c);
    if (std::find(kRowEnds.begin(), kRowEnds.end(), c) != kRowEnds.end()) text += "\r\n";
  }
  // No CR LF follows 223, so the gathered pairs continue its row.
  return text + gathered;
}

std::vector<CharTile> PlaceTiles(std::string_view layout) {
  constexpr int kStart = 32;
  constexpr int kTile = 24;
  std::vector<CharTile> tiles;
  int x = kStart, y = kStart;
  for (const char ch : layout) {
    if (ch == ' ' || ch == '\n' || ch == '\0') continue;
    // Only the carriage return moves down; the line feed is skipped, so CR LF counts as one row.
    if (ch == '\r') {
      x = kStart;
      y += kTile;
      continue;
    }
    tiles.push_back(CharTile{static_cast<unsigned char>(ch), x, y, kTile});
    x += kTile;
  }
  return tiles;
}

std::vector<CharTile> FullGridTiles() {
  constexpr int kStart = 20;
  constexpr int kTile = 20;
  std::vector<CharTile> tiles;
  int x = kStart, y = kStart;
  for (int code = 32; code <= 191; ++code) {
    tiles.push_back(CharTile{static_cast<unsigned char>(code), x, y, kTile});
    x += kTile;
    // Rows start at multiples of 16: the first holds 32 to 47, and 47 % 16 is 15.
    if (code % 16 == 15) {
      x = kStart;
      y += kTile;
    }
  }
  return tiles;
}

}  // namespace corvina::util

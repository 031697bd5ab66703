/*
 * Checks where the tiles of the international character picker land. PlaceTiles turns a layout
 * text into tiles with code, position and size, and SubsetLayoutText supplies the text for the
 * accented subset, while FullGridTiles builds a fixed grid. The tests compare codes and
 * coordinates, so nothing is drawn.
 */
#include "util/IntlChars.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace corvina::util;

namespace {

// The codes of the tiles, row by row (a row is a run of tiles with the same y).
std::vector<std::string> Rows(const std::vector<CharTile>& tiles) {
  std::vector<std::string> rows;
  // No tile has y = -1, so the first one always opens a row and rows.back() is never called on an
  // empty list.
  int y = -1;
  for (const CharTile& t : tiles) {
    if (t.y != y) rows.emplace_back();
    y = t.y;
    rows.back() += static_cast<char>(t.code);
  }
  return rows;
}

TEST(IntlChars, TheSubsetOffersTheAccentedPairsRowByRow) {
  const auto tiles = PlaceTiles(SubsetLayoutText());
  EXPECT_EQ(Rows(tiles), (std::vector<std::string>{
                             "\xAE\xA9",
                             "\xC0\xE0\xC1\xE1\xC2\xE2\xC3\xE3\xC4\xE4\xC5\xE5\xC6\xE6",
                             "\xC8\xE8\xC9\xE9\xCA\xEA\xCB\xEB",
                             "\xCC\xEC\xCD\xED\xCE\xEE\xCF\xEF",
                             "\xD2\xF2\xD3\xF3\xD4\xF4\xD5\xF5\xD6\xF6\xD8\xF8",
                             "\xD9\xF9\xDA\xFA\xDB\xFB\xDC\xFC",
                             "\xDD\xFD\xDE\xFE\xDF\xFF\xC7\xE7\xD0\xF0\xD1\xF1",
                         }));
}

TEST(IntlChars, SubsetTilesAre24PixelsFrom32AndNeitherTimesNorDivide) {
  const auto tiles = PlaceTiles(SubsetLayoutText());
  ASSERT_FALSE(tiles.empty());
  EXPECT_EQ(tiles[0], (CharTile{0xAE, 32, 32, 24}));
  EXPECT_EQ(tiles[1], (CharTile{0xA9, 56, 32, 24}));
  EXPECT_EQ(tiles[2], (CharTile{0xC0, 32, 56, 24})) << "a new row starts at x = 32, 24 lower";
  // The last of 12 tiles in the seventh row: x = 32 + 11 * 24 = 296, y = 32 + 6 * 24 = 176.
  EXPECT_EQ(tiles.back(), (CharTile{0xF1, 32 + 11 * 24, 32 + 6 * 24, 24}));
  for (const CharTile& t : tiles) {
    EXPECT_NE(t.code, 215);
    EXPECT_NE(t.code, 247);
    EXPECT_TRUE(t.code >= 192 || t.code == 0xAE || t.code == 0xA9) << int(t.code);
  }
}

TEST(IntlChars, WalkingALayoutSkipsBlanksLineFeedsAndNuls) {
  // Written as single characters because a NUL would end a string literal. Blank, line feed and
  // NUL take no place, so b and c follow directly at 56 and 80. Each CR starts a row, so the two
  // before e leave one row empty: y = 32 + 3 * 24 = 104.
  const std::string layout{'a', ' ', 'b', '\n', '\0', 'c', '\r', '\n', 'd', '\r', '\r', 'e'};
  EXPECT_EQ(PlaceTiles(layout), (std::vector<CharTile>{{'a', 32, 32, 24},
                                                       {'b', 56, 32, 24},
                                                       {'c', 80, 32, 24},
                                                       {'d', 32, 56, 24},
                                                       {'e', 32, 104, 24}}));
  EXPECT_TRUE(PlaceTiles("").empty());
}

TEST(IntlChars, TheFullGridHoldsCodes32To191InRowsOf16) {
  const auto tiles = FullGridTiles();
  // Codes 32 to 191 are 160 tiles, ten rows of 16.
  ASSERT_EQ(tiles.size(), 160u);
  EXPECT_EQ(tiles.front(), (CharTile{32, 20, 20, 20}));
  EXPECT_EQ(tiles[15], (CharTile{47, 20 + 15 * 20, 20, 20})) << "47 ends the first row";
  EXPECT_EQ(tiles[16], (CharTile{48, 20, 40, 20}));
  EXPECT_EQ(tiles.back(), (CharTile{191, 320, 20 + 9 * 20, 20}));
  EXPECT_TRUE(std::none_of(tiles.begin(), tiles.end(), [](const CharTile& t) { return t.code >= 192; }));
}

}  // namespace

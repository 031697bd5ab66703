#pragma once
/// The tile grids of the international characters dialog: the sub-set of accented letters
/// offered first and the full grid of codes 32..191, as cp1252 codes placed in pixels.

#include <string>
#include <string_view>
#include <vector>

namespace corvina::util {

struct CharTile {
  unsigned char code = 0;
  int x = 0;
  int y = 0;
  int size = 0;  ///< width and height
  bool operator==(const CharTile&) const = default;
};

/// Font size of the sub-set tiles and of the collected characters; the full grid uses 12.
inline constexpr int kSubsetFontSize = 14;
inline constexpr int kFullGridFontSize = 12;
/// The tile under the mouse is drawn in this colour, 0x00BBGGRR maroon.
inline constexpr unsigned kHighlightedTileColour = 0x000080;
/// The collected characters' panel colour.
inline constexpr unsigned kZoomerColour = 15790320;

/// The sub-set layout as text: rows separated by CR LF, characters by single spaces.  The first
/// row holds "®" and "©"; then the upper- and lower-case pairs of the accented letters, with
/// Ç, Ð and Ñ gathered at the end of the last row (× and ÷ are not offered).
std::string SubsetLayoutText();

/// Tiles placed by walking a layout text from (32, 32): a space, a line feed or a NUL places
/// nothing, a carriage return starts a new row 24 pixels lower, every other character gets a
/// 24 x 24 tile to the right of the previous one.
std::vector<CharTile> PlaceTiles(std::string_view layout);

/// The full grid: 160 tiles of 20 x 20 for codes 32..191, 16 to a row from (20, 20).
std::vector<CharTile> FullGridTiles();

}  // namespace corvina::util

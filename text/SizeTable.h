#pragma once
/// The seven sizes HTML can express, paired with point sizes, and the mappings of any point
/// size onto them used by the editor, the importers, the emitter and the canvas.

namespace corvina::text {

class RichText;

inline constexpr int kSizeRows = 7;

/// Point size of size-table row r (0..6): 36, 24, 18, 13, 12, 10, 7; rows outside are clamped.
int RowPointSize(int row);
/// HTML size of row r: 7 - r.
int RowHtmlSize(int row);
/// Point size of HTML size s (1..7, clamped): the size-table row 7 - s.
int HtmlSizePointSize(int htmlSize);

/// The row whose size stands for `pointSize` in size normalisation and the HTML importer:
/// <= 8 -> 6 (7 pt); 9-11 -> 5; 12-13 -> 4; 14-16 -> 3; 17-20 -> 2; 21-30 -> 1; 31 and more -> 0.
int NormalisationRow(int pointSize);
/// RowPointSize(NormalisationRow(pointSize)).
int NormalisedPointSize(int pointSize);

/// The editor's size drop-down row for a point size: 0-8 -> 6 ("-2"), 9-10 -> 5, 11-12 -> 4,
/// 13-15 -> 3, 16-21 -> 2, 22-32 -> 1, 33 and more -> 0 ("+4").
int DropDownRow(int pointSize);

/// The emitter's size step (HTML size minus 3) of an absolute point size: 0-8 -> -2;
/// 9-10 -> -1; 11-12 -> 0; 13-15 -> 1; 16-21 -> 2; 22-32 -> 3; 33-255 -> 4; larger -> 7.
int SizeStep(int pointSize);

/// Sets every character of [from, to) to its normalised point size; from = to = 0 means the
/// whole text.  A range outside the text is clamped.
void NormaliseSizes(RichText& text, int from = 0, int to = 0);

}  // namespace corvina::text

/*
 * Maps point sizes to size-table rows, and rows to point sizes and HTML sizes, through kRowPoints.
 * RowPointSize and RowHtmlSize clamp the row, so a value out of range gives the nearest end of the
 * table. NormalisationRow and DropDownRow cut at different limits and can't stand in for each
 * other: 11 points is row 5 in the first and row 4 in the second.
 */
#include "text/SizeTable.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "text/RichText.h"

namespace corvina::text {

namespace {
constexpr std::array<int, kSizeRows> kRowPoints{36, 24, 18, 13, 12, 10, 7};
}

int RowPointSize(int row) { return kRowPoints[static_cast<size_t>(std::clamp(row, 0, kSizeRows - 1))]; }

int RowHtmlSize(int row) { return 7 - std::clamp(row, 0, kSizeRows - 1); }

int HtmlSizePointSize(int htmlSize) { return RowPointSize(7 - htmlSize); }

int NormalisationRow(int pointSize) {
  if (pointSize <= 8) return 6;
  if (pointSize <= 11) return 5;
  if (pointSize <= 13) return 4;
  if (pointSize <= 16) return 3;
  if (pointSize <= 20) return 2;
  if (pointSize <= 30) return 1;
  return 0;
}

int NormalisedPointSize(int pointSize) { return RowPointSize(NormalisationRow(pointSize)); }

int DropDownRow(int pointSize) {
  if (pointSize <= 8) return 6;
  if (pointSize <= 10) return 5;
  if (pointSize <= 12) return 4;
  if (pointSize <= 15) return 3;
  if (pointSize <= 21) return 2;
  if (pointSize <= 32) return 1;
  return 0;
}

int SizeStep(int pointSize) {
  pointSize = std::abs(pointSize);
  if (pointSize > 255) return 7;
  return RowHtmlSize(DropDownRow(pointSize)) - 3;
}

void NormaliseSizes(RichText& text, int from, int to) {
  if (from == 0 && to == 0) to = text.Length();
  // The start is clamped first because it is the lower bound for the end; a reversed range becomes
  // empty.
  from = std::clamp(from, 0, text.Length());
  to = std::clamp(to, from, text.Length());
  text.ChangeFormats(from, to, [](CharFormat& f) { f.PointSize = NormalisedPointSize(f.PointSize); });
}

}  // namespace corvina::text

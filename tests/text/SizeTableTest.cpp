/*
 * Checks the mappings between point sizes, HTML sizes, drop-down rows and size steps, then the
 * rewriting of a text's sizes to the table's sizes.
 */
#include "text/SizeTable.h"

#include <gtest/gtest.h>

#include "text/RichText.h"

using namespace corvina::text;

TEST(SizeTable, RowsPairPointSizesWithHtmlSizes) {
  const int points[] = {36, 24, 18, 13, 12, 10, 7};
  // Row 0 is the largest size: 36 points pairs with HTML size 7, and row 6 holds 7 points and size
  // 1.
  for (int r = 0; r < kSizeRows; ++r) {
    EXPECT_EQ(RowPointSize(r), points[r]);
    EXPECT_EQ(RowHtmlSize(r), 7 - r);
    EXPECT_EQ(HtmlSizePointSize(RowHtmlSize(r)), points[r]);
  }
}

TEST(SizeTable, TheThreeMappingsMeetTheirBoundaries) {
  struct Case {
    int points, normalised, dropDownRow, step;
  };
  // The mappings switch at different sizes: 21 points normalises to 24 but still sits in row 2,
  // the row of 18 points.
  const Case cases[] = {
      {0, 7, 6, -2},   {8, 7, 6, -2},   {9, 10, 5, -1},  {10, 10, 5, -1}, {11, 10, 4, 0},
      {12, 12, 4, 0},  {13, 12, 3, 1},  {14, 13, 3, 1},  {15, 13, 3, 1},  {16, 13, 2, 2},
      {17, 18, 2, 2},  {20, 18, 2, 2},  {21, 24, 2, 2},  {22, 24, 1, 3},  {30, 24, 1, 3},
      {31, 36, 1, 3},  {32, 36, 1, 3},  {33, 36, 0, 4},  {255, 36, 0, 4}, {256, 36, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    EXPECT_EQ(NormalisedPointSize(c.points), c.normalised);
    EXPECT_EQ(DropDownRow(c.points), c.dropDownRow);
    EXPECT_EQ(SizeStep(c.points), c.step);
  }
  EXPECT_EQ(SizeStep(-12), 0) << "the step goes by the absolute size";
}

TEST(SizeTable, NormalisationCoversARangeOrTheWholeText) {
  CharFormat f;
  f.PointSize = 11;
  RichText t = PlainRichText("abcd", f);
  // The end index is exclusive, so characters 1 and 2 change and 3 keeps its 11 points.
  NormaliseSizes(t, 1, 3);
  EXPECT_EQ(t.Format(0).PointSize, 11);
  EXPECT_EQ(t.Format(1).PointSize, 10);
  EXPECT_EQ(t.Format(2).PointSize, 10);
  EXPECT_EQ(t.Format(3).PointSize, 11);
  NormaliseSizes(t);
  EXPECT_EQ(t.Format(0).PointSize, 10);
  EXPECT_EQ(t.Format(3).PointSize, 10);
}

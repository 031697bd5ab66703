/*
 * Checks the rules behind a font dialog: packing style flags into bits, building the family list,
 * finding the entry to select, choosing the sample text and merging a chosen font into an existing
 * one. Each test feeds plain values to one or two functions and compares the result, so no window
 * or installed font is involved. The family tests use hand-made lists, which keeps them
 * independent of the machine they run on.
 */
#include "util/FontChoice.h"

#include <gtest/gtest.h>

using namespace corvina::util;

namespace {

TEST(FontChoice, StyleBitsAreBoldItalicUnderlineStrikeout) {
  FontChoice f;
  f.SetStyleBits(kFontBold | kFontStrikeout);
  EXPECT_TRUE(f.bold);
  EXPECT_FALSE(f.italic);
  EXPECT_FALSE(f.underline);
  EXPECT_TRUE(f.strikeout);
  // Bold and strikeout make 9, italic and underline make 6: the two halves share no bit. The
  // second call must therefore clear the first pair, not add to it.
  EXPECT_EQ(f.StyleBits(), 9);
  f.SetStyleBits(kFontItalic | kFontUnderline);
  EXPECT_EQ(f.StyleBits(), 6);
  EXPECT_FALSE(f.bold);
}

TEST(FontChoice, TheFamilyListLeavesOutBitmapFamiliesSortsAndCutsLongNames) {
  const std::vector<FontFamily> families{{"Times New Roman", true},
                                         {"arial", true},
                                         {"Fixed", false},
                                         {"Courier New", true},
                                         {"An Exceedingly Long Family Name Beyond Limits", true},
                                         {"Arial", true},
                                         {"Courier New", true},
                                         {"", true}};
  // Eight entries become five: "Fixed" is flagged false, the empty name is dropped and the second
  // "Courier New" merges with the first. Order ignores case, with "Arial" ahead of "arial" on a
  // tie. The long name is cut to 32 characters, and its trailing space stays.
  EXPECT_EQ(FontFamilyList(families), (std::vector<std::string>{"An Exceedingly Long Family Name ", "Arial", "arial",
                                                                 "Courier New", "Times New Roman"}));
}

struct IndexCase {
  const char* name;
  const char* face;
  int index;
};
inline void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

class FamilyIndexTable : public ::testing::TestWithParam<IndexCase> {};

TEST_P(FamilyIndexTable, ShowSelectsTheFamily) {
  const std::vector<std::string> families{"Arial", "Courier New", "Times New Roman"};
  EXPECT_EQ(FamilyIndexFor(families, GetParam().face), GetParam().index);
}

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Faces, FamilyIndexTable,
                         ::testing::Values(IndexCase{"exact_name", "Courier New", 1},
                                           IndexCase{"name_in_another_case", "times new roman", 2},
                                           IndexCase{"unknown_name_selects_the_first", "Wingdings Pro", 0},
                                           IndexCase{"empty_name_selects_the_first", "", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FontChoice, AnEmptyListSelectsNothing) { EXPECT_EQ(FamilyIndexFor({}, "Arial"), -1); }

TEST(FontChoice, ABlankSampleBecomesTheDefaultSample) {
  EXPECT_EQ(ShownSample("   "), "Sample Text");
  EXPECT_EQ(ShownSample(""), "Sample Text");
  EXPECT_EQ(ShownSample("\t\r\n"), "Sample Text");
  EXPECT_EQ(ShownSample(" Hello "), " Hello ") << "a real sample is kept as typed";
}

TEST(FontChoice, KeepingAttributesTakesOnlyTheFace) {
  FontChoice existing;
  existing.face = "Arial";
  existing.pointSize = 12;
  existing.italic = true;
  existing.colour = 0x0000FF;
  FontChoice chosen;
  chosen.face = "Courier New";
  chosen.bold = true;
  chosen.keepAttributes = true;
  const FontChoice kept = TakeChosenFont(existing, chosen);
  // The face comes from chosen, while italic, size and colour come from existing; the bold flag in
  // chosen is ignored.
  EXPECT_EQ(kept.face, "Courier New");
  EXPECT_EQ(kept.StyleBits(), kFontItalic);
  EXPECT_EQ(kept.pointSize, 12);
  EXPECT_EQ(kept.colour, 0x0000FFu);

  chosen.keepAttributes = false;
  const FontChoice taken = TakeChosenFont(existing, chosen);
  EXPECT_EQ(taken.face, "Courier New");
  EXPECT_EQ(taken.StyleBits(), kFontBold) << "the four boxes set and clear the style";
  // chosen never sets a size, so 12 is expected from existing here too.
  EXPECT_EQ(taken.pointSize, 12);
}

}  // namespace

/*
 * Checks the library of custom styles: its fixed-size records, the choice of its path, and the use
 * of a style on formatted text or as HTML tags. The write and read tests pass styles through
 * WriteStyleLibrary and back through ReadStyleLibrary, some after changing single bytes. Reading
 * corrects an odd size or alignment, but refuses a broken record structure with an error that
 * names the file.
 */
#include "text/StyleLibrary.h"

#include <gtest/gtest.h>

#include "core/Document.h"
#include "text/SizeTable.h"

using namespace corvina;
using namespace corvina::text;

namespace {

CustomStyle Heading() {
  CustomStyle s;
  s.Name = "Heading";
  s.FontName = "Arial";
  s.Color = 0x00804020;
  s.Size = 7;
  s.Style = StyleBold | StyleItalic;
  s.Alignment = AlignCenter;
  s.BlankAbove = true;
  s.BlankBelow = false;
  s.ToSelection = false;
  return s;
}

// Sets no font name, so the layout test can check which font StyleFontName supplies for it.
CustomStyle Note() {
  CustomStyle s;
  s.Name = "Note";
  s.Size = 2;
  s.Style = StyleStrikeOut;
  s.BlankBelow = true;
  return s;
}

// Takes the place of the disk: one library exists, and every other path counts as missing.
bool Exists(std::string_view p) { return p == "/home/u/mine.cvl"; }

}  // namespace

TEST(StyleLibrary, RecordLayout) {
  const std::string bytes = WriteStyleLibrary({Heading(), Note()});
  ASSERT_EQ(bytes.size(), 218u) << "two styles of 109 bytes";
  // A text is a length byte followed by a field of fixed width: the name has its length at 0 and
  // 64 bytes from 1, the font its length at 65 and 32 bytes from 66. That puts the colour at 98.
  EXPECT_EQ(bytes[0], 7);
  EXPECT_EQ(bytes.substr(1, 7), "Heading");
  EXPECT_EQ(bytes[65], 5);
  EXPECT_EQ(bytes.substr(66, 5), "Arial");
  EXPECT_EQ(static_cast<unsigned char>(bytes[98]), 0x20) << "red in the low byte";
  EXPECT_EQ(static_cast<unsigned char>(bytes[99]), 0x40);
  EXPECT_EQ(static_cast<unsigned char>(bytes[100]), 0x80);
  EXPECT_EQ(bytes[102], 7);
  EXPECT_EQ(bytes[103], 0);
  EXPECT_EQ(bytes[104], 3);
  EXPECT_EQ(bytes[105], 2);
  // Alignment follows the style bits, and after it come three flags, of which BlankAbove is the
  // first.
  EXPECT_EQ(bytes[106], 1);
  EXPECT_EQ(bytes[107], 0);
  EXPECT_EQ(bytes[108], 0);
  // The second record starts at 109, so this is the last of the 218 bytes.
  EXPECT_EQ(bytes[109 + 108], 1);
  auto back = ReadStyleLibrary(bytes, "two.cvl");
  ASSERT_TRUE(back) << back.error().Message();
  EXPECT_EQ(*back, (std::vector<CustomStyle>{Heading(), Note()}));
  EXPECT_EQ(StyleFontName((*back)[1]), "Times New Roman");
}

TEST(StyleLibrary, LongTextsAreCutToTheirFields) {
  CustomStyle s = Note();
  s.Name = std::string(80, 'n');
  s.FontName = std::string(40, 'f');
  auto back = ReadStyleLibrary(WriteStyleLibrary({s}), "long.cvl");
  ASSERT_TRUE(back);
  // The cut happens on writing, which keeps the length bytes within the limits that reading
  // accepts.
  EXPECT_EQ((*back)[0].Name, std::string(64, 'n'));
  EXPECT_EQ((*back)[0].FontName, std::string(32, 'f'));
}

TEST(StyleLibrary, ReadingRepairsOrRefuses) {
  std::string odd = WriteStyleLibrary({Note()});
  // Size 9 is above the largest HTML size and is brought down to 7; an unknown alignment becomes
  // left.
  odd[102] = 9;
  odd[105] = 5;
  auto repaired = ReadStyleLibrary(odd, "odd.cvl");
  ASSERT_TRUE(repaired);
  EXPECT_EQ((*repaired)[0].Size, 7);
  EXPECT_EQ((*repaired)[0].Alignment, AlignLeft);
  EXPECT_TRUE(ReadStyleLibrary("", "empty.cvl").ok()) << "an empty library holds no styles";

  std::string badName = WriteStyleLibrary({Note(), Note()});
  // Byte 109 is the name length of the second record, and 70 exceeds its field of 64. Byte 65
  // below is the font length, where 33 exceeds 32.
  badName[109] = 70;
  std::string badFont = WriteStyleLibrary({Note()});
  badFont[65] = 33;
  struct Case {
    const char* name;
    std::string bytes;
    const char* detail;
  };
  // The first two inputs have 100 and 12 bytes, neither a multiple of 109. The last one consists
  // of whole records but has one style too many.
  const Case cases[] = {
      {"cut record", WriteStyleLibrary({Note()}).substr(0, 100), "not a whole number"},
      {"text file", std::string("hello world\n"), "not a whole number"},
      {"name too long", badName, "style 2 has a broken name"},
      {"font too long", badFont, "style 1 has a broken font name"},
      {"too many", WriteStyleLibrary(std::vector<CustomStyle>(257, Note())), "more than 256"},
  };
  for (const Case& c : cases) {
    auto r = ReadStyleLibrary(c.bytes, "/lib/bad.cvl");
    ASSERT_FALSE(r) << c.name;
    EXPECT_EQ(r.error().file, "/lib/bad.cvl") << c.name;
    EXPECT_NE(r.error().Message().find(c.detail), std::string::npos) << c.name << ": " << r.error().Message();
  }
}

TEST(StyleLibrary, WhereTheLibraryLives) {
  EXPECT_EQ(StyleLibraryPath("/home/u/mine.cvl", "/prog", Exists), "/home/u/mine.cvl");
  // A missing or empty choice falls back to default.cvl in the program folder, and a slash already
  // at the folder's end is not doubled.
  EXPECT_EQ(StyleLibraryPath("/gone.cvl", "/prog", Exists), "/prog/default.cvl");
  EXPECT_EQ(StyleLibraryPath("", "/prog/", Exists), "/prog/default.cvl");
  EXPECT_TRUE(HasStyleLibraryExtension("a/b.CVL"));
  EXPECT_TRUE(HasStyleLibraryExtension("x.cvl"));
  EXPECT_FALSE(HasStyleLibraryExtension("x.cvd"));
  EXPECT_FALSE(HasStyleLibraryExtension("cvl"));
}

TEST(StyleLibrary, ApplyingFormatsTheRange) {
  core::Document doc;
  RichText t = PlainRichText("one two\r\nthree");
  CustomStyle s = Heading();
  // The range runs from 4 up to but not including 7, the word "two". Alignment belongs to the
  // paragraph, so the whole first line is centred.
  ApplyCustomStyle(t, doc, 1, 4, 7, s);
  const CharFormat& f = t.Format(4);
  EXPECT_EQ(f.FontName, "Arial");
  EXPECT_EQ(f.PointSize, 36) << "HTML size 7";
  EXPECT_EQ(f.TextColor, s.Color);
  EXPECT_EQ(f.Style, StyleBold | StyleItalic);
  EXPECT_EQ(t.Paragraph(0).Alignment, AlignCenter);
  EXPECT_EQ(t.Paragraph(1).Alignment, AlignLeft);
  EXPECT_EQ(t.Format(0), PlainRichText("x").Format(0)) << "outside the range nothing changes";
  s.Size = 1;
  // Applying a style replaces the old style bits instead of adding to them, so 0 clears bold and
  // italic.
  s.Style = 0;
  ApplyCustomStyle(t, doc, 1, 4, 7, s);
  EXPECT_EQ(t.Format(4).PointSize, 7);
  EXPECT_EQ(t.Format(4).Style, 0);
}

TEST(StyleLibrary, TagsInCustomHtml) {
  CustomStyle s = Heading();
  s.ToSelection = true;
  s.BlankBelow = true;
  const TagEdit edit = CustomStyleTags("a word b", {2, 4}, s);
  // SizeTags gets 0 for the style's size 7, matching the size table, where row 0 holds HTML size
  // 7.
  const TagPair face = FontFaceTags("Arial"), colour = ColourTags(s.Color), size = SizeTags(0),
                centre = AlignmentTags(AlignCenter), bold = StyleTags(StyleBold), italic = StyleTags(StyleItalic);
  const std::string inner = italic.Open + "word" + italic.Close;
  const std::string wrapped =
      face.Open + colour.Open + size.Open + centre.Open + bold.Open + inner + bold.Close + centre.Close + size.Close +
      colour.Close + face.Close;
  // The line breaks stand outside the tags, while the selection ends up inside the innermost pair.
  EXPECT_EQ(edit.Text, "a \r\n" + wrapped + "\r\n b");
  EXPECT_EQ(edit.Text.substr(static_cast<size_t>(edit.Selected.Start), static_cast<size_t>(edit.Selected.Length)), "word")
      << "the same text is selected again";
  s.ToSelection = false;
  s.Style = 0;
  const TagEdit whole = CustomStyleTags("x", {0, 1}, s);
  EXPECT_EQ(whole.Text, face.Open + colour.Open + size.Open + centre.Open + "x" + centre.Close + size.Close + colour.Close +
                            face.Close)
      << "no blank lines for the whole area";
}

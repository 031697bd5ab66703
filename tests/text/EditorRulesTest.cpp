/*
 * Exercises the text editor's rules as plain functions on a RichText and a core::Document, with no
 * editor window. It covers character styles, colours and fonts, paragraph settings, case and
 * entity conversion, HTML tag insertion and the status texts. Functions that format characters
 * take a start and an exclusive end, whereas a Selection is a start and a length. Several also
 * take the document and an area number, because links recorded there override colour and
 * underline, and fonts must enter the document's used-font table.
 */
#include "text/EditorRules.h"

#include <gtest/gtest.h>

#include "core/Document.h"
#include "tests/support/DocumentBuilder.h"
#include "text/EntityTable.h"
#include "text/SizeTable.h"

namespace corvina::text {
namespace {

using testing::DocumentBuilder;

RichText Plain(std::string_view s) { return PlainRichText(s); }

CharFormat Styled(uint8_t style) {
  CharFormat f;
  f.Style = style;
  return f;
}

TEST(SizeDropDown, EntriesPairWithTheSizeTableRows) {
  // Rows run from the largest size to the smallest, and the HTML size is 7 minus the row: row 3,
  // "+1", gives SIZE 4. The point sizes follow no such formula, so they are listed one by one.
  const struct {
    const char* name;
    int row;
    int points;
    int html;
  } cases[] = {{"+4", 0, 36, 7}, {"+3", 1, 24, 6}, {"+2", 2, 18, 5}, {"+1", 3, 13, 4},
               {"+0", 4, 12, 3}, {"-1", 5, 10, 2}, {"-2", 6, 7, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kSizeEntries[static_cast<size_t>(c.row)], c.name);
    EXPECT_EQ(RowPointSize(c.row), c.points);
    EXPECT_EQ(SizeTags(c.row).Open, "<FONT SIZE=\"" + std::to_string(c.html) + "\">");
  }
}

// With nothing selected, the rule takes exactly three characters from the caret or none at all. In
// "a \r\nb" at 1 these are the blank, CR and LF; "ab  " at 2 has only two left, so it gives no
// range instead of a shorter one.
TEST(EmptySelection, TakesThreeBlanksOnlyWhenAllAreWhite) {
  const struct {
    const char* name;
    const char* text;
    int caret;
    bool takes;
  } cases[] = {
      {"three blanks", "ab   cd", 2, true},
      {"blank then letter", "ab  cd", 2, false},
      {"line break counts as white", "a \r\nb", 1, true},
      {"fewer than three left", "ab  ", 2, false},
      {"at the end", "ab", 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = EmptySelectionRange(c.text, c.caret);
    EXPECT_EQ(r.has_value(), c.takes);
    if (r) {
      EXPECT_EQ(*r, (Selection{c.caret, 3}));
    }
  }
}

TEST(StyleBits, BoldOnMixedTextKeepsEachCharactersItalic) {
  core::Document doc;
  const int n = DocumentBuilder(doc).Text({0, 0, 200, 100});
  RichText t;
  t.Append("ab", Styled(StyleItalic));
  t.Append("cd", Styled(0));
  // The result is true because the range holds two different formats; a uniform range without
  // links gives false, as the next test shows. Bold has to be added to the style of each
  // character, since one common style would lose the italic of "ab".
  EXPECT_TRUE(ApplyStyleBit(t, doc, n, 0, 4, StyleBold, true));
  EXPECT_EQ(t.Format(0).Style, StyleBold | StyleItalic);
  EXPECT_EQ(t.Format(3).Style, StyleBold);
}

TEST(StyleBits, UniformSelectionTakesTheWholePath) {
  core::Document doc;
  const int n = DocumentBuilder(doc).Text({0, 0, 200, 100});
  RichText t = Plain("abcd");
  EXPECT_FALSE(ApplyStyleBit(t, doc, n, 1, 3, StyleStrikeOut, true));
  EXPECT_FALSE(t.Format(0).Has(StyleStrikeOut));
  EXPECT_TRUE(t.Format(1).Has(StyleStrikeOut));
  EXPECT_FALSE(t.Format(3).Has(StyleStrikeOut));
}

TEST(StyleBits, RemovingUnderlineKeepsALinkUnderlinedInTheLinkColour) {
  core::Document doc;
  DocumentBuilder b(doc);
  const int n = b.Text({0, 0, 200, 100});
  b.Link(n, 2, 5, "http://x/");
  RichText t;
  t.Append("abcdefgh", Styled(StyleUnderline));
  // The text starts uniform, yet the result is true, unlike for the uniform selection without a
  // link: characters 2 to 4 belong to the link and must end up different from the rest.
  EXPECT_TRUE(ApplyStyleBit(t, doc, n, 0, 8, StyleUnderline, false));
  EXPECT_FALSE(t.Format(0).Has(StyleUnderline));
  for (int i = 2; i < 5; ++i) {
    EXPECT_TRUE(t.Format(i).Has(StyleUnderline)) << i;
    EXPECT_EQ(t.Format(i).TextColor, doc.Page().LinkColor) << i;
  }
  EXPECT_FALSE(t.Format(5).Has(StyleUnderline));
}

TEST(Colour, LinkedTextKeepsTheLinkColourWithoutGainingUnderline) {
  core::Document doc;
  DocumentBuilder b(doc);
  const int n = b.Text({0, 0, 200, 100});
  b.Link(n, 1, 3, "a.htm");
  RichText t = Plain("abcdef");
  ApplyColour(t, doc, n, 0, 6, core::RGB(255, 0, 0));
  EXPECT_EQ(t.Format(0).TextColor, core::RGB(255, 0, 0));
  EXPECT_EQ(t.Format(1).TextColor, doc.Page().LinkColor);
  // Recolouring restores only the link's colour. The underline comes back when the style is
  // changed, not here.
  EXPECT_FALSE(t.Format(1).Has(StyleUnderline));
  EXPECT_EQ(t.Format(5).TextColor, core::RGB(255, 0, 0));
}

TEST(Font, NameEntersTheUsedFontTableAndStyleFollowsUnlessKept) {
  core::Document doc;
  const int n = DocumentBuilder(doc).Text({0, 0, 200, 100});
  RichText t;
  t.Append("ab", Styled(StyleItalic));
  // The middle value says whether the present style is kept. Here it is false, so bold replaces
  // italic; in the second call it is true, so "b" stays italic although bold is passed along.
  ApplyFont(t, doc, n, 0, 1, {"Arial", false, StyleBold});
  EXPECT_EQ(t.Format(0).FontName, "Arial");
  EXPECT_EQ(t.Format(0).Style, StyleBold);
  EXPECT_EQ(t.Format(1).FontName, "Times New Roman");
  ApplyFont(t, doc, n, 1, 2, {"Courier New", true, StyleBold});
  EXPECT_EQ(t.Format(1).Style, StyleItalic);
  // The default font in entry 0, then the two new names in the order they were applied.
  ASSERT_EQ(doc.UsedFonts().size(), 3u);
  EXPECT_EQ(doc.UsedFonts()[1], "Arial");
  EXPECT_EQ(doc.UsedFonts()[2], "Courier New");
}

TEST(Paragraphs, IndentNeverGoesBelowZero) {
  const struct {
    const char* name;
    int indent, delta, after;
  } cases[] = {{"indent", 0, 20, 20}, {"un-indent", 40, -20, 20}, {"to zero", 20, -20, 0}, {"below zero", 10, -20, 0}};
  // 10 - 20 would be -10, which is held at 0.
  for (const auto& c : cases) EXPECT_EQ(IndentAfter(c.indent, c.delta), c.after) << c.name;
}

TEST(Paragraphs, BulletAndAlignmentCoverEveryParagraphOfTheSelection) {
  // "one" starts at 0, "two" at 5 and "three" at 10, as a line break counts as two characters. The
  // range 1 to 7 therefore touches the first two paragraphs without covering either fully, and 12
  // to 12 is a bare caret in the third; both must act on whole paragraphs.
  RichText t = Plain("one\r\ntwo\r\nthree");
  SetBullet(t, 1, 7, true);
  EXPECT_EQ(t.Paragraph(0).Numbering, NumberingBullet);
  EXPECT_EQ(t.Paragraph(1).Numbering, NumberingBullet);
  EXPECT_EQ(t.Paragraph(2).Numbering, NumberingNone);
  SetAlignment(t, 12, 12, AlignCenter);
  EXPECT_EQ(t.Paragraph(2).Alignment, AlignCenter);
  EXPECT_EQ(t.Paragraph(1).Alignment, AlignLeft);
  ChangeIndent(t, 0, 0, 20);
  EXPECT_EQ(t.Paragraph(0).LeftIndent, 20);
}

TEST(NumberingStyle, RecordCoversTheRunOfParagraphsAroundTheCaret) {
  core::Document doc;
  const int n = DocumentBuilder(doc).Add(core::KindText, core::SubNumbered, {0, 0, 200, 100});
  RichText t = Plain("one\r\ntwo\r\nthree");
  for (int p = 0; p < 3; ++p) t.MutableParagraph(p).Numbering = core::NumLowerRoman;
  // A different numbering ends the run, so the record made from the caret in "two" covers "one"
  // and "two" but not "three".
  t.MutableParagraph(2).Numbering = NumberingBullet;
  ASSERT_TRUE(ApplyNumberingStyle(t, doc, n, 6, 1));
  ASSERT_EQ(doc.ParaInfoCount(), 1);
  EXPECT_EQ(doc.ParaInfo(1).Style, core::NumLowerRoman);
  EXPECT_EQ(doc.ParaInfo(1).Start, 0);
  EXPECT_EQ(doc.ParaInfo(1).End, 9);  // up to the break before "three"
  // Records count from 1, so 0 means that none covers the position: 12 lies in "three", past the
  // record's end at 9.
  EXPECT_EQ(NumberingStyleIndexAt(doc, n, 0), 1);
  EXPECT_EQ(NumberingStyleIndexAt(doc, n, 12), 0);
  // Choosing again at the caret changes the same record.
  ASSERT_TRUE(ApplyNumberingStyle(t, doc, n, 1, 4));
  EXPECT_EQ(doc.ParaInfoCount(), 1);
  EXPECT_EQ(doc.ParaInfo(1).Style, core::NumUpperAlpha);
  EXPECT_EQ(t.Paragraph(0).Numbering, core::NumUpperAlpha);
}

TEST(Case, ChangesLettersOfCp1252AndKeepsFormats) {
  // One fixed offset is not enough for CP1252: E9 and C9 are 0x20 apart, 9A and 8A only 0x10, and
  // FF maps to 9F. F7 and D7 are 0x20 apart too, but they are signs and not letters, so they must
  // not be turned into each other.
  const struct {
    const char* name;
    char in;
    TextCase to;
    char out;
  } cases[] = {
      {"a up", 'a', TextCase::Upper, 'A'},       {"Z down", 'Z', TextCase::Lower, 'z'},
      {"e acute up", '\xE9', TextCase::Upper, '\xC9'}, {"A grave down", '\xC0', TextCase::Lower, '\xE0'},
      {"division sign stays", '\xF7', TextCase::Upper, '\xF7'}, {"multiplication sign stays", '\xD7', TextCase::Lower, '\xD7'},
      {"s caron up", '\x9A', TextCase::Upper, '\x8A'}, {"y diaeresis up", '\xFF', TextCase::Upper, '\x9F'},
      {"digit stays", '7', TextCase::Upper, '7'},
  };
  for (const auto& c : cases) EXPECT_EQ(ChangeCharCase(c.in, c.to), c.out) << c.name;

  RichText t;
  t.Append("ab", Styled(StyleBold));
  t.Append("cd", Styled(StyleItalic));
  // The range crosses from the bold to the italic part, so the letters must be replaced one by one
  // without spreading either format.
  ChangeCase(t, 1, 4, TextCase::Upper);
  EXPECT_EQ(t.Text(), "aBCD");
  EXPECT_EQ(t.Format(1).Style, StyleBold);
  EXPECT_EQ(t.Format(2).Style, StyleItalic);
}

TEST(Translate, EveryCharacterBecomesItsEntityText) {
  EntityTable table;
  // The line after the heading names character 233, which is 0xE9. 0xFC has no entry, so it is
  // written by its number, 252, while plain letters and the blank pass unchanged.
  ASSERT_TRUE(table.Apply("header\n233;&eacute\n", "intlchar.dat"));
  EXPECT_EQ(TranslateToEntities("caf\xE9 \xFC", table), "caf&eacute; &#252;");
}

TEST(Insertions, TextsAreSpaced) {
  EXPECT_EQ(SpacedInsertion("me@x.org"), " me@x.org ");
  EXPECT_EQ(FileNameInsertion(""), " Untitled.htm ");
  EXPECT_EQ(FileNameInsertion("/home/u/site/page.cvd"), " page.htm ");
  EXPECT_EQ(CreatedUsingInsertion(AboutHint()), " Created using Corvina 1.91");
  EXPECT_EQ(PrintTitle("Home", "/d/home.cvd"), "part of page titled : Home [/d/home.cvd]");
}

TEST(CustomHtml, TagPairsSurroundTheSelectionAndReselectIt) {
  // SizeTags takes the row of the size list, not the HTML size, so row 3 writes SIZE 4. Colours
  // are written red first: RGB(0x12, 0x34, 0x56) gives #123456.
  const struct {
    const char* name;
    TagPair tags;
    const char* expected;
  } cases[] = {
      {"bold", StyleTags(StyleBold), "a<B>bc</B>d"},
      {"strikeout", StyleTags(StyleStrikeOut), "a<S>bc</S>d"},
      {"centre", AlignmentTags(AlignCenter), "a<CENTER>bc</CENTER>d"},
      {"right", AlignmentTags(AlignRight), "a<DIV ALIGN=RIGHT>bc</DIV>d"},
      {"pure red is FF0000", ColourTags(core::RGB(255, 0, 0)), "a<FONT COLOR=\"#FF0000\">bc</FONT>d"},
      {"blue last", ColourTags(core::RGB(0x12, 0x34, 0x56)), "a<FONT COLOR=\"#123456\">bc</FONT>d"},
      {"face", FontFaceTags("Arial"), "a<FONT FACE=\"Arial\">bc</FONT>d"},
      {"size +1", SizeTags(3), "a<FONT SIZE=\"4\">bc</FONT>d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TagEdit e = InsertTags("abcd", {1, 2}, c.tags);
    EXPECT_EQ(e.Text, c.expected);
    // The selection has to move by the length of the opening tag: "bc" at 1 is at 4 once "<B>"
    // stands before it.
    EXPECT_EQ(e.Text.substr(static_cast<size_t>(e.Selected.Start), static_cast<size_t>(e.Selected.Length)), "bc");
  }
  const TagEdit empty = InsertTags("ab", {2, 0}, StyleTags(StyleItalic));
  EXPECT_EQ(empty.Text, "ab<I></I>");
  // With nothing selected the caret goes between the tags, 2 + 3 = 5, so that typing continues
  // inside them.
  EXPECT_EQ(empty.Selected, (Selection{5, 0}));
  // The first flag gives a line break, the second a paragraph; with neither set no tag is
  // inserted.
  EXPECT_EQ(EnterTag(true, false), "<BR>");
  EXPECT_EQ(EnterTag(false, true), "<P>");
  EXPECT_EQ(EnterTag(false, false), "");
}

TEST(StatusLine, ShowsTheLinkUnderTheCaretOrTheLength) {
  core::Document doc;
  DocumentBuilder b(doc);
  const int n = b.Text({0, 0, 200, 100});
  // Only the part before the first bar is shown as the address. The link's end is exclusive, so a
  // selection starting at 6 is already outside it.
  b.Link(n, 3, 6, "http://example.org/|onClick|_top");
  EXPECT_EQ(EditorStatusText(doc, n, 10, {0, 0}), "10 byte(s).");
  EXPECT_EQ(EditorStatusText(doc, n, 10, {4, 0}), "Links to : http://example.org/");
  EXPECT_EQ(EditorStatusText(doc, n, 10, {3, 2}), "Links to : http://example.org/");
  EXPECT_EQ(EditorStatusText(doc, n, 10, {6, 2}), "10 byte(s).");
  EXPECT_EQ(FitText(0), "fits");
  EXPECT_EQ(FitText(1), "1 line cut");
  EXPECT_EQ(FitText(4), "4 lines cut");
}

}  // namespace
}  // namespace corvina::text

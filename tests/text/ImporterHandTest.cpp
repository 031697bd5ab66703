// The HTML importer, the size table, the entity table, the text import filter and the
// character format table, each case worked out by hand from the conversion rules.  Rich text
// is shown as runs "{Font size RRGGBB style}text" with line breaks as "/".

#include <string>

#include <gtest/gtest.h>

#include "core/Document.h"
#include "core/TextMeasurer.h"
#include "tests/text/RichTextDescribe.h"
#include "text/CharFormats.h"
#include "text/EntityTable.h"
#include "text/HtmlImporter.h"
#include "text/RichText.h"
#include "text/SizeTable.h"
#include "text/TextImportFilter.h"

using namespace corvina;
using namespace corvina::text;
using corvina::testing::DescribeParagraphs;
using corvina::testing::DescribeRuns;
using corvina::testing::Plain;
using corvina::testing::PointSizeOf;

namespace {

// The run header of plain default text. Expected strings use it wherever the format falls back to
// the importer's starting font, size and colour.
const std::string kTnr = "{Times New Roman 12 000000}";

HtmlImport Import(std::string_view html, const EntityTable& entities, HtmlImportOptions options = {}) {
  return ImportHtml(html, options, entities);
}
HtmlImport Import(std::string_view html, HtmlImportOptions options = {}) {
  // No file is applied to this table, so codes from 128 up have just their numeric spelling and
  // names such as &eacute; are unknown. Tests that need a named entity build their own table and
  // pass it to the other overload.
  static const EntityTable builtIn;
  return ImportHtml(html, options, builtIn);
}

}  // namespace

// ---- FONT SIZE ----------------------------------------------------------------------------

TEST(ImporterHand, FontSizeArithmetic) {
  // Absolute n gives row 8 - n - 1; relative n (signed, or below 1) gives row level - n - 1,
  // the level of 12 pt being 5; both kept within rows 0..6 (36 .. 7 pt).
  struct Case {
    const char* before;  // tags that set the size the FONT tag starts from
    const char* size;
    int points;
  };
  // Traced for 12 pt, level 5: +1 gives row 5 - 1 - 1 = 3, which is 13 pt, and +9 gives -5, held
  // at row 0, 36 pt. Absolute 2 gives row 8 - 2 - 1 = 5, 10 pt. A 0 is below 1 and so relative:
  // row 4, no change. abc counts as an absolute 3, row 4, while +abc is a relative 3, row 1. From
  // 13 pt, +1 leads back to row 3 because 13 shares level 5.
  const Case cases[] = {
      {"", "+1", 13},   {"", "-1", 10},     {"", "9", 36},      {"", "1", 7},    {"", "7", 36},
      {"", "3", 12},    {"", "2", 10},      {"", "0", 12},      {"", "+3", 24},  {"", "-2", 7},
      {"", "+9", 36},   {"", "-9", 7},      {"", "abc", 12},    {"", "\"5\"", 18}, {"", "4", 13},
      {"", "6", 24},    {"", "+abc", 24},   // unreadable counts 3, relative because of the sign
      {"<FONT SIZE=2>", "+1", 12},          // 10 pt is level 6
      {"<FONT SIZE=7>", "-1", 24},          // 36 pt is level 1
      {"<FONT SIZE=1>", "+2", 12},          // 7 pt is level 7
      {"<FONT SIZE=4>", "+1", 13},          // 13 pt shares level 5 with 12 pt
      {"<FONT SIZE=5>", "+1", 24},          // 18 pt is level 3
  };
  for (const Case& c : cases) {
    const HtmlImport h = Import(std::string(c.before) + "<FONT SIZE=" + c.size + ">X</FONT>y");
    EXPECT_EQ(PointSizeOf(h.Text, 'X'), c.points) << c.before << "SIZE=" << c.size;
  }
}

TEST(ImporterHand, FontFaceAndColourAndTheirEnd) {
  const HtmlImport h = Import("<FONT FACE=\"Arial, Helvetica\" SIZE=\"4\" COLOR=\"#0000FF\">x</FONT>y");
  EXPECT_EQ(DescribeRuns(h.Text), "{Arial 13 0000FF}x" + kTnr + "y");
  EXPECT_EQ(DescribeRuns(Import("<FONT COLOR=navy>n</FONT>").Text), "{Times New Roman 12 000080}n");
  EXPECT_EQ(DescribeRuns(Import("<font face=Courier New>c</font>").Text), "{Courier 12 000000}c")
      << "an unquoted face ends at a blank";
}

// In the first case the outer FONT saves 12 pt, then the inner one overwrites that with 18. Both
// end tags therefore restore 18, and d never returns to 12.
TEST(ImporterHand, FontEndRestoresOnlyTheOneSavedSet) {
  // Each FONT start saves the attributes it sets; the end restores the saved name, size and
  // colour, so a nested end leaves the outer FONT's values in place of the first ones.
  EXPECT_EQ(DescribeRuns(Import("<FONT SIZE=5>a<FONT SIZE=1>b</FONT>c</FONT>d").Text),
            "{Times New Roman 18 000000}a{Times New Roman 7 000000}b{Times New Roman 18 000000}cd");
  // Here the two tags save different attributes: red saves black, SIZE=5 saves 12 pt. The first
  // end tag restores both, so t is already plain while the outer FONT is still open.
  EXPECT_EQ(DescribeRuns(Import("<FONT COLOR=red>r<FONT SIZE=5>s</FONT>t</FONT>u").Text),
            "{Times New Roman 12 FF0000}r{Times New Roman 18 FF0000}s" + kTnr + "tu");
}

// ---- headings and preformatted text --------------------------------------------------------

TEST(ImporterHand, HeadingsStandOnTheirOwnLinesInTheirSizes) {
  const int sizes[] = {36, 24, 18, 13, 12, 10};
  for (int n = 1; n <= 6; ++n) {
    const std::string level = std::to_string(n);
    const HtmlImport h = Import("<H" + level + ">W</H" + level + ">m");
    // The opening tag wraps the pending text in breaks even when there is none, then adds its own,
    // hence three slashes before W.
    EXPECT_EQ(Plain(h.Text), "///W/m") << "H" << n;
    EXPECT_EQ(PointSizeOf(h.Text, 'W'), sizes[n - 1]) << "H" << n;
    EXPECT_EQ(PointSizeOf(h.Text, 'm'), 12) << "H" << n;
  }
  EXPECT_EQ(PointSizeOf(Import("<h3>x</h3>").Text, 'x'), 18) << "tags are compared in upper case";
  EXPECT_EQ(Plain(Import("a<HR>b").Text), "/a/b") << "any four-character tag starting <H wraps the text before it";
}

TEST(ImporterHand, PreKeepsLineBreaksInCourierNewOneSizeSmaller) {
  const HtmlImport h = Import("x<PRE>a  b\r\nc</PRE>d");
  // The opening break already has the new face but still 12 pt: the face is in force before the
  // break is written, the smaller size not until after it. Both are back to the default for d.
  EXPECT_EQ(DescribeRuns(h.Text), kTnr + "x{Courier New 12 000000}/{Courier New 10 000000}a b/c" + kTnr + "d");
}

// ---- entities ------------------------------------------------------------------------------

TEST(ImporterHand, EntitiesConvertOnlyWhenTheTableSpellsThem) {
  // The built-in table spells only the numeric forms of 128..255.
  EXPECT_EQ(Plain(Import("caf&#233; &eacute; &bogus; a & b &amp;").Text), "caf\xE9 a & b ");
  EXPECT_EQ(Plain(Import("AT&T rocks").Text), "AT&T rocks") << "a blank ends an entity unconverted";

  // Set changes a single entry directly, with no heading line to supply. While 233 is the one
  // entry named, &EACUTE; can match nothing else once case is ignored; naming 201 as well creates
  // the tie that the last check settles.
  EntityTable named;
  named.Set(233, "&eacute;");
  EXPECT_EQ(Plain(Import("&EACUTE;|&nosuch;|", named).Text), "\xE9||") << "compared without regard to case";
  named.Set(201, "&Eacute;");
  EXPECT_EQ(Plain(Import("&eacute;&Eacute;", named).Text), "\xE9\xC9") << "the exact spelling wins a tie";
}

TEST(ImporterHand, EntitiesTheSourceDoesNotEndStayText) {
  // A numeric reference stands for its character even where the table spells the code by
  // name or not at all, so no character the page encodes is lost.
  EntityTable named;
  // Naming 233 takes &#233; out of the table, and 65 is spelled as a plain A. Neither reference
  // could be found by searching the spellings, so the number itself has to be decoded.
  named.Set(233, "&eacute;");
  EXPECT_EQ(Plain(Import("x&#65;y&#233;", named).Text), "xAy\xE9");
  EXPECT_EQ(Plain(Import("a &b").Text), "a &b") << "an ampersand the source does not finish stays text";
  EXPECT_EQ(Plain(Import("Q&A<BR>next line").Text), "Q&A/next line") << "a tag ends an unfinished entity";
}

TEST(ImporterHand, WithoutAutoConvAmpersandsStayText) {
  HtmlImportOptions options;
  // With conversion off neither the ampersand nor the semicolon has a meaning, so references that
  // the built-in table could resolve come through letter for letter.
  options.AutoConv = false;
  EXPECT_EQ(Plain(Import("caf&#233; &amp; x;y", options).Text), "caf&#233; &amp; x;y");
}

// ---- links, images, body colour ------------------------------------------------------------

TEST(ImporterHand, LinksKeepTheirUrlAsWrittenAndTheirRange) {
  const HtmlImport h = Import("go <A HREF=\"http://x.org/Page.htm\">there</A> now");
  EXPECT_EQ(Plain(h.Text), "go there now");
  ASSERT_EQ(h.Links.size(), 1u);
  // "go " fills 0 to 2, so the link covers 3 to 7 and its end is one past that. The capital in
  // Page.htm has to survive although tag names are compared without regard to case.
  EXPECT_EQ(h.Links[0], (ImportedLink{"http://x.org/Page.htm", 3, 8}));

  const HtmlImport afterBreak = Import("a<BR><a href=b.htm>b<B>c</B></a>");
  EXPECT_EQ(Plain(afterBreak.Text), "a/bc");
  ASSERT_EQ(afterBreak.Links.size(), 1u);
  // a is at 0 and the break at 1 and 2, so the link starts at 3. The B tag inside splits the text
  // into two runs but must not split the link.
  EXPECT_EQ(afterBreak.Links[0], (ImportedLink{"b.htm", 3, 5})) << "a line break counts two characters";

  HtmlImportOptions noLinks;
  noLinks.KeepLinks = false;
  const HtmlImport plain = Import("go <A HREF=\"u\">there</A> now", noLinks);
  EXPECT_EQ(Plain(plain.Text), "go there now");
  EXPECT_TRUE(plain.Links.empty());
}

TEST(ImporterHand, StoredLinksAreAreaRecordsShownInTheLinkColour) {
  core::Document doc;
  const int n = *doc.AddArea({0, 0, 200, 100}, core::KindText, core::SubFormatted);
  HtmlImport h = Import("go <A HREF=\"u.htm\">there</A> now");
  ASSERT_TRUE(AddImportedLinks(h, doc, n).ok());
  ASSERT_EQ(doc.LinkCount(), 1);
  // Fields that are not set here keep their initial values, so comparing whole records also checks
  // that AddImportedLinks leaves those fields alone.
  core::link_type expected;
  expected.Text = "u.htm";
  // The record holds the area number in one byte, hence the cast.
  expected.Area = static_cast<uint8_t>(n);
  expected.Start = 3;
  expected.End = 8;
  EXPECT_EQ(doc.Link(1), expected) << "saved style and colour 0";
  // The blue is the page link colour of a new document. Just the linked characters are recoloured
  // and underlined; the words on both sides keep the default run.
  EXPECT_EQ(DescribeRuns(h.Text), kTnr + "go {Times New Roman 12 0000FF u}there" + kTnr + " now");
}

TEST(ImporterHand, ImagesBecomePlaceholdersOnlyWhenAsked) {
  HtmlImportOptions images;
  images.KeepImages = true;
  EXPECT_EQ(Plain(Import("a<IMG SRC=\"p.gif\">b", images).Text), "a[IMAGE]b");
  EXPECT_EQ(Plain(Import("a<IMG SRC=\"p.gif\">b").Text), "ab");
}

TEST(ImporterHand, BodyBackgroundColour) {
  const HtmlImport quoted = Import("junk<BODY BGCOLOR=\"#FF8000\">text");
  EXPECT_EQ(Plain(quoted.Text), "text") << "the text before BODY is dropped";
  EXPECT_EQ(quoted.BackColor, core::RGB(255, 128, 0));
  EXPECT_EQ(Import("<body bgcolor=red text=black>x").BackColor, core::RGB(255, 0, 0));
  // An unquoted value ends at the blank, so TEXT=red does not become part of the colour.
  EXPECT_EQ(Import("<BODY BGCOLOR=#00FF00 TEXT=red>x").BackColor, core::RGB(0, 255, 0));
  EXPECT_EQ(Import("<BODY BGCOLOR=zz>x").BackColor, core::Color{0}) << "an unreadable colour is black";
  // Compare with the quoted case above: BODY discards the earlier text when it carries a BGCOLOR,
  // and without one junk is kept.
  const HtmlImport noColour = Import("junk<BODY TEXT=red>text");
  EXPECT_FALSE(noColour.BackColor.has_value());
  EXPECT_EQ(Plain(noColour.Text), "junktext");
}

TEST(ImporterHand, HtmlColourValues) {
  struct Case {
    const char* value;
    core::Color color;
  };
  // BLACK, maroon and Green show that letter case does not matter, and " navy " that outer blanks
  // are ignored. Otherwise exactly six hex digits are needed: 12345 is one short and GGGGGG has
  // none. Those failures and the empty value give 0, so the result cannot tell a bad value from
  // black.
  const Case cases[] = {
      {"BLACK", core::RGB(0, 0, 0)},       {"maroon", core::RGB(128, 0, 0)},   {"Green", core::RGB(0, 128, 0)},
      {"OLIVE", core::RGB(128, 128, 0)},   {" navy ", core::RGB(0, 0, 128)},   {"PURPLE", core::RGB(128, 0, 128)},
      {"TEAL", core::RGB(0, 128, 128)},    {"GRAY", core::RGB(128, 128, 128)}, {"SILVER", core::RGB(192, 192, 192)},
      {"RED", core::RGB(255, 0, 0)},       {"LIME", core::RGB(0, 255, 0)},     {"YELLOW", core::RGB(255, 255, 0)},
      {"BLUE", core::RGB(0, 0, 255)},      {"FUCHSIA", core::RGB(255, 0, 255)}, {"AQUA", core::RGB(0, 255, 255)},
      {"WHITE", core::RGB(255, 255, 255)}, {"00ff80", core::RGB(0, 255, 128)}, {"12345", 0},
      {"GGGGGG", 0},                       {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadHtmlColor(c.value), c.color) << '"' << c.value << '"';
}

// ---- paragraphs, styles, white space, unknown tags ----------------------------------------

TEST(ImporterHand, BlockTagsBecomeLineBreaksAndBlanks) {
  EXPECT_EQ(Plain(Import("a<P>b<BR>c").Text), "a//b/c");
  // The blank follows each cell, the last one included, so one stands before the break that ends
  // the row.
  EXPECT_EQ(Plain(Import("<TR><TD>x</TD><TD>y</TD></TR>z").Text), "x y /z");
  EXPECT_EQ(Plain(Import("<OL><LI>one<LI>two</OL>after").Text), "/one/two/after");
  // An item gets its break even with no list around it.
  EXPECT_EQ(Plain(Import("<LI>x").Text), "/x");
  // The end of CENTER adds no break of its own. BR has already opened the second paragraph, and
  // the text after the end tag makes that paragraph left-aligned.
  EXPECT_EQ(DescribeParagraphs(Import("<CENTER>Title<BR></CENTER>next").Text), "C0 L0");
}

TEST(ImporterHand, StyleTagsSetAndClearTheirBits) {
  EXPECT_EQ(DescribeRuns(Import("<B>b</B><I>i</I><U>u</U><S>s</S>n").Text),
            "{Times New Roman 12 000000 b}b{Times New Roman 12 000000 i}i{Times New Roman 12 000000 u}u"
            "{Times New Roman 12 000000 s}s" + kTnr + "n");
  // The tags overlap instead of nesting. Each end tag clears its own bit and leaves the other, so
  // y stays italic after bold ends.
  EXPECT_EQ(DescribeRuns(Import("<b><i>x</b>y</i>z").Text),
            "{Times New Roman 12 000000 bi}x{Times New Roman 12 000000 i}y" + kTnr + "z");
}

TEST(ImporterHand, WhiteSpaceCollapsesWithinThePendingText) {
  EXPECT_EQ(Plain(Import("a \t  b\r\n c").Text), "a b c");
  EXPECT_EQ(Plain(Import("x\r\ny").Text), "xy") << "line breaks outside PRE vanish";
  EXPECT_EQ(Plain(Import("a > b").Text), "a > b");
  // The B tag moves "a " into the result before the next blank arrives. Collapsing looks only at
  // text still pending, so both blanks remain.
  EXPECT_EQ(Plain(Import("a <B> b</B>").Text), "a  b") << "a blank already flushed does not count";
}

TEST(ImporterHand, UnknownTagsAndCommentsAreDroppedWithoutTheirText) {
  EXPECT_EQ(Plain(Import("a<SPAN class=x>b</SPAN>c<!-- note -->d").Text), "abcd");
}

// ---- size table ----------------------------------------------------------------------------

TEST(SizeTableHand, RowsAndMappingsAtEveryBoundary) {
  const int points[] = {36, 24, 18, 13, 12, 10, 7};
  for (int r = 0; r < kSizeRows; ++r) {
    EXPECT_EQ(RowPointSize(r), points[r]);
    // Rows run from the largest size down while HTML sizes run up: row 0, 36 pt, is SIZE=7 and row
    // 6, 7 pt, is SIZE=1.
    EXPECT_EQ(RowHtmlSize(r), 7 - r);
  }
  struct Case {
    int points, normalised, dropDownRow, step;
  };
  // The mappings have different cut points, so one cannot stand in for another. 11 pt normalises
  // to 10 but selects row 4, which is 12 pt; 21 pt normalises to 24 but selects row 2, 18 pt.
  // Normalising can also move a size twice: 15 becomes 13, and 13 becomes 12. Up to 255 pt the
  // step here equals 4 minus the drop-down row, as in 4 - 6 = -2 for 8 pt; 256 pt breaks that
  // pattern with 7.
  const Case cases[] = {
      {0, 7, 6, -2},   {8, 7, 6, -2},   {9, 10, 5, -1},  {10, 10, 5, -1}, {11, 10, 4, 0},  {12, 12, 4, 0},
      {13, 12, 3, 1},  {14, 13, 3, 1},  {15, 13, 3, 1},  {16, 13, 2, 2},  {17, 18, 2, 2},  {20, 18, 2, 2},
      {21, 24, 2, 2},  {22, 24, 1, 3},  {30, 24, 1, 3},  {31, 36, 1, 3},  {32, 36, 1, 3},  {33, 36, 0, 4},
      {255, 36, 0, 4}, {256, 36, 0, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NormalisedPointSize(c.points), c.normalised) << c.points << " pt";
    EXPECT_EQ(DropDownRow(c.points), c.dropDownRow) << c.points << " pt";
    EXPECT_EQ(SizeStep(c.points), c.step) << c.points << " pt";
  }
}

TEST(SizeTableHand, NormalisingARangeLeavesTheRestAlone) {
  RichText t;
  t.Append("a", {std::string(kDefaultFontName), 9, 0, 0});
  t.Append("b", {std::string(kDefaultFontName), 15, 0, 0});
  t.Append("c", {std::string(kDefaultFontName), 40, 0, 0});
  // The range stops before its second position, so 1 to 2 covers b alone and the 9 and 40 pt
  // neighbours keep their sizes.
  NormaliseSizes(t, 1, 2);
  EXPECT_EQ(t.Format(0).PointSize, 9);
  EXPECT_EQ(t.Format(1).PointSize, 13);
  EXPECT_EQ(t.Format(2).PointSize, 40);
  // Without positions the whole text is covered, and now a goes up to 10 while c comes down to 36.
  NormaliseSizes(t);
  EXPECT_EQ(t.Format(0).PointSize, 10);
  EXPECT_EQ(t.Format(2).PointSize, 36);
}

// ---- entity file ---------------------------------------------------------------------------

TEST(EntityTableHand, TheFileNamesEntriesAfterItsFirstLine) {
  EntityTable t;
  EXPECT_EQ(t.Text('A'), "A");
  EXPECT_EQ(t.Text(200), "&#200;");
  // The empty line between the two entries is passed over without an error, and 232, which no line
  // mentions, keeps its numeric form.
  ASSERT_TRUE(t.Apply("233;&skipped\r\n233;&eacute\r\n\r\n38;&amp\r\n", "intlchar.dat").ok());
  EXPECT_EQ(t.Text(233), "&eacute;") << "the first line is a heading, skipped";
  EXPECT_EQ(t.Text(38), "&amp;");
  EXPECT_EQ(t.Text(232), "&#232;");
}

// ---- text import filter --------------------------------------------------------------------

namespace {
// Formats plain text as an import would and returns the runs, a bar and the paragraphs, so that
// one comparison covers both character and paragraph formatting. Tests that care about one half
// search for the bar or for a run header.
std::string Filtered(std::string_view text, const TextImportOptions& options = DefaultTextImportOptions(kDefaultFontName)) {
  RichText t = PlainRichText(text);
  ApplyTextImportFormat(t, options);
  return DescribeRuns(t) + " | " + DescribeParagraphs(t);
}
}  // namespace

// The default options make the title 24 pt and centred, and topics 18 pt and underlined. The two
// breaks the filter appends turn five paragraphs into seven, and they are what gives Two, the last
// line, an empty line after it.
TEST(TextImportFilterHand, ATopicIsAOneLineParagraphAfterAnEmptyLine) {
  // Title 0..4; the scan starts at the break after it and looks two characters on (the empty
  // line), then past the next empty line: "One" is passed over, "Two" (followed by the two
  // appended breaks) is a topic.
  EXPECT_EQ(Filtered("Title\r\n\r\nOne\r\n\r\nTwo"),
            "{Times New Roman 24 000000}Title" + kTnr + "//One//{Times New Roman 18 000000 u}Two" + kTnr +
                "// | C0 L0 L0 L0 L0 L0 L0");
}

TEST(TextImportFilterHand, ALineDirectlyUnderTheTitleFollowedByAnEmptyLineIsATopic) {
  // Title ends at 4 and its break is at 5 and 6. Two characters on from 5 is 7, which here is the
  // S of Sub and not an empty line, so Sub is tested as a topic itself. Body text qualifies as
  // well, through the empty line before it and the appended breaks behind it.
  const std::string out = Filtered("Title\r\nSub\r\n\r\nBody text");
  EXPECT_NE(out.find("{Times New Roman 18 000000 u}Sub"), std::string::npos) << out;
  EXPECT_NE(out.find("{Times New Roman 18 000000 u}Body text"), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.find(" | ")), " | C0 L0 L0 L0 L0 L0") << "the title stays centred";
}

TEST(TextImportFilterHand, BlanksCollapseAndTheRestStyleCoversEverythingFirst) {
  TextImportOptions options = DefaultTextImportOptions("Arial");
  options.Rest = {10, true, true, false, false, core::RGB(255, 0, 0), "Arial"};
  // The title therefore keeps the 10 pt that Rest gave it, while its own colour and lack of bold
  // still replace Rest's. Centring from Rest reaches all six paragraphs. Long body is no topic
  // because line two follows it directly.
  options.Title.PointSize = 0;  // keep size
  EXPECT_EQ(Filtered("a\t\tb   c\r\n\r\nlong body\r\nline two", options),
            "{Arial 10 000000}a b c{Arial 10 FF0000 b}//long body/line two// | C0 C0 C0 C0 C0 C0");
}

// ---- character format table ----------------------------------------------------------------

TEST(CharFormatsHand, OneRecordPerCharacterWithItsParagraph) {
  core::Document doc;
  core::FixedWidthMeasurer measurer;
  RichText t;
  t.Append("A", {"Arial", 18, core::RGB(255, 0, 0), StyleBold});
  t.Append("b\r\nc", {});
  // Paragraphs count from 0, so this is the one after the break, holding c. 300 is 256 + 44, and
  // 44 is what reaches the record.
  t.MutableParagraph(1) = {AlignCenter, NumberingBullet, 300};
  const core::CharFormatTable table = BuildCharFormats(t, doc, measurer);
  EXPECT_EQ(table.TextLength, 5);
  // The text is A, b, the two break characters and c, five in all. Records are indexed from 1 to
  // match character numbers, so there is one extra element at index 0.
  ASSERT_EQ(table.Records.size(), 6u);
  EXPECT_EQ(table.Records[1], (core::CharFormatRecord{'A', 1, 18, 26, core::RGB(255, 0, 0), StyleBold, 0, 0, 0}))
      << "Arial joins the used-font table after Times New Roman; 18 pt is 26 pixels high";
  // Record 3 is the first character of the break, and its character value is stored as 0.
  EXPECT_EQ(table.Records[3], (core::CharFormatRecord{0, 0, 12, 18, 0, 0, 0, 0, 0})) << "the break ends paragraph 1";
  EXPECT_EQ(table.Records[5], (core::CharFormatRecord{'c', 0, 12, 18, 0, 0, AlignCenter, NumberingBullet, 44}))
      << "the indent's low byte";
  // Building the table also changes the document: fonts met in the text join this list, and the
  // font number in a record is an index into it. That is why A carries 1 and the default text 0.
  EXPECT_EQ(doc.UsedFonts(), (std::vector<std::string>{"Times New Roman", "Arial"}));
}

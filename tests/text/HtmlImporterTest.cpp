/*
 * Feeds HTML fragments to ImportHtml with the shipped entity table and checks the rich text, link
 * ranges and background colour that come back. The describe helpers turn the result into short
 * strings: Plain writes a line break as a slash, DescribeRuns shows font, size, colour and style,
 * and DescribeParagraphs shows alignment and marks list items with a star. Link ranges are
 * character positions in the imported text, where a line break takes two. The last test passes an
 * import on to AddImportedLinks, which stores links in a document and also restyles the imported
 * text.
 */
#include "text/HtmlImporter.h"

#include <gtest/gtest.h>

#include "core/Document.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/text/RichTextDescribe.h"
#include "text/EntityTable.h"

using namespace corvina;
using namespace corvina::text;
using corvina::testing::DescribeParagraphs;
using corvina::testing::DescribeRuns;
using corvina::testing::Plain;
using corvina::testing::PointSizeOf;

namespace {

const EntityTable& Shipped() {
  // Loaded once on first use and then shared. ASSERT cannot be used in a lambda that returns a
  // value, so if the file fails to load the failure is reported and the tests carry on with the
  // default spellings.
  static const EntityTable table = [] {
    EntityTable t;
    EXPECT_TRUE(t.LoadFile(std::string(CORVINA_SOURCE_DATA_DIR) + "/intlchar.dat").ok());
    return t;
  }();
  return table;
}

HtmlImport Import(std::string_view html, HtmlImportOptions options = {}) { return ImportHtml(html, options, Shipped()); }

}  // namespace

TEST(HtmlImport, FontSizeArithmetic) {
  struct Case {
    const char* size;
    int before, points;
  };
  // An unsigned size picks a fixed entry, so 3 gives 12 pt even inside 24 pt text; a signed one
  // steps from the current size. Steps past either end stop at 36 or 7 pt.
  const Case cases[] = {
      {"+1", 12, 13}, {"-1", 12, 10}, {"9", 12, 36}, {"1", 12, 7},  {"7", 12, 36}, {"3", 24, 12},
      {"\"+2\"", 12, 18}, {"0", 12, 12}, {"-9", 12, 7}, {"x", 12, 12}, {"+1", 36, 36}, {"-1", 7, 7},
  };
  for (const Case& c : cases) {
    // Builds the tag that sets up the starting size, as 8 minus its level: 24 pt is level 2 and
    // needs SIZE=6, 36 pt needs SIZE=7, and 7 pt needs SIZE=1. 12 pt is the default and needs no
    // tag.
    const std::string start = c.before == 12 ? "" : "<FONT SIZE=" + std::to_string(8 - (c.before == 24 ? 2 : c.before == 36 ? 1 : 7)) + ">";
    const HtmlImport h = Import(start + "<FONT SIZE=" + c.size + ">X</FONT>y");
    EXPECT_EQ(PointSizeOf(h.Text, 'X'), c.points) << c.size << " in " << c.before << " pt";
  }
  EXPECT_EQ(PointSizeOf(Import("<FONT SIZE=+1>X</FONT>y").Text, 'y'), 12) << "the end tag restores the size";
}

TEST(HtmlImport, HeadingStandsOnItsOwnLineAndTheSizeReturns) {
  const HtmlImport h = Import("x<H2>Word</H2>more");
  // H2 wraps the pending x in breaks and adds one more before the heading; the end tag supplies
  // the break after Word.
  EXPECT_EQ(Plain(h.Text), "/x//Word/more");
  EXPECT_EQ(PointSizeOf(h.Text, 'W'), 24);
  EXPECT_EQ(PointSizeOf(h.Text, 'm'), 12);
  EXPECT_EQ(PointSizeOf(Import("<H1>A</H1>").Text, 'A'), 36);
  EXPECT_EQ(PointSizeOf(Import("<H6>A</H6>").Text, 'A'), 10);
}

TEST(HtmlImport, PreformattedTextKeepsItsBreaksInCourierOneSizeSmaller) {
  const HtmlImport h = Import("<PRE>a  b\nc\r\nd</PRE>e");
  // Line breaks survive inside PRE, whether written as \n or \r\n, but the two blanks still
  // collapse into one.
  EXPECT_EQ(Plain(h.Text), "/a b/c/de");
  // The break that opens PRE fills positions 0 and 1, so position 2 is the letter a.
  EXPECT_EQ(h.Text.Format(2).FontName, "Courier New");
  EXPECT_EQ(h.Text.Format(2).PointSize, 10);
  const RichText& t = h.Text;
  EXPECT_EQ(t.Format(t.Length() - 1).FontName, "Times New Roman") << "the font returns after PRE";
  EXPECT_EQ(t.Format(t.Length() - 1).PointSize, 12);
}

TEST(HtmlImport, Entities) {
  struct Case {
    const char* html;
    bool autoConv;
    const char* plain;
  };
  // A finished reference that cannot be resolved disappears, as &bogus; does, while one cut short
  // by a blank, a tag or the end of the input stays as text. 8364 has a place in cp1252, at 0x80,
  // and is kept; 1046 has none and vanishes, like the empty and the huge number. The expected
  // literal is split after \xe9 because the As behind it would be read as further hex digits.
  const Case cases[] = {
      {"caf&eacute; &Eacute;T&Eacute;", true, "caf\xe9 \xc9T\xc9"},
      {"&EACUTE;", true, "\xc9"},
      {"&agrave;&Agrave;", true, "\xe0\xc0"},
      {"&#233;&#65;&#x41;&#8364;&#1046;&#;&#9999999;", true, "\xe9" "AA\x80"},
      {"a&bogus;b", true, "ab"},
      {"Tom & Jerry", true, "Tom & Jerry"},
      {"a&amp;b&lt;c&gt;&quot;", true, "a&b<c>\""},
      {"AT&T<B>x</B>", true, "AT&Tx"},
      {"x&nbsp;y", true, "x\xa0y"},
      {"&eacute;", false, "&eacute;"},
      {"trailing &amp", true, "trailing &amp"},
  };
  for (const Case& c : cases) {
    HtmlImportOptions o;
    o.AutoConv = c.autoConv;
    EXPECT_EQ(Plain(Import(c.html, o).Text), c.plain) << c.html;
  }
}

TEST(HtmlImport, WhitespaceCollapsesAndSourceLineBreaksVanish) {
  EXPECT_EQ(Plain(Import("a \t  b\r\nc\nd").Text), "a bcd");
  // Each cell end leaves a blank, the row end a break and the table end another, which gives "1 2
  // //" before z.
  EXPECT_EQ(Plain(Import("<BLINK>x</BLINK><!-- note -->y<TABLE><TR><TD>1</TD><TD>2</TD></TR></TABLE>z").Text),
            "xy1 2 //z");
  EXPECT_EQ(Plain(Import("a<P>b<BR>c<br/>d<P class=x>e").Text), "a//b/c/d//e");
}

TEST(HtmlImport, StylesFollowTheirTags) {
  const HtmlImport h = Import("<B>b<I>i</I></B><U>u</U><S>s</S>n");
  EXPECT_EQ(DescribeRuns(h.Text),
            "{Times New Roman 12 000000 b}b{Times New Roman 12 000000 bi}i{Times New Roman 12 000000 u}u"
            "{Times New Roman 12 000000 s}s{Times New Roman 12 000000}n");
}

TEST(HtmlImport, FontFaceAndColour) {
  // BGCOLOR ends in the word COLOR; w staying black shows that attribute names are matched whole.
  // From a list of faces the first name is taken.
  const HtmlImport h = Import("<FONT FACE=\"Arial, Helvetica\" COLOR=\"#FF0000\">x</FONT>y<FONT color=navy>z</FONT>"
                              "<font face=Verdana size=2>v</font><FONT BGCOLOR=red>w");
  EXPECT_EQ(DescribeRuns(h.Text),
            "{Arial 12 FF0000}x{Times New Roman 12 000000}y{Times New Roman 12 000080}z{Verdana 10 000000}v"
            "{Times New Roman 12 000000}w");
}

TEST(HtmlImport, ListsNumberTheParagraphsTheirItemsStart) {
  const HtmlImport h = Import("<UL><LI>One<LI>Two</UL>After");
  EXPECT_EQ(Plain(h.Text), "/One/Two/After");
  // The break before the first item leaves an empty, unnumbered paragraph at the front. Numbering
  // must also stop at the list's end, so After carries no star.
  EXPECT_EQ(DescribeParagraphs(h.Text), "L0 L0* L0* L0");
}

TEST(HtmlImport, CentredTextStaysCentredAfterTheEndTag) {
  EXPECT_EQ(DescribeParagraphs(Import("<CENTER>Title</CENTER><P>Body").Text), "C0 L0 L0");
  // The heading's three opening breaks make three empty paragraphs ahead of Title, and these are
  // centred as well.
  EXPECT_EQ(DescribeParagraphs(Import("<CENTER><H1>Title</H1></CENTER>Body").Text), "C0 C0 C0 C0 L0");
  EXPECT_EQ(DescribeParagraphs(Import("a<BR><CENTER>b<BR>c</CENTER><BR>d").Text), "L0 C0 C0 L0");
}

TEST(HtmlImport, LinksRecordTheirRange) {
  const HtmlImport h = Import("go <A HREF=\"http://x/y.htm\">here</A> now <a href=x.htm target=_top>t</a>"
                              "<A NAME=n>no</A><A HREF=\"\">empty</A>");
  EXPECT_EQ(Plain(h.Text), "go here now tnoempty");
  ASSERT_EQ(h.Links.size(), 2u);
  // The end is one past the last character: "here" fills 3 to 6. Anchors with a missing or empty
  // HREF keep their text but record no link.
  EXPECT_EQ(h.Links[0], (ImportedLink{"http://x/y.htm", 3, 7}));
  EXPECT_EQ(h.Links[1], (ImportedLink{"x.htm", 12, 13}));
  HtmlImportOptions off;
  off.KeepLinks = false;
  EXPECT_TRUE(Import("<A HREF=x>t</A>", off).Links.empty());
}

TEST(HtmlImport, LinkPositionsCountLineBreaksAsTwo) {
  const HtmlImport h = Import("a<BR><PRE>b\nc</PRE><A HREF=u>d</A>");
  ASSERT_EQ(h.Links.size(), 1u);
  const std::string& t = h.Text.Text();
  EXPECT_EQ(t.substr(static_cast<size_t>(h.Links[0].Start), 1), "d");
  // Three breaks come before d, from BR, PRE and the newline. Counting any of them as one
  // character would leave the range short of the text's end.
  EXPECT_EQ(h.Links[0].End, h.Text.Length());
}

TEST(HtmlImport, AHeadingInsideALinkKeepsTheLinkOnItsText) {
  const HtmlImport h = Import("a<A HREF=u>b<H2>c</H2></A>d");
  ASSERT_EQ(h.Links.size(), 1u);
  const std::string& t = h.Text.Text();
  // H2 puts a break in front of the pending b, exactly at the link's start. Start has to stay
  // where it was while End moves along with each inserted break.
  const std::string linked = t.substr(static_cast<size_t>(h.Links[0].Start),
                                      static_cast<size_t>(h.Links[0].End - h.Links[0].Start));
  EXPECT_EQ(linked, "\r\nb\r\n\r\nc\r\n") << "the heading's line breaks fall inside the link, its text too";
  EXPECT_EQ(t.substr(static_cast<size_t>(h.Links[0].End)), "d");
}

TEST(HtmlImport, ABodyTagInsideALinkLeavesAValidRange) {
  // Found by fuzzing: BODY emptied the pending text the link's start had counted.
  const HtmlImport h = Import("xyz<A HREF=u><BODY BGCOLOR=red></A>w");
  ASSERT_EQ(h.Links.size(), 1u);
  // Just the order and the limits of the range are pinned, not its exact positions.
  EXPECT_LE(h.Links[0].Start, h.Links[0].End);
  EXPECT_LE(h.Links[0].End, h.Text.Length());
}

TEST(HtmlImport, BodyColourAndImages) {
  HtmlImportOptions images;
  images.KeepImages = true;
  const HtmlImport h = Import("<HTML><TITLE>T</TITLE><BODY BGCOLOR=\"#00ff80\" TEXT=black>Hi<IMG SRC=a.gif>", images);
  ASSERT_TRUE(h.BackColor.has_value());
  EXPECT_EQ(*h.BackColor, core::RGB(0, 255, 128));
  EXPECT_EQ(Plain(h.Text), "Hi[IMAGE]") << "text before BODY is dropped";
  EXPECT_EQ(Plain(Import("<IMG SRC=a.gif>x").Text), "x");
  // A missing BGCOLOR leaves the value unset and not black, so a caller can tell the two apart.
  EXPECT_FALSE(Import("<BODY>x").BackColor.has_value());
}

TEST(HtmlImport, ColourValues) {
  EXPECT_EQ(ReadHtmlColor(" fuchsia "), core::RGB(255, 0, 255));
  EXPECT_EQ(ReadHtmlColor("Silver"), core::RGB(192, 192, 192));
  EXPECT_EQ(ReadHtmlColor("1A2b3C"), core::RGB(0x1A, 0x2B, 0x3C));
  // A value that is neither six hex digits nor a known name reads as 0, the same value as black.
  EXPECT_EQ(ReadHtmlColor("fff"), 0u);
  EXPECT_EQ(ReadHtmlColor("12345G"), 0u);
  EXPECT_EQ(ReadHtmlColor("orange"), 0u);
}

TEST(HtmlImport, StoredLinksAreShownInTheLinkColourAndAFullTableRefusesTheRest) {
  core::Document doc;
  corvina::testing::DocumentBuilder b(doc);
  const int n = b.Text({0, 0, 100, 100});
  // Fills the link table up to one free slot, so the first imported link fits and the second does
  // not.
  for (int i = 0; i < core::MaxLinks - 1; ++i) b.Link(n, 0, 0, "old");
  HtmlImport h = Import("<A HREF=a>one</A> <A HREF=b>two</A>");
  const auto status = AddImportedLinks(h, doc, n);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.error().code, core::ErrorCode::Capacity);
  // A refusal does not undo earlier work: the first link stays stored. Links are numbered from 1,
  // so the last one has number MaxLinks.
  EXPECT_EQ(doc.LinkCount(), core::MaxLinks);
  EXPECT_EQ(doc.Link(core::MaxLinks).Text, "a");
  EXPECT_EQ(doc.Link(core::MaxLinks).End, 3);
  EXPECT_EQ(h.Text.Format(0).TextColor, doc.Page().LinkColor);
  // The text is "one two": position 2 lies in the stored link and position 4 is the t of the
  // refused one.
  EXPECT_TRUE(h.Text.Format(2).Has(StyleUnderline));
  EXPECT_FALSE(h.Text.Format(4).Has(StyleUnderline)) << "a link that was not stored stays plain";
}

/*
 * Checks the parts of a page around its content: the head with its META lines, the BODY tag with
 * the placement wrapper, and the closing tags with the author footer. The fixture's helpers write
 * one part each into an empty string from the shared document and options. A test changes those
 * two and compares the text, so settings carry over from one check to the next within a test.
 */
#include "generate/PageEnvelope.h"

#include <gtest/gtest.h>

#include "core/Document.h"
#include "generate/PageOptions.h"
#include "tests/generate/Support.h"

using namespace corvina;
using generate::PageOptions;

namespace {

class Envelope : public ::testing::Test {
 protected:
  std::string Head() {
    std::string out;
    generate::WriteHead(out, doc, o);
    return out;
  }
  std::string BodyOpen() {
    std::string out;
    generate::WriteBodyOpen(out, doc, o);
    return out;
  }
  std::string BodyClose() {
    std::string out;
    generate::WriteBodyClose(out, o);
    return out;
  }
  // Copies the present page record and replaces only its kind and payload. The payload's fields
  // are author, keywords, other lines, refresh and description.
  void SetMetaPayload(const std::string& payload) {
    core::area record = doc.PageRecord();
    record.Kind = core::KindPageRecord;
    record.Payload = payload;
    doc.SetPageRecord(record);
  }

  core::Document doc;
  core::FixedWidthMeasurer measurer;
  PageOptions o = corvina::testing::DefaultOptions(measurer);
};

constexpr const char* kGenerator = "<META NAME=\"GENERATOR\" CONTENT=\"Lumora Works's Corvina 1.91\">";

}  // namespace

TEST_F(Envelope, HeadWithoutMetaInformation) {
  doc.SetTitle("My Page");
  EXPECT_EQ(Head(), std::string("<HTML>\r\n<HEAD>\r\n\t<TITLE>My Page</TITLE>\r\n\t") + kGenerator + "\r\n</HEAD>\r\n");
}

// The author line comes from the footer option, not from the payload's first field. The keywords
// get one more entry at their end. The line break follows the option throughout the head.
TEST_F(Envelope, HeadWithEveryMetaLine) {
  SetMetaPayload("Record Author|web, pages|robots=none|005next.htm|About us");
  o.Footer.AuthorName = "Ann";
  o.LineBreak = "\n";
  EXPECT_EQ(Head(), std::string("<HTML>\n<HEAD>\n\t<TITLE>Untitled Page</TITLE>\n\t") + kGenerator +
                        "\n"
                        "\t<META NAME=\"AUTHOR\" CONTENT=\"Ann\">\n"
                        "\t<META HTTP-EQUIV=\"KEYWORDS\" CONTENT=\"web, pages, Corvina\">\n"
                        "\t<META NAME=\"robots\" CONTENT=\"none\">\n"
                        "\t<META HTTP-EQUIV=\"REFRESH\" CONTENT=\"005; URL=next.htm\">\n"
                        "\t<META HTTP-EQUIV=\"DESCRIPTION\" CONTENT=\"About us\">\n"
                        "</HEAD>\n");
}

TEST_F(Envelope, MetaFieldsThatWriteNothing) {
  SetMetaPayload("Record Author||||");
  o.Footer.AuthorName = "";
  EXPECT_EQ(Head().find("<META NAME=\"AUTHOR\""), std::string::npos) << "field 1 is never written";
  EXPECT_EQ(Head().find("KEYWORDS"), std::string::npos);
  // The address after 999 does not matter: the time alone suppresses the line.
  SetMetaPayload("|||999http://x/|");
  EXPECT_EQ(Head().find("REFRESH"), std::string::npos) << "999 means never";
}

// The first three characters are the time and the rest is the address. An address of blanks only
// is left out, while a blank before a real address is kept.
TEST_F(Envelope, RefreshTimes) {
  struct Row {
    const char* field;
    const char* content;
  };
  for (const Row& r : {Row{"010", "010"}, Row{"000  ", "000"}, Row{"005next.htm", "005; URL=next.htm"},
                       Row{"030 a.htm", "030; URL= a.htm"}}) {
    SetMetaPayload(std::string("|||") + r.field + "|");
    const std::string expected = std::string("<META HTTP-EQUIV=\"REFRESH\" CONTENT=\"") + r.content + "\">";
    EXPECT_NE(Head().find(expected), std::string::npos) << r.field << "\n" << Head();
  }
}

// A line is split at its first "=", so "b=x=y" gives the name b and the content x=y. Without "="
// the whole line is the name. An empty line in the middle still writes a META, but the last line
// break does not add one.
TEST_F(Envelope, OtherLinesOneMetaPerLine) {
  SetMetaPayload("||a=1\r\n\r\nb=x=y\r\nplain\r\n||");
  // No indent, so the expected lines can follow each other without tabs.
  o.IndentUnit = "";
  const std::string head = Head();
  EXPECT_NE(head.find("<META NAME=\"a\" CONTENT=\"1\">\r\n<META NAME=\"\" CONTENT=\"\">\r\n"
                      "<META NAME=\"b\" CONTENT=\"x=y\">\r\n<META NAME=\"plain\" CONTENT=\"\">\r\n</HEAD>"),
            std::string::npos)
      << head;
}

TEST_F(Envelope, BodyTagWithColoursAndBackground) {
  doc.SetBackgroundColor(core::RGB(0x10, 0x20, 0x30));
  doc.SetLinkColor(core::RGB(1, 2, 3));
  doc.SetVisitedLinkColor(core::RGB(0xAA, 0xBB, 0xCC));
  doc.SetActiveLinkColor(core::RGB(0xFF, 0, 0));
  // The text colour is set but has no attribute in the expected tag.
  doc.SetTextColor(core::RGB(9, 9, 9));
  EXPECT_EQ(BodyOpen(), "<BODY BGCOLOR=\"#102030\" LINK=\"#010203\" VLINK=\"#AABBCC\" ALINK=\"#FF0000\">");
  doc.SetBackgroundImage("D:\\Site\\bg.gif");
  // With relative paths off the full path is written as a file address, with "|" for the drive's
  // colon and forward slashes.
  o.Paths.RelativePaths = false;
  o.Paths.UnixIze = true;
  EXPECT_EQ(BodyOpen(), "<BODY BGCOLOR=\"#102030\" LINK=\"#010203\" VLINK=\"#AABBCC\" ALINK=\"#FF0000\""
                        " BACKGROUND=\"file:///D|/Site/bg.gif\" >");
  // Leaves just the file name, even with the other path options as they were.
  o.Paths.UnPath = true;
  EXPECT_NE(BodyOpen().find(" BACKGROUND=\"bg.gif\" >"), std::string::npos);
}

// Layouts 2 and 4 both centre the page, and a number outside the known ones, such as 9, gets no
// wrapper, like 0.
TEST_F(Envelope, PlacementWrapperOfEveryLayout) {
  struct Row {
    int layout;
    const char* open;
    const char* close;
  };
  for (const Row& r : {Row{0, "", ""}, Row{1, "<DIV ALIGN=LEFT>", "</DIV>"}, Row{2, "<CENTER>", "</CENTER>"},
                       Row{3, "<DIV ALIGN=RIGHT>", "</DIV>"}, Row{4, "<CENTER>", "</CENTER>"}, Row{9, "", ""}}) {
    o.Layout = r.layout;
    for (const char* lineBreak : {"\r\n", "\n", ""}) {
      o.LineBreak = lineBreak;
      const std::string body = BodyOpen();
      // The first ">" ends the BODY tag, since no attribute value here contains one. What follows
      // is the wrapper alone.
      const std::string tag = body.substr(body.find('>') + 1);
      // The opening tag always ends with CR LF, whatever the line-break option says.
      EXPECT_EQ(tag, *r.open ? std::string(lineBreak) + r.open + "\r\n" : std::string()) << r.layout;
      EXPECT_EQ(BodyClose(), std::string(r.close) + "</BODY>" + lineBreak + "</HTML>" + lineBreak) << r.layout;
    }
  }
}

TEST_F(Envelope, AuthorFooter) {
  o.Footer.AuthorName = "Ann";
  o.Footer.MailTo = "ann@example.com";
  o.Footer.FooterColor = core::RGB(0x12, 0x34, 0x56);
  EXPECT_EQ(BodyClose(), "</BODY>\r\n</HTML>\r\n") << "nothing switched on";
  // InsName writes the name, UseMailto the link and InsMail the address inside it, each on its own
  // switch.
  o.Footer.InsName = true;
  o.Footer.UseMailto = true;
  EXPECT_EQ(BodyClose(), "<CENTER><FONT size=3 color=\"#123456\">Author : Ann <A href=\"mailto://ann@example.com\">"
                         "</A></FONT></CENTER></BODY>\r\n</HTML>\r\n")
      << "a link without the address in it";
  o.Footer.InsName = false;
  o.Footer.InsMail = true;
  // The page's own CENTER must be closed before the footer opens another one.
  o.Layout = 2;
  EXPECT_EQ(BodyClose(), "</CENTER><CENTER><FONT size=3 color=\"#123456\"><A href=\"mailto://ann@example.com\">"
                         "(ann@example.com)</A></FONT></CENTER></BODY>\r\n</HTML>\r\n");
}

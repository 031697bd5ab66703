/*
 * Checks how text takes on the look of a link and loses it again, with ranges given as a start and
 * an end that is not included. A single sample text serves all the tests, and building it afresh
 * gives the untouched copy to compare with. The last test goes through a document: the text is
 * stored as an RTF payload, linked, recoloured and loaded again to look at its formats.
 */
#include "text/LinkLook.h"

#include <gtest/gtest.h>

#include "core/Document.h"
#include "tests/support/DocumentBuilder.h"
#include "text/RichText.h"
#include "text/Rtf.h"

using namespace corvina;
using namespace corvina::text;

namespace {

// The line break takes positions 9 and 10, so "front page" runs from 11 up to 21 and the whole
// text has 25 characters. Bold and green are not defaults, so a lost attribute shows.
RichText Sample() {
  RichText t;
  CharFormat plain;
  plain.TextColor = core::RGB(0, 128, 0);
  plain.Style = StyleBold;
  t.Append("Go to the\r\nfront page now", plain);
  return t;
}

}  // namespace

TEST(LinkLook, LinkedRangeShowsInTheLinkColourAndComesBack) {
  RichText t = Sample();
  const CharFormat before = t.Format(13);
  ShowAsLink(t, 11, 21, 0xFF0000);
  EXPECT_EQ(t.Format(13).TextColor, 0xFF0000u);
  EXPECT_TRUE(t.Format(13).Has(StyleUnderline));
  EXPECT_TRUE(t.Format(13).Has(StyleBold)) << "the link keeps the text's own style";
  EXPECT_EQ(t.Format(10), Sample().Format(10)) << "outside the range nothing changes";
  EXPECT_EQ(t.Format(21), Sample().Format(21));
  RestoreLinkLook(t, 11, 21, before.Style, before.TextColor);
  EXPECT_EQ(t, Sample());
}

TEST(LinkLook, RangesBeyondTheTextAreCut) {
  RichText t = Sample();
  ShowAsLink(t, -5, 1000, 0x0000FF);
  EXPECT_EQ(t.Format(0).TextColor, 0x0000FFu);
  EXPECT_EQ(t.Format(t.Length() - 1).TextColor, 0x0000FFu);
}

TEST(LinkLook, ChangingTheLinkColourRecoloursTextLinksOnly) {
  core::Document doc;
  corvina::testing::DocumentBuilder b(doc);
  RichText linked = Sample();
  ShowAsLink(linked, 11, 21, doc.Page().LinkColor);
  const int text = b.Text({20, 30, 300, 200}, WriteRtf(linked));
  const int plain = b.Text({20, 210, 300, 300}, WriteRtf(Sample()));
  const int image = b.Image({310, 30, 400, 100}, "a.gif");
  b.Link(text, 11, 21, "front.htm||");
  b.Link(image, 0, 0, "big.htm||");
  const std::string plainPayload = doc.Area(plain).Payload;
  // Setting the page's colour leaves the stored payload in the old one; RecolourLinks has to
  // rewrite it.
  doc.SetLinkColor(core::RGB(200, 0, 200));
  EXPECT_EQ(RecolourLinks(doc), 1);
  const RichText after = LoadRichText(doc.Area(text).Payload);
  EXPECT_EQ(after.Format(15).TextColor, core::RGB(200, 0, 200));
  EXPECT_EQ(after.Format(5).TextColor, core::RGB(0, 128, 0));
  EXPECT_EQ(doc.Area(plain).Payload, plainPayload) << "areas without links keep their payload";
  EXPECT_EQ(doc.Area(image).Payload, "a.gif");
  EXPECT_TRUE(doc.Runtime(text).FormatStale);
  EXPECT_EQ(RecolourLinks(doc), 0) << "already in the link colour";
}

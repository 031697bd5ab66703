/*
 * Checks the HTML text produced for a single area picked by its number. The tests share a fixture
 * with a document, a builder, an emitter and options; those that need an area add it first and
 * pass the number they get back.
 */
#include "generate/AreaSource.h"

#include <gtest/gtest.h>

#include "tests/generate/TextPage.h"

namespace corvina::generate {
namespace {

struct AreaSourceTest : ::testing::Test, corvina::testing::TextPage {};

TEST_F(AreaSourceTest, ARuleIsItsEmitterOutputAndALineBreak) {
  const int n = b.Rule({20, 20, 119, 69});
  doc.ModifyArea(n, [](core::area& a) { a.KindFlag1 = 0; });
  EXPECT_EQ(AreaSourceHtml(doc, n, &emitter, options), "<HR width=\"99\" size=\"49\" NOSHADE>\r\n");
}

TEST_F(AreaSourceTest, OnlyTheAskedAreaIsWrittenAmongMany) {
  b.Target({20, 20, 60, 40}, "#TOP");
  // Both edges count without the browser fit: 199 - 100 + 1 gives width 100, and 69 - 20 + 1 gives
  // height 50.
  const int image = b.Image({100, 20, 199, 69}, "logo.gif|Logo");
  b.Rule({300, 20, 400, 40});
  options.SizeInAlt = false;
  const std::string html = AreaSourceHtml(doc, image, &emitter, options);
  EXPECT_EQ(html.rfind("<IMG src=\"", 0), 0u) << html;
  EXPECT_NE(html.find("width=100 height=50"), std::string::npos) << html;
  EXPECT_EQ(html.find("<HR"), std::string::npos);
  EXPECT_EQ(html.substr(html.size() - 2), "\r\n");
}

TEST_F(AreaSourceTest, CustomHtmlIsItsPayload) {
  const int n = b.Add(core::KindText, core::SubCustomHTML, {20, 20, 200, 100}, "<MARQUEE>hi</MARQUEE>");
  EXPECT_EQ(AreaSourceHtml(doc, n, &emitter, options), "<MARQUEE>hi</MARQUEE>\r\n");
  // A null emitter must do here, because the payload is written as it stands.
  EXPECT_EQ(AreaSourceHtml(doc, n, nullptr, options), "<MARQUEE>hi</MARQUEE>\r\n");
}

TEST_F(AreaSourceTest, RichTextGoesThroughTheTextEmitter) {
  const int n = Area({20, 20, 300, 100}, text::PlainRichText("Hello"));
  const std::string html = AreaSourceHtml(doc, n, &emitter, options);
  EXPECT_NE(html.find("Hello"), std::string::npos) << html;
}

TEST_F(AreaSourceTest, NoAreaGivesNothing) {
  // Number 1 is asked for before an area was added; the result must lack even the line break.
  EXPECT_TRUE(AreaSourceHtml(doc, 1, &emitter, options).empty());
}

}  // namespace
}  // namespace corvina::generate

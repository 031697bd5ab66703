/*
 * Builds a small document, passes its contents through EncodeDocument and DecodeDocument, and
 * searches the JSON made from the decoded copy for expected fragments.
 */
#include "core/DocumentJson.h"

#include <gtest/gtest.h>

#include "core/Document.h"
#include "tests/support/DocumentBuilder.h"

using namespace corvina::core;

TEST(DocumentJson, ShowsEveryFieldWithTextInUtf8) {
  Document doc;
  corvina::testing::DocumentBuilder b(doc);
  // The title goes in as the single byte E9 and must come out as the UTF-8 pair C3 A9.
  doc.SetTitle("Caf\xE9");
  int n = b.Image({20, 30, 120, 80}, "a.gif|\"quoted\"\r\nalt");
  // The hex text starts with the low byte, so 0x0000FF is expected as FF0000.
  doc.ModifyArea(n, [](area& a) { a.SetEffects(0x0000FF, EffectShadow); });
  b.Link(n, 0, 0, "x.htm|ev|_top");
  b.Para(n, 1, 2, NumUpperRoman);
  auto d = DecodeDocument(EncodeDocument(doc.Contents()));
  ASSERT_TRUE(d);
  const std::string json = DocumentToJson(*d, "/x/page.cvd");
  for (const char* expected :
       {"\"title\": \"Caf\xC3\xA9\"", "\"version\": 12", "\"Left\": 20", "\"Bottom\": 80",
        "\"Payload\": \"a.gif|\\\"quoted\\\"\\r\\nalt\"", "\"effectCode\": 3", "\"borderColorHex\": \"FF0000\"",
        "\"url\": \"x.htm\"", "\"target\": \"_top\"", "\"style\": 92", "\"EffectsBytes\": \"90 00 00 00 03 7F\"",
        "\"file\": \"/x/page.cvd\""})
    EXPECT_NE(json.find(expected), std::string::npos) << expected << "\n" << json;
}

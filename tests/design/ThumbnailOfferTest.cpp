/*
 * These tests check three free functions that deal with a smaller picture for an image area: one
 * works out the picture file and pixel size to ask for, one turns a chosen file into the name to
 * store, one writes that name into a payload field. The first and last read or change areas of a
 * document built in code; the naming function works on paths alone. No file is opened, so the
 * paths need not exist.
 */
#include <gtest/gtest.h>

#include "core/Document.h"
#include "design/ThumbnailOffer.h"
#include "tests/support/DocumentBuilder.h"

namespace corvina::design {
namespace {

class ThumbnailOfferTest : public ::testing::Test {
 protected:
  core::Document m_doc;
  testing::DocumentBuilder m_build{m_doc};
};

TEST_F(ThumbnailOfferTest, RequestNamesThePictureAndTheAreaSize) {
  struct Case {
    const char* name;
    const char* payload;
    const char* document;
    std::optional<std::string> picture;
  };
  const Case cases[] = {
      {"relative to the document", "img/cat.jpg|alt|||", "/web/page.cvd", "/web/img/cat.jpg"},
      {"full path kept", "/pics/cat.jpg|alt|||", "/web/page.cvd", "/pics/cat.jpg"},
      {"low resolution file when no image", "|alt|lo.gif||", "/web/page.cvd", "/web/lo.gif"},
      {"untitled: the current folder", "cat.jpg", "", "/home/me/cat.jpg"},
      {"no file at all", "|alt|||", "/web/page.cvd", std::nullopt},
  };
  for (const auto& c : cases) {
    // Edges are inclusive, so the expected size is 109 - 10 + 1 = 100 by 69 - 20 + 1 = 50.
    const int n = m_build.Image({10, 20, 109, 69}, c.payload);
    const auto r = ThumbnailRequestFor(m_doc, n, c.document, "/home/me");
    if (!c.picture) {
      EXPECT_FALSE(r.has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(r.has_value()) << c.name;
    EXPECT_EQ(*r, (ThumbnailRequest{*c.picture, 100, 50})) << c.name;
  }
  const int rule = m_build.Rule({0, 0, 50, 4});
  EXPECT_FALSE(ThumbnailRequestFor(m_doc, rule, "/web/page.cvd", "/").has_value()) << "not an image";
  EXPECT_FALSE(ThumbnailRequestFor(m_doc, 99, "/web/page.cvd", "/").has_value()) << "no such area";
}

TEST_F(ThumbnailOfferTest, StoredNameFollowsRelativeCvd) {
  EXPECT_EQ(StoredImageName("/web/img/small.jpg", "/web/page.cvd", true, "/"), "./img/small.jpg");
  EXPECT_EQ(StoredImageName("/web/small.jpg", "/web/page.cvd", true, "/"), "small.jpg");
  EXPECT_EQ(StoredImageName("/web/img/small.jpg", "/web/page.cvd", false, "/"), "/web/img/small.jpg");
  EXPECT_EQ(StoredImageName("small.jpg", "", false, "/home/me"), "/home/me/small.jpg");
}

TEST_F(ThumbnailOfferTest, SettingAFieldKeepsTheOthersAndChangesTheDocument) {
  struct Case {
    const char* name;
    const char* payload;
    int field;
    const char* expected;
  };
  const Case cases[] = {
      {"image of a full payload", "big.jpg|Alt text|lo.gif|#map|pic1", ImageFileField, "small.jpg|Alt text|lo.gif|#map|pic1"},
      {"low resolution file", "big.jpg|Alt text|||", LoResFileField, "big.jpg|Alt text|small.jpg||"},
      {"payload without fields", "big.jpg", ImageFileField, "small.jpg|[Image]  "},
      {"short payload grows", "big.jpg|alt", LoResFileField, "big.jpg|alt|small.jpg"},
  };
  for (const auto& c : cases) {
    const int n = m_build.Image({0, 0, 10, 10}, c.payload);
    // Building the area may itself mark the document as changed, so the flag is cleared here; what
    // is seen below then comes from SetImageField alone.
    m_doc.ClearChanged();
    SetImageField(m_doc, n, c.field, "small.jpg");
    EXPECT_EQ(m_doc.Area(n).Payload, c.expected) << c.name;
    EXPECT_TRUE(m_doc.DocumentChanged()) << c.name;
  }
}

}  // namespace
}  // namespace corvina::design

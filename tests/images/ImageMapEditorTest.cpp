// What the image map editor offers from the page and how drawing, deleting and URLs behave.

#include "images/ImageMapEditor.h"

#include <gtest/gtest.h>

#include "core/Document.h"
#include "tests/support/DocumentBuilder.h"

namespace corvina::images {
namespace {

// Bars split an image's text: the first field is its file, the fourth its map reference. A
// picture's size comes from its rectangle, so {10, 10, 110, 60} gives 100 x 50. The image without
// a file adds no picture, yet its map name still counts.
TEST(MapEditorPage, PicturesAndMapNamesOfThePage) {
  core::Document doc;
  testing::DocumentBuilder b(doc);
  b.Image({10, 10, 110, 60}, "pics/logo.gif|Logo||#nav|");
  b.Image({0, 0, 50, 50}, "|no file||#orphan|");
  b.Text({0, 100, 200, 150}, "x");
  b.Image({0, 200, 320, 440}, "photo.jpg|Photo||#|");
  b.Image({0, 500, 30, 530}, "dot.gif|Dot||#nav|");
  b.Image({0, 600, 30, 630}, "bare.gif");
  EXPECT_EQ(PagePictures(doc), (std::vector<MapPicture>{{"pics/logo.gif", 100, 50},
                                                         {"photo.jpg", 320, 240},
                                                         {"dot.gif", 30, 30},
                                                         {"bare.gif", 30, 30}}));
  // "#" alone is a server-side map; a map used twice is offered once.
  EXPECT_EQ(PageMapNames(doc), (std::vector<std::string>{"nav", "orphan"}));
}

// The size travels in the text behind the bar. An entry that lacks it is taken whole as the file
// name and gets size 0 x 0.
TEST(MapEditorPage, PictureEntriesReadBack) {
  const MapPicture picture{"C:\\web\\a b.gif", 120, 80};
  EXPECT_EQ(MapPictureEntry(picture), "C:\\web\\a b.gif | [120x80]");
  EXPECT_EQ(ParseMapPictureEntry(MapPictureEntry(picture)), picture);
  EXPECT_EQ(ParseMapPictureEntry("lone.gif"), (MapPicture{"lone.gif", 0, 0}));
}

TEST(MapEditorDrawing, RectangleWaitsForItsUrl) {
  MapEditorState s;
  ASSERT_TRUE(s.Press(10, 20));
  // A press alone already makes a pending area one pixel wide and high, (10, 20) to (11, 21), with
  // an empty URL; the release sets the far corner.
  EXPECT_EQ(*s.Pending(), (MapLine{MapShape::Rectangle, 10, 20, 11, 21, {}}));
  s.Move(30, 30);
  s.Release(60, 40);
  EXPECT_TRUE(s.AsksUrl());
  // While the URL is asked for, the picture and the tools are deaf.
  EXPECT_FALSE(s.Press(5, 5));
  s.SetTool(MapTool::Delete);
  EXPECT_EQ(s.Tool(), MapTool::Rectangle);
  EXPECT_FALSE(s.GiveUrl("  "));
  EXPECT_TRUE(s.AsksUrl());
  ASSERT_TRUE(s.GiveUrl("a.htm"));
  EXPECT_FALSE(s.AsksUrl());
  EXPECT_EQ(s.Lines(), (std::vector<MapLine>{{MapShape::Rectangle, 10, 20, 60, 40, "a.htm"}}));
  EXPECT_EQ(FormatMapLine(s.Lines()[0]), "1|10|20|60|40|a.htm");
}

TEST(MapEditorDrawing, FullMapRefusesAnotherArea) {
  MapEditorState s;
  // Replace fills the editor exactly to the limit, so the refused press shows that the limit
  // itself counts as full.
  std::vector<MapLine> lines(kMaxMapAreas, MapLine{MapShape::Circle, 0, 0, 4, 4, "u"});
  s.Replace(lines);
  EXPECT_TRUE(s.Full());
  EXPECT_FALSE(s.Press(1, 1));
  EXPECT_FALSE(s.Pending().has_value());
}

TEST(MapEditorDrawing, DeleteHitsTheTopmostArea) {
  MapEditorState s;
  s.Replace({{MapShape::Rectangle, 0, 0, 100, 100, "under"},
             {MapShape::Circle, 40, 40, 60, 60, "over"},
             {MapShape::Rectangle, 90, 90, 70, 70, "dragged up-left"}});
  // Later areas lie on top. The circle has centre (50, 50) and radius 10; (41, 41) is about 12.7
  // away, so the hit falls through to the rectangle below. The last rectangle has its corners
  // reversed and must still be hit between 70 and 90.
  EXPECT_EQ(s.HitTest(50, 50), 1);
  EXPECT_EQ(s.HitTest(41, 41), 0) << "the corner of a circle's box is not the circle";
  EXPECT_EQ(s.HitTest(80, 80), 2);
  EXPECT_EQ(s.HitTest(150, 10), -1);
  EXPECT_FALSE(s.DeleteAt(1)) << "only the delete tool deletes";
  s.SetTool(MapTool::Delete);
  EXPECT_FALSE(s.Press(50, 50));
  // Deleting moves the areas behind it down by one, so an index from HitTest holds only until the
  // next deletion.
  ASSERT_TRUE(s.DeleteAt(s.HitTest(50, 50)));
  EXPECT_EQ(s.Lines().size(), 2u);
  EXPECT_EQ(s.Lines()[1].url, "dragged up-left");
  s.Clear();
  EXPECT_TRUE(s.Lines().empty());
}

TEST(MapEditorNames, ImageReferenceHasOneHash) {
  EXPECT_EQ(ImageMapReference("map1"), "#map1");
  EXPECT_EQ(ImageMapReference("#map1"), "#map1");
  EXPECT_EQ(BareMapName("#map1"), "map1");
  EXPECT_EQ(BareMapName("map1"), "map1");
  EXPECT_EQ(BareMapName("#"), "");
}

}  // namespace
}  // namespace corvina::images

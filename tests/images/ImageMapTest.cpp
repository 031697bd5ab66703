// Map lines, ".cvm" files and the MAP/AREA text of an image map.

#include "images/ImageMap.h"

#include <gtest/gtest.h>


#include "core/FileIO.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace corvina::images {
namespace {

using testing::CaseName;

// The corners are kept in the order given, so a test can describe a drag in either direction.
MapLine Rect(int x1, int y1, int x2, int y2, std::string url) {
  return {MapShape::Rectangle, x1, y1, x2, y2, std::move(url)};
}
MapLine Circle(int x1, int y1, int x2, int y2, std::string url) {
  return {MapShape::Circle, x1, y1, x2, y2, std::move(url)};
}

struct AreaCase {
  const char* name;
  MapLine line;
  const char* html;
};

// Each case is compared with the complete tag, so a change in attribute order, quoting or letter
// case fails as well.
class AreaElements : public ::testing::TestWithParam<AreaCase> {};

TEST_P(AreaElements, ReadAsWritten) { EXPECT_EQ(AreaElement(GetParam().line), GetParam().html); }

// Rectangles keep their corners in drag order. A circle's centre is the midpoint of its box and
// its radius half the shorter side, in whole numbers: the box 10,10 to 31,71 gives centre (41 / 2,
// 81 / 2) = (20, 40) and radius 21 / 2 = 10.
INSTANTIATE_TEST_SUITE_P(
    Shapes, AreaElements,
    ::testing::Values(
        AreaCase{"rectangle", Rect(10, 20, 60, 40, "a.htm"), R"(<AREA SHAPE="RECT" COORDS="10,20,60,40" HREF="a.htm">)"},
        AreaCase{"rectangle_dragged_up_left", Rect(60, 40, 10, 20, "b.htm"),
                 R"(<AREA SHAPE="RECT" COORDS="60,40,10,20" HREF="b.htm">)"},
        AreaCase{"circle_wider_than_high", Circle(0, 0, 40, 20, "c.htm"),
                 R"(<AREA SHAPE="CIRCLE" COORDS="20,10,10" HREF="c.htm">)"},
        AreaCase{"circle_higher_than_wide", Circle(10, 10, 31, 71, "d.htm"),
                 R"(<AREA SHAPE="CIRCLE" COORDS="20,40,10" HREF="d.htm">)"},
        AreaCase{"circle_square_box", Circle(0, 0, 30, 30, "e.htm"),
                 R"(<AREA SHAPE="CIRCLE" COORDS="15,15,15" HREF="e.htm">)"},
        // Dragged towards the origin the radius stays positive, or no browser would click it.
        AreaCase{"circle_dragged_up_left_keeps_positive_radius", Circle(40, 20, 0, 0, "f.htm"),
                 R"(<AREA SHAPE="CIRCLE" COORDS="20,10,10" HREF="f.htm">)"},
        AreaCase{"url_with_bar_and_query", Rect(1, 2, 3, 4, "x.htm?a=1|b"),
                 R"(<AREA SHAPE="RECT" COORDS="1,2,3,4" HREF="x.htm?a=1|b">)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MapHtml, NameLineAreasAndEnd) {
  const std::vector<MapLine> lines = {Rect(10, 20, 60, 40, "a.htm"), Circle(0, 0, 40, 20, "b.htm")};
  EXPECT_EQ(MapHtmlLines("shapes", lines),
            (std::vector<std::string>{R"(<MAP NAME="shapes">)", R"(<AREA SHAPE="RECT" COORDS="10,20,60,40" HREF="a.htm">)",
                                      R"(<AREA SHAPE="CIRCLE" COORDS="20,10,10" HREF="b.htm">)", "</MAP>"}));
  // A map without areas still gets its opening and closing tags, each ended by CR LF.
  EXPECT_EQ(MapHtml("m", {}), "<MAP NAME=\"m\">\r\n</MAP>\r\n");
}

// An empty optional means that the text must be refused; otherwise the parsed line must match in
// every field.
struct LineCase {
  const char* text;
  std::optional<MapLine> line;
};

class MapLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(MapLines, Parse) { EXPECT_EQ(ParseMapLine(GetParam().text), GetParam().line); }

// Only the first five bars separate fields, so a URL may hold bars of its own. Refused are an
// unknown shape number, a missing or empty field, a blank URL, and a coordinate with letters, a
// leading blank or more digits than an int can hold. Negative coordinates are accepted.
INSTANTIATE_TEST_SUITE_P(
    Rows, MapLines,
    ::testing::Values(LineCase{"1|10|20|60|40|a.htm", Rect(10, 20, 60, 40, "a.htm")},
                      LineCase{"2|0|0|40|20|http://x.org/", Circle(0, 0, 40, 20, "http://x.org/")},
                      LineCase{"1|5|5|-3|-4|u", Rect(5, 5, -3, -4, "u")},
                      LineCase{"1|1|2|3|4|rest|with|bars", Rect(1, 2, 3, 4, "rest|with|bars")},
                      LineCase{"3|1|2|3|4|u", std::nullopt},
                      LineCase{"1|1|2|3|u", std::nullopt},
                      LineCase{"1|1|2|3|4|", std::nullopt},
                      LineCase{"1|1|2|3|4|   ", std::nullopt},
                      LineCase{"1|a|2|3|4|u", std::nullopt},
                      LineCase{"1| 1|2|3|4|u", std::nullopt},
                      LineCase{"1||2|3|4|u", std::nullopt},
                      LineCase{"1|99999999999|2|3|4|u", std::nullopt},
                      LineCase{"", std::nullopt}),
    [](const auto& info) { return CaseName(info.param.text); });

TEST(MapLines, FormatIsTheFileLine) {
  EXPECT_EQ(FormatMapLine(Rect(10, 20, 60, 40, "a.htm")), "1|10|20|60|40|a.htm");
  EXPECT_EQ(FormatMapLine(Circle(0, 0, 40, 20, "b.htm")), "2|0|0|40|20|b.htm");
}

TEST(MapText, LineEndsBlankLinesAndStrayLines) {
  // The text mixes CR LF, a lone LF and a lone CR, and each ends a line. The blank line is passed
  // over without being counted; only "nonsense" adds to skipped.
  const MapText map = ParseMapText("1|1|1|2|2|a\r\n\r\n2|3|3|4|4|b\nnonsense\r1|5|5|6|6|c");
  EXPECT_EQ(map.lines, (std::vector<MapLine>{Rect(1, 1, 2, 2, "a"), Circle(3, 3, 4, 4, "b"), Rect(5, 5, 6, 6, "c")}));
  EXPECT_EQ(map.skipped, 1);
}

TEST(MapText, KeepsNoMoreAreasThanTheEditorHolds) {
  std::string text;
  // Every line is valid here, so the three counted as skipped are purely those beyond the limit. A
  // caller can thus tell that a map was cut short.
  for (int i = 0; i < kMaxMapAreas + 3; ++i) text += FormatMapLine(Rect(i, i, i + 1, i + 1, "u")) + "\r\n";
  const MapText map = ParseMapText(text);
  EXPECT_EQ(static_cast<int>(map.lines.size()), kMaxMapAreas);
  EXPECT_EQ(map.skipped, 3);
}

TEST(MapFiles, WriteAndReadBack) {
  testing::TempDir dir;
  const std::string path = dir.File("shapes.cvm");
  // The last rectangle runs from x 100 back to 80 and must come back unsorted, as the file stores
  // what was drawn.
  const std::vector<MapLine> lines = {Rect(10, 20, 60, 40, "a.htm"), Circle(0, 0, 40, 20, "b.htm"),
                                      Rect(100, 5, 80, 30, "http://example.org/c?d=1")};
  ASSERT_TRUE(WriteMapFile(path, lines).ok());
  // The raw bytes are checked before reading back, because a writer and a reader with the same
  // mistake would still agree with each other.
  EXPECT_EQ(core::ReadFile(path).value(),
            "1|10|20|60|40|a.htm\r\n2|0|0|40|20|b.htm\r\n1|100|5|80|30|http://example.org/c?d=1\r\n");
  auto read = ReadMapFile(path);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read->lines, lines);
  EXPECT_EQ(read->skipped, 0);
  EXPECT_EQ(MapNameOfFile(path), "shapes");
}

TEST(MapFiles, ErrorsNameTheFile) {
  testing::TempDir dir;
  const std::string missing = dir.File("missing.cvm");
  auto read = ReadMapFile(missing);
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.error().Message().find(missing), std::string::npos);

  const std::string text = dir.File("letter.cvm");
  // ReadMapFile is stricter than ParseMapText: a file with text but not one map line is an error
  // of its own, where the parser merely counts skipped lines.
  ASSERT_TRUE(core::WriteFileAtomic(text, "Dear reader,\r\nthis is no map.\r\n").ok());
  read = ReadMapFile(text);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().code, core::ErrorCode::BadFormat);
  EXPECT_NE(read.error().Message().find(text), std::string::npos);

  // The writer creates no folders, so a missing one must come back as an error that names the
  // target.
  const std::string intoMissingFolder = dir.File("no/such/folder/m.cvm");
  auto written = WriteMapFile(intoMissingFolder, std::vector<MapLine>{Rect(1, 1, 2, 2, "u")});
  ASSERT_FALSE(written.ok());
  EXPECT_NE(written.error().Message().find("m.cvm"), std::string::npos);
}

TEST(MapFiles, FailedWriteKeepsTheOldMap) {
  testing::TempDir dir;
  const std::string path = dir.File("keep.cvm");
  ASSERT_TRUE(WriteMapFile(path, std::vector<MapLine>{Rect(1, 1, 2, 2, "old")}).ok());
  // The lambda keeps the size limit's life short: it ends on return, before the old map is read
  // back. The new line with its line end takes 15 bytes, so a limit of 8 stops the write part way,
  // which is where a writer working directly on the target would already have destroyed the old
  // map.
  auto written = [&] {
    const testing::FileSizeLimit tooSmall(8);  // the new map cannot be written, even by root
    return WriteMapFile(path, std::vector<MapLine>{Rect(3, 3, 4, 4, "new")});
  }();
  ASSERT_FALSE(written.ok());
  EXPECT_NE(written.error().Message().find("keep.cvm"), std::string::npos);
  EXPECT_EQ(ReadMapFile(path)->lines, (std::vector<MapLine>{Rect(1, 1, 2, 2, "old")}));
}

// Both kinds of slash end the folder part, and only the last extension goes: "nav.bar.cvm" becomes
// "nav.bar". A name without a dot is returned as it is.
TEST(MapFiles, MapNameIsTheFileNameWithoutExtension) {
  EXPECT_EQ(MapNameOfFile("/home/a/shapes.cvm"), "shapes");
  EXPECT_EQ(MapNameOfFile("C:\\maps\\nav.bar.cvm"), "nav.bar");
  EXPECT_EQ(MapNameOfFile("plain"), "plain");
}

}  // namespace
}  // namespace corvina::images

// The project index: the navigation line or column and its links.

#include <gtest/gtest.h>

#include "project/Index.h"

using namespace corvina::project;

namespace {

std::vector<IndexEntry> ThreeMembers() {
  return {{"A", "a.cvd", true}, {"B", "b.cvd", true}, {"C", "c.cvd", true}};
}

TEST(Index, HorizontalWithTheDefaultDelimiterLinksEveryName) {
  const IndexText index = BuildIndex(ThreeMembers(), {});
  EXPECT_EQ(index.text, "\r\n[ A | B | C ]\r\n");
  const std::vector<IndexLink> links = {{"a.htm", 4, 5}, {"b.htm", 8, 9}, {"c.htm", 12, 13}};
  EXPECT_EQ(index.links, links);
  for (const auto& l : index.links) EXPECT_EQ(index.text.substr(l.start, l.end - l.start).size(), 1u);
}

TEST(Index, Layouts) {
  auto second = ThreeMembers();
  second[1].checked = false;
  auto none = ThreeMembers();
  for (auto& e : none) e.checked = false;
  auto padded = ThreeMembers();
  padded[0].text = "  Home page  ";
  struct Case {
    const char* name;
    std::vector<IndexEntry> entries;
    IndexOptions options;
    std::string text;
  } cases[] = {
      {"vertical without the second", second, {IndexLayout::Vertical, "|", true}, "\r\n A \r\n C \r\n"},
      {"horizontal nothing checked", none, {}, "\r\n[\r\n"},
      {"vertical nothing checked", none, {IndexLayout::Vertical, "|", true}, "\r\n\r\n"},
      {"other delimiter", ThreeMembers(), {IndexLayout::Horizontal, "-", true}, "\r\n[ A - B - C ]\r\n"},
      {"entries trimmed", padded, {}, "\r\n[ Home page | B | C ]\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildIndex(c.entries, c.options).text, c.text) << c.name;
}

TEST(Index, LinksOnlyWhenAskedAndToThePage) {
  EXPECT_TRUE(BuildIndex(ThreeMembers(), {IndexLayout::Horizontal, "|", false}).links.empty());
  const IndexText vertical = BuildIndex({{"Home", "index.cvd", true}}, {IndexLayout::Vertical, "|", true});
  ASSERT_EQ(vertical.links.size(), 1u);
  EXPECT_EQ(vertical.links[0], (IndexLink{"index.htm", 3, 7}));
  EXPECT_EQ(IndexFileEntry("index.cvd", true), "index");
  EXPECT_EQ(IndexFileEntry("index.cvd", false), "index.cvd");
}

}  // namespace

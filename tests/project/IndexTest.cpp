// The project index: the navigation line or column and its links.

#include <gtest/gtest.h>

#include <functional>

#include "project/Index.h"

using namespace corvina::project;

namespace {

// Checks the text and link ranges that BuildIndex makes from a list of entries, and when a list
// taken from a project counts as out of date. The tests mostly start from the same three checked
// entries and alter copies of them. Link ranges are offsets into the index text itself, with the
// end exclusive.
std::vector<IndexEntry> ThreeMembers() {
  return {{"A", "a.cvd", true}, {"B", "b.cvd", true}, {"C", "c.cvd", true}};
}

TEST(Index, HorizontalWithTheDefaultDelimiterLinksEveryName) {
  const IndexText index = BuildIndex(ThreeMembers(), {});
  EXPECT_EQ(index.text, "\r\n[ A | B | C ]\r\n");
  // The line end takes offsets 0 and 1, the bracket 2 and a space 3, so A is at 4; each further
  // name comes 4 later, past " | ". The links name the .htm page, not the .cvd document.
  const std::vector<IndexLink> links = {{"a.htm", 4, 5}, {"b.htm", 8, 9}, {"c.htm", 12, 13}};
  EXPECT_EQ(index.links, links);
  for (const auto& l : index.links) EXPECT_EQ(index.text.substr(l.start, l.end - l.start).size(), 1u);
}

TEST(Index, Layouts) {
  auto second = ThreeMembers();
  // An unchecked entry leaves out its name and its delimiter or line. With none checked, the
  // horizontal form still keeps its opening bracket.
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
  // In the vertical layout a line end and one space come before the name, so "Home" covers 3 to 7.
  EXPECT_EQ(vertical.links[0], (IndexLink{"index.htm", 3, 7}));
  EXPECT_EQ(IndexFileEntry("index.cvd", true), "index");
  EXPECT_EQ(IndexFileEntry("index.cvd", false), "index.cvd");
}

TEST(Index, ListsAreBuiltAgainOnlyWhenTheProjectMoved) {
  Project saved;
  saved.Members = {{"a.cvd", "A"}, {"b.cvd", "B"}};
  const std::vector<Member> listed = saved.Members;
  struct Case {
    const char* name;
    std::function<void(Project&)> change;
    bool stale;
  };
  // The count alone is not enough: names, titles and order must match too, and unsaved changes
  // make the lists stale even when the members are equal.
  const Case cases[] = {
      {"unchanged", [](Project&) {}, false},
      {"unsaved changes", [](Project& p) { p.Changed = true; }, true},
      {"a member more", [](Project& p) { p.Members.push_back({"c.cvd", "C"}); }, true},
      {"a member replaced, same count", [](Project& p) { p.Members[1] = {"c.cvd", "C"}; }, true},
      {"a title changed", [](Project& p) { p.Members[0].Title = "Alpha"; }, true},
      {"order changed", [](Project& p) { std::swap(p.Members[0], p.Members[1]); }, true},
  };
  for (const Case& c : cases) {
    Project p = saved;
    c.change(p);
    EXPECT_EQ(IndexListsStale(p, listed), c.stale) << c.name;
  }
}

}  // namespace

/*
 * Checks small rules of the main window that work on plain values, without a window: its title,
 * scrolling by keys, lengthening the page while a button is held, a button hint and the stored
 * path of a background image. Only the stepper for adding space keeps state between calls. It must
 * be pressed before it repeats, and releasing it brings the step back to its start. The scroll and
 * image rules run as tables, one row for each case.
 */
#include "shell/ShellRules.h"

#include <gtest/gtest.h>

#include "core/Document.h"
#include "tests/support/DocumentBuilder.h"

using namespace corvina;
using namespace corvina::core;
using namespace corvina::shell;
using corvina::testing::DocumentBuilder;

namespace {

TEST(WindowTitle, ApplicationTitleLeadsTheCaption) {
  EXPECT_EQ(shell::WindowTitle(" - [untitled]"), "Corvina - [untitled]");
  EXPECT_EQ(shell::WindowTitle(" - page.cvd"), "Corvina - page.cvd");
  // The program's name must not be put in front a second time. The leading blank is part of the
  // expected title.
  EXPECT_EQ(shell::WindowTitle(shell::RecoveredCaption("page.cvd")), " Corvina - page.cvd [RECOVERED VERSION]")
      << "the recovered caption names the program itself";
}

struct ScrollCase {
  const char* name;
  ScrollKey key;
  // Position is the top edge of the view. It stays between 0 and page minus view, or at 0 when the
  // view is taller than the page.
  int position, view, page, expected;
};
inline void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class ScrollKeys : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollKeys, MoveThePage) {
  const auto& c = GetParam();
  EXPECT_EQ(shell::ScrollPositionAfterKey(c.key, c.position, c.view, c.page), c.expected);
}

// With a view of 400 on a page of 2000 the lowest position is 1600, so PageDown from 1500 stops
// there and not at 1900. End on a page of 600 in a view of 800 would be -200 and becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollKeys,
    ::testing::Values(ScrollCase{"page_down_bottom_edge_becomes_top", shell::ScrollKey::PageDown, 100, 400, 2000, 500},
                      ScrollCase{"page_down_stops_at_the_end", shell::ScrollKey::PageDown, 1500, 400, 2000, 1600},
                      ScrollCase{"page_up_by_the_view_height", shell::ScrollKey::PageUp, 900, 400, 2000, 500},
                      ScrollCase{"page_up_stops_at_the_top", shell::ScrollKey::PageUp, 100, 400, 2000, 0},
                      ScrollCase{"home", shell::ScrollKey::Home, 700, 400, 2000, 0},
                      ScrollCase{"end", shell::ScrollKey::End, 0, 400, 2000, 1600},
                      ScrollCase{"end_of_a_page_shorter_than_the_view", shell::ScrollKey::End, 0, 800, 600, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddSpace, TwentyRepeatsAddTwoHundredNinetyPixels) {
  shell::AddSpaceStepper s;
  s.Press();
  int32_t h = 600;
  // Each repeat adds the current step and then raises it by one. Twenty repeats use the steps 5 to
  // 24, and (5 + 24) * 20 / 2 = 290.
  for (int i = 0; i < 20; ++i) h = s.Repeat(h);
  EXPECT_EQ(h, 600 + 290) << "5 + 6 + ... + 24";
  s.Release();
  EXPECT_EQ(s.Step(), 5);
}

TEST(AddSpace, NeverPassesTheLargestPage) {
  shell::AddSpaceStepper s;
  s.Press();
  // With 4 pixels left the step of 5 does not fit, and the height is returned unchanged, not
  // filled up to the limit.
  EXPECT_EQ(s.Repeat(kMaxPageExtent - 4), kMaxPageExtent - 4) << "a step of 5 would pass 32766";
  EXPECT_EQ(s.Step(), 5) << "the step does not grow without a repeat";
  // Since the refused repeat left the step at 5, a height exactly 5 below the limit reaches it.
  EXPECT_EQ(s.Repeat(kMaxPageExtent - 5), kMaxPageExtent);
}

TEST(BoxesHint, FollowsTheButton) {
  EXPECT_EQ(shell::BoxesButtonHint(true), "Hide bounding boxes");
  EXPECT_EQ(shell::BoxesButtonHint(false), "Show bounding boxes");
}

struct BackgroundCase {
  const char* name;
  const char* chosen;
  const char* document;
  bool relativeCvd;
  const char* stored;
};
inline void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.name; }

class BackgroundImages : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(BackgroundImages, AreStoredByTheRelativePathSetting) {
  const auto& c = GetParam();
  // The third argument is the current folder, which serves as the base only when the document has
  // no path yet.
  EXPECT_EQ(shell::StoredBackgroundImage(c.chosen, c.document, "/work/untitled", c.relativeCvd), c.stored);
}

// A file beside the document is stored by its bare name. Elsewhere the path starts with "./", even
// before "..": from /site/pages, /site/tile.jpg becomes "./../tile.jpg".
INSTANTIATE_TEST_SUITE_P(
    Cases, BackgroundImages,
    ::testing::Values(
        BackgroundCase{"beside_the_document", "/site/pages/tile.gif", "/site/pages/index.cvd", true, "tile.gif"},
        BackgroundCase{"in_a_sub_folder", "/site/pages/img/tile.gif", "/site/pages/index.cvd", true, "./img/tile.gif"},
        BackgroundCase{"one_folder_up", "/site/tile.jpg", "/site/pages/index.cvd", true, "./../tile.jpg"},
        BackgroundCase{"untitled_from_the_current_folder", "/work/untitled/tile.gif", "", true, "tile.gif"},
        BackgroundCase{"absolute_when_relative_paths_are_off", "/site/pages/tile.gif", "/site/pages/index.cvd",
                       false, "/site/pages/tile.gif"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

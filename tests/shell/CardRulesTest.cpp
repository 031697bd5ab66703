/*
 * Checks the information cards: their texts, whether a card may be offered, and where it is
 * placed. Two stored values decide the offer, the "No cards" switch for all cards and a mark for
 * each card; dismissing a card writes its mark, and forcing a card passes over both. The tests set
 * these values in the fixture's store and ask through its settings, so both sides see the same
 * data. Placement is plain arithmetic on the screen, the main window's bottom and the card's size.
 */
#include "shell/CardRules.h"

#include <gtest/gtest.h>

#include "tests/shell/ShellFixture.h"

using namespace corvina;
using namespace corvina::core;
using namespace corvina::shell;
using corvina::testing::ShellFixture;

namespace {

TEST(InformationCards, EveryNumberHasItsTextAndOthersAreEmpty) {
  for (int n = 0; n < shell::kCardCount; ++n) EXPECT_FALSE(shell::CardText(n).empty()) << n;
  EXPECT_TRUE(shell::CardText(-1).empty());
  // A fixed number outside the valid range, so raising kCardCount above 32 means changing this
  // line too.
  EXPECT_TRUE(shell::CardText(32).empty());
  // The texts are the program's own, down to their spelling.
  EXPECT_TRUE(shell::CardText(0).starts_with("From time to time,"));
  EXPECT_NE(shell::CardText(0).find("disabled seperately"), std::string_view::npos);
  EXPECT_TRUE(shell::CardText(0).ends_with("configuration box. "));
  EXPECT_NE(shell::CardText(22).find("modify thearea"), std::string_view::npos);
  EXPECT_TRUE(shell::CardText(20).ends_with("specify: onMouseOver=\"mouseover(1)\""));
  EXPECT_EQ(shell::CardText(24),
            "Sometimes, if the page doesn't generate properly, or appears differently in the browser than in the "
            "design window, try checking the 'Disable Level 2 Generation' in the HTML menu. This setting is saved "
            "with the document and automatically used the next time. The new HTML may be slightly longer.");
  EXPECT_NE(shell::CardText(29).find("(without the quotes). For example: mailto:"), std::string_view::npos);
}

// The two strings are stored as they stand, and offered is the answer expected in Offered mode.
struct OfferCase {
  const char* name;
  const char* noCards;
  const char* mark;
  bool offered;
};
// Lets GoogleTest print the case's name in a failure message in place of the struct's raw bytes.
inline void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class CardOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(CardOffer, FollowsTheGlobalSwitchAndTheCardsMarkUnlessForced) {
  ShellFixture f;
  const auto& c = GetParam();
  ASSERT_TRUE(f.store.WriteSetting("Config", "No cards", c.noCards));
  ASSERT_TRUE(f.store.WriteSetting("Cards", "24", c.mark));
  EXPECT_EQ(shell::CardOffered(f.settings, 24, CardMode::Offered), c.offered);
  EXPECT_TRUE(shell::CardOffered(f.settings, 24, shell::CardMode::Forced));
  // Card 23 has no mark, so it must be offered unless the global switch is "Yes"; the second
  // condition lets the AllOff case through.
  EXPECT_TRUE(shell::CardOffered(f.settings, 23, shell::CardMode::Offered) || std::string(c.noCards) == "Yes")
      << "another card's mark does not count";
}

// The two settings are read differently: any text dismisses a card, but only the exact word "Yes"
// switches all cards off.
INSTANTIATE_TEST_SUITE_P(Switches, CardOffer,
                         ::testing::Values(OfferCase{"Default", "", "", true}, OfferCase{"Dismissed", "", "x", false},
                                           OfferCase{"AnyMarkDismisses", "", "yes please", false},
                                           OfferCase{"AllOff", "Yes", "", false},
                                           OfferCase{"OnlyYesSwitchesAllOff", "No", "", true},
                                           OfferCase{"LowerCaseYesIsNotYes", "yes", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InformationCards, TheDismissBoxWritesAndEmptiesTheMark) {
  ShellFixture f;
  ASSERT_TRUE(shell::SetCardDismissed(f.settings, 7, true));
  EXPECT_EQ(f.store.Get("Cards", "7"), "x");
  EXPECT_FALSE(shell::CardOffered(f.settings, 7, shell::CardMode::Offered));
  ASSERT_TRUE(shell::SetCardDismissed(f.settings, 7, false));
  EXPECT_EQ(f.store.Get("Cards", "7"), "");
  EXPECT_TRUE(shell::CardOffered(f.settings, 7, shell::CardMode::Offered));
  ASSERT_TRUE(shell::SetCardDismissed(f.settings, 3, true));
  // Card 3 was dismissed by its own mark, so enabling all cards has to undo single marks as well.
  ASSERT_TRUE(f.settings.EnableAllCards());
  EXPECT_TRUE(shell::CardOffered(f.settings, 3, shell::CardMode::Offered)) << "Enable all cards";
}

TEST(InformationCards, PlacedNearTheRightEdgeJustAboveTheMainWindowsBottom) {
  const Rect screen{0, 0, 1280, 1024};
  // The right edge keeps 20 from the screen's, 1280 - 20 = 1260, and the left is 1260 - 300 = 960.
  // The top is 20 above the main window's bottom: 200 - 20 = 180.
  EXPECT_EQ(shell::CardPlacement(screen, 200, 300, 180), (Rect{960, 180, 1260, 360}));
  // A main window down to the screen's bottom: the card moves up to stay visible.
  EXPECT_EQ(shell::CardPlacement(screen, 1024, 300, 180), (Rect{960, 844, 1260, 1024}));
  // A screen narrower than the card keeps its left edge on the screen.
  EXPECT_EQ(shell::CardPlacement({100, 50, 300, 500}, 60, 300, 180).Left, 100);
  // 60 - 20 = 40 would lie above this screen, which starts at 50, so the top is held there.
  EXPECT_EQ(shell::CardPlacement({100, 50, 300, 500}, 60, 300, 180).Top, 50);
}

}  // namespace

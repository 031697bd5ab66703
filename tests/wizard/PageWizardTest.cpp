// The page wizard's rules: the three areas of a fresh page, the rule and image steps moving the
// text, headings formatted over their whole text, the text area following the text box, and the
// strip's scrolling frames.

#include <gtest/gtest.h>

#include <map>

#include "core/Document.h"
#include "core/Real48.h"
#include "tests/support/DocumentBuilder.h"
#include "text/Rtf.h"
#include "wizard/PageWizard.h"

using namespace corvina;
using corvina::core::Rect;
using corvina::wizard::Heading;
using corvina::wizard::Justify;
using corvina::wizard::PageWizard;
using corvina::wizard::RuleLook;

namespace {

struct Fixture {
  core::Document doc;
  std::map<std::string, wizard::PictureSize> pictures;  ///< by file name
  // Looks a picture's size up by the area's payload, which is its file name. A name not in the map
  // gives no size, and the image then keeps its full 200 by 200 box. The lambda holds this, so a
  // Fixture must not be copied or moved.
  PageWizard wizard{doc, [this](int n) -> std::optional<wizard::PictureSize> {
                      const auto it = pictures.find(doc.Area(n).Payload);
                      if (it == pictures.end()) return std::nullopt;
                      return it->second;
                    }};
  // The page colours are set before Start because the new areas take them over. EXPECT is used
  // since the ASSERT macros return from the function and cannot stand in a constructor.
  Fixture() {
    doc.SetTextColor(core::RGB(10, 20, 30));
    doc.SetBackgroundColor(core::RGB(200, 220, 240));
    EXPECT_TRUE(wizard.Start(wizard::PresetText(doc.Page().TextColor)).ok());
  }
  const core::area& A(int n) const { return doc.Area(n); }
  // Asks the wizard for the area number each time, as numbers can shift when areas are deleted.
  Rect TextRect() const { return A(wizard.Areas().Text).Bounds(); }
  text::RichText Rich(int n) const { return text::LoadRichText(A(n).Payload); }
};

TEST(PageWizard, StartMakesTitleSubTitleAndTextOnAnEmptyPage) {
  core::Document doc;
  // The old page has areas, a background image and a title, all of which Start must throw away.
  // Only its colours are carried over.
  corvina::testing::DocumentBuilder b(doc);
  b.Rule({20, 20, 300, 24});
  b.Image({20, 40, 300, 200}, "old.gif");
  doc.SetBackgroundImage("tile.gif");
  doc.SetTitle("Old page");
  doc.SetTextColor(core::RGB(0, 0, 128));
  PageWizard wizard(doc);
  ASSERT_TRUE(wizard.Start(wizard::PresetText(doc.Page().TextColor)).ok());

  ASSERT_EQ(doc.AreaCount(), 3);
  // Title and sub-title are areas 1 and 2 and the text is 3; 0 means that the rule and the image
  // do not exist yet.
  EXPECT_EQ(wizard.Areas(), (wizard::WizardAreas{1, 2, 0, 0, 3}));
  EXPECT_EQ(doc.Page().Title, "Untitled Page");
  EXPECT_TRUE(doc.Page().BackgroundImage.empty());
  // The areas stand 10 apart: the title ends at 73 and the sub-title starts at 83, which ends at
  // 105 with the text starting at 115. The rule and image tests below count from these numbers.
  const struct {
    int n;
    Rect rect;
    std::string text;
    int points;
  } rows[] = {
      {1, {11, 15, 640, 73}, "Untitled Page", 36},
      {2, {11, 83, 640, 105}, "Sub-heading", 13},
      {3, {11, 115, 640, 215},
       "A brief description of what the page is \r\nabout. The properties for this area, \r\nsuch as transparency, "
       "can be modified \r\nlater.",
       12},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.n);
    const core::area& a = doc.Area(r.n);
    EXPECT_EQ(a.Bounds(), r.rect);
    EXPECT_EQ(a.Kind, core::KindText);
    EXPECT_EQ(a.SubKind, core::SubFormatted);
    EXPECT_EQ(a.KindFlag1, 0);
    EXPECT_EQ(a.KindFlag2, 0);
    EXPECT_EQ(a.BackColor, doc.Page().BackgroundColor);
    EXPECT_EQ(a.EditLock, core::kReal48One);
    EXPECT_EQ(a.Effects, core::kReal48One);
    EXPECT_TRUE(doc.Runtime(r.n).CharFormats.has_value());
    const text::RichText t = text::LoadRichText(a.Payload);
    EXPECT_EQ(t.Text(), r.text);
    for (int i = 0; i < t.Length(); ++i) {
      EXPECT_EQ(t.Format(i).FontName, "Times New Roman");
      // The preset text comes in at 10 points, but the text area on the page shows it at 12.
      EXPECT_EQ(t.Format(i).PointSize, r.points);
      EXPECT_EQ(t.Format(i).TextColor, core::RGB(0, 0, 128));
    }
  }
  EXPECT_TRUE(doc.DocumentChanged());
}

// This is the text as it appears in the wizard's text box; the page area made from it has the same
// four lines but a larger size.
TEST(PageWizard, PresetTextIsFourParagraphsAtTenPoints) {
  const text::RichText t = wizard::PresetText(core::RGB(1, 2, 3));
  EXPECT_EQ(t.ParagraphCount(), 4);
  for (int i = 0; i < t.Length(); ++i) {
    EXPECT_EQ(t.Format(i).PointSize, 10);
    EXPECT_EQ(t.Format(i).TextColor, core::RGB(1, 2, 3));
  }
}

// ---- rule ----------------------------------------------------------------------------------------

struct RuleCase {
  const char* name;
  // The first value chooses full width, the second shading. Shading ends up in the area's
  // KindFlag1.
  RuleLook look;
  Rect rule;
};

class RuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleTest, TickedRuleSitsUnderTheSubTitleAndPushesTheTextDown) {
  Fixture f;
  const RuleCase& c = GetParam();
  ASSERT_TRUE(f.wizard.SetRule(true, c.look).ok());
  const int n = f.wizard.Areas().Rule;
  // New areas are added at the end, so the rule is number 4 after the three areas that Start made.
  ASSERT_EQ(n, 4);
  const core::area& rule = f.A(n);
  EXPECT_EQ(rule.Bounds(), c.rule);
  EXPECT_EQ(rule.Height(), 3);
  // The sub-title ends at 105, so the rule runs from 110 to 113.
  EXPECT_EQ(rule.Top - f.A(f.wizard.Areas().SubTitle).Bottom, 5);
  EXPECT_EQ(rule.Kind, core::KindRule);
  EXPECT_EQ(rule.KindFlag1, c.look.Shading ? 1 : 0);
  EXPECT_EQ(rule.KindFlag2, 0);
  EXPECT_TRUE(rule.Payload.empty());
  EXPECT_EQ(rule.EditLock, core::kReal48One);
  EXPECT_EQ(rule.Effects, core::kReal48One);
  // The text moves down by 20, from 115 to 135, and keeps its height of 100.
  EXPECT_EQ(f.TextRect(), (Rect{11, 135, 640, 235}));
}

// A short rule runs from 160 to 480 and a full one over the same 11 to 640 as the headings.
// Neither width nor shading affects its height on the page.
INSTANTIATE_TEST_SUITE_P(PageWizard, RuleTest,
                         ::testing::Values(RuleCase{"FullWidthShaded", {true, true}, {11, 110, 640, 113}},
                                           RuleCase{"ShortShaded", {false, true}, {160, 110, 480, 113}},
                                           RuleCase{"ShortFlat", {false, false}, {160, 110, 480, 113}},
                                           RuleCase{"FullWidthFlat", {true, false}, {11, 110, 640, 113}}),
                         [](const auto& info) { return info.param.name; });

// A second tick restyles the rule that is there. If each call added its own 20, the text would be
// at 175 after three calls instead of 135.
TEST(PageWizard, RuleLookChangesMoveNothingElse) {
  Fixture f;
  ASSERT_TRUE(f.wizard.SetRule(true, {true, true}).ok());
  ASSERT_TRUE(f.wizard.SetRule(true, {false, true}).ok());
  ASSERT_TRUE(f.wizard.SetRule(true, {false, false}).ok());
  EXPECT_EQ(f.doc.AreaCount(), 4);
  EXPECT_EQ(f.A(4).Bounds(), (Rect{160, 110, 480, 113}));
  EXPECT_EQ(f.A(4).KindFlag1, 0);
  EXPECT_EQ(f.TextRect(), (Rect{11, 135, 640, 235}));
}

TEST(PageWizard, UntickedRuleGoesAndTheTextMovesBack) {
  Fixture f;
  ASSERT_TRUE(f.wizard.SetRule(true, {}).ok());
  ASSERT_TRUE(f.wizard.SetRule(false, {}).ok());
  EXPECT_EQ(f.doc.AreaCount(), 3);
  EXPECT_EQ(f.wizard.Areas().Rule, 0);
  EXPECT_EQ(f.TextRect(), (Rect{11, 115, 640, 215}));
  // Unticking again changes nothing.
  ASSERT_TRUE(f.wizard.SetRule(false, {}).ok());
  EXPECT_EQ(f.TextRect(), (Rect{11, 115, 640, 215}));
}

// Deleting area 4 moves the image from 5 down to 4, and the wizard must follow in its own record.
// With the old number, the later untick would aim at an area that no longer exists.
TEST(PageWizard, DeletingTheRuleKeepsTheImageNumberedRight) {
  Fixture f;
  ASSERT_TRUE(f.wizard.SetRule(true, {}).ok());
  ASSERT_TRUE(f.wizard.SetImage(true, Justify::Center).ok());
  ASSERT_EQ(f.wizard.Areas().Image, 5);
  ASSERT_TRUE(f.wizard.SetRule(false, {}).ok());
  ASSERT_EQ(f.wizard.Areas().Image, 4);
  EXPECT_EQ(f.A(4).Kind, core::KindImage);
  ASSERT_TRUE(f.wizard.SetImage(false, Justify::Center).ok());
  EXPECT_EQ(f.doc.AreaCount(), 3);
  EXPECT_EQ(f.TextRect(), (Rect{11, 115, 640, 215}));
}

// ---- image ---------------------------------------------------------------------------------------

struct ImageCase {
  const char* name;
  Justify justify;
  bool rule;
  Rect image;
  // 0 stands for left, 1 for right and 2 for centred.
  uint8_t pageAlign;
};

class ImageTest : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageTest, TickedImageSitsUnderTheRuleOrSubTitleWithTheTextBelowIt) {
  Fixture f;
  const ImageCase& c = GetParam();
  if (c.rule) {
    ASSERT_TRUE(f.wizard.SetRule(true, {}).ok());
  }
  ASSERT_TRUE(f.wizard.SetImage(true, c.justify).ok());
  const core::area& image = f.A(f.wizard.Areas().Image);
  EXPECT_EQ(image.Bounds(), c.image);
  EXPECT_EQ(image.Kind, core::KindImage);
  EXPECT_EQ(image.KindFlag1, 0);
  EXPECT_EQ(image.KindFlag2, 1);
  EXPECT_EQ(image.PageAlign, c.pageAlign);
  EXPECT_EQ(image.EditLock, core::kReal48One);
  EXPECT_EQ(image.Effects, core::kReal48One);
  // The text starts 15 below the image and is 200 high while there is one, not 100. An image from
  // 120 to 320 puts the text at 335 to 535.
  EXPECT_EQ(f.TextRect(), (Rect{11, c.image.Bottom + 15, 640, c.image.Bottom + 215}));

  // Unticking puts the text back below the sub-title (and the rule).
  ASSERT_TRUE(f.wizard.SetImage(false, c.justify).ok());
  EXPECT_EQ(f.wizard.Areas().Image, 0);
  EXPECT_EQ(f.doc.AreaCount(), c.rule ? 4 : 3);
  // Without the image the text goes back to its height of 100, and to the place it had with or
  // without the rule.
  const int32_t top = c.rule ? 135 : 115;
  EXPECT_EQ(f.TextRect(), (Rect{11, top, 640, top + 100}));
}

// The image is a 200 by 200 box, 15 below whatever is above it: 105 + 15 = 120 under the
// sub-title, 113 + 15 = 128 under the rule. Right-justified it ends at 640 and so starts at 440;
// centred it lies evenly around 320.
INSTANTIATE_TEST_SUITE_P(
    PageWizard, ImageTest,
    ::testing::Values(ImageCase{"CentredUnderSubTitle", Justify::Center, false, {220, 120, 420, 320}, 2},
                      ImageCase{"CentredUnderRule", Justify::Center, true, {220, 128, 420, 328}, 2},
                      ImageCase{"LeftUnderSubTitle", Justify::Left, false, {11, 120, 211, 320}, 0},
                      ImageCase{"RightUnderRule", Justify::Right, true, {440, 128, 640, 328}, 1}),
    [](const auto& info) { return info.param.name; });

// Only the left and right edges change. The top stays at 120 and the area count at 4, so the image
// is moved and not added again.
TEST(PageWizard, JustificationChangesMoveTheImageAcross) {
  Fixture f;
  ASSERT_TRUE(f.wizard.SetImage(true, Justify::Center).ok());
  ASSERT_TRUE(f.wizard.SetImage(true, Justify::Right).ok());
  EXPECT_EQ(f.doc.AreaCount(), 4);
  EXPECT_EQ(f.A(4).Bounds(), (Rect{440, 120, 640, 320}));
  EXPECT_EQ(f.A(4).PageAlign, 1);
  ASSERT_TRUE(f.wizard.SetImage(true, Justify::Left).ok());
  EXPECT_EQ(f.A(4).Bounds(), (Rect{11, 120, 211, 320}));
  EXPECT_EQ(f.A(4).PageAlign, 0);
}

// The order of the steps matters. A rule added later pushes the image down by the same 20 as the
// text, to 140, whereas an image added after the rule goes to 128.
TEST(PageWizard, RuleAddedUnderAnImageMovesBothDown) {
  Fixture f;
  ASSERT_TRUE(f.wizard.SetImage(true, Justify::Center).ok());
  ASSERT_TRUE(f.wizard.SetRule(true, {}).ok());
  EXPECT_EQ(f.A(f.wizard.Areas().Image).Bounds(), (Rect{220, 140, 420, 340}));
  EXPECT_EQ(f.TextRect(), (Rect{11, 355, 640, 555}));
  ASSERT_TRUE(f.wizard.SetRule(false, {}).ok());
  EXPECT_EQ(f.A(f.wizard.Areas().Image).Bounds(), (Rect{220, 120, 420, 320}));
  EXPECT_EQ(f.TextRect(), (Rect{11, 335, 640, 535}));
}

TEST(PageWizard, ChosenPictureIsFittedKeepingItsTopAndTheTextFollowsIt) {
  Fixture f;
  // Has to be known before SetImageFile, which asks for the size while fitting.
  f.pictures["/pics/wide.gif"] = {400, 100};
  ASSERT_TRUE(f.wizard.SetImage(true, Justify::Center).ok());
  f.wizard.SetImageFile("/pics/wide.gif", Justify::Center);
  const core::area& image = f.A(f.wizard.Areas().Image);
  EXPECT_EQ(image.Payload, "/pics/wide.gif");
  EXPECT_EQ(image.Top, 120);
  EXPECT_LT(image.Height(), 200);
  EXPECT_GE(image.Left, 220);
  EXPECT_LE(image.Right, 421);
  // The shape must stay near 4 to 1, with some room for rounding to whole pixels. One is added to
  // each side, so 199 by 49 gives exactly 4.
  EXPECT_NEAR(double(image.Width() + 1) / (image.Height() + 1), 4.0, 0.1);
  EXPECT_EQ(f.TextRect().Top, image.Bottom + 15);
  // A new justification fits the same picture again in the new place.
  const int32_t width = image.Width();
  ASSERT_TRUE(f.wizard.SetImage(true, Justify::Right).ok());
  EXPECT_EQ(f.A(f.wizard.Areas().Image).Width(), width);
  EXPECT_GE(f.A(f.wizard.Areas().Image).Left, 440);
}

TEST(PageWizard, BrowsingAgainMakesTheImageAfreshUnderTheRule) {
  Fixture f;
  ASSERT_TRUE(f.wizard.SetImage(true, Justify::Center).ok());
  // Without a file yet the image stays as it is.
  ASSERT_TRUE(f.wizard.PrepareImageBrowse(Justify::Center).ok());
  EXPECT_EQ(f.wizard.Areas().Image, 4);
  f.wizard.SetImageFile("one.gif", Justify::Center);
  ASSERT_TRUE(f.wizard.SetRule(true, {}).ok());
  EXPECT_EQ(f.A(f.wizard.Areas().Image).Top, 140);  // pushed down with the text
  // With a file already chosen, the image is deleted and made again, so it loses the pushed-down
  // place at 140 and gets the regular one under the rule, 128.
  ASSERT_TRUE(f.wizard.PrepareImageBrowse(Justify::Center).ok());
  EXPECT_EQ(f.doc.AreaCount(), 5);
  EXPECT_EQ(f.wizard.Areas().Image, 5);  // removed and added again, after the rule
  f.wizard.SetImageFile("two.gif", Justify::Center);
  EXPECT_EQ(f.A(5).Payload, "two.gif");
  EXPECT_EQ(f.A(5).Bounds(), (Rect{220, 128, 420, 328}));
  // Follows from the new image: 328 + 15 = 343, and 200 more for the height.
  EXPECT_EQ(f.TextRect(), (Rect{11, 343, 640, 543}));
  // Ticked again later, the image shows the file chosen last.
  ASSERT_TRUE(f.wizard.SetImage(false, Justify::Center).ok());
  ASSERT_TRUE(f.wizard.SetImage(true, Justify::Left).ok());
  EXPECT_EQ(f.A(f.wizard.Areas().Image).Payload, "two.gif");
}

TEST(PageWizard, FullPageRefusesTheRuleAndMovesNothing) {
  Fixture f;
  // Small text areas to the right of the wizard's own fill the page up to its limit, so there is
  // no room for one more.
  corvina::testing::DocumentBuilder b(f.doc);
  while (f.doc.AreaCount() < core::MaxAreas) b.Text({700, 10 * f.doc.AreaCount(), 720, 10 * f.doc.AreaCount() + 5});
  const auto refused = f.wizard.SetRule(true, {});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().code, core::ErrorCode::Capacity);
  // The text would normally move by 20 for the rule. It must not have moved when the rule is
  // refused, or a gap would be left with nothing in it.
  EXPECT_EQ(f.TextRect(), (Rect{11, 115, 640, 215}));
  EXPECT_FALSE(f.wizard.SetImage(true, Justify::Center).ok());
  // Stays 0 after a refusal, so later steps do not take some other area for the image.
  EXPECT_EQ(f.wizard.Areas().Image, 0);
}

// ---- headings ------------------------------------------------------------------------------------

TEST(PageWizard, TitleBoxSetsThePageTitleAndTheTitleText) {
  Fixture f;
  f.wizard.SetTitle("My Home Page");
  EXPECT_EQ(f.doc.Page().Title, "My Home Page");
  EXPECT_EQ(f.Rich(f.wizard.Areas().Title).Text(), "My Home Page");
  EXPECT_EQ(f.Rich(f.wizard.Areas().SubTitle).Text(), "Sub-heading");
  f.wizard.SetSubTitle("About me");
  EXPECT_EQ(f.Rich(f.wizard.Areas().SubTitle).Text(), "About me");
  // Only the title box writes the page title; a new sub-title must leave it alone.
  EXPECT_EQ(f.doc.Page().Title, "My Home Page");
}

TEST(PageWizard, SubTitleTransparencyLeavesTheTitleAlone) {
  Fixture f;
  f.wizard.SetTransparent(Heading::SubTitle, true);
  EXPECT_EQ(f.A(f.wizard.Areas().SubTitle).KindFlag1, 1);
  EXPECT_EQ(f.A(f.wizard.Areas().Title).KindFlag1, 0);
  f.wizard.SetTransparent(Heading::Title, true);
  // Setting one heading while clearing the other shows that the two flags are kept apart.
  f.wizard.SetTransparent(Heading::SubTitle, false);
  EXPECT_EQ(f.A(f.wizard.Areas().SubTitle).KindFlag1, 0);
  EXPECT_EQ(f.A(f.wizard.Areas().Title).KindFlag1, 1);
}

TEST(PageWizard, HeadingBackgroundTakesTheNearestSolidColour) {
  Fixture f;
  f.wizard.SetBackColour(Heading::Title, core::RGB(0x12, 0x34, 0x56));
  // Each part goes to the nearest multiple of 51: 0x12 is 18 and becomes 0, 0x34 is 52 and becomes
  // 51, 0x56 is 86 and becomes 102. Text colours are not rounded this way, as the Coloured case
  // below shows.
  EXPECT_EQ(f.A(f.wizard.Areas().Title).BackColor, core::RGB(0, 51, 102));
  EXPECT_EQ(f.A(f.wizard.Areas().SubTitle).BackColor, f.doc.Page().BackgroundColor);
}

// Pairs a change to the sub-title with the check for it. The check runs twice, right after the
// change and again after retyping, so it must not depend on the wording.
struct LookCase {
  const char* name;
  std::function<void(PageWizard&)> change;
  std::function<void(const text::RichText&)> check;
};

class HeadingLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(HeadingLookTest, ChangesTheWholeTextAndLastsThroughRetyping) {
  Fixture f;
  // Two paragraphs, so a change that reached only the first line would be caught.
  f.wizard.SetSubTitle("First line\r\nSecond line");
  GetParam().change(f.wizard);
  GetParam().check(f.Rich(f.wizard.Areas().SubTitle));
  // Emptied and typed again, the heading keeps its look.
  f.wizard.SetSubTitle("");
  f.wizard.SetSubTitle("Again\r\nand again");
  const text::RichText t = f.Rich(f.wizard.Areas().SubTitle);
  EXPECT_EQ(t.Text(), "Again\r\nand again");
  GetParam().check(t);
  // The title is not touched.
  const text::RichText title = f.Rich(f.wizard.Areas().Title);
  EXPECT_EQ(title.Format(0).Style, 0);
  EXPECT_EQ(title.Format(0).TextColor, f.doc.Page().TextColor);
  EXPECT_EQ(title.Paragraph(0).Alignment, text::AlignLeft);
}

INSTANTIATE_TEST_SUITE_P(
    PageWizard, HeadingLookTest,
    ::testing::Values(
        LookCase{"Centred", [](PageWizard& w) { w.SetJustify(Heading::SubTitle, Justify::Center); },
                 [](const text::RichText& t) {
                   for (int p = 0; p < t.ParagraphCount(); ++p) EXPECT_EQ(t.Paragraph(p).Alignment, text::AlignCenter);
                 }},
        LookCase{"Right", [](PageWizard& w) { w.SetJustify(Heading::SubTitle, Justify::Right); },
                 [](const text::RichText& t) {
                   for (int p = 0; p < t.ParagraphCount(); ++p) EXPECT_EQ(t.Paragraph(p).Alignment, text::AlignRight);
                 }},
        LookCase{"Coloured", [](PageWizard& w) { w.SetTextColour(Heading::SubTitle, core::RGB(0x12, 0x34, 0x56)); },
                 [](const text::RichText& t) {
                   for (int i = 0; i < t.Length(); ++i) EXPECT_EQ(t.Format(i).TextColor, core::RGB(0x12, 0x34, 0x56));
                 }},
        LookCase{"BoldAndUnderlined",
                 [](PageWizard& w) {
                   w.SetStyle(Heading::SubTitle, text::StyleBold, true);
                   w.SetStyle(Heading::SubTitle, text::StyleItalic, true);
                   w.SetStyle(Heading::SubTitle, text::StyleUnderline, true);
                   // Italic is switched on and off again between the others, which shows that each
                   // style is changed by itself without resetting the rest. The size must stay at
                   // the sub-title's 13.
                   w.SetStyle(Heading::SubTitle, text::StyleItalic, false);
                 },
                 [](const text::RichText& t) {
                   for (int i = 0; i < t.Length(); ++i) {
                     EXPECT_EQ(t.Format(i).Style, text::StyleBold | text::StyleUnderline);
                     EXPECT_EQ(t.Format(i).PointSize, 13);
                   }
                 }}),
    [](const auto& info) { return info.param.name; });

// ---- text ----------------------------------------------------------------------------------------

TEST(PageWizard, TextAreaTakesTheTextBoxAtTwelvePoints) {
  Fixture f;
  text::RichText box;
  text::CharFormat small;
  small.PointSize = 10;
  text::CharFormat big = small;
  big.PointSize = 24;
  big.Set(text::StyleBold, true);
  big.TextColor = core::RGB(255, 0, 0);
  box.Append("plain ", small);
  box.Append("bold red", big);
  // Nothing in the box breaks the line, so the last paragraph is also paragraph 0, the one checked
  // below.
  box.LastParagraph().Alignment = text::AlignCenter;
  f.wizard.SetText(box);
  const text::RichText t = f.Rich(f.wizard.Areas().Text);
  EXPECT_EQ(t.Text(), "plain bold red");
  // Only the size is made equal, from 10 and 24 to 12. Bold, colour and alignment come through
  // from the box.
  for (int i = 0; i < t.Length(); ++i) EXPECT_EQ(t.Format(i).PointSize, 12);
  // "plain " takes positions 0 to 5, so 8 falls inside "bold".
  EXPECT_EQ(t.Format(8).Style, text::StyleBold);
  EXPECT_EQ(t.Format(8).TextColor, core::RGB(255, 0, 0));
  EXPECT_EQ(t.Format(0).Style, 0);
  EXPECT_EQ(t.Paragraph(0).Alignment, text::AlignCenter);
}

TEST(PageWizard, RecolourChangesOnlyTextOfTheOldColour) {
  text::RichText t = wizard::PresetText(core::RGB(0, 0, 0));
  text::CharFormat red;
  red.TextColor = core::RGB(255, 0, 0);
  // Joins the end of the preset text, so the last character is red and must not be recoloured: it
  // does not match the old colour.
  t.Append(" red", red);
  wizard::Recolour(t, core::RGB(0, 0, 0), core::RGB(0, 0, 255));
  EXPECT_EQ(t.Format(0).TextColor, core::RGB(0, 0, 255));
  EXPECT_EQ(t.Format(t.Length() - 1).TextColor, core::RGB(255, 0, 0));
}

TEST(PageWizard, StorePayloadsMarksTheTextAreasStaleAndKeepsTheirText) {
  Fixture f;
  ASSERT_TRUE(f.wizard.SetRule(true, {}).ok());
  f.wizard.SetTitle("Kept");
  // Clears the marks left by the setup, so any mark found afterwards comes from StorePayloads.
  for (int n = 1; n <= f.doc.AreaCount(); ++n) f.doc.Runtime(n).FormatStale = false;
  f.wizard.StorePayloads();
  for (const int n : {f.wizard.Areas().Title, f.wizard.Areas().SubTitle, f.wizard.Areas().Text})
    EXPECT_TRUE(f.doc.Runtime(n).FormatStale) << n;
  // The rule holds no text, so there is no format to work out again.
  EXPECT_FALSE(f.doc.Runtime(f.wizard.Areas().Rule).FormatStale);
  EXPECT_EQ(f.Rich(f.wizard.Areas().Title).Text(), "Kept");
  EXPECT_EQ(f.Rich(f.wizard.Areas().Title).Format(0).PointSize, 36);
}

// ---- the strip -----------------------------------------------------------------------------------

struct ScrollCase {
  const char* name;
  int from, to;
  // Leaves out the starting position and ends exactly on the target.
  std::vector<int> frames;
};

class ScrollTest : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollTest, FramesAccelerateAndLandOnTheStep) {
  EXPECT_EQ(wizard::ScrollFrames(GetParam().from, GetParam().to), GetParam().frames);
}

// The steps grow as 1, 1, 1, 2, 2, 3, which takes 0 to 10 in six frames, and the same steps count
// down from 30 to 20. From 0 to 4 the fourth step would reach 5, so it is cut short at 4. With no
// distance there are no frames at all.
INSTANTIATE_TEST_SUITE_P(PageWizard, ScrollTest,
                         ::testing::Values(ScrollCase{"Forward", 0, 10, {1, 2, 3, 5, 7, 10}},
                                           ScrollCase{"Back", 30, 20, {29, 28, 27, 25, 23, 20}},
                                           ScrollCase{"Overshoot", 0, 4, {1, 2, 3, 4}},
                                           ScrollCase{"Nowhere", 5, 5, {}}),
                         [](const auto& info) { return info.param.name; });

TEST(PageWizard, ScrollOverAStepTakesAFewFrames) {
  const std::vector<int> frames = wizard::ScrollFrames(0, 400);
  // Stops here on an empty list, since back() below needs at least one frame.
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.back(), 400);
  EXPECT_LT(frames.size(), 20u);
  // Each frame must go further than the one before, so the strip never stands still or jumps back
  // on its way.
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_GT(frames[i], frames[i - 1]);
}

}  // namespace

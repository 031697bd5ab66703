// The tags the image and rule dialogs give a custom HTML area or the workbench: what confirmed
// values become, and that the same values make the same image and rule on the generated page
// when they are stored in an area instead.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/ScriptedPrompter.h"
#include "core/TextMeasurer.h"
#include "design/AreaProperties.h"
#include "generate/ObjectEmitters.h"
#include "generate/PageOptions.h"
#include "tests/design/SitePage.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"

namespace corvina {
namespace {

using design::CopyTarget;
using design::ImageValues;
using design::RuleValues;

// The document, builder, placement settings, prompter and temporary folder used below come from
// the base class, so every test starts with its own set.
class InsertionTags : public testing::SitePage {
 protected:
  // Starts from the blank dialog values and turns copying off, so a test that only looks at the
  // tag needs no image file on disk. A test that wants a copy made sets the target itself.
  static ImageValues Image(std::string file, std::string lores, std::string alt, std::string id) {
    ImageValues v = design::BlankImageValues();
    v.ImageFile = std::move(file);
    v.LoresFile = std::move(lores);
    v.AltText = std::move(alt);
    v.ImageID = std::move(id);
    v.Copy = CopyTarget::None;
    return v;
  }
};

TEST_F(InsertionTags, ImageTagHasTheFieldsThatAreFilledIn) {
  struct Case {
    const char* name;
    ImageValues values;
    std::optional<std::string> tag;
  };
  ImageValues mapped = Image("map.gif", "", "", "");
  mapped.UseMap = true;
  mapped.MapName = "#nav";
  // The source, low-resolution and alternate text fields each bring a space after them, while the
  // name does not. That is why a tag without a name ends in a space before the bracket. The
  // low-resolution file is enough for a tag, but text and ID without either file give nothing.
  const Case cases[] = {
      {"file only", Image("logo.gif", "", "", ""), "<IMG src=\"logo.gif\" >"},
      {"every field, in its order", Image("a.gif", "lo.gif", "Logo", "top"),
       "<IMG src=\"a.gif\" lowsrc=\"lo.gif\" alt=\"Logo\" name=\"top\">"},
      {"fields trimmed", Image("  a.gif ", " ", "  Logo ", " top "), "<IMG src=\"a.gif\" alt=\"Logo\" name=\"top\">"},
      {"low-resolution file alone", Image("", "lo.gif", "", ""), "<IMG lowsrc=\"lo.gif\" >"},
      {"no file: nothing", Image(" ", "", "Logo", "top"), std::nullopt},
      {"the map name is not part of the tag", mapped, "<IMG src=\"map.gif\" >"},
  };
  for (const Case& c : cases) EXPECT_EQ(design::ImageInsertion(c.values), c.tag) << c.name;
  EXPECT_EQ(design::BlankImageValues().ImageFile, "");
  EXPECT_EQ(design::BlankImageValues().AltText, "") << "the insertion opens with empty fields";
}

TEST_F(InsertionTags, ImageNamesArePlacedAsTheDialogsOkPlacesThem) {
  (void)core::WriteFileAtomic(tmp.File("pics/logo.gif"), "GIF89a");
  ImageValues v = Image(tmp.File("pics/logo.gif"), "", "A|B", "");
  v.ImageModified = true;
  // The image lies in another folder than the page, so this target makes the dialog's OK copy it,
  // and the tag must then name the copy.
  v.Copy = CopyTarget::PageDirectory;
  const auto placed = design::PlaceImageValues(v, placement, prompter);
  ASSERT_TRUE(placed.ok());
  EXPECT_TRUE(std::filesystem::exists(tmp.File("site/logo.gif"))) << "copied next to the page";
  // The bar separates the fields of a stored image, so a bar typed in the text is replaced by the
  // character A6. The literal is split because the compiler would otherwise read the B as another
  // digit of the hex escape.
  EXPECT_EQ(design::ImageInsertion(*placed), "<IMG src=\"" + tmp.File("site/logo.gif") + "\" alt=\"A\xA6" "B\" >");

  // Names are now written relative to the page, so a file in the page's own folder keeps only its
  // file name.
  placement.RelativeCvd = true;
  v.ImageFile = tmp.File("site/logo.gif");
  v.Copy = CopyTarget::None;
  const auto relative = design::PlaceImageValues(v, placement, prompter);
  ASSERT_TRUE(relative.ok());
  EXPECT_EQ(relative->ImageFile, "logo.gif");

  struct Refusal {
    const char* name;
    ImageValues values;
  };
  // Field values stand between double quotes in the tag, so a quote inside one would end it early.
  // The first case has a low-resolution file, which is enough for a tag but not for the dialog's
  // OK.
  const Refusal refusals[] = {
      {"no image file", Image("  ", "lo.gif", "", "")},
      {"a quote in the file name", Image("a\"b.gif", "", "", "")},
      {"a quote in the alternate text", Image("a.gif", "", "12\" record", "")},
      {"a quote in the ID", Image("a.gif", "", "", "x\"y")},
  };
  for (const Refusal& r : refusals) {
    const auto refused = design::PlaceImageValues(r.values, placement, prompter);
    EXPECT_FALSE(refused.ok()) << r.name;
    // The error may be read only when there is one, so an unexpected success fails above without
    // stopping the other cases.
    if (!refused.ok()) {
      EXPECT_FALSE(refused.error().detail.empty()) << r.name;
    }
  }
}

TEST_F(InsertionTags, RuleTagReadsTheBoxesAsTheAreaDoes) {
  struct Case {
    const char* name;
    RuleValues values;
    std::optional<std::string> tag;  // nothing: refused
  };
  // The second value is the length and the third the shading. A blank length falls back to the
  // canvas width of 640 passed below, and text that is not a number falls back to a thickness of
  // 4. Zero is a valid thickness, and only negative numbers are refused.
  const Case cases[] = {
      {"shaded", {"2", "320", true}, "<HR WIDTH=320 SIZE=2>"},
      {"flat", {"5", "100", false}, "<HR WIDTH=100 SIZE=5 NOSHADE>"},
      {"thickness not a number is 4", {"abc", "200", true}, "<HR WIDTH=200 SIZE=4>"},
      {"blank length is the canvas width", {" 3 ", "", true}, "<HR WIDTH=640 SIZE=3>"},
      {"zero thickness", {"0", "10", false}, "<HR WIDTH=10 SIZE=0 NOSHADE>"},
      {"negative thickness refused", {"-1", "10", true}, std::nullopt},
      {"negative length refused", {"1", "-10", true}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto tag = design::RuleInsertion(c.values, 640);
    // Stops the test on a mismatch, because the expected tag is read below whenever a tag was
    // made.
    ASSERT_EQ(tag.ok(), c.tag.has_value()) << c.name;
    if (tag.ok()) {
      EXPECT_EQ(*tag, *c.tag) << c.name;
    }
  }
  // The values the dialog opens with go straight back through the tag maker, so confirming it
  // untouched gives a rule as wide as the canvas.
  EXPECT_EQ(design::RuleInsertion(design::RuleInsertValues(640), 640).value(), "<HR WIDTH=640 SIZE=4>")
      << "opened for an insertion: full width, 4 pixels, shaded";
}

TEST_F(InsertionTags, SameValuesMakeTheSameImageAndRuleOnThePage) {
  // A stored area and an insertion take the same sizes and fields from the same dialog values;
  // only the spelling of the tag differs (the page writes the area's size and border too).
  struct RuleCase {
    const char* name;
    RuleValues values;
    std::string page, inserted;
  };
  const RuleCase rules[] = {
      {"shaded", {"3", "250", true}, "<HR width=\"250\" size=\"3\">", "<HR WIDTH=250 SIZE=3>"},
      {"flat, thickness not a number", {"x", "90", false}, "<HR width=\"90\" size=\"4\" NOSHADE>",
       "<HR WIDTH=90 SIZE=4 NOSHADE>"},
  };
  for (const RuleCase& c : rules) {
    // The area starts 200 wide, so a width of 250 or 90 on the page can only have come from the
    // dialog values.
    const int n = b.Rule({10, 20, 210, 24});
    ASSERT_TRUE(design::ApplyRule(doc, n, c.values).ok()) << c.name;
    EXPECT_EQ(Html(n), c.page) << c.name;
    EXPECT_EQ(design::RuleInsertion(c.values, 640).value(), c.inserted) << c.name;
  }

  placement.RelativeCvd = true;  // names as the page writes them, relative to it
  const ImageValues v = Image("pic.gif", "lo.gif", "A|B", "p1");
  // Starts with an empty payload, so every field found on the page was put there by the dialog
  // values.
  const int n = b.Image({0, 0, 99, 49}, "");
  ASSERT_TRUE(design::ApplyImage(doc, n, v, placement, prompter).ok());
  const auto placed = design::PlaceImageValues(v, placement, prompter);
  ASSERT_TRUE(placed.ok());
  const std::string file = "pic.gif", lores = "lo.gif";
  EXPECT_EQ(design::ImageInsertion(*placed),
            "<IMG src=\"" + file + "\" lowsrc=\"" + lores + "\" alt=\"A\xA6" "B\" name=\"p1\">");
  // The page's tag holds further attributes, so each shared one is searched for by itself instead
  // of comparing whole tags.
  const std::string page = Html(n);
  for (const std::string& attribute :
       {"src=\"" + file + "\"", "lowsrc=\"" + lores + "\"", std::string("alt=\"A\xA6" "B\""), std::string("name=\"p1\"")})
    EXPECT_NE(page.find(attribute), std::string::npos) << attribute << " in " << page;
}

}  // namespace
}  // namespace corvina

// The property values of object and form element areas: how a record fills a dialog, what a
// confirmed dialog stores, what it refuses, and the page the emitters write afterwards.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/ScriptedPrompter.h"
#include "core/Strings.h"
#include "core/TextMeasurer.h"
#include "design/AreaProperties.h"
#include "design/FormProperties.h"
#include "generate/ObjectEmitters.h"
#include "generate/PageOptions.h"
#include "tests/design/SitePage.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"

namespace corvina {
namespace {

using core::Rect;
using design::CopyTarget;

using Properties = testing::SitePage;

// ---- image -----------------------------------------------------------------------------------

TEST_F(Properties, ImageFieldsComeFromThePayload) {
  // The payload holds file, alternative text, low-resolution file, map name and ID, separated by
  // bars. Fields that are absent come back empty, apart from the alternative text, which falls
  // back to its default.
  struct Case {
    const char* name;
    std::string payload;
    uint8_t flag1, flag2;
    design::ImageValues expected;
  };
  const Case cases[] = {
      {"no bar: default alternative text, no file means stretch", "", 0, 0,
       {"", "[Image]  ", "", "", "", false, true, false}},
      {"all five fields", "a.gif|Logo|lo.gif|#map1|logo", 0, 1, {"a.gif", "Logo", "lo.gif", "#map1", "logo", true, false, true}},
      {"file only keeps best fit", "a.gif", 0, 0, {"a.gif", "[Image]  ", "", "", "", false, false, false}},
      {"stretch flag read", "a.gif|x", 1, 0, {"a.gif", "x", "", "", "", false, true, false}},
  };
  // A bare area is enough here, because the values are read from the record alone and need no
  // document.
  for (const Case& c : cases) {
    core::area a;
    a.Kind = core::KindImage;
    a.Payload = c.payload;
    a.KindFlag1 = c.flag1;
    a.KindFlag2 = c.flag2;
    EXPECT_EQ(design::ImageValuesOf(a), c.expected) << c.name;
  }
}

TEST_F(Properties, ImageOkStoresPayloadFlagsAndMarksChanged) {
  const int n = b.Image({10, 10, 110, 60}, "");
  // Clears the mark left from building the page, so the check further down sees just what
  // ApplyImage does.
  doc.ClearChanged();
  design::ImageValues v = design::ImageValuesOf(doc.Area(n));
  // The typed name has blanks around it and no folder; the stored one is trimmed and completed
  // with the document's folder.
  v.ImageFile = "  logo.gif ";
  // The bar separates the fields of the payload, so one inside the text is stored as the broken
  // bar 0xA6. Left as it is, it would push "B" into the low-resolution field.
  v.AltText = "A|B";
  v.UseMap = true;
  // Typed without the leading "#", which is added when the record is written.
  v.MapName = "map1";
  v.ImageID = "logo";
  v.StretchOrNot = false;
  v.LimitSize = true;
  v.Copy = CopyTarget::None;
  ASSERT_TRUE(design::ApplyImage(doc, n, v, placement, prompter).ok());
  // The literal is split after \xA6 because B is a hexadecimal digit and would otherwise be read
  // as part of the escape. The empty field between the two bars is the low-resolution name.
  EXPECT_EQ(doc.Area(n).Payload, tmp.File("site/logo.gif") + "|A\xA6" "B||#map1|logo");
  EXPECT_EQ(doc.Area(n).KindFlag1, 0);
  EXPECT_EQ(doc.Area(n).KindFlag2, 1);
  EXPECT_TRUE(doc.DocumentChanged());
  const std::string html = Html(n);
  // The comparison starts at the file name, since the folder before it changes with the temporary
  // directory. The size counts both edges: 110 - 10 + 1 = 101 and 60 - 10 + 1 = 51.
  EXPECT_EQ(html.substr(html.find("logo.gif")), "logo.gif\" width=101 height=51 border=0 alt=\"A\xA6" "B\" name=\"logo\" USEMAP=\"#map1\">")
      << "the page carries every field";
}

TEST_F(Properties, ImageRefusesBadNamesAndChangesNothing) {
  // Only the last row sets alt; the others take the harmless default, so that each row is refused
  // for the one reason in its name.
  struct Case {
    const char* name;
    std::string file, lores, id, alt = "alt";
  };
  const Case cases[] = {
      {"empty image file name", "   ", "", ""},
      {"double quote in the file name", "a\"b.gif", "", ""},
      {"double quote in the low-resolution name", "a.gif", "l\"o.gif", ""},
      {"double quote in the ID", "a.gif", "", "x\"y"},
      {"double quote in the alternate text", "a.gif", "", "", "12\" record"},
  };
  for (const Case& c : cases) {
    // A new image per row keeps a change made by one refused case from hiding in the next.
    const int n = b.Image({10, 10, 50, 50}, "old.gif|old");
    doc.ClearChanged();
    design::ImageValues v = design::ImageValuesOf(doc.Area(n));
    v.ImageFile = c.file;
    v.LoresFile = c.lores;
    v.ImageID = c.id;
    v.AltText = c.alt;
    v.Copy = CopyTarget::None;
    const auto applied = design::ApplyImage(doc, n, v, placement, prompter);
    EXPECT_FALSE(applied.ok()) << c.name;
    // EXPECT_FALSE does not end the test, so the error is read only when there is one.
    if (!applied.ok()) {
      EXPECT_FALSE(applied.error().detail.empty()) << c.name;
    }
    EXPECT_EQ(doc.Area(n).Payload, "old.gif|old") << c.name;
    // A refusal must happen before anything is written; both the old payload and the unchanged
    // mark have to survive.
    EXPECT_FALSE(doc.DocumentChanged()) << c.name;
  }
}

// Table for the name clean-up on its own, without an area. Blanks are trimmed first, a URL is then
// left alone down to its inner blank, and other names are resolved against the document's folder,
// which is "site" in the temporary directory.
TEST_F(Properties, NamesLeavingTheirBox) {
  struct Case {
    const char* name;
    std::string typed;
    bool relative;
    std::string expected;
  };
  const Case cases[] = {
      {"blank stays blank", "   ", false, ""},
      {"a URL stays as it is", " http://example.org/a b.gif ", false, "http://example.org/a b.gif"},
      {"a bare name is taken from the document's folder", " logo.gif ", false, tmp.File("site/logo.gif")},
      {"dots resolved", "../pics/./logo.gif", false, tmp.File("pics/logo.gif")},
      {"relative to the document", tmp.File("pics/logo.gif"), true, "./../pics/logo.gif"},
      {"in the document's folder: the bare name", tmp.File("site/logo.gif"), true, "logo.gif"},
  };
  for (const Case& c : cases) {
    // Set on each pass, because all rows share the fixture's placement and a relative row would
    // otherwise affect those after it.
    placement.RelativeCvd = c.relative;
    EXPECT_EQ(design::NameOnLeave(c.typed, placement), c.expected) << c.name;
  }
  placement.LowFile = true;
  EXPECT_EQ(design::ApplyNameCase("A/B.GIF", placement), "a/b.gif");
  // LowFile is still set at this point, so this covers both options being on together.
  placement.CapFile = true;
  EXPECT_EQ(design::ApplyNameCase("a/b.gif", placement), "A/B.GIF") << "upper case is applied after lower case";
}

TEST_F(Properties, ImageRelativeNamesAndCase) {
  const int n = b.Image({0, 0, 20, 20}, "");
  design::ImageValues v = design::ImageValuesOf(doc.Area(n));
  v.ImageFile = tmp.File("site/img/A.gif");
  v.ImageModified = true;
  v.Copy = CopyTarget::None;
  placement.RelativeCvd = true;
  placement.LowFile = true;
  ASSERT_TRUE(design::ApplyImage(doc, n, v, placement, prompter).ok());
  // Bar fields are counted from 1, so this is the file name. The folder below the document becomes
  // "./img/", and the lower-case option turns "A.gif" into "a.gif".
  EXPECT_EQ(core::BarField(doc.Area(n).Payload, 1), "./img/a.gif");
}

TEST_F(Properties, CopyToPageDirectory) {
  ASSERT_TRUE(core::WriteFileAtomic(tmp.File("pics/logo.gif"), "GIF89a new").ok());
  // An absent answer means that no question is expected, which the count of recorded texts
  // confirms afterwards.
  struct Case {
    const char* name;
    bool existing;
    std::optional<core::Answer> answer;
    std::string expected;
    std::string content;
  };
  const Case cases[] = {
      {"copied next to the document, bare name stored", false, std::nullopt, "logo.gif", "GIF89a new"},
      {"overwrite answered Yes", true, core::Answer::Yes, "logo.gif", "GIF89a new"},
      {"overwrite answered No keeps the old copy and the full name", true, core::Answer::No,
       tmp.File("pics/logo.gif"), "old"},
  };
  for (const Case& c : cases) {
    // Removes the copy left by the previous row; without this the first row's file would count as
    // an existing one later on.
    std::filesystem::remove(tmp.File("site/logo.gif"));
    if (c.existing) {
      ASSERT_TRUE(core::WriteFileAtomic(tmp.File("site/logo.gif"), "old").ok());
    }
    // A fresh prompter for each row makes the number of recorded texts count from zero.
    core::ScriptedPrompter p;
    if (c.answer) p.QueueAnswer(*c.answer);
    auto placed = design::CopyToPageDirectory(tmp.File("pics/logo.gif"), placement, p);
    ASSERT_TRUE(placed.ok()) << c.name;
    // The result is the name to store. After a copy the bare name suffices, because the file now
    // lies beside the document; after a No it must stay the full name, or the page would show the
    // old file instead.
    EXPECT_EQ(*placed, c.expected) << c.name;
    EXPECT_EQ(*core::ReadFile(tmp.File("site/logo.gif")), c.content) << c.name;
    EXPECT_EQ(p.Texts().size(), c.existing ? 1u : 0u) << c.name;
    if (c.existing) {
      EXPECT_EQ(p.Texts()[0], design::kOverwriteQuestion) << c.name;
    }
  }
  core::ScriptedPrompter p;
  EXPECT_EQ(*design::CopyToPageDirectory("logo.gif", placement, p), "logo.gif") << "a bare name is left alone";
  EXPECT_FALSE(design::CopyToPageDirectory(tmp.File("pics/missing.gif"), placement, p).ok())
      << "a missing source is an error";
}

TEST_F(Properties, CopyToImageDirectory) {
  ASSERT_TRUE(core::WriteFileAtomic(tmp.File("pics/logo.gif"), "GIF").ok());
  {
    core::ScriptedPrompter p;
    // Declining leaves two texts in order, the question and then the notice that nothing was
    // copied. It is still a success, since the image can be used from where it is.
    p.QueueAnswer(core::Answer::No);
    auto placed = design::CopyToImageDirectory(tmp.File("pics/logo.gif"), placement, p);
    ASSERT_TRUE(placed.ok());
    EXPECT_EQ(*placed, tmp.File("pics/logo.gif")) << "declining keeps the name";
    EXPECT_EQ(p.Texts(), (std::vector<std::string>{std::string(design::kCreateImagesQuestion),
                                                   "The image 'logo.gif' has not been copied."}));
    EXPECT_FALSE(core::DirectoryExists(tmp.File("site/images")));
  }
  core::ScriptedPrompter p;
  // The declined run created no folder, so the same question comes up again and needs its own
  // answer.
  p.QueueAnswer(core::Answer::Yes);
  auto placed = design::CopyToImageDirectory(tmp.File("pics/logo.gif"), placement, p);
  ASSERT_TRUE(placed.ok());
  // Unlike the copy beside the document, this one returns the full name with the images folder in
  // it.
  EXPECT_EQ(*placed, tmp.File("site/images/logo.gif"));
  EXPECT_EQ(*core::ReadFile(tmp.File("site/images/logo.gif")), "GIF");
}

TEST_F(Properties, ImageControlRules) {
  // The "#" is added once: a name that already has it is unchanged, and a blank name stays blank
  // rather than becoming a lone "#".
  EXPECT_EQ(design::MapNameOnLeave("map1"), "#map1");
  EXPECT_EQ(design::MapNameOnLeave("#map1"), "#map1");
  EXPECT_EQ(design::MapNameOnLeave(" "), "");
  // Browsing replaces the default text with the file name less folder and extension; text the user
  // typed is kept.
  EXPECT_EQ(design::AltTextAfterBrowse("[Image]  ", "/pics/logo.gif"), "logo");
  EXPECT_EQ(design::AltTextAfterBrowse("My logo", "/pics/logo.gif"), "My logo");
  // The three bars after the second field leave the low-resolution and map names empty, so " Logo
  // " is the ID.
  const int a = b.Image({0, 0, 10, 10}, "a.gif|a||| Logo ");
  const int c = b.Image({20, 0, 30, 10}, "b.gif|b");
  EXPECT_TRUE(design::ImageIdTaken(doc, c, "logo")) << "trimmed, without regard to case";
  // The area being edited is left out of the search; otherwise confirming its dialog unchanged
  // would report a clash with itself.
  EXPECT_FALSE(design::ImageIdTaken(doc, a, "logo")) << "its own ID";
  EXPECT_EQ(design::ImageCards({"a.bmp"}), std::vector<int>{10});
  design::ImageValues mapped{"a.JPG"};
  mapped.UseMap = true;
  EXPECT_EQ(design::ImageCards(mapped), std::vector<int>{17});
}

// ---- links -----------------------------------------------------------------------------------

TEST_F(Properties, LinkValuesAreCheckedBeforeStoring) {
  // A link is URL, event code and target. What can be written in another form is corrected in the
  // URL, while the event code is refused, since changing a quote or bar there would change the
  // script.
  struct Case {
    const char* name;
    design::LinkValue in;
    std::optional<design::LinkValue> out;  // nothing: refused
  };
  const Case cases[] = {
      {"plain", {"a.htm", "", "_top"}, design::LinkValue{"a.htm", "", "_top"}},
      {"blanks inside become %20, outside trimmed", {"  my page.htm ", "", ""}, design::LinkValue{"my%20page.htm", "", ""}},
      {"a double quote becomes %22", {"a\"b.htm", "", ""}, design::LinkValue{"a%22b.htm", "", ""}},
      {"balanced quotes in the event code", {"a.htm", "onClick=\"go()\"", ""},
       design::LinkValue{"a.htm", "onClick=\"go()\"", ""}},
      {"unmatched quote in the event code", {"a.htm", "onClick=\"go()", ""}, std::nullopt},
      {"bar in the event code", {"a.htm", "onClick=\"a||b\"", ""}, std::nullopt},
      {"blank URL", {"   ", "", ""}, std::nullopt},
      {"quote in the target", {"a.htm", "", "x\"y"}, std::nullopt},
  };
  for (const Case& c : cases) {
    auto checked = design::CheckLink(c.in);
    // This has to stop the test on a mismatch, because the next step reads the value and there is
    // none after a refusal.
    ASSERT_EQ(checked.ok(), c.out.has_value()) << c.name;
    if (c.out) {
      EXPECT_EQ(*checked, *c.out) << c.name;
    }
  }
}

TEST_F(Properties, ObjectLinkIsCreatedUpdatedAndCleared) {
  const int text = b.Text({0, 0, 100, 20});
  // Gives the text area the first link, so that the object link has to be number 2 and mix-ups
  // between the two show.
  b.Link(text, 0, 4, "t.htm||");
  const int n = b.Image({0, 30, 100, 80}, "a.gif|alt");
  // Links are numbered from 1, which leaves 0 free to mean that there is none.
  EXPECT_EQ(design::ObjectLinkOf(doc, n), 0);
  ASSERT_TRUE(design::ApplyObjectLink(doc, n, {"next page.htm", "", "_blank"}).ok());
  ASSERT_EQ(doc.LinkCount(), 2);
  // The stored link is URL, event code and target with bars between them; the empty middle field
  // keeps its bar so the target stays third.
  EXPECT_EQ(doc.Link(2).Text, "next%20page.htm||_blank");
  EXPECT_EQ(doc.Link(2).Area, n);
  EXPECT_EQ(doc.Link(2).PrevStyle, 1);
  EXPECT_EQ(Html(n), "<A href=\"next%20page.htm\" target=\"_blank\"><IMG src=\"a.gif\" width=101 height=51 border=0 alt=\"alt\"></A>");
  ASSERT_TRUE(design::ApplyObjectLink(doc, n, {"other.htm", "onMouseOver=\"x()\"", ""}).ok());
  EXPECT_EQ(doc.LinkCount(), 2) << "the existing link is replaced";
  // The whole record is replaced, not merged: the earlier "_blank" target is gone because the new
  // value has none.
  EXPECT_EQ(doc.Link(2).Text, "other.htm|onMouseOver=\"x()\"|");
  EXPECT_EQ(design::ObjectLinkOf(doc, text), 0) << "a text area's links are not object links";
  design::ClearObjectLink(doc, n);
  EXPECT_EQ(doc.LinkCount(), 1);
  // Clearing removes the image's own record and leaves the text area's link in place as number 1.
  EXPECT_EQ(doc.Link(1).Area, text);
}

TEST_F(Properties, LinkListsAndGlobalList) {
  b.Link(b.Image({0, 0, 10, 10}, "a"), 0, 0, "b.htm||");
  b.Link(b.Image({20, 0, 30, 10}, "a"), 0, 0, "a.htm||");
  // The same URL as the first link but with event code, so the records differ and only a
  // comparison by URL drops the repeat.
  b.Link(b.Image({40, 0, 50, 10}, "a"), 0, 0, "b.htm|x|");
  EXPECT_EQ(design::PageLinkUrls(doc), (std::vector<std::string>{"a.htm", "b.htm"}));
  EXPECT_EQ(design::GlobalLinkEntries("x.htm||y.htm||"), (std::vector<std::string>{"x.htm", "y.htm"}));
  // Each entry in the global list ends with two bars, so a new one is simply appended with its own
  // pair. A URL already listed leaves the string as it was.
  EXPECT_EQ(design::AddGlobalLink("x.htm||", "y.htm"), "x.htm||y.htm||");
  EXPECT_EQ(design::AddGlobalLink("x.htm||", "x.htm"), "x.htm||");
  EXPECT_EQ(design::kGlobalSeparator.size(), 100u);
}

TEST_F(Properties, LinkTableFullRefusesObjectLink) {
  const int n = b.Image({0, 0, 10, 10}, "a.gif");
  const int t = b.Text({0, 20, 10, 30});
  // Fills the table with one-character links on another area, so that the image has no link to
  // replace and needs a new record.
  for (int i = 0; i < core::MaxLinks; ++i) b.Link(t, i, i + 1, "x||");
  const auto applied = design::ApplyObjectLink(doc, n, {"a.htm", "", ""});
  ASSERT_FALSE(applied.ok());
  EXPECT_EQ(applied.error().code, core::ErrorCode::Capacity);
  // The count shows that the refusal neither added a record nor dropped one to make room.
  EXPECT_EQ(doc.LinkCount(), core::MaxLinks);
}

// ---- horizontal rule -------------------------------------------------------------------------

TEST_F(Properties, RuleLengthsFollowEachOther) {
  // The expected pair is percentage, then pixels. Whichever field was typed is limited first and
  // the other follows from it, so 150 % and 900 pixels both end as 100 % and 640.
  struct Case {
    const char* name;
    bool fromPercent;
    int value;
    design::RuleLength expected;
  };
  const Case cases[] = {
      {"50 % of 640", true, 50, {50, 320}},
      {"150 % shows 100 % and the full width", true, 150, {100, 640}},
      {"320 pixels", false, 320, {50, 320}},
      {"pixels truncate the percentage", false, 333, {52, 333}},
      {"more pixels than the canvas", false, 900, {100, 640}},
  };
  for (const Case& c : cases) {
    // For 333 pixels the percentage is 33300 / 640 = 52.03, shown as 52. The typed 333 is kept and
    // not recalculated from the rounded 52 %, which would give 332.
    const auto got = c.fromPercent ? design::RuleLengthFromPercent(c.value, 640) : design::RuleLengthFromPixels(c.value, 640);
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST_F(Properties, RuleOkStoresThicknessLengthAndShading) {
  // The first value is the thickness, the second the length, both as typed text. The corner at
  // (10, 20) stays put: "6" and "300" give the right edge 10 + 300 and the bottom 20 + 6. Text
  // that is no number has a fallback, a negative number is refused.
  struct Case {
    const char* name;
    design::RuleValues values;
    bool ok;
    Rect expected;
  };
  const Case cases[] = {
      {"width and length", {"6", "300", false}, true, {10, 20, 310, 26}},
      {"width not a number is 4", {"abc", "300", true}, true, {10, 20, 310, 24}},
      {"length not a number keeps the length", {"2", "", true}, true, {10, 20, 210, 22}},
      {"negative width refused", {"-3", "300", true}, false, {10, 20, 210, 24}},
      {"negative length refused", {"3", "-300", true}, false, {10, 20, 210, 24}},
  };
  for (const Case& c : cases) {
    // Every row starts from a new rule 200 long and 4 thick, the size that the refused rows must
    // still show.
    const int n = b.Rule({10, 20, 210, 24});
    doc.ClearChanged();
    const auto applied = design::ApplyRule(doc, n, c.values);
    EXPECT_EQ(applied.ok(), c.ok) << c.name;
    EXPECT_EQ(doc.Area(n).Bounds(), c.expected) << c.name;
    EXPECT_EQ(doc.DocumentChanged(), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(doc.Area(n).KindFlag1, c.values.Shade3D ? 1 : 0) << c.name;
    }
  }
  const int n = b.Rule({10, 20, 210, 24});
  ASSERT_TRUE(design::ApplyRule(doc, n, {"5", "100", false}).ok());
  EXPECT_EQ(Html(n), "<HR width=\"100\" size=\"5\" NOSHADE>");
  // Reading the stored rule back gives the values that were entered, so opening and confirming the
  // dialog again changes nothing.
  EXPECT_EQ(design::RuleValuesOf(doc.Area(n)), (design::RuleValues{"5", "100", false}));
}

// ---- embedded object -------------------------------------------------------------------------

TEST_F(Properties, EmbedFieldsAndOk) {
  // The payload is split at the first bar only; the second one belongs to the alternative text and
  // must come back in it.
  const int n = b.Embed({0, 0, 100, 50}, "song.mid|No sound|really");
  // The repeat count is kept in SubKind, which is why 3 appears among the values read below.
  doc.ModifyArea(n, [](core::area& a) { a.SubKind = 3; a.KindFlag2 = 1; });
  const design::EmbedValues v = design::EmbedValuesOf(doc.Area(n));
  EXPECT_EQ(v, (design::EmbedValues{"song.mid", "No sound|really", false, true, 3, true}));
  design::EmbedValues edited = v;
  edited.File = "tune.wav";
  edited.LoopForever = true;
  edited.Times = 250;
  edited.CopyToDir = false;
  // The upper-case option applies to the completed name, so the folder is capitalised along with
  // the file.
  placement.CapFile = true;
  ASSERT_TRUE(design::ApplyEmbed(doc, n, edited, placement, prompter).ok());
  EXPECT_EQ(doc.Area(n).Payload, core::ToUpper(tmp.File("site/tune.wav")) + "|No sound|really");
  EXPECT_EQ(doc.Area(n).SubKind, 100) << "the repeat count stays within 1..100";
  // Looping forever wins over the repeat count: loop=0 is written although 100 is stored. The size
  // is the plain difference of the edges, without the extra pixel that images get.
  EXPECT_EQ(Html(n).substr(Html(n).find(" width=")), " width=100 height=50 loop=0 autostart=true><NOEMBED>No sound|really</NOEMBED>");
  edited.File = "a\"b.wav";
  EXPECT_FALSE(design::ApplyEmbed(doc, n, edited, placement, prompter).ok());
}

// ---- target ----------------------------------------------------------------------------------

TEST_F(Properties, TargetNamesAreUniqueAndChecked) {
  // Both targets start without a name, so the clash tested below comes from the names applied
  // here.
  const int first = b.Target({0, 0, 50, 14}, "");
  const int second = b.Target({0, 20, 50, 34}, "");
  ASSERT_TRUE(design::ApplyTarget(doc, first, "top", prompter).ok());
  EXPECT_EQ(doc.Area(first).Payload, "#TOP");
  ASSERT_TRUE(design::ApplyTarget(doc, second, "top", prompter).ok());
  // A name that is taken is not refused: the user is told, and the target gets the name with a
  // number added.
  EXPECT_EQ(doc.Area(second).Payload, "#TOP2");
  EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Target by that name already exists."});
  // The "#" belongs to the stored name and is left out of the anchor, as HTML expects it in the
  // link and not in the name.
  EXPECT_EQ(Html(second), "<A name=\"TOP2\">&nbsp;</A>");
  // A lone "#" counts as blank, because nothing is left once the prefix is taken away.
  for (const char* bad : {"", "  ", "#", "a\"b"}) {
    EXPECT_FALSE(design::ApplyTarget(doc, first, bad, prompter).ok()) << "[" << bad << "]";
    EXPECT_EQ(doc.Area(first).Payload, "#TOP");
  }
  ASSERT_TRUE(design::ApplyTarget(doc, first, "#Start", prompter).ok());
  // Each of the two targets has one record of its own. A second record for the first target would
  // leave its old name behind as a link destination.
  EXPECT_EQ(doc.LinkCount(), 2) << "renaming updates the target's own record";
  EXPECT_EQ(doc.Link(1).Text, "#START");
}

// ---- applet ----------------------------------------------------------------------------------

TEST_F(Properties, AppletNeedsCodeAndSoundNumbers) {
  // The steps build on the same values: the defaults lack nothing but the code, and after that the
  // width alone decides the outcome.
  design::AppletValues v;
  EXPECT_FALSE(design::CheckApplet(v).ok()) << "an applet without CODE cannot be confirmed";
  v.Code = "Clock.class";
  EXPECT_TRUE(design::CheckApplet(v).ok());
  v.Width = "-10";
  EXPECT_FALSE(design::CheckApplet(v).ok()) << "negative size";
  v.Width = "x";
  EXPECT_FALSE(design::CheckApplet(v).ok()) << "not a number";
}

// ---- "Add Special Areas" ---------------------------------------------------------------------

TEST_F(Properties, SpecialAreasCreditLine) {
  // The first switch adds the author, the second the product. With the author switched off the
  // name passed in has no effect.
  EXPECT_EQ(design::CreditLineOf({false, true}, "Ann").Text, "Created using Corvina 1.91!");
  EXPECT_EQ(design::CreditLineOf({true, false}, "Ann").Text, "Created by Ann");
  const auto both = design::CreditLineOf({true, true}, "Ann");
  // The two positions bound the product name within the text, the end being one past its last
  // character; the link is laid over this range.
  EXPECT_EQ(both.Text.substr(both.ProductStart, both.ProductEnd - both.ProductStart), "Corvina 1.91");

  doc.SetPageSize(640, 480);
  auto n = design::AddSpecialAreas(doc, {true, true}, "Ann", 640, 480);
  ASSERT_TRUE(n.ok());
  const core::area& a = doc.Area(*n);
  // The line is 320 wide and centred on the 640 page, which gives 160 to 480. It starts at the old
  // page bottom, 480, and is 30 high.
  EXPECT_EQ(a.Bounds(), (Rect{160, 480, 480, 510}));
  EXPECT_TRUE(a.IsEditLocked());
  EXPECT_EQ(a.KindFlag1, 1);
  EXPECT_EQ(a.Kind, core::KindText);
  EXPECT_NE(a.Payload.find("Created by Ann using \\cf2\\ul Corvina 1.91\\cf1\\ulnone !"), std::string::npos) << a.Payload;
  EXPECT_NE(a.Payload.find("\\qc"), std::string::npos) << "centred";
  // The page grows to the bottom of the new area plus 20: 510 + 20 = 530.
  EXPECT_EQ(doc.Page().PageHeight, 530);
  ASSERT_EQ(doc.LinkCount(), 1);
  // Link positions count visible characters, not RTF codes: "Created by Ann using " is 21 long and
  // the product name 12, hence 21 to 33.
  EXPECT_EQ(doc.Link(1).Start, 21);
  EXPECT_EQ(doc.Link(1).End, 33);
  EXPECT_EQ(design::LinkValueOf(doc.Link(1).Text).Url, design::kMakerSite);
  EXPECT_TRUE(doc.DocumentChanged());
}

TEST_F(Properties, SpecialAreasRefusedOnAFullPage) {
  // The rules are 2 high and 3 apart, which puts the greatest number of areas on the page before
  // the call.
  for (int i = 0; i < core::MaxAreas; ++i) b.Rule({0, i * 3, 10, i * 3 + 2});
  doc.ClearChanged();
  auto n = design::AddSpecialAreas(doc, {}, "", 640, 480);
  ASSERT_FALSE(n.ok());
  EXPECT_EQ(n.error().code, core::ErrorCode::Capacity);
  EXPECT_EQ(doc.AreaCount(), core::MaxAreas);
  EXPECT_FALSE(doc.DocumentChanged());
}

// ---- form elements ---------------------------------------------------------------------------

TEST_F(Properties, DescriptionFontStrings) {
  // The string has style letters with X for a style that is off, then the colour as six
  // hexadecimal digits with red first, one digit for the size, and the face, which may be empty.
  struct Case {
    const char* name;
    design::TextAppearance look;
    std::string expected;
  };
  const Case cases[] = {
      {"bold red size 5 Arial", {true, false, false, 5, core::RGB(0xFF, 0, 0), "Arial"}, "BXXXFF00005Arial"},
      {"all styles, blue, default face", {true, true, true, 3, core::RGB(0, 0, 0xFF), ""}, "BIUX0000FF3"},
      {"size clamped", {false, false, false, 9, 0, "Courier"}, "XXXX0000007Courier"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(design::DescriptionFontString(c.look), c.expected) << c.name;
    design::TextAppearance back = c.look;
    // The size was limited to 1..7 on writing, so the 9 of the last row reads back as 7 and the
    // expectation has to follow.
    back.Size = std::clamp(back.Size, 1, 7);
    EXPECT_EQ(design::TextAppearanceOf(c.expected), back) << c.name << " reads back";
  }
  EXPECT_EQ(design::TextAppearanceOf(""), design::TextAppearance{});
  EXPECT_EQ(design::ClampFormSize("0"), 1);
  EXPECT_EQ(design::ClampFormSize("12"), 7);
  // Text that is no number gives the middle size 3 and is not treated as zero, which would be
  // raised to 1.
  EXPECT_EQ(design::ClampFormSize("x"), 3);
  EXPECT_EQ(design::ClampFormSize(""), 3);
}

TEST_F(Properties, RadioButtonsJoinExistingGroups) {
  b.Form(core::FormRadio, {0, 0, 50, 20}, "One|colour|red");
  b.Form(core::FormCheck, {0, 30, 50, 50}, "News|news|on");
  // The blanks around the ID must not open a second "colour" group, or browsers would let both
  // buttons be chosen at once.
  b.Form(core::FormRadio, {0, 60, 50, 80}, "Two| colour |green");
  b.Form(core::FormRadio, {0, 90, 50, 110}, "Three|size|s");
  const int fresh = b.Form(core::FormRadio, {0, 120, 50, 140}, "");
  // The check box ID and the new button's blank ID are left out, and the group of the later area
  // comes first.
  EXPECT_EQ(design::RadioGroupIds(doc), (std::vector<std::string>{"size", "colour"}));
  design::FormElementValues v = design::FormElementValuesOf(doc.Area(fresh), "");
  EXPECT_EQ(v.Value, "on") << "a blank value shows on";
  v.Desc = "Blue";
  v.ID = "colour";
  v.Value = "blue";
  v.DescFont = "BXXXFF00005Arial";
  v.Transparent = true;
  ASSERT_TRUE(design::ApplyFormElement(doc, fresh, v).ok());
  // The empty fourth field is the script. It has to keep its place, because the font string is
  // recognised as the fifth.
  EXPECT_EQ(doc.Area(fresh).Payload, "Blue|colour|blue||BXXXFF00005Arial");
  EXPECT_EQ(doc.Area(fresh).KindFlag1, 1);
  EXPECT_EQ(Html(fresh),
            "<INPUT type=\"radio\" value=\"blue\" name=\"colour\"><FONT SIZE=5 COLOR=\"#FF0000\" FACE=\"Arial\"><B>Blue</B></FONT></INPUT>");
}

TEST_F(Properties, TransparencyRefusedWithEffects) {
  const int n = b.Form(core::FormCheck, {0, 0, 50, 20}, "A|a|on");
  // A border is an effect, and that rules transparency out.
  doc.ModifyArea(n, [](core::area& a) { a.SetEffects(0, core::EffectThinBorder); });
  EXPECT_FALSE(design::MayBeTransparent(doc.Area(n)));
  design::FormElementValues v = design::FormElementValuesOf(doc.Area(n), "");
  v.Transparent = true;
  // Asking for transparency all the same is no error: the other values are stored and the flag is
  // left at 0.
  ASSERT_TRUE(design::ApplyFormElement(doc, n, v).ok());
  EXPECT_EQ(doc.Area(n).KindFlag1, 0);
}

TEST_F(Properties, EntryFieldsTakeTheTypedValue) {
  const int n = b.Form(core::FormEntry, {0, 0, 120, 25}, "|name|old|onBlur=\"x()\"");
  // The text typed into the field on the page replaces the value "old", and the first field is set
  // to "text". The ID and the script pass through unchanged.
  design::PrepareTypedPayload(doc, n, "John Smith");
  EXPECT_EQ(doc.Area(n).Payload, "text|name|John Smith|onBlur=\"x()\"");
  const design::FormElementValues v = design::FormElementValuesOf(doc.Area(n), "John Smith");
  EXPECT_EQ(v.Value, "John Smith");
  design::ApplyEntryFlags(doc, n, true, false);
  // The first of the two flags turns the entry into a password field, as the emitted tag shows.
  EXPECT_EQ(doc.Area(n).KindFlag1, 1);
  EXPECT_EQ(Html(n), "<INPUT type=\"password\" value=\"John Smith\" name=\"name\" onBlur=\"x()\" size=17>");
  const int m = b.Form(core::FormMultiLine, {0, 40, 120, 100}, "");
  design::PrepareTypedPayload(doc, m, "Line");
  // A blank record is completed to four fields, with the ID and the script left empty.
  EXPECT_EQ(doc.Area(m).Payload, "area||Line|");
}

TEST_F(Properties, FormElementRefusesWhatWouldBreakTheTag) {
  // Bars can be replaced without harm in displayed text, so that row succeeds. A stray double
  // quote would end an attribute early, so those rows are refused and the old record stays.
  struct Case {
    const char* name;
    design::FormElementValues values;
    bool ok;
    std::string payload;
  };
  const Case cases[] = {
      {"bars in text fields kept as broken bars", {"a|b", "id", "v|w", ""}, true, "a\xA6" "b|id|v\xA6w|"},
      {"unmatched quote in the script", {"a", "id", "v", "onClick=\"x()"}, false, "old|id|v|"},
      {"quote in the value", {"a", "id", "v\"", ""}, false, "old|id|v|"},
      {"quote in the ID", {"a", "i\"d", "v", ""}, false, "old|id|v|"},
  };
  for (const Case& c : cases) {
    const int n = b.Form(core::FormEntry, {0, 0, 120, 25}, "old|id|v|");
    EXPECT_EQ(design::ApplyFormElement(doc, n, c.values).ok(), c.ok) << c.name;
    EXPECT_EQ(doc.Area(n).Payload, c.payload) << c.name;
  }
}

TEST_F(Properties, SubmitResultsInAreaOrder) {
  // The pressed button is reported first, as Submit with its name; the others follow in the order
  // of their areas.
  const int go = b.Form(core::FormButton, {0, 0, 80, 25}, "Send|go|on|");
  b.Form(core::FormCheck, {0, 30, 80, 50}, "News|news|on");
  b.Form(core::FormCheck, {0, 60, 80, 80}, "Spam|spam|on");
  b.Form(core::FormEntry, {0, 90, 80, 115}, "|name|John Smith|");
  b.Form(core::FormSelect, {0, 120, 80, 145}, "Red\r\nGreen|colour|");
  b.Form(core::FormEntry, {0, 150, 80, 175}, "|a=b&c|x y%|");
  design::FormControlState state;
  // Stands in for the live check boxes. Area 2 is "News", so "Spam" counts as unchecked and is
  // left out of the result.
  state.Checked = [](int n) { return n == 2; };
  // A list sends the option currently shown, not the list of options in its payload.
  state.ShownText = [](int) { return std::string("Green"); };
  // Names are encoded as well as values: the "=" and "&" in "a=b&c" become %3D and %26, without
  // which the pair would read as two. Blanks become "+".
  EXPECT_EQ(design::SubmitResults(doc, go, "go", state),
            "Submit=go&news=on&name=John+Smith&colour=Green&a%3Db%26c=x+y%25");
  EXPECT_EQ(design::FormEncode("\xE9-1"), "%E9%2D1");
}

TEST_F(Properties, ButtonOk) {
  const int n = b.Form(core::FormButton, {0, 0, 80, 25}, "");
  // The value is not set below; the "on" in the stored payload is what a blank record yields.
  design::ButtonValues v = design::ButtonValuesOf(doc.Area(n));
  v.Desc = "Send";
  v.ID = "go";
  v.Submit = true;
  ASSERT_TRUE(design::ApplyButton(doc, n, v).ok());
  EXPECT_EQ(doc.Area(n).Payload, "Send|go|on|");
  EXPECT_EQ(doc.Area(n).KindFlag1, 1);
  EXPECT_EQ(doc.Area(n).KindFlag2, 0);
  // Twenty characters cover the tag up to the closing quote of its type.
  EXPECT_EQ(Html(n).substr(0, 20), "<INPUT type=\"submit\"");
  v.Script = "onClick=\"a()";
  EXPECT_FALSE(design::ApplyButton(doc, n, v).ok());
}

TEST_F(Properties, SelectListWidth) {
  EXPECT_EQ(design::LongestOptionLength("Red\r\nGreen\r\nBlue"), 5);
  // The widths are tested with an average character of 7 pixels. Thirty characters need far more
  // than 100 pixels, while five need about 35.
  struct Case {
    const char* name;
    int32_t width;
    int maxLen;
    bool asks;
  };
  const Case cases[] = {
      {"100 pixels, 30 characters: asks", 100, 30, true},
      {"100 pixels, 5 characters: fits", 100, 5, false},
      {"a list narrower than a character", 3, 2, true},
  };
  for (const Case& c : cases) {
    const int n = b.Form(core::FormSelect, {10, 0, 10 + c.width, 25}, "");
    core::ScriptedPrompter p;
    // Queued for every row, even where no question is expected; the count of texts then tells
    // whether it was used.
    p.QueueAnswer(core::Answer::Yes);
    // The second option has two characters, no more than the smallest maxLen, so the first
    // option's length is the one that counts.
    const std::string options = std::string(c.maxLen, 'x') + "\r\nab";
    ASSERT_TRUE(design::ApplySelectList(doc, n, {options, "l", ""}, 7, p).ok()) << c.name;
    EXPECT_EQ(p.Texts().size(), c.asks ? 1u : 0u) << c.name;
    // Asks the production function for the new width, so this test checks that the area follows it
    // and, below, that it really grows.
    const int32_t need = design::SelectListNeededWidth(c.width, 7, c.maxLen);
    EXPECT_EQ(doc.Area(n).Width(), c.asks ? need : c.width) << c.name;
    if (c.asks) {
      EXPECT_GT(need, c.width) << c.name;
    }
  }
  const int n = b.Form(core::FormSelect, {0, 0, 100, 25}, "old|l|");
  // The options go through the same check for double quotes, and a refusal keeps the old list.
  EXPECT_FALSE(design::ApplySelectList(doc, n, {"a\"b", "l", ""}, 7, prompter).ok());
  EXPECT_EQ(doc.Area(n).Payload, "old|l|");
}

TEST_F(Properties, FormDetails) {
  // Without stored details the dialog starts with GET and the name "MyForm", while the URL and the
  // script are blank.
  EXPECT_EQ(design::FormDetailsOf(doc), (design::FormDetailsFields{"GET", "", "MyForm", ""}));
  // A method other than the two offered is read as GET.
  doc.SetFormDetails("PUT|x.cgi||");
  EXPECT_EQ(design::FormDetailsOf(doc).Method, "GET");
  ASSERT_TRUE(design::ApplyFormDetails(doc, {"POST", " /cgi-bin/my form.cgi ", "Order", "onSubmit=\"return ok()\""}).ok());
  // The URL is treated like a link's: blanks outside are trimmed and the one inside becomes %20.
  // The balanced quotes in the script are kept.
  EXPECT_EQ(doc.FormDetails(), "POST|/cgi-bin/my%20form.cgi|Order|onSubmit=\"return ok()\"");
  EXPECT_FALSE(design::ApplyFormDetails(doc, {"GET", "a", "b", "onSubmit=\"x()"}).ok());
  // The refused call has valid first fields, so this shows that nothing is stored until the script
  // has passed as well.
  EXPECT_EQ(doc.FormDetails(), "POST|/cgi-bin/my%20form.cgi|Order|onSubmit=\"return ok()\"");
}

}  // namespace
}  // namespace corvina

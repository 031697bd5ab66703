/*
 * Compares the exact HTML that the emitters for images, rules, embeds, targets and form elements
 * write for an area. A fixture test builds areas in a document, then Emit makes an area table from
 * it, hands the area's rectangle to the emitter and returns the text. Payload fields are separated
 * by bars, while the kind flags and the sub-kind choose variants. Document, options and measurer
 * live as long as one test, so an edit between two calls shows in the second. Sizes in characters
 * rest on a measurer that makes a character 7 pixels wide.
 */
#include "generate/ObjectEmitters.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/Document.h"
#include "generate/PageOptions.h"
#include "generate/PageWriter.h"
#include "tests/generate/Support.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"

using namespace corvina;
using generate::EmitContext;

namespace {

class Emitters : public ::testing::Test {
 protected:
  // With this option on, even an image without alternative text gets an alt attribute, which would
  // upset the exact strings below.
  Emitters() { o.SizeInAlt = false; }

  using Emitter = void (*)(const EmitContext&, const core::Rect&, std::string&);
  // The HTML of the emitter for area n's rectangle.
  std::string Emit(Emitter emitter, int n) {
    // Built anew for each call, so that changes made through ModifyArea or SetAreaPayload since
    // the last call are seen.
    const generate::AreaTable areas = generate::WorkingAreas(doc);
    const EmitContext context{areas, doc, o};
    std::string html;
    // The emitter gets a rectangle, not an area number, and a later overlapping area of the same
    // kind is written instead. Areas of one kind in a test must therefore stay apart unless the
    // overlap is what is tested.
    emitter(context, doc.Area(n).Bounds(), html);
    return html;
  }
  // Overwrites both kind flags after the area is added, so a case that names none runs with both
  // at 0. For an entry they mean password and hidden, for a button submit and reset.
  int Form(uint8_t sub, core::Rect r, std::string payload, uint8_t flag1 = 0, uint8_t flag2 = 0) {
    const int n = build.Form(sub, r, std::move(payload));
    doc.ModifyArea(n, [&](core::area& a) {
      a.KindFlag1 = flag1;
      a.KindFlag2 = flag2;
    });
    return n;
  }

  // The order of these members matters: build works on doc and o is made from measurer, and
  // members are initialised in the order of their declaration.
  core::Document doc;
  corvina::testing::DocumentBuilder build{doc};
  core::FixedWidthMeasurer measurer{7};  // Courier 10: 7 pixels wide, 15 high
  generate::PageOptions o = corvina::testing::DefaultOptions(measurer);
};

}  // namespace

// The image spans 100 to 199 and is written with width 100, that is 199 - 100 + 1. The rule and
// the embed have the same extent but are written with the plain difference, 99 by 49.
TEST_F(Emitters, ImageSizeIsOneMoreThanRuleAndEmbed) {
  const core::Rect r{100, 50, 199, 99};
  const int image = build.Image(r, "a.gif");
  const int rule = build.Rule({300, 50, 399, 99});
  const int embed = build.Embed({500, 50, 599, 99}, "a.mid");
  EXPECT_EQ(Emit(generate::EmitImage, image), "<IMG src=\"a.gif\" width=100 height=50 border=0>");
  EXPECT_EQ(Emit(generate::EmitRule, rule), "<HR width=\"99\" size=\"49\">") << "3-D shading is on when created";
  EXPECT_EQ(Emit(generate::EmitEmbed, embed), "<EMBED src=\"a.mid\" width=99 height=49 loop=0><NOEMBED>a.mid</NOEMBED>")
      << "a payload without a bar is all no-embed text";
}

// The image payload holds file, alternative text, low-resolution file, map and name. A map field
// of just "#" gives ISMAP. The link's line break turns into two blanks, so its script cannot split
// the tag over lines.
TEST_F(Emitters, ImageWithLinkAndEveryField) {
  const int n = build.Image({100, 50, 200, 100}, "pics/a.gif|A picture|pics/low.gif|#|logo");
  build.Link(n, 0, 0, "next.htm|onMouseOver=\"f()\"\r\n|_blank");
  EXPECT_EQ(Emit(generate::EmitImage, n),
            "<A href=\"next.htm\" target=\"_blank\" onMouseOver=\"f()\"  ><IMG src=\"./pics/a.gif\" width=101 height=51 "
            "border=0 alt=\"A picture\" name=\"logo\" lowsrc=\"./pics/low.gif\" ISMAP ></A>");
}

TEST_F(Emitters, ImageMapAndAlternativeText) {
  // A map field with a name after the "#" gives USEMAP instead of ISMAP, and its blanks are kept.
  // The payload stops before the name field, so no name is written.
  const int n = build.Image({100, 50, 200, 100}, "a.gif||| #map1 ");
  EXPECT_EQ(Emit(generate::EmitImage, n), "<IMG src=\"a.gif\" width=101 height=51 border=0 USEMAP=\" #map1 \">");
  doc.SetAreaPayload(n, "");
  EXPECT_EQ(Emit(generate::EmitImage, n), "") << "an image without payload writes nothing";
}

TEST_F(Emitters, SizeInAltReadsTheFileBesideTheDocument) {
  corvina::testing::TempDir dir;
  // The stream is a temporary that closes at the end of this statement, so all 5 bytes are on disk
  // before the emitter asks for the size.
  std::ofstream(dir.File("a.gif")) << "GIF89";
  o.Paths.DocumentFileName = dir.File("page.cvd");
  o.Paths.CurrentFolder = dir.Path() + "/";
  o.SizeInAlt = true;
  const int found = build.Image({100, 50, 200, 100}, "a.gif|Logo");
  const int missing = build.Image({300, 50, 400, 100}, "gone.gif");
  EXPECT_NE(Emit(generate::EmitImage, found).find(" alt=\"Logo, 5 byte(s).\""), std::string::npos);
  // For a file that is not found the separator is still written, with neither text nor size around
  // it.
  EXPECT_NE(Emit(generate::EmitImage, missing).find(" alt=\", \""), std::string::npos);
}

TEST_F(Emitters, LaterOverlappingAreaOfTheKindWins) {
  const int first = build.Image({100, 50, 200, 100}, "first.gif");
  build.Image({150, 60, 250, 120}, "second.gif");
  build.Image({200, 50, 300, 100}, "touching.gif");  // shares only the edge x = 200
  // The second image overlaps the first one's rectangle and replaces it. If a shared edge counted
  // as overlap, the third image would win here.
  EXPECT_NE(Emit(generate::EmitImage, first).find("second.gif"), std::string::npos);
}

TEST_F(Emitters, RuleAndEmbedFlags) {
  const int rule = build.Rule({100, 50, 300, 52});
  // Flag 1 of a rule is its 3-D shading, and clearing it adds NOSHADE.
  doc.ModifyArea(rule, [](core::area& a) { a.KindFlag1 = 0; });
  EXPECT_EQ(Emit(generate::EmitRule, rule), "<HR width=\"200\" size=\"2\" NOSHADE>");
  const int embed = build.Embed({100, 60, 300, 100}, "song.mid|Your browser cannot play it");
  // For an embed the sub-kind is the loop count and flag 2 starts it automatically.
  doc.ModifyArea(embed, [](core::area& a) {
    a.SubKind = 3;
    a.KindFlag2 = 1;
  });
  EXPECT_EQ(Emit(generate::EmitEmbed, embed),
            "<EMBED src=\"song.mid\" width=200 height=40 loop=3 autostart=true><NOEMBED>Your browser cannot play it"
            "</NOEMBED>");
  doc.ModifyArea(embed, [](core::area& a) { a.KindFlag1 = 1; });
  EXPECT_NE(Emit(generate::EmitEmbed, embed).find(" loop=0 "), std::string::npos) << "loop forever wins over the count";
  // The bar with nothing after it leaves out the NOEMBED element, unlike a payload without a bar,
  // which repeats the file name there.
  doc.SetAreaPayload(embed, "song.mid|");
  EXPECT_EQ(Emit(generate::EmitEmbed, embed), "<EMBED src=\"song.mid\" width=200 height=40 loop=0 autostart=true>");
}

// The leading "#" of the payload is dropped from the name. An empty payload gets a default name in
// the HTML only.
TEST_F(Emitters, Targets) {
  const int named = build.Target({100, 50, 120, 70}, "#TOP");
  const int unnamed = build.Target({200, 50, 220, 70}, "");
  EXPECT_EQ(Emit(generate::EmitTarget, named), "<A name=\"TOP\">&nbsp;</A>");
  EXPECT_EQ(Emit(generate::EmitTarget, unnamed), "<A name=\" Target ]\">&nbsp;</A>");
  EXPECT_EQ(doc.Area(unnamed).Payload, "") << "the document is not changed";
}

// The fields are label, ID, value and script. The radio button's script goes out with its own
// leading blank and two blanks for its line break, hence the uneven spacing. The check box's value
// keeps its blanks although its script is trimmed.
TEST_F(Emitters, RadioAndCheckBox) {
  const int radio = Form(core::FormRadio, {100, 50, 200, 70}, "Yes|choice|1| onClick=\"a()\"\r\n|");
  const int check = Form(core::FormCheck, {100, 80, 200, 100}, "Tick|| on | onClick=\"b()\"\r\n|");
  EXPECT_EQ(Emit(generate::EmitFormElement, radio),
            "<INPUT type=\"radio\" value=\"1\" name=\"choice\"  onClick=\"a()\"   >Yes</INPUT>");
  EXPECT_EQ(Emit(generate::EmitFormElement, check),
            "<INPUT type=\"checkbox\" value=\" on \" onClick=\"b()\" >Tick</INPUT>")
      << "a blank ID writes no name; the check box's script is trimmed";
}

TEST_F(Emitters, TextEntryKinds) {
  // 100 pixels at 7 per character: 13 columns, size 14.
  const int plain = Form(core::FormEntry, {100, 50, 200, 70}, "Name|user|Ann|");
  EXPECT_EQ(Emit(generate::EmitFormElement, plain), "<INPUT type=\"text\" value=\"Ann\" name=\"user\" size=14>");
  // Flag 1 and flag 2 are both set here. The empty value is still written as an attribute, and the
  // line break before the script is trimmed away.
  const int both = Form(core::FormEntry, {100, 80, 200, 100}, "|pw||\r\nonBlur=\"c()\" ", 1, 1);
  EXPECT_EQ(Emit(generate::EmitFormElement, both),
            "<INPUT type=\"password\" value=\"\" name=\"pw\" onBlur=\"c()\" size=14>")
      << "password wins over hidden";
  const int hidden = Form(core::FormEntry, {100, 110, 200, 130}, "|h|v|", 0, 1);
  EXPECT_EQ(Emit(generate::EmitFormElement, hidden), "<INPUT type=\"hidden\" value=\"v\" name=\"h\" size=14>");
}

// The third field becomes the element's content, so its line break is kept as it is. The caption
// in the first field does not appear in the tag.
TEST_F(Emitters, MultiLineText) {
  // 150 x 100: 150 / 7 - 1 = 20 columns, 100 / 15 - 3 = 3 rows.
  const int n = Form(core::FormMultiLine, {100, 50, 250, 150}, "Notes|notes|Hello\r\nthere|onFocus=\"d()\"");
  EXPECT_EQ(Emit(generate::EmitFormElement, n),
            "<TEXTAREA  name=\"notes\" onFocus=\"d()\" cols=20 rows=3 >Hello\r\nthere</TEXTAREA>");
}

TEST_F(Emitters, ButtonCaptionIsWidenedToTheArea) {
  // "Go" is 14 pixels wide; blanks are added in pairs until it reaches 100.
  const int submit = Form(core::FormButton, {100, 50, 200, 80}, "Go|b1||", 1, 0);
  EXPECT_EQ(Emit(generate::EmitFormElement, submit), "<INPUT type=\"submit\" value=\"       Go       \" name=\"b1\">");
  const int reset = Form(core::FormButton, {100, 90, 110, 120}, "Clear|||onClick=\"e()\"", 0, 1);
  EXPECT_EQ(Emit(generate::EmitFormElement, reset), "<INPUT type=\"reset\" value=\"Clear\" onClick=\"e()\">")
      << "a caption wider than the area stays as it is";
  // The area is 15 pixels wide and the caption 14, so a single pair is enough. With neither flag
  // set the type is a plain button.
  const int button = Form(core::FormButton, {100, 130, 115, 160}, "Go|||");
  EXPECT_EQ(Emit(generate::EmitFormElement, button), "<INPUT type=\"button\" value=\" Go \">");
}

TEST_F(Emitters, SelectionList) {
  // 100 pixels at 7 per character: 13 columns, so 14 underscores.
  const int n = Form(core::FormSelect, {100, 50, 200, 120}, "Red\r\nGreen\r\n|colour| onChange=\"f()\"\r\n");
  EXPECT_EQ(Emit(generate::EmitFormElement, n),
            "<SELECT  name=\"colour\"  onChange=\"f()\"   > <OPTION value=\"Red\">Red  <OPTION value=\"Green\">Green "
            " <OPTION value=\"\">______________</SELECT>");
  // A list without options gets a default entry, followed by the same line of underscores.
  const int empty = Form(core::FormSelect, {300, 50, 400, 120}, "||");
  EXPECT_EQ(Emit(generate::EmitFormElement, empty),
            "<SELECT > <OPTION value=\"2[Selection List]\">2[Selection List]  <OPTION value=\"\">______________</SELECT>");
}

TEST_F(Emitters, HostileSizesStayBounded) {
  // Without a limit this width would ask for about 306 million underscores, 2147483000 / 7.
  const int wide = Form(core::FormSelect, {0, 50, 2147483000, 120}, "a||");
  EXPECT_LT(Emit(generate::EmitFormElement, wide).size(), 5000u);
  // The width is 4294966000, which a signed 32-bit integer cannot hold, so the padding must cope
  // with the difference as well as with its size.
  const int button = Form(core::FormButton, {-2147483000, 130, 2147483000, 160}, "Go|||");
  EXPECT_LT(Emit(generate::EmitFormElement, button).size(), 9000u);
  // With every character 0 pixels wide, adding blanks never brings the caption nearer to the
  // area's width. One pair is added and then the widening ends.
  const core::FixedWidthMeasurer blind(0);
  o.Measurer = &blind;
  EXPECT_NE(Emit(generate::EmitFormElement, button).find("value=\" Go \""), std::string::npos)
      << "blanks without width do not loop forever";
}

TEST(FormLabel, WrapsTheDescriptionByItsFont) {
  // The font text is read by position: four places for style letters, six for the colour, one for
  // the size, and the rest is the face. For "BI  FF00001Arial" that gives bold and italic, FF0000,
  // 1 and Arial. Style letters count in either case, and the tags nest as B, I, U whatever the
  // order of the letters. A blank description or a blank font leaves the description unwrapped.
  struct Row {
    const char* desc;
    const char* font;
    const char* label;
  };
  for (const Row& r : {
           Row{"Yes", "BI  FF00001Arial", "<FONT SIZE=1 COLOR=\"#FF0000\" FACE=\"Arial\"><B><I>Yes</I></B></FONT>"},
           Row{"Yes", "", "Yes"},
           Row{"  ", "BI  FF00001Arial", "  "},
           Row{"Yes", "   ", "Yes"},
           Row{"Yes", "u", "<U>Yes</U>"},
           Row{"Yes", "SBUI", "<B><I><U>Yes</U></I></B>"},
           Row{"Yes", "b   00FF00", "<FONT SIZE= COLOR=\"#00FF00\"><B>Yes</B></FONT>"},
           Row{"Yes", "XXXX0000FF3", "<FONT SIZE=3 COLOR=\"#0000FF\">Yes</FONT>"},
           Row{"Yes", "BXXXFF00005Arial", "<FONT SIZE=5 COLOR=\"#FF0000\" FACE=\"Arial\"><B>Yes</B></FONT>"},
           // The font text is trimmed before it is read by position.
           Row{"Yes", " B  123456 2 Courier New ", "<FONT SIZE=2 COLOR=\"#23456 \" FACE=\" Courier New\"><B>Yes</B></FONT>"},
           // A quote in the face would end its attribute; the label itself is the author's text.
           Row{"Say \"hi\"", "XXXX0000001My \"Font\"", "<FONT SIZE=1 COLOR=\"#000000\" FACE=\"My &quot;Font&quot;\">Say \"hi\"</FONT>"},
       }) {
    // The brackets make leading and trailing blanks of the font text visible in a failure message.
    EXPECT_EQ(generate::FormLabel(r.desc, r.font), r.label) << "[" << r.font << "]";
  }
}

// A double quote in a value ended its attribute: `alt="say "hi""` broke the element.
TEST_F(Emitters, AQuoteInAnAttributeValueNeverEndsTheAttribute) {
  struct Case {
    const char* name;
    Emitter emitter;
    int area;
    std::string expected;
  };
  // All the areas are created while this list is built, in the order written, and are on the page
  // together when the first one is emitted. Their rectangles are kept apart for that reason. The
  // narrow button and list avoid padding and underscores in the expected text.
  const Case cases[] = {
      {"image file, alternative text and name", generate::EmitImage,
       build.Image({100, 50, 200, 100}, "a\"b.gif|say \"hi\"||#m\"1|lo\"go"),
       "<IMG src=\"a&quot;b.gif\" width=101 height=51 border=0 alt=\"say &quot;hi&quot;\" name=\"lo&quot;go\" "
       "USEMAP=\"#m&quot;1\">"},
      {"entry value and name", generate::EmitFormElement, Form(core::FormEntry, {100, 110, 200, 130}, "|u\"1|6\" tall|"),
       "<INPUT type=\"text\" value=\"6&quot; tall\" name=\"u&quot;1\" size=14>"},
      {"radio value", generate::EmitFormElement, Form(core::FormRadio, {100, 140, 200, 160}, "Big \"one\"|r|\"x\"||"),
       "<INPUT type=\"radio\" value=\"&quot;x&quot;\" name=\"r\">Big \"one\"</INPUT>"},
      {"button caption", generate::EmitFormElement, Form(core::FormButton, {100, 170, 110, 190}, "\"Go\"|||"),
       "<INPUT type=\"button\" value=\"&quot;Go&quot;\">"},
      {"list option value, its text unchanged", generate::EmitFormElement,
       Form(core::FormSelect, {300, 50, 301, 120}, "5\" disk|l|"),
       "<SELECT  name=\"l\"> <OPTION value=\"5&quot; disk\">5\" disk  <OPTION value=\"\"></SELECT>"},
      {"target name", generate::EmitTarget, build.Target({300, 150, 320, 170}, "#a\"b"),
       "<A name=\"a&quot;b\">&nbsp;</A>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Emit(c.emitter, c.area), c.expected) << c.name;
  // The opening tag of a link is tested directly. Its fields are address, script and target, and
  // the script is empty here.
  EXPECT_EQ(generate::LinkOpenTag("a\"b.htm||t\"op", o.Paths), "<A href=\"a&quot;b.htm\" target=\"t&quot;op\">");
}

// A script field brings its own attribute quotes, so replacing them would break the handler. Text
// between the tags ends no attribute and stays as typed.
TEST_F(Emitters, ScriptsAndMultiLineTextKeepTheirQuotes) {
  const int n = Form(core::FormMultiLine, {100, 50, 250, 150}, "|notes|He said \"yes\"|onFocus=\"d()\"");
  EXPECT_EQ(Emit(generate::EmitFormElement, n),
            "<TEXTAREA  name=\"notes\" onFocus=\"d()\" cols=20 rows=3 >He said \"yes\"</TEXTAREA>");
}

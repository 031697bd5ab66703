// Applying a theme to a page and to document files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"
#include "text/RichText.h"
#include "text/Rtf.h"
#include "wizard/ApplyTheme.h"

namespace corvina::wizard {
namespace {

using testing::DocumentBuilder;

// Area payloads hold RTF, so plain words go through a RichText first; Page::Rich reads them back
// the same way.
std::string Rtf(std::string_view plain) { return text::WriteRtf(text::PlainRichText(plain)); }

// A page: text area 1 "Hello world" with a link on "world", an embedded object 2, an image
// 3, a custom HTML area 4 and a transparent text area 5; grey background.
struct Page {
  core::Document doc;
  Page() {
    DocumentBuilder build(doc);
    build.Text({20, 20, 200, 60}, Rtf("Hello world"));
    build.Embed({20, 80, 100, 120}, "clip.wav");
    build.Image({120, 80, 200, 120}, "logo.gif");
    build.Add(core::KindText, core::SubCustomHTML, {20, 140, 200, 160}, "<b>raw</b>");
    build.Text({20, 180, 200, 220}, Rtf("Second"));
    // The range is zero-based and its end is one past the last character: "Hello " fills 0 to 5,
    // so 6 to 11 covers "world".
    build.Link(1, 6, 11, "about.htm");
    doc.SetTransparent(5, core::KindText, true);
    // Area 2 gets a colour of its own, so a theme that wrongly repainted embedded objects would
    // show up.
    doc.ModifyArea(2, [](core::area& a) { a.BackColor = 0x123456; });
    // Leaves one undo step behind; without it the checks that a theme clears undo would pass on a
    // page that never had any.
    doc.TakeUndoRects("Undo Move");
  }
  // Decodes the payload afresh on each call, so call it again after a theme has run. Area numbers
  // start at 1 here, while the Areas list in DocumentContents starts at 0: area 1 is Areas[0].
  text::RichText Rich(int n) const { return text::LoadRichText(doc.Area(n).Payload); }
};

ThemeContext Ctx(const std::string& folder = "/themes") { return {folder, "/pages"}; }

TEST(ApplyTheme, LinkColourOnlyChangesLinksAndNothingElse) {
  Page page;
  const core::DocumentContents before = page.doc.Contents();
  // Theme colours are written red first, but the document keeps red in the lowest byte, so FF0000
  // is stored as 0x0000FF. The other colour tests swap the bytes the same way.
  ApplyTheme(page.doc, ParseTheme("LC=FF0000\r\n"), Ctx());
  EXPECT_EQ(page.doc.Page().LinkColor, 0x0000FFu);
  const text::RichText rich = page.Rich(1);
  // Position 7 is the "o" of "world", inside the link; position 1 lies in "Hello" and must keep
  // colour 0.
  EXPECT_EQ(rich.Format(7).TextColor, 0x0000FFu);
  EXPECT_TRUE(rich.Format(7).Has(text::StyleUnderline));
  EXPECT_EQ(rich.Format(1).TextColor, 0u);
  core::DocumentContents after = page.doc.Contents();
  // The two fields that may differ are put back to their old values, so the comparison below
  // covers the whole rest of the document, including fields added later.
  after.Page.LinkColor = before.Page.LinkColor;
  after.Areas[0].Payload = before.Areas[0].Payload;
  EXPECT_EQ(after, before);
  EXPECT_FALSE(page.doc.CanUndo());
}

TEST(ApplyTheme, BackgroundColourReachesEveryAreaButEmbeddedObjects) {
  Page page;
  ApplyTheme(page.doc, ParseTheme("BGCOL=FFFFE0\r\n"), Ctx());
  EXPECT_EQ(page.doc.Page().BackgroundColor, 0xE0FFFFu);
  // The transparent area 5 and the custom HTML area 4 take the colour as well, although neither is
  // a plain opaque text box.
  for (int n : {1, 3, 4, 5}) EXPECT_EQ(page.doc.Area(n).BackColor, 0xE0FFFFu) << "area " << n;
  EXPECT_EQ(page.doc.Area(2).BackColor, 0x123456u);
  EXPECT_FALSE(page.doc.CanUndo()) << "a theme cannot be undone";
}

// Areas are repainted only when the page colour really changes. The page already has the theme's
// colour here, so the green given to area 3 must survive.
TEST(ApplyTheme, TheSameBackgroundColourLeavesAreasAlone) {
  Page page;
  page.doc.SetBackgroundColor(0xE0FFFF);
  page.doc.ModifyArea(3, [](core::area& a) { a.BackColor = 0x00FF00; });
  ApplyTheme(page.doc, ParseTheme("BGCOL=FFFFE0\r\n"), Ctx());
  EXPECT_EQ(page.doc.Area(3).BackColor, 0x00FF00u);
}

TEST(ApplyTheme, FontAndTextColourRestyleRichTextKeepingLinks) {
  Page page;
  // Cleared by hand so that the check further down proves the theme set it again after rewriting
  // the payload.
  page.doc.Runtime(1).FormatStale = false;
  ApplyTheme(page.doc, ParseTheme("FONT=Verdana\r\nTC=336699\r\n"), Ctx());
  const text::RichText rich = page.Rich(1);
  ASSERT_EQ(rich.Text(), "Hello world");
  // The loop runs over the linked word too: a link takes the new font, though its colour and
  // underline stay its own.
  for (int pos = 0; pos < rich.Length(); ++pos) EXPECT_EQ(rich.Format(pos).FontName, "Verdana");
  EXPECT_EQ(rich.Format(0).TextColor, 0x996633u);
  EXPECT_EQ(rich.Format(6).TextColor, page.doc.Page().LinkColor) << "the link keeps its colour";
  EXPECT_TRUE(rich.Format(6).Has(text::StyleUnderline));
  EXPECT_FALSE(rich.Format(0).Has(text::StyleUnderline));
  EXPECT_EQ(page.Rich(5).Format(0).FontName, "Verdana");
  EXPECT_EQ(page.doc.Area(4).Payload, "<b>raw</b>") << "custom HTML is not rich text";
  EXPECT_TRUE(page.doc.Runtime(1).FormatStale);
  EXPECT_EQ(page.doc.Page().DefaultFontName, "Verdana");
  EXPECT_EQ(page.doc.Page().TextColor, 0x996633u);
}

// A setting absent from a theme means "leave alone", not "back to the default". The red from the
// first theme must still be there after the second, which names only a font.
TEST(ApplyTheme, FontAloneKeepsTextColours) {
  Page page;
  ApplyTheme(page.doc, ParseTheme("TC=FF0000\r\n"), Ctx());
  ApplyTheme(page.doc, ParseTheme("FONT=Georgia\r\n"), Ctx());
  EXPECT_EQ(page.Rich(5).Format(0).TextColor, 0x0000FFu);
  EXPECT_EQ(page.Rich(5).Format(0).FontName, "Georgia");
}

struct ImageCase {
  const char* name;
  const char* themeLine;
  // Decides how the image path is stored, since that path is written relative to this file's
  // folder.
  const char* documentPath;
  const char* storedImage;
  // Expected for both text areas checked, whatever they were before the theme.
  bool transparent;
};

class BackgroundImageTest : public ::testing::TestWithParam<ImageCase> {};

TEST_P(BackgroundImageTest, StoresRelativeToTheDocumentAndSetsTransparency) {
  const ImageCase& c = GetParam();
  Page page;
  // Must come before ApplyTheme, which needs the document's folder to shorten the image path.
  page.doc.SetDocumentFileName(c.documentPath);
  ApplyTheme(page.doc, ParseTheme(c.themeLine), Ctx("/home/u/.local/share/corvina"));
  EXPECT_EQ(page.doc.Page().BackgroundImage, c.storedImage);
  EXPECT_EQ(page.doc.Area(1).KindFlag1 != 0, c.transparent);
  // Area 5 starts out transparent, so the empty image case shows the flag being taken away, while
  // area 1 shows it being given in the other cases.
  EXPECT_EQ(page.doc.Area(5).KindFlag1 != 0, c.transparent);
}

// An absolute path becomes one starting with "./": from /site/sub/index.cvd the file
// /site/back.gif is one folder up, giving ./../back.gif. A bare name whose theme folder is also
// the document's folder stays bare, and a web address is not rewritten. An empty BGIMG still
// counts as a setting: it turns the text opaque.
INSTANTIATE_TEST_SUITE_P(
    Images, BackgroundImageTest,
    ::testing::Values(
        ImageCase{"EmptyLeavesTextOpaque", "BGIMG=\r\n", "/site/index.cvd", "", false},
        ImageCase{"RelativeToThemeFolder", "BGIMG=paper.png\r\n", "/home/u/.local/share/corvina/page.cvd",
                  "paper.png", true},
        ImageCase{"AbsoluteBesideDocument", "BGIMG=/site/img/back.gif\r\n", "/site/index.cvd", "./img/back.gif",
                  true},
        ImageCase{"ClimbsOutOfDocumentFolder", "BGIMG=/site/back.gif\r\n", "/site/sub/index.cvd", "./../back.gif",
                  true},
        ImageCase{"UrlKept", "BGIMG=http://example.com/b.gif\r\n", "/site/index.cvd", "http://example.com/b.gif",
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApplyTheme, LongTitleIsCutForTheImagePath) {
  Page page;
  page.doc.SetDocumentFileName("/site/index.cvd");
  // Title and image path share the 80 characters of TitleString. 70 for the title and 30 for
  // ./images/backgrounds/paper.png make 100, so the title is shortened and ends in dots.
  page.doc.SetTitle(std::string(70, 'T'));
  ApplyTheme(page.doc, ParseTheme("BGIMG=/site/images/backgrounds/paper.png\r\n"), Ctx());
  EXPECT_LE(page.doc.TitleString().size(), 80u);
  EXPECT_EQ(page.doc.Page().Title.substr(page.doc.Page().Title.size() - 3), "...");
}

TEST(ApplyTheme, AnEmptyThemeChangesNothingButClearsUndo) {
  Page page;
  page.doc.ClearChanged();
  const core::DocumentContents before = page.doc.Contents();
  // Without an undo step to begin with, the last check of this test would prove nothing.
  ASSERT_TRUE(page.doc.CanUndo());
  ApplyTheme(page.doc, ParseTheme(""), Ctx());
  EXPECT_EQ(page.doc.Contents(), before);
  EXPECT_FALSE(page.doc.CanUndo());
}

// ---- document files -------------------------------------------------------------------------

class ThemeFilesTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  // Writes the sample page with a plain stream instead of the program's own file writer, so that
  // even a name too long for that writer can be created. The temporary stream is closed at the end
  // of its statement, so the file is complete when the path is returned.
  std::string Save(const std::string& name) {
    Page page;
    const std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary) << core::EncodeDocument(page.doc.Contents());
    return path;
  }
  // A file that cannot be read or decoded fails the test but still returns empty contents, so the
  // caller's remaining checks run instead of stopping on an empty optional.
  static core::DocumentContents Read(const std::string& path) {
    auto bytes = core::ReadDocumentFile(path);
    EXPECT_TRUE(bytes);
    auto data = core::DecodeDocument(bytes.value_or(""));
    EXPECT_TRUE(data);
    return data ? data->Contents : core::DocumentContents{};
  }
};

TEST_F(ThemeFilesTest, ChangesEveryFileAndReportsTheOnesThatCannotBeWritten) {
  const std::string first = Save("first.cvd");
  // A name whose temporary file is longer than a file name may be: readable, not writable.
  const std::string locked = Save(std::string(250, 'l') + ".cvd");
  const std::string last = Save("last.cvd");
  const std::string missing = dir.File("missing.cvd");
  std::ofstream(dir.File("junk.cvd")) << "not a document";
  const std::string junk = dir.File("junk.cvd");
  const auto lockedBefore = core::ReadFile(locked);

  std::vector<std::string> told;
  ThemeRunOptions options;
  // Called once for each file in the order given, with an index from 0 and the full count,
  // including files that then fail. Returning true lets the run go on.
  options.progress = [&told](int index, int count, const std::string& path) {
    EXPECT_EQ(count, 5);
    EXPECT_EQ(static_cast<int>(told.size()), index);
    told.push_back(path);
    return true;
  };
  // The three failing files stand between two good ones, so "last" is changed only if a failure
  // does not end the run.
  const ThemeRunReport report =
      ApplyThemeToFiles(ParseTheme("BGCOL=000080\r\nTC=FFFFFF\r\n"), {first, locked, missing, junk, last}, Ctx(), options);

  EXPECT_EQ(report.changed, (std::vector<std::string>{first, last}));
  ASSERT_EQ(report.failed.size(), 3u);
  EXPECT_NE(report.failed[0].Message().find(std::string(250, 'l')), std::string::npos);
  EXPECT_EQ(report.failed[1].file, missing);
  EXPECT_EQ(report.failed[2].file, junk);
  EXPECT_EQ(told, (std::vector<std::string>{first, locked, missing, junk, last}));

  for (const auto& path : {first, last}) {
    const core::DocumentContents contents = Read(path);
    EXPECT_EQ(contents.Page.BackgroundColor, 0x800000u) << path;
    EXPECT_EQ(contents.Page.TextColor, 0xFFFFFFu) << path;
    // Areas[4] is area 5, which has no link, so its first character must take the theme's text
    // colour.
    EXPECT_EQ(text::LoadRichText(contents.Areas[4].Payload).Format(0).TextColor, 0xFFFFFFu) << path;
    // The options leave keepBackup at its default, which keeps a copy beside each changed file.
    EXPECT_TRUE(core::FileExists(core::ChangeFileExt(path, ".bak"))) << path;
  }
  // The two fallbacks differ on purpose: if both reads failed, "?" and "!" would not match and the
  // test would still fail.
  EXPECT_EQ(core::ReadFile(locked).value_or("?"), lockedBefore.value_or("!")) << "left as it was";
  const std::string text = ThemeRunFailureText(report);
  EXPECT_NE(text.find("missing.cvd"), std::string::npos);
  EXPECT_NE(text.find("junk.cvd"), std::string::npos);
}

TEST_F(ThemeFilesTest, ADamagedFileIsNotWrittenBackShorter) {
  const std::string path = Save("cut.cvd");
  auto bytes = core::ReadFile(path);
  ASSERT_TRUE(bytes);
  // Dropping the last 30 bytes leaves a file that starts like a real document but breaks off.
  // Saving whatever could still be decoded would lose the rest for good, so the file must be
  // reported and keep its exact bytes.
  const std::string cut = bytes->substr(0, bytes->size() - 30);
  ASSERT_TRUE(core::WriteFileAtomic(path, cut));
  const ThemeRunReport report = ApplyThemeToFiles(ParseTheme("TC=FF0000\r\n"), {path}, Ctx());
  EXPECT_TRUE(report.changed.empty());
  ASSERT_EQ(report.failed.size(), 1u);
  EXPECT_EQ(report.failed[0].file, path);
  EXPECT_EQ(*core::ReadFile(path), cut);
}

TEST_F(ThemeFilesTest, ProgressCanStopTheRun) {
  const std::string a = Save("a.cvd");
  const std::string b = Save("b.cvd");
  ThemeRunOptions options;
  options.keepBackup = false;
  // Allows index 0 and refuses index 1. The question is asked before the file is touched, so "b"
  // keeps its old text colour.
  options.progress = [](int index, int, const std::string&) { return index == 0; };
  const ThemeRunReport report = ApplyThemeToFiles(ParseTheme("TC=FF0000\r\n"), {a, b}, Ctx(), options);
  EXPECT_EQ(report.changed, std::vector<std::string>{a});
  EXPECT_FALSE(core::FileExists(dir.File("a.bak")));
  EXPECT_EQ(Read(b).Page.TextColor, 0u);
}

}  // namespace
}  // namespace corvina::wizard

// The states the viewers keep of the document follow it: the design surface's selection and
// tool, the window's caption and commands, through resets, deletions, loads and saves.

#include <gtest/gtest.h>

#include "core/Document.h"
#include "core/DocumentFile.h"
#include "design/DesignState.h"
#include "shell/WindowState.h"
#include "tests/core/FileEnv.h"
#include "tests/support/DocumentBuilder.h"

using namespace corvina;
using namespace corvina::core;
using corvina::testing::DocumentBuilder;
using Env = corvina::testing::FileEnv;

namespace {

TEST(Document, StartsEmptyWithTheStartUpProperties) {
  Document doc;
  // The surface and the window are viewers attached to the document before anything changes, so
  // they can follow it from the start. They are declared after it and are therefore destroyed
  // before it, an order the tests here keep throughout.
  corvina::design::DesignState surface{doc};
  corvina::shell::WindowState window{doc};
  EXPECT_EQ(doc.AreaCount(), 0);
  EXPECT_EQ(doc.LinkCount(), 0);
  EXPECT_EQ(doc.ParaInfoCount(), 0);
  EXPECT_EQ(doc.Page().Title, "Untitled Page");
  EXPECT_EQ(doc.Page().BackgroundColor, 0xC0C0C0u);
  EXPECT_EQ(doc.Page().LinkColor, 0xFF0000u);
  EXPECT_EQ(doc.Page().ActiveLinkColor, 0x0000FFu);
  EXPECT_EQ(doc.Page().DefaultFontName, "Times New Roman");
  // Entry 0 can be read although the count is 0, so it stands outside the counted entries and
  // carries the default style.
  EXPECT_EQ(doc.ParaInfo(0).Style, NumArabic);
  EXPECT_FALSE(doc.DocumentChanged());
  EXPECT_EQ(doc.UndoCaption(), "[Nothing to Undo]");
  EXPECT_FALSE(window.Commands().Save);
}

TEST(Document, ResetKeepsColoursAndSizeButClearsTheRest) {
  Document doc;
  corvina::design::DesignState surface{doc};
  corvina::shell::WindowState window{doc};
  DocumentBuilder b(doc);
  // Page settings fall into two groups at a reset. The background colour and page size are kept,
  // while the title, background image, areas and file name return to their start values.
  doc.SetBackgroundColor(RGB(255, 255, 0));
  doc.SetBackgroundImage("tile.gif");
  doc.SetTitle("Mine");
  doc.SetPageSize(1000, 2000);
  b.Text({10, 20, 100, 200});
  b.Image({110, 20, 200, 100}, "a.gif");
  doc.SetDocumentFileName("/x/page.cvd");
  doc.ResetDocument();
  EXPECT_EQ(doc.Page().BackgroundColor, RGB(255, 255, 0)) << "a new page keeps the previous colour";
  EXPECT_EQ(doc.Page().PageWidth, 1000);
  EXPECT_EQ(doc.Page().Title, "Untitled Page");
  EXPECT_TRUE(doc.Page().BackgroundImage.empty());
  EXPECT_EQ(doc.AreaCount(), 0);
  EXPECT_TRUE(doc.DocumentFileName().empty());
  // A reset document is shown as "[untitled]", while one opened from a template is shown as
  // "[untitled.cvd]". Both have an empty file name, so the caption cannot be worked out from the
  // name alone.
  EXPECT_EQ(window.Caption(), " - [untitled]");
  EXPECT_FALSE(doc.DocumentChanged());
  EXPECT_FALSE(window.Commands().Optimize);
  EXPECT_EQ(surface.ToolKind(), 0);
}

TEST(Document, DeletingDisablesSaveAndOptimize) {
  Document doc;
  corvina::design::DesignState surface{doc};
  corvina::shell::WindowState window{doc};
  DocumentBuilder b(doc);
  b.Text({10, 20, 100, 100});
  b.Rule({110, 20, 200, 30});
  EXPECT_TRUE(window.Commands().Save);
  EXPECT_TRUE(window.Commands().Optimize);
  // Save needs at least one area and Optimize at least two. Areas are numbered from 1 and close up
  // after a deletion, so the second DeleteArea(1) removes what was area 2.
  doc.DeleteArea(1);
  EXPECT_FALSE(window.Commands().Optimize) << "fewer than two areas";
  EXPECT_TRUE(window.Commands().Save);
  doc.DeleteArea(1);
  EXPECT_FALSE(window.Commands().Save) << "no area left";
}

TEST(Document, SelectionFollowsDeletion) {
  Document doc;
  corvina::design::DesignState surface{doc};
  corvina::shell::WindowState window{doc};
  DocumentBuilder b(doc);
  b.Text({10, 20, 100, 100});
  b.Text({110, 20, 200, 100});
  b.Text({210, 20, 300, 100});
  // Selection and current area are held by number in the surface, not in the document. Deleting
  // area 1 turns area 3 into area 2, and both numbers have to move down with it, or they would
  // point past the two areas left.
  surface.SetSelected(3, true);
  surface.SetCurrentArea(3);
  doc.DeleteArea(1);
  EXPECT_TRUE(surface.IsSelected(2)) << "the selection moves with its area";
  EXPECT_EQ(surface.CurrentArea(), 2);
  EXPECT_EQ(surface.SelectedCount(), 1);
  surface.SelectAll();
  EXPECT_EQ(surface.SelectedCount(), 2);
  surface.SelectNone();
  EXPECT_EQ(surface.SelectedCount(), 0);
}

TEST(DocumentFile, SaveOfAnUntitledDocumentAsksForAName) {
  Env env;
  Document doc;
  corvina::design::DesignState surface{doc};
  corvina::shell::WindowState window{doc};
  DocumentBuilder(doc).Rule({20, 30, 200, 40});
  // No file choice is queued, and the scripted dialog then counts as cancelled. The attempt must
  // leave the document untitled, so that the next save asks again.
  auto cancelled = SaveDocument(doc, "", env.ctx);
  ASSERT_FALSE(cancelled);
  EXPECT_EQ(cancelled.error().code, ErrorCode::Cancelled);
  ASSERT_EQ(env.prompter.Requests().size(), 1u);
  EXPECT_EQ(env.prompter.Requests()[0].text, "Save document as...");
  EXPECT_EQ(env.prompter.Requests()[0].proposed, "Untitled");

  env.prompter.QueueFile(env.dir.File("named.cvd"));
  ASSERT_TRUE(SaveDocument(doc, "", env.ctx));
  EXPECT_EQ(doc.DocumentFileName(), env.dir.File("named.cvd"));
  EXPECT_EQ(window.Caption(), " - named.cvd");
  EXPECT_FALSE(doc.DocumentChanged());
  // The history holds exactly one entry: the saved file is added once, and the cancelled attempt
  // before it adds nothing.
  EXPECT_EQ(env.history, std::vector<std::string>{env.dir.File("named.cvd")});
}

TEST(DocumentFile, TemplatesOpenUntitled) {
  Env env;
  Document doc;
  corvina::design::DesignState surface{doc};
  corvina::shell::WindowState window{doc};
  DocumentBuilder(doc).Rule({20, 30, 200, 40});
  const std::string path = env.dir.File("letter.cvt");
  ASSERT_TRUE(SaveDocument(doc, path, env.ctx));
  // A second document is used because the first keeps the name it was saved under. Only loading
  // drops the name of a template.
  Document opened;
  corvina::design::DesignState openedSurface{opened};
  corvina::shell::WindowState openedWindow{opened};
  ASSERT_EQ(LoadDocument(opened, path, env.ctx).outcome, LoadOutcome::Loaded);
  EXPECT_TRUE(opened.DocumentFileName().empty());
  EXPECT_EQ(openedWindow.Caption(), " - [untitled.cvd]");
  EXPECT_EQ(opened.AreaCount(), 1);
  // Cleared so that the first request below belongs to this save. Its result does not matter here,
  // only that it opens the dialog instead of writing over the template.
  env.prompter.ClearRequests();
  (void)SaveDocument(opened, opened.DocumentFileName(), env.ctx);
  ASSERT_FALSE(env.prompter.Requests().empty());
  EXPECT_EQ(env.prompter.Requests()[0].type, ScriptedPrompter::RequestType::SaveFile);
}

TEST(DocumentFile, LoadAsksToSaveAChangedDocumentFirst) {
  Env env;
  Document source;
  corvina::design::DesignState sourceSurface{source};
  corvina::shell::WindowState sourceWindow{source};
  DocumentBuilder(source).Rule({20, 30, 200, 40});
  const std::string path = env.dir.File("other.cvd");
  ASSERT_TRUE(SaveDocument(source, path, env.ctx));

  Document doc;

  corvina::design::DesignState surface{doc};

  corvina::shell::WindowState window{doc};
  DocumentBuilder(doc).Rule({20, 60, 200, 70});
  const std::string mine = env.dir.File("mine.cvd");
  // The order is question, save dialog, then load. The Yes answers the question, and since the
  // document has no name yet, the queued file answers the dialog that follows.
  env.prompter.QueueAnswer(Answer::Yes);
  env.prompter.QueueFile(mine);
  ASSERT_EQ(LoadDocument(doc, path, env.ctx).outcome, LoadOutcome::Loaded);
  EXPECT_EQ(env.prompter.Requests()[0].text, "Document has changed.\n\rDo you want to save changes?");
  EXPECT_TRUE(FileExists(mine)) << "Yes saved the changed document";
  // Saving first named the document mine.cvd. The load has to replace that name and clear the
  // changed mark, so both are checked after the whole sequence.
  EXPECT_EQ(doc.DocumentFileName(), path);
  EXPECT_FALSE(doc.DocumentChanged());
  EXPECT_EQ(window.Caption(), " - other.cvd");
  EXPECT_TRUE(window.Commands().Save);
  EXPECT_FALSE(window.Commands().Preview) << "no page generated yet";
  // Whether a generated page exists is looked up while loading, so the file made here counts only
  // after another load. The temporary stream closes at the end of the statement, so the file is
  // complete by then. The document is unchanged, so the second load asks nothing.
  std::ofstream(env.dir.File("other.htm")) << "<html>";
  ASSERT_EQ(LoadDocument(doc, path, env.ctx).outcome, LoadOutcome::Loaded);
  EXPECT_TRUE(window.Commands().Preview);
}

TEST(DocumentFile, PreviewFollowsThePageGenerateWritesForNamesWithSeveralDots) {
  Env env;
  Document source;
  corvina::design::DesignState sourceSurface{source};
  corvina::shell::WindowState sourceWindow{source};
  DocumentBuilder(source).Rule({20, 30, 200, 40});
  const std::string path = env.dir.File("my.page.cvd");
  ASSERT_TRUE(SaveDocument(source, path, env.ctx));
  // Only the last extension is replaced to find the page: my.page.cvd belongs to my.page.htm.
  // Cutting at the first dot would take this file for it and enable Preview for another document's
  // page.
  std::ofstream(env.dir.File("my.htm")) << "<html>";
  Document doc;
  corvina::design::DesignState surface{doc};
  corvina::shell::WindowState window{doc};
  ASSERT_EQ(LoadDocument(doc, path, env.ctx).outcome, LoadOutcome::Loaded);
  EXPECT_FALSE(window.Commands().Preview) << "Generate writes my.page.htm; my.htm is the page of my.cvd";
  // With the right page in place the same load enables Preview, which shows that the earlier
  // refusal was about the name and not about dots as such.
  std::ofstream(env.dir.File("my.page.htm")) << "<html>";
  ASSERT_EQ(LoadDocument(doc, path, env.ctx).outcome, LoadOutcome::Loaded);
  EXPECT_TRUE(window.Commands().Preview);
}

}  // namespace

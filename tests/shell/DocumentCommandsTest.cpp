/*
 * Drives the document commands (new, open, save, revert, exit, delete, select all) through a
 * scripted prompter and checks what they do to the document, the files and the window. Answers and
 * file choices are queued before a command runs, and the recorded requests show afterwards which
 * questions came and in what order. Commands that would drop unsaved changes ask first, and a
 * cancelled dialog leaves the document changed and in place. Scratch copies follow the same rule:
 * they go after a successful save or on leaving, and stay after a failure.
 */
#include "shell/DocumentCommands.h"

#include <gtest/gtest.h>

#include "shell/AutoSave.h"
#include "tests/shell/ShellFixture.h"

using namespace corvina;
using namespace corvina::core;
using namespace corvina::shell;
using corvina::testing::DocumentBuilder;
using corvina::testing::ShellFixture;
using RT = ScriptedPrompter::RequestType;

namespace {

TEST(NewPage, ResetsAndTakesTheDialogValues) {
  ShellFixture f;
  DocumentBuilder(f.doc).Rule({20, 20, 100, 24});
  f.doc.SetBackgroundColor(RGB(255, 255, 0));
  f.doc.SetDisableLevel2(true);
  // The dialog hands over title, width and height as text, with optional meta information. The
  // last two arguments are the design window's size, which is used only where a text is not a
  // number, so 900 and 700 must not appear here.
  shell::ApplyNewPage(f.doc, {"My page", "640", "1500", std::nullopt}, 900, 700);
  EXPECT_EQ(f.doc.AreaCount(), 0);
  EXPECT_EQ(f.doc.Page().PageWidth, 640);
  EXPECT_EQ(f.doc.Page().PageHeight, 1500);
  EXPECT_EQ(f.doc.Page().Title, "My page");
  EXPECT_EQ(f.doc.Page().BackgroundColor, RGB(255, 255, 0)) << "colours survive New";
  EXPECT_FALSE(f.doc.DisableLevel2());
  EXPECT_FALSE(f.doc.DocumentChanged());
  EXPECT_EQ(f.window.Caption(), " - [untitled]");
}

TEST(NewPage, NonNumericSizeKeepsTheDesignWindowAndLongTitlesAreCut) {
  ShellFixture f;
  // The title of 100 characters is cut to 76 plus three dots, 79 in all. "wide" and the empty text
  // are not numbers, so 1024 and 700 are taken from the design window.
  shell::ApplyNewPage(f.doc, {std::string(100, 't'), "wide", "", std::nullopt}, 1024, 700);
  EXPECT_EQ(f.doc.Page().PageWidth, 1024);
  EXPECT_EQ(f.doc.Page().PageHeight, 700);
  EXPECT_EQ(f.doc.Page().Title, std::string(76, 't') + "...");
  // Numbers outside the range are clamped instead of replaced by the window's size: "-5" gives 1
  // and "99999" gives 32766.
  shell::ApplyNewPage(f.doc, {"x", "-5", "99999", std::nullopt}, 1024, 700);
  EXPECT_EQ(f.doc.Page().PageWidth, 1);
  EXPECT_EQ(f.doc.Page().PageHeight, 32766);
}

TEST(NewPage, MetaInformationConfirmedInTheDialogSurvivesTheReset) {
  ShellFixture f;
  MetaInfo meta;
  meta.Author = "Ann";
  meta.Keywords = "k";
  // The value is filled up with zeros to three digits, so "5" comes back as "005".
  meta.RefreshSeconds = "5";
  // The reset clears the document, so the meta information has to be put in after it. Doing so
  // must not leave the new page marked as changed.
  shell::ApplyNewPage(f.doc, {"t", "800", "600", meta}, 800, 600);
  EXPECT_EQ(f.doc.Meta().Author, "Ann");
  EXPECT_EQ(f.doc.Meta().RefreshSeconds, "005");
  EXPECT_EQ(f.doc.PageRecord().Kind, KindPageRecord);
  EXPECT_FALSE(f.doc.DocumentChanged());
}

TEST(Open, AsksToSaveThenLoadsTheChosenFile) {
  ShellFixture f;
  const std::string path = f.WriteDocument("page.cvd", 2, "Page");
  DocumentBuilder(f.doc).Rule({20, 20, 100, 24});
  // Answers and file choices wait in separate queues. The question about saving takes the No, and
  // the open dialog then takes the path.
  f.prompter.QueueAnswer(Answer::No);
  f.prompter.QueueFile(path);
  auto ctx = f.Context();
  EXPECT_EQ(shell::RunOpen(f.doc, ctx).outcome, LoadOutcome::Loaded);
  ASSERT_EQ(f.prompter.Requests().size(), 2u);
  EXPECT_EQ(f.prompter.Requests()[0].text, "Document has changed.\n\rDo you want to save changes?");
  EXPECT_EQ(f.prompter.Requests()[1].type, RT::OpenFile);
  EXPECT_EQ(f.prompter.Requests()[1].text, "Open Corvina document or template");
  EXPECT_EQ(f.prompter.Requests()[1].caption,
            "Corvina Hypertext Document (*.cvd)|*.cvd|Corvina HyperText Template (*.cvt)|*.cvt|"
            "Corvina Project (*.cvp)|*.cvp");
  EXPECT_EQ(f.doc.AreaCount(), 2);
  EXPECT_EQ(f.doc.DocumentFileName(), path);
  EXPECT_FALSE(f.doc.DocumentChanged());
}

TEST(Open, CancelledDialogKeepsTheDocument) {
  ShellFixture f;
  DocumentBuilder(f.doc).Rule({20, 20, 100, 24});
  // No only skips the saving. The changes are lost when a file is really loaded, so cancelling the
  // dialog after it leaves the area and the changed mark as they were.
  f.prompter.QueueAnswer(Answer::No);
  f.prompter.QueueFile(std::nullopt);
  auto ctx = f.Context();
  EXPECT_EQ(shell::RunOpen(f.doc, ctx).outcome, LoadOutcome::Nothing);
  EXPECT_EQ(f.doc.AreaCount(), 1);
  EXPECT_TRUE(f.doc.DocumentChanged());
}

TEST(Open, SaveCancelledAfterYesKeepsTheChangesAndOpensNothing) {
  ShellFixture f;
  DocumentBuilder(f.doc).Rule({20, 20, 100, 24});
  f.prompter.QueueAnswer(Answer::Yes);
  f.prompter.QueueFile(std::nullopt);  // the untitled document's Save As dialog is cancelled
  // This choice must stay unused. If the command went on after the cancelled save, it would take
  // this file, a third request would appear and the document would hold two areas.
  f.prompter.QueueFile(f.WriteDocument("other.cvd", 2));
  auto ctx = f.Context();
  EXPECT_EQ(shell::RunOpen(f.doc, ctx).outcome, LoadOutcome::Nothing);
  ASSERT_EQ(f.prompter.Requests().size(), 2u);
  EXPECT_EQ(f.prompter.Requests()[1].type, RT::SaveFile);
  EXPECT_EQ(f.doc.AreaCount(), 1);
  EXPECT_TRUE(f.doc.DocumentChanged());
}

TEST(Open, TemplateOpensUntitledAndSaveThenAsksForAName) {
  ShellFixture f;
  const std::string tpl = f.WriteDocument("start.cvt", 1);
  f.prompter.QueueFile(tpl);
  auto ctx = f.Context();
  ASSERT_EQ(shell::RunOpen(f.doc, ctx).outcome, LoadOutcome::Loaded);
  // A template gives its content but not its name. With the name empty, the save below has to ask,
  // and the template file is not overwritten.
  EXPECT_EQ(f.doc.DocumentFileName(), "");
  EXPECT_EQ(f.window.Caption(), " - [untitled.cvd]");
  f.prompter.QueueFile(f.Work("mine.cvd"));
  ASSERT_TRUE(shell::RunSave(f.doc, ctx));
  EXPECT_EQ(f.prompter.Requests().back().type, RT::SaveFile);
  EXPECT_EQ(f.prompter.Requests().back().proposed, "Untitled");
  EXPECT_TRUE(FileExists(f.Work("mine.cvd")));
}

TEST(SaveAs, TemplateFilterGivesTheCvtExtensionAndTheOldScratchCopyGoes) {
  ShellFixture f;
  const std::string path = f.WriteDocument("page.cvd", 1);
  auto ctx = f.Context();
  // The document is still empty and unchanged here, so loading asks nothing and uses up no queued
  // answer.
  ASSERT_EQ(LoadDocument(f.doc, path, ctx).outcome, LoadOutcome::Loaded);
  DocumentBuilder(f.doc).Rule({20, 80, 100, 84});
  ASSERT_TRUE(shell::SaveScratchCopy(f.doc, ctx));
  ASSERT_TRUE(FileExists(f.Home("page.cvz")));

  f.prompter.QueueFile(f.Work("layout.cvd"));
  // The chosen filter decides the extension, even over one that was typed: layout.cvd is written
  // as layout.cvt and no layout.cvd appears.
  f.prompter.QueueFilter(shell::kTemplateFilter);
  ASSERT_TRUE(shell::RunSaveAs(f.doc, ctx));
  const auto& asked = f.prompter.Requests().back();
  EXPECT_EQ(asked.text, "Save document as...");
  EXPECT_EQ(asked.proposed, "page.cvd");
  EXPECT_EQ(asked.caption, "Corvina HyperText Document (*.cvd)|*.cvd|Corvina HyperText Template (*.cvt)|*.cvt");
  EXPECT_TRUE(FileExists(f.Work("layout.cvt")));
  EXPECT_FALSE(FileExists(f.Work("layout.cvd")));
  // The copy was named after the old document, page.cvd. It has to be found by that name although
  // the document is already called layout.cvt by now.
  EXPECT_FALSE(FileExists(f.Home("page.cvz")));
  EXPECT_EQ(f.doc.DocumentFileName(), f.Work("layout.cvt"));
  EXPECT_FALSE(f.doc.DocumentChanged());
}

TEST(SaveAs, AFailedSaveKeepsTheScratchCopy) {
  ShellFixture f;
  DocumentBuilder(f.doc).Rule({20, 80, 100, 84});
  auto ctx = f.Context();
  ASSERT_TRUE(shell::SaveScratchCopy(f.doc, ctx));
  ASSERT_TRUE(FileExists(f.Home("Untitled.cvz")));
  // The folder does not exist, so the dialog succeeds and the writing fails. That is a different
  // path from a cancelled dialog, and the scratch copy must outlive it.
  f.prompter.QueueFile(f.Work("no such folder/page.cvd"));
  EXPECT_FALSE(shell::RunSaveAs(f.doc, ctx));
  EXPECT_TRUE(FileExists(f.Home("Untitled.cvz"))) << "it holds the only copy of the changes";
  EXPECT_TRUE(f.doc.DocumentChanged());
}

TEST(SaveAs, UntitledProposesUntitledAndCancelWritesNothing) {
  ShellFixture f;
  DocumentBuilder(f.doc).Rule({20, 80, 100, 84});
  f.prompter.QueueFile(std::nullopt);
  auto ctx = f.Context();
  const Status s = shell::RunSaveAs(f.doc, ctx);
  ASSERT_FALSE(s);
  // Cancelling is reported as an error with its own code, so a caller can tell it from a write
  // that failed.
  EXPECT_EQ(s.error().code, ErrorCode::Cancelled);
  EXPECT_EQ(f.prompter.Requests().back().proposed, "Untitled");
  EXPECT_TRUE(f.doc.DocumentChanged());
}

TEST(Revert, YesReloadsTheSavedVersionWithoutAskingToSave) {
  ShellFixture f;
  const std::string path = f.WriteDocument("page.cvd", 2);
  auto ctx = f.Context();
  ASSERT_EQ(LoadDocument(f.doc, path, ctx).outcome, LoadOutcome::Loaded);
  DocumentBuilder(f.doc).Rule({20, 80, 100, 84});
  // Cleared so that the count below holds just the two revert questions. A question about saving
  // would make it three.
  f.prompter.ClearRequests();
  f.prompter.QueueAnswer(Answer::No);
  EXPECT_EQ(shell::RunRevert(f.doc, ctx).outcome, LoadOutcome::Nothing);
  EXPECT_EQ(f.doc.AreaCount(), 3) << "No keeps the changes";
  f.prompter.QueueAnswer(Answer::Yes);
  EXPECT_EQ(shell::RunRevert(f.doc, ctx).outcome, LoadOutcome::Loaded);
  EXPECT_EQ(f.doc.AreaCount(), 2);
  EXPECT_FALSE(f.doc.DocumentChanged());
  ASSERT_EQ(f.prompter.Requests().size(), 2u) << "only the revert questions";
  EXPECT_EQ(f.prompter.Requests()[1].text,
            "This will loose all changes.\n\rAre you sure you want to revert to last saved version?");
}

TEST(Revert, UntitledDocumentKeepsItsChanges) {
  ShellFixture f;
  DocumentBuilder(f.doc).Rule({20, 80, 100, 84});
  // Any yes-or-no question would be answered Yes, so the empty request list shows that nothing was
  // asked, not that the user declined.
  f.prompter.defaultYesNo = Answer::Yes;
  auto ctx = f.Context();
  EXPECT_EQ(shell::RunRevert(f.doc, ctx).outcome, LoadOutcome::Nothing);
  EXPECT_TRUE(f.doc.DocumentChanged()) << "Exit must still ask";
  EXPECT_TRUE(f.prompter.Requests().empty());
}

struct ExitCase {
  // One row of the exit table. A row without saveAs has its save dialog cancelled, which matters
  // only when the answer is Yes.
  const char* name;
  Answer answer;
  std::optional<std::string> saveAs;  // the save dialog's choice (untitled document)
  ExitDecision expected;
  bool savedFile;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of its raw bytes.
inline void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class Exit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(Exit, FollowsTheAnswer) {
  ShellFixture f;
  const auto& c = GetParam();
  DocumentBuilder(f.doc).Rule({20, 80, 100, 84});
  auto ctx = f.Context();
  ASSERT_TRUE(shell::SaveScratchCopy(f.doc, ctx));
  f.prompter.QueueAnswer(c.answer);
  // A file choice is queued for every row, but only a Yes reaches the save dialog. In the other
  // rows it is left over without effect.
  f.prompter.QueueFile(c.saveAs ? std::optional<std::string>(f.Work(*c.saveAs)) : std::nullopt);
  EXPECT_EQ(shell::RunExit(f.doc, ctx), c.expected);
  EXPECT_EQ(f.prompter.Requests().front().text, "Save file before exiting ?");
  EXPECT_EQ(f.prompter.Requests().front().type, RT::YesNoCancel);
  EXPECT_EQ(FileExists(f.Work("exit.cvd")), c.savedFile);
  // Three things go together: leaving the program, the scratch copy gone and the changed mark
  // cleared. This holds for No as well, where the changes are given up without being written.
  const bool terminated = c.expected == ExitDecision::Terminate;
  EXPECT_EQ(FileExists(f.Home("Untitled.cvz")), !terminated) << "the scratch copy goes only when leaving";
  EXPECT_EQ(f.doc.DocumentChanged(), !terminated);
}

// The last argument turns each row's name into the test's name. GoogleTest accepts only letters,
// digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(
    Cases, Exit,
    ::testing::Values(ExitCase{"cancel_stays", Answer::Cancel, std::nullopt, shell::ExitDecision::Stay, false},
                      ExitCase{"no_leaves", Answer::No, std::nullopt, shell::ExitDecision::Terminate, false},
                      ExitCase{"yes_saves_and_leaves", Answer::Yes, "exit.cvd", shell::ExitDecision::Terminate, true},
                      ExitCase{"cancelled_save_keeps_the_program_running", Answer::Yes, std::nullopt,
                               shell::ExitDecision::Stay, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExitUnchanged, LeavesWithoutAQuestion) {
  ShellFixture f;
  auto ctx = f.Context();
  EXPECT_EQ(shell::RunExit(f.doc, ctx), ExitDecision::Terminate);
  EXPECT_TRUE(f.prompter.Requests().empty());
}

TEST(DeleteSelected, OneAreaWithoutConfirmationAsksNothingAGroupAlwaysAsks) {
  ShellFixture f;
  DocumentBuilder b(f.doc);
  // The tops are 20, 40, 60 and 80. Deleting area 2 leaves 20, 60 and 80, and deleting areas 1 and
  // 2 of those leaves the one at 80, which the last check looks for.
  for (int i = 0; i < 4; ++i) b.Rule({20, 20 + 20 * i, 100, 24 + 20 * i});
  ASSERT_TRUE(f.settings.SetConfirmDel(false));
  f.design.SetSelected(2, true);
  EXPECT_EQ(shell::DeleteSelectedAreas(f.design, f.doc, f.prompter, f.settings), 1);
  EXPECT_TRUE(f.prompter.Requests().empty());
  EXPECT_EQ(f.doc.AreaCount(), 3);

  f.design.SetSelected(1, true);
  f.design.SetSelected(2, true);
  // With confirmation switched off, two selected areas still bring up the question. A No deletes
  // nothing and keeps the selection, which the Yes below relies on because it selects nothing
  // again.
  f.prompter.QueueAnswer(Answer::No);
  EXPECT_EQ(shell::DeleteSelectedAreas(f.design, f.doc, f.prompter, f.settings), 0);
  EXPECT_EQ(f.doc.AreaCount(), 3);
  ASSERT_EQ(f.prompter.Requests().size(), 1u);
  EXPECT_EQ(f.prompter.Requests()[0].kind, MessageKind::Warning);

  f.prompter.QueueAnswer(Answer::Yes);
  // Areas are renumbered after each deletion, so a loop going upwards would step over the
  // neighbour of the area just deleted and return 1.
  EXPECT_EQ(shell::DeleteSelectedAreas(f.design, f.doc, f.prompter, f.settings), 2) << "adjacent selected areas both go";
  EXPECT_EQ(f.doc.AreaCount(), 1);
  EXPECT_EQ(f.doc.Area(1).Top, 80);
}

TEST(DeleteSelected, ConfirmationIsOnByDefaultAndNothingSelectedDoesNothing) {
  ShellFixture f;
  DocumentBuilder(f.doc).Rule({20, 20, 100, 24});
  // The count of deleted areas is 0 both for an empty selection and for a No. Only the request
  // list tells them apart.
  EXPECT_EQ(shell::DeleteSelectedAreas(f.design, f.doc, f.prompter, f.settings), 0);
  EXPECT_TRUE(f.prompter.Requests().empty());
  f.design.SetSelected(1, true);
  f.prompter.QueueAnswer(Answer::Yes);
  EXPECT_EQ(shell::DeleteSelectedAreas(f.design, f.doc, f.prompter, f.settings), 1);
  EXPECT_EQ(f.prompter.Requests().size(), 1u);
  EXPECT_FALSE(f.window.Commands().Save) << "deleting the last area disables Save";
}

TEST(MarkTransparent, EveryTextAreaAndNothingElse) {
  ShellFixture f;
  DocumentBuilder b(f.doc);
  const int text = b.Text({20, 20, 100, 40});
  // Custom HTML is a subtype of the text kind and has to be marked too, so the test for a text
  // area must go by kind and not by subtype.
  const int custom = b.Add(KindText, SubCustomHTML, {20, 50, 100, 70}, "<B>x</B>");
  const int image = b.Image({120, 20, 200, 80}, "a.gif|||");
  shell::MarkTextAreasTransparent(f.doc);
  EXPECT_NE(f.doc.Area(text).KindFlag1, 0);
  EXPECT_NE(f.doc.Area(custom).KindFlag1, 0);
  EXPECT_EQ(f.doc.Area(image).KindFlag1, 0) << "an image's flag means something else";
}

TEST(SelectAll, SwitchesToTheSelectToolFirst) {
  ShellFixture f;
  DocumentBuilder b(f.doc);
  b.Rule({20, 20, 100, 24});
  b.Rule({20, 40, 100, 44});
  // Another tool is active at first. Selecting all has to bring the tool back to kind 0 as well as
  // select both areas.
  f.design.SetTool(1, 0);
  shell::SelectAllAreas(f.design);
  EXPECT_EQ(f.design.ToolKind(), 0);
  EXPECT_EQ(f.design.SelectedCount(), 2);
}


// Revert after the file was deleted did nothing at all.
TEST(Revert, AVanishedFileIsNamedAndTheChangesStay) {
  ShellFixture f;
  const std::string path = f.WriteDocument("page.cvd", 2);
  auto ctx = f.Context();
  ASSERT_EQ(LoadDocument(f.doc, path, ctx).outcome, LoadOutcome::Loaded);
  DocumentBuilder(f.doc).Rule({20, 80, 100, 84});
  ASSERT_TRUE(RemoveFile(path));
  f.prompter.ClearRequests();
  // A Yes stands ready for a question that must not come: the missing file is noticed first, and
  // the single request is the warning. Asking before looking would have the user agree to lose
  // changes that nothing could replace.
  f.prompter.defaultYesNo = Answer::Yes;
  EXPECT_EQ(shell::RunRevert(f.doc, ctx).outcome, LoadOutcome::Nothing);
  EXPECT_EQ(f.doc.AreaCount(), 3);
  EXPECT_TRUE(f.doc.DocumentChanged());
  ASSERT_EQ(f.prompter.Requests().size(), 1u);
  EXPECT_EQ(f.prompter.Requests()[0].kind, MessageKind::Warning);
  EXPECT_EQ(f.prompter.Requests()[0].text, path + std::string(shell::kRevertVanished));
}

}  // namespace

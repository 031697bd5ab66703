/*
 * Plays through a start after an interrupted run, when a scratch copy of a changed document may
 * lie in the home folder. A helper leaves such copies by auto-saving a separate document, and the
 * tests then run recovery on the fixture's empty one with a scripted answer. They follow the
 * outcome through the document, its name, the window caption, the current folder and the files
 * left on disk. A copy disappears when it is restored or declined, but one that cannot be read is
 * kept.
 */
#include "shell/CrashRecovery.h"

#include <gtest/gtest.h>

#include "shell/AutoSave.h"
#include "tests/shell/ShellFixture.h"

using namespace corvina;
using namespace corvina::core;
using namespace corvina::shell;
using corvina::testing::DocumentBuilder;
using corvina::testing::ShellFixture;

namespace {

// Leaves a scratch copy as an interrupted run would: a changed document auto-saved.
void LeaveScratchCopy(ShellFixture& f, const std::string& name, int areas) {
  // The copy comes from its own Document, so f.doc stays empty as at a real start. The rules are
  // stacked 10 apart: for i = 2 the rectangle is {20, 40, 200, 44}. The copy takes its name from
  // the document, page.cvd giving page.cvz in the home folder. A failing ASSERT_TRUE leaves only
  // this helper, not the test that called it.
  Document lost;
  DocumentBuilder b(lost);
  for (int i = 0; i < areas; ++i) b.Rule({20, 20 + 10 * i, 200, 24 + 10 * i});
  lost.SetDocumentFileName(f.Work(name));
  auto ctx = f.Context();
  ASSERT_TRUE(shell::SaveScratchCopy(lost, ctx));
}

TEST(CrashRecovery, NothingIsOfferedWithoutAScratchCopy) {
  ShellFixture f;
  auto ctx = f.Context();
  // The prompter must stay unused as well: a start without a copy shows no question.
  EXPECT_EQ(shell::TryCrashRecovery(f.doc, f.window, ctx), RecoveryOutcome::NothingFound);
  EXPECT_TRUE(f.prompter.Requests().empty());
}

TEST(CrashRecovery, YesRestoresTheWorkUnderItsOwnName) {
  ShellFixture f;
  LeaveScratchCopy(f, "page.cvd", 3);
  f.prompter.QueueAnswer(Answer::Yes);
  auto ctx = f.Context();
  ctx.currentFolder = f.dir.Path();  // start-up runs elsewhere; last.dir brings it back
  ASSERT_EQ(shell::TryCrashRecovery(f.doc, f.window, ctx), RecoveryOutcome::Recovered);

  ASSERT_EQ(f.prompter.Requests().size(), 1u);
  EXPECT_EQ(f.prompter.Requests()[0].caption, "Recover File");
  EXPECT_EQ(f.prompter.Requests()[0].text, shell::RecoverDialogText());
  EXPECT_EQ(f.doc.AreaCount(), 3);
  EXPECT_EQ(f.doc.DocumentFileName(), f.Work("page.cvd"));
  EXPECT_EQ(ctx.currentFolder, f.workFolder) << "current folder from last.dir";
  EXPECT_TRUE(f.doc.DocumentChanged());
  EXPECT_EQ(f.window.Caption(), " Corvina - page.cvd [RECOVERED VERSION]");
  EXPECT_FALSE(FileExists(f.Home("page.cvz"))) << "the copy is used up";
}

TEST(CrashRecovery, MissingLastDirKeepsTheCurrentFolder) {
  ShellFixture f;
  LeaveScratchCopy(f, "page.cvd", 1);
  // Without last.dir there is no folder to return to, so the recovered document gets its name in
  // the folder that was current at the start, here f.dir and not the work folder.
  ASSERT_TRUE(RemoveFile(f.Home(std::string(shell::kLastDirFile))));
  f.prompter.QueueAnswer(Answer::Yes);
  auto ctx = f.Context();
  ctx.currentFolder = f.dir.Path();
  ASSERT_EQ(shell::TryCrashRecovery(f.doc, f.window, ctx), RecoveryOutcome::Recovered);
  EXPECT_EQ(ctx.currentFolder, f.dir.Path());
  EXPECT_EQ(f.doc.DocumentFileName(), f.dir.File("page.cvd"));
}

TEST(CrashRecovery, OnlyTheFirstCopyIsOfferedAndDecliningDeletesIt) {
  ShellFixture f;
  LeaveScratchCopy(f, "alpha.cvd", 1);
  LeaveScratchCopy(f, "beta.cvd", 2);
  auto ctx = f.Context();
  // Two copies are waiting, but a single answer is queued. alpha.cvz is asked about and deleted on
  // No, while beta.cvz stays for the next call.
  f.prompter.QueueAnswer(Answer::No);
  EXPECT_EQ(shell::TryCrashRecovery(f.doc, f.window, ctx), RecoveryOutcome::Declined);
  EXPECT_EQ(f.prompter.Requests().size(), 1u) << "one question per start";
  EXPECT_FALSE(FileExists(f.Home("alpha.cvz")));
  EXPECT_TRUE(FileExists(f.Home("beta.cvz")));
  EXPECT_EQ(f.doc.AreaCount(), 0);

  f.prompter.QueueAnswer(Answer::Yes);
  EXPECT_EQ(shell::TryCrashRecovery(f.doc, f.window, ctx), RecoveryOutcome::Recovered) << "the next start offers the other";
  EXPECT_EQ(f.doc.AreaCount(), 2);
  // Restoring beta also removed its copy, so a third call finds nothing, although the recovered
  // document itself is still unsaved.
  EXPECT_EQ(shell::TryCrashRecovery(f.doc, f.window, ctx), RecoveryOutcome::NothingFound);
}

// A recovered untitled page was saved as "Untitled.cvd" in the last folder without a question.
TEST(CrashRecovery, ARecoveredUntitledPageAsksWhereToSave) {
  ShellFixture f;
  Document lost;
  DocumentBuilder(lost).Rule({20, 20, 200, 24});
  auto ctx = f.Context();
  ASSERT_TRUE(shell::SaveScratchCopy(lost, ctx));  // untitled: "Untitled.cvz"
  f.prompter.QueueAnswer(Answer::Yes);
  ASSERT_EQ(shell::TryCrashRecovery(f.doc, f.window, ctx), RecoveryOutcome::Recovered);
  EXPECT_EQ(f.doc.AreaCount(), 1);
  EXPECT_EQ(f.doc.DocumentFileName(), "") << "still untitled";
  EXPECT_TRUE(f.doc.DocumentChanged());
  // The recovery question is cleared so that the first request seen below is the save dialog. The
  // queued nullopt cancels that dialog.
  f.prompter.ClearRequests();
  f.prompter.QueueFile(std::nullopt);
  EXPECT_FALSE(core::SaveDocument(f.doc, f.doc.DocumentFileName(), ctx)) << "the name was not given";
  ASSERT_FALSE(f.prompter.Requests().empty());
  EXPECT_EQ(f.prompter.Requests()[0].type, ScriptedPrompter::RequestType::SaveFile);
  EXPECT_FALSE(FileExists(f.Work("Untitled.cvd")));
}

// A copy cut short is recovered as far as it goes, untitled, so that its document is not
// replaced by less at the next save.
TEST(CrashRecovery, ADamagedCopyIsRecoveredUntitledWithAWarning) {
  ShellFixture f;
  LeaveScratchCopy(f, "page.cvd", 3);
  const std::string copy = f.Home("page.cvz");
  const std::string bytes = ReadFile(copy).value_or("");
  // Cutting the last 10 bytes damages the end of the third area. The two before it are still read,
  // which gives the "2 of 3" in the warning.
  ASSERT_TRUE(WriteFileAtomic(copy, bytes.substr(0, bytes.size() - 10)));
  f.prompter.QueueAnswer(Answer::Yes);
  auto ctx = f.Context();
  ASSERT_EQ(shell::TryCrashRecovery(f.doc, f.window, ctx), RecoveryOutcome::Recovered);
  EXPECT_EQ(f.doc.AreaCount(), 2);
  EXPECT_EQ(f.doc.DocumentFileName(), "");
  EXPECT_TRUE(f.doc.DocumentChanged());
  // The question comes first and the warning second, so the warning is shown only after the user
  // has agreed to recover.
  ASSERT_EQ(f.prompter.Requests().size(), 2u);
  EXPECT_EQ(f.prompter.Requests()[1].kind, MessageKind::Warning);
  EXPECT_NE(f.prompter.Requests()[1].text.find("only 2 of 3 areas could be read"), std::string::npos)
      << f.prompter.Requests()[1].text;
}

TEST(CrashRecovery, UnreadableCopyIsReportedAndKept) {
  ShellFixture f;
  // The extension is in capitals, so the search for copies has to find it whatever its case. The
  // content fails only when it is loaded, after the Yes.
  ASSERT_TRUE(WriteFileAtomic(f.Home("broken.CVZ"), "not a document"));
  f.prompter.QueueAnswer(Answer::Yes);
  auto ctx = f.Context();
  EXPECT_EQ(shell::TryCrashRecovery(f.doc, f.window, ctx), RecoveryOutcome::Unreadable);
  ASSERT_EQ(f.prompter.Requests().size(), 2u);
  EXPECT_EQ(f.prompter.Requests()[1].kind, MessageKind::Error);
  EXPECT_EQ(f.prompter.Requests()[1].text, f.Home("broken.CVZ") + " is not a Corvina document.");
  EXPECT_TRUE(FileExists(f.Home("broken.CVZ"))) << "nothing is thrown away unasked";
  // A failed recovery must not mark the empty document as changed, or leaving the program would
  // ask to save it.
  EXPECT_FALSE(f.doc.DocumentChanged());
}

}  // namespace

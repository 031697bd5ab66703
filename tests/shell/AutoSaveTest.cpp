/*
 * Checks when a changed document is saved to a scratch copy and what that saving leaves untouched.
 * The timer tests move a manual clock and pass each step through RunAutoSave, which answers
 * Nothing, IntervalOnly or Save. The timer must be enabled first; its first due tick with a change
 * only switches from 20 seconds to the Save time in the settings, and the copy follows one such
 * interval later. The remaining tests call SaveScratchCopy directly, without timer or clock.
 */
#include "shell/AutoSave.h"

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "shell/CrashRecovery.h"
#include "tests/shell/ShellFixture.h"

using namespace corvina;
using namespace corvina::core;
using namespace corvina::shell;
using corvina::testing::DocumentBuilder;
using corvina::testing::ShellFixture;

namespace {

struct AutoSaveFixture : ShellFixture {
  // Stands before the timer, which is constructed from it. Time moves only through After, so the
  // tests never wait.
  ManualClock clock;
  AutoSaveTimer timer{clock};

  // Moves time on and lets the timer act, as the window's timer does.
  AutoSaveAction After(int64_t ms) {
    clock.Advance(ms);
    auto ctx = Context();
    return RunAutoSave(timer, doc, ctx);
  }
  // Adds one area, which is enough to make the document count as changed.
  void Edit() { DocumentBuilder(doc).Rule({20, 20, 200, 24}); }
};

TEST(AutoSaveTimer, FirstTickAfterTwentySecondsOnlySetsTheInterval) {
  AutoSaveFixture f;
  f.timer.Enable();
  f.Edit();
  EXPECT_EQ(f.After(19999), AutoSaveAction::Nothing) << "not due before 20 s";
  EXPECT_EQ(f.After(1), AutoSaveAction::IntervalOnly);
  EXPECT_EQ(f.timer.IntervalMs(), 10 * 60000) << "default Save time is 10 minutes";
  EXPECT_TRUE(shell::FindScratchCopies(f.programFolder).empty()) << "the first tick saves nothing";
  // The new interval is counted from the tick that set it: 600000 ms later the copy is due, and 1
  // ms earlier it is not.
  EXPECT_EQ(f.After(10 * 60000 - 1), AutoSaveAction::Nothing);
  EXPECT_EQ(f.After(1), AutoSaveAction::Save);
  EXPECT_EQ(shell::FindScratchCopies(f.programFolder).size(), 1u);
}

TEST(AutoSaveTimer, UnchangedDocumentOrAutoSaveOffKeepsTheShortInterval) {
  AutoSaveFixture f;
  f.timer.Enable();
  EXPECT_EQ(f.After(20000), AutoSaveAction::Nothing) << "unchanged";
  EXPECT_EQ(f.timer.IntervalMs(), shell::kFirstAutoSaveIntervalMs);
  f.Edit();
  ASSERT_TRUE(f.settings.SetAutoSave(false));
  EXPECT_EQ(f.After(20000), AutoSaveAction::Nothing) << "switched off";
  EXPECT_EQ(f.timer.IntervalMs(), shell::kFirstAutoSaveIntervalMs);
  ASSERT_TRUE(f.settings.SetAutoSave(true));
  ASSERT_TRUE(f.settings.SetSaveTime(3));
  // The earlier ticks did nothing but still started another 20 seconds, so this is the third one,
  // at 60 seconds. With a change and auto-save on, it takes over the 3 minutes.
  EXPECT_EQ(f.After(20000), AutoSaveAction::IntervalOnly);
  EXPECT_EQ(f.timer.IntervalMs(), 3 * 60000);
}

TEST(AutoSaveTimer, DisabledTimerNeverTicks) {
  AutoSaveFixture f;
  f.Edit();
  // A negative remaining time means the timer is not running, so even ten hours bring no tick.
  EXPECT_EQ(f.timer.RemainingMs(), -1);
  EXPECT_EQ(f.After(10 * 3600 * 1000), AutoSaveAction::Nothing) << "not enabled before the splash closes";
}

TEST(SaveScratchCopy, WritesTheCopyAndLastDirAndLeavesTheDocumentAsItWas) {
  AutoSaveFixture f;
  const std::string path = f.WriteDocument("page.cvd", 2);
  auto ctx = f.Context();
  ctx.currentFolder = f.dir.Path();  // started elsewhere: the document's own folder counts
  ASSERT_EQ(LoadDocument(f.doc, path, ctx).outcome, LoadOutcome::Loaded);
  f.Edit();
  const std::string caption = f.window.Caption();
  ASSERT_TRUE(shell::SaveScratchCopy(f.doc, ctx));

  EXPECT_TRUE(FileExists(f.Home("page.cvz")));
  EXPECT_EQ(shell::ReadLastDir(f.programFolder), f.workFolder) << "the document's folder";
  EXPECT_TRUE(f.doc.DocumentChanged()) << "the document stays changed";
  EXPECT_EQ(f.doc.DocumentFileName(), path) << "the real name comes back";
  EXPECT_EQ(f.window.Caption(), caption);
  EXPECT_EQ(f.status.last, "") << "status line cleared";
  // The copy replaces the extension, giving page.cvz; it is not appended to the document's full
  // name.
  EXPECT_FALSE(FileExists(path + ".cvz"));

  Document copy;
  ScriptedPrompter quiet;
  FileContext readCtx{quiet, f.status, f.settings};
  readCtx.programFolder = f.programFolder;
  ASSERT_EQ(LoadDocument(copy, f.Home("page.cvz"), readCtx).outcome, LoadOutcome::Loaded);
  // The two areas written to page.cvd plus the one added by Edit.
  EXPECT_EQ(copy.AreaCount(), 3) << "the copy holds the unsaved area";
}

TEST(SaveScratchCopy, UntitledDocumentIsSavedAsUntitledCvz) {
  AutoSaveFixture f;
  f.Edit();
  auto ctx = f.Context();
  ASSERT_TRUE(shell::SaveScratchCopy(f.doc, ctx));
  EXPECT_TRUE(FileExists(f.Home("Untitled.cvz")));
  EXPECT_EQ(shell::ReadLastDir(f.programFolder), f.workFolder) << "untitled: the current folder";
  EXPECT_EQ(f.doc.DocumentFileName(), "");
  EXPECT_EQ(f.window.Caption(), " - [untitled]");
  EXPECT_TRUE(f.prompter.Requests().empty()) << "no save dialog for a scratch copy";
}

}  // namespace

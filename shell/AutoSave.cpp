/*
 * Decides when an automatic save is due and writes it to a scratch file, leaving the document's
 * own file alone. RunAutoSave first lets the timer use up an expired period, then asks it for an
 * action and writes only on Save.
 */
#include "shell/AutoSave.h"

#include "core/Clock.h"
#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/StatusSink.h"

namespace corvina::shell {

void AutoSaveTimer::Enable() {
  m_enabled = true;
  m_intervalMs = kFirstAutoSaveIntervalMs;
  m_periodStart = m_clock.NowMs();
}

int64_t AutoSaveTimer::RemainingMs() const {
  if (!m_enabled) return -1;
  const int64_t left = m_periodStart + m_intervalMs - m_clock.NowMs();
  return left > 0 ? left : 0;
}

// A disabled timer reports -1, not 0, so it never ticks. The new period starts now, even if the
// caller then saves nothing.
bool AutoSaveTimer::TakeTick() {
  if (RemainingMs() != 0) return false;
  m_periodStart = m_clock.NowMs();
  return true;
}

// A period shorter than the setting is only lengthened, without saving. At 10 minutes the interval
// becomes 600000 ms, and the next qualifying tick saves; raising the setting later costs one such
// tick again.
AutoSaveAction AutoSaveTimer::Tick(bool documentChanged, bool autoSaveOn, int saveMinutes) {
  if (!documentChanged || !autoSaveOn) return AutoSaveAction::Nothing;
  const int64_t interval = int64_t{saveMinutes} * 60000;
  const bool firstTick = m_intervalMs < interval;
  m_intervalMs = interval;
  return firstTick ? AutoSaveAction::IntervalOnly : AutoSaveAction::Save;
}

core::Status SaveScratchCopy(core::Document& doc, const core::FileContext& ctxIn) {
  core::FileContext ctx = ctxIn;
  ctx.hooks.afterSave = nullptr;  // a scratch copy is never a project's file
  ctx.hooks.rewriteLink = nullptr;
  const std::string folder = ctx.ProgramFolderInUse();
  const std::string realName = doc.DocumentFileName();
  // The folder recovery puts the document back into: its own folder (the program does not
  // follow the open dialog into other folders), the current folder while it is untitled.
  std::string current = core::ExtractFileDir(realName);
  if (current.empty()) current = ctx.CurrentFolderInUse();
  const std::string scratch = core::ScratchCopyPath(doc, ctx);

  (void)core::WriteFileAtomic(core::JoinPath(folder, kLastDirFile), current + "\n");
  const core::Status saved = core::SaveDocument(doc, scratch, ctx);
  // Done even when saving failed: the document must still count as unsaved and keep its real name,
  // not the scratch one.
  doc.MarkChanged();
  doc.SetDocumentFileName(realName);
  ctx.status.SetStatus("");
  return saved;
}

AutoSaveAction RunAutoSave(AutoSaveTimer& timer, core::Document& doc, const core::FileContext& ctx) {
  if (!timer.TakeTick()) return AutoSaveAction::Nothing;
  const AutoSaveAction action = timer.Tick(doc.DocumentChanged(), ctx.settings.AutoSave(), ctx.settings.SaveTime());
  if (action == AutoSaveAction::Save) (void)SaveScratchCopy(doc, ctx);
  return action;
}

}  // namespace corvina::shell

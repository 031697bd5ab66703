#pragma once
/// Auto-save: a timer that first ticks 20 seconds after start-up and then every configured
/// number of minutes, and the scratch copy it writes into the program folder.

#include <cstdint>
#include <string_view>

#include "core/Result.h"

namespace corvina::core {
class Clock;
class Document;
struct FileContext;
}  // namespace corvina::core

namespace corvina::shell {


inline constexpr int64_t kFirstAutoSaveIntervalMs = 20000;
/// One text line in the program folder: the current folder at the last auto-save.
inline constexpr std::string_view kLastDirFile = "last.dir";

enum class AutoSaveAction {
  Nothing,       ///< the document is unchanged or auto-save is off
  IntervalOnly,  ///< the first tick after start-up: only the interval was set
  Save,          ///< the interval was set and a scratch copy is due
};

/// The timer of auto-save on a Clock, so that tests move time by hand.
class AutoSaveTimer {
 public:
  explicit AutoSaveTimer(const core::Clock& clock) : m_clock(clock) {}

  /// Starts the timer with the first interval (20 s) from now.
  void Enable();
  void Disable() { m_enabled = false; }
  bool Enabled() const { return m_enabled; }
  int64_t IntervalMs() const { return m_intervalMs; }
  /// Milliseconds until the next tick (0 when due), -1 when disabled.
  int64_t RemainingMs() const;
  /// True when a tick is due; the next period then starts now.
  bool TakeTick();

  /// One tick: with a changed document and auto-save on, the interval becomes `saveMinutes`
  /// minutes; when the interval was smaller than that (the first tick) nothing is saved.
  AutoSaveAction Tick(bool documentChanged, bool autoSaveOn, int saveMinutes);

 private:
  const core::Clock& m_clock;
  bool m_enabled = false;
  int64_t m_intervalMs = kFirstAutoSaveIntervalMs;
  int64_t m_periodStart = 0;
};

/// Writes the scratch copy of the document: the program folder + its file name (or
/// "Untitled.cvd") with extension ".cvz"; the document's folder (the current folder while it
/// is untitled) goes into "last.dir".  The
/// document keeps its file name and caption and stays changed; the status line is cleared.
/// A failed write has been shown to the user and is returned.
core::Status SaveScratchCopy(core::Document& doc, const core::FileContext& ctx);

/// Polls the timer and runs what a due tick asks for; returns the tick's action
/// (Nothing when no tick was due).
AutoSaveAction RunAutoSave(AutoSaveTimer& timer, core::Document& doc, const core::FileContext& ctx);

}  // namespace corvina::shell

#pragma once
/// The decisions of start-up that need no window: which document opens, which first-run steps
/// are still due, and the texts of the history list the auto-load reads.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvina::core {
class Settings;
}  // namespace corvina::core

namespace corvina::shell {


/// The sample document opened on the first run, relative to the program folder (and to the
/// read-only data folder, where it ships).
inline constexpr std::string_view kSampleDocument = "samples/welcome.cvd";
/// The sample site as a project, opened on the first run.
inline constexpr std::string_view kSampleProject = "samples/sample project.cvp";

/// The entries of History/"List": lines separated by CR LF (a lone LF is accepted too);
/// empty lines are dropped.
std::vector<std::string> SplitHistoryList(std::string_view list);
/// The document an entry names: the text before its first "|", trimmed.
std::string HistoryEntryPath(std::string_view entry);

/// The document to auto-load: with Config/"Auto-load" "Yes" and History/"Current" 0 or more,
/// the path of that entry of the list, clamped to the last entry; "" otherwise (also when the
/// list is empty).
std::string AutoLoadPath(const core::Settings& settings);

/// What start-up opens after the splash when nothing was recovered: the first command-line
/// argument when there is one (even an empty one), else the auto-load path.
std::string StartupDocumentPath(const std::vector<std::string>& args, const core::Settings& settings);

/// The first-run steps still due.
struct FirstRunSteps {
  bool detectBrowser = false;  ///< Setup/"Status" empty: auto-detect, run the OK step, cards 7 and 0
  bool openSample = false;     ///< Setup/"RunOne" empty: open the sample, write "No"
  bool operator==(const FirstRunSteps&) const = default;
};
FirstRunSteps PendingFirstRunSteps(const core::Settings& settings);

// ---- the splash and About windows, on the shell's clock ----

inline constexpr int64_t kSplashTimeoutMs = 7000;
inline constexpr int64_t kNoticeStepMs = 55;    ///< the About notice moves up a pixel per step
inline constexpr int64_t kNoticePauseMs = 5000;  ///< back in its place, it rests this long

/// Milliseconds left before a splash opened at `openedAtMs` closes by itself (0 when due).
int64_t SplashRemainingMs(int64_t openedAtMs, int64_t nowMs);

struct NoticePosition {
  int offset = 0;  ///< pixels scrolled up (0: in its place)
  bool paused = false;
  bool operator==(const NoticePosition&) const = default;
};
/// Where the About notice of `height` pixels stands `elapsedMs` after the window opened: one
/// pixel up every step; when all of it has gone by it is back in its place for the pause,
/// then it scrolls again.
NoticePosition NoticePositionAt(int64_t elapsedMs, int height);

}  // namespace corvina::shell

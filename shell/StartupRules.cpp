/*
 * Decides from the command line and the settings what start-up opens, and from elapsed times where
 * the splash and the About notice stand. An argument wins over the history, which is split into
 * entries before the current one is picked. Times come in as parameters, so no clock is read here.
 */
#include "shell/StartupRules.h"

#include <algorithm>

#include "core/Settings.h"
#include "core/Strings.h"

namespace corvina::shell {

std::vector<std::string> SplitHistoryList(std::string_view list) {
  std::vector<std::string> entries;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find('\n', start);
    if (end == std::string_view::npos) end = list.size();
    std::string line(list.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!core::Trim(line).empty()) entries.push_back(std::move(line));
    start = end + 1;
  }
  return entries;
}

std::string HistoryEntryPath(std::string_view entry) { return core::Trim(core::BarField(entry, 1)); }

std::string AutoLoadPath(const core::Settings& settings) {
  if (!settings.AutoLoad()) return {};
  const int current = settings.HistoryCurrent();
  if (current < 0) return {};
  const std::vector<std::string> entries = SplitHistoryList(settings.HistoryList());
  if (entries.empty()) return {};
  // The negative check above must come first, since the cast would turn -1 into a huge index.
  // Current 9 with 3 entries picks index 2.
  const size_t index = std::min(static_cast<size_t>(current), entries.size() - 1);
  return HistoryEntryPath(entries[index]);
}

std::string StartupDocumentPath(const std::vector<std::string>& args, const core::Settings& settings) {
  if (!args.empty()) return args.front();
  return AutoLoadPath(settings);
}

FirstRunSteps PendingFirstRunSteps(const core::Settings& settings) {
  FirstRunSteps steps;
  steps.detectBrowser = settings.SetupStatus().empty();
  steps.openSample = settings.RunOne().empty();
  return steps;
}

int64_t SplashRemainingMs(int64_t openedAtMs, int64_t nowMs) {
  // The upper bound covers a clock that went back. Opened at 1000 and asked at 3000, 5000 ms
  // remain.
  return std::clamp<int64_t>(kSplashTimeoutMs - (nowMs - openedAtMs), 0, kSplashTimeoutMs);
}

NoticePosition NoticePositionAt(int64_t elapsedMs, int height) {
  if (height <= 0 || elapsedMs <= 0) return {};
  const int64_t scrolling = int64_t{height} * kNoticeStepMs;
  // A height of 100 scrolls for 5500 ms in a cycle of 10500: at 5600 it rests, at 10610 t is 110
  // and the offset 2.
  const int64_t t = elapsedMs % (scrolling + kNoticePauseMs);
  if (t >= scrolling) return {0, true};
  return {static_cast<int>(t / kNoticeStepMs), false};
}

}  // namespace corvina::shell

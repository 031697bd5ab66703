#pragma once
// Shared pieces of the generate tests: areas from rectangles, default page options with a
// fixed-width measurer, and a status sink that records what it was told.

#include <string>
#include <vector>

#include "core/Area.h"
#include "core/StatusSink.h"
#include "core/TextMeasurer.h"
#include "generate/LayoutGrid.h"
#include "generate/PageOptions.h"

namespace corvina::testing {

inline core::area AreaOf(core::Rect r, uint8_t kind = core::KindImage, uint8_t subKind = 0) {
  core::area a;
  a.SetBounds(r);
  a.Kind = kind;
  a.SubKind = subKind;
  a.EditLock = core::kReal48One;
  a.Effects = core::kReal48One;
  return a;
}

inline generate::AreaTable AreasOf(std::initializer_list<core::Rect> rects) {
  generate::AreaTable areas;
  for (const auto& r : rects) areas.push_back(AreaOf(r));
  return areas;
}

/// Options as a fresh settings store gives them, for a document at `documentFileName`.
inline generate::PageOptions DefaultOptions(const core::TextMeasurer& measurer,
                                            const std::string& documentFileName = "/site/page.cvd") {
  generate::PageOptions o;
  o.Measurer = &measurer;
  o.Paths.DocumentFileName = documentFileName;
  o.Paths.CurrentFolder = documentFileName.substr(0, documentFileName.rfind('/') + 1);
  return o;
}

class RecordingStatusSink final : public core::StatusSink {
 public:
  void SetStatus(std::string_view text) override { statuses.emplace_back(text); }
  void SetProgress(int percent) override { progress.push_back(percent); }
  void HideProgress() override { ++hidden; }

  std::vector<std::string> statuses;
  std::vector<int> progress;
  int hidden = 0;
};

}  // namespace corvina::testing

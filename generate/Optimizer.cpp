#include "generate/Optimizer.h"

#include <algorithm>
#include <cstdlib>

#include "core/Document.h"
#include "core/StatusSink.h"
#include "core/Strings.h"
#include "generate/PageWriter.h"

namespace corvina::generate {

namespace {

bool Near(int64_t a, int64_t b, int threshold) { return std::llabs(a - b) <= threshold; }

class Snapper {
 public:
  Snapper(AreaTable& areas, int threshold, int pageHeight, core::StatusSink& status)
      : m_areas(areas), m_threshold(threshold), m_pageHeight(pageHeight > 0 ? pageHeight : 1), m_status(status) {}

  void Run() {
    m_cut = BandCuts(m_areas);
    const size_t bands = m_cut.size() - 1;  // the values after Cut[0], the final -1 included
    for (size_t l = 0; l < bands; ++l) {
      SnapBandHorizontally(l);
      Report(static_cast<int>(static_cast<int64_t>(l) * 100 / static_cast<int64_t>(bands)) / 2);
    }
    SnapVertically();
  }

 private:
  // Edges below the page's height (or a damaged height) must not run the bar past its end.
  void Report(int percent) {
    percent = std::clamp(percent, 0, 100);
    m_status.SetStatus("Optimizing... " + std::to_string(percent) + "%");
    m_status.SetProgress(percent);
  }

  // A band's upper limit is the next cut; the last band (up to the final -1) holds no area.
  bool InBand(int32_t y, size_t l) const { return m_cut[l] <= y && y < m_cut[l + 1]; }

  // Whether area i, normalised, overlaps any other area (touching does not count).
  bool Overlaps(size_t i) const {
    const core::area& a = m_areas[i];
    const core::Rect r{std::min(a.Left, a.Right), std::min(a.Top, a.Bottom), std::max(a.Left, a.Right),
                       std::max(a.Top, a.Bottom)};
    for (size_t k = 0; k < m_areas.size(); ++k)
      if (k != i && r.Meets(m_areas[k].Bounds())) return true;
    return false;
  }

  // Moves one edge to o; taken back when the area would be empty or overlap another.
  void TryEdge(size_t i, int32_t core::area::*edge, int32_t o, int32_t core::area::*low, int32_t core::area::*high) {
    core::area& a = m_areas[i];
    const int32_t before = a.*edge;
    a.*edge = o;
    if (a.*low == a.*high || Overlaps(i)) a.*edge = before;
  }

  void SnapBandHorizontally(size_t l) {
    int32_t o = 1;
    do {
      for (size_t i = 0; i < m_areas.size(); ++i) {
        core::area& a = m_areas[i];
        if (!InBand(a.Top, l)) continue;
        if (Near(o, a.Left, m_threshold)) TryEdge(i, &core::area::Left, o, &core::area::Left, &core::area::Right);
        if (Near(o, a.Right, m_threshold) && o > a.Left)
          TryEdge(i, &core::area::Right, o, &core::area::Left, &core::area::Right);
        if (a.Left < 9) a.Left = 9;
      }
      o = NextEdgeX(m_areas, o, m_cut[l], m_cut[l + 1]);
    } while (o != -1);
  }

  // Rules, form elements and sub-kind 5 keep their height: the browser draws them itself.
  static bool MovesVertically(const core::area& a) {
    return a.Kind != core::KindRule && a.Kind != core::KindForm && a.SubKind != 5;
  }

  int BandOf(int32_t y) const {
    for (size_t l = 0; l + 1 < m_cut.size(); ++l)
      if (InBand(y, l)) return static_cast<int>(l);
    return -1;
  }

  // The next row edge: the smallest Top or Bottom above o, rules left out.
  int32_t NextRowEdge(int32_t o) const {
    int32_t best = -1;
    for (const auto& a : m_areas) {
      if (a.Kind == core::KindRule) continue;
      for (const int32_t e : {a.Top, a.Bottom})
        if (e > o && (best == -1 || e < best)) best = e;
    }
    return best;
  }

  void SnapVertically() {
    int32_t o = 0;
    do {
      const int band = BandOf(o);
      for (size_t i = 0; band >= 0 && i < m_areas.size(); ++i) {
        core::area& a = m_areas[i];
        if (!InBand(a.Top, static_cast<size_t>(band)) || !MovesVertically(a)) continue;
        if (Near(o, a.Top, m_threshold)) TryEdge(i, &core::area::Top, o, &core::area::Top, &core::area::Bottom);
        if (Near(o, a.Bottom, m_threshold) && o > a.Top)
          TryEdge(i, &core::area::Bottom, o, &core::area::Top, &core::area::Bottom);
        if (a.Top < 14) a.Top = 14;
      }
      Report(50 + static_cast<int>(static_cast<int64_t>(o) * 100 / m_pageHeight) / 2);
      o = NextRowEdge(o);
    } while (o != -1);
  }

  AreaTable& m_areas;
  const int m_threshold;
  const int m_pageHeight;
  core::StatusSink& m_status;
  std::vector<int32_t> m_cut;
};

int CountModifications(const AreaTable& before, const AreaTable& after) {
  int count = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    count += before[i].Left != after[i].Left;
    count += before[i].Top != after[i].Top;
    count += before[i].Right != after[i].Right;
    count += before[i].Bottom != after[i].Bottom;
  }
  return count;
}

}  // namespace

void OptimizeAreas(AreaTable& areas, int threshold, int pageHeight, core::StatusSink& status) {
  Snapper(areas, threshold, pageHeight, status).Run();
}

OptimizeResult Optimize(core::Document& doc, int threshold, core::StatusSink& status, GenerationState* state) {
  status.SetStatus("Optimizing... 0%");
  status.SetProgress(0);
  const AreaTable before = WorkingAreas(doc);
  AreaTable after = before;
  OptimizeAreas(after, threshold, doc.Page().PageHeight, status);
  status.HideProgress();

  OptimizeResult result;
  result.Modifications = CountModifications(before, after);
  if (result.Modifications == 0) {
    result.StatusText = std::string(kNoOptimizations);
    status.SetStatus(result.StatusText);
    return result;
  }
  // The snapshot is taken only when something moves, so an earlier Undo stays usable.
  doc.TakeUndoRects(kUndoOptimize);
  for (size_t i = 0; i < after.size(); ++i)
    if (after[i].Bounds() != before[i].Bounds()) doc.SetAreaRect(static_cast<int>(i) + 1, after[i].Bounds());
  doc.MarkChanged();
  if (state) state->HTMLReady = false;
  result.StatusText = core::Format(
      "Optimization complete. Total %d modifications to page. Click Generate for new HTML", result.Modifications);
  status.SetStatus(result.StatusText);
  return result;
}

}  // namespace corvina::generate

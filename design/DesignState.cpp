/*
 * Holds the page's selection flags, current and edited area numbers, tool and view switches, and
 * keeps them in step with the document it observes. New values are stored before observers are
 * called, so a callback reads the finished state. Areas are numbered from 1, and 0 stands for no
 * area.
 */
#include "design/DesignState.h"

#include <algorithm>

namespace corvina::design {

DesignState::DesignState(core::Document& doc) : m_doc(doc) { m_doc.AddObserver(this); }

DesignState::~DesignState() { m_doc.RemoveObserver(this); }

void DesignState::AddObserver(DesignObserver* observer) {
  // A second registration is ignored, so an observer hears each change once.
  if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
    m_observers.push_back(observer);
}

void DesignState::RemoveObserver(DesignObserver* observer) {
  // Notify walks a copy of the list, so an observer removed during a round can still be called in
  // that round.
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

bool DesignState::IsSelected(int n) const { return Valid(n) && m_selected[static_cast<size_t>(n)]; }

void DesignState::SetSelected(int n, bool on) {
  // Leaves the current area alone; callers set it separately.
  if (!Valid(n) || m_selected[static_cast<size_t>(n)] == on) return;
  m_selected[static_cast<size_t>(n)] = on;
  Notify([](DesignObserver& o) { o.SelectionChanged(); });
}

void DesignState::SelectAll() {
  const int count = m_doc.AreaCount();
  for (int n = 1; n <= count; ++n) m_selected[static_cast<size_t>(n)] = true;
  m_currentArea = count == 1 ? 1 : 0;
  Notify([](DesignObserver& o) { o.SelectionChanged(); });
}

void DesignState::SelectNone() {
  // Clears the whole array, not just the slots up to AreaCount.
  m_selected.fill(false);
  m_currentArea = 0;
  Notify([](DesignObserver& o) { o.SelectionChanged(); });
}

int DesignState::SelectedCount() const {
  int count = 0;
  for (int n = 1; n <= m_doc.AreaCount(); ++n) count += m_selected[static_cast<size_t>(n)] ? 1 : 0;
  return count;
}

std::vector<int> DesignState::SelectedAreas() const {
  std::vector<int> areas;
  for (int n = 1; n <= m_doc.AreaCount(); ++n)
    if (m_selected[static_cast<size_t>(n)]) areas.push_back(n);
  return areas;
}

void DesignState::SetCurrentArea(int n) {
  // Notifies even when the number stays the same.
  m_currentArea = Valid(n) ? n : 0;
  Notify([](DesignObserver& o) { o.SelectionChanged(); });
}

void DesignState::SetTool(uint8_t kind, uint8_t subKind) {
  m_toolKind = kind;
  m_toolSubKind = subKind;
  Notify([](DesignObserver& o) { o.ToolChanged(); });
}

void DesignState::ChooseTool(uint8_t kind, std::optional<uint8_t> subKind) {
  // A missing sub-kind is judged by the present one: kind 0 without a sub-kind keeps clone (0/1)
  // but turns 3/0 into select.
  const bool selectTool = kind == 0 && subKind.value_or(ToolSubKind()) == 0;
  if (selectTool) {
    SetTool(0, 0);
    SetCurrentArea(0);
    SelectNone();
    SetShowBoxes(true);
    return;
  }
  // Must be read before SetTool overwrites the kind. Going from kind 1 to 2 with boxes shown keeps
  // the selection.
  const bool fromSelectOrClone = ToolKind() == 0;
  if (fromSelectOrClone || !ShowBoxes()) {
    SelectNone();
    SetShowBoxes(true);
  }
  SetTool(kind, subKind.value_or(ToolSubKind()));
}

void DesignState::SetShowBoxes(bool on) {
  if (m_showBoxes == on) return;
  m_showBoxes = on;
  Notify([](DesignObserver& o) { o.ViewChanged(); });
}

void DesignState::SetHideImages(bool on) {
  if (m_hideImages == on) return;
  m_hideImages = on;
  Notify([](DesignObserver& o) { o.ViewChanged(); });
}

void DesignState::DocumentReset() {
  m_selected.fill(false);
  m_currentArea = 0;
  m_editingArea = 0;
  m_toolKind = 0;
  m_toolSubKind = 0;
  Notify([](DesignObserver& o) { o.ToolChanged(); });
}

void DesignState::DocumentLoaded() {
  SetHideImages(false);
  SetShowBoxes(false);
}

void DesignState::AreaAdded(int n) {
  // Checked against the array size, not AreaCount.
  if (n >= 0 && n <= core::MaxAreas) m_selected[static_cast<size_t>(n)] = false;
}

void DesignState::AreaRemoved(int n) {
  if (n < 1 || n > core::MaxAreas) return;
  // Flags above the gap move down one: removing 3 while 5 is selected leaves 4 selected. The last
  // slot has no successor, so it is cleared separately.
  for (int i = n; i < core::MaxAreas; ++i) m_selected[static_cast<size_t>(i)] = m_selected[static_cast<size_t>(i + 1)];
  m_selected[core::MaxAreas] = false;
  // With area 3 removed, a current area of 5 becomes 4, 3 becomes 0 and 2 stays.
  if (m_currentArea == n) m_currentArea = 0;
  else if (m_currentArea > n) --m_currentArea;
  if (m_editingArea == n) m_editingArea = 0;
  else if (m_editingArea > n) --m_editingArea;
}

// The selection's viewers hear of it once every viewer of the document has moved its areas.
void DesignState::AfterAreaRemoved(int) { Notify([](DesignObserver& o) { o.SelectionChanged(); }); }

}  // namespace corvina::design

#pragma once
/// What the design surface knows of a page that its file never holds: the selected areas, the
/// current area and the area being typed into, the drawing tool, and the view switches
/// (bounding boxes, hidden images).  It follows the document: a removed area renumbers the
/// selection, a reset clears it and chooses the select tool, and a document read in shows its
/// images without boxes.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/Area.h"
#include "core/Document.h"

namespace corvina::design {

/// Told of changes of the design state.  All methods have empty defaults.
class DesignObserver {
 public:
  virtual ~DesignObserver() = default;
  virtual void SelectionChanged() {}
  virtual void ToolChanged() {}
  /// ShowBoxes or HideImages changed.
  virtual void ViewChanged() {}
};

class DesignState final : public core::DocumentObserver {
 public:
  /// Observes `doc`, which must outlive it.
  explicit DesignState(core::Document& doc);
  ~DesignState() override;
  DesignState(const DesignState&) = delete;
  DesignState& operator=(const DesignState&) = delete;

  void AddObserver(DesignObserver* observer);
  void RemoveObserver(DesignObserver* observer);

  core::Document& Doc() { return m_doc; }
  const core::Document& Doc() const { return m_doc; }

  // ---- selection ------------------------------------------------------------------------
  bool IsSelected(int n) const;
  void SetSelected(int n, bool on);
  /// Every area; the only area becomes the current one.
  void SelectAll();
  void SelectNone();
  int SelectedCount() const;
  /// The selected areas in table order.
  std::vector<int> SelectedAreas() const;
  /// The single current area, 0 when none or when several are selected.
  int CurrentArea() const { return m_currentArea; }
  void SetCurrentArea(int n);
  int EditingArea() const { return m_editingArea; }
  void SetEditingArea(int n) { m_editingArea = n; }

  // ---- tool -----------------------------------------------------------------------------
  uint8_t ToolKind() const { return m_toolKind; }
  uint8_t ToolSubKind() const { return m_toolSubKind; }
  void SetTool(uint8_t kind, uint8_t subKind);
  /// Chooses a drawing tool as its button does.  The select tool (0/0) clears the current area
  /// and the selection and switches bounding boxes on; any other tool, when the current tool is
  /// select or clone or boxes are hidden, deselects every area and switches boxes on.  A tool
  /// whose button leaves the sub-kind as it was (image, rule, embedded object, target) passes no
  /// sub-kind.
  void ChooseTool(uint8_t kind, std::optional<uint8_t> subKind);

  // ---- view switches --------------------------------------------------------------------
  bool ShowBoxes() const { return m_showBoxes; }
  bool HideImages() const { return m_hideImages; }
  void SetShowBoxes(bool on);
  void SetHideImages(bool on);

  // ---- following the document -----------------------------------------------------------
  void DocumentReset() override;
  void DocumentLoaded() override;
  void AreaAdded(int n) override;
  void AreaRemoved(int n) override;
  void AfterAreaRemoved(int n) override;

 private:
  template <class F>
  void Notify(F&& f) {
    const auto observers = m_observers;  // an observer may remove itself
    for (auto* o : observers) f(*o);
  }
  bool Valid(int n) const { return n >= 1 && n <= m_doc.AreaCount(); }

  core::Document& m_doc;
  std::vector<DesignObserver*> m_observers;
  std::array<bool, core::MaxAreas + 1> m_selected{};
  int m_currentArea = 0;
  int m_editingArea = 0;
  uint8_t m_toolKind = 0;
  uint8_t m_toolSubKind = 0;
  bool m_showBoxes = false;
  bool m_hideImages = false;
};

}  // namespace corvina::design

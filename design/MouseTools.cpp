/*
 * Turns mouse events on the canvas into selecting, creating, moving, resizing, cloning and editing
 * areas. A press sets up m_state (start point, handle, rubber band or drag), moves update
 * RubberRect, and the release turns that rectangle into a selection, a new area or a drop; Click
 * and DoubleClick look up the area under the last stored point. While one area is dragged the
 * document keeps its old bounds until the release, whereas a group is moved in the document at
 * each move and put back when the place is not allowed. Screen effects go through the host.
 */
#include "design/MouseTools.h"

#include <algorithm>
#include <cstdlib>

#include "core/Document.h"
#include "design/PlacementRules.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/Strings.h"
#include "core/TextMeasurer.h"

namespace corvina::design {

namespace {

constexpr std::string_view kHintOverAreaCreating =
    "Choose Select Tool to modify area, Clone Tool to copy, or double-click to edit.";
constexpr std::string_view kHintFreePage = "Right click for general document options";
constexpr std::string_view kHintMove = "Move this area around by dragging it, or right-click for more options";
constexpr std::string_view kHintClone =
    "Clone this area by dragging it to empty space, or right-click for more options";
constexpr std::string_view kHintResize = "Resize this area by moving the mouse while keeping the left button pressed";
constexpr std::string_view kHintDragMove =
    "Move area to desired location, then leave mouse button to actually place it.";
constexpr std::string_view kHintDragClone = "Move area to desired location, then leave mouse button create a clone.";
constexpr std::string_view kHintDragResize = "Modify the size/shape of this area, the release the mouse-button";

// The rectangle after dragging handle h by (dx, dy); 0 moves all four edges.
core::Rect ApplyHandle(core::Rect r, int h, int32_t dx, int32_t dy) {
  // Handles 1 to 4 are the corners clockwise from the top left; 5, 6, 7 and 8 are the top, left,
  // bottom and right edges. Handle 3 dragged by (10, 5) turns {20, 20, 100, 60} into {20, 20, 110,
  // 65}. An edge may pass its opposite, so the result can be out of order; Placeable and
  // FinishDrag order it.
  const bool left = h == 0 || h == 1 || h == 4 || h == 6;
  const bool right = h == 0 || h == 2 || h == 3 || h == 8;
  const bool top = h == 0 || h == 1 || h == 2 || h == 5;
  const bool bottom = h == 0 || h == 3 || h == 4 || h == 7;
  if (left) r.Left += dx;
  if (right) r.Right += dx;
  if (top) r.Top += dy;
  if (bottom) r.Bottom += dy;
  return r;
}

// Entry fields and multi-line areas: the form elements whose control takes a typed value.
bool TakesTypedValue(const core::area& a) {
  return a.Kind == core::KindForm && (a.SubKind == core::FormEntry || a.SubKind == core::FormMultiLine);
}

Point ClampDrag(Point p, bool capBottom) {
  p.X = std::max(p.X, kMarginLeft);
  p.Y = std::max(p.Y, kMarginTop);
  if (capBottom) p.Y = std::min(p.Y, kMaxCanvasExtent);
  return p;
}

}  // namespace

CanvasCursor HandleCursor(int handle) {
  switch (handle) {
    case 1:
    case 3: return CanvasCursor::SizeNWSE;
    case 2:
    case 4: return CanvasCursor::SizeNESW;
    case 5:
    case 7: return CanvasCursor::SizeNS;
    case 6:
    case 8: return CanvasCursor::SizeWE;
    default: return CanvasCursor::Arrow;
  }
}

EditorKind EditorFor(const core::area& a) {
  switch (a.Kind) {
    case core::KindText: return a.SubKind == core::SubCustomHTML ? EditorKind::CustomHtml : EditorKind::Text;
    case core::KindImage: return EditorKind::Image;
    case core::KindRule: return EditorKind::Rule;
    case core::KindEmbed: return EditorKind::Embed;
    case core::KindForm: return EditorKind::Form;
    default: return EditorKind::Target;
  }
}

MouseTools::MouseTools(DesignState& surface, const core::Settings& settings, core::Prompter& prompter,
                       const core::TextMeasurer& measurer, CanvasHost& host)
    : m_design(surface), m_doc(surface.Doc()), m_settings(settings), m_prompter(prompter), m_measurer(measurer), m_host(host) {}

bool MouseTools::SelectTool() const { return IsSelectTool(m_design.ToolKind(), m_design.ToolSubKind()); }
bool MouseTools::CloneTool() const { return IsCloneTool(m_design.ToolKind(), m_design.ToolSubKind()); }
bool MouseTools::CreatingTool() const { return !IsSelectOrClone(m_design.ToolKind()); }

// Both edges count as part of the rectangle, hence the + 1: {10, 14, 109, 63} shows as 100 by 50.
// The absolute values allow for a rectangle drawn towards the top left.
std::string MouseTools::RectStatus(const core::Rect& r) {
  return core::Format("[ %d, %d - %d, %d ] (%d, %d)", r.Left, r.Top, r.Right, r.Bottom, std::abs(r.Right - r.Left) + 1,
                std::abs(r.Bottom - r.Top) + 1);
}

// ---- helpers ------------------------------------------------------------------------------

void MouseTools::DeselectAll() {
  for (int n = 1; n <= m_doc.AreaCount(); ++n) {
    if (!m_design.IsSelected(n)) continue;
    m_design.SetSelected(n, false);
    m_host.RepaintRegion(DrawnRect(m_doc.Area(n)));
  }
}

void MouseTools::RedrawSelected() {
  const bool several = m_design.SelectedCount() >= 2;
  for (int n = 1; n <= m_doc.AreaCount(); ++n) {
    if (!m_design.IsSelected(n)) continue;
    if (several) m_host.RepaintRegion(DrawnRect(m_doc.Area(n)));
    else m_host.RefreshRegion(GrowRect(m_doc.Area(n).Bounds(), 3));
  }
}

// The area given as except is the one being moved, which would otherwise collide with itself; 0
// excludes none, for areas that are new. The margins are tested on the ordered rectangle, so a
// drag upwards is judged by its real top left corner.
bool MouseTools::Placeable(const core::Rect& r, int except) const {
  const core::Rect placed = OrderedRect(r);
  return placed.Left >= kMarginLeft && placed.Top >= kMarginTop && AreaAt(m_doc, r, except) == 0;
}

void MouseTools::ShowCards(const std::vector<int>& cards) {
  for (int card : cards) m_host.ShowCard(card);
}

void MouseTools::GrowCanvasDown(int32_t draggedBottom) {
  if (draggedBottom <= m_host.CanvasHeight()) return;
  m_host.SetCanvasHeight(RangeForDraggedBottom(draggedBottom));
  m_host.ScrollToEnd();
}

void MouseTools::GrowCanvasTo(const core::Rect& r) {
  if (r.Bottom > m_host.CanvasHeight()) m_host.SetCanvasHeight(RangeForEdge(r.Bottom));
  if (r.Right > m_host.CanvasWidth()) m_host.SetCanvasWidth(RangeForEdge(r.Right));
}

// ---- moves --------------------------------------------------------------------------------

void MouseTools::Move(Point p, bool leftDown, KeyState) {
  // m_inMove drops a move that arrives while a host call of the current one is still running.
  if (m_state.MouseSuspended || m_inMove) return;
  m_inMove = true;
  // PressLeft ignores a press until a move or a release has set this again.
  m_state.MovedSinceDown = true;
  if (!leftDown) Hover(p);
  else if (m_state.RubberMode && !m_state.NoDrag) MoveRubber(p);
  else if (m_design.CurrentArea() > 0 && !m_state.NoDrag && !CreatingTool()) MoveArea(p);
  m_inMove = false;
}

void MouseTools::Hover(Point p) {
  const int a = AreaAt(m_doc, p);
  // The control disabled so that the canvas gets the mouse works again once the mouse left it.
  if (m_disabledControl > 0 && (m_disabledControl != a || CreatingTool())) {
    // Selection lists are left disabled here, since Click enables them. The number is checked
    // because areas may have been removed since it was stored.
    if (m_disabledControl <= m_doc.AreaCount() && m_doc.Area(m_disabledControl).SubKind != core::FormSelect)
      m_host.SetControlEnabled(m_disabledControl, true);
    m_disabledControl = 0;
  }
  if (CreatingTool()) {
    if (a > 0) {
      m_host.ShowHint(kHintOverAreaCreating);
      m_host.SetCursor(CanvasCursor::Arrow);
      return;
    }
    m_host.ShowHint("Click and drag to " + core::ToLower(ToolHint(m_design.ToolKind(), m_design.ToolSubKind())) + ".");
    m_host.SetCursor(InMargin(p) ? CanvasCursor::Arrow : CanvasCursor::Cross);
    return;
  }
  // A list that Click enabled stays live only while the mouse is over it.
  if (m_enabledList > 0 && m_enabledList != a) {
    m_host.SetControlEnabled(m_enabledList, false);
    m_enabledList = 0;
  }
  if (a == 0) {
    m_host.SetCursor(CanvasCursor::Arrow);
    m_host.ShowHint(kHintFreePage);
    return;
  }
  // A field opened for typing keeps its control live while the mouse is over it.
  if (m_doc.Area(a).Kind == core::KindForm && a != m_enabledList && a != m_typingControl) {
    m_host.SetControlEnabled(a, false);
    m_disabledControl = a;
  }
  // Handles count only for the select tool and with fewer than two areas selected; a group can
  // only be moved.
  const int h = (m_design.SelectedCount() < 2 && SelectTool()) ? HandleAt(m_doc.Area(a).Bounds(), p.X, p.Y) : 0;
  if (h == 0) {
    m_host.ShowHint(SelectTool() ? kHintMove : kHintClone);
    if (!m_grabShowing) m_host.SetCursor(CanvasCursor::Hover);
    return;
  }
  m_host.SetCursor(HandleCursor(h));
  m_host.ShowHint(kHintResize);
}

void MouseTools::MoveRubber(Point raw) {
  const Point corner = ClampDrag(SnapToGrid(raw, m_host.Grid()), true);
  m_state.LastPoint = corner;
  // DragStart holds the anchor in Left and Top and the last accepted corner in Right and Bottom.
  // The candidate is inverted when the drag goes up or left.
  const core::Rect candidate{m_state.DragStart.Left, m_state.DragStart.Top, corner.X, corner.Y};
  // A selection band may cross areas, a new area may not. On refusal RubberRect keeps the last
  // free rectangle, and that is what the release works with.
  if (CreatingTool() && AreaAt(m_doc, candidate) > 0) {
    // The corner stays at the last free position.
    m_state.LastPoint = {m_state.DragStart.Right, m_state.DragStart.Bottom};
    m_host.ShowStatus(kCantPlace);
    return;
  }
  m_state.DragStart.Right = corner.X;
  m_state.DragStart.Bottom = corner.Y;
  m_state.RubberRect = candidate;
  m_host.ShowOutlines({candidate}, CreatingTool() ? OutlineStyle::Creating : OutlineStyle::Band);
  m_host.ShowStatus(RectStatus(candidate));
}

void MouseTools::MoveArea(Point raw) {
  const Point p = ClampDrag(SnapToGrid(raw, m_host.Grid()), false);
  m_state.LastPoint = p;
  // Measured from the press, not from the previous move: a press at X 100 and a pointer at 112
  // give dx 12, however many moves came between. This fits MoveOneArea and MoveGroup, which start
  // from the bounds at the press.
  const int32_t dx = p.X - m_state.DragStart.Left;
  const int32_t dy = p.Y - m_state.DragStart.Top;
  if (dx == 0 && dy == 0) return;
  m_draggedSincePress = true;
  const int c = m_design.CurrentArea();
  // The clone tool moves the whole rectangle even when a handle was pressed.
  const int h = CloneTool() ? 0 : m_state.HandleCode;
  m_host.SetControlEnabled(c, false);
  if (m_design.SelectedCount() <= 1) {
    const std::optional<core::Rect> r = MoveOneArea(c, h, dx, dy);
    // RubberRect is left alone, so a release now uses the last allowed place, or moves nothing if
    // there was none.
    if (!r) {
      m_host.ShowStatus(kCantPlace);
      return;
    }
    m_state.RubberRect = *r;
    m_host.ShowOutlines({*r}, OutlineStyle::Moving);
  } else if (!MoveGroup(dx, dy)) {
    m_host.ShowStatus(kCantPlace);
    return;
  }
  m_host.ShowStatus(RectStatus(m_state.RubberRect));
  ShowDragHint(h);
}

// Only computes the rectangle; the document is written at the release. An empty result means the
// place overlaps another area or the margins.
std::optional<core::Rect> MouseTools::MoveOneArea(int c, int h, int32_t dx, int32_t dy) {
  const core::area& a = m_doc.Area(c);
  core::Rect r = ApplyHandle(a.Bounds(), h, dx, dy);
  const auto picture = m_host.PictureSize(c);
  // The picture's proportions are followed only while a handle is dragged with the select tool,
  // with scaling assistance on and a known picture size.
  if (h > 0 && a.Kind == core::KindImage && picture && SelectTool() && m_settings.AssistScaling()) {
    const AspectFitResult fit = AspectFit(a.KindFlag1 != 0, a.KindFlag2 != 0, picture->first, picture->second, r);
    if (fit.Limited) m_host.ShowCard(30);
    r = fit.Rectangle;
    // With KindFlag1 at 0 the fitted rectangle is shifted back by half the drag: dx 10 and dy 6
    // shift it by -5 and -3.
    if (a.KindFlag1 == 0) r = OffsetRect(r, -dx / 2, -dy / 2);
  }
  if (!Placeable(r, c)) return std::nullopt;
  return r;
}

bool MouseTools::MoveGroup(int32_t dx, int32_t dy) {
  m_state.GroupMin = {INT32_MAX, INT32_MAX};
  std::vector<core::Rect> outlines;
  for (int n = 1; n <= m_doc.AreaCount(); ++n) {
    if (!m_design.IsSelected(n)) continue;
    // Starts from the rectangle stored at the press, so repeated moves do not add up.
    const core::Rect moved = OffsetRect(m_doc.UndoRect(n), dx, dy);
    if (m_doc.Area(n).Bounds() != moved) m_doc.SetAreaRect(n, moved);
    m_state.GroupMin.X = std::min(m_state.GroupMin.X, moved.Left);
    m_state.GroupMin.Y = std::min(m_state.GroupMin.Y, moved.Top);
    outlines.push_back(moved);
  }
  m_state.GroupRevert = {-dx, -dy};
  bool legal = m_state.GroupMin.X > kMarginLeft - 1 && m_state.GroupMin.Y > kMarginTop - 1;
  // Runs after the whole group has moved. Testing inside the loop above could hit a selected
  // neighbour that still stands at its old place.
  for (int n = 1; legal && n <= m_doc.AreaCount(); ++n)
    if (m_design.IsSelected(n) && AreaAt(m_doc, m_doc.Area(n).Bounds(), n) > 0) legal = false;
  const int c = m_design.CurrentArea();
  if (!legal) {
    // Back to where the press found them, at once.
    for (int n = 1; n <= m_doc.AreaCount(); ++n)
      if (m_design.IsSelected(n)) m_doc.SetAreaRect(n, OffsetRect(m_doc.Area(n).Bounds(), m_state.GroupRevert.X, m_state.GroupRevert.Y));
    m_state.GroupRevert = {0, 0};
    // A release after a refused move then finds the current area unchanged.
    m_state.RubberRect = m_doc.UndoRect(c);
    m_host.ShowOutlines({}, OutlineStyle::Moving);
    return false;
  }
  m_state.RubberRect = m_doc.Area(c).Bounds();
  m_host.ShowOutlines(outlines, OutlineStyle::Moving);
  return true;
}

void MouseTools::ShowDragHint(int h) {
  if (h == 0) m_host.ShowHint(SelectTool() ? kHintDragMove : kHintDragClone);
  else m_host.ShowHint(kHintDragResize);
  m_host.SetCursor(h > 0 ? HandleCursor(h) : CanvasCursor::Grab);
}

// ---- presses ------------------------------------------------------------------------------

void MouseTools::Press(MouseButton button, Point p, KeyState keys, int control) {
  if (button == MouseButton::Right) {
    PressRight(p, control);
    return;
  }
  PressLeft(p, keys);
}

void MouseTools::PressRight(Point p, int control) {
  m_state.LastPoint = p;
  if (control > 0) {
    m_host.OpenContextMenu(p);
    return;
  }
  m_state.NoDrag = true;
  const int a = AreaAt(m_doc, p);
  // A right press on a selected area keeps the whole selection, so the menu opens on the group.
  if (a == 0 || !m_design.IsSelected(a)) {
    DeselectAll();
    if (a > 0) m_design.SetSelected(a, true);
    m_design.SetCurrentArea(a);
    for (int n = 1; n <= m_doc.AreaCount(); ++n) m_host.RefreshRegion(GrowRect(m_doc.Area(n).Bounds(), 3));
  }
  m_host.OpenContextMenu(p);
}

void MouseTools::PressLeft(Point raw, KeyState keys) {
  m_afterDoubleClick = false;
  if (!m_state.MovedSinceDown) return;
  // EditArea sets this when a double click opens an editor; the press swallowed here must not
  // start a drag, and m_afterDoubleClick makes the following Click do nothing.
  if (m_state.SkipNextDown) {
    m_state.SkipNextDown = false;
    m_afterDoubleClick = true;
    return;
  }
  m_state.MovedSinceDown = false;
  m_draggedSincePress = false;
  const int a = AreaAt(m_doc, raw);
  if (m_typingControl > 0 && m_typingControl != a) m_typingControl = 0;
  Point p = raw;
  // A press on a handle keeps its raw point. Snapping could pull it off the handle, and HandleAt
  // is asked again with p further down.
  if (a == 0 || HandleAt(m_doc.Area(a).Bounds(), raw.X, raw.Y) == 0) p = SnapToGrid(raw, m_host.Grid());
  m_state.LastPoint = p;
  // An empty rectangle at the press point: without a move it stays under 3 pixels, so the release
  // creates or moves nothing.
  m_state.RubberRect = m_state.DragStart = {p.X, p.Y, p.X, p.Y};
  m_state.GroupRevert = {0, 0};
  m_state.GroupMin = {INT32_MAX, INT32_MAX};
  m_state.RubberMode = false;
  m_design.SetCurrentArea(a);
  // These rectangles are the baseline for group moves, for putting areas back and for choosing the
  // undo caption.
  if (a > 0) m_doc.TakeUndoRects("");

  if (CloneTool() || CreatingTool()) DeselectAll();
  // Pressing an area that is already selected keeps the selection, so that a group can be dragged
  // by one of its members. On free page the band starts and the method returns before MarkChanged,
  // because selecting changes nothing in the document.
  if (SelectTool() && !keys.Ctrl && (a == 0 || !m_design.IsSelected(a))) {
    DeselectAll();
    if (a == 0) {
      m_state.RubberMode = true;
      m_state.NoDrag = false;
      return;
    }
  }
  if (a > 0) {
    if (keys.Ctrl) {
      const bool was = m_design.IsSelected(a);
      m_design.SetSelected(a, !was);
      if (was) m_host.RepaintRegion(DrawnRect(m_doc.Area(a)));
    } else {
      m_design.SetSelected(a, true);
    }
    m_design.SetCurrentArea(a);
    if (CreatingTool()) {
      // Nothing is created on top of an area; say so, or the press seems to do nothing.
      m_host.ShowStatus(kOverArea);
      return;
    }
  }
  // Leaving here skips the lines that clear NoDrag, so the press itself does not permit a drag.
  if (InMargin(p)) {
    m_host.ShowStatus(kMarginMessage);
    return;
  }
  m_doc.MarkChanged();
  if (a == 0) {
    // The select tool gets here on free page only with Ctrl held; its band then adds to the
    // selection, which was not cleared. The clone tool draws no rectangle.
    m_state.RubberMode = !CloneTool();
    m_state.HandleCode = 0;
    m_state.NoDrag = false;
    return;
  }
  m_state.HandleCode = HandleAt(m_doc.Area(a).Bounds(), p.X, p.Y);
  // Must come before SetEditingArea, which replaces the number of the area whose typed text is
  // still to be stored.
  TakeOverTypedValue(m_design.EditingArea());
  m_design.SetEditingArea(a);
  RedrawSelected();
  m_host.SetCursor(CanvasCursor::Grab);
  m_grabShowing = true;
  m_state.RubberMode = false;
  m_state.NoDrag = false;
}

void MouseTools::ValueTyped(int n) { TakeOverTypedValue(n); }

void MouseTools::TakeOverTypedValue(int e) {
  if (e < 1 || e > m_doc.AreaCount()) return;
  const core::area& a = m_doc.Area(e);
  if (!TakesTypedValue(a)) return;
  const std::optional<std::string> typed = m_host.ControlText(e);
  if (!typed) return;
  const std::string payload = std::string(a.SubKind == core::FormEntry ? "text|" : "area|") + core::BarField(a.Payload, 2) + "|" +
                              *typed + "|" + core::BarField(a.Payload, 4);
  if (payload != a.Payload) m_doc.SetAreaPayload(e, payload);
}

// ---- releases -----------------------------------------------------------------------------

void MouseTools::Release(MouseButton button, Point, KeyState keys, int control) {
  // Read before it is overwritten: ReleaseLeft needs to know whether the press permitted a drag,
  // while later moves must not drag any more.
  const bool noDragAtPress = m_state.NoDrag;
  m_state.NoDrag = true;
  m_state.MouseSuspended = false;
  m_grabShowing = false;
  m_host.SetCursor(CanvasCursor::Arrow);
  if (control > 0 && control <= m_doc.AreaCount()) {
    const core::area& a = m_doc.Area(control);
    if (a.Kind == core::KindForm && (a.SubKind == core::FormMultiLine || a.SubKind == core::FormButton))
      m_host.SetControlEnabled(control, true);
  }
  if (button == MouseButton::Left) ReleaseLeft(keys, noDragAtPress);
  if (button == MouseButton::Left && !m_draggedSincePress) OpenForTyping(control);
  m_state.MovedSinceDown = true;
}

void MouseTools::OpenForTyping(int control) {
  // The control was disabled so that the canvas got the mouse; a plain click on an entry
  // field or multi-line area means "edit the value", as its hint says.
  if (control < 1 || control > m_doc.AreaCount()) return;
  const core::area& a = m_doc.Area(control);
  if (!TakesTypedValue(a)) return;
  // Keeps Hover from disabling the control again until a press elsewhere resets the number.
  m_typingControl = control;
  if (m_disabledControl == control) m_disabledControl = 0;
  m_host.FocusControl(control);
}

void MouseTools::ReleaseLeft(KeyState keys, bool noDragAtPress) {
  if (m_state.RubberMode) {
    m_host.ShowOutlines({}, OutlineStyle::Band);
    m_state.RubberMode = false;
    const core::Rect r = OrderedRect(m_state.RubberRect);
    if (r.Width() < 3 || r.Height() < 3) return;
    if (SelectTool()) FinishBand(r);
    else if (CreatingTool()) CreateArea(r);
    return;
  }
  if (m_design.CurrentArea() > 0 && !noDragAtPress) FinishDrag(keys);
}

void MouseTools::FinishBand(const core::Rect& r) {
  int last = 0;
  for (int n = 1; n <= m_doc.AreaCount(); ++n) {
    // Touching the band is enough; an area need not lie inside it.
    if (!m_doc.Area(n).Bounds().Meets(r)) continue;
    m_design.SetSelected(n, true);
    last = n;
  }
  // With several areas selected there is no current one; last is 0 when the band met nothing.
  m_design.SetCurrentArea(m_design.SelectedCount() >= 2 ? 0 : last);
  RedrawSelected();
}

void MouseTools::CreateArea(const core::Rect& dragged) {
  if (m_doc.AreaCount() >= core::MaxAreas) {
    m_prompter.Tell(core::Document::kCapacityAreas, core::kAppTitle, core::MessageKind::Warning);
    return;
  }
  const uint8_t kind = m_design.ToolKind();
  const uint8_t sub = m_design.ToolSubKind();
  const PlacementCheck check = CheckPlacement(m_doc, dragged, kind, sub, 0, true);
  ShowCards(check.Cards);
  const core::Rect r = WithFixedHeight(check.Rectangle, kind, sub, m_measurer);
  // A fixed height may reach an area below: the new area would overlap it.
  if (!Placeable(r, 0)) {
    m_host.ShowStatus(kCantPlace);
    return;
  }
  GrowCanvasDown(dragged.Bottom);

  const core::Result<int> added = m_doc.AddArea(r, kind, sub);
  if (!added) {
    core::TellError(m_prompter, added.error(), core::MessageKind::Warning);
    return;
  }
  const int n = *added;
  // The status showed the dragged rectangle; the area may have been limited (a rule's height).
  if (r != dragged) m_host.ShowStatus(RectStatus(r));
  m_doc.ClearUndo();
  if (kind == core::KindForm) AskFirstFormDetails();
  m_host.ShowCreationLabel(n);
  m_host.RefreshRegion(GrowRect(r, 3));
  GrowCanvasTo(r);
  if (m_settings.AutoSelect()) {
    m_host.PressSelectTool();
    return;
  }
  m_host.ShowCard(22);
}

void MouseTools::AskFirstFormDetails() {
  if (!NeedsFormDetails(m_doc.FormDetails())) return;
  const std::optional<std::string> confirmed = m_host.AskFormDetails(m_doc.FormDetails());
  m_host.ShowCard(6);
  // Cancelled: nothing is stored, so the next new form element can ask again.
  if (!confirmed) return;
  m_doc.SetFormDetails(FormDetailsRecord(ReadFormDetails(*confirmed)));
  m_doc.MarkChanged();
}

void MouseTools::FinishDrag(KeyState keys) {
  const int c = m_design.CurrentArea();
  m_host.ShowOutlines({}, OutlineStyle::Moving);
  core::Rect n = OrderedRect(m_state.RubberRect);
  const int selected = m_design.SelectedCount();
  GrowCanvasForDrop(n);

  const core::Rect before = m_doc.UndoRect(c);
  // A plain click ends here with an empty rectangle. The current area is put back if its bounds
  // had changed.
  if (n.Width() < 3 || n.Height() < 3) {
    if (m_doc.Area(c).Bounds() != before) m_doc.SetAreaRect(c, before);
    return;
  }
  // A single area still has its old bounds here, so a different size means a resize; a group has
  // already been moved in the document, with sizes unchanged.
  const core::Rect current = m_doc.Area(c).Bounds();
  const bool resized = n.Width() != current.Width() || n.Height() != current.Height();
  // Without a handle a drag may only move, so a changed size ends the drop with the area left as
  // it is.
  if (resized && m_state.HandleCode == 0) {
    m_host.RepaintRegion(DrawnRect(m_doc.Area(c)));
    m_host.RepaintRegion(n);
    m_design.SetCurrentArea(0);
    m_state.NoDrag = true;
    return;
  }
  if (resized) m_doc.SetUndoRectsCaption("Undo ReSize");
  else if (n.Left != before.Left || n.Top != before.Top || selected >= 2) m_doc.SetUndoRectsCaption("Undo Move");
  for (int i = 1; i <= m_doc.AreaCount(); ++i)
    if (m_design.IsSelected(i)) m_host.RepaintRegion(WithShadowAllowance(m_doc.Area(i), GrowRect(m_doc.UndoRect(i), 3)));

  const core::area& a = m_doc.Area(c);
  const PlacementCheck check = CheckPlacement(m_doc, n, a.Kind, a.SubKind, c, false);
  ShowCards(check.Cards);
  if (a.Kind == core::KindText && resized) m_doc.Runtime(c).FormatStale = true;
  n = FitChangedArea(c, check.Rectangle);

  // Shift clones with the select tool as well; a KindTarget area is moved instead, whichever tool
  // is used.
  if ((keys.Shift || CloneTool()) && a.Kind != core::KindTarget) {
    if (!CloneArea(c, n)) m_host.RepaintRegion(DrawnRect(m_doc.Area(c)));
  } else if (selected <= 1) {
    PlaceDropped(c, n, before);
    // Bounds equal to before can mean the drop was refused, and kCantPlace must then stay readable
    // in the status line.
    if (m_doc.Area(c).Bounds() != OrderedRect(m_state.RubberRect) && m_doc.Area(c).Bounds() != before)
      m_host.ShowStatus(RectStatus(m_doc.Area(c).Bounds()));  // the size it was given, not the dragged one
    if (resized && m_doc.Area(c).Bounds() != before) OfferThumbnail(c);
  }
  RedrawAfterDrop(before);
}

void MouseTools::GrowCanvasForDrop(const core::Rect& n) {
  // The rectangle n covers only the current area; the other selected ones may reach further.
  core::Rect reach = n;
  for (int i = 1; i <= m_doc.AreaCount(); ++i)
    if (m_design.IsSelected(i)) reach = UnionRect(reach, m_doc.Area(i).Bounds());
  if (reach.Bottom > m_host.CanvasHeight()) m_host.SetCanvasHeight(RangeForDraggedBottom(reach.Bottom));
  if (reach.Right > m_host.CanvasWidth()) m_host.SetCanvasWidth(RangeForEdge(reach.Right));
}

void MouseTools::PlaceDropped(int c, core::Rect n, const core::Rect& before) {
  // Fitting the picture, the fixed height or a wider list may reach another area or the
  // margins: the area then stays where it was.
  if (!Placeable(n, c)) {
    m_host.ShowStatus(kCantPlace);
    n = before;
  }
  if (m_doc.Area(c).Bounds() != n) m_doc.SetAreaRect(c, n);
  m_host.RepaintRegion(WithShadowAllowance(m_doc.Area(c), GrowRect(before, 4)));
}

void MouseTools::OfferThumbnail(int c) {
  // A picture shrunk well below its size is offered to the optimizer as a thumbnail.
  if (m_doc.Area(c).Kind != core::KindImage || !m_host.PictureSize(c)) return;
  // Passing true marks the call as the program's own, so EditArea does not set SkipNextDown for a
  // double click that never happened.
  if (m_host.OffersThumbnail(c, m_doc.Area(c).Bounds())) EditArea(c, true);
}

void MouseTools::RedrawAfterDrop(const core::Rect& before) {
  for (int i = 1; i <= m_doc.AreaCount(); ++i) {
    if (!m_design.IsSelected(i)) continue;
    m_host.RefreshRegion(GrowRect(DrawnRect(m_doc.Area(i)), 3));
    m_host.BringBoxToFront(i);
  }
  m_host.RefreshRegion(GrowRect(before, 3));
  m_design.SetCurrentArea(0);
  m_state.RubberMode = false;
}

core::Rect MouseTools::FitChangedArea(int c, core::Rect n) {
  const core::area& a = m_doc.Area(c);
  if (a.Kind == core::KindImage) {
    if (const auto picture = m_host.PictureSize(c)) {
      const AspectFitResult fit = AspectFit(a.KindFlag1 != 0, a.KindFlag2 != 0, picture->first, picture->second, n);
      if (fit.Limited) m_host.ShowCard(30);
      n = fit.Rectangle;
    }
    // A picture of unknown size leaves the rectangle as it was dropped.
    return n;
  }
  n = WithFixedHeight(n, a.Kind, a.SubKind, m_measurer);
  if (a.Kind != core::KindForm || a.SubKind != core::FormSelect) return n;
  // The question comes before PlaceDropped tests the place, so a widened list that reaches another
  // area goes back to its old bounds.
  const std::optional<int32_t> width = ListBoxWidthNeeded(n, LongestOption(a.Payload), m_measurer);
  if (width && m_prompter.AskYesNo(kListBoxTooSmall, core::kAppTitle, core::MessageKind::Confirmation) == core::Answer::Yes)
    n.Right = n.Left + *width;
  return n;
}

// False means only that the place is taken or in the margins. A failed append also returns true,
// since the user has already been told.
bool MouseTools::CloneArea(int c, const core::Rect& n) {
  // The original stays, so 0 makes it count as an obstacle: a copy dropped partly on its source is
  // refused.
  if (!Placeable(n, 0)) return false;
  core::area copy = m_doc.Area(c);
  copy.SetBounds(n);
  const core::Result<int> added = m_doc.AppendArea(copy);
  if (!added) {
    core::TellError(m_prompter, added.error(), core::MessageKind::Warning);
    return true;
  }
  const int clone = *added;
  // The count is taken before the loop, so the links appended in it are not visited. If appending
  // fails, the clone keeps what it got so far.
  const int links = m_doc.LinkCount();
  for (int i = 1; i <= links; ++i) {
    if (m_doc.Link(i).Area != c) continue;
    core::link_type l = m_doc.Link(i);
    l.Area = static_cast<uint8_t>(clone);
    if (const auto appended = m_doc.AppendLink(l); !appended) {
      core::TellError(m_prompter, appended.error(), core::MessageKind::Warning);
      break;
    }
  }
  const int paras = m_doc.ParaInfoCount();
  for (int i = 1; i <= paras; ++i) {
    if (m_doc.ParaInfo(i).Area != c) continue;
    core::parainfo_type p = m_doc.ParaInfo(i);
    p.Area = static_cast<uint8_t>(clone);
    if (const auto appended = m_doc.AppendParaInfo(p); !appended) {
      core::TellError(m_prompter, appended.error(), core::MessageKind::Warning);
      break;
    }
  }
  m_design.SetShowBoxes(true);
  if (copy.Kind == core::KindText) m_host.CopyRichText(c, clone);
  m_host.RepaintRegion(DrawnRect(m_doc.Area(clone)));
  m_host.BringBoxToFront(clone);
  return true;
}

// ---- clicks -------------------------------------------------------------------------------

void MouseTools::Click() {
  if (m_afterDoubleClick) return;
  const int a = AreaAt(m_doc, m_state.LastPoint);
  if (a == 0) {
    m_host.FocusPage();
    return;
  }
  const core::area& ar = m_doc.Area(a);
  if (ar.Kind != core::KindForm || ar.SubKind != core::FormSelect) return;
  m_host.SetControlEnabled(a, true);
  m_enabledList = a;
}

void MouseTools::DoubleClick() {
  const int a = AreaAt(m_doc, m_state.LastPoint);
  m_design.SetEditingArea(a);
  if (m_design.SelectedCount() >= 2) {
    m_host.ShowStatus(kSelectOne);
    return;
  }
  if (a == 0) return;
  EditArea(a, false);
}

void MouseTools::EditArea(int n, bool fromProgram) {
  if (n < 1 || n > m_doc.AreaCount()) return;
  m_design.SetEditingArea(n);
  if (m_doc.Area(n).IsEditLocked()) {
    m_host.ShowStatus(kReadOnly);
    return;
  }
  if (!fromProgram) m_state.SkipNextDown = true;
  const core::area& a = m_doc.Area(n);
  if (TakesTypedValue(a)) m_doc.MarkChanged();
  m_host.OpenEditor(n, EditorFor(a), fromProgram);
  // The area may have been deleted while the editor was open, so the number is tested again and a
  // is no longer used.
  if (n <= m_doc.AreaCount()) m_host.RepaintRegion(DrawnRect(m_doc.Area(n)));
  m_design.SetCurrentArea(0);
  // With no current area and NoDrag set, a release still to come places nothing.
  m_state.NoDrag = true;
}

}  // namespace corvina::design

/*
 * Drives the page canvas widget: it turns document and design notifications into repaints and
 * companion upkeep, and passes mouse input to the tools. Each area number owns a slot in
 * m_companions holding kept renderings and live widgets; a change drops just the kept data it
 * makes stale, then asks Qt to repaint. Mouse events reach RouteMouse from the canvas's own
 * handlers or, with positions mapped to the page, from companion controls through eventFilter. The
 * tools answer through the host methods, which change the canvas or forward to optional hooks.
 * Slots must stay in step with the document's numbering, so removals shift everything stored per
 * area.
 */
#include "design/ui/Canvas.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>

#include "design/CanvasRules.h"
#include "design/PlacementRules.h"
#include "platform/Cp1252.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/Strings.h"
#include "design/ui/AnimatedPicture.h"
#include "design/ui/CanvasCompanions.h"
#include "design/ui/CompanionWidgets.h"
#include "design/ui/Conversions.h"
#include "images/Optimizer.h"

namespace corvina::design::ui {

// Several of these settings are phrased as negatives, so their values are inverted here: with
// NoAutoShadows() true, AutoShadows becomes false.
DisplayState ReadDisplayState(const core::Settings& settings) {
  DisplayState d;
  d.AutoShadows = !settings.NoAutoShadows();
  d.ConfiguredShadow = settings.ShadowColor();
  d.DarkShadowHandling = !settings.NoInvert();
  d.NavLooks = settings.NavLooks();
  d.UnAnimate = settings.UnAnimate();
  return d;
}

// The companion vector gets its full size at once, so slots can be addressed by area number
// without growing it. The closing loop builds controls for areas the document already holds, since
// no AreaAdded arrives for those.
Canvas::Canvas(design::DesignState& surface, const core::Settings& settings, core::Prompter& prompter, QWidget* parent)
    : QWidget(parent),
      m_design(surface),
      m_doc(surface.Doc()),
      m_settings(settings),
      m_prompter(prompter),
      m_tools(surface, settings, prompter, m_measurer, *this),
      m_display(ReadDisplayState(settings)),
      m_companions(core::MaxAreas + 1) {
  setObjectName("Painter");
  // Without tracking, Qt sends move events only while a button is held, and the tools would not
  // see plain hovering.
  setMouseTracking(true);
  // Qt no longer clears the background before a paint, so painting has to cover every pixel of the
  // updated region itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  m_hideImagesShown = m_design.HideImages();
  m_doc.AddObserver(this);
  m_design.AddObserver(this);
  FollowPageSize();
  for (int n = 1; n <= m_doc.AreaCount(); ++n) SyncControls(n);
}

Canvas::~Canvas() {
  // Both observers are removed before any companion goes, so no notification can reach a canvas
  // that is partly torn down.
  m_design.RemoveObserver(this);
  m_doc.RemoveObserver(this);
  for (Companions& c : m_companions) {
    c.text.reset();
    c.picture.reset();
  }
}

void Canvas::SetHooks(CanvasHooks hooks) { m_hooks = std::move(hooks); }

void Canvas::ReadSettings() {
  const DisplayState before = m_display;
  m_display = ReadDisplayState(m_settings);
  // Only a switch of UnAnimate goes through ShowImages, with the current hide-images state; the
  // other settings take effect with the repaint below.
  if (before.UnAnimate != m_display.UnAnimate) ShowImages(!m_design.HideImages());
  update();
}

// ---- geometry -----------------------------------------------------------------------------

void Canvas::FollowPageSize() {
  const QSize view = m_viewport ? m_viewport->size() : QSize();
  // The widget covers the larger of page and viewport, is at least 1 pixel, and stops at
  // kMaxCanvasExtent. Below that limit, a 760 x 2000 page in a 1000 x 600 view gives a 1000 x 2000
  // canvas.
  const int w = std::min(std::max({m_doc.Page().PageWidth, view.width(), 1}), design::kMaxCanvasExtent);
  const int h = std::min(std::max({m_doc.Page().PageHeight, view.height(), 1}), design::kMaxCanvasExtent);
  if (size() != QSize(w, h)) resize(w, h);
}

void Canvas::FollowViewport() {
  if (!m_viewport) return;
  // Inside the scroll area the canvas sits at a negative y, so -y() is the scroll offset: a canvas
  // at y = -300 is scrolled down by 300.
  const int32_t range = design::RangeAfterResize(design::LowestBottom(m_doc), m_viewport->height(), -y());
  if (range != m_doc.Page().PageHeight) m_doc.SetPageHeight(range);
  FollowPageSize();
}

void Canvas::SetCanvasHeight(int32_t h) {
  // Only the upper limit is applied to the document's height. The widget itself may end up taller,
  // because FollowPageSize also fills the viewport.
  m_doc.SetPageHeight(std::min(h, design::kMaxCanvasExtent));
  FollowPageSize();
}

void Canvas::SetCanvasWidth(int32_t w) {
  m_doc.SetPageWidth(std::min(w, design::kMaxCanvasExtent));
  FollowPageSize();
}

void Canvas::ScrollToEnd() {
  // The canvas is not a direct child of the scroll area but of its viewport, so the parent chain
  // is searched. Without a scroll area nothing happens.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
      area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
      return;
    }
  }
}

// ---- the pipeline entry points ------------------------------------------------------------

void Canvas::UpdatePage(const core::Rect& r) {
  // The rectangle may have its corners reversed, and Qt treats such a rectangle as empty, so it is
  // normalised before being clipped to the widget.
  const QRect q = ToQRect(design::NormaliseRect(r)).intersected(rect());
  if (!q.isEmpty()) update(q);
}

void Canvas::RepaintRegion(const core::Rect& r) {
  // Both edges are tested because the rectangle may be reversed. On a canvas 600 high, Top 900
  // with Bottom 100 still covers visible rows and must not be skipped.
  if (r.Top >= height() && r.Bottom >= height()) return;  // beyond the canvas
  if (r.Left >= width() && r.Right >= width()) return;
  UpdatePage(design::GrowRect(r, 3));
}

void Canvas::RefreshRegion(const core::Rect& r) {
  // A refresh requested while painting is dropped; calling update() from a paint would schedule
  // another paint, which could repeat without end.
  if (m_paintInProgress) return;
  UpdatePage(r);
}

void Canvas::RepaintArea(int n) {
  if (n < 1 || n > m_doc.AreaCount()) return;
  UpdatePage(design::GrowRect(design::DrawnRect(m_doc.Area(n)), 4));
}

void Canvas::Refresh() {
  if (QWidget* top = window(); top && top->isMinimized()) top->showNormal();
  for (int n = 1; n <= m_doc.AreaCount(); ++n) {
    if (AnimatedPicture* animation = Animation(n)) animation->Restart(!m_display.UnAnimate && !m_design.HideImages());
    Companions& c = Slot(n);
    if (auto* button = qobject_cast<QAbstractButton*>(c.control.data())) {
      // Radio buttons and check boxes redraw when their bounds change.
      const QRect g = button->geometry();
      // Setting an unchanged geometry does nothing in Qt, so the button is shrunk by one pixel and
      // put back: 80 x 20 becomes 79 x 19 and then 80 x 20 again.
      button->setGeometry(g.adjusted(0, 0, -1, -1));
      button->setGeometry(g);
    }
    if (c.box) c.box->update();
  }
  update();
  if (QWidget* top = window()) top->update();
}

// ---- observer -----------------------------------------------------------------------------

void Canvas::DocumentReset() {
  // A reset leaves the slots empty, while DocumentLoaded fills them again through SyncControls.
  // Outlines are dropped too, as they refer to the previous content.
  DestroyAllCompanions();
  m_background.reset();
  m_outlines.clear();
  FollowPageSize();
  update();
}

void Canvas::DocumentLoaded() {
  // The slots are emptied before SyncControls runs, because a companion kept under the same number
  // would belong to an area of the previous document.
  DestroyAllCompanions();
  m_background.reset();
  FollowPageSize();
  for (int n = 1; n <= m_doc.AreaCount(); ++n) SyncControls(n);
  update();
}

void Canvas::AreaAdded(int n) {
  // The slot is cleared first so that nothing kept under this number carries over to the new area.
  // Unlike in AreaRemoved, no other slot is shifted.
  DestroyCompanions(Slot(n));
  SyncControls(n);
  RepaintArea(n);
}

void Canvas::AreaRemoved(int n) {
  // The document has already dropped the area, so n may be one past AreaCount; the check is
  // therefore against MaxAreas. For the same reason the place to repaint comes from the slot's
  // drawnAt and not from the document.
  if (n < 1 || n > core::MaxAreas) return;
  UpdatePage(design::GrowRect(Slot(n).drawnAt, 4));
  DestroyCompanions(Slot(n));
  // Erasing moves the later slots down with their areas, and the appended empty slot keeps the
  // vector at its full size. When area 3 of 5 goes, slots 4 and 5 become 3 and 4.
  m_companions.erase(m_companions.begin() + n);
  m_companions.emplace_back();
  std::set<int> labels;
  // The label of the removed area is dropped and higher ones move down by one: removing 3 from {2,
  // 3, 5} leaves {2, 4}.
  for (int label : m_creationLabels)
    if (label != n) labels.insert(label > n ? label - 1 : label);
  m_creationLabels = std::move(labels);
  // Later areas moved down: their default texts carry their numbers.
  for (int i = n; i <= m_doc.AreaCount(); ++i) {
    if (QWidget* control = Slot(i).control) control->setProperty("corvinaArea", i);
    UpdateControl(i);
  }
  // The remembered selection shifts like the slots, so that SelectionChanged compares each area
  // with its own earlier state. Stopping below MaxAreas keeps i + 1 inside the array.
  for (int i = n; i < core::MaxAreas; ++i) m_wasSelected[static_cast<size_t>(i)] = m_wasSelected[static_cast<size_t>(i + 1)];
  UpdateAllBoxes();
}

// The bits in what decide how much kept data is dropped, so that moving or recolouring an area
// does not rebuild everything.
void Canvas::AreaChanged(int n, unsigned what) {
  if (n < 1 || n > m_doc.AreaCount()) return;
  Companions& c = Slot(n);
  // Copied before the companions are rebuilt or placed, since the slot's record may change on the
  // way. Both the old and the new place are repainted at the end; otherwise a moved area would
  // leave its image behind.
  const core::Rect was = c.drawnAt;
  if (what & core::ChangeKind) {
    DestroyCompanions(c);
    SyncControls(n);
  }
  if (c.text) {
    // The text document is rebuilt only for a new payload. The line count also depends on the
    // size, and the rendered pixmaps on colour and flags as well, so those are discarded more
    // often.
    if (what & core::ChangePayload) c.text->document.reset();
    if (what & (core::ChangePayload | core::ChangeGeometry)) c.text->cutLines = -1;
    if (what & (core::ChangePayload | core::ChangeGeometry | core::ChangeColor | core::ChangeFlags)) {
      c.text->opaque = QPixmap();
      c.text->transparent = QPixmap();
    }
  }
  if (c.picture) {
    // A new payload may name another picture, so the whole companion goes. A new size invalidates
    // just the scaled copy and spares loading the file again.
    if (what & core::ChangePayload) c.picture.reset();
    else if (what & core::ChangeGeometry) c.picture->scaled = QPixmap();
  }
  if (what & (core::ChangePayload | core::ChangeFlags | core::ChangeKind)) UpdateControl(n);
  PlaceControls(n);
  UpdatePage(design::GrowRect(was, 4));
  RepaintArea(n);
}

void Canvas::PageChanged(core::PageChange what) {
  switch (what) {
    case core::PageChange::Colors:
      m_background.reset();  // a GIF's transparent pixels take the page colour
      DiscardAllTransparent();
      ApplyPageColour();
      update();
      break;
    case core::PageChange::BackgroundImage:
      m_background.reset();
      DiscardAllTransparent();
      update();
      break;
    case core::PageChange::Size: FollowPageSize(); break;
    case core::PageChange::Fonts:
      // A font change alters layout as well as looks, so the document, the line count and the
      // rendered pixmaps are all discarded together.
      for (int n = 1; n <= m_doc.AreaCount(); ++n) Slot(n).text.reset();
      ApplyPageColour();  // the controls take their fonts again
      update();
      break;
    default: break;
  }
}

void Canvas::SelectionChanged() {
  // The loop runs past the existing areas so that their unused entries become false. Only areas
  // whose state differs are repainted: moving the selection from 2 to 5 repaints 2 and 5.
  for (int n = 1; n <= core::MaxAreas; ++n) {
    const bool now = n <= m_doc.AreaCount() && m_design.IsSelected(n);
    if (now != m_wasSelected[static_cast<size_t>(n)] && n <= m_doc.AreaCount()) RepaintArea(n);
    m_wasSelected[static_cast<size_t>(n)] = now;
  }
  UpdateAllBoxes();
}

void Canvas::ToolChanged() {
  UpdateAllBoxes();
  update();
}

void Canvas::ViewChanged() {
  // ViewChanged also arrives for other view settings, so the last applied value is compared and
  // ShowImages runs only when hiding images really switched.
  if (m_design.HideImages() != m_hideImagesShown) {
    m_hideImagesShown = m_design.HideImages();
    ShowImages(!m_hideImagesShown);
  }
  UpdateAllBoxes();
  update();
}

// ---- companions for others ----------------------------------------------------------------

QWidget* Canvas::Control(int n) const {
  const Companions* c = SlotIf(n);
  return c ? c->control.data() : nullptr;
}

QWidget* Canvas::Box(int n) const {
  const Companions* c = SlotIf(n);
  return c ? c->box.data() : nullptr;
}

QWidget* Canvas::EmbedPanelOf(int n) const {
  const Companions* c = SlotIf(n);
  return c ? c->embed.data() : nullptr;
}

// ---- canvas host --------------------------------------------------------------------------

void Canvas::ShowOutlines(const std::vector<core::Rect>& rects, design::OutlineStyle style) {
  // The outlines are drawn in paint events: the strips they cover are repainted.
  auto updateEdges = [this](const std::vector<core::Rect>& list) {
    for (const core::Rect& o : list) {
      // Only four strips, 3 pixels wide, are updated, which leaves the inside alone during a drag.
      // A QRect at 10,10 of 100 x 50 grows to 9..111 by 9..61, so the strips cover rows 9 to 11
      // and 59 to 61, and columns 9 to 11 and 109 to 111.
      const QRect q = ToQRect(design::NormaliseRect(o)).adjusted(-1, -1, 2, 2);
      update(QRect(q.left(), q.top(), q.width(), 3));
      update(QRect(q.left(), q.bottom() - 2, q.width(), 3));
      update(QRect(q.left(), q.top(), 3, q.height()));
      update(QRect(q.right() - 2, q.top(), 3, q.height()));
    }
  };
  // The old strips are updated before the list is replaced; afterwards their positions are lost
  // and the old outline would stay on screen.
  updateEdges(m_outlines);
  m_outlines = rects;
  m_outlineStyle = style;
  updateEdges(m_outlines);
}

void Canvas::ShowCreationLabel(int n) {
  m_creationLabels.insert(n);
  RepaintArea(n);
}

void Canvas::ClearCreationLabels() {
  // The numbers are taken out first, so the set is already empty when the repaints happen. The
  // explicit clear() is needed because a moved-from set has no guaranteed content.
  const std::set<int> labels = std::move(m_creationLabels);
  m_creationLabels.clear();
  for (int n : labels) RepaintArea(n);
}

void Canvas::BringBoxToFront(int n) {
  if (QWidget* box = Box(n)) box->raise();
}

design::GridState Canvas::Grid() const {
  if (m_hooks.grid) return m_hooks.grid();
  return {m_settings.Grid(), m_settings.GridSize()};
}

void Canvas::ShowStatus(std::string_view text) {
  if (m_hooks.status) m_hooks.status(Text(text));
}

void Canvas::ShowHint(std::string_view text) {
  if (m_hooks.hint) m_hooks.hint(Text(text));
  else ShowStatus(text);
}

void Canvas::SetCursor(design::CanvasCursor cursor) {
  switch (cursor) {
    case design::CanvasCursor::Arrow: setCursor(Qt::ArrowCursor); break;
    case design::CanvasCursor::Cross: setCursor(Qt::CrossCursor); break;
    case design::CanvasCursor::Hover: setCursor(Qt::OpenHandCursor); break;
    case design::CanvasCursor::Grab: setCursor(Qt::ClosedHandCursor); break;
    case design::CanvasCursor::SizeNWSE: setCursor(Qt::SizeFDiagCursor); break;
    case design::CanvasCursor::SizeNESW: setCursor(Qt::SizeBDiagCursor); break;
    case design::CanvasCursor::SizeNS: setCursor(Qt::SizeVerCursor); break;
    case design::CanvasCursor::SizeWE: setCursor(Qt::SizeHorCursor); break;
  }
}

void Canvas::ShowCard(int n) {
  if (m_hooks.card) m_hooks.card(n);
}

std::optional<std::string> Canvas::ControlText(int n) const {
  const Companions* c = SlotIf(n);
  if (!c || !c->control) return std::nullopt;
  // Only text the user typed: the default text the control starts with is no value.
  if (auto* edit = qobject_cast<QLineEdit*>(c->control.data()); edit && !edit->isModified()) return std::nullopt;
  if (auto* edit = qobject_cast<QPlainTextEdit*>(c->control.data()); edit && !edit->document()->isModified())
    return std::nullopt;
  const std::optional<QString> typed = TypedText(c->control);
  if (!typed) return std::nullopt;
  return platform::FieldText(*typed, m_prompter);
}

void Canvas::SetControlEnabled(int n, bool on) {
  if (QWidget* control = Control(n)) control->setEnabled(on);
}

// Taking the focus from a companion control sends it a FocusOut, where eventFilter restores
// default labels and disables the lists.
void Canvas::FocusPage() { setFocus(Qt::MouseFocusReason); }

void Canvas::FocusControl(int n) {
  QWidget* control = Control(n);
  if (!control) return;
  // Qt does not give the focus to a disabled widget, so the control is enabled before setFocus at
  // the end.
  control->setEnabled(true);
  // A control without a value shows its default label; typing starts from an empty field
  // so that the label never becomes part of the value.
  const core::area& a = m_doc.Area(n);
  if (core::BarField(a.Payload, 3).empty()) {
    // Marks the clearing below as done by the program, so that it can be told apart from typing.
    m_fillingControl = true;
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit && !edit->isModified()) {
      edit->clear();
      // Clearing the field marks it as modified. The flag is reset afterwards, or ControlText
      // would take the emptied field for something the user typed.
      edit->setModified(false);
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control); memo && !memo->document()->isModified()) {
      memo->clear();
      memo->document()->setModified(false);
    }
    m_fillingControl = false;
  }
  control->setFocus(Qt::MouseFocusReason);
}

bool Canvas::OffersThumbnail(int n, const core::Rect& shown) const {
  const auto size = PictureSize(n);
  return size && images::OffersThumbnailOptimizer(shown, size->first, size->second, m_settings);
}

void Canvas::OpenContextMenu(design::Point p) {
  if (m_hooks.contextMenu) m_hooks.contextMenu(QPoint(p.X, p.Y));
}

void Canvas::OpenEditor(int n, design::EditorKind kind, bool fromProgram) {
  if (m_hooks.openEditor) m_hooks.openEditor(n, kind, fromProgram);
}

std::optional<std::string> Canvas::AskFormDetails(std::string_view record) {
  if (!m_hooks.formDetails) return std::nullopt;
  return m_hooks.formDetails(std::string(record));
}

void Canvas::PressSelectTool() {
  if (m_hooks.pressSelectTool) m_hooks.pressSelectTool();
}

// ---- mouse --------------------------------------------------------------------------------

namespace {

design::KeyState Keys(const QMouseEvent* e) {
  return {(e->modifiers() & Qt::ShiftModifier) != 0, (e->modifiers() & Qt::ControlModifier) != 0};
}

std::optional<design::MouseButton> ButtonOf(const QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) return design::MouseButton::Left;
  if (e->button() == Qt::RightButton) return design::MouseButton::Right;
  return std::nullopt;
}

}  // namespace

// The position in e must already be in page coordinates. The control argument is the area whose
// control received the event, or 0 for the canvas itself.
void Canvas::RouteMouse(QEvent::Type type, QMouseEvent* e, int control) {
  const QPoint local = e->position().toPoint();
  const design::Point p{local.x(), local.y()};
  const design::KeyState keys = Keys(e);
  const auto button = ButtonOf(e);
  switch (type) {
    case QEvent::MouseButtonPress:
      if (button) m_tools.Press(*button, p, keys, control);
      break;
    // In a move event button() names no button, so the held left button is read from buttons().
    case QEvent::MouseMove: m_tools.Move(p, (e->buttons() & Qt::LeftButton) != 0, keys); break;
    case QEvent::MouseButtonRelease:
      if (!button) break;
      m_tools.Release(*button, p, keys, control);
      if (*button == design::MouseButton::Left) m_tools.Click();
      break;
    case QEvent::MouseButtonDblClick:
      if (!button) break;
      // The double-click comes before the press that ends it.
      if (*button == design::MouseButton::Left) m_tools.DoubleClick();
      // Qt sends the double-click in place of the second press, so the press is supplied here. For
      // the left button the tools see Press, Release, Click, DoubleClick, Press, Release, Click.
      m_tools.Press(*button, p, keys, control);
      break;
    default: break;
  }
  // Any button clears the creation labels, even one the tools ignore. This comes after the tools
  // have handled the press.
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) ClearCreationLabels();
}

bool Canvas::SkipRouted(QMouseEvent* e) const {
  // Qt passes an event that a control ignores on to its parent, the canvas. Type and timestamp
  // identify that copy, as its position is expressed differently; without the check the tools
  // would handle one press twice.
  return e->type() == m_routedType && e->timestamp() == m_routedTimestamp;
}

void Canvas::mousePressEvent(QMouseEvent* e) {
  if (!SkipRouted(e)) RouteMouse(e->type(), e, 0);
}
void Canvas::mouseMoveEvent(QMouseEvent* e) {
  if (!SkipRouted(e)) RouteMouse(e->type(), e, 0);
}
void Canvas::mouseReleaseEvent(QMouseEvent* e) {
  if (!SkipRouted(e)) RouteMouse(e->type(), e, 0);
}
void Canvas::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!SkipRouted(e)) RouteMouse(e->type(), e, 0);
}

bool Canvas::event(QEvent* e) {
  if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show) {
    // The filters are taken off before the pointers change, or a former viewport or window would
    // go on sending its events here after a move to another parent.
    if (m_viewport) m_viewport->removeEventFilter(this);
    if (m_window) m_window->removeEventFilter(this);
    m_viewport = parentWidget();
    m_window = window() != this ? window() : nullptr;
    if (m_viewport) m_viewport->installEventFilter(this);
    if (m_window) m_window->installEventFilter(this);
    FollowPageSize();
  } else if (e->type() == QEvent::Move) {
    // The width-mark labels stay at the top of the view: scrolling moves them.
    const int was = m_scrollY;
    m_scrollY = -y();
    if (was != m_scrollY) {
      // Both the strip the labels leave and the one they move to are repainted. Scrolling from 0
      // to 100 updates 20 rows starting 2 above the label position, and the same strip 100 lower.
      update(QRect(600, was + design::kWidthMarkLabelY - 2, 480, 20));
      update(QRect(600, m_scrollY + design::kWidthMarkLabelY - 2, 480, 20));
    }
  }
  return QWidget::event(e);
}

bool Canvas::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_viewport || watched == m_window) {
    // Resizes are only observed: returning false lets the viewport and the window handle them as
    // usual. A viewport resize adjusts just the widget, while a window resize may also change the
    // page length in the document.
    if (e->type() != QEvent::Resize) return false;
    if (watched == m_viewport) FollowPageSize();
    // A resize of the window sets the page length once the view has its new size.
    else QTimer::singleShot(0, this, [this] { FollowViewport(); });
    return false;
  }
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick: {
      auto* widget = qobject_cast<QWidget*>(watched);
      const int n = ControlArea(watched);
      if (!widget || n == 0) return false;
      auto* mouse = static_cast<QMouseEvent*>(e);
      // The position is mapped from the control to the canvas: 5,4 in a control at 200,300 becomes
      // 205,304. The original event stays unchanged for the control.
      QMouseEvent translated(mouse->type(), QPointF(widget->mapTo(this, mouse->position().toPoint())),
                             mouse->scenePosition(), mouse->globalPosition(), mouse->button(), mouse->buttons(),
                             mouse->modifiers());
      // Recorded from the original event, because the translated copy is built without its
      // timestamp.
      m_routedType = mouse->type();
      m_routedTimestamp = mouse->timestamp();
      // The tools may enable or disable the control during this call, and the return value below
      // uses the state it has afterwards.
      RouteMouse(mouse->type(), &translated, n);
      // A live control acts on the event too; a disabled one (disabled so that the canvas
      // gets the mouse) does not see it.
      return !widget->isEnabled();
    }
    case QEvent::FocusOut: {
      // A field opened for typing and left without a value shows its default label again.
      const bool field = qobject_cast<QLineEdit*>(watched) || qobject_cast<QPlainTextEdit*>(watched);
      if (const int n = ControlArea(watched); field && n > 0) {
        // The label returns only if the payload holds no value and nothing was typed, so unsaved
        // typing is not overwritten.
        if (core::BarField(m_doc.Area(n).Payload, 3).empty() && !ControlText(n)) UpdateControl(n);
        return false;
      }
      auto* list = qobject_cast<QComboBox*>(watched);
      // Opening a combo box's own popup also takes the focus from it; disabling the list then
      // would interfere with the choice being made.
      if (!list || static_cast<QFocusEvent*>(e)->reason() == Qt::PopupFocusReason) return false;
      // Every list is disabled, not just the one left, so that the mouse works on the canvas
      // again. The tools are told afterwards, when all of them are off.
      for (int n = 1; n <= m_doc.AreaCount(); ++n)
        if (auto* other = qobject_cast<QComboBox*>(Control(n))) other->setEnabled(false);
      m_tools.ListsDisabled();
      return false;
    }
    default: return false;
  }
}

}  // namespace corvina::design::ui

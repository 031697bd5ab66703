#pragma once
/// The mouse interaction of the design canvas: hover hints and cursors, the press, move and
/// release of every tool (rubber-band selection, creating an area, moving, resizing, group
/// moves and cloning), click and double-click dispatch.  It changes the document and tells
/// its host what to draw and show; the widget only routes events to it in page coordinates.

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Area.h"
#include "design/CanvasRules.h"
#include "design/DesignState.h"

namespace corvina::core {
class Document;
class Prompter;
class Settings;
class TextMeasurer;
}  // namespace corvina::core

namespace corvina::design {


enum class CanvasCursor {
  Arrow,
  Cross,     ///< a creating tool over free page
  Hover,     ///< "CROVER": a hand over an area
  Grab,      ///< "CRGRAB": a grabbing hand while an area is pressed
  SizeNWSE,  ///< handles 1 and 3
  SizeNESW,  ///< handles 2 and 4
  SizeNS,    ///< handles 5 and 7
  SizeWE,    ///< handles 6 and 8
};
/// The size cursor of a handle (1..8); the arrow for 0.
CanvasCursor HandleCursor(int handle);

/// The outlines drawn while dragging (exclusive-or, 1 pixel).
enum class OutlineStyle {
  Creating,  ///< white, dashed: a new area's rectangle
  Band,      ///< white, dotted: a rubber-band selection
  Moving,    ///< yellow: an area being moved, resized or cloned
};

/// Which editor a double-click opens.
enum class EditorKind { Text, CustomHtml, Image, Rule, Embed, Form, Target };
/// The editor of an area's kind.
EditorKind EditorFor(const core::area& a);

enum class MouseButton { Left, Right };
struct KeyState {
  bool Shift = false;
  bool Ctrl = false;
};

/// What the mouse tools ask of the canvas and the windows around it.  Rectangles and points
/// are page coordinates.  Every method has an empty default.
class CanvasHost {
 public:
  virtual ~CanvasHost() = default;

  // drawing
  /// Erases and redraws everything that meets the rectangle.
  virtual void RepaintRegion(const core::Rect&) {}
  /// Redraws the areas that meet the rectangle (frames and selection).
  virtual void RefreshRegion(const core::Rect&) {}
  /// Replaces the dragged outlines with these (none: the outlines are erased).
  virtual void ShowOutlines(const std::vector<core::Rect>&, OutlineStyle) {}
  /// Draws the one-time creation label of a new area.
  virtual void ShowCreationLabel(int /*n*/) {}
  /// Keeps the area's bounding box above the other controls.
  virtual void BringBoxToFront(int /*n*/) {}

  // the canvas
  virtual GridState Grid() const { return {}; }
  virtual int32_t CanvasWidth() const { return 0; }
  virtual int32_t CanvasHeight() const { return 0; }
  virtual void SetCanvasHeight(int32_t) {}
  virtual void SetCanvasWidth(int32_t) {}
  /// Scrolls to the bottom of the page.
  virtual void ScrollToEnd() {}

  // messages
  virtual void ShowStatus(std::string_view) {}
  virtual void ShowHint(std::string_view) {}
  virtual void SetCursor(CanvasCursor) {}
  virtual void ShowCard(int) {}

  // companions
  /// The size of area n's loaded picture; nothing when it has none.
  virtual std::optional<std::pair<int32_t, int32_t>> PictureSize(int /*n*/) const { return std::nullopt; }
  /// The text currently in the control of an entry field or multi-line area.
  virtual std::optional<std::string> ControlText(int /*n*/) const { return std::nullopt; }
  /// Enables or disables the control of a form element.
  virtual void SetControlEnabled(int /*n*/, bool) {}
  /// Moves the keyboard focus away from every control (a click on free page).
  virtual void FocusPage() {}
  /// Copies the rich text of area `from`'s control into the new area `to`.
  virtual void CopyRichText(int /*from*/, int /*to*/) {}
  /// True when a resized image should be offered to the optimizer (the thumbnail rule).
  virtual bool OffersThumbnail(int /*n*/, const core::Rect& /*shown*/) const { return false; }
  /// Enables the control of an entry field or multi-line area and gives it the keyboard
  /// focus, so that a value can be typed into it.
  virtual void FocusControl(int /*n*/) {}

  // commands and dialogs of other parts
  virtual void OpenContextMenu(Point) {}
  /// Opens the editor of area n; `fromProgram` for the automatic thumbnail offer.
  virtual void OpenEditor(int /*n*/, EditorKind, bool /*fromProgram*/) {}
  /// The form details dialog with the current record; the confirmed record, or nothing.
  virtual std::optional<std::string> AskFormDetails(std::string_view /*record*/) { return std::nullopt; }
  /// Presses the select tool's button (Auto-Select).
  virtual void PressSelectTool() {}
};

/// The mouse state of the canvas (names as the tools use them).
struct MouseState {
  Point LastPoint;
  core::Rect RubberRect;  ///< Left/Top the anchor, Right/Bottom the corner (not normalised)
  core::Rect DragStart;   ///< the press point (Left, Top) and the last accepted corner (Right, Bottom)
  int HandleCode = 0;
  bool RubberMode = false;
  bool NoDrag = true;
  bool MovedSinceDown = true;
  bool SkipNextDown = false;
  bool MouseSuspended = false;
  Point GroupRevert;
  Point GroupMin{INT32_MAX, INT32_MAX};
};

class MouseTools {
 public:
  /// Works on the document of `design`.
  MouseTools(DesignState& design, const core::Settings& settings, core::Prompter& prompter,
             const core::TextMeasurer& measurer, CanvasHost& host);

  /// A button pressed at a page point; `control` is the area whose companion control got the
  /// press (0 for the canvas itself).
  void Press(MouseButton button, Point p, KeyState keys, int control = 0);
  /// The mouse moved; `leftDown` while the left button is held.
  void Move(Point p, bool leftDown, KeyState keys);
  /// A button released; `control` as for Press.
  void Release(MouseButton button, Point p, KeyState keys, int control = 0);
  /// A press and release without a double-click.
  void Click();
  /// A double-click (it comes before the press that ends it).
  void DoubleClick();
  /// Opens the editor of area n as a double-click does; the automatic thumbnail offer calls
  /// it with `fromProgram`.
  void EditArea(int n, bool fromProgram);
  /// The user typed into the control of entry field or multi-line area n: its text becomes
  /// the element's value at once ("text|" or "area|" + ID + "|" + text + "|" + event code).
  /// Nothing for other areas or when the control holds no typed text.
  void ValueTyped(int n);
  /// The entry field or multi-line area whose control a click opened for typing (0 for none).
  int TypingControl() const { return m_typingControl; }

  /// Moves are ignored while suspended (the context menu is open, keyboard deletion).
  void SetSuspended(bool on) { m_state.MouseSuspended = on; }
  const MouseState& State() const { return m_state; }
  /// The select list whose control was enabled by a click (0 for none).
  int EnabledList() const { return m_enabledList; }
  /// Forgets the select list enabled for editing (all lists were disabled again).
  void ListsDisabled() { m_enabledList = 0; }
  /// The status line text of a rectangle: "[ L, T - R, B ] (w, h)".
  static std::string RectStatus(const core::Rect& r);

  static constexpr std::string_view kCantPlace = " ** Can't place there ** ";
  /// A creating tool pressed on an area: areas never overlap.
  static constexpr std::string_view kOverArea =
      " ** Can't place there: areas cannot overlap. Start the new area on a free part of the page ** ";
  static constexpr std::string_view kMarginMessage = " ** Cannot place object in margin. ** ";
  static constexpr std::string_view kSelectOne = " * Please select only one area while editing *";
  static constexpr std::string_view kReadOnly = " * Cannot edit this read-only area *";

 private:
  bool SelectTool() const;
  bool CloneTool() const;
  bool CreatingTool() const;

  void Hover(Point p);
  void MoveRubber(Point raw);
  void MoveArea(Point raw);
  std::optional<core::Rect> MoveOneArea(int c, int handle, int32_t dx, int32_t dy);
  bool MoveGroup(int32_t dx, int32_t dy);
  void ShowDragHint(int handle);

  void PressLeft(Point raw, KeyState keys);
  void PressRight(Point p, int control);
  void TakeOverTypedValue(int e);
  void ReleaseLeft(KeyState keys, bool noDragAtPress);
  void OpenForTyping(int control);
  void FinishBand(const core::Rect& r);
  void CreateArea(const core::Rect& r);
  void AskFirstFormDetails();
  void FinishDrag(KeyState keys);
  void GrowCanvasForDrop(const core::Rect& n);
  void PlaceDropped(int c, core::Rect n, const core::Rect& before);
  void OfferThumbnail(int c);
  void RedrawAfterDrop(const core::Rect& before);
  core::Rect FitChangedArea(int c, core::Rect n);
  bool CloneArea(int c, const core::Rect& n);

  /// Inside the page (Left > 8, Top > 13) and meeting no area but `except`.
  bool Placeable(const core::Rect& r, int except) const;
  void DeselectAll();
  void RedrawSelected();
  void ShowCards(const std::vector<int>& cards);
  void GrowCanvasDown(int32_t draggedBottom);
  void GrowCanvasTo(const core::Rect& r);

  DesignState& m_design;
  core::Document& m_doc;
  const core::Settings& m_settings;
  core::Prompter& m_prompter;
  const core::TextMeasurer& m_measurer;
  CanvasHost& m_host;
  MouseState m_state;
  bool m_inMove = false;
  bool m_grabShowing = false;
  bool m_afterDoubleClick = false;
  int m_enabledList = 0;
  int m_disabledControl = 0;
  int m_typingControl = 0;
  bool m_draggedSincePress = false;
};

}  // namespace corvina::design

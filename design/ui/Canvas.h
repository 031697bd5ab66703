#pragma once
/// The page canvas of the design window (`Painter`): the page at its real pixel size, with the
/// page background, the grid, the screen-width marks and everything of every area that is not
/// a live control, in the order of the region repaint pipeline.  Areas that need a control get
/// a companion (rendered rich text, a picture or animation, an embedded object's panel and
/// player, a form element's control, the `AreaBox` overlay) that follows the document's change
/// notifications.  Mouse events, its own and those of the companion controls, go to the mouse
/// tools in page coordinates.
///
/// The canvas widget is page-sized and lives in the main window's scroll area, so widget
/// coordinates are page coordinates.

#include <QEvent>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Document.h"
#include "design/DesignState.h"
#include "design/MouseTools.h"
#include "platform/QtTextMeasurer.h"

class QPainter;
class QTextDocument;

namespace corvina::core {
class Prompter;
class Settings;
}  // namespace corvina::core

namespace corvina::design::ui {

class AnimatedPicture;
class AreaBox;
class EmbedPanel;
struct FormControlLook;

/// The display state read from the settings at start-up and after the configuration dialog.
struct DisplayState {
  bool AutoShadows = true;            ///< "No-AutoShadows" is not "Yes"
  core::Color ConfiguredShadow = 0;   ///< "Shadow-Color"
  bool DarkShadowHandling = true;     ///< "No-Invert" is not "Yes"
  bool NavLooks = true;               ///< "Nav-Looks" is not "No"
  bool UnAnimate = false;             ///< "Un-Animate" is "Yes"
  bool operator==(const DisplayState&) const = default;
};
DisplayState ReadDisplayState(const core::Settings& settings);
/// `ShadowColor`: ShadeColor (page colour, -18) with automatic shadows, else the configured one.
core::Color ShadowColor(core::Color pageColor, const DisplayState& display);

/// What the canvas hands to the windows around it.
struct CanvasHooks {
  std::function<design::GridState()> grid;            ///< the working grid (ADD SPACE turns it off)
  std::function<void(const QString&)> status;       ///< the main window's status line
  std::function<void(const QString&)> hint;         ///< hints (where hint routing says; else status)
  std::function<void(int)> card;                    ///< information cards
  std::function<void()> pressSelectTool;            ///< Auto-Select
  /// The area editors; the area's editor for a double-click (`fromProgram` for the
  /// automatic thumbnail offer).
  std::function<void(int, design::EditorKind, bool)> openEditor;
  /// The form details dialog: the confirmed record or nothing.
  std::function<std::optional<std::string>(const std::string&)> formDetails;
  std::function<void(QPoint)> contextMenu;          ///< page position of a right click
};

class Canvas final : public QWidget,
                     public core::DocumentObserver,
                     public design::DesignObserver,
                     public design::CanvasHost {
  Q_OBJECT
 public:
  /// Shows the document of `design`.
  Canvas(design::DesignState& surface, const core::Settings& settings, core::Prompter& prompter,
         QWidget* parent = nullptr);
  ~Canvas() override;

  void SetHooks(CanvasHooks hooks);
  design::MouseTools& Tools() { return m_tools; }
  const DisplayState& Display() const { return m_display; }
  /// Reads the display state again (the configuration dialog was confirmed).
  void ReadSettings();

  // ---- the pipeline ------------------------------------------------------------------------
  void RepaintRegion(const core::Rect& r) override;
  void RefreshRegion(const core::Rect& r) override;
  /// The "&Refresh" command: restores a minimised window, repaints the whole canvas, restarts
  /// every animation, redraws radio buttons and check boxes and every `AreaBox`.
  void Refresh();

  // ---- companions (for tests and the area editors) -----------------------------------------
  /// The control of a form element (created with the area).
  QWidget* Control(int n) const;
  /// The `AreaBox` overlay of an area, once drawn.
  QWidget* Box(int n) const;
  /// The panel of an embedded object.
  QWidget* EmbedPanelOf(int n) const;
  /// The rich text shown for a text area (its `AreaRichEdit`), built on first draw.
  QTextDocument* RichEdit(int n);
  /// True once area n's transparent picture (`AreaTransparentImage`) is rendered.
  bool HasTransparentPicture(int n) const;
  /// How many lines of text area n's text the generated page cuts at its bottom (measured as
  /// the text emitter lays it out); such an area shows a thin red corner.
  int TextCutLines(int n);
  /// True when area n's picture loaded; its animation, when it is a GIF.
  bool HasPicture(int n) const;
  /// Loads area n's picture now if it has none yet (the image dialog fits the area to it after
  /// a new file); its size, or nothing when there is no picture.
  std::optional<QSize> LoadPicture(int n);
  AnimatedPicture* Animation(int n) const;
  /// The decoded page background (`BackgroundPicture`), once drawn.
  bool HasBackgroundPicture() const { return m_background.has_value() && !m_background->isNull(); }
  /// `ShowBoxes`, which is always on while the select or clone tool is active.
  bool BoxesShown() const { return m_design.ShowBoxes() || design::IsSelectOrClone(m_design.ToolKind()); }
  /// The rectangles of the outlines being dragged.
  const std::vector<core::Rect>& Outlines() const { return m_outlines; }

  // ---- document observer -------------------------------------------------------------------
  void DocumentReset() override;
  void DocumentLoaded() override;
  void AreaAdded(int n) override;
  void AreaRemoved(int n) override;
  void AreaChanged(int n, unsigned what) override;
  void PageChanged(core::PageChange what) override;

  // ---- design state observer ---------------------------------------------------------------
  void SelectionChanged() override;
  void ToolChanged() override;
  void ViewChanged() override;

  // ---- canvas host -------------------------------------------------------------------------
  void ShowOutlines(const std::vector<core::Rect>& rects, design::OutlineStyle style) override;
  void ShowCreationLabel(int n) override;
  void BringBoxToFront(int n) override;
  design::GridState Grid() const override;
  int32_t CanvasWidth() const override { return width(); }
  int32_t CanvasHeight() const override { return height(); }
  void SetCanvasHeight(int32_t h) override;
  void SetCanvasWidth(int32_t w) override;
  void ScrollToEnd() override;
  void ShowStatus(std::string_view text) override;
  void ShowHint(std::string_view text) override;
  void SetCursor(design::CanvasCursor cursor) override;
  void ShowCard(int n) override;
  std::optional<std::pair<int32_t, int32_t>> PictureSize(int n) const override;
  std::optional<std::string> ControlText(int n) const override;
  void SetControlEnabled(int n, bool on) override;
  void FocusPage() override;
  void CopyRichText(int from, int to) override;
  bool OffersThumbnail(int n, const core::Rect& shown) const override;
  void FocusControl(int n) override;
  void OpenContextMenu(design::Point p) override;
  void OpenEditor(int n, design::EditorKind kind, bool fromProgram) override;
  std::optional<std::string> AskFormDetails(std::string_view record) override;
  /// The page's background picture as the canvas tiles it (null when there is none).
  QImage BackgroundTile();
  /// True when a form details dialog is wired to the canvas.
  bool HasFormDetails() const { return static_cast<bool>(m_hooks.formDetails); }
  void PressSelectTool() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TextCompanion;
  struct PictureCompanion;
  struct Companions {
    Companions();
    ~Companions();
    Companions(Companions&&) noexcept;
    Companions& operator=(Companions&&) noexcept;
    std::unique_ptr<TextCompanion> text;
    std::unique_ptr<PictureCompanion> picture;
    QPointer<QWidget> control;
    QPointer<EmbedPanel> embed;
    QPointer<AreaBox> box;
    core::Rect drawnAt;  ///< where the area was last placed (with its shadow)
  };
  class Painting;

  // companions (CanvasCompanions.cpp)
  Companions& Slot(int n);
  const Companions* SlotIf(int n) const;
  void DestroyCompanions(Companions& c);
  void DestroyAllCompanions();
  void SyncControls(int n);
  void CreateControl(int n);
  void UpdateControl(int n);
  void PlaceControls(int n);
  void EnsureBox(int n);
  void UpdateBox(int n);
  void UpdateAllBoxes();
  TextCompanion& EnsureText(int n);
  /// Renders the area's text into its kept picture; false when it must be drawn directly.
  bool RenderText(int n, TextCompanion& t);
  void DiscardTransparent(int n);
  void DiscardAllTransparent();
  PictureCompanion& EnsurePicture(int n);
  void ShowImages(bool on);
  /// Paints into `target` the page background (tiled picture or page colour) as it lies
  /// under the page rectangle `page`.
  void PaintPageBackground(QPainter& p, const QRect& target, const QRect& page);
  QPixmap PageBackgroundUnder(const QRect& r);
  const QPixmap* BackgroundPicture();
  void ApplyPageColour();
  FormControlLook FormLook(int n) const;
  /// A file named in the document, where it lies.
  QString DocumentFile(std::string_view stored) const;
  void RouteControlEvents(QWidget* control, int n);
  /// Typing into the control of an entry field or multi-line area sets its value.
  void TakeTypedValue(QWidget* control);
  int ControlArea(QObject* watched) const;

  // events (Canvas.cpp)
  void RouteMouse(QEvent::Type type, QMouseEvent* event, int control);
  bool SkipRouted(QMouseEvent* event) const;
  void FollowPageSize();
  void FollowViewport();
  void RepaintArea(int n);
  void ClearCreationLabels();
  void UpdatePage(const core::Rect& r);

  design::DesignState& m_design;
  core::Document& m_doc;
  const core::Settings& m_settings;
  core::Prompter& m_prompter;
  platform::QtTextMeasurer m_measurer;
  design::MouseTools m_tools;
  CanvasHooks m_hooks;
  DisplayState m_display;
  std::vector<Companions> m_companions;  // index = area number; slot 0 unused
  std::optional<QPixmap> m_background;   // `BackgroundPicture`; null pixmap: undecodable
  std::vector<core::Rect> m_outlines;
  design::OutlineStyle m_outlineStyle = design::OutlineStyle::Band;
  std::set<int> m_creationLabels;
  std::array<bool, core::MaxAreas + 1> m_wasSelected{};
  bool m_paintInProgress = false;
  bool m_hideImagesShown = false;
  QPointer<QWidget> m_viewport;
  QPointer<QWidget> m_window;
  int m_scrollY = 0;
  int m_typedArea = 0;  // the area whose control is handing over a typed value
  bool m_fillingControl = false;  // a control is being filled from its payload
  // A mouse event a companion control passed on is seen once: the canvas skips its copy.
  QEvent::Type m_routedType = QEvent::None;
  quint64 m_routedTimestamp = 0;
};

}  // namespace corvina::design::ui

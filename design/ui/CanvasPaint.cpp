// The region repaint pipeline of the canvas: erase (page colour or tiled picture, width marks,
// grid dots), image areas, text areas, targets, rules, special effects, then frames and
// placeholders, the one-time creation labels and the outlines being dragged.

#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

#include "design/CanvasRules.h"
#include "core/Strings.h"
#include "design/ui/Canvas.h"
#include "design/ui/CanvasCompanions.h"
#include "design/ui/Conversions.h"
#include "images/Effects.h"
#include "platform/QtTextMeasurer.h"

namespace corvina::design::ui {

namespace {

QPoint ToQPoint(design::Point p) { return {p.X, p.Y}; }

// The link icon (`NavImage`): a 12 x 12 chain link.
const QPixmap& NavImage() {
  // Built on first use and then shared by all later paints; a QPixmap needs the running GUI
  // application, which is there by the time something is painted.
  static const QPixmap icon = [] {
    QPixmap pm(design::kNavImageSize, design::kNavImageSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 160), 1.6));
    p.drawRoundedRect(QRectF(0.8, 3.5, 6.5, 5), 2.4, 2.4);
    p.drawRoundedRect(QRectF(4.7, 3.5, 6.5, 5), 2.4, 2.4);
    return pm;
  }();
  return icon;
}

}  // namespace

// Lives for one paint event and holds references to the canvas, document, design state and
// painter, so it must not outlive them. The page colour is copied at the start and serves all
// shades of that run.
class Canvas::Painting {
 public:
  Painting(Canvas& canvas, QPainter& painter)
      : c(canvas), doc(canvas.m_doc), surface(canvas.m_design), p(painter), page(canvas.m_doc.Page().BackgroundColor) {}

  void Run(const core::Rect& r) {
    Erase(r);
    // What an area draws reaches 2 pixels past its rectangle (handle marks, a rule's lower
    // edge) and the repaint test shrinks the region by 1: areas are chosen from the region
    // grown by 3, so that any part of the page the window system asks for comes out whole.
    const core::Rect reach = design::GrowRect(r, 3);
    if (!surface.HideImages()) Images(reach);
    Texts(reach);
    Targets(reach);
    Rules(reach);
    Effects(reach);
    FramesAndPlaceholders(reach);
    CreationLabels(reach);
    Outlines();
  }

  void Erase(const core::Rect& region) {
    // The background is erased over the grown region because the area passes are chosen from the
    // same grown region; otherwise old pixels could remain at its rim. Canvas and page coordinates
    // are the same here, hence q for both arguments.
    const core::Rect r = design::GrowRect(region, 3);
    const QRect q = ToQRect(r);
    c.PaintPageBackground(p, q, q);
    // Width marks and grid dots belong to the editing view and go away together with the boxes.
    if (!c.BoxesShown()) return;
    WidthMarks(r);
    const design::GridState grid = c.Grid();
    if (grid.On) GridDots(region, grid.Size);
  }

 private:
  QColor Shade(int amount) const {
    return ToQColor(images::ShadeColor(page, amount,
                                       c.m_display.DarkShadowHandling ? images::DarkShadows::Invert
                                                                      : images::DarkShadows::Wrap));
  }
  // Tests the plain bounds. Effects uses DrawnRect instead, since shadows and borders are not
  // confined to them.
  bool Meets(int n, const core::Rect& r) const { return design::MeetsRegion(doc.Area(n).Bounds(), r); }

  void WidthMarks(const core::Rect& r) {
    // Scrolling moves the canvas within its parent, so y() turns negative: at -200 the label is
    // drawn at canvas row 208, which is row 8 of the window.
    const int labelY = design::kWidthMarkLabelY - c.y();  // window y 8, whatever the scroll position
    p.setFont(CanvasFont({"Arial", 8}));
    p.setPen(Qt::gray);
    const QRect region = ToQRect(r);
    for (const design::WidthMark& m : design::kWidthMarks) {
      if (m.X >= r.Left && m.X < r.Right) DottedLine(m.X, r.Top, r.Bottom);
      // The label reaches past its line on both sides: a region that holds only part of it
      // redraws that part too.
      const QRect label(m.LabelX, labelY, 40, 16);
      if (label.intersects(region))
        p.drawText(label, Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(m.Label));
    }
  }

  // A vertical dotted line whose dots keep their page rows, so that repainting any part of it
  // continues the same pattern.
  void DottedLine(int32_t x, int32_t top, int32_t bottom) {
    QPolygon dots;
    // Starts at the first multiple of 3 at or below the top edge. For top 100 the remainder is 1,
    // so 2 is added and the dots begin at 102; for top 99 nothing is added. Negative tops count as
    // 0.
    for (int32_t y = std::max(top, 0) + (3 - std::max(top, 0) % 3) % 3; y < bottom; y += 3) dots << QPoint(x, y);
    p.drawPoints(dots);
  }

  void GridDots(const core::Rect& r, int size) {
    // A size below 1 would keep both loops from ever advancing, so it falls back to 10.
    const int s = size < 1 ? 10 : size;
    QPolygon dots;
    for (int32_t y = design::FirstGridLine(r.Top, design::kMarginTop, s); y < r.Bottom; y += s)
      for (int32_t x = design::FirstGridLine(r.Left, design::kMarginLeft, s); x < r.Right; x += s) dots << QPoint(x, y);
    p.setPen(ToQColor(design::GridDotColor(page)));
    p.drawPoints(dots);
  }

  // ---- areas ------------------------------------------------------------------------------

  void Images(const core::Rect& r) {
    for (int n = 1; n <= doc.AreaCount(); ++n) {
      // An image area with no payload has nothing to load and draws nothing in this pass; its
      // raised edge comes later from Placeholder.
      if (doc.Area(n).Kind != core::KindImage || !Meets(n, r) || doc.Area(n).Payload.empty()) continue;
      Image(n);
    }
  }

  void Image(int n) {
    // The first paint of an area may read its file here and may complete its payload in the
    // document; later paints get the kept companion back.
    PictureCompanion& pic = c.EnsurePicture(n);
    const core::area& a = doc.Area(n);
    const QRect area = ToQRect(a.Bounds());
    if (pic.animation) {
      // A GIF with several frames leaves a one-pixel rim free, so a 100 x 50 area shows it at 98 x
      // 48. A single frame fills the area.
      const QRect at = pic.animation->FrameCount() > 1 ? area.adjusted(1, 1, -1, -1) : area;
      p.drawImage(at, pic.animation->Current());
      return;
    }
    if (!pic.still.isNull()) {
      if (qint64{area.width()} * area.height() > kMaxCachedPixels) {
        p.drawImage(area, pic.still);
        return;
      }
      // Smooth scaling is costly, so the stretched pixmap is reused until the area's size changes.
      // A different picture of the same area needs a fresh companion, as the size test would not
      // notice it.
      if (pic.scaled.size() != area.size())
        pic.scaled = QPixmap::fromImage(pic.still.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
      p.drawPixmap(area.topLeft(), pic.scaled);
      return;
    }
    p.save();
    p.setClipRect(area);
    p.setFont(CanvasFont({"Arial", 8}));
    p.setPen(LabelColour(n));
    // The box is far wider than the message so that it stays on one line; the clip set above cuts
    // it at the area's edge.
    p.drawText(QRect(a.Left + 15, a.Top + 5, 4000, 100), Qt::AlignLeft | Qt::AlignTop, Text(design::kCantLoadImage));
    if (design::NavImageFits(a.Bounds())) p.drawPixmap(a.Left + 3, a.Top + 5, NavImage());
    p.restore();
  }

  QColor LabelColour(int n) const {
    return design::ImageLabelInLinkColor(doc, n, c.m_display.NavLooks) ? ToQColor(doc.Page().LinkColor) : Qt::black;
  }

  void Texts(const core::Rect& r) {
    for (int n = 1; n <= doc.AreaCount(); ++n) {
      if (!doc.Area(n).IsText() || !Meets(n, r)) continue;
      TextCompanion& t = c.EnsureText(n);
      // This must stay the same test as in RenderText, because it picks the pixmap that call has
      // just brought up to date.
      const bool transparent = doc.Area(n).KindFlag1 != 0 && !surface.HideImages();
      const QRect inset = Inset(doc.Area(n).Bounds());
      if (!c.RenderText(n, t)) {
        // For texts that are not cached, the drawing is limited to the part near the repaint
        // region, which spares laying the whole of a huge area on the canvas each time.
        DrawTextDirectly(n, t, inset.intersected(ToQRect(design::GrowRect(r, 3))), transparent);
        continue;
      }
      p.drawPixmap(inset.topLeft(), transparent ? t.transparent : t.opaque);
    }
    // A second loop, so that the corner marks lie above all the texts; in the first loop an
    // overlapping area with a higher number could cover them.
    for (int n = 1; n <= doc.AreaCount(); ++n)
      if (doc.Area(n).IsRichText() && Meets(n, r) && c.TextCutLines(n) > 0) CutCorner(n);
  }

  // A text the page cuts at the area's bottom: a thin red corner at the bottom right.
  void CutCorner(int n) {
    const QRect inset = Inset(doc.Area(n).Bounds());
    // The arm shrinks with small areas: an inset of 20 x 8 gets arms of 8 pixels, and below 2
    // pixels no mark is drawn.
    const int arm = std::min({12, inset.width(), inset.height()});
    if (arm < 2) return;
    const QPoint corner = inset.bottomRight();
    p.save();
    p.setPen(QPen(QColor(Qt::red), 2));
    p.drawLine(corner - QPoint(arm, 0), corner);
    p.drawLine(corner - QPoint(0, arm), corner);
    p.restore();
  }

  // The erased page is already under the area, so a transparent text needs no picture here.
  void DrawTextDirectly(int n, TextCompanion& t, const QRect& clip, bool transparent) {
    if (clip.isEmpty()) return;
    const QRect inset = Inset(doc.Area(n).Bounds());
    p.save();
    p.setClipRect(clip);
    if (!transparent) p.fillRect(clip, ToQColor(doc.Area(n).BackColor));
    p.translate(inset.topLeft());
    // The painter's origin has moved to the inset's corner, so the clip is converted to document
    // coordinates. With the inset at y 200 and the clip starting at y 500, drawing begins at
    // document row 300.
    t.document->drawContents(&p, QRectF(clip.translated(-inset.topLeft())));
    p.restore();
  }

  void Targets(const core::Rect& r) {
    QFont font = CanvasFont({"Arial", 8, true});
    // The font is set before the loop because the painter's font metrics measure each label with
    // it.
    p.setFont(font);
    for (int n = 1; n <= doc.AreaCount(); ++n) {
      if (doc.Area(n).Kind != core::KindTarget || !Meets(n, r)) continue;
      core::area& a = doc.MutableArea(n);
      // An empty target receives its default payload in the document during painting, so the label
      // and the stored value agree.
      if (a.Payload.empty()) a.Payload = design::TargetPayload(a.Payload);
      const QString label = Text(design::TargetLabel(a.Payload));
      const QRect area = ToQRect(a.Bounds());
      // Measuring gives the rectangle the label really takes up, so the yellow covers the label
      // and not the whole area.
      const QRect box = p.fontMetrics().boundingRect(QRect(a.Left, a.Top, 4000, 100), Qt::AlignLeft | Qt::AlignTop, label);
      p.save();
      p.setClipRect(area);
      p.fillRect(box, Qt::yellow);
      p.setPen(Qt::blue);
      p.drawText(box, Qt::AlignLeft | Qt::AlignTop, label);
      p.restore();
    }
  }

  void Rules(const core::Rect& r) {
    for (int n = 1; n <= doc.AreaCount(); ++n) {
      const core::area& a = doc.Area(n);
      if (a.Kind != core::KindRule || !Meets(n, r)) continue;
      if (a.KindFlag1 != 0) {
        for (const design::ShadedLine& line : design::RuleShading(a.Bounds())) Polyline(line);
        continue;
      }
      // The flat bar stops one pixel short of the right and bottom bounds: with Left 10 and Right
      // 110 it is 99 pixels wide.
      p.fillRect(QRect(a.Left, a.Top, a.Right - 1 - a.Left, a.Bottom - 1 - a.Top), Shade(design::kFlatRuleShade));
    }
  }

  void Polyline(const design::ShadedLine& line) {
    QPolygon polygon;
    for (const design::Point& pt : line.Points) polygon << ToQPoint(pt);
    // A pen of width 0 is cosmetic in Qt and stays one pixel wide under any transformation.
    p.setPen(QPen(Shade(line.Amount), 0));
    p.drawPolyline(polygon);
  }

  void Effects(const core::Rect& r) {
    const QColor shadow = ToQColor(ShadowColor(page, c.m_display));
    for (int n = 1; n <= doc.AreaCount(); ++n) {
      const core::area& a = doc.Area(n);
      const int code = a.EffectCodeValue();
      // The region is compared with the drawn rectangle, because a shadow outside the bounds may
      // need repainting when the area itself does not.
      if (code <= core::EffectNone || !design::MeetsRegion(design::DrawnRect(a), r)) continue;
      if (design::EffectHasShadow(code))
        for (const core::Rect& s : design::ShadowRects(a.Bounds())) p.fillRect(ToQRect(s), shadow);
      const int width = design::EffectBorderWidth(code);
      if (width == 0) continue;
      const QRect outer = ToQRect(design::BorderOutline(a.Bounds(), code));
      const QColor border = ToQColor(a.BorderColor());
      // A thick border is built from one-pixel outlines going inwards: for width 3 the insets are
      // 0, 1 and 2, so the outermost line stays on the outline rectangle.
      for (int i = 0; i < width; ++i) Outline(outer.adjusted(i, i, -i, -i), border);
    }
  }

  // A 1-pixel outline on the edge pixels of a rectangle.
  void Outline(const QRect& r, const QColor& colour) {
    if (r.width() <= 0 || r.height() <= 0) return;
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    // QRect's bottom() and right() name the last pixel inside the rectangle, so these edges need
    // no correction by one.
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
  }

  void FramesAndPlaceholders(const core::Rect& r) {
    const int selected = surface.SelectedCount();
    for (int n = 1; n <= doc.AreaCount(); ++n) {
      if (!Meets(n, r)) continue;
      const core::area& a = doc.Area(n);
      // The edge is drawn before the frame, so the frame and its handle marks end up on top.
      // HasPicture does not load anything; when images are shown, the earlier image pass has
      // already tried.
      if (a.Kind == core::KindImage && (surface.HideImages() || !c.HasPicture(n))) Placeholder(n);
      const design::FrameStyle f = design::FrameFor(surface.ToolKind(), surface.ToolSubKind(), c.BoxesShown(), surface.IsSelected(n), selected);
      if (f.Drawn) DrawFrame(a.Bounds(), f);
    }
  }

  // The raised edge; while images are hidden, also the link icon and the alternative text (a
  // shown image area gets here only without its picture, and says " Can't Load Image").
  void Placeholder(int n) {
    const core::area& a = doc.Area(n);
    for (const design::ShadedLine& line : design::PlaceholderEdge(a.Bounds())) Polyline(line);
    if (!surface.HideImages()) return;
    p.save();
    p.setClipRect(ToQRect(a.Bounds()));
    if (design::NavImageFits(a.Bounds())) p.drawPixmap(a.Left + 3, a.Top + 5, NavImage());
    p.setFont(CanvasFont({"Arial", 8}));
    p.setPen(LabelColour(n));
    // Built from two corner points, which QRect counts as inside: with Left 10 and Right 110 the
    // text box runs from 30 to 107 and is 78 pixels wide.
    const QRect box(QPoint(a.Left + 20, a.Top + 5), QPoint(a.Right - 3, a.Bottom - 3));
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Text(core::BarField(a.Payload, 2)));
    p.restore();
  }

  // `DrawFrame`: the outline, then the handle marks.
  void DrawFrame(const core::Rect& r, const design::FrameStyle& f) {
    Outline(ToQRect(r), ToQColor(f.Frame));
    if (!f.Handles) return;
    const QColor mark = ToQColor(design::HandleMarkColor(f.Frame, page));
    for (const core::Rect& m : design::HandleMarks(r)) p.fillRect(ToQRect(design::HandleMarkPixels(m)), mark);
  }

  void CreationLabels(const core::Rect& r) {
    p.setFont(CanvasFont({"Courier", 8}));
    p.setPen(Qt::black);
    for (int n : c.m_creationLabels) {
      // The list holds area numbers, and one beyond the present count is skipped before the
      // document is asked for it. Painting does not clear the list, so repainting a part shows its
      // labels again.
      if (n > doc.AreaCount() || !Meets(n, r)) continue;
      const core::area& a = doc.Area(n);
      p.save();
      p.setClipRect(ToQRect(a.Bounds()));
      p.drawText(QRect(a.Left, a.Top, 4000, 100), Qt::AlignLeft | Qt::AlignTop, Text(design::CreationLabel(n, a.Kind)));
      p.restore();
    }
  }

  // The dragged outlines, exclusive-or with the page as they are drawn while dragging.
  void Outlines() {
    if (c.m_outlines.empty()) return;
    p.save();
    // Exclusive-or keeps the lines visible on different backgrounds: white inverts the colour
    // beneath, turning a white page black, while yellow flips red and green and leaves blue on
    // white.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const bool moving = c.m_outlineStyle == design::OutlineStyle::Moving;
    const Qt::PenStyle style = c.m_outlineStyle == design::OutlineStyle::Creating ? Qt::DashLine
                               : c.m_outlineStyle == design::OutlineStyle::Band   ? Qt::DotLine
                                                                                : Qt::SolidLine;
    p.setPen(QPen(moving ? QColor(Qt::yellow) : QColor(Qt::white), 0, style));
    p.setBrush(Qt::NoBrush);
    for (const core::Rect& o : c.m_outlines) {
      // An outline dragged to the left or upwards has its sides swapped: Left 200 and Right 50
      // become 50 and 200, because drawRect is given a width and height that should not be
      // negative.
      const core::Rect n{std::min(o.Left, o.Right), std::min(o.Top, o.Bottom), std::max(o.Left, o.Right),
                         std::max(o.Top, o.Bottom)};
      p.drawRect(QRect(n.Left, n.Top, n.Right - n.Left, n.Bottom - n.Top));
    }
    p.restore();
  }

  Canvas& c;
  core::Document& doc;
  const design::DesignState& surface;
  QPainter& p;
  core::Color page;
};

void Canvas::paintEvent(QPaintEvent* event) {
  // The bounding rectangle of the event's region is used, so separate dirty spots are repainted
  // together with what lies between them.
  const core::Rect r = FromQRect(event->rect());
  // The flag covers the whole run because painting does more than draw: it can load pictures, fill
  // in payloads and report a lack of memory to the user.
  m_paintInProgress = true;
  QPainter p(this);
  Painting(*this, p).Run(r);
  m_paintInProgress = false;
}

// The result depends on the page colour and the display settings, not on an area, so Effects
// computes it once for all shadows of a paint.
core::Color ShadowColor(core::Color pageColor, const DisplayState& display) {
  return images::ShadowColor(pageColor, display.AutoShadows, display.ConfiguredShadow,
                             display.DarkShadowHandling ? images::DarkShadows::Invert : images::DarkShadows::Wrap);
}

}  // namespace corvina::design::ui

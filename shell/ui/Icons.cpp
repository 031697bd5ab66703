/*
 * Draws the command pictures with QPainter and wraps them as icons. ButtonIcon returns a QIcon
 * around a DrawnIconEngine, which holds little more than the IconId until Qt first needs the
 * picture. Drawn then calls Render, which prepares a transparent pixmap and has Draw fill it, and
 * keeps the result. Later requests are answered from that stored icon.
 */
#include "shell/ui/Icons.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace corvina::shell::ui {

namespace {

// The coordinates in Draw are written out for this size. Changing it alone would enlarge the
// canvas and shift the centred glyphs, but leave the other shapes where they are.
constexpr int kSize = 20;
const QColor kInk(40, 40, 60);
const QColor kBlue(30, 90, 200);
const QColor kPaper(250, 250, 240);

// pointSize goes to setPixelSize, so it is a height in pixels and does not vary with the screen's
// resolution. The text is centred on the whole picture. The painter keeps the font and pen set
// here, so anything drawn afterwards must set its own.
void Glyph(QPainter& p, const QString& text, int pointSize, QColor color = kInk, bool bold = true) {
  QFont font("Arial");
  font.setPixelSize(pointSize);
  font.setBold(bold);
  p.setFont(font);
  p.setPen(color);
  p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, text);
}

// Three lines lie at y = 5, 10 and 15 and end at x = 17; a fourth would fall on y = 20, the
// picture's bottom edge.
void Lines(QPainter& p, int left, int count) {
  p.setPen(QPen(kInk, 1.5));
  for (int i = 0; i < count; ++i) p.drawLine(left, 5 + 5 * i, 17, 5 + 5 * i);
}

// The slanted edge from (12, 2) to (16, 6) is the sheet's cut corner.
void Page(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kPaper);
  p.drawPolygon(QPolygon({{4, 2}, {12, 2}, {16, 6}, {16, 18}, {4, 18}}));
}

// Each picture starts with the ink pen and no brush, and a case changes them just before the
// shapes that need it. Order matters, since later shapes cover earlier ones. There is no default
// label: an id without a case would give an empty picture.
void Draw(QPainter& p, IconId id) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(Qt::NoBrush);
  switch (id) {
    case IconId::Undo: Glyph(p, QString::fromUtf8("\u21B6"), 18, kBlue); break;
    case IconId::Select:
      p.setBrush(kInk);
      p.drawPolygon(QPolygon({{5, 2}, {5, 16}, {9, 12}, {12, 18}, {14, 17}, {11, 11}, {16, 11}}));
      break;
    case IconId::Clone:
      p.drawRect(3, 3, 9, 9);
      // The filled brush lets the front square hide the corner of the one behind it.
      p.setBrush(kPaper);
      p.drawRect(8, 8, 9, 9);
      break;
    case IconId::Text: Glyph(p, "T", 17); break;
    case IconId::Graphic:
      p.drawRect(2, 3, 16, 14);
      p.setBrush(QColor(60, 150, 60));
      p.drawPolygon(QPolygon({{3, 16}, {8, 8}, {12, 13}, {14, 10}, {17, 16}}));
      p.setBrush(QColor(230, 180, 30));
      p.drawEllipse(12, 4, 4, 4);
      break;
    case IconId::Embed: Glyph(p, QString::fromUtf8("\u266B"), 17, kBlue); break;
    case IconId::Rule: p.setPen(QPen(kInk, 3)); p.drawLine(2, 10, 18, 10); break;
    case IconId::UList:
      p.setBrush(kInk);
      // The dots start at y = 3, 8 and 13 and are 3 high, so their centres at 4.5, 9.5 and 14.5
      // sit beside the lines at 5, 10 and 15.
      for (int i = 0; i < 3; ++i) p.drawEllipse(2, 3 + 5 * i, 3, 3);
      Lines(p, 7, 3);
      break;
    case IconId::OList: {
      QFont font("Arial");
      font.setPixelSize(7);
      p.setFont(font);
      // Glyph would centre the digits, so they are placed directly; the y values 8, 14 and 20 are
      // text baselines, not top edges.
      p.drawText(1, 8, "1");
      p.drawText(1, 14, "2");
      p.drawText(1, 20, "3");
      Lines(p, 7, 3);
      break;
    }
    case IconId::Radio:
      p.drawEllipse(3, 3, 14, 14);
      p.setBrush(kInk);
      p.drawEllipse(7, 7, 6, 6);
      break;
    case IconId::Check:
      p.drawRect(3, 3, 14, 14);
      p.setPen(QPen(kBlue, 2));
      p.drawPolyline(QPolygon({{6, 10}, {9, 14}, {15, 5}}));
      break;
    case IconId::Entry:
      p.setBrush(Qt::white);
      p.drawRect(1, 6, 18, 8);
      Glyph(p, "ab", 8, kInk, false);
      break;
    case IconId::Button:
      p.setBrush(QColor(215, 215, 215));
      p.drawRoundedRect(1, 5, 18, 10, 3, 3);
      Glyph(p, "OK", 7);
      break;
    case IconId::MultiLine:
      p.setBrush(Qt::white);
      p.drawRect(2, 2, 16, 16);
      Lines(p, 4, 3);
      break;
    case IconId::SelectList:
      p.setBrush(Qt::white);
      p.drawRect(1, 5, 18, 10);
      p.setBrush(kInk);
      p.drawPolygon(QPolygon({{12, 8}, {17, 8}, {14, 12}}));
      break;
    case IconId::Target:
      p.setPen(QPen(QColor(190, 30, 30), 1.5));
      p.drawEllipse(3, 3, 14, 14);
      p.drawEllipse(7, 7, 6, 6);
      break;
    case IconId::Custom: Glyph(p, "</>", 9, QColor(130, 40, 130)); break;
    case IconId::Boxes: p.setPen(QPen(QColor(200, 0, 0), 1, Qt::DashLine)); p.drawRect(3, 3, 14, 14); break;
    case IconId::Images:
      p.drawRect(2, 3, 16, 14);
      p.setPen(QPen(QColor(200, 0, 0), 2));
      p.drawLine(3, 16, 17, 4);
      break;
    case IconId::Configure: Glyph(p, QString::fromUtf8("\u2699"), 17); break;
    case IconId::Author: Glyph(p, "A", 15, QColor(130, 70, 20)); break;
    case IconId::Generate: Glyph(p, "G", 15, QColor(20, 120, 20)); break;
    case IconId::Preview: Glyph(p, QString::fromUtf8("\u25C9"), 16, kBlue); break;
    case IconId::EditHtml: Glyph(p, "E", 15, QColor(130, 40, 130)); break;
    case IconId::Optimize: Glyph(p, "O", 15, QColor(190, 110, 0)); break;
    case IconId::New: Page(p); break;
    case IconId::Open:
      p.setBrush(QColor(235, 200, 90));
      p.drawPolygon(QPolygon({{2, 5}, {8, 5}, {10, 7}, {18, 7}, {18, 17}, {2, 17}}));
      break;
    case IconId::Save:
      p.setBrush(QColor(70, 100, 170));
      p.drawRect(3, 3, 14, 14);
      p.setBrush(Qt::white);
      p.drawRect(6, 3, 8, 5);
      break;
    case IconId::History:
      p.drawEllipse(3, 3, 14, 14);
      p.drawLine(10, 10, 10, 5);
      p.drawLine(10, 10, 14, 12);
      break;
    case IconId::Wizard:
      p.setPen(QPen(QColor(120, 60, 20), 2));
      p.drawLine(4, 17, 14, 7);
      Glyph(p, QString::fromUtf8("\u2605"), 9, QColor(230, 170, 0));
      break;
    case IconId::XSave: Glyph(p, "XS", 9, QColor(160, 0, 0)); break;
    case IconId::XLoad: Glyph(p, "XL", 9, QColor(160, 0, 0)); break;
    case IconId::Program:
      p.setBrush(QColor(20, 40, 90));
      p.drawRoundedRect(1, 1, 18, 18, 4, 4);
      Glyph(p, "C", 15, QColor(240, 200, 60));
      break;
  }
}

QPixmap Render(IconId id) {
  QPixmap pixmap(kSize, kSize);
  // A new pixmap's content is undefined, so it must be cleared; transparency lets the button's own
  // background show through.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  Draw(p, id);
  // The painter has to release the pixmap before it is handed on.
  p.end();
  return pixmap;
}

// Draws its picture when it is first shown: most commands' icons sit in closed menus, and
// drawing their glyphs (with the font look-ups behind them) would lengthen every start.
class DrawnIconEngine final : public QIconEngine {
 public:
  explicit DrawnIconEngine(IconId id) : m_id(id) {}
  // Scaling and the greyed look of a disabled button come from the stored icon's own engine.
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Drawn().pixmap(size, mode, state);
  }
  // An icon made from one pixmap shrinks but does not grow: at a device pixel ratio of 1, asking
  // for 16 x 16 gives 16 x 16, and 32 x 32 gives 20 x 20.
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Drawn().actualSize(size, mode, state);
  }
  // Answered without Drawn, so a mere question about sizes does not cause the drawing.
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(kSize, kSize)}; }
  // A picture already drawn is copied along; otherwise the copy draws its own at first use.
  QIconEngine* clone() const override { return new DrawnIconEngine(*this); }
  QString key() const override { return QStringLiteral("corvina-drawn"); }

 private:
  const QIcon& Drawn() {
    // Render creates a QPixmap, which needs a running GUI application, so this must not be reached
    // before one exists.
    if (m_drawn.isNull()) m_drawn = QIcon(Render(m_id));
    return m_drawn;
  }
  IconId m_id;
  QIcon m_drawn;
};

}  // namespace

// The QIcon takes ownership of the engine.
QIcon ButtonIcon(IconId id) { return QIcon(new DrawnIconEngine(id)); }

}  // namespace corvina::shell::ui

#include "util/ui/ColourWidgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvina::util::ui {

// ---- ColourWell ------------------------------------------------------------------------------

ColourWell::ColourWell(QSize size, QWidget* parent) : QWidget(parent) {
  setFixedSize(size);
  setCursor(Qt::PointingHandCursor);
  // A click takes the focus from the hexadecimal field, which then shows the colour taken.
  setFocusPolicy(Qt::ClickFocus);
}

void ColourWell::SetColour(core::Color colour) {
  m_colour = colour & 0xFFFFFF;
  update();
}

void ColourWell::SetOutline(int width, QColor colour) {
  m_outlineWidth = width;
  m_outlineColour = colour;
  update();
}

void ColourWell::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), m_outlineColour);
  p.fillRect(rect().adjusted(m_outlineWidth, m_outlineWidth, -m_outlineWidth, -m_outlineWidth), ToQColor(m_colour));
}

void ColourWell::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

// ---- ColourPicture ---------------------------------------------------------------------------

ColourPicture::ColourPicture(QImage image, bool tracking, QWidget* parent)
    : QWidget(parent), m_image(std::move(image)), m_tracking(tracking) {
  setFixedSize(m_image.size());
  setCursor(Qt::CrossCursor);
  setFocusPolicy(Qt::ClickFocus);
}

core::Color ColourPicture::ColourAt(QPoint p) const {
  if (m_image.isNull()) return 0;
  const int x = std::clamp(p.x(), 0, m_image.width() - 1);
  const int y = std::clamp(p.y(), 0, m_image.height() - 1);
  return FromQColor(m_image.pixelColor(x, y));
}

void ColourPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, m_image);
  if (!m_tracking || !m_down) return;
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 1));
  p.drawEllipse(m_ring, 5, 5);
  p.setPen(QPen(Qt::black, 1));
  p.drawEllipse(m_ring, 4, 4);
}

void ColourPicture::Pick(QPoint p) {
  m_ring = p;
  emit colourPicked(ColourAt(p));
  update();
}

void ColourPicture::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_down = true;
  if (m_tracking) Pick(event->position().toPoint());
}

void ColourPicture::mouseMoveEvent(QMouseEvent* event) {
  if (m_tracking && m_down && (event->buttons() & Qt::LeftButton)) Pick(event->position().toPoint());
}

void ColourPicture::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_down) return;
  m_down = false;
  if (!m_tracking) Pick(event->position().toPoint());
  update();
}

// ---- NamedColourDelegate ---------------------------------------------------------------------

void NamedColourDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  const QRect r = option.rect;
  painter->fillRect(r, option.palette.base());
  const QRect swatch(r.left() + 4, r.top() + 3, 22, r.height() - 6);
  painter->fillRect(swatch, ToQColor(index.data(Qt::UserRole).toUInt()));
  painter->setPen(Qt::black);
  painter->drawRect(swatch.adjusted(0, 0, -1, -1));
  painter->setPen(option.palette.text().color());
  painter->drawText(r.adjusted(32, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data(Qt::DisplayRole).toString());
  if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(option.palette.highlight().color());
    painter->drawRoundedRect(QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
  }
  painter->restore();
}

QSize NamedColourDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QSize base = QStyledItemDelegate::sizeHint(option, index);
  return {base.width() + 32, std::max(base.height(), 20)};
}

}  // namespace corvina::util::ui

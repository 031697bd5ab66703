#pragma once
// The small widgets the colour dialogs are made of: a clickable colour well, a picture the
// mouse takes colours from, and the named-colour list's item drawing.

#include <QImage>
#include <QStyledItemDelegate>
#include <QWidget>

#include "core/Area.h"
#include "platform/QtColors.h"

namespace corvina::util::ui {

using platform::FromQColor;
using platform::ToQColor;

/// A swatch; clicking it emits clicked().  The outline's width and colour are the caller's.
class ColourWell : public QWidget {
  Q_OBJECT
 public:
  explicit ColourWell(QSize size, QWidget* parent = nullptr);
  void SetColour(core::Color colour);
  core::Color Colour() const { return m_colour; }
  void SetOutline(int width, QColor colour);
  int OutlineWidth() const { return m_outlineWidth; }
  QColor OutlineColour() const { return m_outlineColour; }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  core::Color m_colour = 0xFFFFFF;
  int m_outlineWidth = 1;
  QColor m_outlineColour = Qt::black;
};

/// A picture that hands out the colour under the mouse: on a click, or (with `tracking`) for
/// as long as the left button is held; a small ring follows the mouse while it is held.
class ColourPicture : public QWidget {
  Q_OBJECT
 public:
  ColourPicture(QImage image, bool tracking, QWidget* parent = nullptr);
  const QImage& Image() const { return m_image; }
  /// The colour at a point of the widget (clamped to the picture).
  core::Color ColourAt(QPoint p) const;

 signals:
  void colourPicked(core::Color colour);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Pick(QPoint p);
  QImage m_image;
  bool m_tracking = false;
  bool m_down = false;
  QPoint m_ring;
};

/// Draws a named colour with a small swatch of its colour (item data Qt::UserRole) and a
/// rounded frame around the current entry.
class NamedColourDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace corvina::util::ui

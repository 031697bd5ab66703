/*
 * Draws the page with its areas as labelled boxes, and reports files dropped on the scroll area
 * around it in page coordinates. The page widget observes both the document and the design state:
 * page changes resize it through Follow, while area, selection and view changes only repaint it.
 * It keeps no copy of the areas, so each paint reads the document afresh.
 */
#include "shell/ui/PageView.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

namespace corvina::shell::ui {

PageWidget::PageWidget(design::DesignState& surface, QWidget* parent)
    : QWidget(parent), m_design(surface), m_doc(surface.Doc()) {
  setObjectName("Page");
  setAutoFillBackground(false);
  m_doc.AddObserver(this);
  m_design.AddObserver(this);
  Follow();
}

PageWidget::~PageWidget() {
  m_design.RemoveObserver(this);
  m_doc.RemoveObserver(this);
}

void PageWidget::Follow() {
  const auto& page = m_doc.Page();
  resize(std::max(page.PageWidth, 1), std::max(page.PageHeight, 1));
  update();
}

void PageWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.fillRect(event->rect(), platform::ToQColor(m_doc.Page().BackgroundColor));
  QFont label("Courier");
  label.setPointSize(8);
  p.setFont(label);
  // Areas are numbered from 1 and painted in ascending order, so a higher number covers a lower
  // one.
  for (int n = 1; n <= m_doc.AreaCount(); ++n) {
    const core::area& a = m_doc.Area(n);
    const QRect r(a.Left, a.Top, a.Width(), a.Height());
    if (!r.intersects(event->rect())) continue;
    p.fillRect(r, platform::ToQColor(a.BackColor));
    p.setPen(QPen(m_design.IsSelected(n) ? Qt::red : Qt::darkGray, 1, m_design.ShowBoxes() ? Qt::SolidLine : Qt::DotLine));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, so an area 50 wide
    // is outlined as 49 to stay inside itself.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.drawText(r.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
               QString::number(n) + QString::fromLatin1(core::KindLabel(a.Kind)));
  }
}

DesignArea::DesignArea(QWidget* parent) : QScrollArea(parent) {
  setObjectName("Design");
  viewport()->setAcceptDrops(true);
  setWidgetResizable(false);
  // PagePoint relies on this: a small page centred in the viewport would need an extra offset.
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QPoint DesignArea::PagePoint(const QPoint& viewportPoint) const {
  return viewportPoint + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

namespace {
bool HasLocalFiles(const QMimeData* data) {
  if (!data || !data->hasUrls()) return false;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return true;
  return false;
}
}  // namespace

bool DesignArea::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (HasLocalFiles(drag->mimeData())) drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!HasLocalFiles(drop->mimeData())) return true;
      QStringList paths;
      for (const QUrl& url : drop->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
      drop->acceptProposedAction();
      emit FilesDropped(paths, PagePoint(drop->position().toPoint()));
      return true;
    }
    default: return QScrollArea::viewportEvent(event);
  }
}

}  // namespace corvina::shell::ui

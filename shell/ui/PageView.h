#pragma once
/// The design area of the main window: a scroll area over the page.  Until the canvas takes
/// its place (SetCanvas), a plain page widget shows the page's size, colour and the outline of
/// every area, following the document.  Files dropped anywhere on the area are reported in page
/// coordinates.

#include <QScrollArea>
#include <QStringList>

#include "core/Document.h"
#include "design/DesignState.h"
#include "platform/QtColors.h"

namespace corvina::shell::ui {

/// The page at its real size in its background colour, with each area's outline and label.
class PageWidget final : public QWidget, public core::DocumentObserver, public design::DesignObserver {
  Q_OBJECT
 public:
  explicit PageWidget(design::DesignState& surface, QWidget* parent = nullptr);
  ~PageWidget() override;

  void DocumentReset() override { Follow(); }
  void DocumentLoaded() override { Follow(); }
  void AreaAdded(int) override { update(); }
  void AreaRemoved(int) override { update(); }
  void AreaChanged(int, unsigned) override { update(); }
  void PageChanged(core::PageChange) override { Follow(); }
  void SelectionChanged() override { update(); }
  void ViewChanged() override { update(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Follow();
  design::DesignState& m_design;
  core::Document& m_doc;
};

class DesignArea final : public QScrollArea {
  Q_OBJECT
 public:
  explicit DesignArea(QWidget* parent = nullptr);

  /// The page position under a point of the viewport.
  QPoint PagePoint(const QPoint& viewportPoint) const;

 signals:
  /// Local files dropped at a page position, in the order the desktop gave them.
  void FilesDropped(const QStringList& paths, const QPoint& pagePoint);

 protected:
  /// Drag and drop reach the viewport (positions in viewport coordinates).
  bool viewportEvent(QEvent* event) override;
};

}  // namespace corvina::shell::ui

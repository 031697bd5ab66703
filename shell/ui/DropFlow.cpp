// Files dropped on the page.

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "core/DocumentFile.h"
#include "design/DropPlacement.h"
#include "core/Prompter.h"
#include "platform/Cp1252.h"
#include "platform/QtTextMeasurer.h"
#include "text/FitArea.h"
#include "shell/ui/DropImporters.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/PageView.h"

namespace corvina::shell::ui {

namespace {

// The small "Please wait !" window with the wait cursor, for as long as it lives.
class PleaseWait {
 public:
  explicit PleaseWait(QWidget* parent, const QString& what)
      : m_window(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    m_window.setObjectName("PleaseWait");
    auto* layout = new QVBoxLayout(&m_window);
    auto* title = new QLabel("Please wait !");
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    title->setFont(bold);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(what));
    m_window.setStyleSheet("QWidget#PleaseWait { border: 2px solid #303060; background: #ffffe8; }");
    m_window.adjustSize();
    // Centres the window on the parent, using the size that adjustSize has just settled. With the
    // parent's centre at (500, 400) and a window of 200 x 100, rect().center() is (99, 49), so the
    // top left corner goes to (401, 351).
    if (parent) m_window.move(parent->geometry().center() - m_window.rect().center());
    m_window.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Gives the window a chance to paint now; the caller's work then holds up the event loop until
    // it finishes.
    QApplication::processEvents();
  }
  // Qt stacks override cursors, so this pop must match the one push in the constructor; a copied
  // object would pop a second time, hence the deleted copies.
  ~PleaseWait() { QApplication::restoreOverrideCursor(); }
  PleaseWait(const PleaseWait&) = delete;
  PleaseWait& operator=(const PleaseWait&) = delete;

 private:
  QWidget m_window;
};

}  // namespace

// Handles a drop in stages: classify the file, build an area record, import the text if there is
// any, add the area, then finish and fit it. Projects and documents go to LoadFile instead, and an
// ignored kind or a failed import returns before an area is added.
void MainWindow::DropFiles(const QStringList& paths, const QPoint& pagePoint) {
  if (paths.isEmpty()) return;
  const std::string path = paths.first().toLocal8Bit().toStdString();  // only the first file counts
  const design::DropKind kind = design::ClassifyDrop(path);
  switch (kind) {
    case design::DropKind::Ignored: return;
    case design::DropKind::Project:
    case design::DropKind::Document: LoadFile(path); return;
    default: break;
  }
  const design::PictureSize picture =
      kind == design::DropKind::Image ? m_importers->PictureSizeOf(path) : design::PictureSize{};
  core::area record = design::DroppedAreaRecord(kind, path, pagePoint.x(), pagePoint.y(), m_s.doc.Page(), picture);
  DroppedText text;
  if (kind == design::DropKind::Text) {
    // Lives to the end of this block, so the wait cursor is gone before the area is added and
    // fitted.
    PleaseWait wait(this, QString(" Formatting text %1...").arg(paths.first()));
    auto imported = m_importers->ImportText(path, m_s.doc);
    if (!imported) {
      const core::Error& e = imported.error();
      // An import that is not available says so in its own words; file errors name the file.
      if (e.code == core::ErrorCode::Unsupported) m_s.prompter.Tell(e.detail, core::kAppTitle, core::MessageKind::Error);
      else if (e.code != core::ErrorCode::Cancelled) core::TellError(m_s.prompter, e);
      return;
    }
    text = std::move(*imported);
    // The payload has to be in the record before AddDroppedArea receives it.
    record.Payload = text.rtf;
  }
  auto added = design::AddDroppedArea(m_s.doc, record, pagePoint.x());
  if (!added) {
    core::TellError(m_s.prompter, added.error(), core::MessageKind::Warning);
    return;
  }
  if (kind == design::DropKind::Text) {
    if (auto& formats = m_s.doc.Runtime(*added).CharFormats) formats->TextLength = text.length;
    if (text.finish) text.finish(m_s.doc, *added);
    // The area may be too short for its text: offer to make it longer (never wider).
    const platform::QtTextMeasurer measurer;
    const int width = m_s.doc.Area(*added).Width();
    // The text is measured 2 units narrower than the area: an area 200 wide is laid out at 198,
    // while FitAreaToText gets the full 200.
    const int lastTop = text::LastCharacterTop(text.rich, width - 2, measurer);
    (void)text::FitAreaToText(m_s.doc, *added, lastTop, width, m_s.prompter);
  }
  m_design->widget()->update();
}

}  // namespace corvina::shell::ui

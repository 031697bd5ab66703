#include "shell/ui/StatusLine.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <iterator>

#include "design/CanvasRules.h"

namespace corvina::shell::ui {

namespace {
constexpr int kHeight = 24;
// The status bar's marks stand at the page's screen-width marks, with labels of their own.
const char* const kMarkText[3] = {"640", "800", "1024 -->"};
static_assert(design::kWidthMarks.size() == std::size(kMarkText));
int MarkX(size_t i) { return design::kWidthMarks[i].X; }
}  // namespace

StatusLine::StatusLine(QWidget* parent)
    : QWidget(parent),
      m_panel(new QLabel(this)),
      m_addSpace(new QPushButton("ADD SPACE", this)),
      m_progress(new QProgressBar(this)),
      m_marks{},
      m_sink(m_panel, m_progress) {
  setObjectName("StatusLine");
  m_panel->setObjectName("StatusPanel");
  QFont bold = m_panel->font();
  bold.setBold(true);
  m_panel->setFont(bold);
  m_panel->setFrameShape(QFrame::Panel);
  m_panel->setFrameShadow(QFrame::Sunken);
  m_panel->setTextFormat(Qt::PlainText);
  m_addSpace->setObjectName("AddSpace");
  m_addSpace->setStatusTip("Press to add more space at the bottom of the page. ( can keep pressed !)");
  m_addSpace->setFocusPolicy(Qt::NoFocus);
  m_progress->setObjectName("Progress");
  m_progress->setRange(0, 100);
  m_progress->setTextVisible(false);
  m_progress->hide();
  for (size_t i = 0; i < std::size(m_marks); ++i) {
    m_marks[i] = new QLabel(kMarkText[i], this);
    m_marks[i]->setObjectName(QString("Mark%1").arg(MarkX(i)));
  }
}

QSize StatusLine::sizeHint() const { return {1100, kHeight}; }

void StatusLine::ShowHint(const QString& hint) { m_panel->setText(hint); }

QString StatusLine::Text() const { return m_panel->text(); }

void StatusLine::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int h = height() - 2;
  for (size_t i = 0; i < std::size(m_marks); ++i)
    m_marks[i]->setGeometry(MarkX(i) + 3, 1, m_marks[i]->sizeHint().width() + 4, h);
  // The hints are long ("..., or right-click for more options"): the panel takes all the room
  // before the first mark, and the button and the progress bar sit in the gaps the marks leave.
  m_panel->setGeometry(0, 1, MarkX(0) - 2, h);
  const int buttonX = m_marks[0]->geometry().right() + 6;
  m_addSpace->setGeometry(buttonX, 1, std::min(96, MarkX(1) - buttonX - 4), h);
  const int progressX = m_marks[1]->geometry().right() + 6;
  m_progress->setGeometry(progressX, 4, std::min(104, MarkX(2) - progressX - 4), h - 6);
}

void StatusLine::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  for (const design::WidthMark& m : design::kWidthMarks) p.drawLine(m.X, 2, m.X, height() - 3);
}

}  // namespace corvina::shell::ui

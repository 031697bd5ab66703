#include "generate/ui/OptimizerDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "generate/OptimizerThreshold.h"

namespace corvina::generate {

OptimizerDialog::OptimizerDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      m_threshold(new QLineEdit(this)),
      m_up(new QToolButton(this)),
      m_down(new QToolButton(this)),
      m_ok(new QPushButton("Ok", this)) {
  setObjectName("Toptdialog");
  setWindowTitle("HTML Optimizer");
  m_threshold->setObjectName("Threshold");
  m_threshold->setText(QString::number(generate::kThresholdDefault));
  m_threshold->setToolTip(
      "The maximum space between areas to be optimized. More the space, smaller the HTML, but the areas may move a "
      "lot.");
  m_threshold->setStatusTip(m_threshold->toolTip());
  m_threshold->setFixedWidth(48);
  m_up->setObjectName("ThresholdUp");
  m_up->setArrowType(Qt::UpArrow);
  m_down->setObjectName("ThresholdDown");
  m_down->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {m_up, m_down}) {
    b->setFixedSize(18, 12);
    b->setAutoRepeat(true);
  }
  m_ok->setObjectName("Ok");
  m_ok->setDefault(true);

  auto* arrows = new QVBoxLayout;
  arrows->setSpacing(0);
  arrows->addWidget(m_up);
  arrows->addWidget(m_down);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Optimize Threshold : ", this));
  row->addWidget(m_threshold);
  row->addLayout(arrows);
  row->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(m_ok, 0, Qt::AlignHCenter);

  connect(m_threshold, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString kept = QString::fromStdString(generate::ThresholdAfterTyping(text.toStdString()));
    if (kept != text) m_threshold->setText(kept);
  });
  connect(m_up, &QToolButton::clicked, this, [this] { Step(+1); });
  connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString OptimizerDialog::ThresholdText() const { return m_threshold->text(); }

void OptimizerDialog::Step(int direction) {
  m_threshold->setText(QString::fromStdString(generate::ThresholdAfterStep(m_threshold->text().toStdString(), direction)));
}

void OptimizerDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  m_threshold->setEnabled(true);
  m_up->setEnabled(true);
  m_down->setEnabled(true);
  m_threshold->setFocus(Qt::OtherFocusReason);
  m_threshold->selectAll();
  if (parentWidget()) move(parentWidget()->window()->frameGeometry().center() - rect().center());
}

}  // namespace corvina::generate

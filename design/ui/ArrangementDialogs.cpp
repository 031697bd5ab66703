/*
 * Builds two dialogs in code, one choosing an area's border and shadow, the other the counts,
 * spacing and colours of a replication. Neither touches the document: each collects its choices in
 * members for the caller to read once it is accepted. The effects dialog redraws its samples from
 * the checked buttons on each change, while the replication dialog passes its texts to
 * ReadReplicationFields and closes only if they can be read. Colours come from a callback, which
 * may be empty.
 */
#include "design/ui/ArrangementDialogs.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "design/ui/Conversions.h"
#include "platform/QtColors.h"

namespace corvina::design::ui {

namespace {

void PaintSwatch(QPushButton* b, core::Color c) {
  QPixmap p(28, 14);
  p.fill(platform::ToQColor(c));
  b->setIcon(QIcon(p));
  // Without this the button would use the style's default icon size and could shrink the swatch.
  b->setIconSize(p.size());
}

}  // namespace

// ---- Special Effects ----------------------------------------------------------------------

SpecialEffectsDialog::SpecialEffectsDialog(const EffectChoice& current, core::Color areaColour, core::Color pageColour,
                                           core::Color shadowColour, ColourAsk askColour, QWidget* parent)
    : QDialog(parent), m_border(current.BorderColor), m_area(areaColour), m_page(pageColour), m_shadow(shadowColour),
      m_ask(std::move(askColour)) {
  setWindowTitle("Special Effects");
  setObjectName("SpecialEffects");
  auto* layout = new QVBoxLayout(this);
  auto* strip = new QGridLayout;
  m_kind = new QButtonGroup(this);
  // The doubled ampersand shows as one; a single one would mark a keyboard shortcut.
  const char* names[4] = {"None", "Border", "Shadow", "Border && Shadow"};
  const char* objects[4] = {"EffectNone", "EffectBorder", "EffectShadow", "EffectBorderShadow"};
  // The index is also the button id, and the rest of the class relies on its meaning: 0 none, 1
  // border, 2 shadow, 3 both. Reordering the names means changing Choice and PaintSamples too.
  for (int i = 0; i < 4; ++i) {
    m_samples[i] = new QLabel(this);
    m_samples[i]->setObjectName(QString("Sample%1").arg(i));
    // A QLabel has no clicked signal, so presses on the samples are caught in eventFilter.
    m_samples[i]->installEventFilter(this);
    auto* radio = new QRadioButton(QString(names[i]), this);
    radio->setObjectName(objects[i]);
    m_kind->addButton(radio, i);
    strip->addWidget(m_samples[i], 0, i);
    strip->addWidget(radio, 1, i);
  }
  layout->addLayout(strip);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Border Color ", this));
  auto* swatch = new QPushButton(this);
  swatch->setObjectName("BorderColor");
  PaintSwatch(swatch, m_border);
  row->addWidget(swatch);
  auto* style = new QGroupBox(" Style ", this);
  auto* styleLayout = new QHBoxLayout(style);
  m_thin = new QRadioButton("Thin", style);
  m_thin->setObjectName("Thin");
  m_thick = new QRadioButton("Thick", style);
  m_thick->setObjectName("Thick");
  styleLayout->addWidget(m_thin);
  styleLayout->addWidget(m_thick);
  row->addWidget(style);
  layout->addLayout(row);
  layout->addWidget(new QLabel("( thin borders can be seen only with Bounding Boxes OFF )", this));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OkButt");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelButt");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // Border and shadow together must be tested first, or an area with both would open as 2, shadow
  // only.
  const int selected = current.Border && current.Shadow ? 3 : current.Shadow ? 2 : current.Border ? 1 : 0;
  m_kind->button(selected)->setChecked(true);
  (current.Thick ? m_thick : m_thin)->setChecked(true);
  connect(swatch, &QPushButton::clicked, this, [this, swatch] {
    if (!m_ask) return;
    // An empty answer means no colour was picked and keeps the old one. The swatch and the samples
    // are painted separately, so both need refreshing.
    if (const auto c = m_ask(m_border)) {
      m_border = *c;
      PaintSwatch(swatch, m_border);
      PaintSamples();
    }
  });
  // idClicked reports user clicks, not setChecked calls, which is why eventFilter repaints for
  // itself.
  connect(m_kind, &QButtonGroup::idClicked, this, [this] { PaintSamples(); });
  // Thin and Thick exclude each other within their group box, so watching one of them catches both
  // directions.
  connect(m_thin, &QRadioButton::toggled, this, [this] { PaintSamples(); });
  // The buttons were checked before the signals were connected, so the first painting has to be
  // asked for here.
  PaintSamples();
}

EffectChoice SpecialEffectsDialog::Choice() const {
  const int id = m_kind->checkedId();
  // Id 3 satisfies both tests, giving border and shadow; the thickness and colour are returned
  // even when there is no border.
  return {id == 1 || id == 3, id == 2 || id == 3, m_thick->isChecked(), m_border};
}

// A press with any mouse button on a sample selects its effect. Returning true ends the event
// there; everything else goes on to QDialog.
bool SpecialEffectsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    for (int i = 0; i < 4; ++i) {
      if (watched != m_samples[i]) continue;
      m_kind->button(i)->setChecked(true);
      PaintSamples();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void SpecialEffectsDialog::PaintSamples() {
  // All the samples are redrawn each time, because the selector frame leaves one sample and enters
  // another, and colour and thickness affect more than one.
  const int chosen = m_kind->checkedId();
  const int pen = m_thick->isChecked() ? 2 : 1;
  for (int i = 0; i < 4; ++i) {
    QPixmap p(80, 56);
    p.fill(platform::ToQColor(m_page));
    QPainter g(&p);
    const QRect box(10, 8, 50, 32);
    // The shadow is painted first so that the box covers most of it. Shifted by 6 it spans x 16 to
    // 65 and y 14 to 45, inside the 80 x 56 pixmap.
    if (i >= 2) g.fillRect(box.translated(6, 6), platform::ToQColor(m_shadow));
    g.fillRect(box, platform::ToQColor(m_area));
    if (i == 1 || i == 3) {
      g.setPen(QPen(platform::ToQColor(m_border), pen));
      // With a 1-pixel pen drawRect covers one pixel more than the rectangle's width and height.
      // Taking one off puts the right line on x 59 and the bottom line on y 39, the box's own last
      // pixels.
      g.drawRect(box.adjusted(0, 0, -1, -1));
    }
    if (i == chosen) {  // the selector frame
      g.setPen(QPen(Qt::black, 1, Qt::DashDotLine));
      // The same extra pixel is allowed for here: the frame runs from x 1 to 78, leaving one free
      // pixel at either side.
      g.drawRect(p.rect().adjusted(1, 1, -2, -2));
    }
    // Painting must be finished before the pixmap is handed to the label.
    g.end();
    m_samples[i]->setPixmap(p);
  }
}

// ---- Replication Details ------------------------------------------------------------------

ReplicationDialog::ReplicationDialog(const core::Rect& source, bool textSource, core::Color sourceColour,
                                     ColourAsk askColour, QWidget* parent)
    : QDialog(parent), m_rowSwatch(sourceColour), m_colSwatch(sourceColour) {
  setWindowTitle("Replication Details");
  setObjectName("ReplicationDetails");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const char* labels[4] = {"Horizontal (Cols) :", "spaced by", "Vertical   (Rows) :", "spaced by"};
  // The order is fixed: Accept reads the fields by index as column count, column spacing, row
  // count, row spacing.
  const char* names[4] = {"hcount", "hspace", "vcount", "vspace"};
  const char* defaults[4] = {"1", "5", "1", "3"};
  for (int i = 0; i < 4; ++i) {
    m_fields[i] = new QLineEdit(defaults[i], this);
    m_fields[i]->setObjectName(names[i]);
    // Each row holds two label and field pairs. Field 3 lands in row 1, with its label in column 2
    // and its edit in column 3.
    grid->addWidget(new QLabel(labels[i], this), i / 2, (i % 2) * 2);
    grid->addWidget(m_fields[i], i / 2, (i % 2) * 2 + 1);
  }
  layout->addLayout(grid);
  layout->addWidget(new QLabel(Text(ReplicationSizeLabel(source)), this));

  auto* shape = new QGroupBox("Replicate area", this);
  auto* shapeLayout = new QVBoxLayout(shape);
  m_axes = new QRadioButton("only on axes.", shape);
  m_axes->setObjectName("Raxes");
  auto* table = new QRadioButton("forming a table structure.", shape);
  table->setObjectName("RTable");
  table->setChecked(true);
  shapeLayout->addWidget(m_axes);
  shapeLayout->addWidget(table);
  layout->addWidget(shape);

  auto* overlap = new QGroupBox("If a replicated area overlaps an existing area, ", this);
  auto* overlapLayout = new QVBoxLayout(overlap);
  auto* one = new QRadioButton("abandon only that area.", overlap);
  one->setObjectName("AbArea");
  one->setChecked(true);
  m_abandonAll = new QRadioButton("abandon entire replication.", overlap);
  m_abandonAll->setObjectName("AbRepli");
  overlapLayout->addWidget(one);
  overlapLayout->addWidget(m_abandonAll);
  layout->addWidget(overlap);

  auto* colours = new QGroupBox(" Text Options (available only for text areas) ", this);
  // Disabling the group box disables its children too, so for other sources both rows stay on
  // "keep current" and no colour is set.
  colours->setEnabled(textSource);
  auto* colourGrid = new QGridLayout(colours);
  // The button pointers and the swatch are references to members, so one call both fills in the
  // members and ties the row's swatch to its stored colour.
  auto colourRow = [&](int row, const char* label, QRadioButton*& keep, QRadioButton*& take, core::Color& swatch,
                       const char* name) {
    // Both rows have the same parent, so without a group for each row their four radio buttons
    // would exclude one another.
    auto* group = new QButtonGroup(colours);
    keep = new QRadioButton("keep current", colours);
    take = new QRadioButton("", colours);
    take->setObjectName(name);
    keep->setChecked(true);
    group->addButton(keep);
    group->addButton(take);
    auto* button = new QPushButton(colours);
    button->setObjectName(QString(name) + "Swatch");
    PaintSwatch(button, swatch);
    colourGrid->addWidget(new QLabel(label, colours), row, 0);
    colourGrid->addWidget(keep, row, 1);
    colourGrid->addWidget(take, row, 2);
    colourGrid->addWidget(button, row, 3);
    QRadioButton* option = take;
    // This runs long after the constructor has returned. The callback and the buttons are
    // therefore captured by value, while swatch refers to a member that lives as long as the
    // dialog.
    connect(button, &QPushButton::clicked, this, [askColour, &swatch, button, option] {
      if (!askColour) return;
      if (const auto c = askColour(swatch)) {
        swatch = *c;
        PaintSwatch(button, swatch);
        // Picking a colour also selects its option; otherwise Accept would ignore the new colour.
        option->setChecked(true);
      }
    });
  };
  colourRow(0, "First Row Color : ", m_rowKeep, m_rowColour, m_rowSwatch, "vColor");
  colourRow(1, "First  Col. Color : ", m_colKeep, m_colColour, m_colSwatch, "hColor");
  layout->addWidget(colours);

  m_message = new QLabel(this);
  m_message->setObjectName("message");
  m_message->setStyleSheet("color: red");
  layout->addWidget(m_message);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OkButt");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelButt");
  layout->addWidget(buttons);
  // The button leads to Accept instead of QDialog::accept, so that unreadable fields can keep the
  // dialog open.
  connect(buttons, &QDialogButtonBox::accepted, this, &ReplicationDialog::Accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ReplicationDialog::Accept() {
  ReplicationFields f{m_fields[0]->text().toStdString(), m_fields[1]->text().toStdString(),
                      m_fields[2]->text().toStdString(), m_fields[3]->text().toStdString()};
  // The choices from the buttons go in first, and ReadReplicationFields gets them along with the
  // four texts. A colour is set only if its option is checked.
  ReplicationOptions base;
  base.OnlyAxes = m_axes->isChecked();
  base.AbandonAll = m_abandonAll->isChecked();
  if (m_rowColour->isChecked()) base.FirstRowColor = m_rowSwatch;
  if (m_colColour->isChecked()) base.FirstColColor = m_colSwatch;
  const core::Result<ReplicationOptions> read = ReadReplicationFields(f, base);
  if (!read) {
    // The reason appears in the red message line, the dialog stays open for correction and
    // m_options keeps its former value.
    m_message->setText(Text(read.error().detail));
    return;
  }
  // Stored before accept() so that the options are in place when the dialog reports success.
  m_options = *read;
  accept();
}

}  // namespace corvina::design::ui

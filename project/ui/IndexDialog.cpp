/*
 * Lets the user choose which project members an index names and edit their link texts, and gives
 * the choices back as entries and options. Fill copies the project and builds a check list and a
 * one-column table from it. Row i of both belongs to member i of that copy, and the linked
 * selection, ShowNames and Entries rely on this. The caller runs Prepare before showing the dialog
 * and reads Entries and Options once it is accepted.
 */
#include "project/ui/IndexDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/Cp1252.h"

namespace corvina::project::ui {

IndexDialog::IndexDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("IndexGenerator");
  setWindowTitle("Index Generator");
  m_list = new QListWidget(this);
  m_list->setObjectName("IndexList");
  m_grid = new QTableWidget(0, 1, this);
  m_grid->setObjectName("IndexGrid");
  m_grid->horizontalHeader()->hide();
  m_grid->horizontalHeader()->setStretchLastSection(true);
  m_horizontal = new QRadioButton("Horizontal", this);
  m_vertical = new QRadioButton("Vertical", this);
  m_horizontal->setObjectName("Horizontal");
  m_vertical->setObjectName("Vertical");
  m_horizontal->setChecked(true);
  m_delimiter = new QLineEdit("|", this);
  m_delimiter->setObjectName("Delimiter");
  m_links = new QCheckBox("Create links to document.", this);
  m_links->setObjectName("CreateLinks");
  m_links->setChecked(true);
  m_fileNames = new QCheckBox("Use filenames instead of document titles.", this);
  m_fileNames->setObjectName("UseFileNames");
  auto* selectAll = new QPushButton("Select All", this);
  auto* deselectAll = new QPushButton("Deselect All", this);
  auto* refresh = new QPushButton("Refresh", this);
  auto* create = new QPushButton("Create Index", this);
  auto* cancel = new QPushButton("Cancel", this);
  selectAll->setObjectName("SelectAll");
  deselectAll->setObjectName("DeselectAll");
  refresh->setObjectName("Refresh");
  create->setObjectName("CreateIndex");
  cancel->setObjectName("CancelButt");
  create->setDefault(true);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(" Select files to include in index :", this), 0, 0);
  grid->addWidget(new QLabel("Use this text to link (Click to edit) :", this), 0, 1);
  grid->addWidget(m_list, 1, 0);
  grid->addWidget(m_grid, 1, 1);
  auto* layoutRow = new QHBoxLayout;
  layoutRow->addWidget(m_horizontal);
  layoutRow->addWidget(new QLabel(" --> Delimiter :", this));
  layoutRow->addWidget(m_delimiter);
  layoutRow->addWidget(m_vertical);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {selectAll, deselectAll, refresh}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(create);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(layoutRow);
  layout->addWidget(m_links);
  layout->addWidget(m_fileNames);
  layout->addLayout(buttons);

  connect(selectAll, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
  connect(deselectAll, &QPushButton::clicked, this, [this] { SetAllChecked(false); });
  connect(refresh, &QPushButton::clicked, this, &IndexDialog::RefreshRequested);
  connect(create, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // A list entry and its grid row are selected together.
  connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { m_grid->selectRow(row); });
  // The two handlers set off each other, and this ends because each signal is sent only when the
  // current row or cell really changes.
  connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) { m_list->setCurrentRow(row); });
  // Uses toggled, which also reports a change made by setChecked in Fill or from outside; clicked
  // below reports the user's own action alone.
  connect(m_fileNames, &QCheckBox::toggled, this, &IndexDialog::ShowNames);
  // The user's switch goes to the manager's "Show actual file-names" too.
  connect(m_fileNames, &QCheckBox::clicked, this, &IndexDialog::FileNamesToggled);
  // A click on an entry's text toggles it as a click on its box does.
  m_list->viewport()->installEventFilter(this);
  // Runs after the release, when a click on the box has already changed the mark. An entry checked
  // at the press and unchecked now is left alone; one still checked was clicked on its text and is
  // switched here.
  connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (item != m_pressed || item->checkState() != m_pressedState) return;  // its box took the click
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });
  resize(560, 420);
}

// Notes the entry and its mark before the list sees the press, then passes the event on so that
// the list handles it as usual.
bool IndexDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* press = static_cast<QMouseEvent*>(event);
    const QPoint at = press->position().toPoint();
    // A press at x = 11 or with another button clears the entry, and so does one below the last
    // entry, where itemAt gives null.
    m_pressed = at.x() >= kTextClickX && press->button() == Qt::LeftButton ? m_list->itemAt(at) : nullptr;
    if (m_pressed) m_pressedState = m_pressed->checkState();
  }
  return QDialog::eventFilter(watched, event);
}

// Changes the list only: the texts in the grid may hold the user's edits.
void IndexDialog::ShowNames(bool useFileNames) {
  for (int i = 0; i < m_list->count() && i < static_cast<int>(m_project.Members.size()); ++i) {
    const Member& m = m_project.Members[static_cast<size_t>(i)];
    m_list->item(i)->setText(platform::FromCp1252(useFileNames ? m.FileName : m.Title));
  }
}

void IndexDialog::Prepare(const Project& project, bool useFileNames) {
  if (!m_filled || IndexListsStale(project, m_project.Members)) Fill(project, useFileNames);
}

void IndexDialog::Fill(const Project& project, bool useFileNames) {
  m_filled = true;
  // Clearing the list deletes its items, so a remembered press must not point to one of them.
  m_pressed = nullptr;
  m_project = project;
  // Can run ShowNames at once, while the list still holds the old entries and m_project already
  // the new members. The loop there stops at the shorter of the two.
  m_fileNames->setChecked(useFileNames);
  m_list->clear();
  m_grid->setRowCount(static_cast<int>(project.Members.size()));
  for (size_t i = 0; i < project.Members.size(); ++i) {
    const Member& m = project.Members[i];
    // The item is appended as it is made, which keeps the rows in member order; sorting the list
    // would break the match with the members.
    auto* item = new QListWidgetItem(platform::FromCp1252(useFileNames ? m.FileName : m.Title), m_list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    // Replaces the old cell, so texts the user typed there are lost on each Fill.
    m_grid->setItem(static_cast<int>(i), 0, new QTableWidgetItem(platform::FromCp1252(m.Title)));
  }
}

void IndexDialog::SetAllChecked(bool checked) {
  for (int i = 0; i < m_list->count(); ++i) m_list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Gives one entry per member, unchecked ones included, with the check mark as its last field.
std::vector<IndexEntry> IndexDialog::Entries() const {
  std::vector<IndexEntry> entries;
  for (size_t i = 0; i < m_project.Members.size() && static_cast<int>(i) < m_list->count(); ++i) {
    const Member& m = m_project.Members[i];
    const QTableWidgetItem* cell = m_grid->item(static_cast<int>(i), 0);
    // A missing cell, or a text with characters that Cp1252 lacks, falls back to the member's
    // title.
    const std::string gridText = cell ? platform::ToCp1252(cell->text()).value_or(m.Title) : m.Title;
    // With file names switched on, the texts in the grid are passed over.
    const std::string text = m_fileNames->isChecked() ? IndexFileEntry(m.FileName, true) : gridText;
    entries.push_back({text, m.FileName, m_list->item(static_cast<int>(i))->checkState() == Qt::Checked});
  }
  return entries;
}

IndexOptions IndexDialog::Options() const {
  IndexOptions o;
  o.layout = m_vertical->isChecked() ? IndexLayout::Vertical : IndexLayout::Horizontal;
  // A delimiter that cannot be converted becomes "|"; an empty one is kept.
  o.delimiter = platform::ToCp1252(m_delimiter->text()).value_or("|");
  o.createLinks = m_links->isChecked();
  return o;
}

}  // namespace corvina::project::ui

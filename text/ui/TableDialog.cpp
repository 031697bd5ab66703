/*
 * Edits a table in a grid and turns it into HTML or preformatted text. m_cells is the real table
 * and the grid only its picture: typing is copied into m_cells by CellEdited, while each command
 * changes m_cells first and then calls ShowCells to fill the grid anew. Run returns which kind of
 * paste was chosen, and TableText builds the text from m_cells and the Options read off the
 * controls. ConnectTableCommand joins this to the text editor, where the result is inserted at the
 * cursor.
 */
#include "text/ui/TableDialog.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/FileIO.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/Strings.h"
#include "generate/PageOptions.h"
#include "platform/Cp1252.h"
#include "platform/QtColors.h"
#include "text/EntityTable.h"
#include "text/ui/DbfDialog.h"
#include "text/ui/TextDialog.h"
#include "util/ui/ColorSelector.h"
#include "util/ui/NamedWidgets.h"

namespace corvina::text::ui {

namespace {

using util::ui::Button;
using util::ui::Check;

constexpr int kStartSize = 4;  // table cells each way of a new editor
constexpr int kCellWidth = 60;

QString Q(std::string_view s) { return platform::FromCp1252(s); }

void PaintSwatch(QToolButton* swatch, core::Color c) {
  // QColor::name gives the "#rrggbb" form that a style sheet takes.
  swatch->setStyleSheet(QString("background-color: %1; border: 1px solid #606060;").arg(platform::ToQColor(c).name()));
}

QToolButton* Swatch(QWidget* parent, const char* name, const QString& hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setToolTip(hint);
  b->setFixedSize(22, 18);
  return b;
}

}  // namespace

TableDialog::TableDialog(core::Prompter& prompter, TableDialogHooks hooks, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_hooks(std::move(hooks)) {
  // With the hook filled here, ChooseColour can call it without a test.
  if (!m_hooks.pickColour) m_hooks.pickColour = [](QWidget* p, core::Color current) {
    return util::ui::PickColour(p, current);
  };
  setObjectName("TTableDialog");
  setWindowTitle("Table Editor");
  setModal(true);
  // The window comes first because ShowCells writes into m_grid.
  BuildWindow();
  m_cells = EmptyTable(kStartSize, kStartSize);
  ShowCells();
}

void TableDialog::BuildWindow() {
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  m_grid = new QTableWidget(this);
  m_grid->setObjectName("Grid");
  m_grid->horizontalHeader()->setDefaultSectionSize(kCellWidth);
  m_grid->horizontalHeader()->setSectionsMovable(true);
  m_grid->verticalHeader()->setSectionsMovable(true);
  m_grid->setMinimumSize(420, 260);
  left->addWidget(m_grid, 1);
  auto* editRow = new QHBoxLayout;
  QPushButton* newTable = Button(this, "NewButt", "New Table");
  QPushButton* addRow = Button(this, "AddRowButt", "Add Row");
  QPushButton* addColumn = Button(this, "AddColButt", "Add Column");
  QPushButton* deleteRow = Button(this, "DelRowButt", "Delete Row");
  QPushButton* deleteColumn = Button(this, "DelColButt", "Delete Column");
  QPushButton* dbf = Button(this, "DbfButt", "Import DBF...");
  for (QPushButton* b : {newTable, addRow, addColumn, deleteRow, deleteColumn, dbf}) editRow->addWidget(b);
  left->addLayout(editRow);
  m_progress = new QProgressBar(this);
  m_progress->setObjectName("Progress");
  m_progress->setTextVisible(false);
  m_progress->setMaximumHeight(8);
  m_progress->hide();
  left->addWidget(m_progress);
  top->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  auto* numbers = new QGridLayout;
  numbers->addWidget(new QLabel("Border width ", this), 0, 0);
  m_border = new QSpinBox(this);
  m_border->setObjectName("BWidth");
  m_border->setRange(0, 10);
  m_border->setValue(1);
  numbers->addWidget(m_border, 0, 1);
  numbers->addWidget(new QLabel("Inter-cell Spacing", this), 1, 0);
  m_spacing = new QSpinBox(this);
  m_spacing->setObjectName("CellSpc");
  m_spacing->setRange(0, 10);
  m_spacing->setValue(1);
  numbers->addWidget(m_spacing, 1, 1);
  right->addLayout(numbers);

  auto* grids = new QGroupBox(" Grids ", this);
  auto* gridLayout = new QHBoxLayout(grids);
  auto* gridGroup = new QButtonGroup(grids);
  int i = 0;
  // Each entry holds the address of a member pointer, so the loop can store the new button in it.
  // The ids run from 0 for All to 3 for None.
  for (auto [button, name, caption] : {std::tuple{&m_all, "g_all", "All"}, std::tuple{&m_horizontal, "g_horz", "Horizontal"},
                                       std::tuple{&m_vertical, "g_vert", "Vertical"}, std::tuple{&m_none, "g_none", "None"}}) {
    *button = new QRadioButton(caption, grids);
    (*button)->setObjectName(name);
    gridGroup->addButton(*button, i++);
    gridLayout->addWidget(*button);
  }
  // Checked before idToggled is connected, so GridChanged does not run; a new table widget shows
  // its grid lines anyway, which fits All.
  m_all->setChecked(true);
  right->addWidget(grids);
  m_noFrame = Check(this, "NoFrame", "No Frame", false);
  right->addWidget(m_noFrame);
  m_stretch = Check(this, "XWidth", "Stretch to fill area", false);
  right->addWidget(m_stretch);

  auto* colours = new QGridLayout;
  m_useColour = Check(this, "UseColor", "Row Color", false);
  m_rowSwatch = Swatch(this, "ColorButt", "Colour of every row");
  m_titleColourOn = Check(this, "TitCol", "with this background.", false);
  m_titleSwatch = Swatch(this, "TitColButt", "Colour of the first row");
  m_useSpace = Check(this, "UseSpace", "Space Color", false);
  m_spaceSwatch = Swatch(this, "SpaceColButt", "Colour of the space between the cells");
  colours->addWidget(m_useColour, 0, 0);
  colours->addWidget(m_rowSwatch, 0, 1);
  colours->addWidget(m_useSpace, 1, 0);
  colours->addWidget(m_spaceSwatch, 1, 1);
  right->addLayout(colours);
  m_titles = Check(this, "areTits", "First row cells are titles,", false);
  right->addWidget(m_titles);
  auto* titleColour = new QHBoxLayout;
  titleColour->addSpacing(18);
  titleColour->addWidget(m_titleColourOn);
  titleColour->addWidget(m_titleSwatch);
  titleColour->addStretch();
  right->addLayout(titleColour);
  m_centreTitles = Check(this, "CenTits", "Center titles in cell.", false);
  right->addWidget(m_centreTitles);
  m_numbers = Check(this, "numalign", "Right-align numbers.", true);
  right->addWidget(m_numbers);
  m_translate = Check(this, "usexlat", "Use safe character translation.", true);
  right->addWidget(m_translate);
  right->addStretch();
  QPushButton* html = Button(this, "HtmlButt", "Paste as HTML <TABLE>");
  QPushButton* pre = Button(this, "PreButt", "Paste as <PRE>formatted text");
  QPushButton* cancel = Button(this, "CancelButt", "Cancel");
  for (QPushButton* b : {html, pre, cancel}) right->addWidget(b);
  top->addLayout(right);
  // The swatches take their first colours from the member initialisers, so a button and the value
  // behind it agree from the start.
  PaintSwatch(m_rowSwatch, m_rowColour);
  PaintSwatch(m_titleSwatch, m_titleColour);
  PaintSwatch(m_spaceSwatch, m_spaceColour);

  // cellChanged also fires when code sets an item, which is why ShowCells and CellEdited block the
  // grid's signals while they write.
  connect(m_grid, &QTableWidget::cellChanged, this, &TableDialog::CellEdited);
  connect(m_grid->horizontalHeader(), &QHeaderView::sectionMoved, this, &TableDialog::ColumnDragged);
  connect(m_grid->verticalHeader(), &QHeaderView::sectionMoved, this, &TableDialog::RowDragged);
  connect(m_border, &QSpinBox::valueChanged, this, &TableDialog::BorderChanged);
  // A change of choice fires this twice, for the button going off and the one going on.
  // GridChanged reads the buttons and not the id, so both calls are alike to it.
  connect(gridGroup, &QButtonGroup::idToggled, this, &TableDialog::GridChanged);
  connect(m_rowSwatch, &QToolButton::clicked, this, [this] { ChooseColour(m_rowSwatch, m_rowColour); });
  connect(m_titleSwatch, &QToolButton::clicked, this, [this] { ChooseColour(m_titleSwatch, m_titleColour); });
  connect(m_spaceSwatch, &QToolButton::clicked, this, [this] { ChooseColour(m_spaceSwatch, m_spaceColour); });
  connect(newTable, &QPushButton::clicked, this, &TableDialog::NewTable);
  connect(addRow, &QPushButton::clicked, this, &TableDialog::AddRow);
  connect(addColumn, &QPushButton::clicked, this, &TableDialog::AddColumn);
  connect(deleteRow, &QPushButton::clicked, this, &TableDialog::DeleteRow);
  connect(deleteColumn, &QPushButton::clicked, this, &TableDialog::DeleteColumn);
  connect(dbf, &QPushButton::clicked, this, &TableDialog::ImportDbfClicked);
  connect(html, &QPushButton::clicked, this, [this] { Finish(kPasteAsHtmlTable); });
  connect(pre, &QPushButton::clicked, this, [this] { Finish(kPasteAsPreformatted); });
  connect(cancel, &QPushButton::clicked, this, [this] { Finish(1); });
}

// The result starts as Cancel each time, because Esc and the window frame close the dialog without
// passing through Finish. The cells and options stay as they were left for the next call.
int TableDialog::Run() {
  m_result = 1;
  exec();
  return m_result;
}

void TableDialog::Finish(int result) {
  m_result = result;
  if (result == 1)
    reject();
  else
    accept();
}

void TableDialog::SetCells(TableCells cells) {
  // ShowCells takes the column count from the first row and reads that many cells in each row, so
  // a shorter row would be read past its end. SquareTable evens the rows out beforehand.
  m_cells = SquareTable(std::move(cells));
  ShowCells();
}

// Rebuilds the grid from m_cells; call it after each change made to m_cells by code. The table
// widget owns the new items and deletes the old ones.
void TableDialog::ShowCells() {
  // Without this each setItem would emit cellChanged and send the text back through CellEdited.
  const QSignalBlocker block(m_grid);
  const int rows = static_cast<int>(m_cells.size());
  // A table without rows has no first row to measure, so it counts as having no columns.
  const int columns = rows ? static_cast<int>(m_cells[0].size()) : 0;
  m_grid->clearContents();
  m_grid->setRowCount(rows);
  m_grid->setColumnCount(columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      m_grid->setItem(r, c, new QTableWidgetItem(Q(m_cells[static_cast<size_t>(r)][static_cast<size_t>(c)])));
}

// Carries one typed cell from the grid into m_cells. Positions outside m_cells are ignored.
void TableDialog::CellEdited(int row, int column) {
  if (row < 0 || column < 0 || row >= static_cast<int>(m_cells.size())) return;
  auto& r = m_cells[static_cast<size_t>(row)];
  if (column >= static_cast<int>(r.size())) return;
  QTableWidgetItem* item = m_grid->item(row, column);
  if (!item) return;
  auto& cell = r[static_cast<size_t>(column)];
  const auto text = platform::FieldText(item->text(), m_prompter);
  // Text that cannot be taken over is replaced by the cell's former value, so grid and m_cells
  // stay equal. The signals are blocked so that setText does not call this method again.
  if (!text) {
    const QSignalBlocker block(m_grid);
    item->setText(Q(cell));
    return;
  }
  cell = *text;
}

TableOptions TableDialog::Options() const {
  TableOptions o;
  o.Border = m_border->value();
  o.Spacing = m_spacing->value();
  // All is what remains when none of the other three is checked.
  o.Grid = m_horizontal->isChecked() ? GridLines::Horizontal
           : m_vertical->isChecked() ? GridLines::Vertical
           : m_none->isChecked()     ? GridLines::None
                                     : GridLines::All;
  o.NoFrame = m_noFrame->isChecked();
  o.Stretch = m_stretch->isChecked();
  // A colour is passed on only if its box is ticked; otherwise the field keeps the default that
  // TableOptions gives it, and the swatch's colour has no effect.
  if (m_useColour->isChecked()) o.RowColor = m_rowColour;
  if (m_titleColourOn->isChecked()) o.TitleColor = m_titleColour;
  if (m_useSpace->isChecked()) o.SpaceColor = m_spaceColour;
  o.Titles = m_titles->isChecked();
  o.CenterTitles = m_centreTitles->isChecked();
  o.RightAlignNumbers = m_numbers->isChecked();
  o.SafeTranslation = m_translate->isChecked();
  return o;
}

// Builds the text for a result of Run. Cancel, like any value but the two paste results, gives an
// empty string, and only the preformatted table reports progress.
std::string TableDialog::TableText(int result, std::string_view lineBreak,
                                   const std::function<void(int done, int total)>& progress) const {
  if (result == kPasteAsHtmlTable) return HtmlTable(m_cells, Options(), lineBreak, CharacterEntities());
  if (result == kPasteAsPreformatted) return PreformattedTable(m_cells, Options(), lineBreak, progress);
  return {};
}

// With a border width of 0 the grid and frame choices are greyed out, but Options still reads them
// as they stand.
void TableDialog::BorderChanged() {
  const bool lines = m_border->value() > 0;
  for (QWidget* w : std::initializer_list<QWidget*>{m_all, m_horizontal, m_vertical, m_none, m_noFrame}) w->setEnabled(lines);
}

void TableDialog::GridChanged() { m_grid->setShowGrid(!m_none->isChecked()); }

// The colour comes in by reference, so the choice lands in the member that Options reads later. If
// nothing is chosen, both member and swatch stay as they were.
void TableDialog::ChooseColour(QToolButton* swatch, core::Color& colour) {
  const auto chosen = m_hooks.pickColour(this, colour);
  if (!chosen) return;
  colour = *chosen;
  PaintSwatch(swatch, colour);
}

// Gives one span from the topmost to the bottommost selected row: ranges 1-2 and 5 give {1, 5}.
// With no selection it is the current row twice, or {-1, -1} if there is no current cell, which
// DeleteRow tests for.
std::pair<int, int> TableDialog::SelectedRows() const {
  const auto ranges = m_grid->selectedRanges();
  if (ranges.isEmpty()) return {m_grid->currentRow(), m_grid->currentRow()};
  int first = ranges[0].topRow(), last = ranges[0].bottomRow();
  for (const auto& r : ranges) first = std::min(first, r.topRow()), last = std::max(last, r.bottomRow());
  return {first, last};
}

// Works as SelectedRows does, from the leftmost to the rightmost selected column.
std::pair<int, int> TableDialog::SelectedColumns() const {
  const auto ranges = m_grid->selectedRanges();
  if (ranges.isEmpty()) return {m_grid->currentColumn(), m_grid->currentColumn()};
  int first = ranges[0].leftColumn(), last = ranges[0].rightColumn();
  for (const auto& r : ranges) first = std::min(first, r.leftColumn()), last = std::max(last, r.rightColumn());
  return {first, last};
}

void TableDialog::NewTable() {
  ClearTable(m_cells);
  ShowCells();
}

void TableDialog::AddRow() {
  // The new row takes the current row's index, or goes to the end if no cell is current: with four
  // rows that is index 4.
  const int at = m_grid->currentRow() < 0 ? static_cast<int>(m_cells.size()) : m_grid->currentRow();
  AddTableRow(m_cells, at);
  ShowCells();
  // Makes the new row current, so pressing the button again works from there. Column 0 stands in
  // when no column is current.
  m_grid->setCurrentCell(at, std::max(0, m_grid->currentColumn()));
}

void TableDialog::AddColumn() {
  const int columns = m_cells.empty() ? 0 : static_cast<int>(m_cells[0].size());
  const int at = m_grid->currentColumn() < 0 ? columns : m_grid->currentColumn();
  // A table without rows gets an empty one first, so that the new column has a row to stand in.
  if (m_cells.empty()) m_cells.emplace_back();
  AddTableColumn(m_cells, at);
  ShowCells();
  m_grid->setCurrentCell(std::max(0, m_grid->currentRow()), at);
}

void TableDialog::DeleteRow() {
  const auto [first, last] = SelectedRows();
  // If nothing was deleted, the grid still matches m_cells and needs no refill.
  if (first < 0 || !DeleteTableRows(m_cells, first, last)) return;
  ShowCells();
}

void TableDialog::DeleteColumn() {
  const auto [first, last] = SelectedColumns();
  if (first < 0 || !DeleteTableColumns(m_cells, first, last)) return;
  ShowCells();
}

// Qt has already moved the section when this runs. The grid maps its columns one to one to those
// of m_cells, so the header must go back to its natural order before the data is changed.
void TableDialog::ColumnDragged(int /*logical*/, int oldVisual, int newVisual) {
  // The header goes back to its order; the two columns' contents change places instead.
  QHeaderView* header = m_grid->horizontalHeader();
  {
    // Moving the section back would emit sectionMoved again and call this method a second time.
    // Dragging 0 to 2 turns A B C D into B C A D, and moving 2 to 0 restores A B C D.
    const QSignalBlocker block(header);
    header->moveSection(newVisual, oldVisual);
  }
  ExchangeTableColumns(m_cells, oldVisual, newVisual);
  ShowCells();
}

void TableDialog::RowDragged(int /*logical*/, int oldVisual, int newVisual) {
  // The header keeps its order; the row's cells move to their new place.
  QHeaderView* header = m_grid->verticalHeader();
  {
    const QSignalBlocker block(header);
    header->moveSection(newVisual, oldVisual);
  }
  // Unlike columns, rows are not exchanged: dragging row 0 to place 2 turns a b c d into b c a d,
  // where columns would become c b a d.
  MoveTableRow(m_cells, oldVisual, newVisual);
  ShowCells();
  // The selection follows the dragged row to its new place.
  m_grid->selectRow(newVisual);
}

void TableDialog::ImportDbfClicked() {
  // The DBF dialog is made on the first click and found again as a child on later ones; this
  // dialog owns it.
  auto* dialog = findChild<DbfDialog*>();
  if (!dialog) dialog = new DbfDialog(m_prompter, this);
  const auto choice = dialog->Ask();
  if (!choice) return;
  ImportDbf(choice->Path, choice->Options);
}

// Reads the file, decodes it and replaces the whole table. A file that cannot be read leaves the
// present cells alone, and so does a decoding error other than Unsupported.
void TableDialog::ImportDbf(const std::string& path, const DbfImportOptions& options) {
  const auto bytes = core::ReadFile(path);
  if (!bytes) return core::TellError(m_prompter, bytes.error());
  const auto table = ReadDbf(*bytes, path);
  if (!table) {
    // A table of the later dBase layout empties the grid, as a file of no table does not.
    if (table.error().code == core::ErrorCode::Unsupported) {
      m_cells.clear();
      ShowCells();
    }
    return core::TellError(m_prompter, table.error());
  }
  // The lower limit of 1 matters for a table that declares no records, since a range of 0 to 0
  // makes QProgressBar show a busy animation.
  m_progress->setRange(0, std::max(1, table->DeclaredRecords));
  m_progress->show();
  const auto rows = DbfRows(*table, options);
  // QProgressBar ignores a value above its maximum, hence the cap: 12 rows against 10 declared
  // records give 10.
  m_progress->setValue(std::min(static_cast<int>(rows.size()), m_progress->maximum()));
  m_cells = SquareTable(rows);
  // A table without rows still shows its width, as one empty row with a column for each field.
  if (m_cells.empty()) m_cells = EmptyTable(1, static_cast<int>(table->Fields.size()));
  ShowCells();
  m_progress->hide();
  if (table->Truncated)
    m_prompter.Tell(path + ": the file ends inside a record; the records before it were imported.", core::kAppTitle,
                    core::MessageKind::Warning);
}

// The dialog is made once as a child of the editor, so the table survives from one use of the
// command to the next. The command keeps references to settings, prompter and measurer, which must
// outlive it.
void ConnectTableCommand(TextDialog& editor, core::Settings& settings, core::Prompter& prompter,
                         const core::TextMeasurer& measurer, TableDialogHooks hooks) {
  auto* dialog = new TableDialog(prompter, std::move(hooks), &editor);
  TextDialog* e = &editor;
  editor.ConnectCommand("tabButt", [e, dialog, &settings, &measurer] {
    const int result = dialog->Run();
    if (result == 1) return;
    // Read at each paste, so a line break changed in the settings meanwhile is used.
    const std::string lineBreak = generate::ReadPageOptions(settings, "", "", measurer).LineBreak;
    // The editor's progress bar follows the rows of a text table.
    QProgressBar* bar = e->findChild<QProgressBar*>("Converting");
    // The bar is looked up by name and may be absent, so both the callback and the hiding
    // afterwards test it.
    const std::string table = dialog->TableText(result, lineBreak, [bar](int done, int total) {
      if (!bar) return;
      bar->setRange(0, total);
      bar->setValue(done);
      bar->show();
    });
    if (bar) bar->hide();
    QTextCursor c = e->TextInput()->textCursor();
    // Inserted as plain text, so HTML tags appear as source. A selection in the editor is
    // replaced.
    c.insertText(Q(core::ReplaceAll(table, "\r\n", "\n")));
    // textCursor returns a copy, so the editor's own cursor moves behind the table only when the
    // copy is set back.
    e->TextInput()->setTextCursor(c);
  });
}

}  // namespace corvina::text::ui

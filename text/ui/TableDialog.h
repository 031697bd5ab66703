#pragma once
/// The table editor (`TTableDialog`, "Table Editor"): a grid the user fills in or imports from
/// a dBase file, and the options the table generator draws it with.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "core/Area.h"
#include "text/Dbf.h"
#include "text/TableText.h"

class QCheckBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace corvina::core {
class Prompter;
class Settings;
class TextMeasurer;
}  // namespace corvina::core

namespace corvina::text::ui {

class TextDialog;

/// Modal results besides Cancel (1).
inline constexpr int kPasteAsHtmlTable = -2;
inline constexpr int kPasteAsPreformatted = -1;

struct TableDialogHooks {
  /// The colour selector: the chosen colour, or nothing.
  std::function<std::optional<core::Color>(QWidget*, core::Color)> pickColour;
};

class TableDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit TableDialog(core::Prompter& prompter, TableDialogHooks hooks = {}, QWidget* parent = nullptr);

  /// Shows the editor modally: kPasteAsHtmlTable, kPasteAsPreformatted or 1 (Cancel).
  int Run();
  TableCells Cells() const { return m_cells; }
  void SetCells(TableCells cells);
  TableOptions Options() const;
  /// The table text for a result of Run, with the page's line break.
  /// The preformatted table tells `progress` the rows done and the row count as it goes.
  std::string TableText(int result, std::string_view lineBreak,
                        const std::function<void(int done, int total)>& progress = {}) const;
  /// Fills the grid from a dBase file; a file that cannot be read is told, naming it.
  void ImportDbf(const std::string& path, const DbfImportOptions& options);

 private:
  void BuildWindow();
  void ShowCells();
  void CellEdited(int row, int column);
  void BorderChanged();
  void GridChanged();
  void ChooseColour(QToolButton* swatch, core::Color& colour);
  void NewTable();
  void AddRow();
  void AddColumn();
  void DeleteRow();
  void DeleteColumn();
  void ColumnDragged(int logical, int oldVisual, int newVisual);
  void RowDragged(int logical, int oldVisual, int newVisual);
  void ImportDbfClicked();
  void Finish(int result);
  std::pair<int, int> SelectedRows() const;
  std::pair<int, int> SelectedColumns() const;

  core::Prompter& m_prompter;
  TableDialogHooks m_hooks;
  TableCells m_cells;
  bool m_showing = false;
  int m_result = 1;
  core::Color m_rowColour = 0xFFFFFF;
  core::Color m_titleColour = 0xC0C0C0;
  core::Color m_spaceColour = 0x808080;

  QTableWidget* m_grid = nullptr;
  QSpinBox* m_border = nullptr;
  QSpinBox* m_spacing = nullptr;
  QRadioButton* m_all = nullptr;
  QRadioButton* m_horizontal = nullptr;
  QRadioButton* m_vertical = nullptr;
  QRadioButton* m_none = nullptr;
  QCheckBox* m_noFrame = nullptr;
  QCheckBox* m_stretch = nullptr;
  QCheckBox* m_useColour = nullptr;
  QCheckBox* m_titleColourOn = nullptr;
  QCheckBox* m_useSpace = nullptr;
  QToolButton* m_rowSwatch = nullptr;
  QToolButton* m_titleSwatch = nullptr;
  QToolButton* m_spaceSwatch = nullptr;
  QCheckBox* m_titles = nullptr;
  QCheckBox* m_centreTitles = nullptr;
  QCheckBox* m_numbers = nullptr;
  QCheckBox* m_translate = nullptr;
  QProgressBar* m_progress = nullptr;
};

/// Gives the text editor's Insert > Table its work: the table editor, then its table at the
/// selection of the custom HTML area.
void ConnectTableCommand(TextDialog& editor, core::Settings& settings, core::Prompter& prompter,
                         const core::TextMeasurer& measurer, TableDialogHooks hooks = {});

}  // namespace corvina::text::ui

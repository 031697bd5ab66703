#pragma once
/// The HTML workbench (`THTMLWin`): a source editor for the generated page and for any HTML,
/// text or RTF file.  Tags are shown red and text blue, the colours kept in the document's
/// blocks and brought up to date line by line as the text is edited (TagColourer); the formatting
/// commands wrap the text at the caret in tags, the insert commands put fragments from the
/// program's dialogs at the caret, and typed international characters can become entities.
/// Every rule comes from workbench/TagRules.h and workbench/Fragments.h; this window asks and
/// shows.

#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/Result.h"
#include "design/ui/DialogServices.h"
#include "workbench/TagMarks.h"
#include "workbench/TagRules.h"

class QAction;
class QCheckBox;
class QElapsedTimer;
class QLabel;
class QMainWindow;
class QMenu;
class QPrinter;
class QProgressBar;
class QToolBar;

namespace corvina::text {
class EntityTable;
namespace ui {
class TableDialog;
}
}  // namespace corvina::text

namespace corvina::workbench::ui {

class ColorMemo;
class TagColourer;

/// What the workbench needs from the program: the dialogs' services (document, settings,
/// prompter for questions and file choices, cards, colour and font pickers), the entity table,
/// the main window's Preview (empty: the command is unavailable), printer setup (empty: the
/// workbench's own page setup dialog) and the image map editor of the run (empty: the command is
/// unavailable).
struct WorkbenchServices {
  design::ui::DialogServices& dialogs;
  const text::EntityTable& entities;
  std::function<void()> preview;
  std::function<void(QWidget*)> printerSetup;
  /// The MAP text (lines ended by CR LF) after "Paste Map", nothing after "Cancel".
  std::function<std::optional<std::string>(QWidget*)> imageMap;
};

class THTMLWin final : public QDialog {
  Q_OBJECT
 public:
  explicit THTMLWin(WorkbenchServices services, QWidget* parent = nullptr);
  ~THTMLWin() override;

  /// What Edit HTML does before showing the window: the file becomes the text, the reference
  /// text and the file Save writes.  A file that cannot be read leaves everything as it was.
  core::Status EditFile(const std::string& path);
  /// Open's loading: RTF keeps its plain text, a file that is not HTML is converted, and the
  /// page envelope is completed.  A failure leaves everything as it was.
  core::Status OpenFile(const std::string& path);

  // ---- the commands ----------------------------------------------------------------------
  void Open();
  /// The save question, then the text written to the file; true unless writing failed.
  bool Save();
  void SaveAs();
  void Revert();
  void Print(QPrinter& printer);
  void Wrap(Format format);
  void WrapInColour();
  void WrapInFace();
  void InsertApplet();
  void InsertImageMap();
  void InsertTable();
  void InsertRule();
  void InsertLink();
  void Colorize();
  void PreviewPage();
  void PrinterSetup();

  bool Modified() const;
  const std::string& FileName() const { return m_fileName; }
  ColorMemo* Editor() const { return m_memo; }
  QAction* Command(const std::string& name) const;
  QString StatusText() const;
  /// The printer Print and Printer Setup share.
  QPrinter& Printer();
  /// The panel with the progress bar `colorPct`, shown while a large text is coloured.
  QWidget* ProgressPanel() const { return m_panel; }
  TagColourer* Colourer() const { return m_colourer; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void BuildCommands();
  QToolBar* ToolbarFor(QMenu* menu);
  void ColourAll();
  void ShowProgress(QElapsedTimer& since);
  void StoreToolbars();
  QString TextWindow(int from, int to, int& base) const;
  void SetText(const QString& text);
  void TextChanged();
  void UpdateStatus();
  bool TranslateTyped(const QString& typed);
  std::optional<Range> CommandRange();
  void PutTags(Range range, const TagPair& tags, int caret);
  void InsertFragment(const std::string& fragment);
  bool CaretTakesFragment();
  core::Status WriteText(const std::string& path);
  QString Stretch(int from) const;

  WorkbenchServices m_s;
  ColorMemo* m_memo = nullptr;
  QCheckBox* m_xlat = nullptr;
  QCheckBox* m_wrap = nullptr;
  QCheckBox* m_noCheck = nullptr;
  QLabel* m_status = nullptr;
  QMainWindow* m_frame = nullptr;  // holds the dockable toolbars around the editor
  std::map<QMenu*, QToolBar*> m_toolbars;
  QWidget* m_panel = nullptr;
  QProgressBar* m_progress = nullptr;
  TagColourer* m_colourer = nullptr;
  ChangeWindow m_changes;
  bool m_modified = false;
  std::unique_ptr<QPrinter> m_printer;
  std::map<std::string, QAction*> m_commands;
  QString m_reference;
  std::string m_fileName;
  bool m_busy = false;
  text::ui::TableDialog* m_table = nullptr;  // made at its first use, kept with its cells
};

}  // namespace corvina::workbench::ui

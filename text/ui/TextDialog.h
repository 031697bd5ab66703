#pragma once
/// The text editor (`TTextDialog`): the modal window, "Text Editor" or "Custom HTML/Script
/// Editor", in which one text area's content is edited.  Its controls, menu items and buttons
/// carry the names the rest of the program finds them by (`mBold`, `Bold`, `OkButt`, ...); the
/// commands whose work comes with the link, search, split, spelling, table, style and index
/// features are present but hidden until those features connect them.  The rules it follows
/// are the text library's (EditorRules, EditorSession); this window reads the controls, calls
/// them and shows the result.

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

#include "core/Area.h"
#include "text/EditorRules.h"
#include "text/EditorSession.h"
#include "text/HtmlImporter.h"
#include "text/RichText.h"
#include "text/TextImportFilter.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMainWindow;
class QMenu;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;
class QToolBar;
class QToolButton;

namespace corvina::core {
class Document;
class Prompter;
class Settings;
class TextMeasurer;
}  // namespace corvina::core

namespace corvina::text::ui {

/// What the font dialog is preset with.
struct FontRequest {
  std::string Sample;  ///< the selected text
  CharFormat Current;  ///< the format at the caret
  core::Color Background = 0xFFFFFF;
};

/// The pickers and services the editor calls on; each has a working default.
struct TextDialogHooks {
  /// The colour selector: the chosen colour, or nothing when cancelled.
  std::function<std::optional<core::Color>(QWidget*, core::Color)> pickColour;
  /// The font dialog: the confirmed choice, or nothing.
  std::function<std::optional<FontApply>(QWidget*, const FontRequest&)> pickFont;
  /// The international characters dialog preset with the selection: its text, or nothing.
  /// Without it the command stays disabled.
  std::function<std::optional<std::string>(QWidget*, const std::string&)> pickCharacters;
  /// The "Import HTML" options: the chosen options, or nothing for "Import as tags.".
  std::function<std::optional<HtmlImportOptions>(QWidget*)> htmlOptions;
  /// The "Import Text File" filter after a plain-text import, preset with the editor's font:
  /// the styles after "Apply this format", nothing for "Import file as it is.".
  std::function<std::optional<TextImportOptions>(QWidget*, const std::string&)> textImportOptions;
  /// The print dialog on the printer; false when cancelled.
  std::function<bool(QWidget*, QPrinter&)> askPrint;
  /// The printer setup of the main window on the same printer.
  std::function<void(QWidget*, QPrinter&)> printerSetup;
  /// The design window's caption (the page title), for the print title.
  std::function<std::string()> designCaption;
  /// Information card n (OK offers card 14).
  std::function<void(int)> card;
  /// Help by context number.
  std::function<void(int)> help;
  /// "Image &Map...": the image map editor; the MAP text to insert at the caret of a custom
  /// HTML area, or nothing when cancelled.  Without it the command stays hidden.
  std::function<std::optional<std::string>(QWidget*)> imageMap;
};

class TextDialog final : public QDialog {
  Q_OBJECT
 public:
  TextDialog(core::Document& doc, core::Settings& settings, core::Prompter& prompter, const core::TextMeasurer& measurer,
             TextDialogHooks hooks = {}, QWidget* parent = nullptr);
  ~TextDialog() override;

  /// Opens the editor on text area n and runs it modally: -1 after OK, 1 after Cancel.
  int Edit(int n);
  /// The modal result of the last use.
  int ModalResult() const { return m_modalResult; }

  // ---- for the features that connect to it, and for tests ---------------------------------
  int EditingArea() const { return m_area; }
  QTextEdit* TextInput() const { return m_text; }
  /// The action (menu item) or control of that name.
  QAction* Action(const char* name) const;
  /// Gives a command of a later feature (link, find, split, spelling, object insertions,
  /// custom style, project index) its handler; from then on it is shown like the others.
  void ConnectCommand(const char* name, std::function<void()> handler);
  /// The status line's text, the fit indicator and the preview label.
  QString StatusText() const;
  QString FitText() const;
  bool InPreview() const { return m_inPreview; }
  /// The editor's content in the model; a character cp1252 cannot hold refuses with a message.
  core::Result<RichText> Content() const;
  /// Replaces the content under the internal-update guard, keeping the selection.
  void SetContent(const RichText& text, Selection keep);
  /// The selection in model positions (CR LF counting two).
  Selection ModelSelection() const;
  void SelectModel(Selection s);
  /// Imports a file as Import Text does after its dialog.
  void ImportFile(const std::string& path);
  /// Exports as Export Text does: RTF for filter 0, plain text for filter 1.
  core::Status ExportFile(const std::string& path, int filter);
  /// Prints the text to the printer as Print does after its dialog.
  void PrintTo(QPrinter& printer);
  /// Measures the text now (typing does it after a short pause).
  void MeasureFit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  void BuildMenus();
  QAction* AddAction(QMenu* menu, const char* name, const QString& caption, const QString& hint,
                     void (TextDialog::*handler)(), const QKeySequence& key = {});
  void AddButton(QToolBar* bar, QAction* action, const char* buttonName, const QString& label);
  void HideLaterCommands();

  // opening and closing
  void LoadArea();
  void ApplyModeForKind();
  void RestoreRichMode();
  void ApplyBackground();

  // edit and selection tracking
  void TextChanged();
  void SelectionChanged();
  int ModelLength() const;
  int ModelPos(int documentPosition) const;
  int DocumentPos(int modelPosition) const;
  bool IsCustom() const;
  bool IsList() const;
  bool IsNumbered() const;
  void EnsureListAtCaret();

  // commands
  void CharCommand(const std::function<void(RichText&, int, int)>& apply, const std::function<void(CharFormat&)>& typing,
                   const std::optional<TagPair>& tags);
  void ParagraphCommand(const std::function<void(RichText&, int, int)>& apply);
  void InsertTagPair(const TagPair& tags);
  void ReplaceSelection(const std::string& cp1252);
  void StyleBitCommand(StyleBit bit, QAction* action);
  void Bold();
  void Italic();
  void Underline();
  void StrikeOut();
  void AlignLeft();
  void AlignCentre();
  void AlignRight();
  void Colour();
  void Font();
  void UsedFont(const std::string& name);
  void SizeChosen(int row);
  void SizeMenu();
  void Bullet();
  void Indent();
  void Unindent();
  void NumberingStyleChosen(int k);
  void Cut();
  void Copy();
  void Paste();
  void SelectAll();
  void SelectNone();
  void Upper();
  void Lower();
  void Translate();
  void International();
  void ImportText();
  void ExportText();
  void Print();
  void PrinterSetup();
  void InsertImageMap();
  void InsertTime();
  void InsertDate();
  void InsertFileName();
  void InsertEmail();
  void InsertAuthor();
  void InsertCreatedUsing();
  void Ok();
  void Cancel();
  void Help();
  void TransparentToggled(bool on);
  void FillUsedFonts();
  bool ConfirmLinkClipboard(bool cut);
  void FollowClipboard();

  // import
  bool ImportIntoEditor(const std::string& path);
  void EnterPreview(bool on);

  core::Document& m_doc;
  core::Settings& m_settings;
  core::Prompter& m_prompter;
  const core::TextMeasurer& m_measurer;
  TextDialogHooks m_hooks;
  std::unique_ptr<QPrinter> m_printer;

  QMainWindow* m_frame = nullptr;
  QTextEdit* m_text = nullptr;
  QToolBar* m_formatBar = nullptr;
  QToolBar* m_toolsBar = nullptr;
  QComboBox* m_size = nullptr;
  QComboBox* m_style = nullptr;
  QToolButton* m_fontButton = nullptr;
  QMenu* m_usedFonts = nullptr;
  QCheckBox* m_transparent = nullptr;
  QCheckBox* m_editBack = nullptr;
  QCheckBox* m_clip = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  QPushButton* m_helpButton = nullptr;
  QLabel* m_previewLabel = nullptr;
  QLabel* m_status = nullptr;
  QLabel* m_fit = nullptr;
  QLabel* m_caps = nullptr;
  QLabel* m_insert = nullptr;
  QProgressBar* m_progress = nullptr;
  QTimer* m_fitTimer = nullptr;
  QMenu* m_contextMenu = nullptr;
  QList<QAction*> m_previewHidden;
  QStringList m_waiting;  // commands of later features: hidden until connected

  int m_area = 0;
  EditorSnapshot m_snapshot;
  int m_modalResult = 1;
  int m_lastLength = 0;
  int m_caret = 0;
  int m_caretBefore = 0;
  bool m_guard = false;
  bool m_singleKeystroke = false;
  bool m_inPreview = false;
  bool m_closing = false;
};

}  // namespace corvina::text::ui

/*
 * Runs the modal editor for one text area, shown as formatted text or, for custom HTML areas, as
 * plain source. Edit loads the area, runs the dialog and restores the snapshot taken at loading
 * unless OK was pressed. Formatting commands read the whole content as RichText, change a range
 * and write it back through SetContent, while typing is followed in TextChanged by comparing
 * lengths. Model positions count a paragraph break as two characters (CR LF) and Qt positions
 * count it as one, so ModelPos and DocumentPos convert between them. m_guard silences the change
 * handlers while code itself replaces the text.
 */
#include "text/ui/TextDialog.h"
#include "text/ui/CustomStylesDialog.h"
#include "text/ui/ImportTextDialog.h"
#include "text/ui/TableDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/Strings.h"
#include "core/TextMeasurer.h"
#include "generate/TextEmitter.h"
#include "platform/Cp1252.h"
#include "platform/QtTextMeasurer.h"
#include "platform/RichTextBridge.h"
#include "platform/WordImport.h"
#include "text/CharFormats.h"
#include "text/EntityTable.h"
#include "text/FitArea.h"
#include "text/Rtf.h"
#include "text/SizeTable.h"
#include "text/TextImport.h"
#include "text/ui/ImportHtmlDialog.h"
#include "util/FontChoice.h"
#include "util/ui/ColorSelector.h"
#include "util/ui/FontDialog.h"

namespace corvina::text::ui {

namespace {

constexpr const char* kTextCaption = "Text Editor";
constexpr const char* kCustomCaption = "Custom HTML/Script Editor";
constexpr const char* kToolbarKey = "TextEditor";
// TextChanged restarts the timer on an edit, so the fit is measured 250 ms after the last change
// and not for every key.
constexpr int kFitDelayMs = 250;

QString Q(std::string_view s) { return platform::FromCp1252(s); }

QColor ToQColor(core::Color c) { return QColor(core::RedOf(c), core::GreenOf(c), core::BlueOf(c)); }

// The text of a plain-text control as cp1252 with CR LF line breaks; nothing when it holds a
// character cp1252 cannot.
std::optional<std::string> PlainBytes(const QString& text, QChar* bad) {
  auto bytes = platform::ToCp1252(text, bad);
  if (!bytes) return std::nullopt;
  // The control separates lines by a single LF. Widening it gives the byte count that ModelLength
  // reports: "a", break, "b" is 3 characters in the control and 4 bytes here.
  return core::ReplaceAll(*bytes, "\n", "\r\n");
}

// Carries the request into the font dialog's own structure and the answer back. Nothing comes back
// when the dialog is cancelled, which Font takes as "change nothing".
std::optional<FontApply> DefaultPickFont(QWidget* parent, const FontRequest& request) {
  util::FontChoice current;
  current.face = request.Current.FontName;
  current.pointSize = request.Current.PointSize;
  current.SetStyleBits(request.Current.Style);
  current.colour = request.Current.TextColor;
  current.sample = request.Sample;
  current.previewBackground = request.Background;
  const auto chosen = util::ui::SelectFont(parent, current);
  if (!chosen) return std::nullopt;
  return FontApply{chosen->face, chosen->keepAttributes, chosen->StyleBits()};
}

}  // namespace

// The order of the steps matters. Hooks the caller left empty are filled first, BuildWindow makes
// the frame that BuildMenus puts its menus and toolbars in, and the Connect calls come last
// because ConnectCommand finds its action by name and takes it off m_waiting.
TextDialog::TextDialog(core::Document& doc, core::Settings& settings, core::Prompter& prompter,
                       const core::TextMeasurer& measurer, TextDialogHooks hooks, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_settings(settings), m_prompter(prompter), m_measurer(measurer),
      m_hooks(std::move(hooks)) {
  // The colours are read when the picker opens, not here, so one hook serves whichever area is
  // being edited. The area's own colour is offered just when m_area is a valid 1-based index;
  // before the first Edit it is left out.
  if (!m_hooks.pickColour) m_hooks.pickColour = [this](QWidget* p, core::Color current) {
    util::ui::ColourContext context;
    context.pageColour = m_doc.Page().BackgroundColor;
    if (m_area >= 1 && m_area <= m_doc.AreaCount()) context.textAreaColour = m_doc.Area(m_area).BackColor;
    context.linkColour = m_doc.Page().LinkColor;
    context.activeLinkColour = m_doc.Page().ActiveLinkColor;
    context.visitedLinkColour = m_doc.Page().VisitedLinkColor;
    context.settings = &m_settings;
    return util::ui::PickColour(p, current, context);
  };
  // The characters are shown in the font at the caret, so the choice looks the way it will after
  // insertion.
  if (!m_hooks.pickCharacters) m_hooks.pickCharacters = [this](QWidget* p, const std::string& preset) {
    util::ui::IntlCharsRequest request;
    request.text = preset;
    request.fontName = platform::FromQtCharFormat(m_text->currentCharFormat()).FontName;
    return util::ui::PickInternationalCharacter(p, request);
  };
  if (!m_hooks.pickFont) m_hooks.pickFont = DefaultPickFont;
  if (!m_hooks.htmlOptions) m_hooks.htmlOptions = [](QWidget* p) { return AskHtmlImportOptions(p); };
  // The options dialog is made on first use and stays a child of this one. Later imports find it
  // again with findChild, so it lives as long as the editor.
  if (!m_hooks.textImportOptions) m_hooks.textImportOptions = [this](QWidget*, const std::string& fontName) {
    auto* filter = findChild<ImportTextDialog*>();
    if (!filter) filter = new ImportTextDialog(fontName, ImportTextHooks{m_hooks.pickColour, {}}, this);
    return filter->Ask();
  };
  if (!m_hooks.askPrint) m_hooks.askPrint = [](QWidget* p, QPrinter& printer) {
    QPrintDialog dialog(&printer, p);
    return dialog.exec() == QDialog::Accepted;
  };
  if (!m_hooks.printerSetup) m_hooks.printerSetup = [](QWidget* p, QPrinter& printer) {
    QPageSetupDialog dialog(&printer, p);
    dialog.exec();
  };
  setObjectName("TTextDialog");
  setWindowTitle(kTextCaption);
  setModal(true);
  BuildWindow();
  BuildMenus();
  // Object names of commands that have no handler yet. The list must be filled before
  // HideLaterCommands runs, and a name leaves it in ConnectCommand.
  m_waiting = {"IAnchor", "Link1", "LinkTxts", "FindButt", "SpellButt", "SplitButt", "ImageButt", "mapButt",
               "tabButt", "AppletButt", "HRButt", "Indexer", "CSMenu"};
  HideLaterCommands();
  ConnectTableCommand(*this, m_settings, m_prompter, m_measurer, TableDialogHooks{m_hooks.pickColour});
  ConnectStyleCommands(*this, m_doc, m_settings, m_prompter, CustomStylesHooks{m_hooks.pickColour, {}, {}});
  // InsertImageMap calls the hook without testing it, so the command is connected just when the
  // hook exists. Otherwise the action stays on the waiting list and hidden.
  if (m_hooks.imageMap) ConnectCommand("mapButt", [this] { InsertImageMap(); });
  m_fitTimer = new QTimer(this);
  // Single shot, since a start on a running timer begins the wait again: a burst of edits ends in
  // one measurement.
  m_fitTimer->setSingleShot(true);
  m_fitTimer->setInterval(kFitDelayMs);
  connect(m_fitTimer, &QTimer::timeout, this, &TextDialog::MeasureFit);
  // The clipboard outlives the dialog. With this object as the receiver, Qt drops the connection
  // when the dialog is destroyed.
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TextDialog::FollowClipboard);
  resize(900, 600);
}

TextDialog::~TextDialog() = default;

// ---- the window ----------------------------------------------------------------------------

void TextDialog::BuildWindow() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  m_frame = new QMainWindow(this, Qt::Widget);
  m_frame->setWindowFlags(Qt::Widget);  // a main window always starts as a window of its own
  m_frame->setObjectName("EditorFrame");
  outer->addWidget(m_frame);

  m_text = new QTextEdit(m_frame);
  m_text->setObjectName("textinput");
  m_text->setLineWrapMode(QTextEdit::WidgetWidth);
  // Two filters are needed because key presses arrive at the text edit itself, while mouse presses
  // and drops arrive at its viewport. The eventFilter method tells them apart by the watched
  // object.
  m_text->installEventFilter(this);
  m_text->viewport()->installEventFilter(this);
  m_text->setContextMenuPolicy(Qt::CustomContextMenu);
  // The connection belongs to this one QTextDocument. Content is loaded into it and the document
  // is never exchanged here; setting another one on the control would end the tracking without
  // notice.
  connect(m_text->document(), &QTextDocument::contentsChanged, this, &TextDialog::TextChanged);
  // A caret move without a selection and a change of the selection are separate signals. Both may
  // arrive for one action, which does no harm because SelectionChanged works out its display
  // afresh from the cursor.
  connect(m_text, &QTextEdit::cursorPositionChanged, this, &TextDialog::SelectionChanged);
  connect(m_text, &QTextEdit::selectionChanged, this, &TextDialog::SelectionChanged);
  connect(m_text, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { m_contextMenu->exec(m_text->mapToGlobal(p)); });

  auto* centre = new QWidget(m_frame);
  auto* column = new QVBoxLayout(centre);
  column->setContentsMargins(4, 0, 4, 4);
  column->addWidget(m_text, 1);
  auto* row = new QHBoxLayout;
  m_transparent = new QCheckBox("Transparent background for this area.", centre);
  m_transparent->setObjectName("XparBG");
  m_editBack = new QCheckBox("Pick editor background color from area.", centre);
  m_editBack->setObjectName("editback");
  m_editBack->setChecked(true);
  m_clip = new QCheckBox("clip", centre);
  m_clip->setObjectName("clip");
  // The hidden box still carries a value: LoadArea sets it from KindFlag2 and Ok hands it to
  // CommitEditor, so the flag survives an edit.
  m_clip->hide();
  m_previewLabel = new QLabel("Preview Mode", centre);
  m_previewLabel->setObjectName("PreviewLabel");
  m_previewLabel->setStyleSheet("QLabel { color: red; font-weight: bold; }");
  m_previewLabel->hide();
  m_ok = new QPushButton("OK", centre);
  m_ok->setObjectName("OkButt");
  m_ok->setDefault(false);
  // A dialog presses its default or auto-default button on Enter. With both off for the buttons
  // here, Enter in another control of the window cannot close the editor.
  m_ok->setAutoDefault(false);
  m_cancel = new QPushButton("Cancel", centre);
  m_cancel->setObjectName("CancelButt");
  m_cancel->setAutoDefault(false);
  m_helpButton = new QPushButton("Help", centre);
  m_helpButton->setObjectName("HelpButt");
  m_helpButton->setAutoDefault(false);
  row->addWidget(m_transparent);
  row->addWidget(m_editBack);
  row->addWidget(m_clip);
  row->addStretch(1);
  row->addWidget(m_previewLabel);
  row->addWidget(m_ok);
  row->addWidget(m_cancel);
  row->addWidget(m_helpButton);
  column->addLayout(row);
  m_frame->setCentralWidget(centre);
  connect(m_ok, &QPushButton::clicked, this, &TextDialog::Ok);
  connect(m_cancel, &QPushButton::clicked, this, &TextDialog::Cancel);
  connect(m_helpButton, &QPushButton::clicked, this, &TextDialog::Help);
  connect(m_transparent, &QCheckBox::toggled, this, &TextDialog::TransparentToggled);
  connect(m_editBack, &QCheckBox::toggled, this, &TextDialog::ApplyBackground);

  QStatusBar* bar = m_frame->statusBar();
  m_status = new QLabel(bar);
  m_status->setObjectName("StatusText");
  m_fit = new QLabel(bar);
  m_fit->setObjectName("Fit");
  m_fit->setToolTip("Whether the text fits its area on the page");
  m_progress = new QProgressBar(bar);
  m_progress->setObjectName("Converting");
  m_progress->setMaximumWidth(140);
  m_progress->hide();
  m_caps = new QLabel("CAPS", bar);
  m_caps->setObjectName("CapsLight");
  m_insert = new QLabel("INS", bar);
  m_insert->setObjectName("InsLight");
  // A label sends no clicked signal, so the mouse press is caught in eventFilter, where it
  // switches between insert and overwrite.
  m_insert->installEventFilter(this);
  m_caps->setStyleSheet("QLabel { color: grey; }");
  m_insert->setStyleSheet("QLabel { color: red; }");
  bar->addWidget(m_status, 1);
  bar->addPermanentWidget(m_progress);
  bar->addPermanentWidget(m_fit);
  bar->addPermanentWidget(m_caps);
  bar->addPermanentWidget(m_insert);
}

// The action is a child of the dialog under the given name, and that name is how Action finds it
// later. A null menu gives an action for a toolbar or the context menu, and a null handler one
// whose work ConnectCommand adds later.
QAction* TextDialog::AddAction(QMenu* menu, const char* name, const QString& caption, const QString& hint,
                               void (TextDialog::*handler)(), const QKeySequence& key) {
  auto* action = new QAction(caption, this);
  action->setObjectName(name);
  action->setStatusTip(hint);
  action->setToolTip(hint);
  if (!key.isEmpty()) {
    action->setShortcut(key);
    // The action is added to the dialog as well, so with this context its key works while the
    // focus is on the dialog or on a control inside it.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
  }
  if (handler) connect(action, &QAction::triggered, this, handler);
  if (menu) menu->addAction(action);
  return action;
}

// Menu and toolbar share one action, so enabling, checking or hiding it changes both. The short
// label goes into the icon text, which toolbars show, and the menu keeps the full caption.
void TextDialog::AddButton(QToolBar* bar, QAction* action, const char* buttonName, const QString& label) {
  if (!label.isEmpty()) action->setIconText(label);
  bar->addAction(action);
  // The tool button exists only after addAction has made it, so it cannot be named earlier.
  if (QWidget* w = bar->widgetForAction(action)) w->setObjectName(buttonName);
}

// Creates the actions along with the menus first and then reuses them for the toolbars. The names
// given here are looked up as strings in the rest of the class, so renaming one means changing
// those lookups too.
void TextDialog::BuildMenus() {
  QMenuBar* menus = m_frame->menuBar();
  m_formatBar = m_frame->addToolBar("Format");
  // QMainWindow matches toolbars by object name when it restores a saved state. Changing this name
  // would make stored layouts lose the bar's place.
  m_formatBar->setObjectName("FormatBar");
  m_frame->addToolBarBreak();
  m_toolsBar = m_frame->addToolBar("Tools");
  m_toolsBar->setObjectName("ToolsBar");

  QMenu* file = menus->addMenu("&File");
  file->setObjectName("FileMenu");
  QAction* imp = AddAction(file, "ImpButt", "&Import Text...", "Import a text, RTF, HTML or Word file", &TextDialog::ImportText);
  QAction* exp = AddAction(file, "ExpButt", "&Export Text...", "Save this text as RTF or plain text", &TextDialog::ExportText);
  file->addSeparator();
  QAction* print = AddAction(file, "PrintButt", "&Print...", "Print this text", &TextDialog::Print, QKeySequence("Ctrl+P"));
  QAction* setup = AddAction(file, "PSetupButt", "P&rinter Setup...", "Choose and set up the printer", &TextDialog::PrinterSetup);
  file->addSeparator();
  AddAction(file, "SaveExit1", "&Save && Exit", "Keep the changes and close the editor", &TextDialog::Ok);
  AddAction(file, "Quitwithoutsave1", "&Quit without saving", "Discard the changes and close the editor", &TextDialog::Cancel);

  QMenu* edit = menus->addMenu("&Edit");
  edit->setObjectName("EditMenu");
  QAction* cut = AddAction(edit, "mCut", "Cu&t", "Cut the selection to the clipboard", &TextDialog::Cut);
  cut->setShortcut(QKeySequence::Cut);
  // The key is shown beside the menu item, but with this context it does not fire while the text
  // has the focus. There eventFilter catches Cut, Copy and Paste and calls the same methods.
  cut->setShortcutContext(Qt::WidgetShortcut);
  QAction* copy = AddAction(edit, "mCopy", "&Copy", "Copy the selection to the clipboard", &TextDialog::Copy);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetShortcut);
  QAction* paste = AddAction(edit, "mPaste", "&Paste", "Paste the clipboard's text", &TextDialog::Paste);
  paste->setShortcut(QKeySequence::Paste);
  paste->setShortcutContext(Qt::WidgetShortcut);
  edit->addSeparator();
  QAction* all = AddAction(edit, "SelAllButt", "Select &All", "Select the whole text", &TextDialog::SelectAll);
  all->setShortcut(QKeySequence::SelectAll);
  all->setShortcutContext(Qt::WidgetShortcut);
  QAction* none = AddAction(edit, "SelectNunButt", "Select &None", "Collapse the selection", &TextDialog::SelectNone,
                            QKeySequence("Ctrl+N"));
  edit->addSeparator();
  QAction* find = AddAction(edit, "FindButt", "&Find...", "Find text", nullptr, QKeySequence("Ctrl+F"));
  QAction* findLink = AddAction(edit, "LinkTxts", "Find and &Link...", "Find text and link every occurrence", nullptr);

  QMenu* format = menus->addMenu("F&ormat");
  format->setObjectName("FormatMenu");
  QAction* bold = AddAction(format, "mBold", "&Bold", "Bold", &TextDialog::Bold, QKeySequence("Ctrl+B"));
  QAction* italic = AddAction(format, "mItalic", "&Italic", "Italic", &TextDialog::Italic, QKeySequence("Ctrl+I"));
  QAction* underline = AddAction(format, "mUnderline", "&Underline", "Underline", &TextDialog::Underline, QKeySequence("Ctrl+U"));
  QAction* strike = AddAction(format, "mStrikeout", "&Strikeout", "Strike out", &TextDialog::StrikeOut, QKeySequence("Ctrl+S"));
  // Qt flips a checkable action before it emits triggered. StyleBitCommand relies on that: the
  // state it reads is the one wanted, not the one before the click.
  for (QAction* a : {bold, italic, underline, strike}) a->setCheckable(true);
  format->addSeparator();
  QAction* left = AddAction(format, "mLeft", "&Left", "Align the paragraph left", &TextDialog::AlignLeft);
  QAction* centre = AddAction(format, "mCenter", "C&enter", "Centre the paragraph", &TextDialog::AlignCentre);
  QAction* right = AddAction(format, "mRight", "&Right", "Align the paragraph right", &TextDialog::AlignRight);
  for (QAction* a : {left, centre, right}) a->setCheckable(true);
  format->addSeparator();
  QAction* colour = AddAction(format, "Color1", "C&olor...", "Colour of the text", &TextDialog::Colour);
  QAction* font = AddAction(format, "Font1", "&Font...", "Font of the text", &TextDialog::Font);
  QAction* size = AddAction(format, "Size1", "Si&ze", "Apply the size chosen in the size list", &TextDialog::SizeMenu);
  QAction* customStyle = AddAction(format, "CSMenu", "Custom &Style...", "Apply a style of the style library", nullptr);

  QMenu* tools = menus->addMenu("&Tools");
  tools->setObjectName("ToolsMenu");
  QAction* upper = AddAction(tools, "CapButt", "Convert to &UpperCase", "Upper case for the selection", &TextDialog::Upper);
  QAction* lower = AddAction(tools, "uncapbutt", "Convert to &LowerCase", "Lower case for the selection", &TextDialog::Lower);
  QAction* xlat = AddAction(tools, "xlatchar", "Translate to '&&nnn;' notation",
                            "Replace each selected character by its HTML character entity", &TextDialog::Translate);
  QAction* intl = AddAction(tools, "intlchbutt", "&International characters...", "Insert accented and other characters",
                            &TextDialog::International);
  tools->addSeparator();
  QAction* spell = AddAction(tools, "SpellButt", "Spell &Check...", "Check the spelling", nullptr);
  QAction* split = AddAction(tools, "SplitButt", "Split at Cursor", "Text after cursor moves to new area", nullptr);

  QMenu* insert = menus->addMenu("&Insert");
  insert->setObjectName("InsertMenu");
  QAction* anchor = AddAction(insert, "IAnchor", "&Link...", "Link the selection", nullptr);
  // Checkable as an indicator: SelectionChanged ticks it when the caret stands in a link.
  anchor->setCheckable(true);
  QAction* image = AddAction(insert, "ImageButt", "&Image...", "Insert an image tag", nullptr);
  QAction* map = AddAction(insert, "mapButt", "Image &Map...", "Insert an image map", nullptr);
  QAction* table = AddAction(insert, "tabButt", "&Table...", "Insert a table", nullptr);
  QAction* applet = AddAction(insert, "AppletButt", "&Java Applet...", "Insert a Java applet", nullptr);
  QAction* rule = AddAction(insert, "HRButt", "&Horiz. Rule", "Insert a horizontal rule", nullptr);
  insert->addSeparator();
  AddAction(insert, "timebutt", "&Time", "Insert the current time", &TextDialog::InsertTime);
  AddAction(insert, "dateButt", "&Date", "Insert the current date", &TextDialog::InsertDate);
  AddAction(insert, "FilenameButt", "File &Name", "Insert the name of the generated page", &TextDialog::InsertFileName);
  AddAction(insert, "emailButt", "&Email Address", "Insert your e-mail address", &TextDialog::InsertEmail);
  AddAction(insert, "AuthorButt", "&Author Name", "Insert the author's name", &TextDialog::InsertAuthor);
  AddAction(insert, "tarbutt", "Created &using Corvina ...", "Insert a note that the page was created using Corvina",
            &TextDialog::InsertCreatedUsing);
  insert->addSeparator();
  QAction* index = AddAction(insert, "Indexer", "&Project Index", "Insert an index of the project's pages", nullptr);

  QMenu* help = menus->addMenu("&Help");
  help->setObjectName("HelpMenu");
  AddAction(help, "Help1", "&Help", "Help on the text editor", &TextDialog::Help);

  // Buttons: the menu item's action with the button's own name.
  AddButton(m_formatBar, bold, "Bold", QString::fromUtf8("B"));
  AddButton(m_formatBar, italic, "Italic", QString::fromUtf8("I"));
  AddButton(m_formatBar, underline, "UnderLine", QString::fromUtf8("U"));
  AddButton(m_formatBar, strike, "StrikeOut", QString::fromUtf8("S"));
  m_formatBar->addSeparator();
  AddButton(m_formatBar, left, "Left", QString::fromUtf8("Left"));
  AddButton(m_formatBar, centre, "Center", QString::fromUtf8("Centre"));
  AddButton(m_formatBar, right, "Right", QString::fromUtf8("Right"));
  m_formatBar->addSeparator();
  auto* bullet = AddAction(nullptr, "BulletAction", "Bullet", "Bulleted paragraph on or off", &TextDialog::Bullet);
  bullet->setCheckable(true);
  AddButton(m_formatBar, bullet, "Bullet", QString::fromUtf8("•"));
  auto* unindent = AddAction(nullptr, "LIndentAction", "Un-indent", "Move the paragraph 20 points left", &TextDialog::Unindent);
  AddButton(m_formatBar, unindent, "LIndent", QString::fromUtf8("←|"));
  auto* indent = AddAction(nullptr, "RIndentAction", "Indent", "Move the paragraph 20 points right", &TextDialog::Indent);
  AddButton(m_formatBar, indent, "RIndent", QString::fromUtf8("|→"));
  m_style = new QComboBox(m_formatBar);
  m_style->setObjectName("Style");
  m_style->setToolTip("Numbering style");
  for (auto name : kNumberingStyleNames) m_style->addItem(Q(name));
  // The activated signal comes from a choice by the user and not from setCurrentIndex.
  // SelectionChanged can therefore make the box follow the caret without applying a numbering
  // style; the size box below depends on the same rule.
  connect(m_style, &QComboBox::activated, this, &TextDialog::NumberingStyleChosen);
  // A widget in a toolbar is shown and hidden through the action that addWidget returns. Its name
  // lets ApplyModeForKind hide the box for areas that are not numbered.
  m_formatBar->addWidget(m_style)->setObjectName("StyleAction");
  m_formatBar->addSeparator();
  AddButton(m_formatBar, colour, "ColorChange", QString::fromUtf8("Colour"));
  m_fontButton = new QToolButton(m_formatBar);
  m_fontButton->setObjectName("FontChange");
  m_fontButton->setDefaultAction(font);
  // The button has two parts: the face runs the default action, which opens the font dialog, and
  // the arrow opens the menu of fonts in use.
  m_fontButton->setPopupMode(QToolButton::MenuButtonPopup);
  m_usedFonts = new QMenu(m_fontButton);
  m_usedFonts->setObjectName("UsedFonts");
  m_fontButton->setMenu(m_usedFonts);
  // The list is filled just before it shows, so it includes fonts taken into use since the menu
  // was last open.
  connect(m_usedFonts, &QMenu::aboutToShow, this, &TextDialog::FillUsedFonts);
  m_formatBar->addWidget(m_fontButton);
  m_size = new QComboBox(m_formatBar);
  m_size->setObjectName("Size");
  m_size->setToolTip("Text size");
  for (auto entry : kSizeEntries) m_size->addItem(Q(entry));
  m_size->setCurrentIndex(4);
  connect(m_size, &QComboBox::activated, this, &TextDialog::SizeChosen);
  m_formatBar->addWidget(m_size);
  m_formatBar->addSeparator();
  AddButton(m_formatBar, anchor, "linkbutt", QString::fromUtf8("Link"));
  auto* styleButton = new QToolButton(m_formatBar);
  styleButton->setObjectName("SelectStyle");
  styleButton->setText("Select style");
  styleButton->setDefaultAction(customStyle);
  // The name goes to the toolbar's wrapping action, which HideLaterCommands looks up; hiding the
  // button itself would not remove it from the bar.
  m_formatBar->addWidget(styleButton)->setObjectName("SelectStyleAction");

  AddButton(m_toolsBar, imp, "act_I", QString::fromUtf8("Import"));
  AddButton(m_toolsBar, exp, "act_X", QString::fromUtf8("Export"));
  AddButton(m_toolsBar, print, "act_P", QString::fromUtf8("Print"));
  m_toolsBar->addSeparator();
  AddButton(m_toolsBar, cut, "CutButt", QString::fromUtf8("Cut"));
  AddButton(m_toolsBar, copy, "CopyButt", QString::fromUtf8("Copy"));
  AddButton(m_toolsBar, paste, "PasteButt", QString::fromUtf8("Paste"));
  AddButton(m_toolsBar, all, "s_SA", QString::fromUtf8("All"));
  AddButton(m_toolsBar, none, "s_SN", QString::fromUtf8("None"));
  m_toolsBar->addSeparator();
  AddButton(m_toolsBar, findLink, "t_LT", QString::fromUtf8("Find+Link"));
  AddButton(m_toolsBar, upper, "t_TC", QString::fromUtf8("AB"));
  AddButton(m_toolsBar, lower, "t_LC", QString::fromUtf8("ab"));
  AddButton(m_toolsBar, xlat, "t_xlat", QString::fromUtf8("&&#;"));
  AddButton(m_toolsBar, intl, "IntlButt", QString::fromUtf8("éè"));
  AddButton(m_toolsBar, spell, "t_S", QString::fromUtf8("Spell"));
  AddButton(m_toolsBar, split, "t_sc", QString::fromUtf8("Split"));
  m_toolsBar->addSeparator();
  AddButton(m_toolsBar, image, "ins_I", QString::fromUtf8("Img"));
  AddButton(m_toolsBar, map, "ins_M", QString::fromUtf8("Map"));
  AddButton(m_toolsBar, table, "ins_T", QString::fromUtf8("Table"));
  AddButton(m_toolsBar, applet, "ins_J", QString::fromUtf8("Java"));
  AddButton(m_toolsBar, rule, "ins_H", QString::fromUtf8("HR"));
  AddButton(m_toolsBar, index, "ins_Index", QString::fromUtf8("Index"));
  (void)find;
  (void)setup;
  (void)size;

  m_contextMenu = new QMenu(this);
  m_contextMenu->setObjectName("EditorContextMenu");
  // An action of its own beside "IAnchor", with its own entry in m_waiting, so each of the two has
  // to be connected by its name.
  m_contextMenu->addAction(AddAction(nullptr, "Link1", "&Link...", "Link the selection", nullptr));
  m_contextMenu->addSeparator();
  for (QAction* a : {cut, copy, paste, all}) m_contextMenu->addAction(a);

  // Hidden by EnterPreview while an import awaits its answer. Some of these may also be on the
  // waiting list, which is why showing them again has to be followed by HideLaterCommands.
  m_previewHidden = {imp, exp, findLink, find, setup, print, spell, upper, split, all};
}

// The commands whose work belongs to the link, search, split, spelling, object insertion,
// table, style and project index features: in place, hidden until those connect them.
void TextDialog::HideLaterCommands() {
  // May be run at any time and as often as needed: it hides whatever is still on the list and
  // never shows a listed command again.
  for (const QString& name : m_waiting)
    if (QAction* a = findChild<QAction*>(name)) a->setVisible(false);
  // The "Select style" button sits in the toolbar through its widget action.
  if (QAction* styleButton = Action("SelectStyleAction")) styleButton->setVisible(m_waiting.indexOf("CSMenu") < 0);
}

// Gives a waiting command its work and makes it visible. A name without an action is ignored.
// Connecting twice would run both handlers, since the earlier connection is not removed.
void TextDialog::ConnectCommand(const char* name, std::function<void()> handler) {
  QAction* a = Action(name);
  if (!a) return;
  connect(a, &QAction::triggered, this, std::move(handler));
  // The name has to be off the list before HideLaterCommands runs below, or the action would be
  // hidden again at once. That last call also brings the "Select style" button up to date when
  // "CSMenu" is connected.
  m_waiting.removeAll(QString::fromLatin1(name));
  a->setVisible(true);
  HideLaterCommands();
}

// Gives null for an unknown name. Most callers use the result unchecked, which holds as long as
// they ask for names that BuildMenus creates.
QAction* TextDialog::Action(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

QString TextDialog::StatusText() const { return m_status->text(); }
QString TextDialog::FitText() const { return m_fit->text(); }

// ---- positions and content ------------------------------------------------------------------

bool TextDialog::IsCustom() const { return m_area >= 1 && m_area <= m_doc.AreaCount() && m_doc.Area(m_area).IsCustomHTML(); }
// False also when no area is open, so it can be asked before the first Edit.
bool TextDialog::IsList() const {
  if (m_area < 1 || m_area > m_doc.AreaCount()) return false;
  const uint8_t sub = m_doc.Area(m_area).SubKind;
  return sub == core::SubBulleted || sub == core::SubNumbered;
}
bool TextDialog::IsNumbered() const {
  return m_area >= 1 && m_area <= m_doc.AreaCount() && m_doc.Area(m_area).SubKind == core::SubNumbered;
}

// Adds one for each paragraph break before the position, which is the block's number. With the
// paragraphs "ab" and "cd", the place before "c" is 3 in the document and lies in block 1, so the
// model position is 4, as in "ab\r\ncd". A position beyond the last block counts the breaks of the
// whole text.
int TextDialog::ModelPos(int documentPosition) const {
  const QTextBlock block = m_text->document()->findBlock(documentPosition);
  return documentPosition + (block.isValid() ? block.blockNumber() : m_text->document()->blockCount() - 1);
}

// The inverse of ModelPos, walking the blocks while adding up model lengths. For "ab" and "cd",
// position 4 passes the first block (2 characters and 2 for the break) and lands at the start of
// the second, document position 3. A position past the end gives the end of the text.
int TextDialog::DocumentPos(int modelPosition) const {
  const QTextDocument* d = m_text->document();
  int model = 0;
  for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
    const int length = b.length() - 1;  // without the block boundary
    if (modelPosition <= model + length) return b.position() + (modelPosition - model);
    model += length + 2;
    // Reached when the position falls between CR and LF, a place the document does not have. It
    // moves to the start of the next paragraph: 3 in the example above also gives document
    // position 3.
    if (modelPosition < model) return b.next().isValid() ? b.next().position() : b.position() + length;
  }
  return d->characterCount() - 1;
}

// Qt counts a closing separator that is not part of the text, hence the first subtraction; the
// second term adds the LF of each break. For "ab" and "cd" that is 6 - 1 + 1 = 6, and an empty
// document gives 0.
int TextDialog::ModelLength() const {
  const QTextDocument* d = m_text->document();
  return d->characterCount() - 1 + (d->blockCount() - 1);
}

// Converts both ends separately, because the length differs too: a selection reaching over one
// paragraph break is one longer in the model than in the document. A plain caret has length 0.
Selection TextDialog::ModelSelection() const {
  const QTextCursor c = m_text->textCursor();
  const int start = ModelPos(c.selectionStart());
  return {start, ModelPos(c.selectionEnd()) - start};
}

// Sets the anchor at the start and the caret at the end, so a selection the user made backwards
// comes back forwards.
void TextDialog::SelectModel(Selection s) {
  QTextCursor c = m_text->textCursor();
  c.setPosition(DocumentPos(s.Start));
  if (s.Length > 0) c.setPosition(DocumentPos(s.End()), QTextCursor::KeepAnchor);
  m_text->setTextCursor(c);
}

// Reads what the control shows now, not what the area stores. In a custom area it fails when a
// character has no place in cp1252; callers must check before using the value.
core::Result<RichText> TextDialog::Content() const {
  if (!IsCustom()) return platform::FromTextDocument(*m_text->document());
  QChar bad;
  auto bytes = PlainBytes(m_text->toPlainText(), &bad);
  if (!bytes) return core::MakeError(core::ErrorCode::InvalidArgument, "", platform::Cp1252RefusalMessage(bad).toStdString());
  return PlainRichText(*bytes);
}

// Replaces the whole text and puts the selection back. The guard keeps TextChanged from taking the
// replacement for typing. The selection is in model positions and is converted after the new text
// is in, so it must fit that text.
void TextDialog::SetContent(const RichText& text, Selection keep) {
  m_guard = true;
  if (IsCustom()) {
    m_text->setPlainText(Q(core::ReplaceAll(text.Text(), "\r\n", "\n")));
  } else {
    platform::ToTextDocument(text, *m_text->document());
    // Cancel asks before it discards only if the document counts as modified, so a change made by
    // a command has to mark it.
    m_text->document()->setModified(true);
  }
  SelectModel(keep);
  // The base for the next comparison in TextChanged. If it were left at the old length, the next
  // key would look like a larger insertion or a deletion.
  m_lastLength = ModelLength();
  m_guard = false;
  // Must follow the release of the guard, because SelectionChanged returns at once while it is
  // set. The timer is started here as well, since the silenced TextChanged did not do it.
  SelectionChanged();
  m_fitTimer->start();
}

// ---- opening and closing --------------------------------------------------------------------

int TextDialog::Edit(int n) {
  // Areas are numbered from 1. The result is -1 after OK and 1 otherwise, including for a number
  // out of range or an area that is not text; in those cases no window opens.
  if (n < 1 || n > m_doc.AreaCount() || !m_doc.Area(n).IsText()) return 1;
  m_area = n;
  LoadArea();
  // Set to the cancel result in advance, so that closing by any way other than Ok counts as a
  // cancel.
  m_modalResult = 1;
  m_closing = false;
  exec();
  // Close-down: the transparency choice stays whatever the result.
  const uint8_t transparent = m_transparent->isChecked() ? 1 : 0;
  if (m_doc.Area(n).KindFlag1 != transparent)
    m_doc.ModifyArea(n, [&](core::area& a) { a.KindFlag1 = transparent; }, core::ChangeFlags);
  // Edits are tracked in the document while the user types, not just at OK. Discarding the text is
  // therefore not enough, and the area's records have to be put back as well.
  if (m_modalResult != -1) RestoreSnapshot(m_doc, n, m_snapshot);
  // Undoes the custom HTML settings of the controls, so the next opening starts from the rich text
  // state whatever kind of area was edited.
  RestoreRichMode();
  (void)m_settings.SetToolbarState(kToolbarKey, m_frame->saveState().toBase64().toStdString());
  return m_modalResult;
}

void TextDialog::LoadArea() {
  core::area& a = m_doc.MutableArea(m_area);
  // An area without content is given one space first, so the loading below and the snapshot both
  // find a payload that is not empty.
  if (a.Payload.empty()) a.Payload.assign(1, ' ');
  // Stays set until the text, the check boxes and the counters agree. Without it, clearing and
  // filling the control would be tracked as edits of the area.
  m_guard = true;
  m_text->clear();
  m_text->setLineWrapMode(QTextEdit::WidgetWidth);
  // Comes before the text is put in, since it sets the default font and the wrapping the text is
  // shown with.
  ApplyModeForKind();
  if (a.IsCustomHTML()) {
    m_text->setPlainText(Q(core::ReplaceAll(CustomHtmlSource(m_doc, m_area), "\r\n", "\n")));
  } else {
    const CharFormat defaults = AreaDefaultFormat(m_doc, m_settings.DefaultTextSize());
    const RichText rich = LoadRichText(a.Payload, defaults);
    platform::ToTextDocument(rich, *m_text->document());
    // Blank text may bring no usable format of its own. The area's default goes on the existing
    // characters and on the typing format, so the first typed letter already looks like the area.
    if (core::Trim(rich.Text()).empty()) {
      QTextCursor all(m_text->document());
      all.select(QTextCursor::Document);
      all.setCharFormat(platform::ToQtCharFormat(defaults));
      all.setBlockFormat(QTextBlockFormat());
      m_text->setCurrentCharFormat(platform::ToQtCharFormat(defaults));
    }
  }
  // With signals on, setChecked would run TransparentToggled, which can refuse the value and show
  // a message while the editor is still opening.
  m_transparent->blockSignals(true);
  m_transparent->setChecked(a.KindFlag1 != 0);
  m_transparent->blockSignals(false);
  m_clip->setChecked(a.KindFlag2 != 0);
  // What a cancel returns to. It is taken before the user can change anything, and Edit hands it
  // to RestoreSnapshot.
  m_snapshot = TakeSnapshot(m_doc, m_area);
  setWindowTitle(a.IsCustomHTML() ? kCustomCaption : kTextCaption);
  if (const std::string state = m_settings.ToolbarState(kToolbarKey); !state.empty())
    m_frame->restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)));
  QTextCursor start(m_text->document());
  m_text->setTextCursor(start);
  Action("mCut")->setEnabled(false);
  Action("mCopy")->setEnabled(false);
  m_cancel->setEnabled(true);
  ApplyBackground();
  FollowClipboard();
  // Loading counts as a change for Qt. Clearing the mark lets Cancel close an untouched text
  // without a question.
  m_text->document()->setModified(false);
  m_lastLength = ModelLength();
  m_caret = m_caretBefore = 0;
  m_singleKeystroke = false;
  m_guard = false;
  // These calls come after the guard is off, because SelectionChanged does nothing under it.
  // Leaving the preview also shows OK and Cancel and hides the waiting commands again.
  EnterPreview(false);
  SelectionChanged();
  // Measured at once rather than through the timer, so the fit is shown from the start.
  MeasureFit();
  m_text->setFocus();
}

// Sets the controls for the kind of area. Bullets, indents and links belong to rich text, and the
// commands that insert HTML to custom source. Only the rich half is undone by RestoreRichMode,
// while list areas are handled anew at each opening.
void TextDialog::ApplyModeForKind() {
  const bool custom = IsCustom();
  const bool list = IsList();
  if (custom) {
    // Pasted text arrives without formatting, since the source is kept as plain bytes.
    m_text->setAcceptRichText(false);
    m_text->setLineWrapMode(QTextEdit::NoWrap);
    m_text->document()->setDefaultFont(platform::FontFor({"Courier New", 10}));
    // The document's default font covers text without a format of its own, and the current font
    // covers what is typed next; both are needed for an even look.
    m_text->setCurrentFont(platform::FontFor({"Courier New", 10}));
  } else {
    m_text->setAcceptRichText(true);
    m_text->document()->setDefaultFont(platform::FontFor(FontSpecOf(AreaDefaultFormat(m_doc, m_settings.DefaultTextSize()))));
  }
  for (const char* name : {"BulletAction", "LIndentAction", "RIndentAction"}) Action(name)->setEnabled(!custom);
  m_style->setEnabled(!custom);
  for (const char* name : {"IAnchor", "Link1", "Indexer", "LinkTxts"}) Action(name)->setEnabled(!custom);
  for (const char* name : {"AppletButt", "mapButt", "tabButt", "ImageButt", "HRButt", "xlatchar"}) Action(name)->setEnabled(custom);
  // In custom source the alignment commands insert tags and have no state to show, so they must
  // not stay pressed after a click.
  for (const char* name : {"mLeft", "mCenter", "mRight"}) Action(name)->setCheckable(!custom);
  // A list area is a list throughout, so switching bullets per paragraph is not offered there.
  Action("BulletAction")->setVisible(!list);
  Action("BulletAction")->setChecked(list);
  Action("StyleAction")->setVisible(IsNumbered());
  Action("intlchbutt")->setEnabled(static_cast<bool>(m_hooks.pickCharacters));
}

void TextDialog::RestoreRichMode() {
  m_text->setAcceptRichText(true);
  m_text->setLineWrapMode(QTextEdit::WidgetWidth);
  for (const char* name : {"BulletAction", "LIndentAction", "RIndentAction", "IAnchor", "Link1", "Indexer", "LinkTxts"})
    Action(name)->setEnabled(true);
  m_style->setEnabled(true);
  for (const char* name : {"AppletButt", "mapButt", "tabButt", "ImageButt", "HRButt", "xlatchar"}) Action(name)->setEnabled(false);
  for (const char* name : {"mLeft", "mCenter", "mRight"}) Action(name)->setCheckable(true);
}

// Paints just the editor's backdrop and changes nothing in the document. A transparent area shows
// the page's colour, another one its own, and white is used when the option is off or no area is
// open.
void TextDialog::ApplyBackground() {
  QColor colour = Qt::white;
  if (m_editBack->isChecked() && m_area >= 1 && m_area <= m_doc.AreaCount())
    colour = ToQColor(m_transparent->isChecked() ? m_doc.Page().BackgroundColor : m_doc.Area(m_area).BackColor);
  QPalette p = m_text->palette();
  p.setColor(QPalette::Base, colour);
  m_text->setPalette(p);
}

void TextDialog::TransparentToggled(bool on) {
  // A refused tick is taken back with signals blocked, or the untick would call this method again.
  // The backdrop is painted afterwards from the state that remains.
  if (on && m_area >= 1 && TransparencyRefused(m_doc.Area(m_area))) {
    m_transparent->blockSignals(true);
    m_transparent->setChecked(false);
    m_transparent->blockSignals(false);
    m_prompter.Tell(kTransparencyRefused, kTransparencyRefusedTitle, core::MessageKind::Information);
  }
  ApplyBackground();
}

// Runs on clipboard changes and at loading. Paste asks the action's enabled state, so this also
// decides whether the paste key has any effect.
void TextDialog::FollowClipboard() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  Action("mPaste")->setEnabled(data && data->hasText() && !data->text().isEmpty());
}

// ---- tracking --------------------------------------------------------------------------------

void TextDialog::TextChanged() {
  // Runs after a change to the text. Nothing is tracked while code replaces the content or before
  // the first area is open.
  if (m_guard || m_area == 0) return;
  // The signal does not say what changed. The length before and after, together with the caret,
  // stands for the edit: from 10 to 15 with the caret at 15 means that 10 to 15 is new.
  const int l0 = m_lastLength;
  const int l1 = ModelLength();
  m_fitTimer->start();
  // Custom source needs just its length kept up; it takes no part in the tracking below.
  if (IsCustom()) {
    m_lastLength = l1;
    m_status->setText(QString::number(l1) + " byte(s).");
    return;
  }
  m_status->setText(QString::number(l1) + " byte(s).");
  const Selection sel = ModelSelection();
  const QTextCursor cursor = m_text->textCursor();
  const int p = ModelPos(cursor.position());
  if (l1 > l0) {
    const int d = l1 - l0;
    // A typed letter adds one. Enter adds two in model positions, for CR LF, and so goes through
    // the branch for pasted text too.
    if (d > 1) m_singleKeystroke = false;
    if (!m_singleKeystroke) {
      // Pasted text takes the sizes HTML can show.
      if (auto rich = Content()) {
        // The new text ends at the caret, so it starts d characters before it. The lower bound
        // keeps the range valid when the caret stands nearer to the start than d.
        NormaliseSizes(*rich, std::max(0, p - d), p);
        m_lastLength = l1;
        SetContent(*rich, sel);
      }
    }
  }
  // Uses the values read before SetContent, which has meanwhile reset m_lastLength. The insertion
  // is thus still tracked with its true lengths, even though the text was written anew.
  TrackEdit(m_doc, m_area, {l0, l1, p, sel.Length, m_caretBefore}, IsNumbered(), m_style->currentIndex());
  // Must be set before the deletion below, which brings this method in again and compares against
  // it.
  m_lastLength = l1;
  // Two spaces in a row are cut to one as they are typed. With "a" and two spaces and the caret at
  // 3, the characters at 2 and 1 are both spaces, so the last one goes. At least two characters
  // must lie before the caret for the look back.
  if (sel.Length == 0 && p > 1) {
    const QTextDocument* d = m_text->document();
    const int at = cursor.position();
    if (at >= 2 && d->characterAt(at - 1) == QChar(' ') && d->characterAt(at - 2) == QChar(' ')) {
      QTextCursor c = m_text->textCursor();
      c.deletePreviousChar();  // tracked again as a deletion
    }
  }
}

void TextDialog::SelectionChanged() {
  // Brings buttons, lists and status line into line with the caret. It must stay quiet while the
  // text is being replaced, when positions are not yet valid.
  if (m_guard || m_area == 0) return;
  const Selection sel = ModelSelection();
  // Keeps the previous place besides the current one, because TrackEdit needs to know where the
  // caret was before an edit. Repeated signals for the same place leave both values alone.
  if (sel.Start != m_caret) {
    m_caretBefore = m_caret;
    m_caret = sel.Start;
  }
  const bool selected = sel.Length > 0;
  Action("mCut")->setEnabled(selected);
  Action("mCopy")->setEnabled(selected);
  QAction* split = Action("SplitButt");
  split->setText(selected ? "Split Selection" : "Split at Cursor");
  split->setStatusTip(selected ? "Selected text moves to new area" : "Text after cursor moves to new area");
  split->setToolTip(split->statusTip());
  const int link = LinkUnderCaret(m_doc, m_area, sel);
  Action("IAnchor")->setChecked(link != 0);
  m_status->setText(Q(EditorStatusText(m_doc, m_area, ModelLength(), sel)));
  // The title of the split command, the link tick and the status apply to both modes. What follows
  // reads character and paragraph formats, which plain source does not have.
  if (IsCustom()) return;
  const CharFormat f = platform::FromQtCharFormat(m_text->currentCharFormat());
  m_size->setCurrentIndex(DropDownRow(f.PointSize));
  Action("mBold")->setChecked(f.Has(StyleBold));
  Action("mItalic")->setChecked(f.Has(StyleItalic));
  Action("mStrikeout")->setChecked(f.Has(StyleStrikeOut));
  // Inside a link the button shows the style stored in the link's PrevStyle, not that of the
  // visible text, so an underline that comes with the link is not shown as the user's own.
  Action("mUnderline")->setChecked(link != 0 ? (m_doc.Link(link).PrevStyle & StyleUnderline) != 0 : f.Has(StyleUnderline));
  const QTextBlock block = m_text->textCursor().block();
  const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
  Action("mCenter")->setChecked((a & Qt::AlignHCenter) != 0);
  Action("mRight")->setChecked((a & Qt::AlignRight) != 0);
  // Left is whatever is neither centred nor right, so a paragraph with another alignment, such as
  // justified, also shows as left.
  Action("mLeft")->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight)));
  // Has to come before the list test in the next line, which fetches the block afresh to see the
  // list the paragraph may just have joined.
  if (IsList()) EnsureListAtCaret();
  const bool numbered = m_text->textCursor().block().textList() != nullptr;
  if (!IsList()) Action("BulletAction")->setChecked(numbered);
  Action("RIndentAction")->setEnabled(numbered);
  // The left step is offered only while there is a margin to take away.
  Action("LIndentAction")->setEnabled(numbered && block.blockFormat().leftMargin() > 0);
  if (IsNumbered()) m_style->setCurrentIndex(NumberingStyleIndexAt(m_doc, m_area, sel.Start));
}

// Every paragraph of a list area is an item: the caret's paragraph joins the list.
void TextDialog::EnsureListAtCaret() {
  // Adds no characters, so m_lastLength stays right. The guard is still needed because a change of
  // list membership also reports changed contents.
  QTextCursor c = m_text->textCursor();
  if (c.block().textList()) return;
  m_guard = true;
  const QTextBlock previous = c.block().previous();
  // Joining the list of the paragraph above keeps the numbering running; a new list would start
  // again at its first number. One is created only when there is no list to join.
  if (previous.isValid() && previous.textList()) {
    previous.textList()->add(c.block());
  } else {
    QTextListFormat format;
    format.setStyle(IsNumbered() ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
    c.createList(format);
  }
  m_guard = false;
}

// ---- commands --------------------------------------------------------------------------------

void TextDialog::CharCommand(const std::function<void(RichText&, int, int)>& apply,
                             const std::function<void(CharFormat&)>& typing, const std::optional<TagPair>& tags) {
  // The common path of the character commands, with three outcomes. Custom source gets tags, or
  // nothing when the command has none; a caret without a range changes the typing format through
  // "typing"; otherwise "apply" changes a range of the content, which is then written back.
  if (IsCustom()) {
    if (tags) InsertTagPair(*tags);
    return;
  }
  auto content = Content();
  if (!content) {
    m_prompter.Tell(content.error().Message(), core::kAppTitle, core::MessageKind::Warning);
    return;
  }
  const Selection keep = ModelSelection();
  Selection range = keep;
  // With nothing selected, EmptySelectionRange may name a stretch of text to work on. If it names
  // none, just the format for the next typed characters changes and the content is not rewritten.
  if (range.Length == 0) {
    const auto three = EmptySelectionRange(content->Text(), range.Start);
    if (!three) {
      CharFormat f = platform::FromQtCharFormat(m_text->currentCharFormat());
      typing(f);
      m_text->setCurrentCharFormat(platform::ToQtCharFormat(f));
      return;
    }
    range = *three;
  }
  apply(*content, range.Start, range.End());
  // Restores the user's own selection, not the range worked on, so a caret stays a caret even when
  // a wider range was formatted.
  SetContent(*content, keep);
}

// As CharCommand, but without a typing format: an empty selection is passed on as equal ends. It
// also serves custom source, where Content wraps the plain text and SetContent writes the text
// back, which is how the case commands work there.
void TextDialog::ParagraphCommand(const std::function<void(RichText&, int, int)>& apply) {
  auto content = Content();
  if (!content) {
    m_prompter.Tell(content.error().Message(), core::kAppTitle, core::MessageKind::Warning);
    return;
  }
  const Selection keep = ModelSelection();
  apply(*content, keep.Start, keep.End());
  SetContent(*content, keep);
}

// Works on the text with single line feeds and not on model positions. There, one byte stands for
// one character of the document, so the cursor's own positions fit the bytes directly.
void TextDialog::InsertTagPair(const TagPair& tags) {
  QChar bad;
  const auto bytes = platform::ToCp1252(m_text->toPlainText(), &bad);
  if (!bytes) {
    m_prompter.Tell(platform::Cp1252RefusalMessage(bad).toStdString(), core::kAppTitle, core::MessageKind::Warning);
    return;
  }
  const QTextCursor c = m_text->textCursor();
  const TagEdit edit = InsertTags(*bytes, {c.selectionStart(), c.selectionEnd() - c.selectionStart()}, tags);
  // Replacing through a cursor keeps the step in the undo history, which setPlainText would clear.
  QTextCursor all(m_text->document());
  all.select(QTextCursor::Document);
  all.insertText(Q(edit.Text));
  QTextCursor select(m_text->document());
  select.setPosition(edit.Selected.Start);
  select.setPosition(edit.Selected.End(), QTextCursor::KeepAnchor);
  m_text->setTextCursor(select);
}

// With a selection the text takes its place, otherwise it goes in at the caret. The guard is not
// set, so the insertion is tracked by TextChanged like pasted text.
void TextDialog::ReplaceSelection(const std::string& cp1252) {
  QTextCursor c = m_text->textCursor();
  c.insertText(Q(core::ReplaceAll(cp1252, "\r\n", "\n")));
  m_text->setTextCursor(c);
}

// The button has already flipped when this runs, so its state is the one to apply: clicking a
// raised Bold gives on = true for the whole range, even if part of it was bold before.
void TextDialog::StyleBitCommand(StyleBit bit, QAction* action) {
  const bool on = action->isChecked();
  CharCommand([&](RichText& t, int from, int to) { ApplyStyleBit(t, m_doc, m_area, from, to, bit, on); },
              [&](CharFormat& f) { f.Set(bit, on); }, StyleTags(bit));
  // Inserting tags leaves no state behind, so the button is raised again.
  if (IsCustom()) action->setChecked(false);
}

void TextDialog::Bold() { StyleBitCommand(StyleBold, Action("mBold")); }
void TextDialog::Italic() { StyleBitCommand(StyleItalic, Action("mItalic")); }
void TextDialog::Underline() { StyleBitCommand(StyleUnderline, Action("mUnderline")); }
void TextDialog::StrikeOut() { StyleBitCommand(StyleStrikeOut, Action("mStrikeout")); }

// Clicking an alignment that is already set would leave its button raised. The SelectionChanged at
// the end of SetContent reads the paragraph again and corrects the three buttons; the other two
// commands work the same way.
void TextDialog::AlignLeft() {
  if (IsCustom()) return InsertTagPair(AlignmentTags(text::AlignLeft));
  ParagraphCommand([](RichText& t, int from, int to) { SetAlignment(t, from, to, text::AlignLeft); });
}
void TextDialog::AlignCentre() {
  if (IsCustom()) return InsertTagPair(AlignmentTags(text::AlignCenter));
  ParagraphCommand([](RichText& t, int from, int to) { SetAlignment(t, from, to, text::AlignCenter); });
}
void TextDialog::AlignRight() {
  if (IsCustom()) return InsertTagPair(AlignmentTags(text::AlignRight));
  ParagraphCommand([](RichText& t, int from, int to) { SetAlignment(t, from, to, text::AlignRight); });
}

void TextDialog::Colour() {
  const core::Color current = platform::FromQtCharFormat(m_text->currentCharFormat()).TextColor;
  const auto chosen = m_hooks.pickColour(this, current);
  if (!chosen) return;
  // A copy, used by the two functions below. They capture by reference, which is sound because
  // CharCommand calls them before it returns.
  const core::Color c = *chosen;
  CharCommand([&](RichText& t, int from, int to) { ApplyColour(t, m_doc, m_area, from, to, c); },
              [&](CharFormat& f) { f.TextColor = c; }, ColourTags(c));
}

void TextDialog::Font() {
  FontRequest request;
  // A selection that cp1252 cannot hold gives an empty sample and does not stop the command.
  request.Sample = platform::ToCp1252(m_text->textCursor().selectedText()).value_or(std::string());
  request.Current = platform::FromQtCharFormat(m_text->currentCharFormat());
  // Takes the colour the editor is painted with at the moment, so the preview follows the backdrop
  // options.
  request.Background = core::RGB(static_cast<uint8_t>(m_text->palette().color(QPalette::Base).red()),
                                 static_cast<uint8_t>(m_text->palette().color(QPalette::Base).green()),
                                 static_cast<uint8_t>(m_text->palette().color(QPalette::Base).blue()));
  const auto chosen = m_hooks.pickFont(this, request);
  // An empty name is treated like a cancel, so text can never be given a font without a name.
  if (!chosen || chosen->Name.empty()) return;
  const FontApply font = *chosen;
  CharCommand([&](RichText& t, int from, int to) { ApplyFont(t, m_doc, m_area, from, to, font); },
              [&](CharFormat& f) {
                f = FontTypingFormat(f, font);
                // When just the typing format changes, ApplyFont is not called, so the name is
                // passed to the document's font list from here.
                m_doc.UsedFontIndex(font.Name, 0);
              },
              FontFaceTags(font.Name));
}

// Changes the face and asks to keep the other attributes, unlike Font, where the dialog decides.
// The name comes from the document's own list, so it is not passed to UsedFontIndex again.
void TextDialog::UsedFont(const std::string& name) {
  FontApply font;
  font.Name = name;
  font.KeepAttributes = true;
  CharCommand([&](RichText& t, int from, int to) { ApplyFont(t, m_doc, m_area, from, to, font); },
              [&](CharFormat& f) { f = FontTypingFormat(f, font); }, FontFaceTags(name));
}

void TextDialog::FillUsedFonts() {
  m_usedFonts->clear();
  for (const std::string& name : m_doc.UsedFonts()) {
    QAction* a = m_usedFonts->addAction(Q(name));
    // The name is captured by value, since the entry is used long after the loop variable has
    // gone.
    connect(a, &QAction::triggered, this, [this, name] { UsedFont(name); });
  }
}

// The row stands for a size in all three modes: a change of the range, a typing format or a pair
// of tags.
void TextDialog::SizeChosen(int row) {
  CharCommand([row](RichText& t, int from, int to) { ApplySizeRow(t, from, to, row); },
              [row](CharFormat& f) { f.PointSize = RowPointSize(row); }, SizeTags(row));
}

// The box follows the caret in rich text, so the menu item applies the size shown there to the
// selection.
void TextDialog::SizeMenu() { SizeChosen(m_size->currentIndex()); }

// Reads the state after the click, as StyleBitCommand does: a plain paragraph shows the button
// raised, the click presses it and the bullet is set.
void TextDialog::Bullet() {
  const bool on = Action("BulletAction")->isChecked();
  ParagraphCommand([on](RichText& t, int from, int to) { SetBullet(t, from, to, on); });
}

void TextDialog::Indent() {
  ParagraphCommand([](RichText& t, int from, int to) { ChangeIndent(t, from, to, 20); });
}

void TextDialog::Unindent() {
  ParagraphCommand([](RichText& t, int from, int to) { ChangeIndent(t, from, to, -20); });
}

void TextDialog::NumberingStyleChosen(int k) {
  if (!IsNumbered()) return;
  auto content = Content();
  if (!content) return;
  const Selection keep = ModelSelection();
  // A refusal is reported, but the content is written back either way. The refresh that follows
  // sets the box from the document again, so it does not keep showing a style that was not taken.
  if (const auto applied = ApplyNumberingStyle(*content, m_doc, m_area, keep.Start, k); !applied)
    m_prompter.Tell(applied.error().Message(), core::kAppTitle, core::MessageKind::Warning);
  SetContent(*content, keep);
}

// True means go on. Custom source and selections that touch no link pass without a question;
// otherwise the user decides.
bool TextDialog::ConfirmLinkClipboard(bool cut) {
  const Selection sel = ModelSelection();
  if (IsCustom() || !TouchesLink(m_doc, m_area, sel.Start, sel.End())) return true;
  return m_prompter.AskYesNo(cut ? kCutLinkQuestion : kCopyLinkQuestion, kLinkClipboardTitle, core::MessageKind::Warning) ==
         core::Answer::Yes;
}

void TextDialog::Cut() {
  if (!m_text->textCursor().hasSelection() || !ConfirmLinkClipboard(true)) return;
  m_text->cut();
  // Enabled directly, without waiting for the clipboard's signal.
  Action("mPaste")->setEnabled(true);
}

void TextDialog::Copy() {
  if (!m_text->textCursor().hasSelection() || !ConfirmLinkClipboard(false)) return;
  m_text->copy();
  Action("mPaste")->setEnabled(true);
}

void TextDialog::Paste() {
  // The key reaches this method without going through the action, so the disabled state has to be
  // checked here.
  if (!Action("mPaste")->isEnabled()) return;
  // Even a single pasted character must be treated as pasted text, or TextChanged would take a
  // growth of one for a key and leave its size as it came.
  m_singleKeystroke = false;
  m_text->paste();
}

void TextDialog::SelectAll() {
  m_text->selectAll();
  m_text->setFocus();
}

void TextDialog::SelectNone() {
  QTextCursor c = m_text->textCursor();
  c.clearSelection();
  m_text->setTextCursor(c);
  m_text->setFocus();
}

void TextDialog::Upper() {
  ParagraphCommand([](RichText& t, int from, int to) { ChangeCase(t, from, to, TextCase::Upper); });
}

void TextDialog::Lower() {
  ParagraphCommand([](RichText& t, int from, int to) { ChangeCase(t, from, to, TextCase::Lower); });
}

void TextDialog::Translate() {
  if (!IsCustom()) return;
  QTextCursor c = m_text->textCursor();
  // An empty selection, or one with a character outside cp1252, leaves the source untouched.
  const auto bytes = platform::ToCp1252(c.selectedText());
  if (!bytes || bytes->empty()) return;
  // Read before the insertion, which leaves a plain caret behind the new text. The replacement is
  // then selected by its own length: 1 character at 5 that becomes 6 is selected from 5 to 11.
  const int start = c.selectionStart();
  const QString replaced = Q(TranslateToEntities(*bytes, CharacterEntities()));
  c.insertText(replaced);
  c.setPosition(start);
  c.setPosition(start + static_cast<int>(replaced.size()), QTextCursor::KeepAnchor);
  m_text->setTextCursor(c);
}

void TextDialog::International() {
  if (!m_hooks.pickCharacters) return;
  // The selected text is offered as the starting value and is replaced by the choice.
  const std::string preset = platform::ToCp1252(m_text->textCursor().selectedText()).value_or(std::string());
  const auto chosen = m_hooks.pickCharacters(this, preset);
  if (!chosen) return;
  // Custom source gets the characters as HTML entities, while rich text takes them as they are.
  ReplaceSelection(IsCustom() ? CharacterEntities().Convert(*chosen) : *chosen);
}

void TextDialog::InsertImageMap() {
  if (!IsCustom()) return;
  // An empty answer means that nothing is inserted and the selection stays.
  const auto map = m_hooks.imageMap(this);
  if (map) ReplaceSelection(*map);
}

void TextDialog::InsertTime() {
  // Follows the user's locale, not a fixed pattern. A result that cp1252 cannot express is treated
  // as empty text, and the same holds for the date.
  ReplaceSelection(SpacedInsertion(platform::ToCp1252(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat)).value_or("")));
}
void TextDialog::InsertDate() {
  ReplaceSelection(SpacedInsertion(platform::ToCp1252(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)).value_or("")));
}
void TextDialog::InsertFileName() { ReplaceSelection(FileNameInsertion(m_doc.DocumentFileName())); }
void TextDialog::InsertEmail() { ReplaceSelection(SpacedInsertion(m_settings.MailTo())); }
void TextDialog::InsertAuthor() { ReplaceSelection(SpacedInsertion(m_settings.AuthorName())); }
void TextDialog::InsertCreatedUsing() { ReplaceSelection(CreatedUsingInsertion(AboutHint())); }

void TextDialog::Help() {
  if (m_hooks.help) m_hooks.help(IsCustom() ? 31 : 21);
}

// ---- import, export, print -------------------------------------------------------------------

void TextDialog::ImportText() {
  core::FileRequest request;
  request.title = "Import Text";
  request.filter = std::string(kEditorImportFilter);
  const auto path = m_prompter.ChooseOpenFile(request);
  if (path) ImportFile(*path);
}

// Keeps the text and the area's records apart from each other, since both are needed to return.
// The backup must succeed before anything is touched; without it an import that is declined or
// fails could not be undone.
void TextDialog::ImportFile(const std::string& path) {
  auto backup = Content();
  if (!backup) {
    m_prompter.Tell(backup.error().Message(), core::kAppTitle, core::MessageKind::Warning);
    return;
  }
  const Selection keep = ModelSelection();
  // Taken before DetachRecords, so it describes the area with its records still attached.
  const EditorSnapshot before = TakeSnapshot(m_doc, m_area);
  DetachRecords(m_doc, m_area);
  const auto restore = [&] {
    SetContent(*backup, keep);
    RestoreSnapshot(m_doc, m_area, before);
  };
  const bool taken = ImportIntoEditor(path);
  if (!taken) restore();
  m_lastLength = ModelLength();
}

// The import proper; false when the previous content and records must come back.
bool TextDialog::ImportIntoEditor(const std::string& path) {
  // Runs in stages: read the file, convert by kind, show a preview, ask, then take over. Until the
  // question is answered with yes, each way out returns false and ImportFile restores the old
  // state; custom source is taken over without preview or question.
  const ImportKind kind = ImportKindOf(path);
  const CharFormat defaults = AreaDefaultFormat(m_doc, m_settings.DefaultTextSize());
  RichText imported;
  if (kind == ImportKind::Word) {
    m_status->setText("Converting the document ...");
    // LibreOffice works while the event loop runs: the editor takes no input meanwhile.
    m_frame->setEnabled(false);
    // An empty range makes the bar show activity without a percentage, as the length of the
    // conversion is not known.
    m_progress->setRange(0, 0);
    m_progress->show();
    const auto rtf = platform::ConvertToRtf(path);
    m_progress->hide();
    m_frame->setEnabled(true);
    // A failed conversion is turned into a failed read, so that, an unreadable result and a blank
    // text share one message below.
    auto read = rtf ? ReadRtf(*rtf, defaults) : core::Result<RichText>(rtf.error());
    if (!read || core::Trim(read->Text()).empty()) {
      m_prompter.Tell(kWordImportFailed, core::kAppTitle, core::MessageKind::Warning);
      return false;
    }
    imported = std::move(read).value();
  } else {
    auto loaded = LoadImportFile(path, defaults);
    if (!loaded) {
      m_prompter.Tell(loaded.error().Message(), core::kAppTitle, core::MessageKind::Error);
      return false;
    }
    imported = std::move(loaded).value();
  }
  if (IsCustom()) {
    // The caret goes to the start, because the old position has no meaning in the new source.
    SetContent(CustomHtmlImport(imported), {0, 0});
    DropDetachedRecords(m_doc);
    return true;
  }
  // Declining the options does not stop the import; the text then goes on with the default format
  // it was loaded with.
  if (kind == ImportKind::Text)
    if (const auto styles = m_hooks.textImportOptions(this, defaults.FontName)) ApplyTextImportFormat(imported, *styles);
  std::optional<HtmlImport> html;
  if (kind == ImportKind::Html) {
    // Without options the file's source stays in place as ordinary text and html remains empty, so
    // the later steps treat it like a text import.
    if (const auto options = m_hooks.htmlOptions(this)) {
      m_status->setText("Parsing HTML ...");
      html = ImportHtml(imported.Text(), *options, CharacterEntities());
      imported = html->Text;
      if (html->BackColor) {
        const core::Color back = *html->BackColor;
        m_doc.ModifyArea(m_area, [&](core::area& a) { a.BackColor = back; }, core::ChangeColor);
        m_editBack->setChecked(true);
        // Called even though ticking the box may do it already: a box that was ticked before sends
        // no signal.
        ApplyBackground();
      }
    }
  }
  // The imported text is put into the editor before the question, so the user judges the real
  // appearance. OK, Cancel and the listed commands are out of reach until the preview ends.
  EnterPreview(true);
  SetContent(imported, {0, 0});
  const bool yes = m_prompter.AskYesNo(kImportQuestion, core::kAppTitle, core::MessageKind::Confirmation) == core::Answer::Yes;
  EnterPreview(false);
  if (!yes) return false;
  // The old records may go only now, since a no to the question would still have needed them.
  DropDetachedRecords(m_doc);
  if (html) {
    // Trouble with the links is reported, but the text is kept. Afterwards the text is read again
    // from html, the object that was handed to AddImportedLinks.
    if (const auto added = AddImportedLinks(*html, m_doc, m_area); !added)
      m_prompter.Tell(added.error().Message(), core::kAppTitle, core::MessageKind::Warning);
    imported = html->Text;
  } else {
    NormaliseSizes(imported);
  }
  // Written a second time because the text may have changed since the preview, through the links
  // or the sizes.
  SetContent(imported, {0, 0});
  const core::area& a = m_doc.Area(m_area);
  // The height the text takes at the area's width, which FitAreaToText then works from. The width
  // is at least 1, so the layout is never asked to work with zero.
  const int y = LastCharacterTop(imported, std::max(1, a.Width()), m_measurer);
  FitAreaToText(m_doc, m_area, y, m_text->viewport()->width(), m_prompter);
  return true;
}

void TextDialog::EnterPreview(bool on) {
  // Ok and Cancel test this flag too, because they can be reached by menu or key while their
  // buttons are hidden.
  m_inPreview = on;
  m_previewLabel->setVisible(on);
  m_ok->setVisible(!on);
  m_cancel->setVisible(!on);
  for (QAction* a : m_previewHidden) a->setVisible(!on);
  // Showing the list above also showed commands that still have no handler; they are hidden again
  // here.
  if (!on) HideLaterCommands();
}

void TextDialog::ExportText() {
  core::FileRequest request;
  request.title = "Export Text";
  request.filter = "Rich Text Format (RTF)|*.rtf|Text files|*.txt";
  request.defaultExt = ".RTF";
  const auto choice = m_prompter.ChooseSaveFileAndFilter(request);
  if (!choice) return;
  if (const auto written = ExportFile(choice->path, choice->filterIndex); !written)
    m_prompter.Tell(written.error().Message(), core::kAppTitle, core::MessageKind::Error);
}

// The filter index counts from 0 in the order of the dialog's list: 0 writes RTF and another value
// the bare text. Content that cannot be read is returned as an error before the file is touched.
core::Status TextDialog::ExportFile(const std::string& path, int filter) {
  auto content = Content();
  if (!content) return content.error();
  return core::WriteFileAtomic(path, filter == 0 ? WriteRtf(*content) : content->Text());
}

void TextDialog::Print() {
  // One printer object is made on first need and kept, so what was chosen in the printer setup
  // still holds at the next print.
  if (!m_printer) m_printer = std::make_unique<QPrinter>();
  if (!m_hooks.askPrint(this, *m_printer)) return;
  PrintTo(*m_printer);
}

void TextDialog::PrinterSetup() {
  if (!m_printer) m_printer = std::make_unique<QPrinter>();
  m_hooks.printerSetup(this, *m_printer);
}

void TextDialog::PrintTo(QPrinter& printer) {
  // The caption comes from the hook if there is one, otherwise from the page's title.
  const std::string caption = m_hooks.designCaption ? m_hooks.designCaption() : m_doc.Page().Title;
  printer.setDocName(Q(PrintTitle(caption, m_doc.DocumentFileName())));
  m_text->document()->print(&printer);
}

// ---- fit ---------------------------------------------------------------------------------------

void TextDialog::MeasureFit() {
  // Called by the timer, so the state may have changed since it was started. Custom source has no
  // fit to show and clears the field.
  if (m_area < 1 || m_area > m_doc.AreaCount() || IsCustom()) {
    m_fit->clear();
    return;
  }
  const auto content = Content();
  if (!content) return;
  // Measures the text as it stands in the editor, not the stored area, so the field answers to
  // unsaved typing. A count of 2 shows red, 0 green.
  const int cut = generate::CutLineCountOf(m_doc, m_area, *content, m_measurer);
  m_fit->setText(Q(text::FitText(cut)));
  m_fit->setStyleSheet(cut > 0 ? "QLabel { color: red; }" : "QLabel { color: green; }");
}

// ---- OK and Cancel -----------------------------------------------------------------------------

void TextDialog::Ok() {
  if (m_inPreview || m_area == 0) return;
  auto content = Content();
  // Nothing has been written yet at this point, so a refused character leaves the editor open with
  // the text intact for correction.
  if (!content) {
    m_prompter.Tell(content.error().Message(), core::kAppTitle, core::MessageKind::Warning);
    return;
  }
  if (!m_transparent->isChecked() && m_hooks.card) m_hooks.card(14);
  m_guard = true;
  CommitEditor(m_doc, m_area, {std::move(content).value(), m_transparent->isChecked(), m_clip->isChecked()});
  m_guard = false;
  // Tells Edit to keep the document as committed. Any other value would make it restore the
  // snapshot over the new content.
  m_modalResult = -1;
  // Lets closeEvent pass the close on instead of starting another Cancel.
  m_closing = true;
  QDialog::accept();
}

void TextDialog::Cancel() {
  if (m_inPreview || !m_cancel->isEnabled()) return;
  // An untouched text closes without a question, and any answer but yes returns to the editor.
  if (m_text->document()->isModified() &&
      m_prompter.AskYesNo(kCancelQuestion, core::kAppTitle, core::MessageKind::Warning) != core::Answer::Yes)
    return;
  m_modalResult = 1;
  m_closing = true;
  // Calls the base class by name: this class's own reject leads back to Cancel and would never
  // end.
  QDialog::reject();
}

// Routes the dialog's standard way of rejecting through the question about unsaved changes.
void TextDialog::reject() { Cancel(); }

void TextDialog::closeEvent(QCloseEvent* event) {
  if (m_closing) return QDialog::closeEvent(event);
  // The close is refused first, and Cancel then closes the dialog itself if the user agrees. If
  // not, the window simply stays.
  event->ignore();
  Cancel();
}

// ---- keys ------------------------------------------------------------------------------------

bool TextDialog::eventFilter(QObject* watched, QEvent* event) {
  // Returning true ends the event here and false lets the control handle it. The label is checked
  // first, then drops and mouse presses on the viewport, and last the keys of the text itself.
  if (watched == m_insert && event->type() == QEvent::MouseButtonPress) {
    m_text->setOverwriteMode(!m_text->overwriteMode());
    m_insert->setStyleSheet(m_text->overwriteMode() ? "QLabel { color: grey; }" : "QLabel { color: red; }");
    return true;
  }
  if (watched == m_text->viewport() && event->type() == QEvent::Drop) {
    // Files and other objects dropped on the text are refused; text dragged inside it moves.
    auto* drop = static_cast<QDropEvent*>(event);
    if (drop->mimeData()->hasUrls()) {
      QApplication::beep();
      drop->ignore();
      return true;
    }
  }
  if (watched == m_text->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A right press with nothing selected places the caret first, so the context menu
    // applies there.
    if (mouse->button() == Qt::RightButton && !m_text->textCursor().hasSelection())
      m_text->setTextCursor(m_text->cursorForPosition(mouse->position().toPoint()));
    return false;
  }
  if (watched != m_text || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const bool ctrl = key->modifiers() & Qt::ControlModifier;
  const bool shift = key->modifiers() & Qt::ShiftModifier;
  // Branches count as having dealt with the key unless they say otherwise; a key left unconsumed
  // goes on to the text edit.
  bool consumed = true;
  if (key->key() == Qt::Key_CapsLock) {
    static bool capsOn = false;
    capsOn = !capsOn;
    m_caps->setStyleSheet(capsOn ? "QLabel { color: red; }" : "QLabel { color: grey; }");
    consumed = false;
  } else if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
    m_insert->setStyleSheet(m_text->overwriteMode() ? "QLabel { color: red; }" : "QLabel { color: grey; }");
    consumed = false;
  } else if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && IsCustom() && (shift || ctrl)) {
    // This case has to stand before the next one, which also matches Shift with Enter. Custom
    // source gets the tag for the key combination, and rich text a new paragraph.
    m_text->textCursor().insertText(Q(EnterTag(shift, ctrl)));
  } else if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && shift) {
    // ModelPos and ModelLength count breaks by blocks; a soft break inside a block would be missed
    // by that count.
    m_text->textCursor().insertBlock();  // a line break is always a paragraph break here
  } else if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
    if (IsCustom()) {
      QTextCursor c = m_text->textCursor();
      // The selection is dropped first, so the tab goes in at the caret and does not replace the
      // selected source.
      c.clearSelection();
      c.insertText("\t");
      m_text->setTextCursor(c);
    } else {
      // Uses trigger so that the action flips its state first, as StyleBitCommand expects.
      Action("mItalic")->trigger();
    }
  } else if (key->matches(QKeySequence::Copy)) {
    // Sent through this class's methods and not left to the text edit, so the question about links
    // is asked for the keys as well as for the menu.
    Copy();
  } else if (key->matches(QKeySequence::Cut)) {
    Cut();
  } else if (key->matches(QKeySequence::Paste)) {
    Paste();
  } else if (key->key() == Qt::Key_Escape) {
    Cancel();
  } else {
    consumed = false;
  }
  // Noted before the text edit handles the key, so that TextChanged can tell typing from other
  // insertions. A letter sets it; an arrow key, which has no text, or a key dealt with above
  // clears it.
  m_singleKeystroke = !consumed && !key->text().isEmpty();
  return consumed;
}

}  // namespace corvina::text::ui

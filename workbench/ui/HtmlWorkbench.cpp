/*
 * Runs the HTML editing dialog: it loads page text, colours the tags, puts tags or fragments into
 * it, and saves, prints or previews it. Loaded text goes through SetText, which recolours it and
 * restarts the change tracking. m_reference holds the text to compare with and to revert to;
 * TextChanged derives the Save and Revert state from it. Format commands get a permitted range
 * from CommandRange and hand it to PutTags, while insert commands test the caret first and then
 * call InsertFragment. m_busy silences the text and status handlers while SetText works.
 */
#include "workbench/ui/HtmlWorkbench.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/Strings.h"
#include "design/ui/ObjectDialogs.h"
#include "generate/PageOptions.h"
#include "platform/Cp1252.h"
#include "platform/QtColors.h"
#include "text/EntityTable.h"
#include "text/Rtf.h"
#include "text/ui/TableDialog.h"
#include "util/ui/ColorSelector.h"
#include "util/ui/FontDialog.h"
#include "workbench/Fragments.h"
#include "workbench/ui/ColorMemo.h"
#include "workbench/ui/TagColourer.h"

namespace corvina::workbench::ui {
namespace {

// How far the caret's tag test looks ahead for a "<" or ">"; a longer stretch of plain text
// counts as text.
constexpr int kLookAhead = 65536;
// From this many characters on, a whole colouring shows its progress.
constexpr int kProgressFrom = 65536;
// showEvent reads the toolbar layout under this key and StoreToolbars writes it, so a changed key
// loses the layouts already saved.
constexpr std::string_view kToolbarKey = "HTMLWorkbench";

// A Latin-1 character becomes one byte, so an offset into the result is also an offset into the
// QString. CommandRange counts on that.
std::string Latin1(const QString& text) { return text.toLatin1().toStdString(); }

// Compares the part from the last dot on, ignoring case: "Page.RTF" counts, a path without a dot
// does not. The cast to unsigned char is needed because tolower is undefined for negative values.
bool IsRtf(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".rtf";
}

// File text as the editor holds it: one line feed per line.
QString EditorText(std::string_view cp1252) {
  QString text = platform::FromCp1252(cp1252);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

}  // namespace

// The order matters: the memo comes before the colourer and the change tracker that watch its
// document, and the frame before BuildCommands, which hangs toolbars on it.
THTMLWin::THTMLWin(WorkbenchServices services, QWidget* parent) : QDialog(parent), m_s(std::move(services)) {
  setObjectName("THTMLWin");
  setWindowTitle(QString::fromLatin1(CaptionFor(false)));
  resize(760, 560);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);

  m_memo = new ColorMemo(this);
  m_memo->setObjectName("theHTML");
  QFont font(QStringLiteral("Courier New"), 9);
  font.setStyleHint(QFont::Monospace);
  m_memo->setFont(font);
  QPalette palette = m_memo->palette();
  palette.setColor(QPalette::Base, QColor(224, 224, 224));
  palette.setColor(QPalette::Text, Qt::black);  // uncoloured text
  m_memo->setPalette(palette);
  m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_memo->setTabChangesFocus(false);
  m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Lets eventFilter see key presses before the memo handles them.
  m_memo->installEventFilter(this);
  m_colourer = new TagColourer(m_memo->document(), platform::ToQColor(kTagColour), platform::ToQColor(kTextColour), this);
  m_changes.Reset(0);
  // Qt emits contentsChange before textChanged, so the tracker already knows the edit when
  // TextChanged asks it. characterCount includes the closing paragraph separator, hence the - 1.
  // If the reported counts do not add up to the real length, the tracker is given that length
  // afresh through Forget.
  connect(m_memo->document(), &QTextDocument::contentsChange, this, [this](int pos, int removed, int added) {
    m_changes.Edited(static_cast<size_t>(pos), static_cast<size_t>(removed), static_cast<size_t>(added));
    const auto length = static_cast<size_t>(m_memo->document()->characterCount() - 1);
    if (m_changes.Length() != length) m_changes.Forget(length);
  });

  m_frame = new QMainWindow(this);
  m_frame->setWindowFlags(Qt::Widget);  // a main window is its own window unless told otherwise
  m_frame->setObjectName("WBFrame");
  BuildCommands();
  // The long Format toolbar gets a row of its own below the others.
  if (auto* format = m_frame->findChild<QToolBar*>("WBFormatBar")) {
    // The bar got its name in ToolbarFor: "Forma&t" without the ampersand gives WBFormatBar.
    // Adding a bar the window already has moves it to the end of the area, so the break before it
    // leaves it alone in its row.
    m_frame->addToolBar(Qt::TopToolBarArea, format);
    m_frame->insertToolBarBreak(format);
  }

  auto* options = new QHBoxLayout;
  m_xlat = new QCheckBox(QStringLiteral("Char. Translation"), this);
  m_xlat->setObjectName("Xlat");
  m_xlat->setToolTip(QStringLiteral("Select for on-the-fly International Character Translation."));
  m_wrap = new QCheckBox(QStringLiteral("Word-wrap"), this);
  m_wrap->setObjectName("Wrap");
  m_wrap->setToolTip(QStringLiteral("Check to enable word wrap for HTML editor"));
  m_noCheck = new QCheckBox(QStringLiteral("Disable <TAG> overlap-checking"), this);
  m_noCheck->setObjectName("noCheck");
  m_noCheck->setToolTip(QStringLiteral("Check to disable tag overlap/cross/nesting  checking "));
  for (QCheckBox* box : {m_xlat, m_wrap, m_noCheck}) {
    // Without focus of their own, the boxes can be clicked while the keyboard stays with the memo.
    box->setFocusPolicy(Qt::NoFocus);
    options->addWidget(box);
  }
  options->addStretch();
  auto* central = new QWidget(m_frame);
  auto* centralLayout = new QVBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  centralLayout->addLayout(options);
  centralLayout->addWidget(m_memo, 1);
  m_frame->setCentralWidget(central);
  layout->addWidget(m_frame, 1);

  m_panel = new QWidget(this);
  m_panel->setObjectName("colorPanel");
  auto* panelLayout = new QHBoxLayout(m_panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  m_progress = new QProgressBar(m_panel);
  m_progress->setObjectName("colorPct");
  m_progress->setRange(0, 100);
  panelLayout->addWidget(m_progress);
  m_panel->hide();
  layout->addWidget(m_panel);
  m_status = new QLabel(this);
  m_status->setObjectName("WBStat");
  layout->addWidget(m_status);

  connect(m_wrap, &QCheckBox::toggled, this, [this](bool on) {
    m_memo->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  });
  connect(m_memo, &QPlainTextEdit::textChanged, this, &THTMLWin::TextChanged);
  connect(m_memo, &QPlainTextEdit::cursorPositionChanged, this, &THTMLWin::UpdateStatus);
  connect(m_memo, &QPlainTextEdit::selectionChanged, this, &THTMLWin::UpdateStatus);
  // Sets the caption and the first state of Save and Revert. It has to follow BuildCommands,
  // because it looks both up in m_commands.
  TextChanged();
}

THTMLWin::~THTMLWin() = default;

// Makes a bar for the first command that needs it and reuses it from m_toolbars afterwards; H1 in
// the Heading submenu thus lands on the Format bar. QMainWindow saves and restores bars by object
// name, and that name comes from the menu title, so a renamed menu loses its stored place.
QToolBar* THTMLWin::ToolbarFor(QMenu* menu) {
  // A command's button goes on the toolbar of its menu on the menu bar.
  while (auto* parent = qobject_cast<QMenu*>(menu->parentWidget())) menu = parent;
  if (auto it = m_toolbars.find(menu); it != m_toolbars.end()) return it->second;
  QString title = menu->title();
  title.remove(u'&');
  auto* tools = new QToolBar(title, m_frame);
  tools->setObjectName(QStringLiteral("WB%1Bar").arg(title));
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  m_frame->addToolBar(Qt::TopToolBarArea, tools);
  m_toolbars[menu] = tools;
  return tools;
}

void THTMLWin::BuildCommands() {
  auto* bar = new QMenuBar(this);
  layout()->setMenuBar(bar);
  // Creates one command and files it under its name, which is the key for Command and for the
  // lookups in TextChanged. An empty button text, as for Exit, keeps the command off the toolbar.
  auto add = [&](QMenu* menu, const std::string& name, const QString& caption, const QString& button,
                 const QString& hint, auto handler) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromStdString(name));
    action->setToolTip(hint.isEmpty() ? button : hint);
    action->setIconText(button);
    connect(action, &QAction::triggered, this, handler);
    menu->addAction(action);
    if (!button.isEmpty()) ToolbarFor(menu)->addAction(action);
    m_commands[name] = action;
    return action;
  };
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  add(file, "Open", QStringLiteral("&Open"), QStringLiteral("Open..."), {}, [this] { Open(); });
  add(file, "Save", QStringLiteral("&Save"), QStringLiteral("Save"), {}, [this] { Save(); });
  add(file, "SaveAs", QStringLiteral("Save &As..."), QStringLiteral("Save As..."), {}, [this] { SaveAs(); });
  add(file, "Revert", QStringLiteral("&Revert"), QStringLiteral("Revert"), {}, [this] { Revert(); });
  add(file, "Print", QStringLiteral("&Print"), QStringLiteral("Print"), {}, [this] {
    QPrintDialog dialog(&Printer(), this);
    if (dialog.exec() == QDialog::Accepted) Print(Printer());
  });
  add(file, "PrintSetup", QStringLiteral("&Printer Se&tup..."), QStringLiteral("Print Setup"), {}, [this] { PrinterSetup(); });
  add(file, "Exit", QStringLiteral("E&xit"), {}, {}, [this] { close(); });

  QMenu* format = bar->addMenu(QStringLiteral("Forma&t"));
  QMenu* heading = format->addMenu(QStringLiteral("Heading"));
  for (int level = 1; level <= 6; ++level) {
    const QString h = QStringLiteral("H%1").arg(level);
    // Counts up from H1, so level 3 becomes H1 + 2. The six heading values must stay consecutive
    // in Format.
    const auto f = static_cast<Format>(static_cast<int>(Format::H1) + level - 1);
    add(heading, h.toStdString(), h, h, {}, [this, f] { Wrap(f); });
  }
  QMenu* style = format->addMenu(QStringLiteral("Style"));
  const std::pair<const char*, Format> styles[] = {
      {"Bold", Format::Bold}, {"Italic", Format::Italic}, {"Underline", Format::Underline}, {"Strikeout", Format::Strikeout}};
  // The format is copied into each handler, because the handlers outlive this local array.
  for (const auto& [name, f] : styles)
    add(style, name, QString::fromLatin1(name), QString::fromLatin1(name), {}, [this, f = f] { Wrap(f); });
  add(format, "Color", QStringLiteral("Color"), QStringLiteral("Select Color"), {}, [this] { WrapInColour(); });
  add(format, "Font", QStringLiteral("Font"), QStringLiteral("Select Font"), {}, [this] { WrapInFace(); });
  QMenu* justify = format->addMenu(QStringLiteral("Justification"));
  add(justify, "Left", QStringLiteral("Left"), QStringLiteral("Left Justify"), {}, [this] { Wrap(Format::Left); });
  add(justify, "Center", QStringLiteral("Center"), QStringLiteral("Center Text"), {}, [this] { Wrap(Format::Center); });
  add(justify, "Right", QStringLiteral("Right"), QStringLiteral("Right Justify"), {}, [this] { Wrap(Format::Right); });

  QMenu* insert = bar->addMenu(QStringLiteral("&Insert"));
  QAction* map = add(insert, "ImageMap", QStringLiteral("Image-map"), QStringLiteral("Image-map"),
                     QStringLiteral("Insert Image-Map (only in Custom HTML Area)"), [this] { InsertImageMap(); });
  // The command stays visible but disabled when the host supplies no image-map service. Preview
  // below is treated the same way.
  map->setEnabled(static_cast<bool>(m_s.imageMap));
  add(insert, "Table", QStringLiteral("Table"), QStringLiteral("Table"), QStringLiteral("Insert Table (only in Custom HTML Area)"),
      [this] { InsertTable(); });
  add(insert, "Applet", QStringLiteral("Java Applet"), QStringLiteral("Java Applet"),
      QStringLiteral("Insert Java Applet (only in Custom HTML Area)"), [this] { InsertApplet(); });
  add(insert, "HRule", QStringLiteral("Horiz. Rule"), QStringLiteral("Horiz. Rule"), QStringLiteral("Insert Horizontal Rule"),
      [this] { InsertRule(); });
  add(insert, "Link", QStringLiteral("Link..."), QStringLiteral("Link"), QStringLiteral("Put a link on the text"),
      [this] { InsertLink(); });

  QMenu* html = bar->addMenu(QStringLiteral("&HTML"));
  add(html, "Colorize", QStringLiteral("&Colorize"), QStringLiteral("Colorize..."), {}, [this] { Colorize(); });
  QAction* preview = add(html, "Preview", QStringLiteral("&Preview"), QStringLiteral("Preview"), {}, [this] { PreviewPage(); });
  preview->setShortcut(QKeySequence(Qt::Key_F9));
  preview->setEnabled(static_cast<bool>(m_s.preview));
}

// Gives null for an unknown name, so callers must test the result.
QAction* THTMLWin::Command(const std::string& name) const {
  const auto it = m_commands.find(name);
  return it == m_commands.end() ? nullptr : it->second;
}

QString THTMLWin::StatusText() const { return m_status->text(); }

bool THTMLWin::Modified() const { return m_modified; }

// Created on first use and then kept, so choices made in the page setup dialog still hold when the
// print dialog opens.
QPrinter& THTMLWin::Printer() {
  if (!m_printer) m_printer = std::make_unique<QPrinter>();
  return *m_printer;
}

// Replaces the whole text. The colourer is suspended during the replacement because ColourAll does
// the full pass afterwards. TextChanged and UpdateStatus return at once while m_busy is set, so
// both are called by hand at the end.
void THTMLWin::SetText(const QString& text) {
  m_busy = true;
  m_colourer->SetSuspended(true);
  m_memo->setPlainText(text);
  m_colourer->SetSuspended(false);
  m_changes.Forget(static_cast<size_t>(m_memo->document()->characterCount() - 1));
  // Text equal to the reference starts with no recorded changes. Callers loading a new file must
  // therefore set m_reference before they call SetText.
  if (text == m_reference) m_changes.Reset(static_cast<size_t>(text.size()));
  ColourAll();
  m_busy = false;
  TextChanged();
  UpdateStatus();
}

void THTMLWin::ShowProgress(QElapsedTimer& since) {
  // The bar is painted at once (no events run meanwhile), but not more often than the eye needs.
  if (since.elapsed() < 40) return;
  m_panel->repaint();
  since.restart();
}

// Colours the whole document, with a progress bar and wait cursor from kProgressFrom characters
// on. Override cursors form a stack in Qt, so each one set here needs its restore, also when
// Colorize has already set one.
void THTMLWin::ColourAll() {
  const bool large = m_memo->document()->characterCount() >= kProgressFrom;
  if (large) {
    m_panel->show();
    m_progress->setValue(0);
    m_panel->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  // Keeps the memo from repainting while its blocks are recoloured. The progress panel is a
  // separate widget and can still paint.
  m_memo->setUpdatesEnabled(false);
  QElapsedTimer shown;
  shown.start();
  m_colourer->ColourAll([&](int percent) {
    // Skips repeated percentages, so the bar is touched only when its value changes.
    if (!large || percent == m_progress->value()) return;
    m_progress->setValue(percent);
    ShowProgress(shown);
  });
  m_memo->setUpdatesEnabled(true);
  if (large) {
    QApplication::restoreOverrideCursor();
    m_panel->hide();
  }
}

// Loads a file as it stands, without the conversions OpenFile makes. If reading fails, the name,
// the reference and the text are left alone.
core::Status THTMLWin::EditFile(const std::string& path) {
  auto content = core::ReadFile(path);
  if (!content) return content.error();
  m_fileName = path;
  m_reference = EditorText(*content);
  SetText(m_reference);
  return core::Status();
}

// Loads a file as a page: RTF is reduced to its text, anything IsHtmlFile does not accept is
// turned into HTML, and the result gets its envelope. The members holding the document change only
// after reading and RTF parsing have succeeded. The converted text becomes the reference, so the
// conversion itself does not count as an edit.
core::Status THTMLWin::OpenFile(const std::string& path) {
  auto content = core::ReadFile(path);
  if (!content) return content.error();
  std::string text = std::move(*content);
  if (IsRtf(path)) {
    auto rich = text::ReadRtf(text);
    if (!rich) return rich.error();
    text = rich->Text();
  }
  if (!IsHtmlFile(path)) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool large = text.size() >= static_cast<size_t>(kProgressFrom);
    if (large) {
      m_panel->show();
      m_progress->setValue(0);
    }
    // The size is taken before text is replaced, and is at least 1 so that the division below
    // cannot be by zero. With 131072 characters, 32768 done shows as 25 percent.
    const size_t total = std::max<size_t>(text.size(), 1);
    QElapsedTimer shown;
    shown.start();
    text = PlainTextToHtml(m_s.entities, text, [&](size_t done) {
      if (!large) return;
      m_progress->setValue(static_cast<int>(done * 100 / total));
      ShowProgress(shown);
    });
    m_panel->hide();
    QApplication::restoreOverrideCursor();
  }
  m_fileName = path;
  m_reference = EditorText(WithEnvelope(std::move(text)));
  SetText(m_reference);
  m_memo->moveCursor(QTextCursor::Start);
  return core::Status();
}

// Restores the bars from the base64 text StoreToolbars wrote; with nothing stored, the built-in
// arrangement stays. This runs at each show, so the caret also returns to the start each time.
void THTMLWin::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const std::string toolbars = m_s.dialogs.settings.ToolbarState(kToolbarKey);
  if (!toolbars.empty()) m_frame->restoreState(QByteArray::fromBase64(QByteArray::fromStdString(toolbars)));
  if (m_s.dialogs.settings.FancyHTML()) m_wrap->setChecked(false);
  m_memo->moveCursor(QTextCursor::Start);
  m_memo->setFocus();
  UpdateStatus();
}

void THTMLWin::TextChanged() {
  if (m_busy) return;
  const QTextDocument* doc = m_memo->document();
  // The modified state comes from comparing characters with m_reference, not from the document's
  // own flag. The document stores a line end as a paragraph separator where the reference has a
  // line feed, so these two must count as equal.
  m_modified = m_changes.Differs(static_cast<size_t>(m_reference.size()), [&](size_t i, size_t j) {
    const QChar c = doc->characterAt(static_cast<int>(i));
    const QChar r = m_reference[static_cast<qsizetype>(j)];
    return c == r || (r == u'\n' && c == QChar::ParagraphSeparator);
  });
  const bool modified = m_modified;
  m_commands.at("Save")->setEnabled(modified);
  m_commands.at("Revert")->setEnabled(modified);
  setWindowTitle(QString::fromLatin1(CaptionFor(modified)));
}

QString THTMLWin::Stretch(int from) const {
  // The characters from `from` up to and including the first "<" or ">".
  const QTextDocument* doc = m_memo->document();
  // Stops before the closing paragraph separator: with a characterCount of 501 and from at 100,
  // the end is 500. At the end of the text the result is empty.
  const int end = std::min(doc->characterCount() - 1, from + kLookAhead);
  QString out;
  for (int i = from; i < end; ++i) {
    const QChar c = doc->characterAt(i);
    out += c;
    if (c == u'<' || c == u'>') break;
  }
  return out;
}

void THTMLWin::UpdateStatus() {
  if (m_busy) return;
  const QTextCursor cursor = m_memo->textCursor();
  const size_t selected = static_cast<size_t>(cursor.selectionEnd() - cursor.selectionStart());
  const size_t total = static_cast<size_t>(m_memo->document()->characterCount() - 1);
  // Asks the colourer for the mark it holds at the caret instead of scanning the text, so the
  // answer is as current as the colouring.
  const bool inTag = m_colourer->MarkAt(cursor.position()) == Mark::Tag;
  m_status->setText(QString::fromLatin1(StatusFor(total, selected, inTag)));
}

// Returning true swallows the key; returning false lets the memo handle it as usual. Enter is
// replaced only when EnterInsertion has text for that mix of Shift and Ctrl.
bool THTMLWin::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_memo || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    const auto insertion = EnterInsertion(key->modifiers() & Qt::ShiftModifier, key->modifiers() & Qt::ControlModifier);
    if (!insertion) return false;
    m_memo->textCursor().insertText(QString::fromLatin1(*insertion));  // no translation: it is ASCII
    return true;
  }
  if (m_xlat->isChecked() && key->text().size() == 1 && !(key->modifiers() & Qt::ControlModifier))
    return TranslateTyped(key->text());
  return false;
}

// Tests the typed character together with the text that will follow it, up to the next angle
// bracket, since the translation may depend on that context. False means nothing was inserted, and
// the filter then lets the memo type the character itself.
bool THTMLWin::TranslateTyped(const QString& typed) {
  const auto code = platform::ToCp1252(typed);
  if (!code || code->size() != 1) return false;
  QTextCursor cursor = m_memo->textCursor();
  // The character lands where the selection starts; what follows it is what follows the selection.
  const std::string context = *code + Latin1(Stretch(cursor.selectionEnd()));
  const auto entity = TypedTranslation(m_s.entities, context, 0);
  if (!entity) return false;
  // Inserting through the cursor also replaces a selection, just as ordinary typing would.
  cursor.insertText(platform::FromCp1252(*entity));
  m_memo->setTextCursor(cursor);
  return true;
}

// The caller gets in base the document position of the first character returned, and needs it to
// convert offsets both ways.
QString THTMLWin::TextWindow(int from, int to, int& base) const {
  // Whole lines around [from, to), reaching back to a line with a ">" before `from` and on to
  // a line with a "<" from `to` on: all the tag rules need to see.
  const QTextDocument* doc = m_memo->document();
  QTextBlock first = doc->findBlock(from);
  // The first test sees only the part of the line before from; earlier lines are tested whole.
  // Without a ">" the window reaches back to the first line of the document.
  for (QString head = first.text().left(from - first.position()); !head.contains(u'>') && first.previous().isValid();
       head = first.text()) first = first.previous();
  QTextBlock last = doc->findBlock(to);
  for (QString tail = last.text().mid(to - last.position()); !tail.contains(u'<') && last.next().isValid(); tail = last.text())
    last = last.next();
  base = first.position();
  // QTextCursor takes only a non-const document. The cursor here selects and reads, so the
  // document is not changed.
  QTextCursor span(const_cast<QTextDocument*>(doc));
  span.setPosition(base);
  // The - 1 leaves out the separator that ends the last line. The separators inside the span are
  // then swapped one for one, so offsets stay valid.
  span.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
  QString text = span.selectedText();
  text.replace(QChar::ParagraphSeparator, u'\n');
  return text;
}

// Gives the range a command may wrap, in document positions, or none after showing the overlap
// card; callers need no message of their own. With a window starting at 80, a selection from 110
// to 115 is tested as 30 to 35, and 80 is added back to the result.
std::optional<Range> THTMLWin::CommandRange() {
  const QTextCursor cursor = m_memo->textCursor();
  int base = 0;
  const std::string text = Latin1(TextWindow(cursor.selectionStart(), cursor.selectionEnd(), base));
  const auto offset = static_cast<size_t>(base);
  auto range = WrapRange(text, static_cast<size_t>(cursor.selectionStart()) - offset,
                         static_cast<size_t>(cursor.selectionEnd()) - offset, !m_noCheck->isChecked());
  if (!range) {
    m_s.dialogs.Card(kOverlapCard);
    return range;
  }
  return Range{range->Begin + offset, range->End + offset};
}

// Inserts the closing tag first, because the opening tag would move the end: for a range of 10 to
// 15, a three-character opening tag would push it to 18. The edit block makes both insertions one
// undo step. The caret goes to the position the caller noted beforehand.
void THTMLWin::PutTags(Range range, const TagPair& tags, int caret) {
  QTextCursor cursor(m_memo->document());
  cursor.beginEditBlock();
  cursor.setPosition(static_cast<int>(range.End));
  cursor.insertText(platform::FromCp1252(tags.Close));
  cursor.setPosition(static_cast<int>(range.Begin));
  cursor.insertText(platform::FromCp1252(tags.Open));
  cursor.endEditBlock();
  cursor.setPosition(caret);
  m_memo->setTextCursor(cursor);
}

void THTMLWin::Wrap(Format format) {
  const int caret = m_memo->textCursor().selectionStart();
  if (const auto range = CommandRange()) PutTags(*range, TagsFor(format), caret);
}

// The range is settled before the picker opens, so a refused selection costs the user no choice of
// colour. Cancelling the picker leaves the text as it was.
void THTMLWin::WrapInColour() {
  const int caret = m_memo->textCursor().selectionStart();
  const auto range = CommandRange();
  if (!range) return;
  const core::Color start = kTextColour;
  const auto chosen = m_s.dialogs.pickColour
                          ? m_s.dialogs.pickColour(this, start)
                          : util::ui::PickColour(this, start, util::ui::DocumentColourContext(m_s.dialogs.doc, &m_s.dialogs.settings));
  if (chosen) PutTags(*range, ColorTags(*chosen), caret);
}

void THTMLWin::WrapInFace() {
  const int caret = m_memo->textCursor().selectionStart();
  const auto range = CommandRange();
  if (!range) return;
  std::optional<std::string> face;
  // A font service from the host takes the place of the built-in dialog. Either way only the face
  // name is used.
  if (m_s.dialogs.selectFont) {
    if (auto pick = m_s.dialogs.selectFont(this, "AaBbYyZz", {}, 0, 0xFFFFFF)) face = pick->Face;
  } else {
    util::FontChoice font;
    font.sample = "AaBbYyZz";
    if (auto chosen = util::ui::SelectFont(this, font)) face = chosen->face;
  }
  if (face) PutTags(*range, FaceTags(*face), caret);
}

void THTMLWin::InsertFragment(const std::string& fragment) {
  // Blanks keep the fragment apart from the words on either side.
  QTextCursor cursor = m_memo->textCursor();
  cursor.insertText(QStringLiteral(" ") + platform::FromCp1252(fragment) + QStringLiteral(" "));
  // Steps back over the trailing blank, so the caret ends right behind the fragment.
  cursor.movePosition(QTextCursor::PreviousCharacter);
  m_memo->setTextCursor(cursor);
}

// The selection is dropped before the test, so the overlap rules look at the caret alone and the
// fragment replaces no text.
void THTMLWin::InsertApplet() {
  QTextCursor cursor = m_memo->textCursor();
  cursor.clearSelection();
  m_memo->setTextCursor(cursor);
  if (!CommandRange()) return;
  if (auto values = design::ui::RunAppletDialog(this, {}, m_s.dialogs)) InsertFragment(AppletElement(*values));
}

// A fragment goes in at the caret, and only where a tag may stand.
bool THTMLWin::CaretTakesFragment() {
  // clearSelection moves the anchor to the caret, so CommandRange tests a single point. It shows
  // the card itself on refusal, and callers simply return.
  QTextCursor cursor = m_memo->textCursor();
  cursor.clearSelection();
  m_memo->setTextCursor(cursor);
  return CommandRange().has_value();
}

void THTMLWin::InsertImageMap() {
  if (!m_s.imageMap || !CaretTakesFragment()) return;
  if (auto map = m_s.imageMap(this)) InsertFragment(core::ReplaceAll(*map, "\r\n", "\n"));
}

void THTMLWin::InsertTable() {
  if (!CaretTakesFragment()) return;
  // Built on first use and run again for later tables. The window is its parent and deletes it.
  if (!m_table) m_table = new text::ui::TableDialog(m_s.dialogs.prompter, text::ui::TableDialogHooks{m_s.dialogs.pickColour}, this);
  const int result = m_table->Run();
  // Result 1 ends the command without inserting; other results are passed on to TableText.
  if (result == 1) return;
  // The editor holds one line feed per line, whatever the page's line break.
  InsertFragment(core::ReplaceAll(m_table->TableText(result, generate::LineBreakOf(m_s.dialogs.settings)), "\r\n", "\n"));
}

void THTMLWin::InsertRule() {
  if (!CaretTakesFragment()) return;
  // The canvas is as wide as the page: its 100 %.
  const int32_t canvas = m_s.dialogs.canvasWidth = m_s.dialogs.doc.Page().PageWidth;
  // The same canvas width feeds the starting values, the dialog services and RuleInsertion, so a
  // percentage means the same in all three.
  const auto values = design::ui::RunRuleInsertDialog(this, design::RuleInsertValues(canvas), m_s.dialogs);
  if (!values) return;
  const auto tag = design::RuleInsertion(*values, canvas);
  // Values that RuleInsertion refuses are reported and nothing is inserted.
  if (!tag) return core::TellError(m_s.dialogs.prompter, tag.error());
  InsertFragment(*tag);
}

// Like the colour and font commands, this settles the range before the dialog opens. Closing the
// dialog with an action other than Ok changes nothing.
void THTMLWin::InsertLink() {
  const int caret = m_memo->textCursor().selectionStart();
  const auto range = CommandRange();
  if (!range) return;
  design::ui::LinkRequest request;
  request.pageUrls = design::PageLinkUrls(m_s.dialogs.doc);
  const auto link = design::ui::RunLinkDialog(this, request, m_s.dialogs);
  if (link && link->action == design::ui::LinkResult::Action::Ok) PutTags(*range, LinkTags(link->value), caret);
}

void THTMLWin::Colorize() {
  QTextCursor cursor = m_memo->textCursor();
  // The copy keeps both the anchor and the caret. Colouring leaves the characters in place, so the
  // selection can be put back from it afterwards.
  const QTextCursor kept = cursor;
  cursor.clearSelection();
  m_memo->setTextCursor(cursor);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ColourAll();
  QApplication::restoreOverrideCursor();
  m_memo->setTextCursor(kept);
  UpdateStatus();
}

// A setup service from the host replaces the Qt dialog entirely.
void THTMLWin::PrinterSetup() {
  if (m_s.printerSetup) {
    m_s.printerSetup(this);
    return;
  }
  QPageSetupDialog dialog(&Printer(), this);
  dialog.exec();
}

// Converts the whole text before touching the file, so a character that Windows-1252 cannot hold
// yields an error naming it and leaves the file on disk as it was.
core::Status THTMLWin::WriteText(const std::string& path) {
  QChar bad;
  QString text = m_memo->toPlainText();
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  const auto bytes = platform::ToCp1252(text, &bad);
  if (!bytes) return core::MakeError(core::ErrorCode::BadFormat, path, Latin1(platform::Cp1252RefusalMessage(bad)));
  return core::WriteFileAtomic(path, *bytes);
}

// True means the caller may go on, not that something was written: unchanged text and any answer
// but Yes return true as well. Only a failed write returns false, which stops Open and
// PreviewPage.
bool THTMLWin::Save() {
  if (!Modified()) return true;
  if (m_s.dialogs.prompter.AskYesNo(kSaveQuestion, kWorkbenchCaption, core::MessageKind::Confirmation) !=
      core::Answer::Yes)
    return true;
  if (auto written = WriteText(m_fileName); !written) {
    core::TellError(m_s.dialogs.prompter, written.error());
    return false;
  }
  // The written text becomes the new reference before TextChanged runs, which then disables Save
  // and Revert again.
  m_reference = m_memo->toPlainText();
  m_changes.Reset(static_cast<size_t>(m_reference.size()));
  TextChanged();
  return true;
}

void THTMLWin::SaveAs() {
  core::FileRequest request;
  request.title = "Save As";
  request.filter = std::string(kOpenFilter);
  request.proposedName = m_fileName;
  request.defaultExt = ".htm";
  const auto path = m_s.dialogs.prompter.ChooseSaveFile(request);
  if (!path) return;
  if (auto written = WriteText(*path); !written) {
    core::TellError(m_s.dialogs.prompter, written.error());
    return;
  }
  // The new name is adopted only after a successful write; a cancelled or failed one keeps the old
  // name.
  m_fileName = *path;
}

void THTMLWin::Revert() {
  if (m_s.dialogs.prompter.AskYesNo(kRevertQuestion, kWorkbenchCaption, core::MessageKind::Confirmation) !=
      core::Answer::Yes)
    return;
  // Since the text equals the reference, SetText resets the change tracking and the page counts as
  // unmodified again.
  SetText(m_reference);
}

// Pending edits are dealt with before the file question appears. After a No to saving, they last
// until another file is opened.
void THTMLWin::Open() {
  if (!Save()) return;
  core::FileRequest request;
  request.title = "Open";
  request.filter = std::string(kOpenFilter);
  const auto path = m_s.dialogs.prompter.ChooseOpenFile(request);
  if (!path) return;
  if (auto opened = OpenFile(*path); !opened) core::TellError(m_s.dialogs.prompter, opened.error());
}

void THTMLWin::Print(QPrinter& printer) {
  printer.setDocName(QString::fromLatin1(kPrintTitlePrefix) + QString::fromLocal8Bit(m_fileName));
  m_memo->document()->print(&printer);
}

void THTMLWin::PreviewPage() {
  if (!Save() || !m_s.preview) return;
  m_s.preview();
}

// The layout is binary, so it is stored as base64 text. The result is dropped on purpose: a
// failure here does not hold up closing.
void THTMLWin::StoreToolbars() {
  (void)m_s.dialogs.settings.SetToolbarState(kToolbarKey, m_frame->saveState().toBase64().toStdString());
}

// QDialog leads accept, reject and an ordinary close of the visible window here, so the save
// question and the storing of the toolbars cover them all.
void THTMLWin::done(int result) {
  Save();  // a failed write has been reported; the window closes all the same
  StoreToolbars();
  QDialog::done(result);
}

}  // namespace corvina::workbench::ui

/*
 * Edits a library of text styles in a modal dialog and applies a style to the text being edited.
 * The list box shows the names in the order of m_styles, and a new style is a list row without an
 * entry there until it is saved. ShowStyle moves a style into the fields and FromFields reads them
 * back; m_filling silences the widgets' signals while code sets them. ConnectStyleCommands creates
 * the dialog, loads the library and leads both the dialog and a button menu to ApplyStyleInEditor,
 * which changes rich text or, in a custom HTML area, inserts tags.
 */
#include "text/ui/CustomStylesDialog.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/ProgramFolder.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/Strings.h"
#include "platform/Cp1252.h"
#include "platform/QtColors.h"
#include "text/SizeTable.h"
#include "text/ui/TextDialog.h"
#include "util/FontChoice.h"
#include "util/ui/ColorSelector.h"
#include "util/ui/FontDialog.h"
#include "util/ui/NamedWidgets.h"

namespace corvina::text::ui {

namespace {

using util::ui::Button;
using util::ui::Check;
using util::ui::Radio;

constexpr const char* kCaption = "Custom Styles";
constexpr const char* kFilter = "Corvina Style Library|*.cvl";

QString Q(std::string_view s) { return platform::FromCp1252(s); }
std::string Cp(const QString& s) { return platform::ToCp1252(s).value_or(std::string()); }

}  // namespace

CustomStylesDialog::CustomStylesDialog(core::Settings& settings, core::Prompter& prompter, CustomStylesHooks hooks,
                                       QWidget* parent)
    : QDialog(parent), m_settings(settings), m_prompter(prompter), m_hooks(std::move(hooks)) {
  // Pickers the caller left empty get the program's own dialogs here, so the code below calls them
  // without a test. The apply hook may stay empty and is tested where it is used.
  if (!m_hooks.pickColour)
    m_hooks.pickColour = [](QWidget* p, core::Color current) { return util::ui::PickColour(p, current); };
  if (!m_hooks.pickFace) m_hooks.pickFace = [](QWidget* p, const std::string& face) -> std::optional<std::string> {
    util::FontChoice current;
    current.face = face;
    const auto chosen = util::ui::SelectFont(p, current);
    if (!chosen) return std::nullopt;
    return chosen->face;
  };
  setObjectName("TCSDialog");
  setWindowTitle(kCaption);
  setModal(true);
  BuildWindow();
  // Needs the widgets BuildWindow made; -1 fills them with a default style, so the fields hold
  // usable values before a library is loaded.
  ShowStyle(-1);
}

// Widgets get the dialog or a group box as parent, so Qt deletes them with it. The ones used later
// are kept in members, the others are reached through their connections alone.
void CustomStylesDialog::BuildWindow() {
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  m_list = new QListWidget(this);
  m_list->setObjectName("theStyles");
  m_list->setMinimumWidth(170);
  left->addWidget(m_list, 1);
  auto* libRow = new QHBoxLayout;
  QPushButton* loadLib = Button(this, "LoadLibButt", "Load Lib.");
  QPushButton* saveLibAs = Button(this, "SaveLibButt", "Save Lib. As...");
  libRow->addWidget(loadLib);
  libRow->addWidget(saveLibAs);
  left->addLayout(libRow);
  top->addLayout(left);

  auto* right = new QVBoxLayout;
  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel("Name", this), 0, 0);
  m_name = new QLineEdit(this);
  m_name->setObjectName("mstyleName");
  m_name->setMaxLength(static_cast<int>(kMaxStyleName));
  // eventFilter watches this box for the loss of focus and the font box for a click.
  m_name->installEventFilter(this);
  fields->addWidget(m_name, 0, 1, 1, 3);
  fields->addWidget(new QLabel("Font", this), 1, 0);
  m_font = new QLineEdit(this);
  m_font->setObjectName("mFontName");
  m_font->setReadOnly(true);
  m_font->setMaxLength(static_cast<int>(kMaxStyleFont));
  m_font->setToolTip("Click to choose the font");
  m_font->installEventFilter(this);
  fields->addWidget(m_font, 1, 1, 1, 3);
  fields->addWidget(new QLabel("Color", this), 2, 0);
  m_swatch = new QToolButton(this);
  m_swatch->setObjectName("mFontColor");
  m_swatch->setFixedSize(36, 18);
  fields->addWidget(m_swatch, 2, 1);
  QPushButton* change = Button(this, "ChangeColButt", "Change");
  fields->addWidget(change, 2, 2);
  fields->addWidget(new QLabel("Size", this), 3, 0);
  m_size = new QSpinBox(this);
  m_size->setObjectName("mFontSize");
  // The sizes 1 to 7 are HTML font sizes, not points; HtmlSizePointSize turns them into points for
  // the sample.
  m_size->setRange(1, 7);
  m_size->setValue(3);
  fields->addWidget(m_size, 3, 1);
  right->addLayout(fields);

  auto* styleRow = new QHBoxLayout;
  m_bold = Check(this, "mBold", "Bold");
  m_italic = Check(this, "mItalic", "Italic");
  m_underline = Check(this, "mUnderline", "Underline");
  m_strike = Check(this, "mStrikeout", "Strike");
  for (QCheckBox* c : {m_bold, m_italic, m_underline, m_strike}) styleRow->addWidget(c);
  right->addLayout(styleRow);

  // Radio buttons with the same parent exclude each other. The alignment and the apply choice
  // therefore each need a box of their own as parent; under one parent, choosing an alignment
  // would clear the apply choice.
  auto* alignBox = new QGroupBox(" Alignment ", this);
  auto* alignRow = new QHBoxLayout(alignBox);
  m_left = Radio(alignBox, "mLeft", "Left");
  m_centre = Radio(alignBox, "mCenter", "Center");
  m_right = Radio(alignBox, "mRight", "Right");
  for (QRadioButton* r : {m_left, m_centre, m_right}) alignRow->addWidget(r);
  right->addWidget(alignBox);
  auto* blankRow = new QHBoxLayout;
  m_above = Check(this, "mAbove", "Blank line above");
  m_below = Check(this, "mBelow", "Blank line below");
  blankRow->addWidget(m_above);
  blankRow->addWidget(m_below);
  right->addLayout(blankRow);
  auto* applyBox = new QGroupBox(this);
  auto* applyRow = new QHBoxLayout(applyBox);
  m_toSelection = Radio(applyBox, "a_sel", "Apply to selection ");
  m_toArea = Radio(applyBox, "a_area", "Apply to entire area");
  applyRow->addWidget(m_toSelection);
  applyRow->addWidget(m_toArea);
  right->addWidget(applyBox);
  auto* css = Check(this, "NoCss", "Convert styles to non-CSS HTML.");
  css->setChecked(true);
  css->setEnabled(false);
  right->addWidget(css);

  m_sample = new QLabel(this);
  m_sample->setObjectName("Sample");
  m_sample->setMinimumSize(320, 70);
  m_sample->setFrameShape(QFrame::StyledPanel);
  // A label paints no background by itself; without this the white set in the palette would not
  // show.
  m_sample->setAutoFillBackground(true);
  QPalette white = m_sample->palette();
  white.setColor(QPalette::Window, Qt::white);
  m_sample->setPalette(white);
  right->addWidget(m_sample);

  auto* buttons = new QHBoxLayout;
  m_new = Button(this, "NewButt", "New");
  QPushButton* save = Button(this, "SaveButt", "Save");
  QPushButton* remove = Button(this, "DeleteButt", "Delete");
  QPushButton* apply = Button(this, "ApplyButt", "Apply");
  m_done = Button(this, "DoneButt", "Done");
  for (QPushButton* b : {m_new, save, remove, apply, m_done}) buttons->addWidget(b);
  right->addLayout(buttons);
  top->addLayout(right);

  // Connected after the widgets have their start values: setting the size to 3 above would
  // otherwise call UpdateSample before the sample label exists.
  connect(m_list, &QListWidget::currentRowChanged, this, &CustomStylesDialog::RowChosen);
  connect(change, &QPushButton::clicked, this, &CustomStylesDialog::ChooseColour);
  connect(m_swatch, &QToolButton::clicked, this, &CustomStylesDialog::ChooseColour);
  for (QCheckBox* c : {m_bold, m_italic, m_underline, m_strike})
    connect(c, &QCheckBox::toggled, this, &CustomStylesDialog::UpdateSample);
  // Going from one alignment to another toggles two buttons and runs UpdateSample twice, which
  // does no harm because it rebuilds the sample from the fields.
  for (QRadioButton* r : {m_left, m_centre, m_right}) connect(r, &QRadioButton::toggled, this, &CustomStylesDialog::UpdateSample);
  connect(m_size, &QSpinBox::valueChanged, this, &CustomStylesDialog::UpdateSample);
  connect(m_name, &QLineEdit::textChanged, this, &CustomStylesDialog::UpdateSample);
  connect(m_new, &QPushButton::clicked, this, &CustomStylesDialog::NewStyle);
  connect(save, &QPushButton::clicked, this, &CustomStylesDialog::SaveStyle);
  connect(remove, &QPushButton::clicked, this, &CustomStylesDialog::DeleteStyle);
  connect(apply, &QPushButton::clicked, this, &CustomStylesDialog::ApplyClicked);
  connect(m_done, &QPushButton::clicked, this, &CustomStylesDialog::Done);
  connect(loadLib, &QPushButton::clicked, this, &CustomStylesDialog::LoadLibClicked);
  connect(saveLibAs, &QPushButton::clicked, this, &CustomStylesDialog::SaveLibAsClicked);
}

// The result is 1 however the dialog was closed, so it tells the caller nothing about what was
// saved.
int CustomStylesDialog::Run() {
  exec();
  return 1;
}

namespace {

// The library file as read at start-up, handed to the first dialog that loads that path.
struct PreloadedLibrary {
  std::string configured;  // Config/"TSFname" when it was read
  std::string path;
  std::string bytes;
};
// One slot shared by the whole program, made on first use. PreloadStyleLibrary fills it,
// LibraryBytes empties it and ConnectStyleCommands looks at its path.
std::optional<PreloadedLibrary>& Preloaded() {
  static std::optional<PreloadedLibrary> library;
  return library;
}

// The preloaded bytes serve one load and are then dropped. A later load of the same path reads the
// disk and so sees styles saved in the meantime.
core::Result<std::string> LibraryBytes(const std::string& path) {
  if (auto& preloaded = Preloaded(); preloaded && preloaded->path == path) {
    std::string bytes = std::move(preloaded->bytes);
    preloaded.reset();
    return bytes;
  }
  return core::ReadFile(path);
}

std::string ConfiguredLibraryPath(core::Settings& settings) {
  return StyleLibraryPath(settings.TSFname(), core::ProgramFolder(), [](std::string_view p) { return core::FileExists(p); });
}

}  // namespace

// Reads the configured library ahead of the first editor. A failed read clears the slot, so bytes
// from an earlier call cannot be taken for the current library. The progress callback may be
// empty.
void PreloadStyleLibrary(core::Settings& settings, const std::function<void(const char*)>& progress) {
  if (progress) progress("Initializing custom styles...");
  const std::string path = ConfiguredLibraryPath(settings);
  if (auto bytes = core::ReadFile(path))
    Preloaded() = PreloadedLibrary{settings.TSFname(), path, std::move(bytes).value()};
  else
    Preloaded().reset();
}

// Nothing of the current library is replaced until the new one has been read and parsed. A file
// that cannot be read is passed over silently, while one that cannot be parsed brings a warning;
// in both cases the old styles, path and title stay.
void CustomStylesDialog::LoadLibrary(const std::string& path) {
  const auto bytes = LibraryBytes(path);
  if (!bytes) return;
  auto styles = ReadStyleLibrary(*bytes, path);
  if (!styles) return core::TellError(m_prompter, styles.error(), core::MessageKind::Warning);
  m_path = path;
  m_styles = std::move(styles).value();
  setWindowTitle(QString(kCaption) + " - " + QString::fromStdString(path));
  // Clearing the list changes the current row, and m_filling keeps RowChosen from acting on that.
  // Resetting m_shown matters for the setCurrentRow call below: with an old index there, RowChosen
  // would save the fields of the previous library into the new one.
  m_filling = true;
  m_shown = -1;
  m_list->clear();
  for (const CustomStyle& s : m_styles) m_list->addItem(Q(s.Name));
  m_filling = false;
  // Row 0 reaches ShowStyle through RowChosen. With an empty library the row is -1 already and no
  // signal comes, so the fields are reset by hand.
  m_list->setCurrentRow(m_styles.empty() ? -1 : 0);
  if (m_styles.empty()) ShowStyle(-1);
}

bool CustomStylesDialog::SaveLibrary(const std::string& path) {
  // An unsaved new row makes the list longer than m_styles; the smaller count keeps the range
  // inside the vector. With 4 rows and 3 styles, 3 are written.
  std::vector<CustomStyle> listed(m_styles.begin(), m_styles.begin() + std::min<std::ptrdiff_t>(m_list->count(), static_cast<std::ptrdiff_t>(m_styles.size())));
  // The settings take the new path only after the write succeeded, so a failure leaves them naming
  // the library they named before.
  if (const auto written = core::WriteFileAtomic(path, WriteStyleLibrary(listed)); !written) {
    core::TellError(m_prompter, written.error());
    return false;
  }
  (void)m_settings.SetTSFname(path);
  return true;
}

void CustomStylesDialog::RowChosen(int row) {
  // Code that fills the list decides itself what the fields show afterwards.
  if (m_filling) return;
  if (m_shown >= 0 && m_shown < static_cast<int>(m_styles.size()) && m_shown != row) SaveStyle();
  ShowStyle(row);
}

// Shows the style at the index, or a default one when the index is -1 or belongs to a row not
// saved yet. In those cases m_shown becomes -1, meaning that the fields stand for no stored style.
void CustomStylesDialog::ShowStyle(int index) {
  const bool known = index >= 0 && index < static_cast<int>(m_styles.size());
  const CustomStyle s = known ? m_styles[static_cast<size_t>(index)] : CustomStyle{};
  // Without the flag nearly every setter below would rebuild the sample from half-filled fields,
  // SetColour included. The sample is drawn once at the end instead.
  m_filling = true;
  m_name->setText(Q(s.Name));
  m_font->setText(Q(StyleFontName(s)));
  SetColour(s.Color);
  m_size->setValue(s.Size);
  m_bold->setChecked(s.Style & StyleBold);
  m_italic->setChecked(s.Style & StyleItalic);
  m_underline->setChecked(s.Style & StyleUnderline);
  m_strike->setChecked(s.Style & StyleStrikeOut);
  (s.Alignment == AlignCenter ? m_centre : s.Alignment == AlignRight ? m_right : m_left)->setChecked(true);
  m_above->setChecked(s.BlankAbove);
  m_below->setChecked(s.BlankBelow);
  (s.ToSelection ? m_toSelection : m_toArea)->setChecked(true);
  m_filling = false;
  m_shown = known ? index : -1;
  UpdateSample();
}

// Builds the style from what the fields show now, saved or not. SaveStyle and UpdateSample both go
// through it, so the sample matches what saving would store.
CustomStyle CustomStylesDialog::FromFields() const {
  CustomStyle s;
  s.Name = Cp(m_name->text());
  s.FontName = Cp(m_font->text());
  s.Color = m_colour;
  s.Size = m_size->value();
  s.Style = static_cast<uint8_t>((m_bold->isChecked() ? StyleBold : 0) | (m_italic->isChecked() ? StyleItalic : 0) |
                                 (m_underline->isChecked() ? StyleUnderline : 0) | (m_strike->isChecked() ? StyleStrikeOut : 0));
  // Left is the fallback when neither of the other two buttons is checked.
  s.Alignment = m_centre->isChecked() ? AlignCenter : m_right->isChecked() ? AlignRight : AlignLeft;
  s.BlankAbove = m_above->isChecked();
  s.BlankBelow = m_below->isChecked();
  s.ToSelection = !m_toArea->isChecked();
  return s;
}

// Redraws the sample from the fields and leaves m_styles alone, so edits can be seen before they
// are saved.
void CustomStylesDialog::UpdateSample() {
  if (m_filling) return;
  const CustomStyle s = FromFields();
  QFont font(m_font->text());
  font.setPointSize(HtmlSizePointSize(s.Size));
  font.setBold(s.Style & StyleBold);
  font.setItalic(s.Style & StyleItalic);
  font.setUnderline(s.Style & StyleUnderline);
  font.setStrikeOut(s.Style & StyleStrikeOut);
  m_sample->setFont(font);
  QPalette p = m_sample->palette();
  p.setColor(QPalette::WindowText, platform::ToQColor(s.Color));
  m_sample->setPalette(p);
  m_sample->setAlignment(Qt::AlignVCenter | (s.Alignment == AlignCenter  ? Qt::AlignHCenter
                                             : s.Alignment == AlignRight ? Qt::AlignRight
                                                                         : Qt::AlignLeft));
  m_sample->setText("Sample : " + m_name->text());
}

// m_colour is the value that gets saved; the swatch only displays it, so both have to change here
// together.
void CustomStylesDialog::SetColour(core::Color c) {
  m_colour = c;
  m_swatch->setStyleSheet(QString("background-color: %1; border: 1px solid #606060;").arg(platform::ToQColor(c).name()));
  UpdateSample();
}

void CustomStylesDialog::ChooseColour() {
  if (const auto chosen = m_hooks.pickColour(this, m_colour)) SetColour(*chosen);
}

// A name of blanks alone counts as none.
bool CustomStylesDialog::NameBlank() const { return m_name->text().trimmed().isEmpty(); }

bool CustomStylesDialog::eventFilter(QObject* watched, QEvent* event) {
  // A style needs a name: leaving the name box blank for another control of the dialog
  // brings the focus back (once the click that moved it is done).
  if (watched == m_name && event->type() == QEvent::FocusOut && m_list->count() > 0 && NameBlank()) {
    // Switching to another window or opening a popup such as a context menu is not leaving the
    // box, and the focus is not forced back then.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      QTimer::singleShot(0, this, [this] {
        // Tested again when the timer fires, since the click may have closed the dialog or, by
        // deleting a style, put another name in the box.
        if (isVisible() && NameBlank() && QApplication::activeWindow() == this) m_name->setFocus(Qt::OtherFocusReason);
      });
  }
  // The read-only font box works as a button. Returning true keeps the release from reaching the
  // line edit.
  if (watched == m_font && event->type() == QEvent::MouseButtonRelease) {
    if (const auto face = m_hooks.pickFace(this, Cp(m_font->text()))) {
      m_font->setText(Q(face->substr(0, kMaxStyleFont)));
      UpdateSample();
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void CustomStylesDialog::NewStyle() {
  if (static_cast<int>(m_styles.size()) >= kMaxStyles) {
    m_prompter.Tell("The style library is full: it holds " + std::to_string(kMaxStyles) + " styles.", kCaption,
                    core::MessageKind::Warning);
    return;
  }
  // The new row goes into the list alone; SaveStyle adds it to m_styles. As RowChosen is silenced,
  // the fields keep their font, colour and other values, so a new style starts from the one last
  // shown, with just its name emptied.
  m_shown = -1;
  m_filling = true;
  m_list->addItem("New style...");
  m_list->setCurrentRow(m_list->count() - 1);
  m_filling = false;
  m_name->clear();
  m_name->setFocus();
  // New and Done stay off until SaveStyle or DeleteStyle turns them on again.
  m_new->setEnabled(false);
  m_done->setEnabled(false);
}

// Stores the fields in the current row. False means a blank name, and the callers then stay in the
// dialog; with no row chosen there is nothing to store and the answer is true, which lets Done
// close an empty library. A failed file write is reported by SaveLibrary but does not change the
// answer.
bool CustomStylesDialog::SaveStyle() {
  const int row = m_list->currentRow();
  if (row < 0) return true;
  if (NameBlank()) {
    m_name->setFocus(Qt::OtherFocusReason);
    return false;
  }
  const CustomStyle s = FromFields();
  // With 3 styles the new entry is row 3, and since 3 >= 3 the style is appended and gets index 3,
  // the same as its row. Rows 0 to 2 are overwritten in place.
  if (row >= static_cast<int>(m_styles.size())) {
    m_styles.push_back(s);  // the entry "New style..." becomes the style
  } else {
    m_styles[static_cast<size_t>(row)] = s;
  }
  m_shown = row;
  m_list->item(row)->setText(Q(s.Name));
  // Without a path, the style lives in memory until the library is saved under a name.
  if (!m_path.empty()) SaveLibrary(m_path);
  m_new->setEnabled(true);
  m_done->setEnabled(true);
  return true;
}

void CustomStylesDialog::DeleteStyle() {
  const int row = m_list->currentRow();
  if (row < 0) return;
  // A new row that was not saved yet has no entry in m_styles, so only its list row goes.
  if (row < static_cast<int>(m_styles.size())) m_styles.erase(m_styles.begin() + row);
  // With the old index left here, the row change below would make RowChosen save the deleted
  // style's fields over a neighbour.
  m_shown = -1;
  m_filling = true;
  // takeItem hands the item over to the caller, who has to delete it.
  delete m_list->takeItem(row);
  m_filling = false;
  // The style that moved up is shown next, or the one before when the last was deleted: with 3
  // rows, deleting row 2 gives min(2, 1) = 1. An emptied list gives -1.
  const int next = std::min(row, m_list->count() - 1);
  m_list->setCurrentRow(next);
  // Called directly because removing the item may already have made this row the current one, and
  // then setCurrentRow sends no signal.
  ShowStyle(next);
  if (!m_path.empty()) SaveLibrary(m_path);
  m_new->setEnabled(true);
  m_done->setEnabled(true);
}

void CustomStylesDialog::Done() {
  if (!SaveStyle()) return;
  done(1);
}

void CustomStylesDialog::ApplyClicked() {
  // Saving first makes the applied style the one the fields show, including edits not yet stored.
  if (!SaveStyle()) return;
  const int row = m_list->currentRow();
  if (row < 0 || row >= static_cast<int>(m_styles.size()) || !m_hooks.apply) return;
  m_hooks.apply(m_styles[static_cast<size_t>(row)]);
}

void CustomStylesDialog::LoadLibClicked() {
  core::FileRequest request;
  request.title = "Select custom styles library";
  request.filter = kFilter;
  request.folder = core::ProgramFolder();
  const auto chosen = m_prompter.ChooseOpenFile(request);
  if (!chosen) return;
  // Refused before LoadLibrary runs, so the library in use stays loaded.
  if (!HasStyleLibraryExtension(*chosen)) {
    m_prompter.Tell("Corvina Style Library does not recognize that file extension", "Cannot open library.",
                    core::MessageKind::Error);
    return;
  }
  LoadLibrary(*chosen);
}

void CustomStylesDialog::SaveLibAsClicked() {
  core::FileRequest request;
  request.title = "Save style library as...";
  request.filter = kFilter;
  request.proposedName = m_path;
  request.defaultExt = std::string(kStyleLibraryExtension);
  const auto chosen = m_prompter.ChooseSaveFile(request);
  if (!chosen || !SaveLibrary(*chosen)) return;
  // The dialog moves to the new file only after it was written. From here on SaveStyle and
  // DeleteStyle write there.
  m_path = *chosen;
  setWindowTitle(QString(kCaption) + " - " + QString::fromStdString(m_path));
}

namespace {

// In a custom HTML area the style goes in as tags round the selection (or the whole source).
void ApplyStyleAsTags(TextDialog& editor, core::Prompter& prompter, const CustomStyle& style) {
  QTextEdit* input = editor.TextInput();
  QChar bad;
  // A character outside cp1252 stops the whole command before anything is changed, and the message
  // names it.
  const auto source = platform::ToCp1252(input->toPlainText(), &bad);
  if (!source) {
    prompter.Tell(platform::Cp1252RefusalMessage(bad).toStdString(), core::kAppTitle, core::MessageKind::Warning);
    return;
  }
  const QTextCursor c = input->textCursor();
  Selection sel{c.selectionStart(), c.selectionEnd() - c.selectionStart()};
  if (!style.ToSelection) {
    if (prompter.AskYesNo(kWholeAreaStyleQuestion, core::kAppTitle, core::MessageKind::Confirmation) != core::Answer::Yes)
      return;
    sel = {0, static_cast<int>(source->size())};
  }
  // The plain-text control counts a line break as one character, the source as its bytes.
  const std::string plain = core::ReplaceAll(*source, "\r\n", "\n");
  TagEdit edit = CustomStyleTags(plain, sel, style);
  // Turns a position in the tagged text into one in the control by skipping each CR. In "a\r\nb"
  // the b is at 3; before it a and LF count, so the control position is 2.
  const auto shift = [&edit](int at) {
    int count = 0;
    for (int i = 0; i < at && i < static_cast<int>(edit.Text.size()); ++i) count += edit.Text[static_cast<size_t>(i)] == '\r' ? 0 : 1;
    return count;
  };
  const int start = shift(edit.Selected.Start), end = shift(edit.Selected.End());
  // Inserting over a full selection replaces the text as one undoable step, whereas setPlainText
  // would clear the undo history.
  QTextCursor all(input->document());
  all.select(QTextCursor::Document);
  all.insertText(Q(core::ReplaceAll(edit.Text, "\r\n", "\n")));
  QTextCursor select(input->document());
  select.setPosition(start);
  select.setPosition(end, QTextCursor::KeepAnchor);
  input->setTextCursor(select);
}

}  // namespace

// Applies the style to the area being edited. Rich text is taken out of the editor, changed
// together with the document by ApplyCustomStyle and put back whole. Refusing the question for a
// whole-area style leaves both untouched.
void ApplyStyleInEditor(TextDialog& editor, core::Document& doc, core::Prompter& prompter, const CustomStyle& style) {
  const int n = editor.EditingArea();
  if (n < 1 || n > doc.AreaCount()) return;
  if (doc.Area(n).IsCustomHTML()) return ApplyStyleAsTags(editor, prompter, style);
  auto content = editor.Content();
  if (!content) return core::TellError(prompter, content.error(), core::MessageKind::Warning);
  Selection sel = editor.ModelSelection();
  if (!style.ToSelection) {
    if (prompter.AskYesNo(kWholeAreaStyleQuestion, core::kAppTitle, core::MessageKind::Confirmation) != core::Answer::Yes)
      return;
    sel = {0, content->Length()};
  }
  ApplyCustomStyle(*content, doc, n, sel.Start, sel.End(), style);
  editor.SetContent(*content, sel);
  // A style for the entire area gets no blank lines above or below.
  if (!style.ToSelection) return editor.SelectModel(sel);
  // The line breaks go in as typed text, so that links and lists follow them.
  const auto insertBreak = [&](int at) {
    editor.SelectModel({at, 0});
    QTextCursor c = editor.TextInput()->textCursor();
    c.insertText("\n");
    editor.TextInput()->setTextCursor(c);
  };
  // The lower break goes in first, because inserting at the start would shift the end. For a
  // selection from 10 to 15 the breaks go in at 15 and then at 10.
  if (style.BlankBelow) insertBreak(sel.End());
  if (style.BlankAbove) {
    insertBreak(sel.Start);
    // A line break counts two in model positions, so the selected text now starts at 12 instead of
    // 10.
    sel.Start += 2;
  }
  editor.SelectModel(sel);
}

void ConnectStyleCommands(TextDialog& editor, core::Document& doc, core::Settings& settings, core::Prompter& prompter,
                          CustomStylesHooks hooks) {
  // The editor owns the dialog and deletes it. The dialog keeps references to the settings and the
  // prompter, and the handlers below keep plain pointers, so these and the document must outlive
  // the editor.
  auto* dialog = new CustomStylesDialog(settings, prompter, std::move(hooks), &editor);
  // The library read at start-up is the one the first editor shows.
  const auto& preloaded = Preloaded();
  // The preloaded path is used only while the settings still name the library they named when it
  // was read. The conditional passes a copy of the path, which stays good when LibraryBytes
  // empties the slot during the load.
  dialog->LoadLibrary(preloaded && preloaded->configured == settings.TSFname() ? preloaded->path
                                                                              : ConfiguredLibraryPath(settings));
  TextDialog* e = &editor;
  core::Document* d = &doc;
  core::Prompter* ask = &prompter;
  dialog->SetApply([e, d, ask](const CustomStyle& s) { ApplyStyleInEditor(*e, *d, *ask, s); });
  editor.ConnectCommand("CSMenu", [dialog] { dialog->Run(); });
  auto* button = editor.findChild<QToolButton*>("SelectStyle");
  // An editor without this button still has the menu command.
  if (!button) return;
  auto* menu = new QMenu(button);
  menu->setObjectName("StyleMenu");
  button->setMenu(menu);
  button->setPopupMode(QToolButton::MenuButtonPopup);
  // The menu is built anew at each opening, so styles added, renamed or deleted in the dialog show
  // up without further notice.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, dialog, e, d, ask] {
    menu->clear();
    for (const CustomStyle& s : dialog->Styles()) {
      QAction* a = menu->addAction(Q(s.Name));
      // The style is captured as a copy, because the dialog's list may change while the action
      // exists.
      QObject::connect(a, &QAction::triggered, menu, [e, d, ask, s] { ApplyStyleInEditor(*e, *d, *ask, s); });
    }
    menu->addSeparator();
    QAction* add = menu->addAction("Add Custom Styles...");
    add->setObjectName("AddCustomStyles");
    QObject::connect(add, &QAction::triggered, dialog, [dialog] { dialog->Run(); });
  });
}

}  // namespace corvina::text::ui

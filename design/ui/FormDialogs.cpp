/*
 * Builds the dialogs for form elements, push buttons, selection lists and the page's form details.
 * Each constructor turns stored cp1252 values into widget text, and each closing handler goes back
 * the other way in a fixed order: refuse text that cp1252 cannot hold, gather the widgets into a
 * value struct, pass the struct to a check or apply function, and close only if that succeeds. The
 * order matters because gathering turns unconvertible text into an empty string without a message.
 * The dialogs keep a reference to the services object, which must outlive them.
 */
#include "design/ui/FormDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Document.h"
#include "core/Prompter.h"
#include "core/Strings.h"
#include "platform/Cp1252.h"
#include "util/FontChoice.h"
#include "util/ui/ColorSelector.h"
#include "util/ui/FontDialog.h"
#include "util/ui/NamedWidgets.h"

namespace corvina::design::ui {

namespace {

using util::ui::Button;
using util::ui::Check;
using util::ui::Edit;
using util::ui::OkCancel;

// The height is fixed in pixels, so a memo does not take up spare room when the dialog grows. The
// parent owns the widget.
QPlainTextEdit* Memo(QWidget* parent, const char* name, const QString& text, int height) {
  auto* m = new QPlainTextEdit(text, parent);
  m->setObjectName(name);
  m->setFixedHeight(height);
  return m;
}

// Text that does not fit cp1252 comes back empty and nothing is said, so the closing handlers run
// AllCp1252 before they collect values. While the user is still typing, the empty string is
// acceptable.
std::string Cp(const QString& s) { return platform::ToCp1252(s).value_or(std::string()); }

/// Line breaks of a memo are CR LF in the model.
std::string MemoText(const QPlainTextEdit* m) { return core::ReplaceAll(Cp(m->toPlainText()), "\n", "\r\n"); }
// The inverse of MemoText: an option list stored as "a", CR LF, "b" is shown with a bare LF and
// gets its CR back when the memo is read.
QString MemoShown(std::string_view text) { return Q(core::ReplaceAll(text, "\r\n", "\n")); }

// Stops at the first text that fails, so one click gives one message and not one for each bad
// field. The order of the list decides which field is reported first.
bool AllCp1252(std::initializer_list<QString> texts, core::Prompter& prompter) {
  for (const QString& t : texts)
    if (!ModelText(t, prompter)) return false;
  return true;
}

// The value keeps red in its lowest byte and blue in the third: 0x0000FF gives rgb(255,0,0) and
// 0xFF0000 gives rgb(0,0,255). Higher bits are ignored.
QString ColourStyle(std::uint32_t c) {
  return QStringLiteral("background-color: rgb(%1,%2,%3);").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
}

}  // namespace

// ---- form elements dialog --------------------------------------------------------------------

TFormElementsDialog::TFormElementsDialog(int n, const std::string& controlText, DialogServices& services,
                                         QWidget* parent)
    : QDialog(parent), m_area(n), m_subKind(services.doc.Area(n).SubKind), m_services(services) {
  setObjectName("TFormElementsDialog");
  setWindowTitle(QStringLiteral("Form Elements Details"));
  const core::area& a = services.doc.Area(n);
  const FormElementValues v = FormElementValuesOf(a, controlText);
  // Radio buttons and check boxes are the kinds with a caption. They alone show the description
  // row, have the appearance group enabled and get a font string in Values.
  const bool captioned = m_subKind == core::FormRadio || m_subKind == core::FormCheck;
  const bool entry = m_subKind == core::FormEntry;

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_desc = Edit(this, "Desc", Q(v.Desc));
  form->addRow(QStringLiteral("Description (associated text)"), m_desc);
  m_id = new QComboBox(this);
  m_id->setObjectName("ID");
  m_id->setEditable(true);
  // Otherwise pressing Enter would add the typed name to the list, which is meant to offer the
  // radio groups of the page.
  m_id->setInsertPolicy(QComboBox::NoInsert);
  if (m_subKind == core::FormRadio)
    for (const std::string& id : RadioGroupIds(services.doc)) m_id->addItem(Q(id));
  // Set after the items are added, because the first item put into an empty combo box becomes its
  // current text.
  m_id->setEditText(Q(v.ID));
  form->addRow(QStringLiteral("Name ( Identifier )"), m_id);
  m_value = Edit(this, "Value", Q(v.Value));
  form->addRow(QStringLiteral("Value returned :"), m_value);
  m_script = Memo(this, "Script", Q(v.Script), 50);
  form->addRow(QStringLiteral("Event Code :"), m_script);
  m_pass = Check(this, "Pass", QStringLiteral("Password Field"), v.Password);
  m_hidden = Check(this, "Hidden", QStringLiteral("Hidden Field"), v.Hidden);
  form->addRow(m_pass);
  form->addRow(m_hidden);
  layout->addLayout(form);
  // Entry fields and multi-line areas have no description.
  if (!captioned) {
    // Hides the row's label together with its field. The widget still exists, so Values can read
    // it for every kind of element.
    form->setRowVisible(m_desc, false);
  }
  form->setRowVisible(m_pass, entry);
  form->setRowVisible(m_hidden, entry);
  // The toggled handler is connected further down, so a field that starts out as a password needs
  // its echo mode set here.
  if (m_pass->isChecked()) m_value->setEchoMode(QLineEdit::Password);

  m_look = new QGroupBox(QStringLiteral(" Text Appearance "), this);
  m_look->setObjectName("Appearance");
  auto* look = new QGridLayout(m_look);
  m_bold = Check(m_look, "b", QStringLiteral("Bold"), false);
  m_italic = Check(m_look, "I", QStringLiteral("Italic"), false);
  m_underline = Check(m_look, "U", QStringLiteral("Underline"), false);
  look->addWidget(m_bold, 0, 0);
  look->addWidget(m_italic, 0, 1);
  look->addWidget(m_underline, 0, 2);
  look->addWidget(new QLabel(QStringLiteral(" Size"), m_look), 1, 0);
  m_size = Edit(m_look, "sizer", QStringLiteral("3"));
  // Two characters still allow a number such as 12; ClampFormSize deals with it when the field is
  // left and again in Appearance.
  m_size->setMaxLength(2);
  m_size->setMaximumWidth(40);
  look->addWidget(m_size, 1, 1);
  look->addWidget(new QLabel(QStringLiteral("1 - Smallest\n7 - Largest"), m_look), 1, 2);
  m_font = Button(m_look, "FontButt", QStringLiteral("Font..."));
  m_colour = Button(m_look, "ColButt", QString());
  m_colour->setToolTip(QStringLiteral("Color : click to select"));
  m_colour->setFixedSize(40, 22);
  look->addWidget(m_font, 2, 0);
  look->addWidget(m_colour, 2, 1);
  m_transparent = Check(m_look, "xparBG", QStringLiteral("Transparent BG"), v.Transparent);
  look->addWidget(m_transparent, 2, 2);
  // Never shown: it carries the description's font string under an object name, and OkButtClick
  // refreshes it just before the values are stored.
  m_descFont = new QLabel(Q(v.DescFont), this);
  m_descFont->setObjectName("descfont");
  m_descFont->hide();
  m_look->setEnabled(captioned);
  layout->addWidget(m_look);
  OkCancel(this, layout, [this] { OkButtClick(); });

  // Without a stored font string the defaults stay: no styles, size 3, colour 0 (black) and no
  // face.
  if (!v.DescFont.empty()) {
    const TextAppearance t = TextAppearanceOf(v.DescFont);
    m_bold->setChecked(t.Bold);
    m_italic->setChecked(t.Italic);
    m_underline->setChecked(t.Underline);
    m_size->setText(QString::number(t.Size));
    m_colourValue = t.TextColor;
    m_face = t.Face;
    if (!m_face.empty()) {
      // The button previews the chosen face. Starting from its own font keeps the size and the
      // other attributes.
      QFont f = m_font->font();
      f.setFamily(Q(m_face));
      m_font->setFont(f);
    }
  }
  // Also needed when no font string was stored, so that the swatch shows the default colour.
  ShowColour();

  // Password and hidden exclude each other. Clearing the other box emits its toggled signal with
  // false, which clears nothing further, so the two handlers cannot chase each other. Using
  // toggled also restores the normal echo mode when the hidden box clears this one.
  connect(m_pass, &QCheckBox::toggled, this, [this](bool on) {
    if (on) m_hidden->setChecked(false);
    m_value->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
  });
  connect(m_hidden, &QCheckBox::toggled, this, [this](bool on) {
    if (on) m_pass->setChecked(false);
  });
  // An empty size is left alone here; Appearance reads it as 3.
  connect(m_size, &QLineEdit::editingFinished, this, [this] {
    if (!m_size->text().isEmpty()) m_size->setText(QString::number(ClampFormSize(Cp(m_size->text()))));
  });
  connect(m_colour, &QPushButton::clicked, this, &TFormElementsDialog::ColButtClick);
  connect(m_font, &QPushButton::clicked, this, &TFormElementsDialog::FontButtClick);
  // Unlike toggled, clicked is not emitted by setChecked, so TransparentClick can clear the box
  // without being called again.
  connect(m_transparent, &QCheckBox::clicked, this, &TFormElementsDialog::TransparentClick);
}

bool TFormElementsDialog::PasswordTicked() const { return m_pass->isChecked(); }
bool TFormElementsDialog::HiddenTicked() const { return m_hidden->isChecked(); }

// The swatch does not follow m_colourValue by itself; call this after each change of the value.
void TFormElementsDialog::ShowColour() { m_colour->setStyleSheet(ColourStyle(m_colourValue)); }

// The hook from the services takes precedence over the program's own colour window. A cancelled
// choice returns nothing and leaves both value and swatch as they were.
void TFormElementsDialog::ColButtClick() {
  const auto chosen = m_services.pickColour
                          ? m_services.pickColour(this, m_colourValue)
                          : util::ui::PickColour(this, m_colourValue,
                                                 util::ui::DocumentColourContext(m_services.doc, &m_services.settings));
  if (chosen) {
    m_colourValue = *chosen;
    ShowColour();
  }
}

// Both routes start from the same state: the description as sample text, the current face and
// styles, the text colour and the page's background. FontPick has no colour field, so the text
// colour changes only through ColButtClick.
std::optional<FontPick> TFormElementsDialog::AskFont() {
  const FontPick current{m_face, m_bold->isChecked(), m_italic->isChecked(), m_underline->isChecked(), false};
  if (m_services.selectFont)
    return m_services.selectFont(this, Cp(m_desc->text()), current, m_colourValue,
                                 m_services.doc.Page().BackgroundColor);
  util::FontChoice font;
  font.face = m_face;
  font.bold = current.Bold;
  font.italic = current.Italic;
  font.underline = current.Underline;
  font.colour = m_colourValue;
  font.sample = Cp(m_desc->text());
  font.previewBackground = m_services.doc.Page().BackgroundColor;
  const auto chosen = util::ui::SelectFont(this, font);
  if (!chosen) return std::nullopt;
  return FontPick{chosen->face, chosen->bold, chosen->italic, chosen->underline, chosen->keepAttributes};
}

void TFormElementsDialog::FontButtClick() {
  const auto chosen = AskFont();
  if (!chosen) return;
  m_face = chosen->Face;
  QFont f = m_font->font();
  f.setFamily(Q(m_face));
  m_font->setFont(f);
  // The face is taken over in either case; keeping the attributes means that the bold, italic and
  // underline boxes stay as the user had them.
  if (chosen->KeepAttributes) return;
  m_bold->setChecked(chosen->Bold);
  m_italic->setChecked(chosen->Italic);
  m_underline->setChecked(chosen->Underline);
}

// Unticking passes at once. Ticking is undone, with a warning, when MayBeTransparent refuses the
// area.
void TFormElementsDialog::TransparentClick(bool on) {
  if (!on || MayBeTransparent(m_services.doc.Area(m_area))) return;
  m_transparent->setChecked(false);
  m_services.prompter.Tell(kNoTransparentEffects, "Note !", core::MessageKind::Warning);
}

// A blank size counts as 3, the value the field starts with. Other text is clamped again here, so
// the result does not depend on the field having been left first.
TextAppearance TFormElementsDialog::Appearance() const {
  const QString size = m_size->text().trimmed();
  return {m_bold->isChecked(), m_italic->isChecked(), m_underline->isChecked(),
          size.isEmpty() ? 3 : ClampFormSize(Cp(size)), m_colourValue, m_face};
}

FormElementValues TFormElementsDialog::Values() const {
  FormElementValues v;
  v.Desc = Cp(m_desc->text());
  v.ID = Cp(m_id->currentText());
  v.Value = Cp(m_value->text());
  v.Script = MemoText(m_script);
  v.Transparent = m_transparent->isChecked();
  v.Password = m_pass->isChecked();
  v.Hidden = m_hidden->isChecked();
  // DescFont stays empty for entry fields and multi-line areas, whose appearance group is
  // disabled.
  if (m_subKind == core::FormRadio || m_subKind == core::FormCheck) v.DescFont = DescriptionFontString(Appearance());
  return v;
}

// A refusal at either step returns before accept, so the dialog stays open with everything the
// user typed.
void TFormElementsDialog::OkButtClick() {
  if (!AllCp1252({m_desc->text(), m_id->currentText(), m_value->text(), m_script->toPlainText()}, m_services.prompter))
    return;
  const FormElementValues v = Values();
  m_descFont->setText(Q(v.DescFont));
  if (auto applied = ApplyFormElement(m_services.doc, m_area, v); !applied) {
    core::TellError(m_services.prompter, applied.error());
    return;
  }
  accept();
}

// ---- push button -----------------------------------------------------------------------------

TPushButtonDialog::TPushButtonDialog(int n, const FormControlState& controls, DialogServices& services,
                                     QWidget* parent)
    : QDialog(parent), m_area(n), m_services(services), m_controls(controls) {
  // The control state was copied into a member because the name handler below uses it for as long
  // as the dialog lives, when the caller's object may be gone.
  setObjectName("TPushButtonDialog");
  setWindowTitle(QStringLiteral("Push Button Details"));
  const ButtonValues v = ButtonValuesOf(services.doc.Area(n));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_desc = Edit(this, "Desc", Q(v.Desc));
  form->addRow(QStringLiteral("Description (associated text)"), m_desc);
  m_id = Edit(this, "ID", Q(v.ID));
  form->addRow(QStringLiteral("Name ( Identifier )"), m_id);
  // A button without a stored value is offered as "on", and confirming the dialog untouched hands
  // that text to ApplyButton.
  m_value = Edit(this, "Value", Q(v.Value.empty() ? std::string("on") : v.Value));
  form->addRow(QStringLiteral("Value returned :"), m_value);
  m_script = Memo(this, "Script", Q(v.Script), 50);
  form->addRow(QStringLiteral("Event Code :"), m_script);
  m_submit = Check(this, "submitbutt", QStringLiteral("Submit Button"), v.Submit);
  m_reset = Check(this, "ResetButt", QStringLiteral("Reset Button"), v.Reset);
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(m_submit);
  kinds->addWidget(m_reset);
  form->addRow(kinds);
  layout->addLayout(form);
  OkCancel(this, layout, [this] { OkButtClick(); });
  // Added after the button row, so the results pane opens below "Ok" and "Cancel".
  m_resultsLabel = new QLabel(QStringLiteral("Submit Results :"), this);
  m_results = Memo(this, "results", QString(), 60);
  m_results->setReadOnly(true);
  layout->addWidget(m_resultsLabel);
  layout->addWidget(m_results);
  // Filled even while hidden, so that ticking Submit only has to make it visible.
  m_results->setPlainText(Q(SubmitResults(services.doc, n, v.ID, controls)));
  ShowResults(v.Submit);

  connect(m_submit, &QCheckBox::clicked, this, &TPushButtonDialog::SubmitClick);
  // setChecked does not emit clicked, so SubmitClick will not run and the results have to be
  // hidden from here.
  connect(m_reset, &QCheckBox::clicked, this, [this](bool on) {
    if (!on || !m_submit->isChecked()) return;
    m_submit->setChecked(false);
    ShowResults(false);
  });
  // The results follow the name at each keystroke. A character outside cp1252 makes the name count
  // as empty for the moment; the message waits for OK.
  connect(m_id, &QLineEdit::textChanged, this, [this] {
    m_results->setPlainText(Q(SubmitResults(m_services.doc, m_area, Cp(m_id->text()), m_controls)));
  });
}

// Submit and Reset exclude each other, but both may be off.
void TPushButtonDialog::SubmitClick(bool on) {
  if (on) m_reset->setChecked(false);
  ShowResults(on);
}

void TPushButtonDialog::ShowResults(bool on) {
  m_resultsLabel->setVisible(on);
  m_results->setVisible(on);
  // Lets the window grow or shrink with the pane; hiding the widgets alone would leave the
  // window's size as it was.
  adjustSize();
}

// The order must match the fields of ButtonValues. Neighbouring values have the same type, so two
// swapped ones would still compile.
ButtonValues TPushButtonDialog::Values() const {
  return {Cp(m_desc->text()), Cp(m_id->text()), Cp(m_value->text()), MemoText(m_script), m_submit->isChecked(),
          m_reset->isChecked()};
}

void TPushButtonDialog::OkButtClick() {
  if (!AllCp1252({m_desc->text(), m_id->text(), m_value->text(), m_script->toPlainText()}, m_services.prompter)) return;
  if (auto applied = ApplyButton(m_services.doc, m_area, Values()); !applied) {
    core::TellError(m_services.prompter, applied.error());
    return;
  }
  accept();
}

// ---- selection list --------------------------------------------------------------------------

TSelectListDialog::TSelectListDialog(int n, DialogServices& services, QWidget* parent)
    : QDialog(parent), m_area(n), m_services(services) {
  setObjectName("TSelectListDialog");
  setWindowTitle(QStringLiteral("Selection List Details"));
  const SelectListValues v = SelectListValuesOf(services.doc.Area(n));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_id = Edit(this, "ID", Q(v.ID));
  form->addRow(QStringLiteral("Name ( Identifier )"), m_id);
  m_options = Memo(this, "Options", MemoShown(v.Options), 120);
  form->addRow(QStringLiteral("Current Items :"), m_options);
  m_script = Memo(this, "Script", Q(v.Script), 50);
  form->addRow(QStringLiteral("Event Code :"), m_script);
  layout->addLayout(form);
  // Hidden holder for the length of the longest option, which CloseClick works out from the final
  // text.
  m_maxlen = new QLabel(this);
  m_maxlen->setObjectName("maxlen");
  m_maxlen->hide();
  // Both buttons run the same path and differ only in the result code passed on.
  OkCancel(this, layout, [this] { CloseClick(QDialog::Accepted); }, [this] { CloseClick(QDialog::Rejected); });
}

SelectListValues TSelectListDialog::Values() const { return {MemoText(m_options), Cp(m_id->text()), MemoText(m_script)}; }

// Escape and the window's close button arrive here, so they take the same path as "Cancel".
// CloseClick must finish through done and not through reject, or it would call itself without end.
void TSelectListDialog::reject() { CloseClick(QDialog::Rejected); }

// The checks run for both results, and a refusal leaves the dialog open. The result code matters
// only once the fields have been stored.
void TSelectListDialog::CloseClick(int result) {
  if (!AllCp1252({m_id->text(), m_options->toPlainText(), m_script->toPlainText()}, m_services.prompter)) return;
  const SelectListValues v = Values();
  m_maxlen->setNum(LongestOptionLength(v.Options));
  if (auto applied = ApplySelectList(m_services.doc, m_area, v, m_services.averageCharWidth, m_services.prompter);
      !applied) {
    core::TellError(m_services.prompter, applied.error());
    return;
  }
  done(result);
}

// ---- form details ----------------------------------------------------------------------------

TFormDetailsDialog::TFormDetailsDialog(const FormDetailsFields& f, DialogServices& services, QWidget* parent)
    : QDialog(parent), m_services(services) {
  setObjectName("TFormDetailsDialog");
  setWindowTitle(QStringLiteral("Form Details"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_url = Edit(this, "url", Q(f.Url));
  form->addRow(QStringLiteral("URL :"), m_url);
  m_method = new QComboBox(this);
  m_method->setObjectName("method");
  m_method->addItems({"GET", "POST"});
  // Anything but exactly "POST" is shown as GET, including an empty method.
  m_method->setCurrentText(f.Method == "POST" ? QStringLiteral("POST") : QStringLiteral("GET"));
  form->addRow(QStringLiteral("Method :"), m_method);
  // A name that is empty or only blanks is offered as "MyForm"; any other name is shown untrimmed.
  m_name = Edit(this, "FormName", Q(core::Trim(f.FormName).empty() ? std::string("MyForm") : f.FormName));
  form->addRow(QStringLiteral("Name :"), m_name);
  m_script = Memo(this, "Script", Q(f.EventCode), 50);
  form->addRow(QStringLiteral("Event   code:"), m_script);
  layout->addLayout(form);
  OkCancel(this, layout, [this] { OkButtClick(); });
}

void TFormDetailsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  m_services.Card(13);
  // The focus is set from the event loop, after the showing has finished. With the edit as context
  // object, the call is dropped if the edit is destroyed first.
  QTimer::singleShot(0, m_url, [u = m_url] { u->setFocus(); });
}

FormDetailsFields TFormDetailsDialog::Values() const {
  return {Cp(m_method->currentText()), Cp(m_url->text()), Cp(m_name->text()), MemoText(m_script)};
}

void TFormDetailsDialog::OkButtClick() {
  if (!AllCp1252({m_url->text(), m_name->text(), m_script->toPlainText()}, m_services.prompter)) return;
  // Checked while the fields can still be corrected. The document is not touched here;
  // EditFormDetails stores the fields after the dialog has closed.
  auto checked = CheckFormDetails(Values());
  if (!checked) {
    core::TellError(m_services.prompter, checked.error());
    return;
  }
  m_confirmed = *checked;
  accept();
}

std::optional<FormDetailsFields> AskFormDetails(QWidget* parent, const std::string& record,
                                                      DialogServices& services) {
  TFormDetailsDialog dialog(ReadFormDetails(record), services, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The same contents passed this check when OK was clicked; it runs again for the fields it
  // returns.
  return CheckFormDetails(dialog.Values()).value_or(FormDetailsFields{});
}

// False stands for a cancelled dialog as well as for a refused store; only the refusal shows a
// message.
bool EditFormDetails(QWidget* parent, DialogServices& services) {
  auto fields = AskFormDetails(parent, services.doc.FormDetails(), services);
  if (!fields) return false;
  if (auto applied = ApplyFormDetails(services.doc, *fields); !applied) {
    core::TellError(services.prompter, applied.error());
    return false;
  }
  return true;
}

}  // namespace corvina::design::ui

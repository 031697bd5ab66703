/*
 * Lets the user edit one ThemeChoices value, m_choices, through check boxes, swatches, a font
 * name, an image path and a list of saved themes. The controls write into m_choices as the user
 * works, and code that changes m_choices itself calls Show() or updates the controls concerned.
 * Show() runs the functions in m_showers, which the constructor and AddColourRow() register next
 * to the controls they fill. Nothing is applied to a page here: the caller presets the dialog,
 * runs it and reads Choices(). Questions to the user go through the ThemeDialogAsk functions or
 * the prompter, and a cancelled one leaves the choices as they were.
 */
#include "wizard/ui/ThemeDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Prompter.h"
#include "platform/Cp1252.h"
#include "platform/QtColors.h"
#include "util/FontChoice.h"
#include "util/ui/ColorSelector.h"
#include "util/ui/FontDialog.h"
#include "wizard/Theme.h"

namespace corvina::wizard::ui {
namespace {

QString Utf8(const std::string& s) { return QString::fromStdString(s); }

void Paint(QPushButton* swatch, core::Color c) {
  swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #404040;")
                            .arg(platform::ToQColor(c).name()));
}

}  // namespace

// Each answer is empty when its dialog was cancelled, which the callers in ThemeDialog take as
// "change nothing".
ThemeDialogAsk StandardThemeAsk() {
  ThemeDialogAsk ask;
  ask.colour = [](QWidget* parent, core::Color current) -> std::optional<core::Color> {
    return util::ui::PickColour(parent, current);
  };
  ask.font = [](QWidget* parent, const std::string& current) -> std::optional<std::string> {
    util::FontChoice choice;
    choice.face = current;
    choice.sample = "New Font";
    auto chosen = util::ui::SelectFont(parent, choice);
    if (!chosen) return std::nullopt;
    // Just the face goes back; anything else chosen in the font dialog is dropped, as a theme
    // choice holds a font name alone.
    return chosen->face;
  };
  ask.name = [](QWidget* parent, const std::string& proposed) -> std::optional<std::string> {
    ThemeNameDialog dialog(Utf8(proposed), parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Name().toStdString();
  };
  return ask;
}

// Builds the rows from top to bottom, font, image, then five colours, and pairs each with a
// function in m_showers. Widgets made without a parent get one when their layout is attached to
// the dialog, so they need no deletion.
ThemeDialog::ThemeDialog(std::string themeFolder, core::Prompter& prompter, ThemeDialogAsk ask, QWidget* parent)
    : QDialog(parent), m_folder(std::move(themeFolder)), m_prompter(prompter), m_ask(std::move(ask)) {
  setWindowTitle("Change Page Theme");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Specify the changes to be applied. Only selected attributes will be changed."));
  auto* grid = new QGridLayout;
  layout->addLayout(grid);

  m_fontCheck = new QCheckBox("Change font of normal text to :");
  m_fontCheck->setObjectName("FontCheck");
  m_fontName = new QLabel;
  m_fontName->setObjectName("FontName");
  m_fontName->setFrameShape(QFrame::StyledPanel);
  auto* fontChange = new QPushButton("Change...");
  fontChange->setObjectName("FontChange");
  grid->addWidget(m_fontCheck, 0, 0);
  grid->addWidget(m_fontName, 0, 1);
  grid->addWidget(fontChange, 0, 2);
  connect(m_fontCheck, &QCheckBox::toggled, this, [this](bool on) { m_choices.font = on; });
  connect(fontChange, &QPushButton::clicked, this, &ThemeDialog::ChangeFont);
  // The font name is held in code page 1252, unlike the image path and theme names, which are
  // converted as UTF-8. Mixing up the two conversions would garble names with accents.
  m_showers.push_back([this] {
    m_fontCheck->setChecked(m_choices.font);
    m_fontName->setText(platform::FromCp1252(m_choices.fontName));
  });

  m_imageCheck = new QCheckBox("Change background image to :");
  m_imageCheck->setObjectName("ImageCheck");
  m_image = new QLineEdit;
  m_image->setObjectName("ImagePath");
  auto* browse = new QPushButton("Browse...");
  browse->setObjectName("Browse");
  grid->addWidget(m_imageCheck, 1, 0);
  grid->addWidget(m_image, 1, 1);
  grid->addWidget(browse, 1, 2);
  connect(m_imageCheck, &QCheckBox::toggled, this, [this](bool on) { m_choices.image = on; });
  // textEdited is sent for typing but not for setText(), so filling the box from Show() does not
  // write back into the choices.
  connect(m_image, &QLineEdit::textEdited, this, [this](const QString& text) { m_choices.imagePath = text.toStdString(); });
  connect(browse, &QPushButton::clicked, this, &ThemeDialog::Browse);
  m_showers.push_back([this] {
    m_imageCheck->setChecked(m_choices.image);
    m_image->setText(Utf8(m_choices.imagePath));
  });

  AddColourRow(grid, 2, "Change background color to :", "Background", &ThemeChoices::background,
               &ThemeChoices::backgroundColor);
  AddColourRow(grid, 3, "Change color of normal text to :", "Text", &ThemeChoices::text, &ThemeChoices::textColor);
  AddColourRow(grid, 4, "Change color of active links to :", "Active", &ThemeChoices::active,
               &ThemeChoices::activeColor);
  AddColourRow(grid, 5, "Change color of visited links to :", "Visited", &ThemeChoices::visited,
               &ThemeChoices::visitedColor);
  AddColourRow(grid, 6, "Change color of links to :", "Link", &ThemeChoices::link, &ThemeChoices::linkColor);

  auto* schemes = new QHBoxLayout;
  layout->addLayout(schemes);
  schemes->addWidget(new QLabel("Schemes : "), 0, Qt::AlignTop);
  m_list = new QListWidget;
  m_list->setObjectName("Schemes");
  m_list->setMaximumHeight(110);
  schemes->addWidget(m_list, 1);
  auto* schemeButtons = new QVBoxLayout;
  schemes->addLayout(schemeButtons);
  auto* saveAs = new QPushButton("Save As...");
  saveAs->setObjectName("SaveAs");
  m_delete = new QPushButton("Delete");
  m_delete->setObjectName("Delete");
  schemeButtons->addWidget(saveAs);
  schemeButtons->addWidget(m_delete);
  schemeButtons->addStretch();
  // itemClicked is not sent by setCurrentRow(), so selecting the new row after "Save As..." does
  // not load that theme over the current choices.
  connect(m_list, &QListWidget::itemClicked, this, &ThemeDialog::ThemeChosen);
  connect(saveAs, &QPushButton::clicked, this, &ThemeDialog::SaveAs);
  connect(m_delete, &QPushButton::clicked, this, &ThemeDialog::DeleteTheme);

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  buttons->addStretch();
  auto* ok = new QPushButton("Ok");
  ok->setObjectName("Ok");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel");
  cancel->setObjectName("Cancel");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Must stay last: it runs all the registered functions and uses the list and the "Delete"
  // button, whose pointers are not set before this point.
  Preset({});
}

// The member pointers tell the row which flag and which colour of m_choices it edits, so one
// function serves all five colours. `name` is the prefix of the object names: "Link" gives
// "LinkCheck", "LinkSwatch" and "LinkChange".
ThemeDialog::Row ThemeDialog::AddColourRow(QGridLayout* grid, int row, const char* caption, const char* name,
                                           bool ThemeChoices::*checked, core::Color ThemeChoices::*value) {
  auto* check = new QCheckBox(caption);
  check->setObjectName(QString(name) + "Check");
  auto* swatch = new QPushButton;
  swatch->setObjectName(QString(name) + "Swatch");
  swatch->setFixedSize(48, 20);
  swatch->setFlat(true);
  swatch->setAutoFillBackground(true);
  auto* change = new QPushButton("Change...");
  change->setObjectName(QString(name) + "Change");
  grid->addWidget(check, row, 0);
  grid->addWidget(swatch, row, 1, Qt::AlignLeft);
  grid->addWidget(change, row, 2);
  connect(check, &QCheckBox::toggled, this, [this, checked](bool on) { m_choices.*checked = on; });
  // Shared by the swatch and "Change...". Choosing a colour also ticks the row, since an unticked
  // value would not count as a change. Without a colour function, or on cancel, neither the flag
  // nor the colour is touched.
  const auto pick = [this, checked, value, check, swatch] {
    if (!m_ask.colour) return;
    const auto chosen = m_ask.colour(this, m_choices.*value);
    if (!chosen) return;
    m_choices.*value = *chosen;
    m_choices.*checked = true;
    check->setChecked(true);
    Paint(swatch, *chosen);
  };
  connect(swatch, &QPushButton::clicked, this, pick);
  connect(change, &QPushButton::clicked, this, pick);
  // Captures the widget pointers by value, because the locals are gone when Show() calls this
  // later. It refers to m_choices through `this`, so it shows the values of that moment.
  m_showers.push_back([this, checked, value, check, swatch] {
    check->setChecked(m_choices.*checked);
    Paint(swatch, m_choices.*value);
  });
  return {check, swatch};
}

// The choices are replaced as a whole, so edits from an earlier run of the same dialog do not
// survive. The list is read again too, which picks up themes added or removed since then.
void ThemeDialog::Preset(const ThemeChoices& choices) {
  m_choices = choices;
  Show();
  RebuildList();
  m_delete->setEnabled(false);
}

// To be called after code has written to m_choices directly; otherwise the controls would go on
// showing the old values.
void ThemeDialog::Show() {
  const ThemeChoices keep = m_choices;  // the check boxes write back as they are set
  for (auto& show : m_showers) show();
  m_choices = keep;
}

// Reads the names from the folder afresh. A name equal to `select` becomes the current row as it
// is added; when none is equal, no row is selected here.
void ThemeDialog::RebuildList(const std::string& select) {
  m_list->clear();
  for (const auto& name : ThemeNames(m_folder)) {
    m_list->addItem(Utf8(name));
    if (name == select) m_list->setCurrentRow(m_list->count() - 1);
  }
}

void ThemeDialog::ThemeChosen() {
  QListWidgetItem* item = m_list->currentItem();
  if (!item) return;
  // A theme that cannot be loaded is reported, and the choices and controls stay as they were.
  auto theme = LoadTheme(m_folder, item->text().toStdString());
  if (!theme) {
    core::TellError(m_prompter, theme.error());
    return;
  }
  // The theme is merged into the existing choices rather than replacing the object, and Show()
  // then brings the controls into line.
  TakeTheme(m_choices, *theme);
  Show();
  m_delete->setEnabled(true);
}

// Proposes the name of the current theme, so saving under the same name takes one click. When
// saving fails, the list is left alone and the choices can be saved again under another name.
void ThemeDialog::SaveAs() {
  if (!m_ask.name) return;
  QListWidgetItem* item = m_list->currentItem();
  const auto name = m_ask.name(this, item ? item->text().toStdString() : std::string());
  if (!name) return;
  // Trimmed here as well, because the name function can be replaced by the caller. The same
  // trimmed text is used for saving and for finding the new row in the list.
  const std::string trimmed = QString::fromStdString(*name).trimmed().toStdString();
  if (auto saved = SaveTheme(m_folder, trimmed, CheckedTheme(m_choices)); !saved) {
    core::TellError(m_prompter, saved.error());
    return;
  }
  RebuildList(trimmed);
  // "Delete" acts on the current row, so it is enabled only if the saved name was found in the
  // rebuilt list.
  m_delete->setEnabled(m_list->currentItem() != nullptr);
}

void ThemeDialog::DeleteTheme() {
  QListWidgetItem* item = m_list->currentItem();
  if (!item) return;
  if (m_prompter.AskYesNo(kDeleteThemeQuestion, core::kAppTitle, core::MessageKind::Warning) != core::Answer::Yes)
    return;
  // The qualifier is needed: inside the class the plain name means this method, not the function
  // that removes the file.
  if (auto gone = wizard::DeleteTheme(m_folder, item->text().toStdString()); !gone)
    core::TellError(m_prompter, gone.error());
  // Done after a failure too, so the list shows what is really in the folder. The choices keep the
  // values of the deleted theme, which can still be applied or saved again.
  RebuildList();
  m_delete->setEnabled(false);
}

void ThemeDialog::Browse() {
  core::FileRequest request;
  request.title = "Background image";
  request.filter = "Images (*.gif;*.jpg;*.jpeg;*.png;*.bmp)|*.gif;*.jpg;*.jpeg;*.png;*.bmp|All files (*.*)|*.*";
  request.folder = m_folder;
  const auto chosen = m_prompter.ChooseOpenFile(request);
  if (!chosen) return;
  // The picked path goes through BrowsedImagePath() with the theme folder, so what is stored may
  // differ from what the user picked. The image row is ticked along with it, as a colour row is.
  m_choices.imagePath = BrowsedImagePath(*chosen, m_folder);
  m_choices.image = true;
  Show();
}

void ThemeDialog::ChangeFont() {
  if (!m_ask.font) return;
  const auto chosen = m_ask.font(this, m_choices.fontName);
  if (!chosen) return;
  m_choices.fontName = *chosen;
  m_choices.font = true;
  Show();
}

// Name() and the test for "Save" trim the text in the same way, so a name of blanks alone keeps
// the button disabled.
ThemeNameDialog::ThemeNameDialog(const QString& proposed, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Save this scheme as ...");
  auto* layout = new QVBoxLayout(this);
  m_edit = new QLineEdit(proposed);
  m_edit->setObjectName("ThemeName");
  layout->addWidget(m_edit);
  auto* buttons = new QDialogButtonBox;
  QPushButton* save = buttons->addButton("Save", QDialogButtonBox::AcceptRole);
  save->setObjectName("Save");
  buttons->addButton(QDialogButtonBox::Cancel);
  layout->addWidget(buttons);
  const auto update = [this, save] { save->setEnabled(!m_edit->text().trimmed().isEmpty()); };
  // Called once by hand, since the proposed text was set before the signal was connected; an empty
  // proposal therefore starts with "Save" disabled.
  update();
  connect(m_edit, &QLineEdit::textChanged, this, update);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString ThemeNameDialog::Name() const { return m_edit->text().trimmed(); }

}  // namespace corvina::wizard::ui

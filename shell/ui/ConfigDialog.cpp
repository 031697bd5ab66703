/*
 * Builds the seven configuration tabs, fills them from the stored values and hands the edited
 * values back through Values. Each builder registers its controls in m_controls under their
 * settings keys; the rules, Load and Values look them up there, so the pages must exist before any
 * of these run. A toggle runs ApplyRules, which enables and disables dependent controls. While
 * Load fills the dialog, m_loading holds back the cards and the default choice meant for changes
 * made by the user. Settings values are not written back here on OK.
 */
#include "shell/ui/ConfigDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Prompter.h"
#include "core/Settings.h"
#include "platform/Associations.h"
#include "platform/Cp1252.h"
#include "shell/ui/CardHost.h"
#include "shell/ui/PageDialogs.h"
#include "shell/ui/PageView.h"
#include "util/ui/ColorSelector.h"

namespace corvina::shell::ui {

using platform::FromCp1252;

namespace {

// The index of a caption becomes the id of its radio button and so the layout value itself;
// reordering the texts would change what a stored value means.
const char* const kLayoutCaptions[shell::kLayoutChoices] = {
    "Fixed : Maintain layout exactly as designed.",
    "Auto : Align entire page to left edge of screen.",
    "Auto : Align entire page to center of screen.",
    "Auto : Align entire page to right edge of screen.",
    "Auto : Expand page to fill any resolution (EXPERIMENTAL)",
};

// The check boxes, each bound to its key and to its field of the values, in the order in
// which Load sets them (a box whose rule clears another comes before it).
const struct {
  // The key must match one passed to Check in a page builder, because Load and Values look it up
  // with at(), which throws for a missing key.
  const char* key;
  // The member pointer lets Load write and Values read the same field, so a new check box needs
  // one line here instead of two matching ones.
  bool shell::ConfigValues::*field;
} kCheckBoxes[] = {
    {"Config/Size-in-ALT", &shell::ConfigValues::SizeInAlt},
    {"Config/Auto-detect", &shell::ConfigValues::AutoDetect},
    {"Config/Assist scaling", &shell::ConfigValues::AssistScaling},
    {"Config/Auto-Thumb", &shell::ConfigValues::AutoThumb},
    {"Config/Un-Animate", &shell::ConfigValues::UnAnimate},
    {"Config/Un-path", &shell::ConfigValues::UnPath},
    {"Config/Unix-ize", &shell::ConfigValues::UnixIze},
    {"Config/Relative-CVD", &shell::ConfigValues::RelativeCvd},
    {"Config/Relative paths", &shell::ConfigValues::RelativePaths},
    {"Config/Convert chars", &shell::ConfigValues::ConvertChars},
    {"Config/Fancy HTML", &shell::ConfigValues::FancyHTML},
    {"Config/LF only", &shell::ConfigValues::LFOnly},
    {"Config/No CRLF", &shell::ConfigValues::NoCRLF},
    {"Config/Browser-Fit", &shell::ConfigValues::BrowserFit},
    {"Config/Auto-load", &shell::ConfigValues::AutoLoad},
    {"Config/Auto-save", &shell::ConfigValues::AutoSave},
    {"Config/Confirm-Del", &shell::ConfigValues::ConfirmDel},
    {"Config/Backup", &shell::ConfigValues::Backup},
    {"Config/Auto-Select", &shell::ConfigValues::AutoSelect},
    {"Config/Ins-Name", &shell::ConfigValues::InsName},
    {"Config/Ins-Mail", &shell::ConfigValues::InsMail},
    {"Config/Use-Mailto", &shell::ConfigValues::UseMailto},
    {"Config/Auto-Activate", &shell::ConfigValues::AutoActivate},
    {"Config/No-AutoShadows", &shell::ConfigValues::NoAutoShadows},
    {"Config/No-Invert", &shell::ConfigValues::NoInvert},
    {"Config/Animated-Menus", &shell::ConfigValues::AnimatedMenus},
    {"Config/Grid", &shell::ConfigValues::Grid},
    {"Config/Sync-Scroll", &shell::ConfigValues::SyncScroll},
    {"Config/Nav-Looks", &shell::ConfigValues::NavLooks},
    {"Config/No cards", &shell::ConfigValues::NoCards},
};

// The widgets and the row have no parent yet; they get one when Page adds the row to its layout.
// The closing stretch keeps the widgets at the left.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  for (QWidget* w : widgets) row->addWidget(w);
  row->addStretch();
  return row;
}

QWidget* Page(std::initializer_list<QLayout*> rows) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  for (QLayout* row : rows) layout->addLayout(row);
  layout->addStretch();
  return page;
}

QHBoxLayout* Item(QWidget* w) { return Row({w}); }

// Text outside the code page becomes empty here, without a message; accept checks the text fields
// first so that the user hears of it.
std::string Cp1252Or(const QString& text) { return platform::ToCp1252(text).value_or(std::string()); }

}  // namespace

ConfigDialog::ConfigDialog(Services& services, QWidget* parent)
    : QDialog(parent), m_s(services), m_pages(new QTabWidget) {
  setObjectName("ConfigDialog");
  setWindowTitle("Corvina Configuration");
  // The detection is held as a function and runs when the button is clicked, so opening the dialog
  // does not query the file association.
  m_detectBrowser = [] { return platform::GetAssociatedCommand(".htm"); };
  m_pages->addTab(BuildImages(), "Images");
  m_pages->addTab(BuildHtml(), "HTML");
  m_pages->addTab(BuildPreferences(), "Preferences");
  m_pages->addTab(BuildAuthor(), "Author");
  m_pages->addTab(BuildBrowser(), "Browser/Placement");
  m_pages->addTab(BuildEffects(), "Effects");
  m_pages->addTab(BuildInterface(), "Interface");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pages);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &ConfigDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ConfigDialog::reject);

  // This waits until the pages are built, since ApplyRules needs controls from several of them.
  // Line edits, spin boxes and the placement group fail the cast and are passed over; colour
  // swatches pass it but are not checkable, so they send no toggles.
  for (auto& [key, control] : m_controls)
    if (auto* box = qobject_cast<QAbstractButton*>(control))
      connect(box, &QAbstractButton::toggled, this, [this] { ApplyRules(); });
  // Loading comes after the connections, so the handlers see the changes it makes, with m_loading
  // set to keep them quiet.
  Load(shell::ReadConfigValues(m_s.settings));
  resize(std::max(sizeHint().width(), 700), sizeHint().height());  // room for all seven tabs
}

// The key doubles as object name and map key. The box has no parent until the caller puts it in a
// layout, so each one must be placed on a page.
QCheckBox* ConfigDialog::Check(const QString& key, const char* caption) {
  auto* box = new QCheckBox(QString::fromLatin1(caption));
  box->setObjectName(key);
  m_controls[key] = box;
  return box;
}

QPushButton* ConfigDialog::Swatch(const QString& key) {
  auto* swatch = new QPushButton;
  swatch->setObjectName(key);
  swatch->setFixedSize(40, 22);
  m_controls[key] = swatch;
  // The current colour is read from the button at the click, so the picker starts from the latest
  // choice. Without a choice the swatch stays as it is.
  connect(swatch, &QPushButton::clicked, this, [this, swatch] {
    const auto current = static_cast<core::Color>(swatch->property("color").toUInt());
    const auto chosen = util::ui::PickColour(this, current, util::ui::DocumentColourContext(m_s.doc, &m_s.settings, m_s.design.EditingArea(), m_s.design.SelectedAreas()));
    if (chosen) SetSwatch(swatch, *chosen);
  });
  return swatch;
}

void ConfigDialog::SetSwatch(QPushButton* swatch, core::Color color) {
  // The property holds the value that Values reads back; the icon merely shows it. Setting one
  // without the other would make the dialog show a colour it does not store.
  swatch->setProperty("color", static_cast<uint>(color));
  QPixmap pixmap(30, 14);
  pixmap.fill(platform::ToQColor(color));
  swatch->setIcon(QIcon(pixmap));
  swatch->setIconSize(pixmap.size());
}

QWidget* ConfigDialog::Control(const QString& key) const {
  const auto it = m_controls.find(key);
  // An unknown key gives null here, unlike the at() lookups elsewhere in the class, which throw.
  return it == m_controls.end() ? nullptr : it->second;
}

// ---- pages ------------------------------------------------------------------------------------

QWidget* ConfigDialog::BuildImages() {
  m_threshold = new QLineEdit;
  m_threshold->setObjectName("Config/Thumb threshold");
  m_threshold->setFixedWidth(48);
  m_controls["Config/Thumb threshold"] = m_threshold;
  // The threshold is corrected when editing ends, so a number can pass through values outside the
  // range while it is typed.
  connect(m_threshold, &QLineEdit::editingFinished, this,
          [this] { m_threshold->setText(QString::number(shell::ClampThumbThreshold(m_threshold->text().toStdString()))); });
  auto thumb = [this](const char* key) {
    auto* edit = new QLineEdit;
    edit->setObjectName(key);
    edit->setFixedWidth(48);
    m_controls[key] = edit;
    // The thumbnail sizes are corrected at each keystroke. textEdited reports user edits and not
    // setText, so the correction does not call itself again.
    connect(edit, &QLineEdit::textEdited, this, [edit](const QString& text) {
      edit->setText(QString::number(shell::ClampThumbnailSize(text.toStdString())));
    });
    return edit;
  };
  m_thumbWidth = thumb("Config/Thumbnail width");
  m_thumbHeight = thumb("Config/Thumbnail height");
  m_editors = new QPushButton("Configure Editors...");
  m_editors->setObjectName("ConfigureEditors");
  // The button stays off until SetEditorsDialog supplies something to open.
  m_editors->setEnabled(false);
  connect(m_editors, &QPushButton::clicked, this, [this] {
    if (m_openEditors) m_openEditors();
  });
  return Page({Item(Check("Config/Size-in-ALT", "Find && include image size with ALT text when generating HTML .")),
               Item(Check("Config/Auto-detect", "Always auto-detect editors.")),
               Item(Check("Config/Assist scaling", "Assisted image scaling.")),
               Row({Check("Config/Auto-Thumb", "Bring-up optimizer on resizing to"), m_threshold,
                    new QLabel("% of the original size.")}),
               Row({new QLabel("Thumbnail size :"), m_thumbWidth, new QLabel("x"), m_thumbHeight, new QLabel("pixels")}),
               Item(Check("Config/Un-Animate", "Show animated GIFs as static.")), Row({m_editors})});
}

QWidget* ConfigDialog::BuildHtml() {
  m_convertFiles = new QCheckBox("Convert filenames to ");
  m_convertFiles->setObjectName("ConvertFilenames");
  m_upper = new QRadioButton("upper");
  m_upper->setObjectName("Config/Cap-file");
  m_lower = new QRadioButton("lower case.");
  m_lower->setObjectName("Config/Low-file");
  m_controls["Config/Cap-file"] = m_upper;
  m_controls["Config/Low-file"] = m_lower;
  // The group makes the two choices exclude each other. The check box beside them is no setting of
  // its own: Load derives it from the two radio buttons, and Values reads just those.
  m_caseGroup = new QButtonGroup(this);
  m_caseGroup->addButton(m_upper);
  m_caseGroup->addButton(m_lower);
  connect(m_convertFiles, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) {
      // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
      // while both are cleared. Otherwise one case would stay set and be stored although
      // conversion is off.
      m_caseGroup->setExclusive(false);
      m_upper->setChecked(false);
      m_lower->setChecked(false);
      m_caseGroup->setExclusive(true);
    } else if (!m_loading && !m_upper->isChecked() && !m_lower->isChecked()) {
      // Ticking the box by hand needs some case to apply, so upper is taken. During Load this is
      // skipped, because Load sets the stored case right afterwards.
      m_upper->setChecked(true);
    }
    // The check box is not in m_controls, so the constructor's loop does not connect it and the
    // rules must be applied from here.
    ApplyRules();
  });
  QCheckBox* unpath = Check("Config/Un-path", "Remove paths in generated HTML");
  connect(unpath, &QCheckBox::toggled, this, [this](bool on) {
    if (on) Card(8);
  });
  QCheckBox* noCrlf = Check("Config/No CRLF", "Remove all CR/LF and formatting from HTML.");
  connect(noCrlf, &QCheckBox::toggled, this, [this](bool on) {
    if (on) Card(9);
  });
  return Page({Item(unpath), Item(Check("Config/Unix-ize", "Replace '\\' with '/' in file paths.")),
               Item(Check("Config/Relative paths", "Always use relative paths.")),
               Item(Check("Config/Relative-CVD", "Store relative paths in documents (.CVD files).")),
               Item(Check("Config/Convert chars", "Convert all chars above #127 to &&#nnn notation.")),
               Item(Check("Config/Fancy HTML", "Generate 'fancy' (indented) HTML.")),
               Item(Check("Config/LF only", "Change all CR/LF to LF (for UNIX).")), Item(noCrlf),
               Item(Check("Config/Browser-Fit", "Fit today's browsers")),
               Row({m_convertFiles, m_upper, m_lower})});
}

QWidget* ConfigDialog::BuildPreferences() {
  m_saveTime = new QSpinBox;
  m_saveTime->setObjectName("Config/Save time");
  // The spin box pulls values into its range: a stored 0 shows as 1 and 1200 as 999, and Values
  // then returns the shown number.
  m_saveTime->setRange(1, 999);
  m_controls["Config/Save time"] = m_saveTime;
  m_textSize = new QSpinBox;
  m_textSize->setObjectName("Config/Default-TextSize");
  m_textSize->setRange(1, 7);
  m_controls["Config/Default-TextSize"] = m_textSize;
  QCheckBox* autoSave = Check("Config/Auto-save", "AutoSave after ");
  // This card comes when the option is switched off, unlike those of the HTML page, which come
  // when one is switched on.
  connect(autoSave, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) Card(5);
  });
  return Page({Item(Check("Config/Auto-load", "Auto-load last file on start-up.")),
               Row({autoSave, m_saveTime, new QLabel("minutes.")}),
               Item(Check("Config/Confirm-Del", "Confirm while deleting area.")),
               Item(Check("Config/Backup", "Make backups (.BAK) while saving.")),
               Item(Check("Config/Auto-Select", "Switch to Select Tool after creating area.")),
               Row({new QLabel("Default text size"), m_textSize, new QLabel("(1 smallest, 7 largest)")})});
}

QWidget* ConfigDialog::BuildAuthor() {
  m_author = new QLineEdit;
  m_author->setObjectName("Setup/Author Name");
  // The limit also cuts a longer stored name when Load sets the text.
  m_author->setMaxLength(static_cast<int>(shell::kMaxAuthorName));
  m_controls["Setup/Author Name"] = m_author;
  m_mail = new QLineEdit;
  m_mail->setObjectName("Setup/Mail to");
  m_controls["Setup/Mail to"] = m_mail;
  QCheckBox* insMail = Check("Config/Ins-Mail", "Insert ");
  connect(insMail, &QCheckBox::toggled, this, [this](bool on) {
    // Use-Mailto is looked up when the signal fires, so it may be created further down. Clearing
    // it matters because ApplyRules would just disable it, and Values reads disabled boxes too.
    if (!on) static_cast<QCheckBox*>(m_controls.at("Config/Use-Mailto"))->setChecked(false);
  });
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Name : "), 0, 0);
  grid->addWidget(m_author, 0, 1);
  grid->addWidget(Check("Config/Ins-Name", "Insert on page."), 0, 2);
  grid->addWidget(new QLabel("e-mail  :"), 1, 0);
  grid->addWidget(m_mail, 1, 1);
  auto* mailOptions = new QHBoxLayout;
  mailOptions->addWidget(insMail);
  mailOptions->addWidget(Check("Config/Use-Mailto", "as a link."));
  grid->addLayout(mailOptions, 1, 2);
  grid->addWidget(new QLabel("Colour :"), 2, 0);
  m_footerSwatch = Swatch("Config/Footer-Color");
  grid->addWidget(m_footerSwatch, 2, 1, Qt::AlignLeft);
  return Page({grid});
}

QWidget* ConfigDialog::BuildBrowser() {
  m_browser = new QLineEdit;
  m_browser->setObjectName("Editors/.htm");
  m_controls["Editors/.htm"] = m_browser;
  auto* detect = new QPushButton("Auto-detect");
  detect->setObjectName("AutoDetectBrowser");
  connect(detect, &QPushButton::clicked, this, [this] {
    // An empty detector counts as an empty command instead of throwing at the call. The result
    // replaces whatever the field held.
    const std::string command = m_detectBrowser ? m_detectBrowser() : std::string();
    m_browser->setText(FromCp1252(shell::BrowserFromAssociation(command)));
  });
  auto* browse = new QPushButton("...");
  browse->setObjectName("BrowseBrowser");
  browse->setFixedWidth(32);
  connect(browse, &QPushButton::clicked, this, [this] { ChooseProgramInto(m_browser, m_s.prompter); });
  auto* placement = new QGroupBox("Page placement");
  placement->setObjectName("Config/Layout");
  // The group box is registered for lookup by key; the chosen layout itself is read from m_layout.
  m_controls["Config/Layout"] = placement;
  auto* placementLayout = new QVBoxLayout(placement);
  m_layout = new QButtonGroup(this);
  for (int i = 0; i < shell::kLayoutChoices; ++i) {
    auto* choice = new QRadioButton(QString::fromLatin1(kLayoutCaptions[i]));
    choice->setObjectName(QString("Layout%1").arg(i));
    // With the loop index as id, checkedId returns the layout value directly and Load can find the
    // button by that value.
    m_layout->addButton(choice, i);
    placementLayout->addWidget(choice);
  }
  // Only a choice made by hand (a click) brings the card.
  connect(m_layout, &QButtonGroup::idClicked, this, [this](int id) {
    if (id == shell::kLayoutExpand) Card(26);
  });
  auto* browserRow = new QHBoxLayout;
  browserRow->addWidget(new QLabel("Web Browser :"));
  browserRow->addWidget(m_browser, 1);
  browserRow->addWidget(browse);
  browserRow->addWidget(detect);
  return Page({browserRow, Item(Check("Config/Auto-Activate", "Bring browser window to front while previewing.")),
               Item(placement)});
}

QWidget* ConfigDialog::BuildEffects() {
  m_shadowSwatch = Swatch("Config/Shadow-Color");
  // The two options are tied in ApplyRules: a fixed shadow colour leaves nothing for the dark
  // shadow handling to decide, so No-Invert is then disabled.
  return Page({Row({Check("Config/No-AutoShadows", "Always use this color for shadows : "), m_shadowSwatch}),
               Item(Check("Config/No-Invert", "Disable automatic handling of very dark shadows."))});
}

QWidget* ConfigDialog::BuildInterface() {
  m_gridSize = new QSpinBox;
  m_gridSize->setObjectName("Config/Grid-Size");
  m_gridSize->setRange(4, 20);
  // The step applies to the arrows; an odd number within 4 to 20 can still be typed.
  m_gridSize->setSingleStep(2);
  m_controls["Config/Grid-Size"] = m_gridSize;
  m_enableCards = new QPushButton("Enable all cards");
  m_enableCards->setObjectName("EnableAllCards");
  connect(m_enableCards, &QPushButton::clicked, this, [this] {
    // This acts on the settings at the click, not through Values, so it does not wait for OK. A
    // failure is told to the user and leaves the dialog open.
    if (auto r = m_s.settings.EnableAllCards(); !r)
      core::TellError(m_s.prompter, r.error());
  });
  QCheckBox* navLooks = Check("Config/Nav-Looks", "Navigator look && feel");
  // The hidden box still carries the stored value from Load to Values, and kCheckBoxes lists its
  // key, so leaving it out would make the lookup throw.
  navLooks->hide();  // kept for the canvas; not offered to the user
  return Page({Item(Check("Config/Animated-Menus", "Animated menus.")),
               Row({Check("Config/Grid", "Snap to grid of "), m_gridSize, new QLabel("pixels.")}),
               Item(Check("Config/Sync-Scroll", "Page follows scroll-bar.  (slower)")), Item(navLooks),
               Row({Check("Config/No cards", "Disable Info-cards."), m_enableCards})});
}

// ---- values -----------------------------------------------------------------------------------

void ConfigDialog::SetEditorsDialog(std::function<void()> open) {
  m_openEditors = std::move(open);
  // An empty function switches the button off again, so the button is enabled exactly when there
  // is something to call.
  m_editors->setEnabled(static_cast<bool>(m_openEditors));
}

void ConfigDialog::Card(int n) {
  // Handlers ask for cards through here so that filling the dialog from the settings does not
  // bring up one for each stored option.
  if (!m_loading) m_s.cards.ShowCard(n);
}

// Sets each dependent control from the current checks alone, so it can run after any toggle and in
// any order. It changes enabling and leaves the values: with Un-path checked, Relative paths is
// greyed but keeps its tick, and Values still returns it.
void ConfigDialog::ApplyRules() {
  auto checked = [this](const char* key) { return static_cast<QAbstractButton*>(m_controls.at(key))->isChecked(); };
  auto enable = [this](const char* key, bool on) { m_controls.at(key)->setEnabled(on); };
  enable("Config/Save time", checked("Config/Auto-save"));
  enable("Config/Relative paths", !checked("Config/Un-path"));
  enable("Config/Unix-ize", !checked("Config/Un-path"));
  enable("Config/Fancy HTML", !checked("Config/No CRLF"));
  enable("Config/Cap-file", m_convertFiles->isChecked());
  enable("Config/Low-file", m_convertFiles->isChecked());
  enable("Config/Grid-Size", checked("Config/Grid"));
  enable("Config/No-Invert", !checked("Config/No-AutoShadows"));
  enable("Config/Use-Mailto", checked("Config/Ins-Mail"));
  m_enableCards->setEnabled(!checked("Config/No cards"));
}

void ConfigDialog::Load(const shell::ConfigValues& v) {
  m_loading = true;
  // The order of the table counts: Ins-Mail clears Use-Mailto when switched off, so Use-Mailto is
  // set after it and ends up as stored.
  for (const auto& box : kCheckBoxes) static_cast<QAbstractButton*>(m_controls.at(box.key))->setChecked(v.*box.field);
  m_threshold->setText(QString::number(v.ThumbThreshold));
  m_thumbWidth->setText(QString::number(v.ThumbnailWidth));
  m_thumbHeight->setText(QString::number(v.ThumbnailHeight));
  // This goes before the radio buttons, since unticking the box clears both. With just LowFile
  // stored the box is ticked, m_loading holds back the default upper, and lower is set below; if
  // both are stored, upper wins.
  m_convertFiles->setChecked(v.CapFile || v.LowFile);
  if (v.CapFile) m_upper->setChecked(true);
  else if (v.LowFile) m_lower->setChecked(true);
  m_saveTime->setValue(v.SaveTime);
  m_textSize->setValue(v.DefaultTextSize);
  m_author->setText(FromCp1252(v.AuthorName));
  m_mail->setText(FromCp1252(v.MailTo));
  SetSwatch(m_footerSwatch, v.FooterColor);
  m_browser->setText(FromCp1252(v.Browser));
  // A stored layout without a button finds null and changes no choice.
  if (QAbstractButton* choice = m_layout->button(v.Layout)) choice->setChecked(true);
  SetSwatch(m_shadowSwatch, v.ShadowColor);
  m_gridSize->setValue(shell::ClampGridSize(v.GridSize));
  // Toggles fire on changes alone, so a load that alters no box would otherwise leave the enabling
  // untouched, as with a first load of values that are all off.
  ApplyRules();
  m_loading = false;
}

shell::ConfigValues ConfigDialog::Values() const {
  shell::ConfigValues v;
  for (const auto& box : kCheckBoxes) v.*box.field = static_cast<QAbstractButton*>(m_controls.at(box.key))->isChecked();
  // The numbers are clamped again because the field may hold text for which editingFinished has
  // not yet run.
  v.ThumbThreshold = shell::ClampThumbThreshold(m_threshold->text().toStdString());
  v.ThumbnailWidth = shell::ClampThumbnailSize(m_thumbWidth->text().toStdString());
  v.ThumbnailHeight = shell::ClampThumbnailSize(m_thumbHeight->text().toStdString());
  v.CapFile = m_upper->isChecked();
  v.LowFile = m_lower->isChecked();
  v.SaveTime = m_saveTime->value();
  v.DefaultTextSize = m_textSize->value();
  v.AuthorName = Cp1252Or(m_author->text());
  v.MailTo = Cp1252Or(m_mail->text());
  v.FooterColor = static_cast<core::Color>(m_footerSwatch->property("color").toUInt());
  v.Browser = Cp1252Or(m_browser->text().trimmed());
  // checkedId is -1 while no button is checked, which becomes layout 0, the fixed one.
  v.Layout = std::max(0, m_layout->checkedId());
  v.ShadowColor = static_cast<core::Color>(m_shadowSwatch->property("color").toUInt());
  v.GridSize = m_gridSize->value();
  return v;
}

// The fields are checked in order and the first refused one gets the focus and keeps the dialog
// open, so the user corrects one text at a time.
void ConfigDialog::accept() {
  // Texts the settings cannot hold are refused before anything is written.
  for (QLineEdit* edit : {m_author, m_mail, m_browser})
    if (!platform::FieldText(edit->text(), m_s.prompter)) {
      edit->setFocus();
      return;
    }
  QDialog::accept();
}

}  // namespace corvina::shell::ui

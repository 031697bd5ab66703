/*
 * Implements the property dialogs for links, images, horizontal rules, embedded objects, targets,
 * Java applets and special areas. Constructors turn stored values into widgets, small handlers
 * keep dependent widgets in step, and OK checks and collects the fields and closes only if the
 * check or store succeeds. The image and rule dialogs have two modes: bound to an area they write
 * to the document, while the insert mode leaves the values for the caller, as the link and applet
 * dialogs also do. Object links and the global link list are written at once, whatever the
 * surrounding dialog's result. The services object is shared by reference and must outlive every
 * dialog.
 */
#include "design/ui/ObjectDialogs.h"

#include <QApplication>
#include <QEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/Strings.h"
#include "images/ui/OptimizerDialog.h"
#include "platform/Cp1252.h"
#include "util/ui/NamedWidgets.h"

namespace corvina::design::ui {

// Decodes model bytes for display; ModelText is the way back for text the user may have changed.
QString Q(std::string_view cp1252) { return platform::FromCp1252(cp1252); }

// The refused character is fetched so that the message can name it. An empty result means the user
// has already been told, so callers simply return and leave their dialog open.
std::optional<std::string> ModelText(const QString& text, core::Prompter& prompter) {
  QChar bad;
  auto converted = platform::ToCp1252(text, &bad);
  if (!converted) prompter.Tell(platform::Cp1252RefusalMessage(bad).toStdString(), core::kAppTitle, core::MessageKind::Warning);
  return converted;
}

namespace {

using util::ui::Button;
using util::ui::Check;
using util::ui::Edit;
using util::ui::OkCancel;

// Unconvertible text silently becomes empty here. Before storing anything, an OK handler therefore
// has to run AllCp1252 over the same fields.
std::string TextOf(const QLineEdit* e) { return platform::ToCp1252(e->text()).value_or(std::string()); }

/// Every control's text is cp1252; the first one that is not is named to the user.
bool AllCp1252(std::initializer_list<QString> texts, core::Prompter& prompter) {
  for (const QString& t : texts)
    if (!ModelText(t, prompter)) return false;
  return true;
}

// Gives an empty text for a blank name and for a file whose size cannot be read. A relative name
// is looked up from the document's folder. A file of 1234 bytes gives "1234 byte(s).", and an
// empty file still gives "0 byte(s).".
QString SizeText(const std::string& name, const FilePlacement& placement) {
  const std::string trimmed = core::Trim(name);
  if (trimmed.empty()) return {};
  const int64_t size = core::FileSize(core::ExpandFileName(trimmed, DocumentFolder(placement)));
  if (size < 0) return {};
  return QString::number(size) + QStringLiteral(" byte(s).");
}

}  // namespace

// ---- link ------------------------------------------------------------------------------------

TLinkDialog::TLinkDialog(const LinkRequest& request, DialogServices& services, QWidget* parent)
    : QDialog(parent), m_services(services) {
  setObjectName("TLinkDialog");
  setWindowTitle(QStringLiteral("Link Details"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto* linked = new QLabel(Q(request.linkedText), this);
  linked->setObjectName("LinkedText");
  auto* linkedLabel = new QLabel(request.objectMode ? QStringLiteral("Link object :") : QStringLiteral("Linked Text :"), this);
  linkedLabel->setObjectName("LinkedLabel");
  form->addRow(linkedLabel, linked);

  m_url = new QComboBox(this);
  m_url->setObjectName("URLEdit");
  m_url->setEditable(true);
  // Typed URLs enter the list through the editingFinished handler below, trimmed and without
  // duplicates, so the combo box's own insertion on Enter is switched off.
  m_url->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& u : request.pageUrls) m_url->addItem(Q(u));
  // The global links follow the page's own links behind a separator, which is added only when
  // there is something to separate.
  const std::vector<std::string> global = GlobalLinkEntries(services.settings.HistoryLinks());
  if (!global.empty()) {
    m_url->addItem(Q(kGlobalSeparator));
    for (const std::string& g : global) m_url->addItem(Q(g));
  }
  m_url->addItem(QStringLiteral("javascript:void(0)"));
  m_url->setEditText(request.value.Url.empty() ? QStringLiteral("http://") : Q(request.value.Url));
  auto* browse = Button(this, "BrowseButt", QStringLiteral("..."));
  auto* urlRow = new QHBoxLayout;
  urlRow->addWidget(m_url, 1);
  urlRow->addWidget(browse);
  form->addRow(QStringLiteral("URL to link to :"), urlRow);
  form->addRow(new QLabel(QStringLiteral("( Precede with a #  to specify an internal target )"), this));

  m_linkAll = Check(this, "linkall", QStringLiteral("Link all occurances of the text"), request.linkAll);
  // In object mode the box is merely hidden: it keeps the requested state, and OkButtClick still
  // reads it.
  m_linkAll->setVisible(!request.objectMode);
  form->addRow(m_linkAll);
  auto* globalRow = new QHBoxLayout;
  auto* addGlobal = Button(this, "AddGlobalButt", QStringLiteral("Add to global list"));
  auto* clearGlobal = Button(this, "ClearGlobalButt", QStringLiteral("Clear global list"));
  globalRow->addWidget(addGlobal);
  globalRow->addWidget(clearGlobal);
  form->addRow(globalRow);

  m_target = new QComboBox(this);
  m_target->setObjectName("TargetEdit");
  m_target->setEditable(true);
  m_target->addItems({"_self", "_blank", "_parent", "_top"});
  // Needed for an empty target as well; without it the first item, "_self", would appear as the
  // target of a link that has none.
  m_target->setEditText(Q(request.value.Target));
  form->addRow(QStringLiteral("Target window :"), m_target);
  m_event = new QPlainTextEdit(Q(request.value.EventCode), this);
  m_event->setObjectName("EventEdit");
  m_event->setFixedHeight(60);
  m_event->installEventFilter(this);  // entering it while empty shows card 20
  form->addRow(QStringLiteral("Event code :"), m_event);
  auto* count = new QLabel(QString::number(services.doc.LinkCount()) + QStringLiteral(" link(s) on page."), this);
  count->setObjectName("LinkCount");
  form->addRow(count);
  layout->addLayout(form);

  // OkCancel adds its button row as the last item of the layout, and the clear button is put into
  // that row below. Nothing may be added to the layout in between, or the lookup of the last item
  // would find something else.
  m_ok = OkCancel(this, layout, [this] { OkButtClick(); });
  auto* clear = Button(this, "ClearButt", QStringLiteral("Clear Link"));
  clear->setEnabled(request.clearEnabled);
  layout->itemAt(layout->count() - 1)->layout()->addWidget(clear);

  connect(m_url, &QComboBox::editTextChanged, this, &TLinkDialog::UpdateOk);
  // Keeps a typed URL in the drop-down list for as long as the dialog is open. The comparison is
  // case-sensitive, so two spellings of one address are both kept.
  connect(m_url->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    const QString url = m_url->currentText().trimmed();
    if (!url.isEmpty() && m_url->findText(url) < 0) m_url->addItem(url);
  });
  connect(clear, &QPushButton::clicked, this, &TLinkDialog::ClearButtClick);
  connect(addGlobal, &QPushButton::clicked, this, &TLinkDialog::AddGlobalClick);
  connect(clearGlobal, &QPushButton::clicked, this, &TLinkDialog::ClearGlobalClick);
  connect(browse, &QPushButton::clicked, this, &TLinkDialog::BrowseClick);
  // Runs from the event loop, so the focus and card 29 come once the dialog is on screen and not
  // during construction.
  QTimer::singleShot(0, this, [this] {
    m_url->setFocus();
    m_services.Card(29);
  });
  // The text was set before the signal was connected, so the first state of OK has to be worked
  // out by hand.
  UpdateOk();
}

// Only watches: the event goes on to the base class, so the memo still receives its focus. The
// card comes each time the memo is entered while empty.
bool TLinkDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_event && event->type() == QEvent::FocusIn && m_event->toPlainText().isEmpty()) m_services.Card(20);
  return QDialog::eventFilter(watched, event);
}

// Each field falls back to an empty text if it does not fit cp1252. OkButtClick checks them first;
// the global list and the clear action use the value without that check.
LinkValue TLinkDialog::Value() const {
  return {platform::ToCp1252(m_url->currentText()).value_or(""), platform::ToCp1252(m_event->toPlainText()).value_or(""),
          platform::ToCp1252(m_target->currentText()).value_or("")};
}

void TLinkDialog::UpdateOk() { m_ok->setEnabled(!m_url->currentText().trimmed().isEmpty()); }

void TLinkDialog::OkButtClick() {
  if (!AllCp1252({m_url->currentText(), m_event->toPlainText(), m_target->currentText()}, m_services.prompter)) return;
  auto checked = CheckLink(Value());
  if (!checked) {
    core::TellError(m_services.prompter, checked.error());
    return;
  }
  // Has to be filled before accept, since RunLinkDialog reads the result as soon as exec returns.
  // The link is stored by the caller and not here.
  m_result = {LinkResult::Action::Ok, *checked, m_linkAll->isChecked()};
  accept();
}

// Anything but Yes leaves the dialog open and the link untouched.
void TLinkDialog::ClearButtClick() {
  if (m_services.prompter.AskYesNo("Are you sure you want to remove links to selected text ?", "Confirm Action",
                                   core::MessageKind::Confirmation) != core::Answer::Yes)
    return;
  // The value is passed along unchecked; for this action EditObjectLink looks only at the action.
  m_result = {LinkResult::Action::Clear, Value(), false};
  // 2 is neither Rejected (0) nor Accepted (1). RunLinkDialog tests only for Rejected, so this
  // code lets the clear request through as a result.
  done(2);
}

// Written to the settings immediately, so the entry remains even if the dialog is then cancelled.
void TLinkDialog::AddGlobalClick() {
  const std::string url = CleanUrl(Value().Url);
  (void)m_services.settings.SetHistoryLinks(AddGlobalLink(m_services.settings.HistoryLinks(), url));
}

// Once confirmed, the stored list is emptied at once; cancelling the dialog afterwards does not
// bring it back.
void TLinkDialog::ClearGlobalClick() {
  if (m_services.prompter.AskYesNo("This will permanently delete all links in the global list. Links on the page will "
                                   "not be affected.\n\rAre you sure you want to proceed with deletion?",
                                   "Delete Confirmation", core::MessageKind::Warning) != core::Answer::Yes)
    return;
  (void)m_services.settings.SetHistoryLinks("");
}

void TLinkDialog::BrowseClick() {
  core::FileRequest request;
  request.title = "Select file to link to...";
  request.filter = "HTML Files|*.htm;*.html|All files|*.*";
  auto file = m_services.prompter.ChooseOpenFile(request);
  if (!file) return;
  // The file is entered relative to the document, so the link still holds when page and file are
  // moved together. setEditText emits editTextChanged, which brings OK up to date without a
  // further call.
  m_url->setEditText(Q(core::MakeRelativePath(*file, m_services.doc.DocumentFileName(), core::CurrentFolder())));
}

// Both OK and "Clear Link" give a result; the caller tells them apart by its action. Nothing is
// returned only for a cancelled dialog.
std::optional<LinkResult> RunLinkDialog(QWidget* parent, const LinkRequest& request, DialogServices& services) {
  TLinkDialog dialog(request, services, parent);
  if (dialog.exec() == QDialog::Rejected) return std::nullopt;
  return dialog.Result();
}

// Stores or clears the link in the document directly. Cancelling the image or embed dialog from
// which it was opened therefore does not undo it.
void EditObjectLink(QWidget* parent, int n, const std::string& objectFile, DialogServices& services) {
  LinkRequest request;
  request.objectMode = true;
  request.linkedText = core::ExtractFileName(objectFile);
  request.pageUrls = PageLinkUrls(services.doc);
  const int link = ObjectLinkOf(services.doc, n);
  // Zero or less means that the object has no link yet: the fields start empty and "Clear Link"
  // stays disabled.
  if (link > 0) {
    request.clearEnabled = true;
    request.value = LinkValueOf(services.doc.Link(link).Text);
  }
  auto result = RunLinkDialog(parent, request, services);
  if (!result) return;
  if (result->action == LinkResult::Action::Clear) {
    ClearObjectLink(services.doc, n);
    return;
  }
  if (auto applied = ApplyObjectLink(services.doc, n, result->value); !applied)
    core::TellError(services.prompter, applied.error());
}

// ---- image -----------------------------------------------------------------------------------

TImageDialog::TImageDialog(int n, DialogServices& services, QWidget* parent)
    : QDialog(parent), m_area(n), m_services(services),
      m_placement(FilePlacementOf(services.settings, services.doc)) {
  // Build has to come first, since Fill writes into the widgets that Build creates.
  Build();
  Fill(ImageValuesOf(services.doc.Area(n)));
}

TImageDialog::TImageDialog(const ImageInsert& insert, DialogServices& services, QWidget* parent)
    : QDialog(parent), m_area(0), m_services(services), m_placement(FilePlacementOf(services.settings, services.doc)),
      m_valuesOnly(true), m_insertWidth(insert.width), m_insertHeight(insert.height) {
  // The insert mode has no area. m_valuesOnly sends OK to PlaceImageValues in place of ApplyImage,
  // and the optimizer gets the size given with the request.
  Build();
  Fill(insert.values);
  // A tag has no link record of its own: the link goes around it in the text.
  m_link->hide();
}

void TImageDialog::Build() {
  setObjectName("TImageDialog");
  setWindowTitle(QStringLiteral("Image Details"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // Makes one file row with its three buttons, plus a size label on the grid row below. That is
  // why the calls use rows 0 and 2 and the next free row is 4. The edit and label pointers are
  // written into the members passed by reference. The click handlers copy the edit pointer,
  // because they run long after Build has returned. The prefix forms the object names, so "lores"
  // gives "loresBrowse".
  auto fileRow = [&](int row, const QString& label, const char* name, const char* prefix, QLineEdit*& edit,
                     QLabel*& size, bool lores) {
    grid->addWidget(new QLabel(label, this), row, 0);
    edit = Edit(this, name);
    edit->setMinimumWidth(300);
    grid->addWidget(edit, row, 1);
    auto* browse = Button(this, (std::string(prefix) + "Browse").c_str(), QStringLiteral("Browse..."));
    auto* editButton = Button(this, (std::string(prefix) + "Edit").c_str(), QStringLiteral("Edit"));
    auto* acquire = Button(this, (std::string(prefix) + "Acquire").c_str(), QStringLiteral("Acquire"));
    grid->addWidget(browse, row, 2);
    grid->addWidget(editButton, row, 3);
    grid->addWidget(acquire, row, 4);
    size = new QLabel(this);
    size->setObjectName((std::string(prefix) + "Size").c_str());
    grid->addWidget(size, row + 1, 1);
    connect(browse, &QPushButton::clicked, this, [this, lores] { BrowseImage(lores); });
    connect(editButton, &QPushButton::clicked, this, [this, e = edit] { EditClick(e); });
    connect(acquire, &QPushButton::clicked, this, [this, e = edit] { AcquireClick(e); });
  };
  fileRow(0, QStringLiteral("Image Source : "), "imagefile", "image", m_image, m_imageSize, false);
  fileRow(2, QStringLiteral("Low-resolution Image :"), "loresfile", "lores", m_lores, m_loresSize, true);
  grid->addWidget(new QLabel(QStringLiteral("Alternate Text : "), this), 4, 0);
  m_alt = Edit(this, "AltText");
  grid->addWidget(m_alt, 4, 1, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Image ID (name) :"), this), 5, 0);
  m_id = Edit(this, "ImageID");
  grid->addWidget(m_id, 5, 1, 1, 4);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  auto* maps = new QGroupBox(QStringLiteral("------ For Image Maps ------"), this);
  auto* mapRow = new QHBoxLayout(maps);
  m_useMap = Check(maps, "UseMap", QStringLiteral("Use this map :"), false);
  m_mapName = Edit(maps, "MapName");
  mapRow->addWidget(m_useMap);
  mapRow->addWidget(m_mapName, 1);
  mapRow->addWidget(new QLabel(QStringLiteral("(create the actual map in a custom area)"), maps));
  layout->addWidget(maps);

  auto* fit = new QHBoxLayout;
  m_stretch = new QRadioButton(QStringLiteral("Stretch to fit area"), this);
  m_stretch->setObjectName("StretchOrNot");
  m_bestFit = new QRadioButton(QStringLiteral("Best fit (maintain aspect ratio)"), this);
  m_bestFit->setObjectName("BestFit");
  fit->addWidget(m_stretch);
  fit->addWidget(m_bestFit);
  layout->addLayout(fit);
  m_limit = Check(this, "LimitSize", QStringLiteral("Do not resize to larger than original."), false);
  layout->addWidget(m_limit);
  auto* copies = new QHBoxLayout;
  // The copy choice is not part of what Fill loads; each dialog starts with the page directory
  // ticked.
  m_copyPage = Check(this, "Copy2Page", QStringLiteral("Copy to page directory"), true);
  m_copyImage = Check(this, "Copy2Image", QStringLiteral("Copy to image directory"), false);
  copies->addWidget(m_copyPage);
  copies->addWidget(m_copyImage);
  layout->addLayout(copies);
  auto* actions = new QHBoxLayout;
  m_jpg = Button(this, "JPGButt", QStringLiteral("Convert / Optimize Graphics ..."));
  m_link = Button(this, "LinkButt", QStringLiteral("Link to..."));
  actions->addWidget(m_jpg);
  actions->addWidget(m_link);
  layout->addLayout(actions);
  m_ok = OkCancel(this, layout, [this] { OkButtClick(); });
  m_status = new QLabel(this);
  m_status->setObjectName("StatusLine");
  m_status->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(m_status);

  // textEdited fires for typing but not for setText, so Fill does not mark the names as changed.
  // Code that sets a name itself must also set the flag and call UpdateButtons.
  connect(m_image, &QLineEdit::textEdited, this, &TImageDialog::ImageEdited);
  connect(m_lores, &QLineEdit::textEdited, this, [this] {
    m_loresModified = true;
    UpdateButtons();
  });
  connect(m_image, &QLineEdit::editingFinished, this, [this] { LeaveName(m_image, m_imageSize, m_imageModified); });
  connect(m_lores, &QLineEdit::editingFinished, this, [this] { LeaveName(m_lores, m_loresSize, m_loresModified); });
  connect(m_useMap, &QCheckBox::clicked, this, &TImageDialog::UseMapClick);
  connect(m_mapName, &QLineEdit::editingFinished, this, [this] {
    m_mapName->setText(Q(MapNameOnLeave(TextOf(m_mapName))));
  });
  connect(m_id, &QLineEdit::editingFinished, this, &TImageDialog::LeaveImageID);
  // The two copy boxes exclude each other, but both may be off. Changing the target marks both
  // files as modified, so Values reports them that way even when the names stayed the same.
  connect(m_copyPage, &QCheckBox::clicked, this, [this](bool on) {
    if (on) m_copyImage->setChecked(false);
    MarkBothModified();
  });
  connect(m_copyImage, &QCheckBox::clicked, this, [this](bool on) {
    if (on) m_copyPage->setChecked(false);
    MarkBothModified();
  });
  connect(m_jpg, &QPushButton::clicked, this, &TImageDialog::JPGButtClick);
  connect(m_link, &QPushButton::clicked, this, &TImageDialog::LinkButtClick);
}

void TImageDialog::Fill(const ImageValues& v) {
  m_image->setText(Q(v.ImageFile));
  m_alt->setText(Q(v.AltText));
  m_lores->setText(Q(v.LoresFile));
  m_mapName->setText(Q(v.MapName));
  m_id->setText(Q(v.ImageID));
  m_useMap->setChecked(v.UseMap);
  // setChecked does not emit clicked, so UseMapClick does not run. The map name is enabled here,
  // without the card that a user's click brings up.
  m_mapName->setEnabled(v.UseMap);
  m_stretch->setChecked(v.StretchOrNot);
  // The flag has just two states, so best fit is shown whenever stretching is off.
  m_bestFit->setChecked(!v.StretchOrNot);
  m_limit->setChecked(v.LimitSize);
}

void TImageDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const bool named = !m_image->text().trimmed().isEmpty();
  m_link->setEnabled(named);
  m_jpg->setEnabled(named);
  m_ok->setEnabled(named);
  // The labels are worked out at showing time, from the names Fill has put in.
  UpdateSizeLabel(m_image, m_imageSize);
  UpdateSizeLabel(m_lores, m_loresSize);
  m_image->setFocus();
  // Only changes made after the dialog appears are to count as modifications, so the flags are
  // cleared last.
  m_imageModified = false;
  m_loresModified = false;
}

ImageValues TImageDialog::Values() const {
  ImageValues v;
  v.ImageFile = TextOf(m_image);
  v.AltText = TextOf(m_alt);
  v.LoresFile = TextOf(m_lores);
  v.UseMap = m_useMap->isChecked();
  // An unticked box drops the map name. A ticked one passes it through MapNameOnLeave again, so
  // the result does not depend on the field having been left.
  v.MapName = v.UseMap ? MapNameOnLeave(TextOf(m_mapName)) : std::string();
  v.ImageID = TextOf(m_id);
  v.StretchOrNot = m_stretch->isChecked();
  v.LimitSize = m_limit->isChecked();
  v.ImageModified = m_imageModified;
  v.LoresModified = m_loresModified;
  // The page directory would win if both boxes were ticked, though their click handlers keep that
  // from happening. With neither ticked, no copy is requested.
  v.Copy = m_copyPage->isChecked() ? CopyTarget::PageDirectory
           : m_copyImage->isChecked() ? CopyTarget::ImageDirectory
                                      : CopyTarget::None;
  return v;
}

void TImageDialog::ImageEdited() {
  m_imageModified = true;
  UpdateButtons();
}

// OK, the optimizer and the link all need a main image; a low-resolution name alone enables none
// of them. Names that are only blanks count as missing.
void TImageDialog::UpdateButtons() {
  const bool named = !m_image->text().trimmed().isEmpty();
  m_ok->setEnabled(named);
  m_jpg->setEnabled(named);
  m_link->setEnabled(named);
}

void TImageDialog::UpdateSizeLabel(QLineEdit* edit, QLabel* size) { size->setText(SizeText(TextOf(edit), m_placement)); }

// A name that was not changed stays exactly as stored when the user merely tabs through the field.
// The flag is only read and remains true, because Values reports it later.
void TImageDialog::LeaveName(QLineEdit* edit, QLabel* size, bool& modified) {
  if (!modified) return;
  edit->setText(Q(NameOnLeave(TextOf(edit), m_placement)));
  UpdateSizeLabel(edit, size);
}

void TImageDialog::MarkBothModified() {
  m_imageModified = true;
  m_loresModified = true;
}

void TImageDialog::BrowseImage(bool lores) {
  core::FileRequest request;
  request.title = "Open";
  request.filter = std::string(kImageFileFilter);
  QLineEdit* edit = lores ? m_lores : m_image;
  request.proposedName = TextOf(edit);
  auto file = m_services.prompter.ChooseOpenFile(request);
  if (!file) return;
  edit->setText(Q(*file));
  if (lores) {
    m_loresModified = true;
  } else {
    m_imageModified = true;
    // Only the main image affects the alternate text; browsing for a low-resolution picture leaves
    // it alone.
    m_alt->setText(Q(AltTextAfterBrowse(TextOf(m_alt), *file)));
  }
  // The flag had to be set above, since LeaveName returns at once for an unmodified name.
  LeaveName(edit, lores ? m_loresSize : m_imageSize, lores ? m_loresModified : m_imageModified);
  UpdateButtons();
}

void TImageDialog::EditClick(QLineEdit* edit) {
  const std::string file = core::Trim(TextOf(edit));
  if (file.empty() || !m_services.runEditor) return;
  // The editor gets a full path, because a relative name counts from the document's folder and not
  // from the editor's working folder.
  m_services.runEditor(core::ExpandFileName(file, DocumentFolder(m_placement)));
}

void TImageDialog::AcquireClick(QLineEdit* edit) {
  if (!m_services.acquire) {
    m_services.prompter.Tell(kNoTwain, core::kAppTitle, core::MessageKind::Error);
    return;
  }
  auto file = m_services.acquire(this);
  if (!file) return;
  // setText emits no textEdited, so the flag and the buttons are brought up to date by hand.
  // Comparing the edit with m_image picks the right one of the two flags.
  edit->setText(Q(*file));
  (edit == m_image ? m_imageModified : m_loresModified) = true;
  UpdateButtons();
}

// Unticking erases the map name, in line with Values, which passes none on for an unticked box.
// Card 18 and the focus change come only on ticking.
void TImageDialog::UseMapClick(bool on) {
  m_mapName->setEnabled(on);
  if (!on) {
    m_mapName->clear();
    return;
  }
  m_services.Card(18);
  m_mapName->setFocus();
}

// A taken ID is only pointed out here, and the text stays as typed. The focus goes back through a
// zero timer because this runs while the focus is still moving to the next widget.
void TImageDialog::LeaveImageID() {
  if (!ImageIdTaken(m_services.doc, m_area, TextOf(m_id))) return;
  QApplication::beep();
  m_status->setText(QStringLiteral("Another image has this ID."));
  QTimer::singleShot(0, m_id, [id = m_id] { id->setFocus(); });
}

// The hook, when set, replaces the whole window. Otherwise the context gathers what the optimizer
// needs: the display size, the document's name, the settings, the page colour and the callbacks
// into this dialog.
std::optional<std::string> TImageDialog::RunImageOptimizer(const std::string& file, int width, int height) {
  if (m_services.optimize) return m_services.optimize(this, file, width, height);
  images::ui::OptimizerContext context;
  context.pageWidth = width;
  context.pageHeight = height;
  context.documentFileName = m_services.doc.DocumentFileName();
  context.settings = &m_services.settings;
  context.pageColor = m_services.doc.Page().BackgroundColor;
  context.showCard = m_services.card;
  // The callback is set only if there is an editor to run: a wrapper around an empty std::function
  // would throw when called. It returns true because the hook itself gives no result.
  if (m_services.runEditor)
    context.runEditor = [this](const std::string& f) {
      m_services.runEditor(f);
      return true;
    };
  // Lets the optimizer enter its picture as the low-resolution image. The callback writes into
  // this dialog, so it must not be kept beyond the dialog's life.
  context.useAsLoRes = [this](const std::string& f) {
    m_lores->setText(Q(f));
    m_loresModified = true;
  };
  // Without an area there is nothing in the document to point to, so the window gets a note about
  // the size in place of document and area.
  if (m_valuesOnly) {
    context.note = "[This is the size of the custom area]";
  } else {
    context.document = &m_services.doc;
    context.area = m_area;
  }
  return images::ui::RunOptimizer(this, file, context);
}

void TImageDialog::JPGButtClick() {
  if (core::Trim(TextOf(m_image)).empty()) return;
  const std::string file = core::ExpandFileName(core::Trim(TextOf(m_image)), DocumentFolder(m_placement));
  int width = m_insertWidth, height = m_insertHeight;
  if (!m_valuesOnly) {
    const core::area& a = m_services.doc.Area(m_area);
    // Both edges belong to the area, hence the added 1: Left 10 and Right 109 give 109 - 10 + 1 =
    // 100 pixels.
    width = a.Right - a.Left + 1;
    height = a.Bottom - a.Top + 1;
  }
  auto result = RunImageOptimizer(file, width, height);
  if (!result) return;
  // The optimizer's result is treated like a browsed file: entered, marked as modified, then
  // passed through LeaveName, which also refreshes the size label.
  m_image->setText(Q(*result));
  m_imageModified = true;
  LeaveName(m_image, m_imageSize, m_imageModified);
  UpdateButtons();
}

// The area number is valid here because the insert mode, whose area is 0, hides this button.
void TImageDialog::LinkButtClick() { EditObjectLink(this, m_area, TextOf(m_image), m_services); }

void TImageDialog::OkButtClick() {
  if (!AllCp1252({m_image->text(), m_alt->text(), m_lores->text(), m_mapName->text(), m_id->text()}, m_services.prompter))
    return;
  const ImageValues v = Values();
  // In insert mode the values are placed and kept for the caller, and no area is written. In both
  // modes an error puts the focus back on the image name and leaves the dialog open.
  if (m_valuesOnly) {
    auto placed = PlaceImageValues(v, m_placement, m_services.prompter);
    if (!placed) {
      core::TellError(m_services.prompter, placed.error());
      m_image->setFocus();
      return;
    }
    m_confirmed = *placed;
    accept();
    return;
  }
  if (auto applied = ApplyImage(m_services.doc, m_area, v, m_placement, m_services.prompter); !applied) {
    core::TellError(m_services.prompter, applied.error());
    m_image->setFocus();
    return;
  }
  accept();
}

std::optional<ImageValues> RunImageInsertDialog(QWidget* parent, const ImageInsert& insert, DialogServices& services) {
  TImageDialog dialog(insert, services, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The map card belongs to an image area; a tag refers to its map in the text itself.
  for (int card : ImageCards(dialog.Confirmed()))
    if (card != 17) services.Card(card);
  return dialog.Confirmed();
}

// ---- horizontal rule -------------------------------------------------------------------------

TRuleDialog::TRuleDialog(int n, DialogServices& services, QWidget* parent)
    : QDialog(parent), m_area(n), m_services(services), m_canvasWidth(std::max(1, services.canvasWidth)) {
  // The canvas width was raised to at least 1 above, so the length conversions are not handed a
  // zero or negative width.
  Build(RuleValuesOf(services.doc.Area(n)));
}

TRuleDialog::TRuleDialog(const RuleValues& values, DialogServices& services, QWidget* parent)
    : QDialog(parent), m_area(0), m_services(services), m_canvasWidth(std::max(1, services.canvasWidth)) {
  // Area 0 marks the insert mode: OkButtClick then only checks the size, and the caller fetches
  // the values.
  Build(values);
}

void TRuleDialog::Build(const RuleValues& values) {
  setObjectName("TRuleDialog");
  setWindowTitle(QStringLiteral("Horizontal Rule"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_width = new QSpinBox(this);
  m_width->setObjectName("Edit1");
  // The range has to be set before the value, since a spin box starts with a maximum of 99 and
  // would cut a larger width down. A stored width that is not a number becomes 4.
  m_width->setRange(0, 32766);
  m_width->setValue(core::ParseInt32(values.Width).value_or(4));
  form->addRow(QStringLiteral(" Width"), m_width);
  auto* lengths = new QHBoxLayout;
  m_pct = Edit(this, "LenPct");
  // Validators restrict typing but not setText, so the two handlers below can still write their
  // converted numbers freely.
  m_pct->setValidator(new QIntValidator(0, 9999, m_pct));
  m_pix = Edit(this, "LenPix", Q(values.LengthPixels));
  m_pix->setValidator(new QIntValidator(0, 99999, m_pix));
  lengths->addWidget(m_pct);
  lengths->addWidget(new QLabel(QStringLiteral("(%)"), this));
  lengths->addWidget(m_pix);
  lengths->addWidget(new QLabel(QStringLiteral("(pixels)"), this));
  form->addRow(QStringLiteral("Length"), lengths);
  m_shade = Check(this, "shade3d", QStringLiteral("3-D Shading"), values.Shade3D);
  form->addRow(m_shade);
  layout->addLayout(form);
  OkCancel(this, layout, [this] { OkButtClick(); });
  connect(m_pct, &QLineEdit::textChanged, this, &TRuleDialog::PercentChanged);
  connect(m_pix, &QLineEdit::textChanged, this, &TRuleDialog::PixelsChanged);
  // The percentage follows the stored pixels once at the start.
  PixelsChanged();
  QTimer::singleShot(0, m_width, [w = m_width] { w->setFocus(); });
}

// Writing into either field emits textChanged at once, which would run the opposite handler and
// convert an already rounded value back again. m_echo stops that for as long as one handler is
// writing. An empty percentage reads as 0.
void TRuleDialog::PercentChanged() {
  if (m_echo) return;
  m_echo = true;
  const RuleLength l = RuleLengthFromPercent(m_pct->text().toInt(), m_canvasWidth);
  // The field being typed in is rewritten only if the conversion changed its number. Typing "05"
  // for 5 is then left alone, and the cursor does not jump.
  if (m_pct->text().toInt() != l.Percent) m_pct->setText(QString::number(l.Percent));
  m_pix->setText(QString::number(l.Pixels));
  m_echo = false;
}

void TRuleDialog::PixelsChanged() {
  if (m_echo) return;
  m_echo = true;
  // An empty pixel field stands for the whole canvas: at a width of 640 it is converted as 640
  // pixels. The field itself stays empty unless the conversion returns a different number.
  const int pixels = m_pix->text().isEmpty() ? m_canvasWidth : m_pix->text().toInt();
  const RuleLength l = RuleLengthFromPixels(pixels, m_canvasWidth);
  m_pct->setText(QString::number(l.Percent));
  if (l.Pixels != pixels) m_pix->setText(QString::number(l.Pixels));
  m_echo = false;
}

void TRuleDialog::OkButtClick() {
  const RuleValues v = Values();
  // The card about missing shading comes before the size check, so it appears on each OK without
  // shading, even if an error follows.
  if (!v.Shade3D) m_services.Card(19);
  // In insert mode the size is computed only to find errors; the document stays untouched and
  // RunRuleInsertDialog returns the texts.
  if (m_area == 0) {
    if (auto checked = RuleSizeOf(v, m_canvasWidth); !checked) {
      core::TellError(m_services.prompter, checked.error());
      return;
    }
    accept();
    return;
  }
  if (auto applied = ApplyRule(m_services.doc, m_area, v); !applied) {
    core::TellError(m_services.prompter, applied.error());
    return;
  }
  accept();
}

// The sizes stay texts, and an empty pixel field is handed on as empty, not as the canvas width.
RuleValues TRuleDialog::Values() const {
  return {m_width->text().toStdString(), m_pix->text().toStdString(), m_shade->isChecked()};
}

std::optional<RuleValues> RunRuleInsertDialog(QWidget* parent, const RuleValues& values, DialogServices& services) {
  TRuleDialog dialog(values, services, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Values();
}

// ---- embedded object -------------------------------------------------------------------------

TEmbedDialog::TEmbedDialog(int n, DialogServices& services, QWidget* parent)
    : QDialog(parent), m_area(n), m_services(services),
      m_placement(FilePlacementOf(services.settings, services.doc)) {
  setObjectName("TEmbedDialog");
  setWindowTitle(QStringLiteral("Embed-object Details"));
  const EmbedValues v = EmbedValuesOf(services.doc.Area(n));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Embed Source : "), this), 0, 0);
  m_file = Edit(this, "embedfile", Q(v.File));
  grid->addWidget(m_file, 0, 1);
  auto* browse = Button(this, "BrowseButt", QStringLiteral("Browse..."));
  grid->addWidget(browse, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Alternate Text ( for non EMBED enabled browsers ) : "), this), 1, 0, 1, 3);
  m_noembed = Edit(this, "noembed", Q(v.NoEmbed));
  grid->addWidget(m_noembed, 2, 0, 1, 3);
  layout->addLayout(grid);
  auto* loop = new QHBoxLayout;
  m_loop = Check(this, "LoopForever", QStringLiteral("Loop Forever  /"), v.LoopForever);
  m_times = new QSpinBox(this);
  m_times->setObjectName("times");
  // A stored count outside 1 to 100 is brought into this range by the spin box, and OK then passes
  // on the adjusted number.
  m_times->setRange(1, 100);
  m_times->setValue(v.Times);
  // The toggled handler is connected later, so the first state of the counter is set here.
  m_times->setEnabled(!v.LoopForever);
  loop->addWidget(m_loop);
  loop->addWidget(m_times);
  loop->addWidget(new QLabel(QStringLiteral("time(s)"), this));
  loop->addStretch();
  layout->addLayout(loop);
  m_autostart = Check(this, "Autostart", QStringLiteral("Auto-Start"), v.Autostart);
  m_copy = Check(this, "CopyToDir", QStringLiteral("Copy to page directory"), true);
  m_link = Button(this, "LinkButt", QStringLiteral("Link to..."));
  m_link->setEnabled(!core::Trim(v.File).empty());
  layout->addWidget(m_autostart);
  layout->addWidget(m_copy);
  layout->addWidget(m_link);
  OkCancel(this, layout, [this] { OkButtClick(); });

  connect(m_loop, &QCheckBox::toggled, m_times, [this](bool on) { m_times->setEnabled(!on); });
  // textChanged also fires for setText, so the link button follows a browsed or rewritten name as
  // well as a typed one.
  connect(m_file, &QLineEdit::textChanged, this, [this] { m_link->setEnabled(!m_file->text().trimmed().isEmpty()); });
  // There is no modified flag here, so the name goes through NameOnLeave each time the field is
  // left, including names that already came out of it.
  connect(m_file, &QLineEdit::editingFinished, this, [this] { m_file->setText(Q(NameOnLeave(TextOf(m_file), m_placement))); });
  connect(browse, &QPushButton::clicked, this, [this] {
    core::FileRequest request;
    request.title = "Open";
    request.filter = "MIDI songs|*.mid|Wave Audio|*.wav|Video for Windows|*.avi";
    request.proposedName = TextOf(m_file);
    if (auto file = m_services.prompter.ChooseOpenFile(request)) m_file->setText(Q(NameOnLeave(*file, m_placement)));
  });
  // The link goes to the document straight away, under the name now in the field, even if this
  // dialog is cancelled later.
  connect(m_link, &QPushButton::clicked, this, [this] { EditObjectLink(this, m_area, TextOf(m_file), m_services); });
}

// The order must match EmbedValues. The loop and auto-start flags are neighbours of the same type,
// so swapping them would compile unnoticed.
EmbedValues TEmbedDialog::Values() const {
  return {TextOf(m_file), TextOf(m_noembed), m_loop->isChecked(), m_autostart->isChecked(), m_times->value(),
          m_copy->isChecked()};
}

void TEmbedDialog::OkButtClick() {
  if (!AllCp1252({m_file->text(), m_noembed->text()}, m_services.prompter)) return;
  if (auto applied = ApplyEmbed(m_services.doc, m_area, Values(), m_placement, m_services.prompter); !applied) {
    core::TellError(m_services.prompter, applied.error());
    return;
  }
  accept();
}

// ---- target ----------------------------------------------------------------------------------

TTargetDialog::TTargetDialog(int n, DialogServices& services, QWidget* parent)
    : QDialog(parent), m_area(n), m_services(services) {
  setObjectName("TTargetDialog");
  setWindowTitle(QStringLiteral("Target Details"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_name = Edit(this, "TargetName", Q(TargetValueOf(services.doc.Area(n))));
  form->addRow(QStringLiteral("Target Name : "), m_name);
  layout->addLayout(form);
  OkCancel(this, layout, [this] { OkButtClick(); });
  QTimer::singleShot(0, m_name, [e = m_name] { e->setFocus(); });
}

// With a single field the converted text is used directly, so there is no second conversion that
// could silently yield an empty name.
void TTargetDialog::OkButtClick() {
  auto name = ModelText(m_name->text(), m_services.prompter);
  if (!name) return;
  if (auto applied = ApplyTarget(m_services.doc, m_area, *name, m_services.prompter); !applied) {
    core::TellError(m_services.prompter, applied.error());
    return;
  }
  accept();
}

// ---- Java applet -----------------------------------------------------------------------------

TAppletDialog::TAppletDialog(const AppletValues& v, DialogServices& services, QWidget* parent)
    : QDialog(parent), m_services(services) {
  // This dialog knows no area: it starts from the given values, and RunAppletDialog returns the
  // edited ones for the caller to store.
  setObjectName("TAppletDialog");
  setWindowTitle(QStringLiteral("Applet Details"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto row = [&](const char* label, const char* name, const std::string& text) {
    QLineEdit* e = Edit(this, name, Q(text));
    e->setMinimumWidth(240);
    form->addRow(QString::fromLatin1(label), e);
    return e;
  };
  m_code = row("Filename of compiled applet sub-class (CODE) :", "code", v.Code);
  m_codebase = row("Base URL of applet (CODEBASE) :", "codebase", v.Codebase);
  m_alt = row("Alternate text, displayed in-lieu of Applet (ALT) :", "alt", v.Alt);
  m_name = row("Name of applet instance (NAME) :", "jname", v.Name);
  m_width = row("Initial display width  :", "jwidth", v.Width);
  m_height = row("Initial display height :", "jheight", v.Height);
  m_hspace = row("Left/Right margin :", "hspace", v.HSpace);
  m_vspace = row("Top/Bottom margin:", "vspace", v.VSpace);
  m_align = new QComboBox(this);
  m_align->setObjectName("align");
  for (std::string_view a : kAppletAlignments) m_align->addItem(Q(a));
  // The box is not editable, so an alignment that is missing from the list leaves the first entry
  // selected.
  m_align->setCurrentText(Q(v.Align));
  form->addRow(QStringLiteral("Alignment :"), m_align);
  // One parameter goes on each line. "a=1" and "b=2" become two lines with a line break after the
  // last, and Values skips the empty piece this leaves at the end.
  std::string params;
  for (const std::string& p : v.Params) params += p + "\n";
  m_params = new QPlainTextEdit(Q(params), this);
  m_params->setObjectName("params");
  form->addRow(new QLabel(QStringLiteral("Initialy specified  Parameters (PARAMS) : [format  : name=value]"), this));
  form->addRow(m_params);
  layout->addLayout(form);
  m_ok = OkCancel(this, layout, [this] { OkButtClick(); });
  // The lambda captures only the dialog, so the connected copy stays valid after the constructor.
  // The direct call sets the first state, since the code field was filled before the connection.
  auto update = [this] { m_ok->setEnabled(!m_code->text().trimmed().isEmpty()); };
  connect(m_code, &QLineEdit::textChanged, this, update);
  update();
}

AppletValues TAppletDialog::Values() const {
  AppletValues v{TextOf(m_code),   TextOf(m_codebase), TextOf(m_alt),    TextOf(m_name),
                 TextOf(m_width),  TextOf(m_height),   TextOf(m_hspace), TextOf(m_vspace),
                 platform::ToCp1252(m_align->currentText()).value_or("Top")};
  // Blank lines are dropped and the others are trimmed. The name=value form is not examined at
  // this point.
  for (const std::string& line : core::Split(platform::ToCp1252(m_params->toPlainText()).value_or(""), "\n"))
    if (!core::Trim(line).empty()) v.Params.push_back(core::Trim(line));
  return v;
}

void TAppletDialog::OkButtClick() {
  if (!AllCp1252({m_code->text(), m_codebase->text(), m_alt->text(), m_name->text(), m_params->toPlainText()},
                 m_services.prompter))
    return;
  // The outcome is used only for its error; nothing is stored before the dialog closes.
  if (auto checked = CheckApplet(Values()); !checked) {
    core::TellError(m_services.prompter, checked.error());
    return;
  }
  accept();
}

std::optional<AppletValues> RunAppletDialog(QWidget* parent, const AppletValues& values, DialogServices& services) {
  TAppletDialog dialog(values, services, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The dialog is a local object, so its widgets still hold the fields after exec has returned.
  return dialog.Values();
}

// ---- "Add Special Areas" ---------------------------------------------------------------------

TSpecialAreasDialog::TSpecialAreasDialog(DialogServices& services, int canvasHeight, QWidget* parent)
    : QDialog(parent), m_services(services), m_canvasHeight(canvasHeight) {
  setObjectName("TSpecialAreasDialog");
  setWindowTitle(QStringLiteral("Add Special Areas"));
  auto* layout = new QVBoxLayout(this);
  m_author = Check(this, "AuthorName", QStringLiteral("Add Author Name"), false);
  m_madeUsing = Check(this, "MadeUsing", QStringLiteral("Add  'made using Corvina'"), true);
  layout->addWidget(m_author);
  layout->addWidget(m_madeUsing);
  OkCancel(this, layout, [this] { OkButtClick(); });
}

// The author's name comes from the settings and not from the dialog. The canvas width is read from
// the services at the click, while the height was fixed at construction.
void TSpecialAreasDialog::OkButtClick() {
  const SpecialAreasValues values{m_author->isChecked(), m_madeUsing->isChecked()};
  auto added = AddSpecialAreas(m_services.doc, values, m_services.settings.AuthorName(), m_services.canvasWidth,
                               m_canvasHeight);
  if (!added) {
    core::TellError(m_services.prompter, added.error());
    return;
  }
  // Set only on success and before accept, so the result is ready when the dialog closes.
  m_added = *added;
  accept();
}

}  // namespace corvina::design::ui

/*
 * Runs the colour dialog, its chart picker and its screen picker. In the main dialog a chosen
 * colour goes through Take, which may round it to a solid colour, stores it and calls ShowColour
 * to bring the displays in line. The m_updating flag stops the sliders from feeding those display
 * changes back as new choices. The named colours and gradient bars are loaded once per run. Custom
 * wells are edited in a working copy that is stored only on Ok.
 */
#include "util/ui/ColorSelector.h"

#include <QCheckBox>
#include <map>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

#include "core/Document.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "util/ui/ColourWidgets.h"

namespace corvina::util::ui {

namespace {

// The colour files lie with the program's read-only data.
std::string DataFolder() {
  // Without a share folder the files are looked for beside the program.
  return core::ShareFolder().empty() ? core::ProgramFolder() : core::ShareFolder();
}

// The first call loads the list and the result is kept for the run. That includes a failure, so a
// list that could not be read is not tried again until the program restarts.
const core::Result<NamedColours>& NamedColourData() {
  static const core::Result<NamedColours> data = LoadNamedColours(DataFolder());
  return data;
}

// What the dialog keeps between showings within a run.
struct SelectorMemory {
  // Used only when the dialog is opened without settings; otherwise the settings supply the wells.
  CustomWells wells{};
  // Comes from here even when settings are given, because they are asked only for the wells.
  int selectedCustom = 0;
};
SelectorMemory& Memory() {
  static SelectorMemory memory;
  return memory;
}

constexpr const char* kBarFiles[] = {"256r.col", "256g.col", "256b.col", "256bar.col"};

// The gradient bars, read once; null images where a bar cannot be shown.
const std::map<std::string, QImage>& BarPictures() {
  // Filled on first use, so the QGuiApplication must exist by then for the screen's depth to be
  // known.
  static const std::map<std::string, QImage> bars = [] {
    std::map<std::string, QImage> pictures;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // On a screen of 256 colours or fewer the files are not read at all; the null images make
    // BuildSliders show captions instead.
    const bool fewColours = screen && screen->depth() <= 8;
    for (const char* file : kBarFiles)
      pictures[file] = fewColours ? QImage() : QImage(QString::fromStdString(DataFolder() + file), "GIF");
    return pictures;
  }();
  return bars;
}

// The name must be one of kBarFiles: at() throws for any other. A file that failed to load is
// still in the map, as a null image.
QImage BarPicture(const char* file) { return BarPictures().at(file); }

// Starts from the label's own palette so that its other roles stay as they are. The background
// shows only because Sample turned on autoFillBackground.
void PaintSample(QLabel* sample, core::Color background, core::Color text) {
  QPalette palette = sample->palette();
  palette.setColor(QPalette::Window, ToQColor(background));
  palette.setColor(QPalette::WindowText, ToQColor(text));
  sample->setPalette(palette);
}

QLabel* Sample(const char* name, QWidget* parent) {
  auto* sample = new QLabel(QString::fromLatin1("Corvina"), parent);
  sample->setObjectName(name);
  sample->setAlignment(Qt::AlignCenter);
  sample->setAutoFillBackground(true);
  sample->setFrameShape(QFrame::Panel);
  sample->setFrameShadow(QFrame::Sunken);
  sample->setMinimumSize(120, 28);
  QFont font = sample->font();
  font.setBold(true);
  font.setPointSize(font.pointSize() + 4);
  sample->setFont(font);
  return sample;
}

}  // namespace

// Fills both caches ahead of time so that the first dialog does not wait for the files. Only an
// unreadable colour list is returned as an error; missing bars are not, since the dialog can do
// without them. An empty progress function is allowed.
core::Status LoadColourData(const std::function<void(const char*)>& progress) {
  const auto tell = [&](const char* text) {
    if (progress) progress(text);
  };
  tell("Loading rgb bars...");
  (void)BarPictures();
  tell("Loading color names...");
  const auto& named = NamedColourData();
  tell("Loading rgb values...");
  if (!named.ok()) return named.error();
  return {};
}

// Copies the colours out of the document, so later page changes do not reach an open dialog. The
// settings pointer is only borrowed and must outlive the dialog, which writes through it on Ok.
ColourContext DocumentColourContext(const core::Document& doc, core::Settings* settings, int editing,
                                    const std::vector<int>& selected, int underLastClick) {
  const core::PageProperties& page = doc.Page();
  ColourContext context;
  context.pageColour = page.BackgroundColor;
  context.textAreaColour = TextSampleColour(doc, editing, underLastClick, selected);
  context.linkColour = page.LinkColor;
  context.activeLinkColour = page.ActiveLinkColor;
  context.visitedLinkColour = page.VisitedLinkColor;
  context.settings = settings;
  return context;
}

// Blocks until the dialog closes. Nothing is returned on Cancel, which lets the caller tell it
// from choosing the same colour again.
std::optional<std::uint32_t> PickColour(QWidget* parent, std::uint32_t current, const ColourContext& context) {
  TColDialog dialog(current, context, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Colour();
}

// ---- TColDialog ------------------------------------------------------------------------------

TColDialog::TColDialog(core::Color current, const ColourContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_colour(current & 0xFFFFFF) {
  setObjectName("TColDialog");
  setWindowTitle(QString::fromLatin1("Color Selector"));
  setModal(true);

  auto* top = new QHBoxLayout;
  top->addWidget(BuildSamples());
  top->addWidget(BuildSliders(), 1);
  top->addWidget(BuildWells());

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  // The buttons row also creates the solids box and the named list. Take reads that box, so no
  // colour may be taken before this point.
  layout->addWidget(BuildButtons());

  // Show: the custom wells as stored, every display from the current colour.
  m_custom = m_context.settings ? ReadCustomWells(m_context.settings->CustomColors()) : Memory().wells;
  // The remembered well is outlined at once, but Modify stays disabled until a well is clicked in
  // this showing.
  m_selectedCustom = Memory().selectedCustom;
  ShowCustomWells();
  PaintSample(m_pageSample, m_context.pageColour, m_colour);
  // Writes to widgets from the samples and slider columns, so it must follow the builders.
  ShowColour(Source::Other);
  findChild<QPushButton*>("OkButt")->setFocus();
}


void TColDialog::BuildNamedList(QWidget* parent) {
  m_colorList = new QComboBox(parent);
  m_colorList->setObjectName("ColorList");
  // The delegate gets the combo box as its parent because setItemDelegate does not take ownership.
  m_colorList->setItemDelegate(new NamedColourDelegate(m_colorList));
  m_colorList->setMinimumWidth(200);
  m_colorList->setMaxVisibleItems(16);
  // Items are added in file order, which makes a row number the index for ColourAt. Sorting or
  // filtering the list would break the choice below.
  if (const auto& named = NamedColourData(); named.ok()) {
    for (size_t i = 0; i < named->names.size(); ++i)
      m_colorList->addItem(QString::fromLatin1(named->names[i].c_str()),
                           static_cast<uint>(named->ColourAt(static_cast<int>(i)).value_or(0)));
    // Adding the first item to an empty combo box selects it; going back to -1 lets the
    // placeholder show.
    m_colorList->setCurrentIndex(-1);
    m_colorList->setPlaceholderText(QString::fromLatin1("Named colors"));
  } else {
    // The list stays empty and says why; the rest of the dialog works without it.
    m_colorList->setPlaceholderText(QString::fromStdString(named.error().Message()));
    m_colorList->setToolTip(QString::fromStdString(named.error().Message()));
    m_colorList->setEnabled(false);
  }
  // The activated signal comes only from the user and also when the same row is chosen again, so a
  // named colour can be restored after the sliders have moved. A row without a colour is ignored.
  connect(m_colorList, &QComboBox::activated, this, [this](int index) {
    if (const auto& named = NamedColourData(); named.ok())
      if (const auto colour = named->ColourAt(index)) Take(*colour);
  });
}

QWidget* TColDialog::BuildButtons() {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  BuildNamedList(box);
  m_solids = new QCheckBox(QString::fromLatin1("Show &solid colors only"), box);
  m_solids->setObjectName("solids");

  auto* picker = new QPushButton(QString::fromLatin1("Color &Picker..."), box);
  picker->setObjectName("pickerButt");
  picker->setToolTip(QString::fromLatin1("Pick a color from a color chart"));
  connect(picker, &QPushButton::clicked, this, &TColDialog::OpenChartPicker);
  auto* screenButton = new QPushButton(QString::fromLatin1("From Sc&reen..."), box);
  screenButton->setObjectName("screenButt");
  screenButton->setToolTip(QString::fromLatin1("Pick a color anywhere on the screen"));
  connect(screenButton, &QPushButton::clicked, this, &TColDialog::PickFromScreen);

  auto* ok = new QPushButton(QString::fromLatin1("&Ok"), box);
  ok->setObjectName("OkButt");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TColDialog::OkButtClick);
  auto* cancel = new QPushButton(QString::fromLatin1("&Cancel"), box);
  cancel->setObjectName("CancelButt");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  row->addWidget(m_colorList);
  row->addWidget(m_solids);
  row->addStretch();
  row->addWidget(picker);
  row->addWidget(screenButton);
  row->addSpacing(16);
  row->addWidget(ok);
  row->addWidget(cancel);
  return box;
}

QWidget* TColDialog::BuildSamples() {
  auto* box = new QWidget(this);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  m_mixbox = new ColourWell(QSize(120, 72), box);
  m_mixbox->setObjectName("mixbox");
  // This well only displays the current colour and has no click handler, so it gets the plain
  // arrow.
  m_mixbox->setCursor(Qt::ArrowCursor);
  m_mixbox->setToolTip(QString::fromLatin1("Current color"));
  column->addWidget(m_mixbox, 0, Qt::AlignHCenter);
  m_pageSample = Sample("pageSample", box);
  m_pageSample->setToolTip(QString::fromLatin1("On the page background"));
  m_areaSample = Sample("areaSample", box);
  m_areaSample->setToolTip(QString::fromLatin1("On the text area background"));
  column->addWidget(m_pageSample);
  column->addWidget(m_areaSample);
  auto* hexRow = new QHBoxLayout;
  auto* hexLabel = new QLabel(QString::fromLatin1("Hex #"), box);
  m_hex = new QLineEdit(QString::fromLatin1("DDDDDD"), box);
  m_hex->setObjectName("hexcolor");
  m_hex->setMaxLength(8);
  m_hex->setToolTip(QString::fromLatin1("Six hexadecimal digits, red first"));
  hexLabel->setBuddy(m_hex);
  // The textEdited signal fires for typing but not for setText, so ShowColour can write the field
  // without setting off HexEdited.
  connect(m_hex, &QLineEdit::textEdited, this, &TColDialog::HexEdited);
  hexRow->addWidget(hexLabel);
  hexRow->addWidget(m_hex);
  column->addLayout(hexRow);
  column->addStretch();
  return box;
}

QSlider* TColDialog::Slider(const char* name) {
  auto* slider = new QSlider(Qt::Horizontal, this);
  slider->setObjectName(name);
  // The range is set before the callers connect valueChanged, so it triggers no colour change.
  slider->setRange(0, 255);
  // One pixel for each of the 256 values, the same width the bars are scaled to.
  slider->setFixedWidth(256);
  return slider;
}

QWidget* TColDialog::BuildSliders() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(2);
  // The next free grid row, shared by the lambdas below. Each call takes the rows it needs, so the
  // order of the calls is the order on screen.
  int row = 0;

  // A bar above a slider, or its caption when the bar cannot be shown.
  const auto bar = [&](const char* file, const char* name, const char* caption) {
    const QImage picture = BarPicture(file);
    // The caption takes the picture's grid cell, so the rows below keep their places either way.
    if (picture.isNull()) {
      auto* label = new QLabel(QString::fromLatin1(caption), box);
      label->setObjectName(QString::fromLatin1(name) + "Label");
      grid->addWidget(label, row++, 1);
      return;
    }
    auto* view = new ColourPicture(picture.scaled(256, picture.height()), false, box);
    view->setObjectName(name);
    view->setToolTip(QString::fromLatin1("Click to take the color"));
    connect(view, &ColourPicture::colourPicked, this, [this](core::Color c) { Take(c); });
    grid->addWidget(view, row++, 1, Qt::AlignLeft);
  };
  // The pointers come by reference so that the call fills the dialog's members, which ShowColour
  // later uses.
  const auto rgbRow = [&](QSlider*& slider, QLineEdit*& field, const char* name, const char* fieldName) {
    slider = Slider(name);
    field = new QLineEdit(box);
    field->setObjectName(fieldName);
    field->setFixedWidth(44);
    grid->addWidget(new QLabel(QString::fromLatin1(name).toUpper(), box), row, 0);
    grid->addWidget(slider, row, 1);
    grid->addWidget(field, row++, 2);
    // Also fires when ShowColour moves the slider; the flag separates that from the user's hand.
    connect(slider, &QSlider::valueChanged, this, [this] {
      if (!m_updating) TakeFromRgbSliders();
    });
    // Field and slider are captured by value after both are assigned, so the handler does not
    // depend on the reference parameters once this call has returned.
    connect(field, &QLineEdit::textEdited, this, [this, field, slider] { NumberEdited(field, slider); });
  };
  bar("256r.col", "rbar", "Red");
  rgbRow(m_r, m_rv, "r", "rv");
  bar("256g.col", "gbar", "Green");
  rgbRow(m_g, m_gv, "g", "gv");
  bar("256b.col", "bbar", "Blue");
  rgbRow(m_b, m_bv, "b", "bv");

  grid->setRowMinimumHeight(row++, 8);
  // A null low leaves out the row of end labels. When low is given, high must be too.
  const auto hsvRow = [&](QSlider*& slider, QLabel*& value, const char* name, const char* valueName,
                          const char* caption, const char* low, const char* high) {
    if (low) {
      auto* ends = new QHBoxLayout;
      ends->addWidget(new QLabel(QString::fromLatin1(low), box));
      ends->addStretch();
      ends->addWidget(new QLabel(QString::fromLatin1(high), box));
      grid->addLayout(ends, row++, 1);
    }
    slider = Slider(name);
    value = new QLabel(box);
    value->setObjectName(valueName);
    value->setMinimumWidth(30);
    grid->addWidget(new QLabel(QString::fromLatin1(caption), box), row, 0);
    grid->addWidget(slider, row, 1);
    grid->addWidget(value, row++, 2);
    connect(slider, &QSlider::valueChanged, this, [this] {
      if (!m_updating) TakeFromHsvSliders();
    });
  };
  bar("256bar.col", "hbar", "Hue");
  hsvRow(m_h, m_hv, "h", "hv", "Hue", nullptr, nullptr);
  // This slider shows the v part of the colour, as ShowColour sets it.
  hsvRow(m_l, m_lv, "l", "lv", "Lum", "Dull", "Bright");
  hsvRow(m_s, m_sv, "s", "sv", "Sat", "B & W", "Color");
  grid->setRowStretch(row, 1);
  return box;
}

QWidget* TColDialog::BuildWells() {
  auto* box = new QWidget(this);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);

  auto* presets = new QGroupBox(QString::fromLatin1(" Colors "), box);
  auto* presetGrid = new QGridLayout(presets);
  presetGrid->setSpacing(2);
  for (int i = 0; i < kPresetWellCount; ++i) {
    auto* well = new ColourWell(QSize(18, 18), presets);
    well->setObjectName(QString("preset%1").arg(i));
    well->SetColour(PresetWells()[static_cast<size_t>(i)]);
    // The colour is read from the well at the moment of the click. All wells of this box pass
    // through Take, so the solid colours option applies to them too.
    connect(well, &ColourWell::clicked, this, [this, well] { Take(well->Colour()); });
    // Twelve to a row: well 13 lands in row 1, column 1.
    presetGrid->addWidget(well, i / 12, i % 12);
  }
  column->addWidget(presets);

  auto* document = new QGroupBox(QString::fromLatin1(" Document "), box);
  auto* documentRow = new QHBoxLayout(document);
  // These wells are filled once from the context and keep showing the document's colours whatever
  // is chosen later.
  const auto documentWell = [&](const char* name, const char* hint, const char* caption, core::Color colour) {
    auto* well = new ColourWell(QSize(18, 18), document);
    well->setObjectName(name);
    well->setToolTip(QString::fromLatin1(hint));
    well->SetColour(colour);
    connect(well, &ColourWell::clicked, this, [this, well] { Take(well->Colour()); });
    documentRow->addWidget(well);
    documentRow->addWidget(new QLabel(QString::fromLatin1(caption), document));
    documentRow->addSpacing(6);
  };
  documentWell("BG", "Document Background Color", "BG", m_context.pageColour);
  documentWell("LC", "Links color", "Link", m_context.linkColour);
  documentWell("AL", "Color of Active Links", "Active", m_context.activeLinkColour);
  documentWell("VL", "Color of Visited Links", "Visited", m_context.visitedLinkColour);
  documentRow->addStretch();
  column->addWidget(document);

  auto* custom = new QGroupBox(QString::fromLatin1(" Custom "), box);
  auto* customGrid = new QGridLayout(custom);
  customGrid->setSpacing(3);
  for (int i = 0; i < kCustomWellCount; ++i) {
    auto* well = new ColourWell(QSize(22, 22), custom);
    well->setObjectName(QString("custom%1").arg(i));
    well->setProperty("tag", 255);
    // The index is captured rather than the colour, because a custom well can change while the
    // dialog is open and an unused one must only be selected.
    connect(well, &ColourWell::clicked, this, [this, i] { CustomWellClicked(i); });
    customGrid->addWidget(well, i / 8, i % 8);
    m_customWells[i] = well;
  }
  m_modify = new QPushButton(QString::fromLatin1("&Modify / Add Custom"), custom);
  m_modify->setObjectName("modify");
  m_modify->setEnabled(false);
  connect(m_modify, &QPushButton::clicked, this, &TColDialog::ModifyCustom);
  // Wells lie eight to a row, so row 2 is free for the button only while there are at most 16 of
  // them.
  customGrid->addWidget(m_modify, 2, 0, 1, 8);
  column->addWidget(custom);
  column->addStretch();
  return box;
}

// After construction this is the only place that changes m_colour. The source tells ShowColour
// which sliders the user is holding.
void TColDialog::Take(core::Color colour, Source source) {
  // The option acts on the next colour taken; ticking it leaves the current one alone. While an
  // HSV slider is dragged, the sliders stay where they are although the colour shown is the
  // rounded one.
  if (m_solids->isChecked()) colour = NearestSolidColour(colour);
  // Keeps the 24 colour bits, as the constructor does.
  m_colour = colour & 0xFFFFFF;
  ShowColour(source);
}

void TColDialog::ShowColour(Source source) {
  // Each setValue below can emit valueChanged. Without the flag, going from black to white would
  // take pure red as soon as the first slider moved, before green and blue were set.
  m_updating = true;
  m_mixbox->SetColour(m_colour);
  PaintSample(m_pageSample, m_context.pageColour, m_colour);
  // Without a text area colour the second sample repeats the page background.
  PaintSample(m_areaSample, m_context.textAreaColour.value_or(m_context.pageColour), m_colour);
  // A field being typed in is left alone, otherwise its text would be rewritten under the cursor
  // after each key. The number fields follow the same rule.
  if (!m_hex->hasFocus()) m_hex->setText(QString::fromStdString(HexText(m_colour)));
  const int components[3] = {core::RedOf(m_colour), core::GreenOf(m_colour), core::BlueOf(m_colour)};
  QSlider* sliders[3] = {m_r, m_g, m_b};
  QLineEdit* fields[3] = {m_rv, m_gv, m_bv};
  for (int i = 0; i < 3; ++i) {
    sliders[i]->setValue(components[i]);
    if (!fields[i]->hasFocus()) fields[i]->setText(QString::number(components[i]));
  }
  // HSV sliders are not recomputed from the colour they just produced. Dragging Sat to zero gives
  // a grey, which has no hue, and converting it back would lose the Hue position.
  if (source != Source::HsvSliders) {
    const Hsv hsv = RgbToHsv(m_colour);
    m_h->setValue(hsv.h);
    m_l->setValue(hsv.v);
    m_s->setValue(hsv.s);
  }
  // Read from the sliders rather than from a conversion, so the numbers match them in both cases.
  m_hv->setText(QString::number(m_h->value()));
  m_lv->setText(QString::number(m_l->value()));
  m_sv->setText(QString::number(m_s->value()));
  m_updating = false;
}

void TColDialog::TakeFromRgbSliders() {
  Take(core::RGB(static_cast<uint8_t>(m_r->value()), static_cast<uint8_t>(m_g->value()),
                 static_cast<uint8_t>(m_b->value())));
}

void TColDialog::TakeFromHsvSliders() {
  // Names its source so that ShowColour leaves the three sliders where the user put them.
  Take(HsvToRgb(Hsv{m_h->value(), m_l->value(), m_s->value()}), Source::HsvSliders);
}

void TColDialog::NumberEdited(QLineEdit* field, QSlider* slider) {
  // The new colour is taken through the slider's valueChanged signal, so an unchanged value does
  // nothing. The slider limits the number to 0..255: a reading of 300 would set 255, while the
  // focused field keeps what was typed.
  slider->setValue(ReadNumberField(field->text().toStdString()));
}

void TColDialog::HexEdited(const QString& text) {
  const HexFieldReading reading = ReadHexField(text.toLatin1().toStdString());
  // Clearing the field leaves the colour as it was, and clear() does not call this handler again.
  if (reading.empty) {
    m_hex->clear();
    return;
  }
  // Text that does not yet give a colour is left for the user to finish.
  if (m_hex->hasFocus() && reading.colour) Take(*reading.colour);
}

// Selects the well that Modify will write to. Only a used well also supplies its colour; an empty
// one becomes the target and the current colour stays.
void TColDialog::CustomWellClicked(int index) {
  m_selectedCustom = index;
  m_modify->setEnabled(true);
  ShowCustomWells();
  const CustomWell& well = m_custom[static_cast<size_t>(index)];
  if (well.used) Take(well.colour);
}

void TColDialog::ModifyCustom() {
  // Changes the working copy only, so Cancel drops it. Setting the used mark makes later clicks on
  // this well take its colour.
  m_custom[static_cast<size_t>(m_selectedCustom)] = CustomWell{m_colour, true};
  ShowCustomWells();
}

void TColDialog::ShowCustomWells() {
  for (int i = 0; i < kCustomWellCount; ++i) {
    const CustomWell& well = m_custom[static_cast<size_t>(i)];
    m_customWells[i]->SetColour(well.colour);
    // Red marks the selected well; the first argument sets used and unused wells apart.
    m_customWells[i]->SetOutline(well.used ? 2 : 3, i == m_selectedCustom ? Qt::red : Qt::black);
  }
}

void TColDialog::OkButtClick() {
  // Done before the settings are written, so the selection is remembered for the run even if that
  // write fails.
  Memory().wells = m_custom;
  Memory().selectedCustom = m_selectedCustom;
  if (m_context.settings) {
    const auto written = m_context.settings->SetCustomColors(WriteCustomWells(m_custom));
    // The chosen colour still counts; the user learns that the wells were not kept.
    if (!written.ok())
      QMessageBox::warning(this, windowTitle(), QString::fromStdString(written.error().Message()));
  }
  // Reached after a failed write as well, once the warning has been dismissed.
  accept();
}

void TColDialog::OpenChartPicker() {
  TpickerDialog picker(m_colour, this);
  // The picker starts from the current colour and has no solid colours option of its own; Take
  // applies the dialog's.
  if (picker.exec() == QDialog::Accepted) Take(picker.Colour());
}

void TColDialog::PickFromScreen() {
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  // The shot is taken before the picker window exists, so it cannot cover what the user wants to
  // pick. The picture is null where the platform does not allow reading the screen.
  const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
  if (shot.isNull()) {
    QMessageBox::information(this, windowTitle(), QString::fromLatin1("The screen cannot be read."));
    return;
  }
  ScreenColourPicker picker(shot, this);
  // Placed on the captured screen before going full screen, so that with several monitors the
  // picture covers the one it shows.
  picker.setGeometry(screen->geometry());
  picker.setWindowState(Qt::WindowFullScreen);
  // An accepted picker is still checked for a colour, since its result is optional.
  if (picker.exec() == QDialog::Accepted && picker.Colour()) Take(*picker.Colour());
}

// ---- TpickerDialog ---------------------------------------------------------------------------

namespace {

// Computes the 33,024 pixels anew for each picker, with no cached copy.
QImage ChartPicture() {
  constexpr int kWidth = 256, kHeight = 129;
  QImage chart(kWidth, kHeight, QImage::Format_RGB32);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) chart.setPixelColor(x, y, ToQColor(ChartColour(x, y, kWidth, kHeight)));
  return chart;
}

}  // namespace

TpickerDialog::TpickerDialog(core::Color start, QWidget* parent) : QDialog(parent), m_colour(start & 0xFFFFFF) {
  setObjectName("TpickerDialog");
  setWindowTitle(QString::fromLatin1("Color Picker"));
  setModal(true);
  m_chart = new ColourPicture(ChartPicture(), true, this);
  m_chart->setObjectName("chart");
  // Picking on the chart only updates the display; the picker stays open until Ok, so the user can
  // try several points.
  connect(m_chart, &ColourPicture::colourPicked, this, &TpickerDialog::Show);
  m_patch = new ColourWell(QSize(64, 48), this);
  m_patch->setObjectName("patch");
  m_patch->setCursor(Qt::ArrowCursor);
  m_rl = new QLabel(this);
  m_rl->setObjectName("rl");
  m_gl = new QLabel(this);
  m_gl->setObjectName("gl");
  m_bl = new QLabel(this);
  m_bl->setObjectName("bl");
  auto* ok = new QPushButton(QString::fromLatin1("Ok"), this);
  ok->setObjectName("OkButt");
  ok->setDefault(true);
  // Ok needs no handler of its own because Show has already stored the colour.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton(QString::fromLatin1("Cancel"), this);
  cancel->setObjectName("CancelButt");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* side = new QVBoxLayout;
  side->addWidget(m_patch);
  side->addWidget(m_rl);
  side->addWidget(m_gl);
  side->addWidget(m_bl);
  side->addStretch();
  side->addWidget(ok);
  side->addWidget(cancel);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(m_chart, 0, Qt::AlignTop);
  layout->addLayout(side);
  // Needs the patch and the three labels, so it comes after they are created.
  Show(m_colour);
}

void TpickerDialog::Show(core::Color colour) {
  m_colour = colour;
  m_patch->SetColour(colour);
  m_rl->setText(QString("R: %1").arg(core::RedOf(colour)));
  m_gl->setText(QString("G: %1").arg(core::GreenOf(colour)));
  m_bl->setText(QString("B: %1").arg(core::BlueOf(colour)));
}

// ---- ScreenColourPicker ----------------------------------------------------------------------

ScreenColourPicker::ScreenColourPicker(QPixmap screen, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_image(screen.toImage()) {
  setObjectName("ScreenColourPicker");
  setWindowTitle(QString::fromLatin1("Pick a color"));
  setCursor(Qt::CrossCursor);
  // Sized in logical units: a shot 2560 pixels wide at a scale of 2 gives a widget 1280 wide.
  resize(screen.deviceIndependentSize().toSize());
}

void ScreenColourPicker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Stretches the picture over the whole widget, which mouseReleaseEvent relies on when it scales
  // positions back.
  p.drawImage(rect(), m_image);
}

void ScreenColourPicker::mouseReleaseEvent(QMouseEvent* event) {
  // Other buttons leave the picker open. An empty image must stop here, since its upper limit for
  // clamp would be -1, below the lower one.
  if (event->button() != Qt::LeftButton || m_image.isNull()) return;
  // The picture may have more pixels than the widget on a scaled screen.
  const QPointF at = event->position();
  // With an image 3840 wide on a widget 1920 wide, x = 100.5 reads column 201. The clamp is needed
  // because a drag can end outside the widget and still be reported here, and max(1, ...) prevents
  // a division by zero.
  const int x = std::clamp(static_cast<int>(at.x() * m_image.width() / std::max(1, width())), 0, m_image.width() - 1);
  const int y = std::clamp(static_cast<int>(at.y() * m_image.height() / std::max(1, height())), 0, m_image.height() - 1);
  m_colour = FromQColor(m_image.pixelColor(x, y));
  accept();
}

}  // namespace corvina::util::ui

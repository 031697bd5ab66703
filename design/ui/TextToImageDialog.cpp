/*
 * Turns a rich text area into a picture file and swaps an image area into its place. The command
 * draws the text twice, smoothed and hard-edged, and hands both to a modal dialog. There, control
 * changes are gathered into a set of effects, and a picture is rendered from one of the two
 * drawings and previewed. Once the dialog is accepted, the command encodes the picture last
 * rendered, writes the file, and only then changes the document. Declining a step or failing
 * before that point leaves the document untouched.
 */
#include "design/ui/TextToImageDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTextDocument>
#include <QVBoxLayout>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "design/DesignState.h"
#include "design/ui/Canvas.h"
#include "design/ui/Conversions.h"
#include "images/Bmp.h"
#include "images/Gif.h"
#include "images/TextToImage.h"
#include "platform/QtColors.h"

namespace corvina::design::ui {

namespace {

// Copies pixel by pixel. Converting to RGB32 first makes every pixel a 32-bit QRgb whatever the
// source format, which is what lets a scan line be read through the cast pointer below.
images::Image FromQImage(const QImage& source) {
  const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
  images::Image out = images::Image::Create(rgb.width(), rgb.height(), images::PixelFormat::Bgr24);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      out.SetPixel(x, y, core::RGB(static_cast<uint8_t>(qRed(line[x])), static_cast<uint8_t>(qGreen(line[x])),
                                   static_cast<uint8_t>(qBlue(line[x]))));
  }
  return out;
}

void PaintSwatch(QPushButton* b, core::Color c) {
  QPixmap p(28, 14);
  p.fill(platform::ToQColor(c));
  // The icon size must follow the pixmap, or the button would fit the swatch to the style's
  // default icon size.
  b->setIcon(QIcon(p));
  b->setIconSize(p.size());
}

QCheckBox* Check(QWidget* parent, const char* caption, const char* name, bool on) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  box->setChecked(on);
  return box;
}

// Ids count up from 0 in caption order, and Effects() picks the style and filter by these numbers,
// so reordering captions changes what they select. The id also ends the object name: the second
// "textStyle" button is "textStyle1".
QButtonGroup* Radios(QWidget* parent, QLayout* into, std::initializer_list<const char*> captions, const char* name) {
  auto* group = new QButtonGroup(parent);
  int id = 0;
  for (const char* caption : captions) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(QString("%1%2").arg(name).arg(id));
    group->addButton(radio, id++);
    into->addWidget(radio);
  }
  return group;
}

}  // namespace

// Builds the controls with their starting values first, connects them afterwards, and renders
// last. Setting a starting value therefore never triggers a render while other widget pointers are
// still unset. The widgets have Qt parents, which delete them.
TextToImageDialog::TextToImageDialog(images::Image rendered, images::Image hardEdged, core::Color background, bool transparentArea,
                                     images::BackgroundTiling tiling, images::DarkShadows dark, ColourAsk askColour,
                                     QWidget* parent)
    : QDialog(parent), m_rendered(std::move(rendered)), m_hard(std::move(hardEdged)), m_background(background), m_tiling(tiling), m_dark(dark),
      m_ask(std::move(askColour)) {
  setWindowTitle("Set Image Properties...");
  setObjectName("t2iDialog");
  auto* layout = new QHBoxLayout(this);
  auto* scroll = new QScrollArea(this);
  m_preview = new QLabel(scroll);
  m_preview->setObjectName("tbi");
  scroll->setWidget(m_preview);
  scroll->setMinimumSize(280, 200);
  layout->addWidget(scroll, 1);
  auto* side = new QVBoxLayout;
  layout->addLayout(side);

  m_incBG = Check(this, "Include background image ", "incBG", transparentArea);
  m_interlace = Check(this, "Interlaced Image (GIF only)", "interlace", true);
  m_xpar = Check(this, "Transparent Image (GIF only)", "xpar", false);
  for (QCheckBox* b : {m_incBG, m_interlace, m_xpar}) side->addWidget(b);

  auto* styleBox = new QGroupBox("Text style", this);
  auto* styleLayout = new QVBoxLayout(styleBox);
  m_style = Radios(styleBox, styleLayout, {"None", "Thick (ink-blot) text", "Outlined text"}, "textStyle");
  side->addWidget(styleBox);
  auto* filterBox = new QGroupBox("Filter", this);
  auto* filterLayout = new QVBoxLayout(filterBox);
  m_filter = Radios(filterBox, filterLayout, {"None", "Soften", "Blur"}, "textFilter");
  m_scope = Check(filterBox, "only on text", "filterscope", true);
  filterLayout->addWidget(m_scope);
  side->addWidget(filterBox);

  auto* shadowBox = new QGroupBox("Shadow", this);
  auto* shadowLayout = new QGridLayout(shadowBox);
  m_drop = Check(shadowBox, "Add Drop Shadow", "Dropit", true);
  shadowLayout->addWidget(m_drop, 0, 0, 1, 3);
  m_swatch = new QPushButton("( Click to change )", shadowBox);
  m_swatch->setObjectName("S_Col");
  PaintSwatch(m_swatch, m_shadow);
  auto* autoButton = new QPushButton("Auto", shadowBox);
  autoButton->setObjectName("AutoButt");
  shadowLayout->addWidget(m_swatch, 1, 0, 1, 2);
  shadowLayout->addWidget(autoButton, 1, 2);
  // Creates one offset row and stores the slider and its number label in the members passed by
  // reference. The start value 3 is repeated in the label text and in ShadowSample's own defaults;
  // change all of them together, because no signal is connected yet to bring them into step.
  auto slider = [&](int row, const char* name, const char* label, QSlider*& s, QLabel*& value) {
    s = new QSlider(Qt::Horizontal, shadowBox);
    s->setObjectName(name);
    s->setRange(-10, 10);
    s->setValue(3);
    value = new QLabel("3", shadowBox);
    value->setObjectName(label);
    shadowLayout->addWidget(new QLabel(row == 2 ? "x" : "y", shadowBox), row, 0);
    shadowLayout->addWidget(s, row, 1);
    shadowLayout->addWidget(value, row, 2);
  };
  slider(2, "sdx", "sw", m_dx, m_dxLabel);
  slider(3, "sdy", "sh", m_dy, m_dyLabel);
  m_blur = Check(shadowBox, "Blur shadow", "Blur", false);
  m_xtrablur = Check(shadowBox, "Blur More", "xtrablur", false);
  m_xtrablur->setEnabled(false);
  shadowLayout->addWidget(m_blur, 4, 0, 1, 2);
  shadowLayout->addWidget(m_xtrablur, 4, 2);
  m_auto = Check(shadowBox, "Auto apply", "apreview", false);
  shadowLayout->addWidget(m_auto, 5, 0, 1, 3);
  m_sample = new ShadowSample(shadowBox);
  m_sample->setObjectName("ShadowSample");
  shadowLayout->addWidget(m_sample, 1, 3, 4, 1);
  side->addWidget(shadowBox);

  auto* buttons = new QHBoxLayout;
  auto* apply = new QPushButton("&Apply", this);
  apply->setObjectName("ApplyButt");
  auto* save = new QPushButton("&Save", this);
  save->setObjectName("SaveButt");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButt");
  for (QPushButton* b : {apply, save, cancel}) buttons->addWidget(b);
  side->addLayout(buttons);

  connect(apply, &QPushButton::clicked, this, &TextToImageDialog::Render);
  // Saving only closes the dialog, without rendering again; the caller then takes the picture from
  // the last Render().
  connect(save, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The interlace and transparency boxes are left out because they affect only how the file is
  // encoded, not the previewed pixels. Auto apply is left out too: it is consulted when a slider
  // moves.
  for (QCheckBox* b : {m_incBG, m_scope, m_drop, m_blur, m_xtrablur})
    connect(b, &QCheckBox::toggled, this, &TextToImageDialog::Render);
  connect(m_blur, &QCheckBox::toggled, m_xtrablur, &QCheckBox::setEnabled);
  connect(m_style, &QButtonGroup::idClicked, this, &TextToImageDialog::Render);
  connect(m_filter, &QButtonGroup::idClicked, this, &TextToImageDialog::Render);
  for (auto [s, label] : {std::pair{m_dx, m_dxLabel}, std::pair{m_dy, m_dyLabel}}) {
    // A plain pointer is needed because a structured binding cannot be captured by a lambda before
    // C++20.
    QLabel* shown = label;
    connect(s, &QSlider::valueChanged, this, [this, shown](int v) {
      shown->setText(QString::number(v));
      // The small sample follows every slider step, while the full picture is rendered only with
      // Auto apply on; otherwise it waits for Apply or another control that renders.
      m_sample->Show(m_dx->value(), m_dy->value(), m_shadow);
      if (m_auto->isChecked()) Render();
    });
  }
  connect(m_swatch, &QPushButton::clicked, this, [this] {
    // Calling an empty std::function would throw. An empty answer from the callback leaves the
    // colour and picture as they are.
    if (!m_ask) return;
    if (const auto c = m_ask(m_shadow)) {
      m_shadow = *c;
      PaintSwatch(m_swatch, m_shadow);
      m_sample->Show(m_dx->value(), m_dy->value(), m_shadow);
      Render();
    }
  });
  connect(autoButton, &QPushButton::clicked, this, [this] {
    // Derives the shadow from the area's own background colour and the dark-shadow setting,
    // replacing whatever colour was picked before.
    m_shadow = images::PlainColor(images::ShadeColor(m_background, -24, m_dark));
    PaintSwatch(m_swatch, m_shadow);
    m_sample->Show(m_dx->value(), m_dy->value(), m_shadow);
    Render();
  });
  // Gives the dialog a picture before any control is touched, so saving at once works. It must
  // stay after all the widgets are created, since Effects() reads them.
  Render();
}

ShadowSample::ShadowSample(QWidget* parent) : QWidget(parent) { setFixedSize(64, 64); }

void ShadowSample::Show(int dx, int dy, core::Color shadow) {
  m_dx = dx;
  m_dy = dy;
  m_shadow = shadow;
  // Only schedules a repaint, so several quick slider steps may be drawn as one.
  update();
}

void ShadowSample::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  QFont font("Times New Roman");
  font.setPixelSize(36);
  font.setBold(true);
  p.setFont(font);
  // Trimming 6 pixels from the right and bottom moves the centre 3 pixels up and left. In the
  // 64-pixel square the letter centres near 29, so a shadow offset of 3 lands near 32, the middle
  // of the widget.
  const QRect letter = rect().adjusted(0, 0, -6, -6);
  // The shadow letter first, moved by the offset, so the sample letter stays on top of it.
  p.setPen(platform::ToQColor(m_shadow));
  p.drawText(letter.translated(m_dx, m_dy), Qt::AlignCenter, "T");
  p.setPen(Qt::black);
  p.drawText(letter, Qt::AlignCenter, "T");
}

// Reads the widgets afresh on each call, so there is no second copy of the options to keep in
// step. The tiling is passed on with its pointer to the tile image, which must still be alive.
images::TextEffects TextToImageDialog::Effects() const {
  images::TextEffects e;
  e.background = m_background;
  const int style = m_style->checkedId();
  e.style = style == 1 ? images::TextStyle::Thick : style == 2 ? images::TextStyle::Outlined : images::TextStyle::None;
  e.dropShadow = m_drop->isChecked();
  e.shadowColor = m_shadow;
  e.shadowDx = m_dx->value();
  e.shadowDy = m_dy->value();
  // "Blur shadow" is tested first because "Blur More" keeps its tick when disabled: with Blur off
  // and Blur More ticked the result is None.
  e.shadowBlur = !m_blur->isChecked()     ? images::ShadowBlur::None
                 : m_xtrablur->isChecked() ? images::ShadowBlur::BlurMore
                                           : images::ShadowBlur::Blur;
  const int filter = m_filter->checkedId();
  e.filter = filter == 1 ? images::TextFilter::Soften : filter == 2 ? images::TextFilter::Blur : images::TextFilter::None;
  e.filterOnlyOnText = m_scope->isChecked();
  e.includeBackground = m_incBG->isChecked();
  e.tiling = m_tiling;
  return e;
}

bool TextToImageDialog::Interlaced() const { return m_interlace->isChecked(); }
bool TextToImageDialog::Transparent() const { return m_xpar->isChecked(); }

void TextToImageDialog::Render() {
  // Override cursors form a stack, so any return added before the restore below would leave the
  // wait cursor showing across the application.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const images::TextEffects effects = Effects();
  // Each render starts from one of the unmodified source drawings, so effects never pile up from
  // one render to the next.
  m_picture = images::RenderTextEffects(effects.style == images::TextStyle::None ? m_rendered : m_hard, effects);
  const QImage shown = ToQImage(m_picture);
  m_preview->setPixmap(QPixmap::fromImage(shown));
  // The scroll area does not resize its widget by default, so the label must take the picture's
  // size itself for all of it to be reachable by scrolling.
  m_preview->resize(shown.size());
  QApplication::restoreOverrideCursor();
}

// ---- the command ----------------------------------------------------------------------------

void ConvertTextToImage(Canvas& canvas, DesignState& state, const core::Settings& settings, core::Prompter& prompter,
                        int n, TextToImageDialog::ColourAsk askColour) {
  core::Document& doc = state.Doc();
  // Areas are numbered from 1, and the range test must come before Area(n) is asked for.
  if (n < 1 || n > doc.AreaCount() || !doc.Area(n).IsRichText()) return;
  if (images::AreaHasLinks(doc, n) &&
      prompter.AskYesNo(images::kLinksQuestion, images::kLinksTitle, core::MessageKind::Warning) != core::Answer::Yes)
    return;
  QTextDocument* text = canvas.RichEdit(n);
  if (!text) return;
  // A local copy, still holding the text area's colour and bounds when the image area is built
  // from it at the end.
  const core::area area = doc.Area(n);
  const QRect inset = Inset(area.Bounds());
  // One pixel less than the inset each way, but at least 1: 200 by 50 gives 199 by 49, and a width
  // of 1 stays 1. A zero size would make the QImage null and be reported below as lack of memory.
  const QSize size(std::max(1, inset.width() - 1), std::max(1, inset.height() - 1));
  QImage rendered(size, QImage::Format_RGB32);
  if (rendered.isNull()) {
    prompter.Tell(
        "Could not allocate enough memory for conversion. Try closing some applications.\n\rOtherwise, try breaking "
        "this area down into smaller areas, or mark as non-transparent.",
        "Corvina : Out of memory.", core::MessageKind::Error);
    return;
  }
  // The two images share pixels until the first write, when Qt detaches them, so each pass of the
  // loop draws on its own.
  QImage hard = rendered;
  for (QImage* target : {&rendered, &hard}) {
    target->fill(platform::ToQColor(area.BackColor));
    QPainter p(target);
    // Thick and outlined letters are built from hard-edged ones.
    p.setRenderHint(QPainter::TextAntialiasing, target == &rendered);
    text->drawContents(&p, QRectF(0, 0, size.width(), size.height()));
  }
  const std::string alt = images::ConversionAltText(text->toPlainText().toLatin1().toStdString());
  const QImage tileImage = canvas.BackgroundTile();
  const images::Image tile = tileImage.isNull() ? images::Image{} : FromQImage(tileImage);
  // Holds a pointer to the local tile, or null when there is none. The tile is declared before the
  // dialog and so outlives it.
  images::BackgroundTiling tiling{doc.Page().BackgroundColor, tile.Empty() ? nullptr : &tile, inset.left(), inset.top()};
  TextToImageDialog dialog(FromQImage(rendered), FromQImage(hard), area.BackColor, area.KindFlag1 != 0, tiling,
                           images::DarkShadowsSetting(settings), std::move(askColour), &canvas);
  if (dialog.exec() != QDialog::Accepted) return;

  core::FileRequest request;
  request.title = std::string(images::kSaveTitle);
  request.filter = std::string(images::kSaveFilter);
  request.proposedName = images::ProposedPictureName(doc.DocumentFileName(), n);
  request.defaultExt = ".gif";
  const std::optional<std::string> path = prompter.ChooseSaveFile(request);
  if (!path) return;
  images::PictureSave save{dialog.Interlaced(), std::nullopt};
  // Transparency is keyed to the area's background colour, the one both drawings were filled with.
  if (dialog.Transparent()) save.transparent = area.BackColor;
  core::Result<std::string> bytes = images::PictureFileBytes(dialog.Picture(), *path, save);
  // Only the too-many-colours error offers BMP instead; any other error, or a failed BMP encoding,
  // is reported below.
  if (!bytes && images::IsTooManyColors(bytes.error())) {
    // Without a picture file the text area stays as it is.
    if (prompter.AskYesNo(images::kBmpQuestion, core::kAppTitle) != core::Answer::Yes) return;
    bytes = images::EncodeBmp(dialog.Picture());
  }
  if (!bytes) {
    core::TellError(prompter, bytes.error());
    return;
  }
  // Writing comes before the document is changed, so a failed write cannot leave an image area
  // without its picture.
  if (const core::Status written = core::WriteFileAtomic(*path, *bytes); !written) {
    core::TellError(prompter, written.error());
    return;
  }
  // The setting affects only the path stored in the document; the file has already been written to
  // the chosen path.
  const std::string stored =
      settings.RelativeCvd() ? core::MakeRelativePath(*path, doc.DocumentFileName(), core::CurrentFolder()) : *path;
  const core::area image =
      images::ConvertedImageArea(area, doc.Page().BackgroundColor, stored, alt);
  const core::Result<int> added = images::ReplaceWithImage(doc, n, image);
  if (!added) {
    core::TellError(prompter, added.error());
    return;
  }
  // Uses the number returned by the replacement rather than assuming it is still n.
  state.SetCurrentArea(*added);
  state.SetEditingArea(*added);
  canvas.RepaintRegion(image.Bounds());
}

}  // namespace corvina::design::ui

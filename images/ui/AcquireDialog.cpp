/*
 * Runs a modal window around one picture, m_picture, which the source's acquire function delivers
 * and crop, frame and undo then change. After a change to the picture or the zoom, Refresh hands
 * the view a new image and size, and the view resets its selection to the whole. Selections are
 * kept in view pixels and pass through ViewRect and ViewToPicture before they touch the picture.
 * Saving puts the file name in m_thisone, and that name, not the dialog's result code, decides
 * what Run returns.
 */
#include "images/ui/AcquireDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include "core/Prompter.h"
#include "core/Strings.h"
#include "images/ImageFile.h"
#include "images/ui/OptimizerDialog.h"
#include "images/ui/QtPicture.h"
#include "platform/Cp1252.h"
#include "platform/Sane.h"
#include "util/ui/ColorSelector.h"

namespace corvina::images::ui {

/// The picture at the zoomed size with the dotted selection; panning or selecting by mouse.
class AcquiredView : public QWidget {
 public:
  explicit AcquiredView(TAcquireDialog& owner) : m_owner(owner) { setObjectName("Picture"); }
  void SetImage(QImage image, QSize size) {
    m_image = std::move(image);
    // At least 1 x 1, and set before the selection is taken, because rect() must already have the
    // new size. The old selection belonged to another zoom or picture and is dropped.
    setFixedSize(size.expandedTo(QSize(1, 1)));
    m_selection = rect();
    update();
  }
  void SetSelecting(bool on) {
    m_selecting = on;
    m_selection = rect();
    setCursor(on ? Qt::CrossCursor : Qt::OpenHandCursor);
    update();
  }
  bool Selecting() const { return m_selecting; }
  QRect Selection() const { return m_selection; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (!m_image.isNull()) p.drawImage(rect(), m_image);
    if (!m_selecting) return;
    // XOR with white inverts the pixels under the line, so it shows white on black and black on
    // white.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    // A one-pixel outline covers one pixel more than the rectangle's width and height, so without
    // the -1 the right and bottom edges would fall outside the view.
    p.drawRect(m_selection.adjusted(0, 0, -1, -1));
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    m_last = e->globalPosition().toPoint();
    if (!m_selecting) return;
    // The top-left corner moves to the press; the bottom-right stays at the picture's.
    m_selection = QRect(e->position().toPoint(), rect().bottomRight());
    update();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton)) return;
    if (m_selecting) {
      const QPoint at = e->position().toPoint();
      // The corner can't pass the top-left one or leave the view, so at least one pixel stays
      // selected. With left = 40 in a view 100 wide, dragging to x = 20 gives 40 and dragging to
      // 130 gives 99.
      m_selection.setBottomRight(QPoint(std::clamp(at.x(), m_selection.left(), width() - 1),
                                        std::clamp(at.y(), m_selection.top(), height() - 1)));
      update();
      return;
    }
    // Panning moves this widget under the mouse, so its own coordinates would shift with each
    // step; global ones stay put.
    const QPoint now = e->globalPosition().toPoint();
    const QPoint by = now - m_last;
    m_last = now;
    QScrollBar* h = m_owner.m_box->horizontalScrollBar();
    QScrollBar* v = m_owner.m_box->verticalScrollBar();
    // Subtracted so that the picture follows the hand: dragging 10 pixels to the right lowers the
    // scroll value by 10.
    h->setValue(h->value() - by.x());
    v->setValue(v->value() - by.y());
  }

 private:
  TAcquireDialog& m_owner;
  // Held at the picture's own size; painting stretches it to the widget.
  QImage m_image;
  QRect m_selection;
  // The last mouse position in global coordinates, from which the next panning step is measured.
  QPoint m_last;
  bool m_selecting = false;
};

TAcquireDialog::TAcquireDialog(ScannerSource source, core::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_source(std::move(source)), m_prompter(prompter) {
  setObjectName("TAcquireDialog");
  setWindowTitle("Acquired Image");
  auto* layout = new QHBoxLayout(this);
  m_box = new QScrollArea(this);
  m_box->setObjectName("ScrollBox");
  m_box->setAlignment(Qt::AlignCenter);
  m_view = new AcquiredView(*this);
  m_box->setWidget(m_view);
  m_box->setMinimumSize(480, 360);
  layout->addWidget(m_box, 1);
  auto* side = new QVBoxLayout;
  layout->addLayout(side);
  side->addWidget(Button("SourceButt", "Select T&WAIN source"));
  side->addWidget(Button("AcquireButt", "&Acquire Image"));
  m_zoomer = new QSlider(Qt::Horizontal, this);
  m_zoomer->setObjectName("zoomer");
  m_zoomer->setRange(kZoomMin, kZoomMax);
  m_zlabel = new QLabel("1:1", this);
  m_zlabel->setObjectName("zlabel");
  m_dimes = new QLabel(this);
  m_dimes->setObjectName("dimes");
  side->addWidget(m_zoomer);
  side->addWidget(m_zlabel);
  side->addWidget(m_dimes);
  side->addWidget(Button("PanButt", "Scroll/Pan"));
  side->addWidget(Button("SelectButt", "Se&lect Area"));
  side->addWidget(Button("CropButt", "&Crop it"));
  side->addWidget(Button("FrameButt", "&Frame it"));
  m_fillColor = Button("fillcolor", "(click to select frame color)");
  side->addWidget(m_fillColor);
  side->addWidget(Button("UndoButt", "&Undo"));
  side->addStretch();
  side->addWidget(Button("SaveButt", "Save Image"));
  side->addWidget(Button("UseButt", "Use this image"));
  side->addWidget(Button("OptimizerButt", "Move to Optimizer"));
  side->addWidget(Button("CancelButt", "Cancel"));
  // Finds a button by the object name that Button() gave it, so the buttons must exist before this
  // is used and the names must match exactly. Prepare and the click handlers depend on the same
  // names.
  auto on = [this](const char* name, void (TAcquireDialog::*slot)()) {
    connect(findChild<QPushButton*>(name), &QPushButton::clicked, this, slot);
  };
  on("SourceButt", &TAcquireDialog::SelectSourceClick);
  on("AcquireButt", &TAcquireDialog::AcquireClick);
  on("PanButt", &TAcquireDialog::PanClick);
  on("SelectButt", &TAcquireDialog::SelectAreaClick);
  on("CropButt", &TAcquireDialog::CropClick);
  on("FrameButt", &TAcquireDialog::FrameClick);
  on("UndoButt", &TAcquireDialog::UndoClick);
  on("fillcolor", &TAcquireDialog::FrameColourClick);
  on("SaveButt", &TAcquireDialog::SaveClick);
  on("OptimizerButt", &TAcquireDialog::OptimizerClick);
  connect(findChild<QPushButton*>("UseButt"), &QPushButton::clicked, this, [this] { done(1); });
  // Run looks at m_thisone and ignores the result code, so a file saved earlier in this showing
  // has to be forgotten here for Cancel to return nothing.
  connect(findChild<QPushButton*>("CancelButt"), &QPushButton::clicked, this, [this] {
    m_thisone.clear();
    done(2);
  });
  connect(m_zoomer, &QSlider::valueChanged, this, &TAcquireDialog::ZoomChange);
  Prepare();
}

TAcquireDialog::~TAcquireDialog() = default;

QPushButton* TAcquireDialog::Button(const char* name, const QString& text) {
  auto* b = new QPushButton(text, this);
  b->setObjectName(name);
  return b;
}

// Runs at construction and again at the start of Run. It leaves the chosen device and the frame
// colour alone, so both carry over to the next showing of the same window.
void TAcquireDialog::Prepare() {
  m_thisone.clear();
  m_undo.reset();
  m_view->SetSelecting(false);
  EnableEditing(!m_picture.Empty());
  // These wait for something that is not there yet: a saved file for Use and Optimizer, a
  // selection for Crop and Frame, a kept copy for Undo.
  for (const char* name : {"UseButt", "OptimizerButt", "CropButt", "FrameButt", "UndoButt"})
    findChild<QPushButton*>(name)->setEnabled(false);
  findChild<QPushButton*>("AcquireButt")->setFocus();
}

std::optional<std::string> TAcquireDialog::Run() {
  Prepare();
  exec();
  // Closing releases the picture and its undo copy.
  m_picture = {};
  m_undo.reset();
  m_dimes->clear();
  if (m_thisone.empty()) return std::nullopt;
  return m_thisone;
}

int TAcquireDialog::ZoomPosition() const { return m_zoomer->value(); }

void TAcquireDialog::SetAreaSize(int width, int height) {
  m_areaWidth = width;
  m_areaHeight = height;
}

// Covers the controls that need a picture but neither a selection nor a saved file.
void TAcquireDialog::EnableEditing(bool on) {
  for (const char* name : {"SelectButt", "SaveButt", "PanButt"}) findChild<QPushButton*>(name)->setEnabled(on);
  m_zoomer->setEnabled(on);
}

void TAcquireDialog::SelectSourceClick() {
  const std::vector<std::string> devices = m_source.devices ? m_source.devices() : std::vector<std::string>{};
  QStringList titles;
  // Entries have the form "title|name". Without a bar, find gives npos and the whole entry is the
  // title; further down npos + 1 wraps to 0, so the whole entry is also the name.
  for (const std::string& d : devices) titles << QString::fromStdString(d.substr(0, d.find('|')));
  bool ok = false;
  const QString chosen = QInputDialog::getItem(this, "Select Source", "Sources:", titles, 0, false, &ok);
  if (!ok) return;
  // A text that is not in the list gives -1, which becomes a huge index and fails the range test,
  // so the device stays as it was. This also covers an empty list.
  const auto i = static_cast<size_t>(titles.indexOf(chosen));
  if (i < devices.size()) m_device = devices[i].substr(devices[i].find('|') + 1);
}

void TAcquireDialog::AcquireClick() {
  for (const char* name : {"UseButt", "SaveButt", "OptimizerButt", "SelectButt", "CropButt", "FrameButt"})
    findChild<QPushButton*>(name)->setEnabled(false);
  // Moving the slider from another position fires ZoomChange, which sets the label and redraws the
  // picture still held. The new one then starts at 1:1.
  m_zoomer->setValue(0);
  // No device was chosen yet, so the first listed one is taken and kept for later acquisitions
  // too.
  if (m_device.empty() && m_source.devices) {
    const auto devices = m_source.devices();
    if (!devices.empty()) m_device = devices.front().substr(devices.front().find('|') + 1);
  }
  QProgressDialog progress("Acquiring image...", "Cancel", 0, 100, this);
  progress.setObjectName("AcquireProgress");
  progress.setWindowModality(Qt::WindowModal);
  // Shows the progress at once; by default Qt waits to see whether the work takes long.
  progress.setMinimumDuration(0);
  auto picture = m_source.acquire(m_device, [&](int percent) {
    // Stops at 99 because a QProgressDialog resets and hides itself on reaching its maximum, here
    // 100, while the acquisition may still be running. A negative percentage counts as 0.
    progress.setValue(percent < 0 ? 0 : std::min(percent, 99));
    // The click on Cancel is delivered only when events are processed, and acquire has not
    // returned yet.
    QApplication::processEvents();
    return !progress.wasCanceled();
  });
  progress.reset();
  if (!picture) {
    // A cancelled acquisition needs no message, since the user asked for it. On failure or an
    // empty result m_picture keeps the earlier picture.
    if (picture.error().code != core::ErrorCode::Cancelled) core::TellError(m_prompter, picture.error());
    return;
  }
  if (picture->Empty()) return;
  m_picture = std::move(*picture);
  // The copy belongs to the picture just replaced.
  m_undo.reset();
  EnableEditing(true);
  m_dimes->setText(QString::fromStdString(AcquiredSizeText(m_picture.width, m_picture.height)));
  Refresh();
}

void TAcquireDialog::ZoomChange(int position) {
  m_zlabel->setText(QString::fromStdString(ZoomLabel(position)));
  Refresh();
}

// Has to follow each change of m_picture or of the zoom, as the view holds its own converted
// image. The selection is reset on the way.
void TAcquireDialog::Refresh() {
  if (m_picture.Empty()) {
    m_view->SetImage({}, QSize(1, 1));
    return;
  }
  const PixelSize size = ZoomedSize(m_picture.width, m_picture.height, ZoomPosition());
  m_view->SetImage(ToQImage(m_picture), QSize(size.width, size.height));
}

void TAcquireDialog::PanClick() {
  m_view->SetSelecting(false);
  findChild<QPushButton*>("CropButt")->setEnabled(false);
  findChild<QPushButton*>("FrameButt")->setEnabled(false);
}

void TAcquireDialog::SelectAreaClick() {
  m_view->SetSelecting(true);
  findChild<QPushButton*>("CropButt")->setEnabled(true);
  findChild<QPushButton*>("FrameButt")->setEnabled(true);
}

// Must run before the picture is changed. A second call overwrites the first copy, so there is one
// step back.
void TAcquireDialog::KeepUndo() {
  m_undo = m_picture;
  findChild<QPushButton*>("UndoButt")->setEnabled(true);
}

namespace {
// QRect's right() and bottom() name the last pixel inside, while PixelRect's right and bottom lie
// one past it. A view 640 wide has right() = 639 and gives 640 here.
PixelRect ViewRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }
}  // namespace

// With the zoom at position 1 (n = 2), a selection of view pixels 100 to 299 becomes 100 to 300
// and then picture columns 50 to 150, a cut 100 wide.
void TAcquireDialog::CropClick() {
  const PixelRect keep = ViewToPicture(ViewRect(m_view->Selection()), ZoomPosition(), m_picture.width, m_picture.height);
  // The copy goes into m_undo only once the crop has worked, so a refused crop leaves the earlier
  // undo step intact. Refusal is possible when enlarged: one view pixel at x = 4 with n = 3 gives
  // 4 / 3 = 1 and 5 / 3 = 1, a width of 0.
  const Image before = m_picture;
  if (!CropPicture(m_picture, keep)) return;
  m_undo = before;
  findChild<QPushButton*>("UndoButt")->setEnabled(true);
  m_dimes->setText(QString::fromStdString(AcquiredSizeText(m_picture.width, m_picture.height)));
  Refresh();
  m_view->SetSelecting(true);
}

void TAcquireDialog::FrameClick() {
  // FramePicture paints in place, so the copy has to be taken first.
  KeepUndo();
  FramePicture(m_picture, ViewToPicture(ViewRect(m_view->Selection()), ZoomPosition(), m_picture.width, m_picture.height),
               m_frameColour);
  Refresh();
  m_view->SetSelecting(true);
}

// The copy is moved back and the changed picture is lost, so there is no redo. The size text is
// set again because the step undone may have been a crop.
void TAcquireDialog::UndoClick() {
  findChild<QPushButton*>("UndoButt")->setEnabled(false);
  if (m_undo) m_picture = std::move(*m_undo);
  m_undo.reset();
  m_dimes->setText(QString::fromStdString(AcquiredSizeText(m_picture.width, m_picture.height)));
  Refresh();
}

void TAcquireDialog::FrameColourClick() {
  // The program's one colour dialog, as everywhere else.
  const auto chosen = util::ui::PickColour(this, m_frameColour);
  if (!chosen) return;
  m_frameColour = *chosen;
  m_fillColor->setStyleSheet(QStringLiteral("background-color: %1;").arg(ToQColor(m_frameColour).name()));
}

void TAcquireDialog::SaveClick() {
  core::FileRequest request{"Save aquired image...", "Bitmaps (*.bmp)|*.bmp", {}, {}, ".bmp"};
  auto file = m_prompter.ChooseSaveFile(request);
  if (!file) return;
  if (!core::EndsWithIgnoreCase(*file, ".bmp")) *file += ".bmp";
  if (auto written = WriteImageFile(*file, m_picture); !written) {
    core::TellError(m_prompter, written.error());
    return;
  }
  // Set only after the file was written, so Use and Optimizer always have a file to work on.
  m_thisone = *file;
  findChild<QPushButton*>("UseButt")->setEnabled(true);
  findChild<QPushButton*>("OptimizerButt")->setEnabled(true);
}

void TAcquireDialog::OptimizerClick() {
  if (m_thisone.empty()) return;
  OptimizerContext context;
  context.pageWidth = m_areaWidth;
  context.pageHeight = m_areaHeight;
  (void)RunOptimizer(this, m_thisone, context);
  // The same code as Cancel, but m_thisone is kept, so Run still returns the saved file.
  done(2);
}

ScannerSource SaneSource() {
  ScannerSource source;
  source.devices = [] {
    std::vector<std::string> titles;
    // The bar separates what the chooser shows from the name that acquire receives;
    // SelectSourceClick and AcquireClick split at it.
    for (const platform::ScannerDevice& d : platform::ListScanners()) titles.push_back(platform::DeviceTitle(d) + "|" + d.name);
    return titles;
  };
  source.acquire = [](const std::string& device, const std::function<bool(int)>& progress) {
    return platform::AcquireImage(device, progress);
  };
  return source;
}

bool ScannerAvailable() { return !platform::ListScanners().empty(); }

// The window lives for this one call, so the device and frame colour chosen in it are not
// remembered for the next.
std::optional<std::string> AcquireWithScanner(QWidget* parent, core::Prompter& prompter, int areaWidth, int areaHeight) {
  TAcquireDialog dialog(SaneSource(), prompter, parent);
  dialog.SetAreaSize(areaWidth, areaHeight);
  return dialog.Run();
}

}  // namespace corvina::images::ui

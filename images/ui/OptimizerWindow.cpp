/*
 * Shows a picture beside its JPEG or GIF conversion and lets the user tune, save, link or edit the
 * result. Open starts a load on a worker thread, OnSourceLoaded fills the controls, and
 * RequestAnalyse then starts a conversion whose outcome arrives in OnAnalyseFinished. Control
 * handlers lead back to RequestAnalyse, which lets one conversion run at a time and remembers that
 * another is wanted. m_phase collects what has happened so far, and UpdateEnabling turns it into
 * enabled and disabled buttons, so it has to follow each change of m_phase. m_filling is set while
 * code rather than the user changes the controls.
 */
#include "images/ui/OptimizerWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include "core/FileIO.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "images/ui/QtPicture.h"
#include "platform/Cp1252.h"
#include "util/ui/NamedWidgets.h"

namespace corvina::images::ui {

namespace {

// The strings from the optimizer functions are CP1252 bytes while Qt holds Unicode, so text bound
// for a widget passes through here. Handing such a string to Qt directly would garble the
// characters above ASCII.
QString Text(std::string_view cp1252) { return platform::FromCp1252(cp1252); }

// The object name is more than a label for styling: ApplyInitialSettings finds "pwidth" and
// "pheight" again by it, so renaming one there needs the same change in BuildSizes.
QLabel* NamedLabel(const char* name, QWidget* parent, const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

// Name, size and download times of a picture, with its Edit button at the right.
QGridLayout* PictureFacts(QLabel* dimensions, QLabel* size, QLabel* at144, QLabel* at288, QPushButton* edit,
                          QWidget* parent) {
  // The layout is created without a parent and belongs to nobody until the caller adds it to the
  // group's own layout.
  auto* facts = new QGridLayout;
  facts->addWidget(dimensions, 0, 0, 1, 2);
  facts->addWidget(new QLabel("Size :", parent), 1, 0);
  facts->addWidget(size, 1, 1);
  facts->addWidget(new QLabel("14.4 kbps :", parent), 2, 0);
  facts->addWidget(at144, 2, 1);
  facts->addWidget(new QLabel("28.8 kbps :", parent), 3, 0);
  facts->addWidget(at288, 3, 1);
  facts->addWidget(edit, 0, 2, Qt::AlignRight);
  facts->setColumnStretch(1, 1);
  return facts;
}

// With setWidgetResizable(false) the scroll area leaves the label at its own size and shows scroll
// bars when a picture is larger. SetPicture therefore has to resize the label itself. The scroll
// area takes ownership of the label.
QScrollArea* ViewBox(const char* name, QLabel* view, QWidget* parent) {
  auto* box = new QScrollArea(parent);
  box->setObjectName(name);
  box->setAlignment(Qt::AlignCenter);
  box->setMinimumSize(300, 220);
  box->setWidget(view);
  box->setWidgetResizable(false);
  return box;
}

// Runs on the interface thread, because QPixmap belongs there; the workers hand over a QImage for
// that reason. A null image clears the label and shrinks it to 0 x 0, so no scroll range of the
// former picture remains.
void SetPicture(QLabel* view, const QImage& image) {
  view->setPixmap(QPixmap::fromImage(image));
  view->resize(image.isNull() ? QSize(0, 0) : image.size());
}

// The colour swatch of the transparent colour: its border says whether a pick is under way.
void PaintSwatch(QLabel* swatch, core::Color colour, bool picking) {
  const QString border = picking ? "2px dotted red" : "1px solid black";
  swatch->setStyleSheet(QString("background-color: %1; border: %2;").arg(ToQColor(colour).name(), border));
}

// Runs on a worker thread and touches no widget. A failure comes back as a null source together
// with the error, which is what OnSourceLoaded tests.
SourceOutcome LoadSource(const std::string& path) {
  auto source = OpenOptimizerSource(path);
  if (!source) return {nullptr, {}, source.error()};
  auto shared = std::make_shared<const OptimizerSource>(std::move(source).value());
  // The view is made before the return statement, since that moves `shared` away.
  QImage view = ToQImage(shared->picture);
  return {std::move(shared), std::move(view), {}};
}

// Body of the conversion on the worker thread. The source comes as a shared pointer and the
// settings by value, so a reload or a change of the controls in the meantime does not disturb a
// conversion under way.
void RunAnalyse(QPromise<AnalyseOutcome>& promise, std::shared_ptr<const OptimizerSource> source,
                OptimizerSettings settings, WorkingFilePaths files, core::Color pageColor) {
  promise.setProgressRange(0, 100);
  // One callback does two jobs: it passes the percentage on to the progress bar and answers
  // whether to go on. Cancelling the future makes it return false, which is how a stop reaches
  // Analyse.
  const Progress progress([&promise](int percent) {
    promise.setProgressValue(percent);
    return !promise.isCanceled();
  });
  auto result = Analyse(*source, settings, files, progress);
  AnalyseOutcome outcome;
  if (result) {
    // The view is taken first because the next line moves the result out.
    outcome.view = ConvertedView(*result, pageColor);
    outcome.result = std::move(result).value();
  } else if (IsStopped(result.error())) {
    // A stop asked for by the user is kept apart from a real error, so that OnAnalyseFinished
    // shows a quiet status line instead of an error message.
    outcome.stopped = true;
  } else {
    outcome.error = result.error();
  }
  promise.addResult(std::move(outcome));
}

}  // namespace

// Paints the transparent colour of a GIF in the page colour, in a copy meant for display.
// result.converted keeps its own pixels, and PickAt relies on that when it reads a colour.
QImage ConvertedView(const AnalyseResult& result, core::Color pageColor) {
  QImage image = ToQImage(result.converted);
  if (result.format == OutputFormat::Gif && result.transparent) ReplaceColour(image, *result.transparent, ToQColor(pageColor));
  return image;
}

// The controls are built first, because the connections need m_progress and UpdateEnabling touches
// the buttons. The watchers are connected before Open gives them a future, so that no finished
// signal is missed.
OptimizerWindow::OptimizerWindow(const OptimizerContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_prompter(this) {
  setObjectName("TGrOptiDialog");
  setWindowTitle(OptimizerCaption);
  setModal(true);
  BuildControls();
  connect(&m_loading, &QFutureWatcher<SourceOutcome>::finished, this, &OptimizerWindow::OnSourceLoaded);
  connect(&m_analysing, &QFutureWatcher<AnalyseOutcome>::finished, this, &OptimizerWindow::OnAnalyseFinished);
  connect(&m_analysing, &QFutureWatcher<AnalyseOutcome>::progressValueChanged, m_progress, &QProgressBar::setValue);
  // Areas count from 1, so an area of 0 means that there is no place on the page to link from.
  m_phase.canLink = m_context.document != nullptr && m_context.area > 0;
  m_phase.canUseLoRes = static_cast<bool>(m_context.useAsLoRes);
  m_phase.canEdit = static_cast<bool>(m_context.runEditor);
  UpdateEnabling();
}

// Cancelling only asks the worker to stop; the wait is what guarantees that it has ended. A load
// has no cancel check, so it is simply waited for.
OptimizerWindow::~OptimizerWindow() {
  // The worker writes into this window's working files: it must be gone before they are.
  m_analysing.cancel();
  m_analysing.waitForFinished();
  m_loading.waitForFinished();
}

// ---- building -----------------------------------------------------------------------------

void OptimizerWindow::BuildControls() {
  auto* top = new QHBoxLayout;
  top->addWidget(BuildOriginal(), 1);
  m_analyse = util::ui::Button(this, "AnalyseButt", "Analyse --->");
  top->addWidget(m_analyse, 0, Qt::AlignVCenter);
  top->addWidget(BuildConverted(), 1);

  auto* middle = new QHBoxLayout;
  middle->addWidget(BuildSettings(), 1);
  middle->addWidget(BuildSizes(), 1);

  m_status = NamedLabel("StatusLine", this);
  m_status->setMinimumHeight(m_status->fontMetrics().height() + 4);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(middle);
  layout->addWidget(BuildButtons());
  layout->addWidget(m_status);

  connect(m_analyse, &QPushButton::clicked, this, &OptimizerWindow::RequestAnalyse);
  connect(m_stop, &QPushButton::clicked, this, &OptimizerWindow::StopAnalyse);
}

QWidget* OptimizerWindow::BuildOriginal() {
  auto* group = new QGroupBox("Original Image", this);
  group->setObjectName("OriginalGroup");
  m_sourceView = NamedLabel("SourceView", group);
  m_sourceView->setToolTip("Original image");
  m_sourceBox = ViewBox("SourceBox", m_sourceView, group);
  m_editSource = util::ui::Button(group, "EditOrig", "Edit");
  m_oDims = NamedLabel("oDims", group);
  m_osize = NamedLabel("osize", group);
  m_o144 = NamedLabel("o144", group);
  m_o288 = NamedLabel("o288", group);

  // The frame bar and its labels sit in a panel of their own so that ShowSource can show or hide
  // them together. The panel stays hidden until a source with at least two frames is loaded.
  m_framePanel = new QWidget(group);
  m_framePanel->setObjectName("FramePanel");
  auto* frames = new QHBoxLayout(m_framePanel);
  frames->setContentsMargins(0, 0, 0, 0);
  m_frameLabel = NamedLabel("FrameLabel", m_framePanel);
  m_frameBar = new QScrollBar(Qt::Horizontal, m_framePanel);
  m_frameBar->setObjectName("FrameBar");
  m_totframes = NamedLabel("totframes", m_framePanel);
  frames->addWidget(m_frameLabel);
  frames->addWidget(m_frameBar, 1);
  frames->addWidget(m_totframes);
  m_framePanel->setVisible(false);

  auto* facts = PictureFacts(m_oDims, m_osize, m_o144, m_o288, m_editSource, group);

  auto* layout = new QVBoxLayout(group);
  layout->addWidget(m_sourceBox, 1);
  layout->addWidget(m_framePanel);
  layout->addLayout(facts);

  connect(m_editSource, &QPushButton::clicked, this, &OptimizerWindow::EditSourceClicked);
  connect(m_frameBar, &QScrollBar::valueChanged, this, &OptimizerWindow::FrameMoved);
  return group;
}

QWidget* OptimizerWindow::BuildConverted() {
  auto* group = new QGroupBox("Converted Image.", this);
  group->setObjectName("ConvertedGroup");
  m_convertedView = NamedLabel("ConvertedView", group);
  m_convertedView->setToolTip(ConvertedHintText);
  // Without mouse tracking a label gets move events only while a button is held, and the colour
  // preview during a pick would not follow the pointer.
  m_convertedView->setMouseTracking(true);
  // QLabel has no click signal, so the pick reads the mouse events in eventFilter. The colour
  // swatch is watched in the same way.
  m_convertedView->installEventFilter(this);
  m_convertedBox = ViewBox("ConvertedBox", m_convertedView, group);
  m_editConverted = util::ui::Button(group, "EditNew", "Edit");
  m_newsize = NamedLabel("newsize", group);
  m_nsize = NamedLabel("nsize", group);
  m_n144 = NamedLabel("n144", group);
  m_n288 = NamedLabel("n288", group);

  auto* facts = PictureFacts(m_newsize, m_nsize, m_n144, m_n288, m_editConverted, group);

  // The conversion under way, beside the picture it makes.
  auto* running = new QHBoxLayout;
  m_progress = new QProgressBar(group);
  m_progress->setObjectName("Progress");
  m_progress->setRange(0, 100);
  m_progress->setVisible(false);
  m_stop = util::ui::Button(group, "StopButt", "Cancel");
  m_stop->setToolTip("Stop this conversion");
  m_stop->setVisible(false);
  running->addWidget(m_progress, 1);
  running->addWidget(m_stop);

  auto* layout = new QVBoxLayout(group);
  layout->addWidget(m_convertedBox, 1);
  layout->addLayout(facts);
  layout->addLayout(running);

  connect(m_editConverted, &QPushButton::clicked, this, &OptimizerWindow::EditConvertedClicked);
  return group;
}

QWidget* OptimizerWindow::BuildSettings() {
  auto* group = new QGroupBox("Format", this);
  group->setObjectName("FormatGroup");
  m_fJPG = new QRadioButton("JPG", group);
  m_fJPG->setObjectName("fJPG");
  m_fGIF = new QRadioButton("GIF", group);
  m_fGIF->setObjectName("fGIF");
  // The starting values are set before the signals are connected further down, so building the
  // controls does not call the handlers.
  m_fJPG->setChecked(true);
  m_quality = new QSlider(Qt::Horizontal, group);
  m_quality->setObjectName("Quality");
  m_quality->setRange(MinQuality, MaxQuality);
  m_quality->setValue(MaxQuality);
  m_qpct = NamedLabel("qpct", group, Text(QualityText(MaxQuality)));
  m_progJPG = new QCheckBox("Progressive", group);
  m_progJPG->setObjectName("ProgJPG");
  m_interlaced = new QCheckBox("Interlace", group);
  m_interlaced->setObjectName("Interlaced");
  m_useXpar = new QCheckBox("Transparent Color", group);
  m_useXpar->setObjectName("UseXpar");
  m_xcol = NamedLabel("XCol", group);
  m_xcol->setFixedSize(28, 18);
  m_xcol->setCursor(Qt::PointingHandCursor);
  m_xcol->setToolTip("Click, then point at the converted image to pick the transparent color");
  m_xcol->installEventFilter(this);
  PaintSwatch(m_xcol, m_transparent, false);
  m_resampled = new QCheckBox("Resample", group);
  m_resampled->setObjectName("resampled");

  auto* grid = new QGridLayout(group);
  grid->addWidget(m_fJPG, 0, 0);
  grid->addWidget(new QLabel("Quality", group), 0, 1);
  grid->addWidget(m_quality, 0, 2);
  grid->addWidget(m_qpct, 0, 3);
  grid->addWidget(m_progJPG, 1, 1, 1, 3);
  grid->addWidget(m_fGIF, 2, 0);
  grid->addWidget(m_interlaced, 2, 1);
  grid->addWidget(m_useXpar, 2, 2);
  grid->addWidget(m_xcol, 2, 3);
  grid->addWidget(m_resampled, 3, 0, 1, 4);
  grid->setColumnStretch(2, 1);

  // Changing the format toggles both radio buttons, one off and one on. Reacting only to the one
  // switched on gives a single FormatChanged for each change.
  connect(m_fJPG, &QRadioButton::toggled, this, [this](bool on) {
    if (on) FormatChanged();
  });
  connect(m_fGIF, &QRadioButton::toggled, this, [this](bool on) {
    if (on) FormatChanged();
  });
  connect(m_quality, &QSlider::valueChanged, this, &OptimizerWindow::QualityMoved);
  // QualityMoved holds back while the handle is dragged; this release signal then starts the one
  // conversion for the whole drag.
  connect(m_quality, &QSlider::sliderReleased, this, &OptimizerWindow::RequestAnalyse);
  for (QCheckBox* box : {m_progJPG, m_interlaced, m_useXpar, m_resampled})
    connect(box, &QCheckBox::toggled, this, [this] {
      if (!m_filling) RequestAnalyse();
    });
  return group;
}

QWidget* OptimizerWindow::BuildSizes() {
  auto* group = new QGroupBox("Size", this);
  group->setObjectName("SizeGroup");
  auto* pwidth = NamedLabel("pwidth", group, QString::number(m_context.pageWidth));
  auto* pheight = NamedLabel("pheight", group, QString::number(m_context.pageHeight));
  auto* note = NamedLabel("Note", group, Text(m_context.note));
  note->setVisible(!m_context.note.empty());
  m_wsize = new QLineEdit(group);
  m_wsize->setObjectName("wsize");
  m_hsize = new QLineEdit(group);
  m_hsize->setObjectName("hsize");
  // Four characters limit a typed side to 9999; SetTarget clamps the value after that.
  for (QLineEdit* e : {m_wsize, m_hsize}) e->setMaxLength(4);
  m_propSize = new QCheckBox("Proportional", group);
  m_propSize->setObjectName("propSize");
  m_theSize = new QComboBox(group);
  m_theSize->setObjectName("theSIze");
  m_theSize->setEditable(true);
  for (const char* p : PresetPercentages) m_theSize->addItem(p);
  // No preset is selected at first, so the box starts empty, and NoInsert keeps typed percentages
  // out of the list.
  m_theSize->setCurrentIndex(-1);
  m_theSize->setInsertPolicy(QComboBox::NoInsert);
  m_thumb = util::ui::Button(group, "ThumbButt", "Thumbnail");

  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel("On Page -   Width  :", group), 0, 0);
  grid->addWidget(pwidth, 0, 1);
  grid->addWidget(new QLabel("Height :", group), 0, 2);
  grid->addWidget(pheight, 0, 3);
  grid->addWidget(note, 1, 0, 1, 4);
  grid->addWidget(new QLabel("Width  :", group), 2, 0);
  grid->addWidget(m_wsize, 2, 1);
  grid->addWidget(new QLabel("Height :", group), 2, 2);
  grid->addWidget(m_hsize, 2, 3);
  grid->addWidget(m_propSize, 3, 0, 1, 2);
  grid->addWidget(new QLabel("%", group), 3, 2, Qt::AlignRight);
  grid->addWidget(m_theSize, 3, 3);
  grid->addWidget(m_thumb, 4, 3);

  connect(m_wsize, &QLineEdit::editingFinished, this, &OptimizerWindow::WidthEdited);
  connect(m_hsize, &QLineEdit::editingFinished, this, &OptimizerWindow::HeightEdited);
  connect(m_propSize, &QCheckBox::toggled, this, &OptimizerWindow::ProportionalToggled);
  // The activated signal comes from a choice by the user, not from a change made in code, so the
  // text PresetChosen writes back does not call it again.
  connect(m_theSize, &QComboBox::activated, this, &OptimizerWindow::PresetChosen);
  connect(m_theSize->lineEdit(), &QLineEdit::returnPressed, this, &OptimizerWindow::PresetChosen);
  connect(m_thumb, &QPushButton::clicked, this, &OptimizerWindow::ThumbnailClicked);
  return group;
}

QWidget* OptimizerWindow::BuildButtons() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  m_save = util::ui::Button(row, "SaveAsButt", "Save As...");
  m_loRes = util::ui::Button(row, "LoResButt", "Add as lo-res image");
  m_useNew = util::ui::Button(row, "UseNewButt", "Use new file on page.");
  m_link = util::ui::Button(row, "LinkOldButt", "Link to old image");
  auto* ok = util::ui::Button(row, "OkButt", "Ok");
  auto* cancel = util::ui::Button(row, "CancelButt", "Cancel");
  ok->setDefault(true);
  for (QWidget* w : {static_cast<QWidget*>(m_save), static_cast<QWidget*>(m_loRes),
                     static_cast<QWidget*>(m_useNew), static_cast<QWidget*>(m_link)})
    layout->addWidget(w);
  layout->addStretch(1);
  layout->addWidget(ok);
  layout->addWidget(cancel);
  connect(m_save, &QPushButton::clicked, this, &OptimizerWindow::SaveClicked);
  connect(m_loRes, &QPushButton::clicked, this, &OptimizerWindow::LoResClicked);
  connect(m_useNew, &QPushButton::clicked, this, &OptimizerWindow::UseNewClicked);
  connect(m_link, &QPushButton::clicked, this, &OptimizerWindow::LinkClicked);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  return row;
}

// ---- the source -----------------------------------------------------------------------------

bool OptimizerWindow::Open(const std::string& imagePath) {
  m_path = imagePath;
  // The save dialog first proposes the picture's own name; SaveClicked replaces it with the name
  // last saved.
  m_saveName = imagePath;
  const std::string folder = m_context.workingFolder.empty() ? core::ProgramFolder() : m_context.workingFolder;
  auto files = core::CreateDirectories(folder) ? OwnWorkingFiles::Reserve(folder)
                                               : core::Result<OwnWorkingFiles>(core::MakeError(
                                                     core::ErrorCode::WriteFailed, folder, "cannot create the folder"));
  if (!files) {
    m_prompter.Tell(files.error().Message(), OptimizerCaption, core::MessageKind::Error);
    return false;
  }
  m_files.emplace(std::move(files).value());
  setWindowTitle(Text(AnalyzingCaption(imagePath)));
  StartLoading();
  return true;
}

bool OptimizerWindow::Busy() const { return m_loading.isRunning() || m_analysing.isRunning(); }

// Valid only after Open has returned true, since m_files is empty until then.
const WorkingFilePaths& OptimizerWindow::WorkingFiles() const { return m_files->Paths(); }

// Used for the first load and again after the source was edited outside. While it runs,
// m_phase.busy is set for UpdateEnabling.
void OptimizerWindow::StartLoading() {
  setCursor(Qt::BusyCursor);
  m_phase.busy = true;
  // A range of 0 to 0 makes the bar show movement without a percentage, as a load reports no
  // progress. OnSourceLoaded restores 0 to 100 for the conversions.
  m_progress->setRange(0, 0);
  m_progress->setVisible(true);
  UpdateEnabling();
  m_loading.setFuture(QtConcurrent::run(&LoadSource, m_path));
}

// Back on the interface thread after a load. On failure SourceReady is emitted before the message
// and the window is then rejected, so RunOptimizer returns nothing.
void OptimizerWindow::OnSourceLoaded() {
  unsetCursor();
  m_progress->setVisible(false);
  m_progress->setRange(0, 100);
  m_phase.busy = false;
  SourceOutcome outcome = m_loading.result();
  if (!outcome.source) {
    UpdateEnabling();
    emit SourceReady();
    m_prompter.Tell(outcome.error.Message(), OptimizerCaption, core::MessageKind::Error);
    reject();
    return;
  }
  // Only the first load sets the controls from the picture. A reload after "Edit" finds m_source
  // already set and keeps the format, quality and size the user has chosen.
  const bool fresh = m_source == nullptr;
  m_source = std::move(outcome.source);
  ShowSource(outcome.view);
  if (fresh) ApplyInitialSettings();
  emit SourceReady();
  RequestAnalyse();
}

// Setting the range and value of the frame bar would emit valueChanged and call FrameMoved;
// m_filling keeps that from happening. The bar counts frames from 1, so it starts at the first
// frame.
void OptimizerWindow::ShowSource(const QImage& view) {
  const OptimizerSource& s = *m_source;
  SetPicture(m_sourceView, view);
  m_osize->setText(Text(s.sizeText));
  m_o144->setText(Text(s.time144));
  m_o288->setText(Text(s.time288));
  m_oDims->setText(Text(s.dimsText));
  const bool animated = s.frames.size() >= 2;
  m_framePanel->setVisible(animated);
  m_filling = true;
  if (animated) {
    m_frameBar->setRange(1, static_cast<int>(s.frames.size()));
    m_frameBar->setValue(1);
    m_totframes->setText(Text(s.framesText));
    m_frameLabel->setText(Text(FrameText(1)));
  }
  m_filling = false;
}

// Each side falls back by itself: for a 640 x 480 picture, a page size of 0 x 0 gives 640 x 480,
// and a page size of 200 x 0 gives 200 x 480. InitialSettings then derives the format, quality and
// target from the picture and that size.
void OptimizerWindow::ApplyInitialSettings() {
  const int w = m_context.pageWidth > 0 ? m_context.pageWidth : m_source->picture.width;
  const int h = m_context.pageHeight > 0 ? m_context.pageHeight : m_source->picture.height;
  const OptimizerSettings s = InitialSettings(*m_source, {w, h});
  // Without a place on the page the picture's own size stands there.
  if (auto* pwidth = findChild<QLabel*>("pwidth"); pwidth && m_context.pageWidth <= 0) pwidth->setText(QString::number(w));
  if (auto* pheight = findChild<QLabel*>("pheight"); pheight && m_context.pageHeight <= 0) pheight->setText(QString::number(h));
  m_filling = true;
  (s.format == OutputFormat::Gif ? m_fGIF : m_fJPG)->setChecked(true);
  // FormatChanged returns early while m_filling is set, so the phase has to be given the format by
  // hand.
  m_phase.format = s.format;
  m_quality->setValue(s.quality);
  m_progJPG->setChecked(s.progressive);
  m_interlaced->setChecked(s.interlaced);
  m_useXpar->setChecked(s.useTransparent);
  m_resampled->setChecked(s.resample);
  m_propSize->setChecked(false);
  m_filling = false;
  SetTransparentColour(s.transparentColor);
  SetTarget(s.target);
  UpdateEnabling();
}

// ---- conversion -----------------------------------------------------------------------------

OptimizerSettings OptimizerWindow::CurrentSettings() const {
  OptimizerSettings s;
  s.format = m_fGIF->isChecked() ? OutputFormat::Gif : OutputFormat::Jpeg;
  s.quality = m_quality->value();
  s.progressive = m_progJPG->isChecked();
  s.interlaced = m_interlaced->isChecked();
  s.useTransparent = m_useXpar->isChecked();
  s.transparentColor = m_transparent;
  s.resample = m_resampled->isChecked();
  s.target = m_target;
  s.frame = m_frame;
  return s;
}

// Does nothing before a source is loaded or while code fills the controls. Several requests during
// one conversion leave a single pending one, and since StartAnalyse reads the controls afresh,
// that one uses the latest settings.
void OptimizerWindow::RequestAnalyse() {
  if (!m_source || m_filling) return;
  if (m_analysing.isRunning()) {
    // One conversion at a time writes the working file: stop this one, convert again after.
    m_pending = true;
    m_analysing.cancel();
    return;
  }
  StartAnalyse();
}

// Expects that no conversion is running; RequestAnalyse and OnAnalyseFinished see to that.
void OptimizerWindow::StartAnalyse() {
  m_pending = false;
  setCursor(Qt::BusyCursor);
  const OptimizerSettings s = CurrentSettings();
  // Frame 0 stands for the picture as loaded and higher numbers count from 1, so frame 3 reads
  // frames[2]. The sizes serve the text shown until the result brings its own.
  const Image& picture = s.frame > 0 ? m_source->frames[static_cast<size_t>(s.frame - 1)].image : m_source->picture;
  m_newsize->setText(Text(ResizeText(picture.width, picture.height, s.target.width, s.target.height)));
  m_phase.busy = true;
  m_progress->setValue(0);
  m_progress->setVisible(true);
  m_stop->setVisible(true);
  UpdateEnabling();
  m_analysing.setFuture(QtConcurrent::run(&RunAnalyse, m_source, s, m_files->Paths(), m_context.pageColor));
}

// Clearing m_pending first makes this a real stop; otherwise OnAnalyseFinished would start the
// next conversion at once.
void OptimizerWindow::StopAnalyse() {
  m_pending = false;
  m_analysing.cancel();
}

// Called for finished and for cancelled conversions alike. With a request pending, the old outcome
// is dropped and the cursor, progress bar and stop button stay as they are for the next run.
void OptimizerWindow::OnAnalyseFinished() {
  if (m_pending) {
    StartAnalyse();
    return;
  }
  unsetCursor();
  m_phase.busy = false;
  m_progress->setVisible(false);
  m_stop->setVisible(false);
  const auto results = m_analysing.future().results();
  // A stop can show in three ways: the future is cancelled, it carries no result because results
  // added after a cancel are discarded, or the worker reported the stop itself.
  if (m_analysing.isCanceled() || results.isEmpty() || results.front().stopped) {
    // The working file may hold the stopped conversion: nothing is saved until the next one.
    m_result.reset();
    m_phase.converted = false;
    SetPicture(m_convertedView, {});
    SetStatus("Conversion stopped.", false);
  } else if (!results.front().result) {
    m_result.reset();
    m_phase.converted = false;
    SetStatus(Text(results.front().error.Message()), true);
    UpdateEnabling();
    // The signal is emitted before the message here, so listeners learn of the end without waiting
    // for the user's answer.
    emit AnalyseDone();
    m_prompter.Tell(results.front().error.Message(), OptimizerCaption, core::MessageKind::Error);
    return;
  } else {
    ShowResult(*results.front().result, results.front().view);
  }
  UpdateEnabling();
  emit AnalyseDone();
  // Comes last, once the result is stored and shown, because RefuseGif changes the format and
  // enabling again and ends with a message to the user.
  if (m_result && m_result->gifRefused) RefuseGif(*m_result);
}

// Stores the result as the one that can be saved, picked from and edited. It serves a finished
// conversion and a working file reloaded after an outside edit, so both fill the same fields.
void OptimizerWindow::ShowResult(const AnalyseResult& result, const QImage& view) {
  m_result = result;
  m_phase.converted = true;
  m_newsize->setText(Text(result.resizeText));
  m_nsize->setText(Text(result.sizeText.text));
  QPalette palette = m_nsize->palette();
  palette.setColor(QPalette::WindowText, result.sizeText.color == TextColor::Red ? Qt::red : Qt::black);
  m_nsize->setPalette(palette);
  m_n144->setText(Text(result.time144));
  m_n288->setText(Text(result.time288));
  // After a refused GIF the status line is left alone, because RefuseGif writes its own text
  // there.
  if (!result.gifRefused) SetStatus({}, false);
  SetPicture(m_convertedView, view);
}

// Switches the window to JPEG without converting again: m_filling silences FormatChanged, so the
// phase and the enabling are updated here directly.
void OptimizerWindow::RefuseGif(const AnalyseResult& result) {
  m_phase.gifRefused = true;
  m_phase.format = OutputFormat::Jpeg;
  m_filling = true;
  m_fJPG->setChecked(true);
  m_filling = false;
  UpdateEnabling();
  SetStatus(Text(result.statusText), true);
  // After two seconds the alarm look ends but the words stay. The text is read when the timer
  // fires, so a status set in the meantime is not overwritten, and a destroyed window cancels the
  // call.
  QTimer::singleShot(2000, this, [this] { SetStatus(m_status->text(), false); });
  m_prompter.Tell(result.messageText, OptimizerCaption, core::MessageKind::Information);
}

void OptimizerWindow::SetStatus(const QString& text, bool alarm) {
  m_status->setText(text);
  QFont font = m_status->font();
  font.setBold(alarm);
  m_status->setFont(font);
  QPalette palette = m_status->palette();
  palette.setColor(QPalette::WindowText, alarm ? Qt::red : Qt::black);
  m_status->setPalette(palette);
}

// The rules are in EnablingOf and this only applies them. "Analyse" depends on the source alone
// and so stays enabled during a conversion, where a click stops it and converts again.
void OptimizerWindow::UpdateEnabling() {
  const ControlEnabling e = EnablingOf(m_phase);
  m_fGIF->setEnabled(e.gif);
  m_interlaced->setEnabled(e.interlaced);
  m_useXpar->setEnabled(e.transparent);
  m_xcol->setEnabled(e.transparent);
  m_save->setEnabled(e.save);
  m_loRes->setEnabled(e.loRes);
  m_useNew->setEnabled(e.useNewFile);
  m_link->setEnabled(e.linkToOld);
  m_editSource->setEnabled(e.editSource);
  m_editConverted->setEnabled(e.editConverted);
  m_analyse->setEnabled(m_source != nullptr);
}

// ---- settings -------------------------------------------------------------------------------

void OptimizerWindow::FormatChanged() {
  if (m_filling) return;
  m_phase.format = m_fGIF->isChecked() ? OutputFormat::Gif : OutputFormat::Jpeg;
  // The transparent colour belongs to GIF, so a pick still under way ends when the format becomes
  // JPEG.
  if (m_phase.format == OutputFormat::Jpeg && m_pickMode) {
    m_pickMode = false;
    PaintSwatch(m_xcol, m_transparent, false);
  }
  UpdateEnabling();
  RequestAnalyse();
}

// The percentage text follows each move, also during a drag or while the controls are being
// filled; only the conversion is held back.
void OptimizerWindow::QualityMoved(int value) {
  m_qpct->setText(Text(QualityText(value)));
  // A drag converts when it ends; keys and clicks on the groove convert at once.
  if (!m_quality->isSliderDown() && !m_filling) RequestAnalyse();
}

// Stores the clamped size and writes it back into both fields, so they show what will really be
// used. Setting the text does not emit editingFinished, so the edit handlers are not called in
// turn. Converting is left to the caller.
void OptimizerWindow::SetTarget(TargetSize size) {
  m_target = ClampTarget(size.width, size.height);
  m_wsize->setText(QString::number(m_target.width));
  m_hsize->setText(QString::number(m_target.height));
}

// editingFinished also comes when the field merely loses the focus, so a conversion is requested
// only if the size differs. SetTarget runs in either case and replaces an entry that was not taken
// with the size in force.
void OptimizerWindow::WidthEdited() {
  if (!m_source) return;
  TargetSize t = m_target;
  t.width = TargetSide(m_wsize->text().toStdString(), m_target.width);
  if (m_propSize->isChecked()) t.height = ProportionalHeight(m_source->picture.width, m_source->picture.height, t.width);
  const bool changed = !(t == m_target);
  SetTarget(t);
  if (changed) RequestAnalyse();
}

void OptimizerWindow::HeightEdited() {
  if (!m_source) return;
  TargetSize t = m_target;
  t.height = TargetSide(m_hsize->text().toStdString(), m_target.height);
  // The mirror of WidthEdited: here the height leads and the width follows from the proportions of
  // the source picture.
  if (m_propSize->isChecked()) t.width = ProportionalWidth(m_source->picture.width, m_source->picture.height, t.height);
  const bool changed = !(t == m_target);
  SetTarget(t);
  if (changed) RequestAnalyse();
}

// Switching it on keeps the width and adapts the height by way of WidthEdited. Switching it off
// leaves both sides as they are.
void OptimizerWindow::ProportionalToggled(bool on) {
  if (on && !m_filling) WidthEdited();
}

void OptimizerWindow::PresetChosen() {
  if (!m_source) return;
  const PresetResult r = PresetSize(m_source->picture.width, m_source->picture.height, m_theSize->currentText().toStdString());
  m_theSize->setEditText(Text(r.entry));
  // Without a result, for example after a stopped conversion, the same preset still converts.
  if (r.size == m_target && m_result) return;  // a list choice also ends in Return
  SetTarget(r.size);
  RequestAnalyse();
}

// The thumbnail size sets both sides by itself and need not match the picture's proportions, so
// "Proportional" is switched off first.
void OptimizerWindow::ThumbnailClicked() {
  m_filling = true;
  m_propSize->setChecked(false);
  m_filling = false;
  SetTarget(m_context.settings ? ThumbnailSize(*m_context.settings) : TargetSize{32, 32});
  RequestAnalyse();
}

// Shows the chosen frame and takes over its transparent colour if it has one. No conversion starts
// here; CurrentSettings passes m_frame to the next one.
void OptimizerWindow::FrameMoved(int frame) {
  if (!m_source || m_filling || m_source->frames.size() < 2) return;
  const FrameView view = SelectFrame(*m_source, frame);
  m_frame = frame;
  m_frameLabel->setText(Text(view.label));
  SetPicture(m_sourceView, ToQImage(view.picture));
  if (view.transparent) SetTransparentColour(*view.transparent);
}

// The swatch is painted according to m_pickMode, so its dotted border stays while the colour
// changes under the moving pointer.
void OptimizerWindow::SetTransparentColour(core::Color color) {
  m_transparent = PlainColor(color);
  PaintSwatch(m_xcol, m_transparent, m_pickMode);
}

// ---- transparent colour pick -----------------------------------------------------------------

bool OptimizerWindow::eventFilter(QObject* watched, QEvent* event) {
  // A release on the swatch starts the pick and is consumed. During a pick, moves over the
  // converted picture preview the colour and are passed on, while the release fixes it and is
  // consumed as well.
  if (watched == m_xcol && event->type() == QEvent::MouseButtonRelease && m_xcol->isEnabled()) {
    StartPick();
    return true;
  }
  if (watched == m_convertedView && m_pickMode) {
    if (event->type() == QEvent::MouseMove) PickAt(static_cast<QMouseEvent*>(event)->position().toPoint(), false);
    if (event->type() == QEvent::MouseButtonRelease) {
      PickAt(static_cast<QMouseEvent*>(event)->position().toPoint(), true);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void OptimizerWindow::StartPick() {
  m_pickMode = true;
  PaintSwatch(m_xcol, m_transparent, true);
  m_convertedView->setToolTip(PickHintText);
}

// Without a converted picture nothing happens and the pick stays open. Otherwise each call takes
// over the colour under the pointer; the final one also ends the pick and converts with that
// colour.
void OptimizerWindow::PickAt(const QPoint& at, bool final) {
  if (!m_result || m_result->converted.Empty()) return;
  const Image& picture = m_result->converted;
  const QSize shown = m_convertedView->size();
  const PixelPoint p = PickedPixel(at.x(), at.y(), shown.width(), shown.height(), picture.width, picture.height);
  // The colour is read from the converted picture, not from the label, where transparent pixels
  // already appear in the page colour.
  SetTransparentColour(picture.Pixel(p.x, p.y));
  SetStatus(Text(PickedColorText(m_transparent)), false);
  if (!final) return;
  m_pickMode = false;
  PaintSwatch(m_xcol, m_transparent, false);
  m_convertedView->setToolTip(ConvertedHintText);
  RequestAnalyse();
}

// ---- buttons --------------------------------------------------------------------------------

void OptimizerWindow::SaveClicked() {
  if (!m_result || Busy()) return;
  if (m_context.showCard) m_context.showCard(27);
  // The format comes from the result rather than from the radio buttons: after a refused GIF, or a
  // change not yet converted, the two can differ.
  const auto target = m_prompter.ChooseSaveFile(SaveRequest(m_saveName, m_result->format));
  if (!target) return;
  if (auto st = SaveResult(*m_result, *target); !st) {
    m_prompter.Tell(st.error().Message(), OptimizerCaption, core::MessageKind::Error);
    return;
  }
  m_savedFile = *target;
  m_saveName = *target;
  m_phase.saved = true;
  if (SavedUnderNewName(*target, m_path, m_context.documentFileName, core::CurrentFolder())) {
    m_phase.savedUnderNewName = true;
    if (m_context.showCard) m_context.showCard(28);
  }
  SetStatus(Text("Saved as " + *target), false);
  UpdateEnabling();
}

void OptimizerWindow::LoResClicked() {
  if (m_savedFile && m_context.useAsLoRes) m_context.useAsLoRes(*m_savedFile);
}

// Only remembers the choice; RunOptimizer hands it to the caller if the window closes with "Ok". A
// later save under another name does not change it until the button is clicked again.
void OptimizerWindow::UseNewClicked() {
  if (m_savedFile) m_usedFile = m_savedFile;
}

void OptimizerWindow::LinkClicked() {
  if (!m_phase.canLink) return;
  auto linked = LinkToOldImage(*m_context.document, m_context.area, m_path, m_prompter);
  if (!linked) {
    m_prompter.Tell(linked.error().Message(), OptimizerCaption, core::MessageKind::Error);
    return;
  }
  // LinkToOldImage can succeed and still answer false; the phase then stays unlinked.
  if (*linked) m_phase.linked = true;
  UpdateEnabling();
}

// runEditor returns once the editor is done, so the file is read again only after that, and
// OnSourceLoaded then converts it with the current settings.
void OptimizerWindow::EditSourceClicked() {
  if (!m_context.runEditor || Busy()) return;
  if (!m_context.runEditor(m_path)) return;
  StartLoading();
}

// The edited working file is read back instead of converted again, as a new conversion would
// overwrite the user's changes. If it cannot be read, the previous result stays in place.
void OptimizerWindow::EditConvertedClicked() {
  if (!m_context.runEditor || !m_result || Busy()) return;
  if (!m_context.runEditor(m_result->workingFile)) return;
  auto reloaded = ReloadWorkingFile(*m_source, *m_result);
  if (!reloaded) {
    m_prompter.Tell(reloaded.error().Message(), OptimizerCaption, core::MessageKind::Error);
    return;
  }
  ShowResult(*reloaded, ConvertedView(*reloaded, m_context.pageColor));
  UpdateEnabling();
}

// A line edit lets Return travel on to the dialog after emitting its own signals, and QDialog
// would then press the default button, "Ok".
void OptimizerWindow::keyPressEvent(QKeyEvent* event) {
  // Return in a size or percentage field takes the value; it does not close the window.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  QWidget* field = focusWidget();
  if (enter && (qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field))) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// accept() and reject() both end here, so each way out stops the worker. m_pending is cleared
// first; otherwise the finished signal of the cancelled conversion could start another one in a
// closed window.
void OptimizerWindow::done(int result) {
  m_pending = false;
  m_analysing.cancel();
  m_analysing.waitForFinished();
  m_newsize->setVisible(false);
  QDialog::done(result);
}

// ---- entry point ----------------------------------------------------------------------------

std::optional<std::string> RunOptimizer(QWidget* parent, const std::string& imagePath, const OptimizerContext& context) {
  OptimizerWindow window(context, parent);
  if (!window.Open(imagePath)) return std::nullopt;
  if (window.exec() != QDialog::Accepted) return std::nullopt;
  return window.UsedFile();
}

}  // namespace corvina::images::ui

/*
 * Draws link areas over a picture and turns them into the HTML lines of an image map. Mouse events
 * in the view drive m_state: a press starts an area, moving shapes it, and the release leaves it
 * pending until the URL row supplies its link. CommitUrl hands that link over, and until then the
 * view ignores further presses. Loading, saving, deleting and pasting work on the same m_state, so
 * they repaint the view or read its lines. Prepare fills the lists from the document, and Run must
 * call it before each showing.
 */
#include "images/ui/ImageMapEditor.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "core/Document.h"
#include "core/Prompter.h"
#include "images/ImageFile.h"
#include "images/ui/QtPicture.h"
#include "platform/Cp1252.h"

namespace corvina::images::ui {

namespace {

constexpr const char* kMapFilter = "Corvina Map File|*.cvm";

// A drag up or to the left stores the second corner before the first; normalizing puts them in
// order.
QRect Box(const MapLine& line) { return QRect(QPoint(line.x1, line.y1), QPoint(line.x2, line.y2)).normalized(); }

void PaintOutline(QPainter& p, const MapLine& line) {
  p.setPen(QPen(Qt::black, 1));
  // Hatched instead of filled, so the picture stays visible through the area.
  p.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
  if (line.shape == MapShape::Rectangle) {
    p.drawRect(Box(line));
    return;
  }
  const MapCircle c = CircleOf(line);
  p.drawEllipse(QPoint(c.cx, c.cy), c.r, c.r);
}

}  // namespace

/// The picture `Editor`: shows the picture stretched to the area's size with the outlines on
/// top, and hands the mouse to the editor.
class MapPictureView : public QWidget {
 public:
  explicit MapPictureView(ImageMapEditor& owner) : QWidget(nullptr), m_owner(owner) {
    setObjectName("Editor");
    setMouseTracking(false);
    // Prepare compares against this size to tell that no picture has been shown yet, so the two
    // must stay the same.
    resize(200, 150);
  }
  void SetPicture(QImage picture, QSize size) {
    m_picture = std::move(picture);
    // The size given on the page wins, then the picture's own, then 200 x 150. A size with one
    // side missing, such as 320 x 0, counts as empty and gives the picture's own. Mouse positions
    // go to the state unscaled, so the areas are measured in pixels of the size chosen here.
    setFixedSize(size.isEmpty() ? (m_picture.isNull() ? QSize(200, 150) : m_picture.size()) : size);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!m_picture.isNull()) p.drawImage(rect(), m_picture);
    for (const MapLine& line : m_owner.m_state.Lines()) PaintOutline(p, line);
    // The area being drawn or waiting for its URL is kept apart from the finished lines and
    // painted last, on top of them.
    if (m_owner.m_state.Pending()) PaintOutline(p, *m_owner.m_state.Pending());
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    MapEditorState& s = m_owner.m_state;
    const QPoint at = e->position().toPoint();
    // The pending area still waits for its link; a new press must not disturb it.
    if (s.AsksUrl()) return;
    if (s.Tool() == MapTool::Delete) {
      // HitTest gives a negative index where no area lies, and the view is repainted only if
      // something was deleted.
      if (s.DeleteAt(s.HitTest(at.x(), at.y()))) update();
      return;
    }
    // Asked before Press, so the user learns of the limit before drawing an area rather than
    // after.
    if (s.Full()) {
      m_owner.Status(QStringLiteral("This map holds %1 areas; delete one to draw another.").arg(kMaxMapAreas));
      return;
    }
    s.Press(at.x(), at.y());
    update();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton)) return;
    const QPoint at = e->position().toPoint();
    m_owner.m_state.Move(at.x(), at.y());
    update();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    MapEditorState& s = m_owner.m_state;
    // A release can come without a pending area, for instance after a click with the delete tool
    // or a press refused because the map was full.
    if (e->button() != Qt::LeftButton || !s.Pending() || s.AsksUrl()) return;
    const QPoint at = e->position().toPoint();
    s.Release(at.x(), at.y());
    update();
    m_owner.AreaDrawn();
  }
  bool event(QEvent* e) override {
    if (e->type() != QEvent::ToolTip) return QWidget::event(e);
    auto* help = static_cast<QHelpEvent*>(e);
    const int i = m_owner.m_state.HitTest(help->pos().x(), help->pos().y());
    // Hides the tip of the area the mouse has just left, which could otherwise stay on screen over
    // empty picture.
    if (i < 0) {
      QToolTip::hideText();
      return true;
    }
    QToolTip::showText(help->globalPos(),
                       "Links to URL : " + platform::FromCp1252(m_owner.m_state.Lines()[static_cast<size_t>(i)].url));
    return true;
  }

 private:
  ImageMapEditor& m_owner;
  QImage m_picture;
};

ImageMapEditor::ImageMapEditor(const core::Document& doc, core::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_prompter(prompter) {
  setObjectName("TImageMapDialog");
  setWindowTitle("Image Map Editor");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildTop());
  // The view has no parent at first; the scroll area takes ownership of it in setWidget.
  m_editor = new MapPictureView(*this);
  m_scroll = new QScrollArea(this);
  m_scroll->setObjectName("EditorBox");
  m_scroll->setWidget(m_editor);
  m_scroll->setMinimumSize(420, 300);
  layout->addWidget(m_scroll, 1);
  layout->addWidget(BuildUrlRow());
  auto* buttons = new QHBoxLayout;
  auto* paste = new QPushButton("Paste Map", this);
  paste->setObjectName("PasteButt");
  paste->setToolTip("Paste the generated map into the page.");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButt");
  cancel->setToolTip("Exit Image-map editor without pasting to page.");
  buttons->addStretch();
  buttons->addWidget(paste);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  m_status = new QStatusBar(this);
  m_status->setSizeGripEnabled(false);
  layout->addWidget(m_status);
  connect(paste, &QPushButton::clicked, this, &ImageMapEditor::PasteMapClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The URL row appears only while an area waits for its link.
  ShowUrlControls(false);
}

ImageMapEditor::~ImageMapEditor() = default;

QWidget* ImageMapEditor::BuildTop() {
  auto* top = new QWidget(this);
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new QLabel("Load image :", top));
  m_loadBox = new QComboBox(top);
  m_loadBox->setObjectName("LoadBox");
  m_loadBox->setMinimumContentsLength(24);
  row->addWidget(m_loadBox, 1);
  row->addWidget(new QLabel("Map Name :", top));
  m_mapName = new QComboBox(top);
  m_mapName->setObjectName("MapName");
  m_mapName->setEditable(true);
  // Without this, Enter would add the typed text to the list of names used on the page.
  m_mapName->setInsertPolicy(QComboBox::NoInsert);
  m_mapName->setMinimumContentsLength(12);
  row->addWidget(m_mapName);
  auto* load = new QPushButton("Load Map", top);
  load->setObjectName("LoadMapButt");
  auto* save = new QPushButton("Save Map", top);
  save->setObjectName("SaveMapButt");
  row->addWidget(load);
  row->addWidget(save);
  const char* names[3] = {"RectButt", "CircleButt", "DelButt"};
  const char* texts[3] = {"Rect", "Circle", "Delete"};
  const char* hints[3] = {"Create Rectangular Area", "Create circular area", "Delete a linked area"};
  for (int i = 0; i < 3; ++i) {
    m_tools[i] = new QToolButton(top);
    m_tools[i]->setObjectName(names[i]);
    m_tools[i]->setText(texts[i]);
    m_tools[i]->setToolTip(hints[i]);
    row->addWidget(m_tools[i]);
    // The button's index plus one is the tool's number: 0 gives 1, 1 gives 2, 2 gives 3.
    // ChooseTool relies on the same order when it marks the active button, so names, texts and
    // hints must keep to it.
    connect(m_tools[i], &QToolButton::clicked, this, [this, i] { ChooseTool(static_cast<MapTool>(i + 1)); });
  }
  auto* delAll = new QPushButton("Del All", top);
  delAll->setObjectName("DelAllButt");
  delAll->setToolTip("Delete all areas in this map");
  row->addWidget(delAll);
  // This signal comes only from a choice by the user, so clearing and filling the box in Prepare
  // loads no picture.
  connect(m_loadBox, &QComboBox::activated, this, &ImageMapEditor::ChoosePicture);
  connect(load, &QPushButton::clicked, this, &ImageMapEditor::LoadMapClick);
  connect(save, &QPushButton::clicked, this, &ImageMapEditor::SaveMapClick);
  connect(delAll, &QPushButton::clicked, this, &ImageMapEditor::DelAllClick);
  return top;
}

QWidget* ImageMapEditor::BuildUrlRow() {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  m_urlLabel = new QLabel("URL to link :", box);
  m_linkUrl = new QComboBox(box);
  m_linkUrl->setObjectName("LinkURL");
  m_linkUrl->setEditable(true);
  m_linkUrl->setInsertPolicy(QComboBox::NoInsert);
  m_linkUrl->setMinimumContentsLength(30);
  m_urlOk = new QPushButton(QString::fromUtf8("\u2714"), box);
  m_urlOk->setObjectName("urlOK");
  row->addWidget(m_urlLabel);
  row->addWidget(m_linkUrl, 1);
  row->addWidget(m_urlOk);
  m_linkUrl->lineEdit()->installEventFilter(this);
  // Enter does not call CommitUrl itself; it moves the focus on to the tick button.
  connect(m_linkUrl->lineEdit(), &QLineEdit::returnPressed, this, [this] { m_urlOk->setFocus(); });
  connect(m_urlOk, &QPushButton::clicked, this, &ImageMapEditor::CommitUrl);
  return box;
}

void ImageMapEditor::Prepare(const std::vector<std::string>& moreUrls) {
  ChooseTool(MapTool::Rectangle);
  m_loadBox->clear();
  for (const MapPicture& picture : PagePictures(m_doc)) m_loadBox->addItem(platform::FromCp1252(MapPictureEntry(picture)));
  // Taken before clear(), which also empties the edit field. It is written back after the items
  // are added, since the first item added to an empty box becomes the current one and would
  // replace the user's name.
  const QString name = m_mapName->currentText();
  m_mapName->clear();
  for (const std::string& used : PageMapNames(m_doc)) m_mapName->addItem(platform::FromCp1252(used));
  m_mapName->setEditText(name);
  m_linkUrl->clear();
  for (const std::string& url : PageLinkUrls(m_doc)) m_linkUrl->addItem(platform::FromCp1252(url));
  for (const std::string& url : moreUrls) m_linkUrl->addItem(platform::FromCp1252(url));
  // The first URL added has become the current text; emptying it makes the user choose or type
  // one.
  m_linkUrl->setEditText({});
  // Loads the first picture only while the view still has its starting size, so showing the editor
  // again keeps the picture chosen before.
  if (m_loadBox->count() > 0 && m_editor->size() == QSize(200, 150)) ChoosePicture(0);
  m_editor->update();
}

std::optional<std::vector<std::string>> ImageMapEditor::Run(const std::vector<std::string>& moreUrls) {
  Prepare(moreUrls);
  // Drops the lines of an earlier showing. The areas themselves are not cleared here, so a later
  // Run can go on with them. Cancelling returns nothing, which differs from pasting an empty list.
  m_pasted.clear();
  if (exec() != QDialog::Accepted) return std::nullopt;
  return m_pasted;
}

void ImageMapEditor::ChooseTool(MapTool tool) {
  m_state.SetTool(tool);
  for (int i = 0; i < 3; ++i) {
    // Reads the tool back from the state instead of using the argument, so the red border shows
    // what the state really holds.
    const bool active = static_cast<int>(m_state.Tool()) == i + 1;
    m_tools[i]->setStyleSheet(active ? "border: 2px solid red;" : "border: 2px solid black;");
    m_tools[i]->setChecked(active);
  }
}

void ImageMapEditor::ChoosePicture(int index) {
  if (index < 0) return;
  const auto entry = platform::ToCp1252(m_loadBox->itemText(index));
  if (!entry) return;
  // The entry text is the only link back to the picture: Prepare wrote file and size into it, and
  // they are parsed out again here.
  const MapPicture picture = ParseMapPictureEntry(*entry);
  const auto image = LoadImageFile(picture.file);
  // A picture that can't be read is not the end: the view turns white at the size given on the
  // page, or 200 x 150 without one, and areas can still be drawn.
  if (!image) Status("The picture " + platform::FromCp1252(picture.file) + " could not be read.");
  m_editor->SetPicture(image ? ToQImage(*image) : QImage(), QSize(picture.width, picture.height));
}

void ImageMapEditor::AreaDrawn() {
  ShowUrlControls(true);
  // The focus moves a moment after the release has been handled. By then the area may no longer be
  // waiting, so this is asked again.
  QTimer::singleShot(100, this, [this] {
    if (m_state.AsksUrl()) m_linkUrl->setFocus();
  });
}

void ImageMapEditor::CommitUrl() {
  // The tick button and the delayed call from eventFilter can both arrive for the same area; the
  // second one finds nothing waiting and stops here.
  if (!m_state.AsksUrl()) return;
  const auto url = platform::FieldText(m_linkUrl->currentText().trimmed(), m_prompter);
  // Without an acceptable URL the row stays visible with the focus in the box, so the user can
  // correct the text.
  if (!url || !m_state.GiveUrl(*url)) {
    m_linkUrl->setFocus();
    return;
  }
  ShowUrlControls(false);
  m_linkUrl->setEditText({});
  m_editor->update();
  Status(QStringLiteral("%1 area(s) in this map.").arg(m_state.Lines().size()));
}

bool ImageMapEditor::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the URL box records the area; a blank URL keeps the focus there.
  if (watched == m_linkUrl->lineEdit() && event->type() == QEvent::FocusOut && m_state.AsksUrl()) {
    if (m_linkUrl->currentText().trimmed().isEmpty()) {
      // A zero timer runs after the focus change now in progress has finished; setting the focus
      // from inside it would interfere with that change. The same goes for the delayed CommitUrl
      // below.
      QTimer::singleShot(0, this, [this] {
        if (m_state.AsksUrl()) m_linkUrl->setFocus();
      });
    } else {
      QTimer::singleShot(0, this, &ImageMapEditor::CommitUrl);
    }
  }
  // The event is only watched here and passed on, so the edit field still handles losing the
  // focus.
  return QDialog::eventFilter(watched, event);
}

void ImageMapEditor::ShowUrlControls(bool shown) {
  m_urlLabel->setVisible(shown);
  m_linkUrl->setVisible(shown);
  m_urlOk->setVisible(shown);
}

void ImageMapEditor::LoadMapClick() {
  core::FileRequest request{"Select map to load", kMapFilter, {}, {}, ".cvm"};
  // With no map file known yet the map's name is proposed, so "menu" gives "menu.cvm".
  if (m_mapFile.empty()) request.proposedName = m_mapName->currentText().toStdString() + ".cvm";
  const auto file = m_prompter.ChooseOpenFile(request);
  if (!file) return;
  // Read completely before anything is replaced, so a file that fails leaves the present areas and
  // the remembered file name as they were.
  auto map = ReadMapFile(*file);
  if (!map) {
    core::TellError(m_prompter, map.error());
    return;
  }
  ShowUrlControls(false);
  m_state.Replace(std::move(map->lines));
  m_mapFile = *file;
  m_mapName->setEditText(platform::FromCp1252(MapNameOfFile(*file)));
  m_editor->update();
  // Only the lines were moved out of the map above; the count of skipped ones is still valid.
  if (map->skipped > 0) Status(QStringLiteral("%1 line(s) of the map file were not areas and were left out.").arg(map->skipped));
}

void ImageMapEditor::SaveMapClick() {
  core::FileRequest request{"Save map as ...", kMapFilter, {}, {}, ".cvm"};
  request.proposedName = m_mapFile.empty() ? m_mapName->currentText().toStdString() + ".cvm" : m_mapFile;
  const auto file = m_prompter.ChooseSaveFile(request);
  if (!file) return;
  if (auto written = WriteMapFile(*file, m_state.Lines()); !written) {
    core::TellError(m_prompter, written.error());
    return;
  }
  // Remembered only after a successful write; the next save then proposes this file instead of the
  // map's name.
  m_mapFile = *file;
  Status("Map saved to " + platform::FromCp1252(*file));
}

// The remembered map file is kept, so a later save still proposes it.
void ImageMapEditor::DelAllClick() {
  m_state.Clear();
  m_pasted.clear();
  ShowUrlControls(false);
  m_editor->update();
}

void ImageMapEditor::PasteMapClick() {
  const auto name = platform::FieldText(m_mapName->currentText().trimmed(), m_prompter);
  if (!name) return;
  // A name can be filled in and still have nothing left once BareMapName has reduced it, so the
  // reduced form is tested. The window then stays open with the focus on the name.
  if (BareMapName(*name).empty()) {
    m_prompter.Tell(kMapNameMissing, kMapErrorTitle, core::MessageKind::Error);
    m_mapName->setFocus();
    return;
  }
  // Run returns these lines only because accept() follows; leaving the window another way gives
  // nothing.
  m_pasted = MapHtmlLines(BareMapName(*name), m_state.Lines());
  accept();
}

void ImageMapEditor::Status(const QString& text) { m_status->showMessage(text); }

}  // namespace corvina::images::ui

// The companions of areas on the canvas: rendered rich text, pictures and animations, the
// controls of form elements and embedded objects and the `AreaBox` overlays, created when
// first needed and kept in step with the document's change notifications.

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "design/CanvasRules.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/Strings.h"
#include "design/ui/AnimatedPicture.h"
#include "design/ui/Canvas.h"
#include "design/ui/CanvasCompanions.h"
#include "design/ui/CompanionWidgets.h"
#include "design/ui/Conversions.h"
#include "images/Gif.h"
#include "images/ImageFile.h"
#include "generate/TextEmitter.h"
#include "platform/RichTextBridge.h"
#include "text/CharFormats.h"
#include "text/Rtf.h"
#include "text/SizeTable.h"

namespace corvina::design::ui {

namespace {

// Pictures named ".GIF" (extension in any case) go through the GIF decoder, which keeps their
// frames and transparent colour; others through LoadImageFile.
bool IsGifName(const std::string& path) { return core::ToUpper(core::ExtractFileExt(path)) == ".GIF"; }

// A file that cannot be read and one that cannot be decoded both come back as nullopt, so callers
// treat the two alike and go on without a picture.
std::optional<images::GifPicture> ReadGif(const std::string& path) {
  const auto bytes = images::ReadPictureFile(path);
  if (!bytes) return std::nullopt;
  auto gif = images::DecodeGif(*bytes);
  if (!gif) return std::nullopt;
  return std::move(gif).value();
}

}  // namespace

// The special members are defined here because the slots own their text and picture through
// unique_ptr, and destroying those needs the complete types that CanvasCompanions.h supplies.
Canvas::Companions::Companions() = default;
Canvas::Companions::~Companions() = default;
Canvas::Companions::Companions(Companions&&) noexcept = default;
Canvas::Companions& Canvas::Companions::operator=(Companions&&) noexcept = default;

// Out-of-range numbers are clamped rather than refused: -3 lands in slot 0, which belongs to no
// area because areas count from 1. The number is not compared with AreaCount, so callers that need
// a real area check that first.
Canvas::Companions& Canvas::Slot(int n) { return m_companions[static_cast<size_t>(std::clamp(n, 0, core::MaxAreas))]; }

// The const queries go through here: they get null for a number outside 1 to AreaCount and never
// create a companion by asking.
const Canvas::Companions* Canvas::SlotIf(int n) const {
  if (n < 1 || n > m_doc.AreaCount()) return nullptr;
  return &m_companions[static_cast<size_t>(n)];
}

// The widgets are children of the canvas and would otherwise stay on it until the canvas itself
// goes, so they are deleted at once. Assigning an empty Companions afterwards also resets the
// plain values such as drawnAt.
void Canvas::DestroyCompanions(Companions& c) {
  c.text.reset();
  c.picture.reset();
  delete c.control.data();
  delete c.embed.data();
  delete c.box.data();
  c = Companions{};
}

// Creation labels and the remembered selection are kept by area number, so they are dropped
// together with the slots they refer to.
void Canvas::DestroyAllCompanions() {
  for (Companions& c : m_companions) DestroyCompanions(c);
  m_creationLabels.clear();
  m_wasSelected.fill(false);
}

QString Canvas::DocumentFile(std::string_view stored) const {
  return Text(design::ResolveDocumentFile(stored, m_doc.DocumentFileName(), QDir::currentPath().toStdString()));
}

// ---- controls and boxes -------------------------------------------------------------------

void Canvas::SyncControls(int n) {
  // Each creation is guarded by a test for an existing widget, so repeated calls just refresh.
  // Filling and placing come last because a widget made in this same call needs both.
  if (n < 1 || n > m_doc.AreaCount()) return;
  const core::area& a = m_doc.Area(n);
  Companions& c = Slot(n);
  if (a.Kind == core::KindForm && !c.control) CreateControl(n);
  if (a.Kind == core::KindEmbed && !c.embed) {
    c.embed = new EmbedPanel(this);
    c.embed->lower();
    c.embed->ShowWithPlayer(true);
  }
  EnsureBox(n);
  UpdateControl(n);
  PlaceControls(n);
}

void Canvas::CreateControl(int n) {
  QWidget* control = CreateFormControl(m_doc.Area(n).SubKind, this);
  if (!control) return;
  Slot(n).control = control;
  if (m_doc.Area(n).SubKind == core::FormSelect) control->setEnabled(false);
  RouteControlEvents(control, n);
  // What the user types is the element's value straight away (saving or generating next
  // must see it); the area is looked up when the text changes, as numbers move on deletion.
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { TakeTypedValue(edit); });
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
    // QLineEdit's textEdited stays silent when the program sets the text, but textChanged is
    // emitted then too. Without the m_fillingControl test, UpdateControl filling the memo would be
    // taken for typing and written back to the document.
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] {
      if (!m_fillingControl) TakeTypedValue(memo);
    });
  }
  control->show();
}

void Canvas::TakeTypedValue(QWidget* control) {
  // The control already shows the new value: it is not filled again from the payload (an
  // emptied field would show its default text under the caret).
  m_typedArea = ControlArea(control);
  // While this call runs, a change notification that reaches UpdateControl for the same area skips
  // the refill. Resetting to 0 afterwards, a number no area has, lets later changes fill the
  // control again.
  m_tools.ValueTyped(m_typedArea);
  m_typedArea = 0;
}

// There is no range check here, so callers pass a number from 1 to AreaCount. The kind is tested
// along with the widget, which keeps a control left from another kind of area from being filled
// with an unrelated payload.
void Canvas::UpdateControl(int n) {
  const core::area& a = m_doc.Area(n);
  Companions& c = Slot(n);
  if (c.control && a.Kind == core::KindForm && n != m_typedArea) {
    // Filling the control from the payload is not typing.
    m_fillingControl = true;
    ApplyFormLook(c.control, a.SubKind, FormLook(n));
    m_fillingControl = false;
    // Clearing the modified flag after the fill leaves it to mark what was typed since then.
    if (auto* edit = qobject_cast<QLineEdit*>(c.control.data())) edit->setModified(false);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(c.control.data())) edit->document()->setModified(false);
  }
  if (c.embed && a.Kind == core::KindEmbed)
    c.embed->SetObject(Text(design::EmbedCaption(a.Payload)), DocumentFile(design::EmbedFileOf(a.Payload)));
}

FormControlLook Canvas::FormLook(int n) const {
  const core::area& a = m_doc.Area(n);
  FormControlLook look;
  look.text = Text(design::FormControlText(n, a));
  for (const std::string& item : design::SelectListItems(n, a.Payload)) look.items << Text(item);
  look.hint = Text(design::FormHint(a.SubKind));
  look.pageColor = ToQColor(m_doc.Page().BackgroundColor);
  const design::FormControlStyle style = design::FormStyleOf(a);
  look.transparent = style.Transparent;
  look.password = style.Password;
  look.hidden = style.Hidden;
  look.font = CanvasFont(style.Font);
  // Controls without a caption keep the font from their style, and so do captioned ones whose font
  // description does not parse; both returns leave textColor at its default.
  if (!style.Captioned) return look;
  const auto desc = design::ParseDescriptionFont(core::BarField(a.Payload, 5));
  if (!desc) return look;
  // A description may leave parts out: without a face it gets "MS Sans Serif", and without an HTML
  // size it stays at 8 point.
  core::FontSpec spec{desc->Face.empty() ? std::string("MS Sans Serif") : desc->Face, 8};
  if (desc->HtmlSize) spec.PointSize = text::HtmlSizePointSize(*desc->HtmlSize);
  spec.Bold = desc->Bold;
  spec.Italic = desc->Italic;
  spec.Underline = desc->Underline;
  look.font = CanvasFont(spec);
  if (desc->TextColor) look.textColor = ToQColor(*desc->TextColor);
  return look;
}

void Canvas::PlaceControls(int n) {
  if (n < 1 || n > m_doc.AreaCount()) return;
  const core::Rect r = m_doc.Area(n).Bounds();
  Companions& c = Slot(n);
  const QRect inset = Inset(r);
  // The control sits inside the area's inset and keeps at least one pixel each way: an inset of 0
  // x 12 gives a control of 1 x 12. The embed panel and the box take the full bounds instead.
  if (c.control) c.control->setGeometry(QRect(inset.topLeft(), inset.size().expandedTo(QSize(1, 1))));
  if (c.embed) c.embed->Place(ToQRect(r));
  if (c.box) c.box->Place(ToQRect(r));
  c.drawnAt = design::DrawnRect(m_doc.Area(n));
}

// The box is raised once, at creation, which puts it above the siblings that exist by then. Later
// calls return early and leave the stacking order alone.
void Canvas::EnsureBox(int n) {
  Companions& c = Slot(n);
  if (c.box) return;
  c.box = new AreaBox(this);
  c.box->Place(ToQRect(m_doc.Area(n).Bounds()));
  UpdateBox(n);
  c.box->raise();
}

void Canvas::UpdateBox(int n) {
  Companions& c = Slot(n);
  if (!c.box) return;
  // The paint pass asks FrameFor with the same inputs, so the overlay and the painted frame agree
  // on the colour. A change to the arguments in one place belongs in the other as well.
  const design::FrameStyle f = design::FrameFor(m_design.ToolKind(), m_design.ToolSubKind(), BoxesShown(),
                                            m_design.IsSelected(n), m_design.SelectedCount());
  c.box->SetColor(ToQColor(f.Frame));
  c.box->setVisible(BoxesShown());
}

// The frame style depends on the number of selected areas as well as on the area's own state, so
// selecting one area can change the boxes of others.
void Canvas::UpdateAllBoxes() {
  for (int n = 1; n <= m_doc.AreaCount(); ++n) UpdateBox(n);
}

// The page colour is part of each control's look, so a new colour is applied by refilling the
// controls.
void Canvas::ApplyPageColour() {
  for (int n = 1; n <= m_doc.AreaCount(); ++n) UpdateControl(n);
}

void Canvas::RouteControlEvents(QWidget* control, int n) {
  // Hover moves reach a widget only while it tracks the mouse.
  control->setProperty("corvinaArea", n);
  control->setMouseTracking(true);
  control->installEventFilter(this);
  // Inner widgets, such as the viewport of a text edit, receive the mouse events themselves, so a
  // filter on the outer control alone would miss them.
  for (QWidget* child : control->findChildren<QWidget*>()) {
    child->setMouseTracking(true);
    child->installEventFilter(this);
  }
  if (auto* list = qobject_cast<QComboBox*>(control)) list->installEventFilter(this);
}

// Climbs from the watched object towards the canvas, so an event on an inner child resolves to the
// control that holds it. The result is the area's present number, or 0 when no control is found.
int Canvas::ControlArea(QObject* watched) const {
  for (QObject* o = watched; o && o != this; o = o->parent())
    for (int n = 1; n <= m_doc.AreaCount(); ++n)
      if (m_companions[static_cast<size_t>(n)].control == o) return n;
  return 0;
}

// ---- rich text ----------------------------------------------------------------------------

Canvas::TextCompanion& Canvas::EnsureText(int n) {
  Companions& c = Slot(n);
  if (!c.text) c.text = std::make_unique<TextCompanion>();
  TextCompanion& t = *c.text;
  // An existing document is returned without looking at the payload again, so a changed payload
  // shows up here after the text companion has been dropped.
  if (t.document) return t;
  t.document = std::make_unique<QTextDocument>();
  t.document->setUndoRedoEnabled(false);
  // Qt's default document margin would shift the text away from the inset's corner and narrow the
  // wrapping width.
  t.document->setDocumentMargin(0);
  const core::area& a = m_doc.Area(n);
  if (a.IsCustomHTML()) {
    // Custom HTML is plain text in "Courier New" 10 point without word wrap.
    t.document->setDefaultFont(CanvasFont({"Courier New", 10}));
    QTextOption option = t.document->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    t.document->setDefaultTextOption(option);
    QString plain = Text(text::LoadRichText(a.Payload).Text());
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.document->setPlainText(plain);
  } else {
    platform::ToTextDocument(text::LoadRichText(a.Payload, text::AreaDefaultFormat(m_doc, m_settings.DefaultTextSize())),
                             *t.document);
  }
  if (!CanvasFontsSmooth()) {
    QTextCharFormat plain;
    plain.setFontStyleStrategy(QFont::NoAntialias);
    // This has to follow the loading, since merging affects text already in the document. The
    // format sets nothing but the style strategy, so faces, sizes and colours survive the merge.
    QTextCursor all(t.document.get());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(plain);
  }
  return t;
}

int Canvas::TextCutLines(int n) {
  if (n < 1 || n > m_doc.AreaCount() || !m_doc.Area(n).IsRichText()) return 0;
  TextCompanion& t = EnsureText(n);
  // Counting parses the payload anew and measures it, so the result is kept. Negative means not
  // measured, while 0 is a valid answer and is not measured again.
  if (t.cutLines < 0) {
    const text::CharFormat defaults = text::AreaDefaultFormat(m_doc, m_settings.DefaultTextSize());
    t.cutLines = generate::CutLineCountOf(m_doc, n, text::LoadRichText(m_doc.Area(n).Payload, defaults), m_measurer);
  }
  return t.cutLines;
}

QTextDocument* Canvas::RichEdit(int n) {
  if (n < 1 || n > m_doc.AreaCount() || !m_doc.Area(n).IsText()) return nullptr;
  return EnsureText(n).document.get();
}

// True means the pixmap for the current mode is ready at the inset's size; false tells the caller
// to draw the document itself. The wrapping width is set before either result, so direct drawing
// can rely on the layout.
bool Canvas::RenderText(int n, TextCompanion& t) {
  const core::area& a = m_doc.Area(n);
  const QRect inset = Inset(a.Bounds());
  const QSize size = inset.size().expandedTo(QSize(1, 1));
  const bool transparent = a.KindFlag1 != 0 && !m_design.HideImages();
  if (!a.IsCustomHTML() && t.document->textWidth() != size.width()) t.document->setTextWidth(size.width());
  QPixmap& target = transparent ? t.transparent : t.opaque;
  // A kept pixmap is judged by its size alone. Changes of text, colour or page background at the
  // same size must discard it, or the old rendering stays on screen.
  if (!target.isNull() && target.size() == size) return true;
  // A huge area is drawn straight onto the canvas each time instead of being kept.
  if (qint64{size.width()} * size.height() > kMaxCachedPixels || t.outOfMemory) return false;
  if (transparent) {
    // The page as it lies under the area, with the letters drawn over it.
    target = PageBackgroundUnder(QRect(inset.topLeft(), size));
  } else {
    target = QPixmap(size);
    if (!target.isNull()) target.fill(ToQColor(a.BackColor));
  }
  if (target.isNull()) {
    // The flag stays set for the life of this companion, so the allocation is not tried again and
    // the message does not return at each repaint.
    t.outOfMemory = true;
    if (transparent) m_prompter.Tell(kOutOfMemoryText, kOutOfMemoryTitle, core::MessageKind::Error);
    return false;
  }
  QPainter p(&target);
  t.document->drawContents(&p, QRectF(0, 0, size.width(), size.height()));
  return true;
}

QImage Canvas::BackgroundTile() {
  const QPixmap* tile = BackgroundPicture();
  return tile && !tile->isNull() ? tile->toImage() : QImage();
}

// The transparent pixmap has the page background under the area painted into it, so it goes stale
// when the area moves or the background changes. The opaque one does not depend on position and is
// kept.
void Canvas::DiscardTransparent(int n) {
  Companions& c = Slot(n);
  if (c.text) c.text->transparent = QPixmap();
}

void Canvas::DiscardAllTransparent() {
  for (int n = 1; n <= m_doc.AreaCount(); ++n) DiscardTransparent(n);
}

bool Canvas::HasTransparentPicture(int n) const {
  const Companions* c = SlotIf(n);
  return c && c->text && !c->text->transparent.isNull();
}

void Canvas::CopyRichText(int from, int to) {
  const Companions* source = SlotIf(from);
  if (!source || !source->text || !source->text->document || to < 1 || to > m_doc.AreaCount()) return;
  Companions& target = Slot(to);
  // The copy starts with no pixmaps and an unmeasured cut count, so both are worked out for the
  // target area. Because the cloned document is already there, EnsureText will not load the
  // payload.
  target.text = std::make_unique<TextCompanion>();
  target.text->document.reset(source->text->document->clone());
}

// ---- pictures -----------------------------------------------------------------------------

Canvas::PictureCompanion& Canvas::EnsurePicture(int n) {
  Companions& c = Slot(n);
  if (!c.picture) c.picture = std::make_unique<PictureCompanion>();
  PictureCompanion& pic = *c.picture;
  if (pic.tried) return pic;
  // Set before anything can fail, so a missing or undecodable file is not read again at each
  // repaint.
  pic.tried = true;
  core::area& a = m_doc.MutableArea(n);
  if (a.Payload.empty()) return pic;
  // The completed payload is written back to the document, so loading a picture can change the
  // area's stored text.
  a.Payload = design::ImagePayloadDefaults(a.Payload);
  const QString file = DocumentFile(design::ImageFileOf(a.Payload));
  if (file.isEmpty() || !QFileInfo::exists(file)) return pic;
  setCursor(Qt::BusyCursor);
  const std::string path = file.toStdString();
  if (IsGifName(path)) {
    if (const auto gif = ReadGif(path)) pic.animation = AnimatedPicture::FromGif(*gif);
    if (pic.animation) {
      connect(pic.animation.get(), &AnimatedPicture::FrameChanged, this, [this, n] { RepaintArea(n); });
      // While images are hidden or animation is switched off the GIF is loaded but not started;
      // ShowImages restarts it when images come back.
      if (!m_display.UnAnimate && !m_design.HideImages()) pic.animation->Start();
    }
  } else if (const auto image = images::LoadImageFile(path)) {
    pic.still = ToQImage(*image);
  }
  unsetCursor();
  return pic;
}

bool Canvas::HasPicture(int n) const {
  const Companions* c = SlotIf(n);
  return c && c->picture && c->picture->Loaded();
}

std::optional<QSize> Canvas::LoadPicture(int n) {
  if (n < 1 || n > m_doc.AreaCount() || m_doc.Area(n).Kind != core::KindImage) return std::nullopt;
  const PictureCompanion& pic = EnsurePicture(n);
  if (!pic.Loaded()) return std::nullopt;
  RepaintArea(n);
  return pic.Size();
}

AnimatedPicture* Canvas::Animation(int n) const {
  const Companions* c = SlotIf(n);
  return c && c->picture ? c->picture->animation.get() : nullptr;
}

std::optional<std::pair<int32_t, int32_t>> Canvas::PictureSize(int n) const {
  const Companions* c = SlotIf(n);
  if (!c || !c->picture || !c->picture->Loaded()) return std::nullopt;
  const QSize s = c->picture->Size();
  return std::make_pair(s.width(), s.height());
}

void Canvas::ShowImages(bool on) {
  for (int n = 1; n <= m_doc.AreaCount(); ++n) {
    AnimatedPicture* animation = Animation(n);
    if (!animation) continue;
    if (!on) animation->Stop();
    else animation->Restart(!m_display.UnAnimate);
  }
  if (on) DiscardAllTransparent();
}

// ---- the page background ------------------------------------------------------------------

const QPixmap* Canvas::BackgroundPicture() {
  // The optional has three states: no value means not yet tried, a null pixmap means tried without
  // a usable picture, and anything else is the tile. Storing the null pixmap first keeps a failed
  // load from being repeated.
  if (m_background) return m_background->isNull() ? nullptr : &*m_background;
  m_background = QPixmap();
  const std::string& stored = m_doc.Page().BackgroundImage;
  if (stored.empty()) return nullptr;
  const std::string path = DocumentFile(stored).toStdString();
  QImage picture;
  if (IsGifName(path)) {
    if (const auto gif = ReadGif(path)) {
      picture = ToQImage(images::FirstFrameImage(*gif));
      // The page colour is painted into the tile here, so a new page colour needs the tile to be
      // built again.
      if (gif->frames.front().transparent) ReplaceColour(picture, *gif->frames.front().transparent, ToQColor(m_doc.Page().BackgroundColor).rgb());
    }
  } else if (const auto image = images::LoadImageFile(path)) {
    picture = ToQImage(*image);
  }
  // An undecodable picture is left out: the page shows its colour.
  if (!picture.isNull()) m_background = QPixmap::fromImage(picture);
  return m_background->isNull() ? nullptr : &*m_background;
}

// The target is in the painter's coordinates and the page rectangle says which part of the page it
// stands for. With a tile 100 wide and page.left() at 250, drawing starts 50 pixels into the tile.
void Canvas::PaintPageBackground(QPainter& p, const QRect& target, const QRect& page) {
  const QPixmap* tile = m_design.HideImages() ? nullptr : BackgroundPicture();
  if (!tile) {
    p.fillRect(target, ToQColor(m_doc.Page().BackgroundColor));
    return;
  }
  // Tiles line up with the page origin wherever the painted part begins.
  p.drawTiledPixmap(target, *tile, QPoint(page.left() % tile->width(), page.top() % tile->height()));
}

QPixmap Canvas::PageBackgroundUnder(const QRect& r) {
  QPixmap out(r.size().expandedTo(QSize(1, 1)));
  if (out.isNull()) return out;
  QPainter p(&out);
  PaintPageBackground(p, out.rect(), r);
  return out;
}

}  // namespace corvina::design::ui

/*
 * Shows a dialog in which clicking character tiles, or the space and line break buttons, adds text
 * to an editable box, and returns that text as cp1252. PickInternationalCharacter runs it modally.
 * BuildTiles fills the bevel with tiles whose clicks go to Insert and whose hovers go to
 * TileHovered, which also drives the zoomer. m_highlighted points into m_tiles, so Unhighlight has
 * to run before tiles are deleted. Text uses a lone LF inside the dialog and CR LF outside it, and
 * done refuses an accept that cp1252 cannot hold.
 */
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/Cp1252.h"
#include "util/ui/ColourWidgets.h"
#include "util/ui/FontDialog.h"

namespace corvina::util::ui {

namespace {

constexpr int kZoomerSize = 65;

// The code is a cp1252 byte, not a Unicode value, so it goes through the converter: 0x80 gives the
// euro sign, U+20AC.
QString CharText(unsigned char code) { return platform::FromCp1252(std::string(1, static_cast<char>(code))); }

// The collected text as the model keeps it: every line break CR LF.
QString FromModelText(std::string_view text) {
  QString s = platform::FromCp1252(text);
  // Pairs are replaced before lone CRs. The other way round, "a\r\nb" would become "a\n\nb" and
  // gain an empty line.
  s.replace(QString::fromLatin1("\r\n"), QString::fromLatin1("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}

}  // namespace

/// One character tile: pressed it shows a lowered bevel, under the mouse its text turns maroon.
class CharTileWidget : public QWidget {
  Q_OBJECT
 public:
  CharTileWidget(const CharTile& tile, const QFont& font, QWidget* parent)
      : QWidget(parent), m_code(tile.code), m_font(font) {
    setObjectName(QString("tile%1").arg(tile.code));
    setGeometry(tile.x, tile.y, tile.size, tile.size);
    // Without tracking, Qt sends move events only while a button is held, and hovering would not
    // highlight the tile.
    setMouseTracking(true);
    // Clicking a tile leaves the keyboard focus where it was, so the user can go on typing in the
    // text box.
    setFocusPolicy(Qt::NoFocus);
  }
  unsigned char Code() const { return m_code; }
  const QFont& TileFont() const { return m_font; }
  void SetHighlighted(bool on) {
    m_highlighted = on;
    update();
  }
  bool Highlighted() const { return m_highlighted; }

 signals:
  void clicked(unsigned char code);
  void hovered(CharTileWidget* tile);

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, palette().button());
    const QColor light = palette().color(QPalette::Light), dark = palette().color(QPalette::Dark);
    // Outer raised bevel; while pressed, a lowered inner one.
    p.setPen(light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    if (m_pressed) {
      // The lowered bevel swaps the two pens, dark at the top and left, and sits two pixels inside
      // the raised one.
      const QRect inner = r.adjusted(2, 2, -2, -2);
      p.setPen(dark);
      p.drawLine(inner.topLeft(), inner.topRight());
      p.drawLine(inner.topLeft(), inner.bottomLeft());
      p.setPen(light);
      p.drawLine(inner.bottomLeft(), inner.bottomRight());
      p.drawLine(inner.topRight(), inner.bottomRight());
    }
    p.setFont(m_font);
    p.setPen(m_highlighted ? ToQColor(kHighlightedTileColour) : QColor(Qt::black));
    p.drawText(r, Qt::AlignCenter, CharText(m_code));
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    m_pressed = true;
    update();
  }
  // Qt sends the release to the tile that took the press, even when the pointer has left it.
  // Letting go outside the tile therefore cancels the click, but the pressed look is reset either
  // way.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint())) emit clicked(m_code);
  }
  // The base handler is not called, so the event stays accepted and does not travel on to the
  // bevel or the dialog, whose handling would clear the highlight again.
  void mouseMoveEvent(QMouseEvent*) override { emit hovered(this); }

 private:
  unsigned char m_code;
  QFont m_font;
  bool m_pressed = false;
  bool m_highlighted = false;
};

std::optional<std::string> PickInternationalCharacter(QWidget* parent, const IntlCharsRequest& request) {
  TIntlCharsDialog dialog(request, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The text box outlives exec, since done deletes just the tiles, so the text can still be read
  // here.
  QString text = dialog.Chars();
  text.replace(QChar('\n'), QString::fromLatin1("\r\n"));
  // The dialog refuses to close on text cp1252 cannot hold, so this holds.
  return platform::ToCp1252(text);
}

TIntlCharsDialog::TIntlCharsDialog(const IntlCharsRequest& request, QWidget* parent)
    : QDialog(parent), m_fontName(platform::FromCp1252(request.fontName)) {
  setObjectName("TIntlCharsDialog");
  setWindowTitle(QString::fromLatin1("International Characters"));
  setModal(true);
  setMouseTracking(true);

  m_chars = new QTextEdit(this);
  m_chars->setObjectName("Chars");
  // Formatted text pasted or dropped here comes in as plain text.
  m_chars->setAcceptRichText(false);
  m_chars->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_chars->setToolTip(QString::fromLatin1("These characters will be pasted in the text window"));
  QFont charsFont(m_fontName);
  charsFont.setPointSize(kSubsetFontSize);
  m_chars->setFont(charsFont);
  m_chars->setFixedHeight(72);
  m_chars->setPlainText(FromModelText(request.text));
  // With the caret at the end, clicked characters follow the editor's selection instead of going
  // in front of it.
  m_chars->moveCursor(QTextCursor::End);

  m_bevel = new QFrame(this);
  m_bevel->setObjectName("Bevel1");
  m_bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  m_bevel->setFixedSize(400, 244);
  m_bevel->setMouseTracking(true);
  // The bevel handles its own mouse events, so the dialog watches them through eventFilter to
  // notice when the pointer is between tiles.
  m_bevel->installEventFilter(this);

  m_zoomer = new QLabel(this);
  m_zoomer->setObjectName("zoomer");
  m_zoomer->setFixedSize(kZoomerSize, kZoomerSize);
  m_zoomer->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  m_zoomer->setAlignment(Qt::AlignCenter);
  m_zoomer->setAutoFillBackground(true);
  QPalette zoomerPalette = m_zoomer->palette();
  zoomerPalette.setColor(QPalette::Window, ToQColor(kZoomerColour));
  m_zoomer->setPalette(zoomerPalette);

  const auto button = [this](const char* name, const char* caption, const char* hint) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(name);
    if (hint) b->setToolTip(QString::fromLatin1(hint));
    return b;
  };
  m_space = button("Space", "<Space>", "Insert a space in the selected chars");
  m_enter = button("enter", "<Enter>", "Insert a <CRLF> in the selected chars");
  auto* clear = button("Clear", "&Clear", "Clear the list of selected chars");
  auto* paste = button("PasteButt", "&Paste", "Paste the selected chars into the text");
  auto* cancel = button("Canbutt", "Cancel", nullptr);
  paste->setDefault(true);
  // Both buttons are watched like the bevel, so moving from a tile onto one of them clears the
  // highlight and the zoomer.
  for (QPushButton* b : {m_space, m_enter}) {
    b->setMouseTracking(true);
    b->installEventFilter(this);
  }
  connect(m_space, &QPushButton::clicked, this, [this] { Insert(QString::fromLatin1(" ")); });
  connect(m_enter, &QPushButton::clicked, this, [this] { Insert(QString::fromLatin1("\n")); });
  connect(clear, &QPushButton::clicked, m_chars, &QTextEdit::clear);
  connect(paste, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  m_checkBox1 = new QCheckBox(QString::fromLatin1("Show all chars for this font"), this);
  m_checkBox1->setObjectName("CheckBox1");
  m_checkBox1->setToolTip(QString::fromLatin1("Toggle between sub-set and entire set of chars."));
  connect(m_checkBox1, &QCheckBox::toggled, this, &TIntlCharsDialog::CheckBox1Click);

  auto* side = new QVBoxLayout;
  side->addWidget(m_zoomer, 0, Qt::AlignHCenter);
  side->addSpacing(8);
  side->addWidget(m_space);
  side->addWidget(m_enter);
  side->addWidget(clear);
  side->addStretch();
  side->addWidget(paste);
  side->addWidget(cancel);
  auto* middle = new QHBoxLayout;
  middle->addWidget(m_bevel);
  middle->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_chars);
  layout->addLayout(middle);
  layout->addWidget(m_checkBox1);

  // Comes last because BuildTiles uses the bevel and the zoomer made above. The dialog starts with
  // the subset, matching the unchecked box.
  BuildTiles(PlaceTiles(SubsetLayoutText()), kSubsetFontSize);
}

QString TIntlCharsDialog::Chars() const { return m_chars->toPlainText(); }

// Replaces the whole set of tiles, with the bevel hidden meanwhile so that no half-built grid is
// painted. An early return added here would have to restore the cursor and show the bevel again.
void TIntlCharsDialog::BuildTiles(const std::vector<CharTile>& tiles, int fontSize) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_bevel->hide();
  // Must come before the deletion, or m_highlighted would be left pointing at a deleted tile.
  Unhighlight();
  for (CharTileWidget* tile : m_tiles) delete tile;
  m_tiles.clear();
  QFont font(m_fontName);
  font.setPointSize(fontSize);
  for (const CharTile& tile : tiles) {
    auto* widget = new CharTileWidget(tile, font, m_bevel);
    connect(widget, &CharTileWidget::clicked, this, &TIntlCharsDialog::TileClicked);
    connect(widget, &CharTileWidget::hovered, this, &TIntlCharsDialog::TileHovered);
    widget->show();
    m_tiles.push_back(widget);
  }
  m_bevel->show();
  QApplication::restoreOverrideCursor();
}

// Changes just the tiles on offer; the characters collected so far stay in the text box.
void TIntlCharsDialog::CheckBox1Click() {
  if (m_checkBox1->isChecked()) BuildTiles(FullGridTiles(), kFullGridFontSize);
  else BuildTiles(PlaceTiles(SubsetLayoutText()), kSubsetFontSize);
}

void TIntlCharsDialog::TileClicked(unsigned char code) {
  Insert(CharText(code));
  m_chars->viewport()->update();
}

void TIntlCharsDialog::Insert(const QString& text) {
  // textCursor returns a copy. Inserting through it changes the document and replaces any
  // selection, but the visible caret follows only once the copy is set back.
  QTextCursor cursor = m_chars->textCursor();
  cursor.insertText(text);
  m_chars->setTextCursor(cursor);
}

void TIntlCharsDialog::TileHovered(CharTileWidget* tile) {
  // Each small move over a tile reports it again, so the same tile is ignored to avoid needless
  // repaints.
  if (m_highlighted == tile) return;
  if (m_highlighted) m_highlighted->SetHighlighted(false);
  m_highlighted = tile;
  tile->SetHighlighted(true);
  QFont zoomed = tile->TileFont();
  // The glyph is sized to the zoomer less a margin: 65 - 6 = 59 pixels.
  zoomed.setPixelSize(m_zoomer->height() - 6);
  m_zoomer->setFont(zoomed);
  m_zoomer->setText(CharText(tile->Code()));
}

void TIntlCharsDialog::Unhighlight() {
  if (m_highlighted) m_highlighted->SetHighlighted(false);
  m_highlighted = nullptr;
  // The bevel's event filter is installed before the zoomer is created, so the pointer may still
  // be null here.
  if (m_zoomer) m_zoomer->clear();
}

// Reached when the pointer is over the dialog's own background, thanks to the mouse tracking set
// in the constructor.
void TIntlCharsDialog::mouseMoveEvent(QMouseEvent* event) {
  Unhighlight();
  QDialog::mouseMoveEvent(event);
}

// Only observes: the result comes from the base class, so the watched widgets still get their
// events.
bool TIntlCharsDialog::eventFilter(QObject* watched, QEvent* event) {
  const bool background = watched == m_bevel || watched == m_space || watched == m_enter;
  if (background && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)) Unhighlight();
  return QDialog::eventFilter(watched, event);
}

// Both accept and reject end up here. A refused accept returns before QDialog::done, which keeps
// the dialog open with its text intact so the user can correct it; Cancel skips the check.
void TIntlCharsDialog::done(int result) {
  if (result == QDialog::Accepted) {
    QChar bad;
    if (!platform::ToCp1252(Chars(), &bad)) {
      QMessageBox::warning(this, windowTitle(), platform::Cp1252RefusalMessage(bad));
      return;
    }
  }
  Unhighlight();
  // No tiles are left after closing, and showing the dialog again does not build new ones, so each
  // dialog object is meant for one run.
  for (CharTileWidget* tile : m_tiles) delete tile;
  m_tiles.clear();
  QDialog::done(result);
}

}  // namespace corvina::util::ui

#include "IntlCharsDialog.moc"

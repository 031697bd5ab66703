/*
 * Builds the widgets that sit on the canvas: an outline masked to its border, an object panel with
 * a media bar, and form controls. The media bar is a child of the canvas rather than of the
 * disabled panel, so its buttons stay usable; the panel therefore places, shows and deletes it.
 * Playback states come back through a callback that sets two flags, and the buttons are enabled
 * from those. Form controls are made by sub-kind, and the same sub-kind must be passed again when
 * their look is applied.
 */
#include "design/ui/CompanionWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

#include "design/ui/MediaPlayback.h"

namespace corvina::design::ui {

// ---- AreaBox ------------------------------------------------------------------------------

AreaBox::AreaBox(QWidget* canvas) : QWidget(canvas) {
  setObjectName("AreaBox");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
}

void AreaBox::SetColor(const QColor& color) {
  if (color == m_color) return;
  m_color = color;
  update();
}

void AreaBox::Place(const QRect& r) { setGeometry(QRect(r.topLeft(), r.size().expandedTo(QSize(1, 1)))); }

void AreaBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(m_color, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(0, 0, width() - 1, height() - 1);
}

void AreaBox::resizeEvent(QResizeEvent*) {
  // Only the outline belongs to the box: the controls inside stay reachable and visible.
  const QRegion outer(rect());
  // A 100 x 50 box loses its inner 98 x 48 pixels and keeps a 1-pixel ring. At 2 pixels or less in
  // either direction there is no inside to cut out, so the whole box stays in the mask.
  setMask(width() > 2 && height() > 2 ? outer.subtracted(QRegion(rect().adjusted(1, 1, -1, -1))) : outer);
}

// ---- MediaBar -----------------------------------------------------------------------------

MediaBar::MediaBar(QWidget* canvas)
    : QWidget(canvas), m_play(new QToolButton(this)), m_pause(new QToolButton(this)), m_stop(new QToolButton(this)) {
  setObjectName("MediaPlayer");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const struct {
    QToolButton* button;
    QStyle::StandardPixmap icon;
    const char* name;
  } buttons[] = {{m_play, QStyle::SP_MediaPlay, "Play"},
                 {m_pause, QStyle::SP_MediaPause, "Pause"},
                 {m_stop, QStyle::SP_MediaStop, "Stop"}};
  for (const auto& b : buttons) {
    b.button->setObjectName(b.name);
    b.button->setIcon(style()->standardIcon(b.icon));
    b.button->setToolTip(b.name);
    b.button->setAutoRaise(false);
    b.button->setFixedSize(24, 22);
    layout->addWidget(b.button);
  }
  connect(m_play, &QToolButton::clicked, this, &MediaBar::Play);
  connect(m_pause, &QToolButton::clicked, this, &MediaBar::Pause);
  connect(m_stop, &QToolButton::clicked, this, &MediaBar::Stop);
  adjustSize();
  UpdateButtons();
}

MediaBar::~MediaBar() {
  // Stopping in the destructor body runs while the flags and buttons that the state callback uses
  // still exist.
  if (m_player) m_player->Stop();
}

// Setting the same path again must not interrupt playback. A different path stops the old file
// first, and reaches the player here only if one was already made; otherwise Play hands it over.
void MediaBar::SetFile(const QString& path) {
  if (path == m_file) return;
  Stop();
  m_file = path;
  if (m_player) m_player->SetFile(m_file);
  UpdateButtons();
}

void MediaBar::Play() {
  if (m_file.isEmpty()) return;
  if (!m_player) {
    // A missing device, an unplayable file or a missing media library leaves the panel as it is.
    m_player = CreateMediaPlayback(this, [this](MediaPlayback::State s) {
      // The flags become true nowhere else, so the buttons follow what the player reports and not
      // what was clicked.
      m_playing = s == MediaPlayback::State::Playing;
      m_paused = s == MediaPlayback::State::Paused;
      UpdateButtons();
    });
    if (!m_player) return;
    m_player->SetFile(m_file);
  }
  m_player->Play();
}

void MediaBar::Pause() {
  if (m_player) m_player->Pause();
}

void MediaBar::Stop() {
  if (m_player) m_player->Stop();
  // The flags are cleared without waiting for a state report, and also when no player was ever
  // made.
  m_playing = m_paused = false;
  UpdateButtons();
}

void MediaBar::UpdateButtons() {
  // Play stays enabled while paused. The file's existence is looked up just when this runs, so a
  // file that appears later enables the button at the next update.
  m_play->setEnabled(!m_file.isEmpty() && QFileInfo::exists(m_file) && !m_playing);
  m_pause->setEnabled(m_playing);
  m_stop->setEnabled(m_playing || m_paused);
}

// ---- EmbedPanel ---------------------------------------------------------------------------

EmbedPanel::EmbedPanel(QWidget* canvas) : QFrame(canvas), m_caption(new QLabel(this)), m_bar(new MediaBar(canvas)) {
  setObjectName("EmbedPanel");
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Active, QPalette::Button));
  // The panel is disabled below, which would draw its caption in the disabled text colour; the
  // active colour is copied over it.
  pal.setColor(QPalette::Disabled, QPalette::WindowText, pal.color(QPalette::Active, QPalette::WindowText));
  setPalette(pal);
  m_caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_caption->move(0, 0);
  setEnabled(false);  // the canvas gets the mouse
}

// The bar's parent is the canvas, so it would outlive the panel. If the canvas has already
// destroyed it, the QPointer is null and the delete does nothing.
EmbedPanel::~EmbedPanel() { delete m_bar.data(); }

void EmbedPanel::SetObject(const QString& caption, const QString& file) {
  m_caption->setText(caption);
  m_caption->adjustSize();
  if (m_bar) m_bar->SetFile(file);
}

QString EmbedPanel::Caption() const { return m_caption->text(); }

void EmbedPanel::Place(const QRect& area) {
  const QRect inset = area.adjusted(1, 1, -1, -1);
  setGeometry(QRect(inset.topLeft(), inset.size().expandedTo(QSize(1, 1))));
  m_caption->resize(std::max(1, inset.width()), m_caption->sizeHint().height());
  if (!m_bar) return;
  const QSize bar = m_bar->sizeHint();
  // For an area at (100, 100) of 200 x 100 the inset ends at 298 across and 198 down, with its
  // centre at x 199. The three fixed buttons make the bar 72 x 22, so it goes to x 199 - 36 = 163
  // and y 198 + 1 - 22 = 177. The + 1 is there because QRect::bottom() is the last row inside.
  m_bar->setGeometry(inset.center().x() - bar.width() / 2, inset.bottom() + 1 - bar.height(), bar.width(), bar.height());
}

void EmbedPanel::ShowWithPlayer(bool show) {
  setVisible(show);
  if (!m_bar) return;
  // As a sibling the bar does not follow the panel's visibility, and it has to be raised to lie
  // above the panel.
  m_bar->setVisible(show);
  if (show) m_bar->raise();
}

// ---- form controls ------------------------------------------------------------------------

QWidget* CreateFormControl(uint8_t subKind, QWidget* canvas) {
  // The canvas owns the new control as its parent. An unknown sub-kind returns null, which
  // ApplyFormLook and TypedText both accept.
  QWidget* control = nullptr;
  switch (subKind) {
    case core::FormRadio: control = new QRadioButton(canvas); break;
    case core::FormCheck: control = new QCheckBox(canvas); break;
    case core::FormEntry: control = new QLineEdit(canvas); break;
    case core::FormMultiLine: control = new QPlainTextEdit(canvas); break;
    case core::FormButton: control = new QPushButton(canvas); break;
    case core::FormSelect: control = new QComboBox(canvas); break;
    default: return nullptr;
  }
  control->setObjectName("FormControl");
  return control;
}

namespace {

// Disabled controls look as they do enabled: a control is disabled only so that the canvas
// gets the mouse.
void KeepColoursWhenDisabled(QPalette& pal) {
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    const auto r = static_cast<QPalette::ColorRole>(role);
    pal.setColor(QPalette::Disabled, r, pal.color(QPalette::Active, r));
  }
}

void ApplyTextAppearance(QWidget* control, const FormControlLook& look, const QColor& background, bool fill) {
  QPalette pal = control->palette();
  pal.setColor(QPalette::Window, background);
  pal.setColor(QPalette::Base, background);
  pal.setColor(QPalette::Button, look.pageColor);
  if (look.textColor) {
    pal.setColor(QPalette::WindowText, *look.textColor);
    pal.setColor(QPalette::ButtonText, *look.textColor);
  }
  // This has to follow the colour changes, because it copies the active group into the disabled
  // one.
  KeepColoursWhenDisabled(pal);
  control->setPalette(pal);
  control->setAutoFillBackground(fill);
  control->setFont(look.font);
}

}  // namespace

void ApplyFormLook(QWidget* control, uint8_t subKind, const FormControlLook& look) {
  if (!control) return;
  control->setToolTip(look.hint);
  // The casts below are unchecked: subKind must be the one the control was created with.
  switch (subKind) {
    case core::FormRadio:
    case core::FormCheck: {
      auto* button = static_cast<QAbstractButton*>(control);
      ApplyTextAppearance(control, look, look.pageColor, !look.transparent);
      if (button->text() != look.text) button->setText(look.text);
      break;
    }
    case core::FormEntry: {
      auto* edit = static_cast<QLineEdit*>(control);
      ApplyTextAppearance(control, look, look.hidden ? look.pageColor : QColor(Qt::white), true);
      edit->setFrame(!look.hidden);
      edit->setEchoMode(look.password ? QLineEdit::Password : QLineEdit::Normal);
      // Setting equal text again would reset the cursor and the undo history, so the text is
      // compared first.
      if (edit->text() != look.text) edit->setText(look.text);
      break;
    }
    case core::FormMultiLine: {
      auto* edit = static_cast<QPlainTextEdit*>(control);
      ApplyTextAppearance(control, look, Qt::white, true);
      edit->setLineWrapMode(QPlainTextEdit::NoWrap);
      if (edit->toPlainText() != look.text) edit->setPlainText(look.text);
      break;
    }
    case core::FormButton: {
      auto* button = static_cast<QPushButton*>(control);
      ApplyTextAppearance(control, look, look.pageColor, false);
      if (button->text() != look.text) button->setText(look.text);
      break;
    }
    case core::FormSelect: {
      auto* list = static_cast<QComboBox*>(control);
      ApplyTextAppearance(control, look, Qt::white, false);
      list->setFrame(false);
      QStringList current;
      for (int i = 0; i < list->count(); ++i) current << list->itemText(i);
      if (current != look.items) {
        list->clear();
        list->addItems(look.items);
      }
      // Adding items to an empty combo box selects the first one; -1 leaves no entry shown as
      // chosen.
      list->setCurrentIndex(-1);
      break;
    }
    default: break;
  }
}

// A null control or one of another class gives nullopt, which callers can tell from the empty
// string of an empty field.
std::optional<QString> TypedText(QWidget* control) {
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
  if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) return edit->toPlainText();
  return std::nullopt;
}

}  // namespace corvina::design::ui

/*
 * Shows numbered hint cards in one small window that stays on top. InformationCards decides
 * whether a card is shown and creates the CardWindow at first use; the window then loads the text,
 * places itself by the anchor and may flash before the text appears. ShowCard applies the
 * CardOffered check and leaves a card that is already up alone, while ShowCardForced goes straight
 * to Show. Both classes work on the same settings, where the check box stores a card's dismissal.
 */
#include "shell/ui/InformationCards.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "shell/CardRules.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "platform/Cp1252.h"

namespace corvina::shell::ui {

namespace {

// Escaping makes a "<" in a card's text appear as that character instead of starting a tag.
QString CardHtml(int n) {
  return "<b>" + platform::FromCp1252(shell::kCardHeading).toHtmlEscaped() + "</b><br><br>" +
         platform::FromCp1252(shell::CardText(n)).toHtmlEscaped();
}

}  // namespace

CardWindow::CardWindow(core::Settings& settings, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_settings(settings) {
  setObjectName("CardWindow");
  setWindowTitle(platform::FromCp1252(shell::kCardWindowCaption));
  // A card can come up in the middle of other work, so showing it must not activate it.
  setAttribute(Qt::WA_ShowWithoutActivating);
  resize(330, 210);
  QPalette tip = palette();
  tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
  tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
  tip.setColor(QPalette::WindowText, tip.color(QPalette::ToolTipText));
  tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
  setPalette(tip);
  setAutoFillBackground(true);

  m_text = new QTextBrowser(this);
  m_text->setObjectName("CardText");
  m_text->setFrameShape(QFrame::NoFrame);
  m_text->setOpenLinks(false);
  m_dontShow = new QCheckBox(platform::FromCp1252(shell::kCardDismissText), this);
  m_dontShow->setObjectName("DontShowAgain");
  m_close = new QPushButton("Close", this);
  m_close->setObjectName("CloseCard");
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(m_dontShow, 1);
  bottom->addWidget(m_close);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(m_text, 1);
  layout->addLayout(bottom);

  connect(m_close, &QPushButton::clicked, this, &QWidget::close);
  connect(m_dontShow, &QCheckBox::toggled, this, [this](bool on) {
    // setChecked in ShowNumber raises this signal too; m_syncing keeps the value just read from
    // being written back.
    if (m_syncing || m_number < 0) return;
    (void)shell::SetCardDismissed(m_settings, m_number, on);
  });
  m_flashTimer.setInterval(kFlashMs);
  connect(&m_flashTimer, &QTimer::timeout, this, &CardWindow::Flash);
}

void CardWindow::ShowNumber(int n, Attention attention, const QWidget* anchor) {
  m_number = n;
  m_syncing = true;
  m_dontShow->setChecked(m_settings.CardDisabled(n));
  m_syncing = false;
  m_text->setHtml(CardHtml(n));
  // Only grows the window: expandedTo takes the larger width and height, so a bigger size is kept.
  resize(size().expandedTo(minimumSizeHint()));
  Place(anchor);
  // Ends the flashing of an earlier card, whose timer would otherwise go on counting down the new
  // one.
  m_flashTimer.stop();
  SetHighlight(false);
  m_flashes = attention == Attention::Play ? 2 * kFlashes : 0;
  // The text browser would cover most of the flashing background, so it stays hidden until Flash
  // ends.
  m_text->setVisible(m_flashes == 0);
  show();
  Place(anchor);  // again, now that the window has its frame and final size
  raise();
  if (m_flashes > 0) {
    SetHighlight(true);
    m_flashTimer.start();
  }
}

void CardWindow::Flash() {
  // Two ticks make one flash. If kFlashes were 3, the count would start at 6 with the highlight
  // on; 5, 3 and 1 turn it off, 4 and 2 turn it on, and 0 stops the timer and shows the text.
  if (--m_flashes <= 0) {
    m_flashTimer.stop();
    SetHighlight(false);
    m_text->show();
    return;
  }
  SetHighlight(m_flashes % 2 == 0);
}

void CardWindow::SetHighlight(bool on) {
  QPalette p = palette();
  // The colours come from the application's palette, because this method overwrites the window's
  // own.
  const QPalette base = QGuiApplication::palette();
  p.setColor(QPalette::Window, on ? base.color(QPalette::Highlight) : base.color(QPalette::ToolTipBase));
  setPalette(p);
}

void CardWindow::Place(const QWidget* anchor) {
  const QScreen* screen = anchor && anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // Without an anchor the top of the screen's usable area serves as the bottom edge to place
  // against.
  const int bottom = anchor ? anchor->frameGeometry().bottom() + 1 : area.top();
  const QRect frame = frameGeometry();
  // QRect's right and bottom are the last pixels inside: an area 1920 wide from 0 has right()
  // 1919, and the added 1 gives the edge 1920.
  const core::Rect at = shell::CardPlacement({area.left(), area.top(), area.right() + 1, area.bottom() + 1}, bottom,
                                            frame.width(), frame.height());
  move(at.Left, at.Top);
}

void CardWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CardWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // The card had the keyboard: without this no window has it once the card is gone, and the
  // main window's shortcuts do nothing until it is clicked.
  if (QWidget* owner = parentWidget(); owner && owner->isVisible()) {
    owner->raise();
    owner->activateWindow();
  }
}

InformationCards::InformationCards(core::Settings& settings) : m_settings(settings) {}

InformationCards::~InformationCards() {
  // A window with a parent is deleted by that parent; one without belongs to this object.
  if (m_window && !m_window->parent()) delete m_window.data();
}

// Set this before the first card: the anchor becomes the window's parent only when the window is
// created, and a later one affects just the placement.
void InformationCards::SetAnchor(QWidget* anchor) { m_anchor = anchor; }

void InformationCards::ShowCard(int n) {
  if (!shell::CardOffered(m_settings, n, shell::CardMode::Offered)) return;
  // Some moments repeat on every mouse move (a picture scaled past its size): the card that is
  // already up stays as it is instead of flashing again and again.
  if (m_window && m_window->isVisible() && m_window->Number() == n) return;
  Show(n, CardWindow::Attention::Play);
}

// Skips both checks of ShowCard, so even a card already on screen is filled and placed again,
// without flashing.
void InformationCards::ShowCardForced(int n) { Show(n, CardWindow::Attention::Skip); }

void InformationCards::Show(int n, CardWindow::Attention attention) {
  if (!m_window) m_window = new CardWindow(m_settings, m_anchor);
  m_window->ShowNumber(n, attention, m_anchor);
}

}  // namespace corvina::shell::ui

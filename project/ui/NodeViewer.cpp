/*
 * Shows one thing at a time: a still picture, an animated GIF or the media player with its caption
 * and hint. Each Show method puts its content in place after Clear has dropped the old one, and
 * paintEvent draws what Picture returns. A left click pressed and released inside the widget sends
 * BackRequested.
 */
#include "project/ui/NodeViewer.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "design/ui/AnimatedPicture.h"
#include "design/ui/CompanionWidgets.h"
#include "design/ui/Conversions.h"
#include "images/Gif.h"
#include "images/ImageFile.h"

namespace corvina::project::ui {

namespace {

constexpr const char* kPictureHint = "Click the picture to return to the project structure.";
constexpr const char* kPlayerHint = "Click here or press Esc to return to the project structure.";

core::Error Unshowable(const std::string& path, std::string detail) {
  return core::MakeError(core::ErrorCode::BadFormat, path, "the picture cannot be shown (" + detail + ")");
}

}  // namespace

NodeViewer::NodeViewer(QWidget* parent)
    : QWidget(parent),
      m_caption(new QLabel(this)),
      m_hint(new QLabel(kPlayerHint, this)),
      m_player(new design::ui::MediaBar(this)) {
  setObjectName("NodeViewer");
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(120, 120);
  m_caption->setObjectName("MediaFile");
  m_caption->setAlignment(Qt::AlignCenter);
  m_hint->setAlignment(Qt::AlignCenter);
  m_hint->setEnabled(false);
  // A click on the player, even on a disabled button, is meant for the player.
  m_player->setAttribute(Qt::WA_NoMousePropagation);
  auto* layout = new QVBoxLayout(this);
  layout->addStretch();
  layout->addWidget(m_caption);
  layout->addWidget(m_player, 0, Qt::AlignHCenter);
  layout->addWidget(m_hint);
  layout->addStretch();
  ShowMediaControls(false);
}

// Defined here because deleting m_animation needs the full AnimatedPicture type, which the header
// only declares.
NodeViewer::~NodeViewer() = default;

core::Status NodeViewer::ShowPicture(const std::string& path) {
  auto image = images::ReadImageFile(path);
  if (!image) return Unshowable(path, image.error().detail);
  QImage picture = design::ui::ToQImage(*image);
  if (picture.isNull()) return Unshowable(path, "the picture is empty");
  // Comes after the last check, so that the returns above leave the present content alone.
  Clear();
  m_picture = std::move(picture);
  setToolTip(kPictureHint);
  update();
  return {};
}

core::Status NodeViewer::ShowAnimation(const std::string& path) {
  auto bytes = images::ReadPictureFile(path);
  if (!bytes) return bytes.error();
  auto gif = images::DecodeGif(*bytes);
  if (!gif) return Unshowable(path, gif.error().detail);
  auto animation = design::ui::AnimatedPicture::FromGif(*gif);
  if (!animation) return Unshowable(path, "the GIF has no frame");
  Clear();
  m_animation = std::move(animation);
  // The connection goes when Clear deletes the animation, so an old one cannot cause repaints.
  connect(m_animation.get(), &design::ui::AnimatedPicture::FrameChanged, this, qOverload<>(&QWidget::update));
  m_animation->Start();
  setToolTip(kPictureHint);
  update();
  return {};
}

void NodeViewer::ShowMedia(const std::string& path) {
  Clear();
  // The path is in the system's 8-bit encoding, not in UTF-8.
  const QString file = QString::fromLocal8Bit(path.c_str());
  m_caption->setText(QFileInfo(file).fileName());
  m_player->SetFile(file);
  ShowMediaControls(true);
  m_player->Play();
}

// Brings all three kinds of content back to none, so a Show method need not know what was there
// before.
void NodeViewer::Clear() {
  m_animation.reset();
  m_picture = QImage();
  m_player->Stop();
  m_player->SetFile({});
  ShowMediaControls(false);
  setToolTip({});
  update();
}

// The animation comes first. With neither kind loaded, the null image makes paintEvent draw
// nothing.
QImage NodeViewer::Picture() const { return m_animation ? m_animation->Current() : m_picture; }

int NodeViewer::FrameCount() const { return m_animation ? m_animation->FrameCount() : 0; }

void NodeViewer::ShowMediaControls(bool show) {
  m_caption->setVisible(show);
  m_player->setVisible(show);
  m_hint->setVisible(show);
}

void NodeViewer::paintEvent(QPaintEvent*) {
  const QImage picture = Picture();
  if (picture.isNull()) return;
  // Shown at its own size, or made smaller to fit, never larger: the pixels stay as they are.
  QSize size = picture.size();
  // A 400 x 200 picture in a 200 x 200 widget becomes 200 x 100 and is drawn from y = 50.
  if (size.width() > width() || size.height() > height()) size.scale(this->size(), Qt::KeepAspectRatio);
  const QRect at(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
  QPainter p(this);
  // Smoothing is for the reduced size; at its own size the picture is copied pixel by pixel.
  p.setRenderHint(QPainter::SmoothPixmapTransform, size != picture.size());
  p.drawImage(at, picture);
}

void NodeViewer::mousePressEvent(QMouseEvent* event) {
  // A press of another button clears the flag, so the left release after it is no click.
  m_pressed = event->button() == Qt::LeftButton;
  event->accept();
}

void NodeViewer::mouseReleaseEvent(QMouseEvent* event) {
  // Only a whole click counts: the release that ends the double-click opening the viewer
  // must not close it again.
  const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  // Cleared before the signal is sent, since its receiver may hide this widget or change its
  // content.
  m_pressed = false;
  event->accept();
  if (click) emit BackRequested();
}

}  // namespace corvina::project::ui

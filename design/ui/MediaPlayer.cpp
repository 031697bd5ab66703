// libcorvina_media.so: the media framework's player behind MediaPlayback, loaded at the
// first play of an embedded object.

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

#include "design/ui/MediaPlayback.h"

namespace corvina::design::ui {

namespace {

class QtMediaPlayback final : public MediaPlayback {
 public:
  QtMediaPlayback(QObject* owner, MediaStateChanged changed)
      : m_player(new QMediaPlayer(owner)), m_audio(new QAudioOutput(owner)), m_changed(std::move(changed)) {
    m_player->setAudioOutput(m_audio);
    // A missing device or an unplayable file stops the player and leaves it at that.
    QObject::connect(m_player, &QMediaPlayer::errorOccurred, m_player, [this] { Tell(State::Stopped); });
    QObject::connect(m_player, &QMediaPlayer::playbackStateChanged, m_player, [this](QMediaPlayer::PlaybackState s) {
      Tell(s == QMediaPlayer::PlayingState ? State::Playing : s == QMediaPlayer::PausedState ? State::Paused : State::Stopped);
    });
  }
  ~QtMediaPlayback() override {
    m_player->disconnect();
    m_player->stop();
    delete m_player;
    delete m_audio;
  }
  void SetFile(const QString& path) override { m_player->setSource(QUrl::fromLocalFile(path)); }
  void Play() override { m_player->play(); }
  void Pause() override { m_player->pause(); }
  void Stop() override { m_player->stop(); }

 private:
  void Tell(State s) {
    if (m_changed) m_changed(s);
  }
  QMediaPlayer* m_player;
  QAudioOutput* m_audio;
  MediaStateChanged m_changed;
};

}  // namespace

}  // namespace corvina::design::ui

extern "C" __attribute__((visibility("default"))) corvina::design::ui::MediaPlayback* corvina_media_create(
    QObject* owner, const corvina::design::ui::MediaStateChanged* changed) {
  return new corvina::design::ui::QtMediaPlayback(owner, changed ? *changed : corvina::design::ui::MediaStateChanged{});
}

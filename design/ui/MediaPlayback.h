#pragma once
/// Playing a media file for an embedded object's player.  The player itself lives in
/// libcorvina_media.so, loaded at the first play, so that the designer starts without the
/// media framework.

#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace corvina::design::ui {

class MediaPlayback {
 public:
  enum class State { Stopped, Playing, Paused };
  virtual ~MediaPlayback() = default;
  virtual void SetFile(const QString& path) = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
};

/// Told the player's state after every change; an error reports Stopped.
using MediaStateChanged = std::function<void(MediaPlayback::State)>;

/// A player owned by `owner` (its Qt objects are children of it), or nullptr when the media
/// library cannot be loaded (said once on stderr).
std::unique_ptr<MediaPlayback> CreateMediaPlayback(QObject* owner, MediaStateChanged changed);

/// The library's name and its entry, `MediaPlayback* corvina_media_create(QObject*, const
/// MediaStateChanged*)`.
inline constexpr const char* kMediaLibrary = "libcorvina_media.so";
inline constexpr const char* kMediaEntry = "corvina_media_create";

}  // namespace corvina::design::ui

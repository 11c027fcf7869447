/*
 * Keeps time without a per-frame update: state and position are worked out on demand from the game
 * time of the last start plus the seconds saved by Pause. Reaching the end changes no field;
 * isPlaying simply turns false.
 */
#include "engine/render/video_player.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/rect.h"
#include "engine/render/raster.h"

namespace engine {

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
  Stop();
  clip_ = std::move(clip);
}

double VideoPlayer::Elapsed() const {
  if (!started_) return 0;
  return accumulated_ + (paused_ ? 0.0 : Time::time() - startedAt_);
}

void VideoPlayer::Play() {
  if (!clip_) {
    Debug::LogWarning("VideoPlayer on '" + name() + "': Play without a clip");
    return;
  }
  // Resuming keeps accumulated_: paused at 2 seconds and resumed at game time 10, the clip stands
  // at 3 seconds at game time 11.
  if (started_ && paused_) {
    paused_ = false;
    startedAt_ = Time::time();
  } else if (!isPlaying()) {
    started_ = true;
    paused_ = false;
    accumulated_ = 0;
    startedAt_ = Time::time();
  }
  if (clip_->frame && targetTexture) {
    Raster raster(*targetTexture);
    raster.Clear(Color::black);
    raster.DrawTexture(Rect(0, 0, static_cast<float>(targetTexture->width()),
                            static_cast<float>(targetTexture->height())),
                       *clip_->frame, Rect(0, 0, 1, 1), Color::white);
  }
}

void VideoPlayer::Pause() {
  if (!isPlaying()) return;
  // Has to come before paused_ is set, because Elapsed then leaves out the running stretch.
  accumulated_ = Elapsed();
  paused_ = true;
}

void VideoPlayer::Stop() {
  started_ = false;
  paused_ = false;
  accumulated_ = 0;
}

bool VideoPlayer::isPlaying() const {
  if (!started_ || paused_ || !clip_) return false;
  return isLooping ? clip_->length > 0 : Elapsed() < clip_->length;
}

double VideoPlayer::time() const {
  if (!clip_) return 0;
  const double t = Elapsed();
  // Keeps a zero length away from fmod, which would return NaN.
  if (clip_->length <= 0) return 0;
  if (isLooping) return std::fmod(t, clip_->length);
  return t < clip_->length ? t : clip_->length;
}

void VideoPlayer::Awake() {
  if (playOnAwake && clip_) Play();
}

void VideoPlayer::OnDisable() {
  Stop();
}

}  // namespace engine

// Plays a video clip in game time: after Play() it is playing until the
// clip's length has passed (scaled time, as the frames advance), or for
// ever when looping. Play() while playing keeps going; Play() after the end,
// or after Stop(), starts from the beginning. Pause() keeps the time.
// Changing the clip stops the player. While playing, the clip's picture is
// drawn into `targetTexture` when both are set. Disabling the player stops it.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/not_copied.h"
#include "engine/render/render_texture.h"
#include "engine/render/video_clip.h"

namespace engine {

class VideoPlayer : public Component {
 public:
  VideoPlayer() = default;

  bool isLooping = false;
  bool playOnAwake = false;
  std::shared_ptr<RenderTexture> targetTexture;

  const std::shared_ptr<VideoClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<VideoClip> clip);

  void Play();
  void Pause();
  void Stop();
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the clip (wrapped when looping, held at the end otherwise).
  double time() const;

  void Awake() override;
  void OnDisable() override;

 private:
  double Elapsed() const;

  std::shared_ptr<VideoClip> clip_;
  // The clock: a copy starts stopped, like a freshly placed player.
  NotCopied<bool> started_;  // Play() ran and no Stop() since
  NotCopied<bool> paused_;
  NotCopied<double> startedAt_;    // game time of the last (re)start of the clock
  NotCopied<double> accumulated_;  // seconds played before that
};

}  // namespace engine

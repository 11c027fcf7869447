// Plays a list of video clips on a video player, one at a time: the clip at
// currentIndex from the first frame, then the next one each time the
// control (a button) calls NextVideo, back to the first after the last.
// With no clips, or no player, it does nothing.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/video_clip.h"
#include "engine/render/video_player.h"

namespace game {

class VideoSwitchOnTouch : public engine::Component {
 public:
  engine::Ref<engine::VideoPlayer> videoPlayer;
  std::vector<std::shared_ptr<engine::VideoClip>> clips;
  int currentIndex = 0;

  void Start() override;
  void NextVideo();

 private:
  void PlayCurrent();
};

}  // namespace game

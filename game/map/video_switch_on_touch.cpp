#include "game/map/video_switch_on_touch.h"

namespace game {

void VideoSwitchOnTouch::Start() {
  if (clips.empty()) return;
  // An index the scene left out of range starts the list from the top.
  if (currentIndex < 0 || currentIndex >= static_cast<int>(clips.size())) currentIndex = 0;
  PlayCurrent();
}

void VideoSwitchOnTouch::NextVideo() {
  if (clips.empty()) return;
  const int next = currentIndex + 1;
  currentIndex = next < 0 || next >= static_cast<int>(clips.size()) ? 0 : next;
  PlayCurrent();
}

void VideoSwitchOnTouch::PlayCurrent() {
  if (!videoPlayer) return;
  videoPlayer->SetClip(clips[currentIndex]);
  videoPlayer->Play();
}

}  // namespace game

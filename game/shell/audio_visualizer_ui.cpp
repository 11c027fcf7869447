/*
 * Shows the playback position as a bar that grows along x. Start must run first, because Update
 * takes the y and z scale from what Start stored.
 */
#include "game/shell/audio_visualizer_ui.h"

#include <algorithm>

#include "engine/core/log.h"

namespace game {

void AudioVisualizerUI::Start() {
  engine::Transform* bar = progressBar.get();
  if (!bar) {
    engine::Debug::LogError("❌ AudioVisualizerUI on \"" + name() + "\": no progress bar is set.");
    return;
  }
  initialScale = bar->localScale();
  bar->SetLocalScale(engine::Vector3(0, initialScale.y, initialScale.z));
}

void AudioVisualizerUI::Update() {
  engine::Transform* bar = progressBar.get();
  engine::AudioSource* source = audioSource.get();
  if (!bar || !source || !source->isPlaying() || !source->clip) return;
  const float length = source->clip->length();
  if (!(length > 0)) return;
  // At 15 s of a 60 s clip this is 0.25, so a maxScaleX of 2 gives an x scale of 0.5.
  const float played = std::clamp(source->time() / length, 0.0f, 1.0f);
  bar->SetLocalScale(engine::Vector3(played * maxScaleX, initialScale.y, initialScale.z));
}

}  // namespace game

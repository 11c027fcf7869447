// A playback progress bar: at start it remembers the bar's scale and
// empties it along x; while the audio source plays, the bar's x scale is
// the played fraction of the clip times `maxScaleX` (y and z as at start).
// When the source is not playing, or has no clip with a length, the bar
// keeps the length it last had.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"

namespace game {

class AudioVisualizerUI : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Transform> progressBar;
  float maxScaleX = 1.0f;
  engine::Vector3 initialScale;

  void Start() override;
  void Update() override;
};

}  // namespace game

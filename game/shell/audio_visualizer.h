// A row of bars that dance to an audio source's spectrum. At start it makes
// `samples` copies of `barPrefab` under its own object, bar i at local
// x = `barSpacing` * i; every frame each bar's y scale eases towards its
// bin's magnitude times `heightMultiplier`, a fraction `smoothSpeed` *
// deltaTime (at most all the way) of the distance per frame. A sample count
// the spectrum cannot give (a power of two from 64 to 8192) is refused at
// start with an error, and the visualiser then stays idle; a missing source
// or template is reported once.
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/frequency_analyzer.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/not_copied.h"
#include "engine/core/ref.h"

namespace game {

class AudioVisualizer : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audioSource;
  int samples = 64;
  engine::FftWindow fftWindow = engine::FftWindow::Blackman;
  engine::Ref<engine::GameObject> barPrefab;
  float barSpacing = 0.2f;
  float heightMultiplier = 50.0f;
  float smoothSpeed = 5.0f;
  std::vector<float> spectrumData;
  std::vector<engine::Ref<engine::GameObject>> bars;

  void Start() override;
  void Update() override;

 private:
  void ReportOnce(const std::string& problem);

  engine::NotCopied<bool> reported_;
};

}  // namespace game

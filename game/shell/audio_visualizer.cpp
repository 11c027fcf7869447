/*
 * Lays out a row of bars, one per spectrum value, and eases their heights towards the audio
 * source's spectrum at each update. Start sizes the buffer and the row from `samples`; a rejected
 * count leaves the buffer empty, which makes Update return at once.
 */
#include "game/shell/audio_visualizer.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

void AudioVisualizer::Start() {
  // A copy of a running visualiser arrives with copies of its bars; it
  // makes its own row instead of stacking a second one on top.
  for (auto& bar : bars)
    if (bar) engine::Destroy(*bar);
  bars.clear();
  spectrumData.clear();

  if (!engine::FrequencyAnalyzer::IsValidBinCount(samples)) {
    engine::Debug::LogError(
        "❌ AudioVisualizer: samples must be a power of two from 64 to 8192, not " +
        std::to_string(samples) + ".");
    return;
  }
  spectrumData.assign(static_cast<size_t>(samples), 0.0f);
  if (!barPrefab) {
    ReportOnce("no bar template is set");
    return;
  }
  bars.reserve(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    auto& bar = engine::Instantiate(*barPrefab, &transform());
    // With a spacing of 0.5, bar 3 stands at x = 1.5.
    bar.transform().SetLocalPosition(engine::Vector3(barSpacing * static_cast<float>(i), 0, 0));
    bars.emplace_back(bar);
  }
}

void AudioVisualizer::Update() {
  if (spectrumData.empty()) return;
  engine::AudioSource* source = audioSource.get();
  if (!source) {
    ReportOnce("no audio source is set");
    return;
  }
  if (engine::Status read = source->GetSpectrumData(spectrumData, 0, fftWindow); !read.ok()) {
    ReportOnce(read.Message());
    return;
  }
  // The share of the remaining distance covered in this frame: speed 10 at 0.02 s gives 0.2. A 0.5
  // s frame would give 5, and the limit of 1 makes the bar land on its target instead of
  // overshooting.
  const float t = std::clamp(smoothSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
  const size_t count = std::min(bars.size(), spectrumData.size());
  for (size_t i = 0; i < count; ++i) {
    engine::GameObject* bar = bars[i].get();
    if (!bar) continue;
    engine::Vector3 scale = bar->transform().localScale();
    const float target = spectrumData[i] * heightMultiplier;
    scale.y += (target - scale.y) * t;
    bar->transform().SetLocalScale(scale);
  }
}

void AudioVisualizer::ReportOnce(const std::string& problem) {
  // One flag serves all problems, so the first one reported silences later ones; Update would
  // otherwise log at every frame.
  if (reported_) return;
  reported_ = true;
  engine::Debug::LogError("❌ AudioVisualizer on \"" + name() + "\": " + problem + ".");
}

}  // namespace game

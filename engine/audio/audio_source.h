// A component that plays an AudioClip. Nothing is heard on this machine,
// but the playback is real: `time` advances with game time (scaled
// Time::deltaTime) once per frame, right after time advances, starting in
// the frame after Play; at the clip's end the source stops and its time
// returns to 0, unless it loops. The spectrum reads the clip's samples that
// were played last, as an audio engine's analyser would. Stopping,
// disabling or deactivating the source ends playback; a copy made by
// Instantiate starts stopped.
#pragma once

#include <memory>
#include <span>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/frequency_analyzer.h"
#include "engine/core/component.h"
#include "engine/core/not_copied.h"
#include "engine/core/result.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;  // plays when the component is enabled
  float volume = 1.0f;       // 0 to 1; kept for the game, nothing is played aloud
  // The mixer group the source sends to; none sends straight to the output.
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

  // From the start of the clip; does nothing without a clip.
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the clip.
  float time() const;
  void SetTime(float seconds);
  // Frames into the clip.
  int timeSamples() const;

  // Fills `samples` (its size is the bin count: a power of two from 64 to
  // 8192) with the spectrum of the last 2 * bins frames played on `channel`.
  // A stopped source gives zeros. Fails with "invalid-argument" for a
  // refused bin count or a channel the clip does not have.
  Status GetSpectrumData(std::span<float> samples, int channel, FftWindow window) const;

  void OnEnable() override;
  void OnDisable() override;

  // Advances every playing source; the frame hook calls it after time
  // advances.
  static void AdvanceAll();

 private:
  void Advance(double seconds);

  NotCopied<bool> playing_;
  NotCopied<double> position_;  // frames into the clip
  NotCopied<bool> registered_;
};

}  // namespace engine

/*
 * Keeps a process-wide list of enabled sources and moves their play positions forward with game
 * time. OnEnable and OnDisable maintain the list, and AdvanceAll walks it and calls Advance on
 * those that are playing. The position is a fractional frame count, from which both the reported
 * time and the spectrum block are derived.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct Sources {
  std::vector<Ref<AudioSource>> enabled;
};

Sources& State() {
  static Sources sources;
  // The static initialiser runs once, so the callback that empties the list is registered a single
  // time, on first use.
  static bool registered = [] {
    ProcessState::Register("engine::AudioSource", [] { sources = Sources(); });
    return true;
  }();
  (void)registered;
  return sources;
}

}  // namespace

AudioSource::~AudioSource() {
  if (!registered_) return;
  auto& list = State().enabled;
  // References that no longer resolve are swept out along with this one.
  std::erase_if(list, [this](const Ref<AudioSource>& r) { return !r || r.get() == this; });
}

void AudioSource::OnEnable() {
  auto& state = State();
  if (!registered_) {
    state.enabled.emplace_back(this);
    registered_ = true;
  }
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  auto& list = State().enabled;
  std::erase_if(list, [this](const Ref<AudioSource>& r) { return !r || r.get() == this; });
  registered_ = false;
}

void AudioSource::Play() {
  // A clip without samples leaves the current state as it was; otherwise playback restarts from 0,
  // even in mid-play.
  if (!clip || clip->samples() <= 0) return;
  playing_ = true;
  position_ = 0.0;
}

void AudioSource::Stop() {
  playing_ = false;
  position_ = 0.0;
}

float AudioSource::time() const {
  if (!clip) return 0.0f;
  return static_cast<float>(position_ / clip->frequency());
}

void AudioSource::SetTime(float seconds) {
  if (!clip || !std::isfinite(seconds)) return;
  // Seeking works on a stopped source too and does not start it. The clip's very end is allowed:
  // the next Advance then stops the source or, when looping, wraps it to the start.
  position_ = std::clamp(static_cast<double>(seconds) * clip->frequency(), 0.0,
                         static_cast<double>(clip->samples()));
}

int AudioSource::timeSamples() const {
  return static_cast<int>(position_);
}

void AudioSource::AdvanceAll() {
  const double dt = Time::deltaTime();
  // A snapshot: nothing here changes the list, but a source may be freed later.
  auto sources = State().enabled;
  for (const auto& source : sources)
    if (source && source->playing_) source->Advance(dt);
}

void AudioSource::Advance(double seconds) {
  if (!clip || clip->samples() <= 0) {
    Stop();
    return;
  }
  const double length = clip->samples();
  position_ += seconds * clip->frequency();
  if (position_ < length) return;
  // The remainder keeps the overshoot, so a loop stays in time: at length 100, reaching 125
  // continues at 25, and a step of several lengths also lands inside the clip.
  if (loop)
    position_ = std::fmod(position_, length);
  else
    Stop();
}

Status AudioSource::GetSpectrumData(std::span<float> samples, int channel, FftWindow window) const {
  const int bins = static_cast<int>(samples.size());
  if (!FrequencyAnalyzer::IsValidBinCount(bins))
    return Error(
        ErrorKind::kInvalidArgument,
        "spectrum bin count must be a power of two from 64 to 8192, not " + std::to_string(bins));
  // Without a clip, channel 0 is still accepted and gets zeros.
  const int channels = clip ? clip->channels() : 1;
  if (channel < 0 || channel >= channels)
    return Error(ErrorKind::kInvalidArgument,
                 "no channel " + std::to_string(channel) + " to analyse");
  std::fill(samples.begin(), samples.end(), 0.0f);
  if (!playing_ || !clip) return Ok();

  // The 2 * bins frames ending at the play position; before the start of a
  // clip that does not loop there is silence.
  const int block = 2 * bins;
  const int end = static_cast<int>(position_);
  const int length = clip->samples();
  // With 64 bins, the block is 128 frames; at position 50, `from` is -78. A looping clip of 1000
  // frames starts reading at 922 and GetData wraps past its end. Without looping, skip is 78 and
  // the 50 frames played fill the end of the block.
  int from = end - block;
  int skip = 0;
  if (from < 0) {
    if (loop) {
      // The remainder of a negative number is negative or zero in C++, so length is added before
      // the second remainder.
      from = ((from % length) + length) % length;
    } else {
      skip = -from;
      from = 0;
    }
  }
  std::vector<float> frames(static_cast<size_t>(block - skip) * channels);
  std::vector<float> mono(block, 0.0f);
  // At position 0 without looping there are no frames to read, and mono stays silent.
  if (!frames.empty() && clip->GetData(frames, from)) {
    for (int i = 0; i < block - skip; ++i)
      mono[skip + i] = frames[static_cast<size_t>(i) * channels + channel];
  }
  return FrequencyAnalyzer::Compute(mono, samples, window);
}

}  // namespace engine

/*
 * Builds the shared mixer on first request and turns slider movements into decibel values on the
 * mixer a panel holds. Start ties each slider to a setter, and the setters all end in SetVolume,
 * which converts and writes the value.
 */
#include "game/shell/audio_mixer_manager.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace game {

namespace {

std::shared_ptr<engine::AudioMixer>& MixerSlot() {
  static std::shared_ptr<engine::AudioMixer> mixer;
  // A static initialiser runs once, so the reset hook is registered a single time. After a reset
  // the slot is empty and the next GameMixer call builds a new mixer.
  static bool registered = [] {
    engine::ProcessState::Register("game::AudioMixerManager", [] { mixer.reset(); });
    return true;
  }();
  (void)registered;
  return mixer;
}

}  // namespace

std::shared_ptr<engine::AudioMixer> AudioMixerManager::GameMixer() {
  auto& mixer = MixerSlot();
  if (mixer) return mixer;
  mixer = engine::AudioMixer::Create("GameMixer");
  mixer->ExposeParameter(kGameVolume);
  mixer->ExposeParameter(kMusicVolume);
  mixer->ExposeParameter(kSFXVolume);
  mixer->AddGroup("Music");
  mixer->AddGroup("SFX");
  // Each binding names a group and a parameter, so both are set up beforehand.
  mixer->BindGroupVolume("Master", kGameVolume);
  mixer->BindGroupVolume("Music", kMusicVolume);
  mixer->BindGroupVolume("SFX", kSFXVolume);
  return mixer;
}

void AudioMixerManager::Start() {
  const engine::Ref<AudioMixerManager> self(this);
  const std::pair<engine::Slider*, void (AudioMixerManager::*)(float)> sliders[] = {
      {GameSlider.get(), &AudioMixerManager::SetGameVolume},
      {MusicSlider.get(), &AudioMixerManager::SetMusicVolume},
      {SFXSlider.get(), &AudioMixerManager::SetSFXVolume},
  };
  for (const auto& [slider, handler] : sliders) {
    // A panel may leave out sliders.
    if (!slider) continue;
    slider->onValueChanged.AddListener([self, handler](float value) {
      if (self) (self.get()->*handler)(value);
    });
  }
}

void AudioMixerManager::SetVolume(const std::string& parameterName, float volume) {
  // NaN reads as silence, like anything at or below the floor.
  const float level = volume > 0.0001f ? std::fmin(volume, 1.0f) : 0.0001f;
  // Half volume gives about -6 dB. The floor keeps log10 away from 0, where it would be minus
  // infinity.
  const float decibels = 20.0f * std::log10(level);
  if (!audioMixer) {
    engine::Debug::LogError("❌ AudioMixerManager on \"" + name() + "\": no audio mixer is set.");
    return;
  }
  if (!audioMixer->SetFloat(parameterName, decibels))
    engine::Debug::LogError("❌ AudioMixerManager on \"" + name() +
                            "\": the audio mixer has no parameter \"" + parameterName + "\".");
}

}  // namespace game

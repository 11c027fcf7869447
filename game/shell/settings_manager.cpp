/*
 * Connects the settings controls, the stored preferences and the audio mixer. Start loads the
 * three values, shows them on the controls, applies them to the mixer and only then listens for
 * changes. From there each change handler updates its field, stores it and applies it through
 * SetParameter, the one place that writes to the mixer. A missing control or mixer is logged and
 * the rest of the page keeps working.
 */
#include "game/shell/settings_manager.h"

#include <algorithm>

#include "device/device.h"
#include "device/preferences.h"
#include "engine/core/log.h"
#include "game/shell/audio_mixer_manager.h"

namespace game {

namespace {

constexpr float kFullLevel = 0.0f;
constexpr float kSilence = -80.0f;

}  // namespace

void SettingsManager::Start() {
  auto& preferences = device::Preferences::Current();
  masterVolume = preferences.GetFloat(kMasterVolumeKey, 1.0f);
  // Only a stored 1 sets the flag; any other number reads as clear.
  musicMuted = preferences.GetInt(kMusicMutedKey, 0) == 1;
  sfxMuted = preferences.GetInt(kSFXMutedKey, 0) == 1;

  engine::Slider* slider = masterVolumeSlider.get();
  engine::Toggle* music = musicToggle.get();
  engine::Toggle* sfx = sfxToggle.get();
  if (slider)
    slider->SetValueWithoutNotify(masterVolume);
  else
    ReportMissing("master volume slider");
  if (music)
    music->SetIsOnWithoutNotify(musicMuted);
  else
    ReportMissing("music switch");
  if (sfx)
    sfx->SetIsOnWithoutNotify(sfxMuted);
  else
    ReportMissing("sound-effects switch");

  // Applied whether or not the controls exist, so the stored levels reach the mixer even on a page
  // without them.
  ApplyMasterVolume(masterVolume);
  ApplyMusicMute();
  ApplySFXMute();

  // The listeners hold a Ref instead of a bare `this`, because a control may raise its event after
  // this component is gone; the call is then skipped.
  const engine::Ref<SettingsManager> self(this);
  if (slider)
    slider->onValueChanged.AddListener([self](float value) {
      if (self) self->OnMasterVolumeChanged(value);
    });
  if (music)
    music->onValueChanged.AddListener([self](bool isOn) {
      if (self) self->OnMusicToggleChanged(isOn);
    });
  if (sfx)
    sfx->onValueChanged.AddListener([self](bool isOn) {
      if (self) self->OnSFXToggleChanged(isOn);
    });
}

void SettingsManager::OnMasterVolumeChanged(float value) {
  masterVolume = value;
  device::Preferences::Current().SetFloat(kMasterVolumeKey, value);
  ApplyMasterVolume(value);
}

void SettingsManager::OnMusicToggleChanged(bool isOn) {
  musicMuted = isOn;
  device::Preferences::Current().SetInt(kMusicMutedKey, musicMuted ? 1 : 0);
  ApplyMusicMute();
}

void SettingsManager::OnSFXToggleChanged(bool isOn) {
  sfxMuted = isOn;
  device::Preferences::Current().SetInt(kSFXMutedKey, sfxMuted ? 1 : 0);
  ApplySFXMute();
}

// Maps the slider linearly to decibels: 0 gives -80, 0.5 gives 0.5 * 100 - 80 = -30, and anything
// above 1 is held at +20.
void SettingsManager::ApplyMasterVolume(float value) {
  // Written so that NaN falls to silence with the values below 0.
  const float decibels = value >= 0.0f ? std::min(value, 1.0f) * 100.0f - 80.0f : kSilence;
  SetParameter(AudioMixerManager::kGameVolume, decibels);
}

// A set flag opens the group. The toggle is shown in the flag's own state, so reversing the choice
// here alone would make the switch and the sound disagree.
void SettingsManager::ApplyMusicMute() {
  SetParameter(AudioMixerManager::kMusicVolume, musicMuted ? kFullLevel : kSilence);
}

void SettingsManager::ApplySFXMute() {
  SetParameter(AudioMixerManager::kSFXVolume, sfxMuted ? kFullLevel : kSilence);
}

void SettingsManager::OpenSupportLink(const std::string& link) {
  if (link.empty()) {
    engine::Debug::LogWarning("⚠️ SettingsManager: no support address to open.");
    return;
  }
  device::Device::Instance().Urls().Open(link);
}

// Without a mixer each call logs and returns, so Start reports it three times, once per parameter.
void SettingsManager::SetParameter(const char* parameter, float decibels) {
  if (!audioMixer) {
    ReportMissing("audio mixer");
    return;
  }
  if (!audioMixer->SetFloat(parameter, decibels))
    engine::Debug::LogError("❌ SettingsManager on \"" + name() +
                            "\": the audio mixer has no parameter \"" + parameter + "\".");
}

void SettingsManager::ReportMissing(const char* what) const {
  engine::Debug::LogError("❌ SettingsManager on \"" + name() + "\": no " + what + " is set.");
}

}  // namespace game

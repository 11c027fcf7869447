// The settings page: a master volume slider and two switches, music and
// sound effects, kept in the local preferences ("MasterVolume",
// "MusicMuted", "SFXMuted") and applied to the mixer when the page starts.
//
// Master: "GameVol" = min(v, 1) * 100 - 80 dB, and -80 dB below 0; so 0.8
// is 0 dB and the slider's top end 1 is +20 dB. Music and effects: a set
// flag (`musicMuted`, `sfxMuted`, stored as 1) puts its group at 0 dB, a
// clear one at -80 dB; with nothing stored both are clear.
//
// A switch is on while its group plays: it is shown in the state of its
// flag, and turning it on sets the flag. Showing and storing use that one
// sense, so after a restart each switch shows what the player left.
// The start-up values reach the controls without running their change
// handlers, which are registered only after them.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"  // toggle.h holds a Ref<Graphic> without including it
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace game {

class SettingsManager : public engine::Component {
 public:
  static constexpr const char* kMasterVolumeKey = "MasterVolume";
  static constexpr const char* kMusicMutedKey = "MusicMuted";
  static constexpr const char* kSFXMutedKey = "SFXMuted";

  engine::Ref<engine::Slider> masterVolumeSlider;
  engine::Ref<engine::Toggle> musicToggle;
  engine::Ref<engine::Toggle> sfxToggle;
  std::shared_ptr<engine::AudioMixer> audioMixer;
  float masterVolume = 0.0f;
  bool musicMuted = false;
  bool sfxMuted = false;

  void Start() override;

  void OnMasterVolumeChanged(float value);
  void OnMusicToggleChanged(bool isOn);
  void OnSFXToggleChanged(bool isOn);

  void ApplyMasterVolume(float value);
  void ApplyMusicMute();
  void ApplySFXMute();

  // Opens `link` in the device's browser; an empty link is refused with a
  // warning.
  void OpenSupportLink(const std::string& link);

 private:
  void SetParameter(const char* parameter, float decibels);
  void ReportMissing(const char* what) const;
};

}  // namespace game

// A volume panel of three sliders, one per exposed parameter of the game's
// mixer ("GameVol", "MusicVol", "SFXVol"), on a logarithmic scale: a slider
// value v sets 20 * log10(v) dB, v limited to 0.0001..1 (so 1 is 0 dB and
// 0 is -80 dB). It applies nothing at start and stores nothing: the mixer
// keeps its values until one of the sliders moves.
//
// GameMixer() is the game's mixer asset, one for the whole run so that its
// values outlive scene changes: "Master" follows "GameVol", its groups
// "Music" and "SFX" follow "MusicVol" and "SFXVol"; all start at 0 dB.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/slider.h"

namespace game {

class AudioMixerManager : public engine::Component {
 public:
  static constexpr const char* kGameVolume = "GameVol";
  static constexpr const char* kMusicVolume = "MusicVol";
  static constexpr const char* kSFXVolume = "SFXVol";

  std::shared_ptr<engine::AudioMixer> audioMixer;
  engine::Ref<engine::Slider> GameSlider;
  engine::Ref<engine::Slider> MusicSlider;
  engine::Ref<engine::Slider> SFXSlider;

  // Registers the slider handlers.
  void Start() override;

  void SetVolume(const std::string& parameterName, float volume);
  void SetGameVolume(float volume) { SetVolume(kGameVolume, volume); }
  void SetMusicVolume(float volume) { SetVolume(kMusicVolume, volume); }
  void SetSFXVolume(float volume) { SetVolume(kSFXVolume, volume); }

  static std::shared_ptr<engine::AudioMixer> GameMixer();
};

}  // namespace game

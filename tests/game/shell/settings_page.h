// A settings page for tests: a master slider, two switches and the two
// volume components over one mixer, built the way a scene lays them out.
#pragma once

#include <memory>

#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/shell/audio_mixer_manager.h"
#include "game/shell/settings_manager.h"

namespace shell_test {

// A fresh mixer asset laid out like the game's.
inline std::shared_ptr<engine::AudioMixer> FreshMixer() {
  auto mixer = engine::AudioMixer::Create("TestMixer");
  for (const char* p : {"GameVol", "MusicVol", "SFXVol"}) mixer->ExposeParameter(p);
  return mixer;
}

inline float Decibels(const engine::AudioMixer& mixer, const char* parameter) {
  float value = 1000;
  mixer.GetFloat(parameter, &value);
  return value;
}

template <class T>
T& Control(const char* name, engine::Transform& parent) {
  auto& object = engine::GameObject::CreateWith<engine::RectTransform>(name);
  object.transform().SetParent(&parent, false);
  return object.AddComponent<T>();
}

struct SettingsPage {
  engine::GameObject* root = nullptr;
  game::SettingsManager* manager = nullptr;
  engine::Slider* slider = nullptr;
  engine::Toggle* music = nullptr;
  engine::Toggle* sfx = nullptr;

  explicit SettingsPage(std::shared_ptr<engine::AudioMixer> mixer) {
    root = &engine::GameObject::CreateWith<engine::RectTransform>("SettingsPage");
    slider = &Control<engine::Slider>("MasterVolume", root->transform());
    music = &Control<engine::Toggle>("Music", root->transform());
    sfx = &Control<engine::Toggle>("SFX", root->transform());
    manager = &root->AddComponent<game::SettingsManager>();
    manager->masterVolumeSlider = *slider;
    manager->musicToggle = *music;
    manager->sfxToggle = *sfx;
    manager->audioMixer = std::move(mixer);
  }
};

}  // namespace shell_test

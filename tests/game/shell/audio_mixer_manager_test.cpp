/*
 * Checks how a volume panel turns slider positions into decibels on an audio mixer, and how it
 * shares that mixer with the settings page. Tests either call SetVolume directly or move the
 * sliders of a panel from MakePanel, then read the level back with Decibels. Slider tests step the
 * engine after wiring the panel, because the sliders are registered at start-up. The last test
 * looks at the game's own mixer and its group routing instead.
 */
#include "game/shell/audio_mixer_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "device/preferences.h"
#include "tests/game/shell/settings_page.h"
#include "tests/support/game_fixture.h"

namespace {

using shell_test::Control;
using shell_test::Decibels;
using shell_test::FreshMixer;

class AudioMixerManagerTest : public testing_support::GameFixture {
 protected:
  struct Panel {
    game::AudioMixerManager* manager;
    engine::Slider* game;
    engine::Slider* music;
    engine::Slider* sfx;
  };
  // Wires the manager before any frame has run, so its start-up finds the mixer and all three
  // sliders. The caller must step once before moving a slider.
  Panel MakePanel(std::shared_ptr<engine::AudioMixer> mixer) {
    auto& root = engine::GameObject::CreateWith<engine::RectTransform>("VolumePanel");
    Panel panel{&root.AddComponent<game::AudioMixerManager>(),
                &Control<engine::Slider>("Game", root.transform()),
                &Control<engine::Slider>("Music", root.transform()),
                &Control<engine::Slider>("SFX", root.transform())};
    panel.manager->audioMixer = std::move(mixer);
    panel.manager->GameSlider = *panel.game;
    panel.manager->MusicSlider = *panel.music;
    panel.manager->SFXSlider = *panel.sfx;
    return panel;
  }
};

// The level is 20 * log10(volume), with the volume limited to 0.0001..1: 0.5 gives -6.0206 dB,
// 0.00005 is raised to the floor at -80, and 2 is lowered to 0 dB. NaN also ends at the floor. No
// step is needed, as SetVolume works without start-up.
TEST_F(AudioMixerManagerTest, SetVolumeIsLogarithmicWithAFloor) {
  const std::pair<float, float> cases[] = {
      {1.0f, 0},      {0.5f, -6.0206f},
      {0.1f, -20},    {0.001f, -60},
      {0.0001f, -80}, {0.00005f, -80},
      {0.0f, -80},    {-1.0f, -80},
      {2.0f, 0},      {std::numeric_limits<float>::quiet_NaN(), -80},
  };
  auto mixer = FreshMixer();
  auto& manager = engine::GameObject::Create("Panel").AddComponent<game::AudioMixerManager>();
  manager.audioMixer = mixer;
  for (const char* parameter : {"GameVol", "MusicVol", "SFXVol"}) {
    for (const auto& [volume, decibels] : cases) {
      SCOPED_TRACE(testing::Message() << parameter << " at " << volume);
      // 7 dB is not an expected result of any case, so a call that left the parameter alone would
      // fail.
      mixer->SetFloat(parameter, 7);
      manager.SetVolume(parameter, volume);
      EXPECT_NEAR(Decibels(*mixer, parameter), decibels, 1e-3);
    }
  }
  EXPECT_TRUE(log_.Texts().empty());
}

// Nothing is applied or stored at start; each slider moves its own
// parameter only.
TEST_F(AudioMixerManagerTest, EachSliderDrivesItsOwnParameter) {
  auto mixer = FreshMixer();
  // -12 dB matches neither end of the slider's range, so a start-up that applied the sliders would
  // show.
  for (const char* p : {"GameVol", "MusicVol", "SFXVol"}) mixer->SetFloat(p, -12);
  auto panel = MakePanel(mixer);
  Step(3);
  for (const char* p : {"GameVol", "MusicVol", "SFXVol"}) EXPECT_FLOAT_EQ(Decibels(*mixer, p), -12);

  struct Case {
    engine::Slider* slider;
    const char* parameter;
  };
  for (const auto& c :
       {Case{panel.game, "GameVol"}, Case{panel.music, "MusicVol"}, Case{panel.sfx, "SFXVol"}}) {
    SCOPED_TRACE(c.parameter);
    c.slider->SetValue(0.0f);  // sliders start at 0: move away first
    c.slider->SetValue(1.0f);
    EXPECT_FLOAT_EQ(Decibels(*mixer, c.parameter), 0);
    c.slider->SetValue(0.0f);
    EXPECT_FLOAT_EQ(Decibels(*mixer, c.parameter), -80);
    c.slider->SetValue(0.1f);
    EXPECT_FLOAT_EQ(Decibels(*mixer, c.parameter), -20);
  }
  EXPECT_FALSE(device::Preferences::Current().HasKey("MasterVolume"));
  EXPECT_TRUE(log_.Texts().empty());
}

// Both panels write the same mixer: the last write wins, parameter by
// parameter.
TEST_F(AudioMixerManagerTest, OverridesTheSettingsPageUntilItWritesAgain) {
  auto mixer = FreshMixer();
  shell_test::SettingsPage settings(mixer);
  auto panel = MakePanel(mixer);
  Step();
  // The settings page has already set this level, and the panel's start-up has not replaced it.
  ASSERT_FLOAT_EQ(Decibels(*mixer, "GameVol"), 20);

  panel.game->SetValue(0.5f);
  EXPECT_NEAR(Decibels(*mixer, "GameVol"), -6.0206f, 1e-3);
  // Moving the game slider leaves the music at the level the settings page gave it.
  EXPECT_FLOAT_EQ(Decibels(*mixer, "MusicVol"), -80);
  panel.music->SetValue(1.0f);
  EXPECT_FLOAT_EQ(Decibels(*mixer, "MusicVol"), 0);

  // The two panels scale differently: 0.8 on the settings slider is 0 dB, while the panel's
  // formula would give about -1.94 dB.
  settings.slider->SetValue(0.8f);
  EXPECT_FLOAT_EQ(Decibels(*mixer, "GameVol"), 0);
  settings.music->SetIsOn(true);  // shown off at first run: on, then off again
  settings.music->SetIsOn(false);
  EXPECT_FLOAT_EQ(Decibels(*mixer, "MusicVol"), -80);
}

// The first SetVolume has no mixer, the second a mixer without that parameter. Each logs one error
// and returns, and the exact list also shows that the start-up without sliders logged none.
TEST_F(AudioMixerManagerTest, AMissingMixerOrParameterIsReported) {
  auto& manager = engine::GameObject::Create("Panel").AddComponent<game::AudioMixerManager>();
  Step();  // no sliders: nothing to register, nothing to say
  manager.SetVolume("GameVol", 1);
  manager.audioMixer = FreshMixer();
  manager.SetVolume("AmbienceVol", 1);
  EXPECT_EQ(log_.Texts(engine::LogLevel::Error),
            (std::vector<std::string>{
                "❌ AudioMixerManager on \"Panel\": no audio mixer is set.",
                "❌ AudioMixerManager on \"Panel\": the audio mixer has no parameter "
                "\"AmbienceVol\"."}));
}

// The game's mixer is one asset for the run; its groups follow the three
// parameters, the master's level reaching both child groups.
TEST_F(AudioMixerManagerTest, TheGameMixerRoutesItsGroupsThroughTheParameters) {
  auto mixer = game::AudioMixerManager::GameMixer();
  EXPECT_EQ(mixer, game::AudioMixerManager::GameMixer());
  EXPECT_EQ(mixer->ExposedParameters(),
            (std::vector<std::string>{"GameVol", "MusicVol", "SFXVol"}));
  for (const char* p : {"GameVol", "MusicVol", "SFXVol"}) EXPECT_FLOAT_EQ(Decibels(*mixer, p), 0);
  auto music = mixer->FindGroup("Music");
  auto sfx = mixer->FindGroup("SFX");
  ASSERT_TRUE(music && sfx);
  EXPECT_EQ(music->path(), "Master/Music");
  EXPECT_EQ(sfx->path(), "Master/SFX");

  mixer->SetFloat("GameVol", -20);
  mixer->SetFloat("MusicVol", -20);
  mixer->SetFloat("SFXVol", -80);
  // Levels in decibels add along the path: -20 for the master and -20 for the music make -40 dB, a
  // gain of 10^(-40/20) = 0.01.
  EXPECT_NEAR(mixer->OutputGain(*music), 0.01f, 1e-5);
  EXPECT_NEAR(mixer->OutputGain(*sfx), 0.0f, 1e-5);

  // After a process reset the next request must build a new mixer, so levels set in one test do
  // not reach the next.
  testing_support::ResetProcessState();
  EXPECT_NE(game::AudioMixerManager::GameMixer(), mixer);
}

}  // namespace

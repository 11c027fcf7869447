/*
 * Checks that the settings controls, the stored preferences and the mixer levels stay in
 * agreement. At start-up values flow from the preferences to the controls and the mixer;
 * afterwards a moved control updates the mixer and the preferences at once. Most tests build a
 * page over a fresh mixer, step one frame so the manager starts, and then read levels back in
 * decibels. The preferences are shared through one current store, so tests that loop over cases
 * clear or reopen it each time.
 */
#include "game/shell/settings_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "device/device.h"
#include "device/preferences.h"
#include "tests/game/shell/settings_page.h"
#include "tests/support/layered_fixture.h"

namespace {

using device::Preferences;
using shell_test::Decibels;
using shell_test::FreshMixer;
using shell_test::SettingsPage;

class SettingsManagerTest : public testing_support::LayeredFixture {
 protected:
  scenes::GameStartupSettings Layers() override { return With(kDevice); }
  Preferences& Prefs() { return Preferences::Current(); }
};

// The rule is decibels = -80 + 100 * value, with the value first limited to 0..1. So 0.25 gives
// -55, 0.8 gives 0 and 1 gives 20, while 1.5 also gives 20. NaN counts as 0 and gives -80.
TEST_F(SettingsManagerTest, MasterVolumeIsLinearInDecibels) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::pair<float, float> cases[] = {
      {-0.5f, -80}, {0.0f, -80}, {0.25f, -55}, {0.5f, -30},
      {0.8f, 0},    {1.0f, 20},  {1.5f, 20},   {std::numeric_limits<float>::quiet_NaN(), -80},
      {-inf, -80},  {inf, 20},
  };
  auto mixer = FreshMixer();
  auto& manager = engine::GameObject::Create("Settings").AddComponent<game::SettingsManager>();
  manager.audioMixer = mixer;
  for (const auto& [value, decibels] : cases) {
    SCOPED_TRACE(value);
    // 7 is not an expected result of any case, so a call that failed to write the level would
    // leave it there and be noticed.
    mixer->SetFloat("GameVol", 7);
    manager.ApplyMasterVolume(value);
    EXPECT_NEAR(Decibels(*mixer, "GameVol"), decibels, 1e-4);
  }
  EXPECT_TRUE(log_.Texts().empty());
}

// The page shows and applies what is stored, and the start-up values reach
// the controls without running anyone's change handlers, so nothing is
// stored by merely opening the page.
TEST_F(SettingsManagerTest, StartUpShowsAndAppliesTheStoredValues) {
  // An empty optional means that the key is not stored at all, which differs from a stored 0. The
  // later fields are what the controls and the mixer should show after start-up.
  struct Case {
    const char* what;
    std::optional<float> master;
    std::optional<int> music;
    std::optional<int> sfx;
    float slider;
    bool musicOn, sfxOn;
    float gameDb, musicDb, sfxDb;
  };
  // Despite the key names, a stored 1 means that the switch is on and its channel plays at 0 dB;
  // off is -80 dB. Only exactly 1 counts as on, so 2 and -1 both read as off. With nothing stored,
  // the master is 1.0, giving 20 dB, and both switches are off.
  const Case cases[] = {
      {"first run", {}, {}, {}, 1.0f, false, false, 20, -80, -80},
      {"music set", 0.5f, 1, {}, 0.5f, true, false, -30, 0, -80},
      {"effects set", 0.0f, 0, 1, 0.0f, false, true, -80, -80, 0},
      {"only 1 sets a flag", 0.8f, 2, -1, 0.8f, false, false, 0, -80, -80},
      {"both set", 0.25f, 1, 1, 0.25f, true, true, -55, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs().DeleteAll();
    if (c.master) Prefs().SetFloat("MasterVolume", *c.master);
    if (c.music) Prefs().SetInt("MusicMuted", *c.music);
    if (c.sfx) Prefs().SetInt("SFXMuted", *c.sfx);
    auto mixer = FreshMixer();
    SettingsPage page(mixer);
    // Each switch starts opposite to the expected state, so a start-up that did not touch it would
    // fail.
    page.music->SetIsOnWithoutNotify(!c.musicOn);
    page.sfx->SetIsOnWithoutNotify(!c.sfxOn);
    // The listeners are added before the step in which the manager starts, so they would count any
    // notification raised while the stored values are being shown.
    int notified = 0;
    page.slider->onValueChanged.AddListener([&](float) { ++notified; });
    page.music->onValueChanged.AddListener([&](bool) { ++notified; });
    page.sfx->onValueChanged.AddListener([&](bool) { ++notified; });

    Step();
    EXPECT_FLOAT_EQ(page.slider->value(), c.slider);
    EXPECT_EQ(page.music->isOn(), c.musicOn);
    EXPECT_EQ(page.sfx->isOn(), c.sfxOn);
    EXPECT_FLOAT_EQ(Decibels(*mixer, "GameVol"), c.gameDb);
    EXPECT_FLOAT_EQ(Decibels(*mixer, "MusicVol"), c.musicDb);
    EXPECT_FLOAT_EQ(Decibels(*mixer, "SFXVol"), c.sfxDb);
    EXPECT_EQ(notified, 0);
    // Keys that were absent must still be absent. Defaults shown on a first run are not written
    // back.
    EXPECT_EQ(Prefs().HasKey("MasterVolume"), c.master.has_value());
    EXPECT_EQ(Prefs().HasKey("MusicMuted"), c.music.has_value());
    EXPECT_EQ(Prefs().HasKey("SFXMuted"), c.sfx.has_value());
    // The page is removed before the next case, so two managers never share the preferences.
    engine::Destroy(*page.root);
    Step();
  }
  EXPECT_TRUE(log_.Texts().empty());
}

TEST_F(SettingsManagerTest, MovingTheControlsStoresAndApplies) {
  auto mixer = FreshMixer();
  SettingsPage page(mixer);
  Step();

  // No step follows the change: the level, the stored value and the manager's field must all be up
  // to date as soon as SetValue returns.
  page.slider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(Decibels(*mixer, "GameVol"), -55);
  EXPECT_FLOAT_EQ(Prefs().GetFloat("MasterVolume"), 0.25f);
  EXPECT_FLOAT_EQ(page.manager->masterVolume, 0.25f);

  // Describes one switch with its preference key, its mixer parameter, and the other channel's
  // parameter, which must not move.
  struct Flip {
    engine::Toggle* toggle;
    const char* key;
    const char* parameter;
    const char* other;
  };
  for (const auto& f : {Flip{page.music, "MusicMuted", "MusicVol", "SFXVol"},
                        Flip{page.sfx, "SFXMuted", "SFXVol", "MusicVol"}}) {
    SCOPED_TRACE(f.key);
    // Taken before the flips and compared after them, so a switch wired to the wrong channel is
    // caught.
    const float other = Decibels(*mixer, f.other);
    f.toggle->SetIsOn(true);
    EXPECT_FLOAT_EQ(Decibels(*mixer, f.parameter), 0);
    // The default of -1 is neither of the stored values, so a missing key cannot pass for a stored
    // 0.
    EXPECT_EQ(Prefs().GetInt(f.key, -1), 1);
    f.toggle->SetIsOn(false);
    EXPECT_FLOAT_EQ(Decibels(*mixer, f.parameter), -80);
    EXPECT_EQ(Prefs().GetInt(f.key, -1), 0);
    EXPECT_FLOAT_EQ(Decibels(*mixer, f.other), other);
  }
  EXPECT_FALSE(page.manager->musicMuted);
  EXPECT_FALSE(page.manager->sfxMuted);
}

// What the player leaves is what the next run shows and plays, through the
// preference file the device writes on quitting.
TEST_F(SettingsManagerTest, ARestartShowsTheSwitchesAsThePlayerLeftThem) {
  struct Case {
    bool musicOn, sfxOn;
  };
  for (const auto& c :
       {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "music " << c.musicOn << ", effects " << c.sfxOn);
    // A new folder for each case keeps one case's preference file from feeding the next.
    testing_support::TempDir deviceFolder("trailhunt-device");
    Preferences::OpenCurrent(deviceFolder.path());
    auto firstMixer = FreshMixer();
    SettingsPage first(firstMixer);
    Step();
    // Through "on" first, so a switch left off was really changed.
    first.music->SetIsOn(true);
    first.sfx->SetIsOn(true);
    // Set last, so these are the states that must survive the restart.
    first.music->SetIsOn(c.musicOn);
    first.sfx->SetIsOn(c.sfxOn);
    first.slider->SetValue(0.6f);
    engine::Destroy(*first.root);
    Step();
    // Closing and reopening makes the second page read what reached the file, not values still in
    // memory.
    Preferences::Close();  // the app quits

    Preferences::OpenCurrent(deviceFolder.path());
    // A new mixer starts without the first run's levels, so a match below can only come from the
    // stored settings.
    auto secondMixer = FreshMixer();
    SettingsPage second(secondMixer);
    Step();
    EXPECT_EQ(second.music->isOn(), c.musicOn);
    EXPECT_EQ(second.sfx->isOn(), c.sfxOn);
    EXPECT_FLOAT_EQ(second.slider->value(), 0.6f);
    // The first mixer outlives its page because firstMixer still shares ownership, so its final
    // levels can be compared here. For 0.6 the master level is -20 dB in both runs.
    for (const char* p : {"GameVol", "MusicVol", "SFXVol"})
      EXPECT_FLOAT_EQ(Decibels(*secondMixer, p), Decibels(*firstMixer, p)) << p;
    // Fixes the absolute level as well, since two equally wrong mixers would pass the comparison
    // above.
    EXPECT_FLOAT_EQ(Decibels(*secondMixer, "MusicVol"), c.musicOn ? 0 : -80);
    engine::Destroy(*second.root);
    Step();
    Preferences::Close();
  }
}

TEST_F(SettingsManagerTest, OpensTheSupportLinkInTheBrowser) {
  auto& manager = engine::GameObject::Create("Settings").AddComponent<game::SettingsManager>();
  manager.OpenSupportLink("https://support.trailhunt.example/help");
  manager.OpenSupportLink("");
  EXPECT_EQ(device::Device::Instance().Urls().Opened(),
            std::vector<std::string>{"https://support.trailhunt.example/help"});
  EXPECT_EQ(log_.Texts(engine::LogLevel::Warning),
            std::vector<std::string>{"⚠️ SettingsManager: no support address to open."});
}

// A page missing its controls or mixer says so and still keeps the
// player's choices.
TEST_F(SettingsManagerTest, MissingPiecesAreReported) {
  // No field is assigned, so the start-up in the next step finds each control and the mixer
  // missing and reports them in the order checked below.
  auto& manager = engine::GameObject::Create("Settings").AddComponent<game::SettingsManager>();
  Step();
  // The handler is called directly because there is no switch to flip. The choice must be stored
  // even though there is no mixer to apply it to.
  manager.OnMusicToggleChanged(true);
  EXPECT_EQ(Prefs().GetInt("MusicMuted"), 1);
  const auto errors = log_.Texts(engine::LogLevel::Error);
  // At least four rather than exactly four, as the handler call may log more. It is an assertion
  // because the indexing below would run past the end of a shorter list.
  ASSERT_GE(errors.size(), 4u);
  EXPECT_EQ(errors[0], "❌ SettingsManager on \"Settings\": no master volume slider is set.");
  EXPECT_EQ(errors[1], "❌ SettingsManager on \"Settings\": no music switch is set.");
  EXPECT_EQ(errors[2], "❌ SettingsManager on \"Settings\": no sound-effects switch is set.");
  EXPECT_EQ(errors[3], "❌ SettingsManager on \"Settings\": no audio mixer is set.");

  log_.Clear();
  // This mixer exists but exposes no parameters, a different failure from having none: the message
  // has to name the parameter.
  manager.audioMixer = engine::AudioMixer::Create("Bare");
  manager.ApplyMusicMute();
  EXPECT_EQ(
      log_.Texts(engine::LogLevel::Error),
      std::vector<std::string>{
          "❌ SettingsManager on \"Settings\": the audio mixer has no parameter \"MusicVol\"."});
}

}  // namespace

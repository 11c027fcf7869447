/*
 * Builds one small mixer and checks its two halves: named parameters that hold decibel values, and
 * a tree of groups whose volumes are bound to those parameters. Each test starts from a fresh
 * mixer, so a value set in one doesn't reach the next. Setting a parameter takes effect through
 * the binding, and a group's output gain is its own gain times that of its parents up to Master.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::AudioMixer;

// The order matters: a group must exist before it can be a parent or be bound, and a parameter
// must be exposed before a group can be bound to it. Ambience has no binding, so its gain comes
// from Music and Master alone.
std::shared_ptr<AudioMixer> GameMixer() {
  auto mixer = AudioMixer::Create("MainMixer");
  mixer->ExposeParameter("GameVol");
  mixer->ExposeParameter("MusicVol", -80.0f);
  mixer->ExposeParameter("SFXVol");
  mixer->AddGroup("Music");
  mixer->AddGroup("SFX");
  mixer->AddGroup("Ambience", "Music");
  mixer->BindGroupVolume("Master", "GameVol");
  mixer->BindGroupVolume("Music", "MusicVol");
  mixer->BindGroupVolume("SFX", "SFXVol");
  return mixer;
}

TEST(AudioMixer, SetsAndReadsExposedParametersWithinItsRange) {
  auto mixer = GameMixer();
  float value = 123.0f;
  EXPECT_TRUE(mixer->GetFloat("MusicVol", &value));
  EXPECT_FLOAT_EQ(value, -80.0f);

  struct Case {
    float set;
    float read;
  };
  // Values outside -80 to 20 dB are accepted but clamped: 35 reads back as 20 and -200 as -80,
  // with SetFloat still returning true.
  for (Case c : {Case{-30.0f, -30.0f}, Case{20.0f, 20.0f}, Case{35.0f, 20.0f},
                 Case{-200.0f, -80.0f}, Case{-6.0206f, -6.0206f}}) {
    EXPECT_TRUE(mixer->SetFloat("GameVol", c.set));
    EXPECT_TRUE(mixer->GetFloat("GameVol", &value));
    EXPECT_FLOAT_EQ(value, c.read) << "set " << c.set;
  }
  // NaN can't be clamped into the range, so it is refused and the last value set by the loop
  // stays.
  EXPECT_FALSE(mixer->SetFloat("GameVol", std::nanf("")));
  EXPECT_TRUE(mixer->GetFloat("GameVol", &value));
  EXPECT_FLOAT_EQ(value, -6.0206f);

  // Clearing goes back to the value given when the parameter was exposed, which is 0 dB for
  // GameVol.
  EXPECT_TRUE(mixer->ClearFloat("GameVol"));
  EXPECT_TRUE(mixer->GetFloat("GameVol", &value));
  EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST(AudioMixer, UnknownNamesAreRefusedAndChangeNothing) {
  auto mixer = GameMixer();
  float value = 5.0f;
  // Names are case-sensitive, so "gamevol" does not reach GameVol.
  EXPECT_FALSE(mixer->SetFloat("gamevol", -10.0f));
  EXPECT_FALSE(mixer->GetFloat("Volume", &value));
  // A failed read leaves the caller's variable as it was.
  EXPECT_FLOAT_EQ(value, 5.0f);
  EXPECT_FALSE(mixer->ClearFloat("Volume"));
  EXPECT_EQ(mixer->ExposedParameters(),
            (std::vector<std::string>{"GameVol", "MusicVol", "SFXVol"}));
  EXPECT_FALSE(mixer->AddGroup("Voices", "Nowhere"));
  EXPECT_FALSE(mixer->AddGroup("Music"));
  EXPECT_FALSE(mixer->BindGroupVolume("Music", "Volume"));
}

TEST(AudioMixer, GroupsRouteByNameAndMultiplyTheirGains) {
  auto mixer = GameMixer();
  auto ambience = mixer->FindGroup("Ambience");
  ASSERT_TRUE(ambience);
  EXPECT_EQ(ambience->path(), "Master/Music/Ambience");
  EXPECT_EQ(ambience->audioMixer(), mixer);
  // Ambience doesn't have "Music" in its own name, only in its path, so the search has to look at
  // paths. The parent comes before the child.
  auto music = mixer->FindMatchingGroups("Music");
  ASSERT_EQ(music.size(), 2u);
  EXPECT_EQ(music[0]->name(), "Music");
  EXPECT_EQ(music[1]->name(), "Ambience");

  EXPECT_FLOAT_EQ(mixer->OutputGain(*ambience), 0.0f);  // music starts at -80 dB: silent
  mixer->SetFloat("MusicVol", 0.0f);
  mixer->SetFloat("GameVol", -20.0f);
  // -20 dB is 10^(-20/20) = 0.1 on Master, times 1 for Music at 0 dB.
  EXPECT_NEAR(mixer->OutputGain(*ambience), 0.1f, 1e-6f);
  EXPECT_NEAR(mixer->OutputGain(*mixer->FindGroup("SFX")), 0.1f, 1e-6f);
  mixer->SetFloat("SFXVol", 20.0f);
  // +20 dB on SFX is a gain of 10, which cancels Master's 0.1.
  EXPECT_NEAR(mixer->OutputGain(*mixer->FindGroup("SFX")), 1.0f, 1e-5f);
}

}  // namespace

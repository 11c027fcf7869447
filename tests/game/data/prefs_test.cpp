/*
 * Checks when changes made through two preference front ends, a helper that picks the storage by
 * value type and a manager that also lives in scenes, reach the file. Both work on one live store,
 * Preferences::Current(), while OnDisk() gives a second view built from the file alone. A key that
 * differs between the two views has been changed but not flushed. Refused values are recognised by
 * the error lines the fixture's log has captured. The last test turns to scene loading and to
 * which manager remains the instance.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "device/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/data/player_prefs_helper.h"
#include "game/data/player_prefs_manager.h"
#include "tests/support/layered_fixture.h"

namespace {

using device::Preferences;
using engine::LogLevel;
using game::PlayerPrefsHelper;
using game::PlayerPrefsManager;

class Prefs : public testing_support::LayeredFixture {
 protected:
  scenes::GameStartupSettings Layers() override { return With(kPreferences); }
  // What a fresh start of the phone would read: the file alone.
  std::unique_ptr<Preferences> OnDisk() {
    // Each call builds a separate object from the path, so its answers cannot come from changes
    // that the live store still holds in memory.
    return std::make_unique<Preferences>(device_dir_.path() / Preferences::kFileName);
  }
};

TEST_F(Prefs, HelperSavesEachSupportedTypeAndFlushes) {
  PlayerPrefsHelper::Save("int", 42);
  PlayerPrefsHelper::Save("float", 0.25f);
  PlayerPrefsHelper::Save("text", std::string("Amal"));
  // A literal arrives as const char* and not as std::string, so this is a separate case for the
  // helper, though both are read back with GetString.
  PlayerPrefsHelper::Save("chars", "Rabat");
  PlayerPrefsHelper::Save("yes", true);
  PlayerPrefsHelper::Save("no", false);

  auto disk = OnDisk();
  // The fallback -1 differs from every integer saved above, so a key that never reached the file
  // fails here. For "no" this matters most: a fallback of 0 would look like a stored false.
  EXPECT_EQ(disk->GetInt("int", -1), 42);
  EXPECT_EQ(disk->GetFloat("float", -1), 0.25f);
  EXPECT_EQ(disk->GetString("text"), "Amal");
  EXPECT_EQ(disk->GetString("chars"), "Rabat");
  EXPECT_EQ(disk->GetInt("yes", -1), 1) << "a bool is stored as an integer";
  EXPECT_EQ(disk->GetInt("no", -1), 0);
  EXPECT_TRUE(log_.Texts(LogLevel::Error).empty());

  EXPECT_EQ(PlayerPrefsHelper::Load<int>("int", 0), 42);
  EXPECT_EQ(PlayerPrefsHelper::Load<float>("float", 0), 0.25f);
  EXPECT_EQ(PlayerPrefsHelper::Load<std::string>("text", ""), "Amal");
  // Each bool is loaded with the opposite value as fallback, so a lost key cannot pass for a
  // stored one.
  EXPECT_TRUE(PlayerPrefsHelper::Load<bool>("yes", false));
  EXPECT_FALSE(PlayerPrefsHelper::Load<bool>("no", true));
}

TEST_F(Prefs, HelperRefusesNullAndUnsupportedValues) {
  PlayerPrefsHelper::Save("UserMail", std::string("old@example.org"));
  // This key is a probe: any later flush would carry it to the file. It has to be set after the
  // save above, whose own flush would otherwise write it out.
  Preferences::Current().SetString("unflushed", "x");

  PlayerPrefsHelper::Save("UserMail", std::any());
  PlayerPrefsHelper::Save("UserMail", static_cast<const char*>(nullptr));
  // The type must match exactly: 0.5 is a double and 5L a long, and neither is narrowed to the
  // supported float or int.
  PlayerPrefsHelper::Save("Ratio", 0.5);
  PlayerPrefsHelper::Save("Big", 5L);

  // Comparing the whole list also fixes the order and the number of errors: one for each of the
  // four refused saves, with an empty any and a null char pointer reported alike.
  EXPECT_EQ(log_.Texts(LogLevel::Error),
            (std::vector<std::string>{"Cannot save null value to PlayerPrefs: UserMail",
                                      "Cannot save null value to PlayerPrefs: UserMail",
                                      "Unsupported type for PlayerPrefs: double",
                                      "Unsupported type for PlayerPrefs: long"}));
  // Saving null does not act as a delete; the earlier value stays.
  EXPECT_EQ(Preferences::Current().GetString("UserMail"), "old@example.org");
  EXPECT_FALSE(Preferences::Current().HasKey("Ratio"));
  EXPECT_FALSE(Preferences::Current().HasKey("Big"));
  EXPECT_FALSE(OnDisk()->HasKey("unflushed")) << "a refused save flushes nothing";
}

TEST_F(Prefs, HelperLoadsByTheTypeAsked) {
  Preferences::Current().SetInt("two", 2);
  Preferences::Current().SetInt("one", 1);
  struct Case {
    std::string key;
    bool fallback, expected;
  };
  // The fallback counts for missing keys only. "two" exists, so its fallback true is ignored, and
  // the stored 2 is compared with 1, which gives false.
  for (const auto& c : std::vector<Case>{{"one", false, true},
                                         {"two", true, false},  // only 1 is true
                                         {"missing", true, true},
                                         {"missing", false, false}})
    EXPECT_EQ(PlayerPrefsHelper::Load<bool>(c.key, c.fallback), c.expected)
        << c.key << " " << c.fallback;

  EXPECT_EQ(PlayerPrefsHelper::Load<std::string>("UserUsername", "nobody"), "nobody");
  EXPECT_EQ(PlayerPrefsHelper::Load<int>("missing", 9), 9);
  EXPECT_TRUE(log_.Texts(LogLevel::Error).empty());

  // The key exists, but a type that cannot be loaded gives the fallback 1.5 and logs an error.
  // This has to follow the check for an empty error log.
  EXPECT_EQ(PlayerPrefsHelper::Load<double>("two", 1.5), 1.5);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Unsupported type for PlayerPrefs: double"));
}

TEST_F(Prefs, ManagerSavesFlushAndDeletesWaitForTheNextFlush) {
  PlayerPrefsManager::SaveString("loginMail", "a@example.org");
  PlayerPrefsManager::SaveInt("MusicMuted", 1);
  PlayerPrefsManager::SaveFloat("MasterVolume", 0.75f);
  {
    auto disk = OnDisk();
    EXPECT_EQ(disk->GetString("loginMail"), "a@example.org");
    EXPECT_EQ(disk->GetInt("MusicMuted"), 1);
    EXPECT_EQ(disk->GetFloat("MasterVolume"), 0.75f);
  }
  EXPECT_EQ(PlayerPrefsManager::LoadString("loginMail", ""), "a@example.org");
  EXPECT_EQ(PlayerPrefsManager::LoadString("verificationId", "none"), "none");
  EXPECT_EQ(PlayerPrefsManager::LoadInt("MusicMuted", 0), 1);
  EXPECT_EQ(PlayerPrefsManager::LoadInt("SFXMuted", 7), 7);
  EXPECT_EQ(PlayerPrefsManager::LoadFloat("MasterVolume", 0), 0.75f);
  EXPECT_EQ(PlayerPrefsManager::LoadFloat("Other", 0.5f), 0.5f);

  PlayerPrefsManager::DeleteKey("loginMail");
  // The live store loses the key at once, while the file still has it from the flush made by
  // SaveString.
  EXPECT_FALSE(PlayerPrefsManager::HasKey("loginMail"));
  EXPECT_TRUE(OnDisk()->HasKey("loginMail")) << "deleting does not flush";
  PlayerPrefsManager::ClearAll();
  EXPECT_FALSE(PlayerPrefsManager::HasKey("MusicMuted"));
  EXPECT_TRUE(OnDisk()->HasKey("MusicMuted"));

  // A normal quit saves; the next run sees the store as it was left.
  PlayerPrefsManager::SaveString("kept", "yes");
  // Closing and reopening replaces the live store with one read from the file, so the two checks
  // below are about what was written, not what was in memory.
  Preferences::Close();
  Preferences::OpenCurrent(device_dir_.path());
  EXPECT_EQ(PlayerPrefsManager::LoadString("kept", ""), "yes");
  // MasterVolume was never deleted by name. ClearAll emptied the live store, and the save of
  // "kept" then flushed that state, which removed the old key from the file too.
  EXPECT_FALSE(PlayerPrefsManager::HasKey("MasterVolume"));
}

TEST_F(Prefs, ManagerOfALaterSceneDestroysItsObject) {
  engine().Scenes().SetBuildList(
      {{"First", [] { engine::GameObject::Create("prefs").AddComponent<PlayerPrefsManager>(); }},
       {"Second",
        [] { engine::GameObject::Create("prefs again").AddComponent<PlayerPrefsManager>(); }}});
  engine().Scenes().LoadScene(0, engine::LoadSceneMode::Single);
  Step();
  PlayerPrefsManager* first = PlayerPrefsManager::instance.get();
  ASSERT_TRUE(first);
  engine().Scenes().LoadScene(1, engine::LoadSceneMode::Single);
  Step(2);
  EXPECT_EQ(PlayerPrefsManager::instance.get(), first)
      << "the first copy survives the scene change";
  EXPECT_EQ(engine::GameObject::Find("prefs"), &first->gameObject());
  // The name lookup shows that the second scene's whole object is gone, not just its manager
  // component.
  EXPECT_EQ(engine::GameObject::Find("prefs again"), nullptr);
  EXPECT_EQ(engine().Objects().FindAllOfType<PlayerPrefsManager>().size(), 1u);
}

}  // namespace

/*
 * Awake decides which copy stays, while the static operations never touch instance and go straight
 * to the store. Prefs() asks for the current store on each call, so no reference to it is kept
 * between calls.
 */
#include "game/data/player_prefs_manager.h"

#include "device/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/process_state.h"

namespace game {

engine::Ref<PlayerPrefsManager> PlayerPrefsManager::instance;

namespace {

device::Preferences& Prefs() {
  return device::Preferences::Current();
}

}  // namespace

void PlayerPrefsManager::Awake() {
  // Registered before the test below, so every copy that wakes does it, a duplicate included.
  engine::ProcessState::Register("game::PlayerPrefsManager", [] { instance.Reset(); });
  if (!instance) {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
  } else if (instance.get() != this) {
    // Reached only when another live copy is held; a second Awake on the held copy changes
    // nothing.
    engine::Destroy(gameObject());
  }
}

void PlayerPrefsManager::SaveString(const std::string& key, const std::string& value) {
  Prefs().SetString(key, value);
  // Flushed per call, so a run of many saves costs as many flushes.
  Prefs().Save();
}

std::string PlayerPrefsManager::LoadString(const std::string& key,
                                           const std::string& defaultValue) {
  return Prefs().GetString(key, defaultValue);
}

void PlayerPrefsManager::SaveInt(const std::string& key, int value) {
  Prefs().SetInt(key, value);
  Prefs().Save();
}

int PlayerPrefsManager::LoadInt(const std::string& key, int defaultValue) {
  return Prefs().GetInt(key, defaultValue);
}

void PlayerPrefsManager::SaveFloat(const std::string& key, float value) {
  Prefs().SetFloat(key, value);
  Prefs().Save();
}

float PlayerPrefsManager::LoadFloat(const std::string& key, float defaultValue) {
  return Prefs().GetFloat(key, defaultValue);
}

bool PlayerPrefsManager::HasKey(const std::string& key) {
  return Prefs().HasKey(key);
}

void PlayerPrefsManager::DeleteKey(const std::string& key) {
  // No flush here: a later SaveInt, for instance, writes this deletion out with its own value.
  Prefs().DeleteKey(key);
}

void PlayerPrefsManager::ClearAll() {
  // Removes every key in the store, including those written through PlayerPrefsHelper, which uses
  // the same one.
  Prefs().DeleteAll();
}

}  // namespace game

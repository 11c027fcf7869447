// A persistent component over the device's preferences: the first copy
// survives scene changes and later copies destroy their own object. The
// typed operations are static and work without any copy; saves flush at
// once, deletes wait for the next flush.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class PlayerPrefsManager : public engine::Component {
 public:
  static engine::Ref<PlayerPrefsManager> instance;

  void Awake() override;

  static void SaveString(const std::string& key, const std::string& value);
  static std::string LoadString(const std::string& key, const std::string& defaultValue = "");
  static void SaveInt(const std::string& key, int value);
  static int LoadInt(const std::string& key, int defaultValue = 0);
  static void SaveFloat(const std::string& key, float value);
  static float LoadFloat(const std::string& key, float defaultValue = 0.0f);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void ClearAll();
};

}  // namespace game

// Typed save and load of one preference on the device's store
// (device::Preferences::Current()). Save takes a value of any type and
// stores ints, floats, texts and bools (as 1 or 0), flushing after each
// write; a null (empty) value or any other type is refused with an error in
// the log and leaves the stored value as it was. Load reads by the type
// asked for and gives the default for a missing key or an unsupported type.
#pragma once

#include <any>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "device/preferences.h"
#include "engine/core/log.h"

namespace game {

class PlayerPrefsHelper {
 public:
  // value may hold int, float, bool, std::string or const char*; an empty
  // std::any (or a null const char*) is the null value.
  static void Save(const std::string& key, const std::any& value);

  template <class T>
  static T Load(const std::string& key, const T& defaultValue);

  // A readable name of a C++ type, for the log.
  static std::string TypeName(const std::type_info& type);
};

template <class T>
T PlayerPrefsHelper::Load(const std::string& key, const T& defaultValue) {
  auto& prefs = device::Preferences::Current();
  if constexpr (std::is_same_v<T, bool>) {
    return prefs.GetInt(key, defaultValue ? 1 : 0) == 1;
  } else if constexpr (std::is_same_v<T, int>) {
    return prefs.GetInt(key, defaultValue);
  } else if constexpr (std::is_same_v<T, float>) {
    return prefs.GetFloat(key, defaultValue);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return prefs.GetString(key, defaultValue);
  } else {
    engine::Debug::LogError("Unsupported type for PlayerPrefs: " + TypeName(typeid(T)));
    return defaultValue;
  }
}

}  // namespace game

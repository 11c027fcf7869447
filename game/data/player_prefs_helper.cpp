/*
 * Save probes the std::any for one supported type after another, and the first match picks the
 * setter; the flush is reached only after a write. TypeName serves the error messages of both Save
 * and Load.
 */
#include "game/data/player_prefs_helper.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace game {

void PlayerPrefsHelper::Save(const std::string& key, const std::any& value) {
  auto& prefs = device::Preferences::Current();
  // The pointer form of any_cast yields null on a type mismatch instead of throwing, so chars is
  // null unless a const char* is held, and *chars may itself be null.
  const char* const* chars = std::any_cast<const char*>(&value);
  if (!value.has_value() || (chars && !*chars)) {
    engine::Debug::LogError("Cannot save null value to PlayerPrefs: " + key);
    return;
  }
  if (const int* i = std::any_cast<int>(&value)) {
    prefs.SetInt(key, *i);
  } else if (const float* f = std::any_cast<float>(&value)) {
    prefs.SetFloat(key, *f);
  } else if (const std::string* s = std::any_cast<std::string>(&value)) {
    prefs.SetString(key, *s);
  } else if (chars) {
    prefs.SetString(key, *chars);
  } else if (const bool* b = std::any_cast<bool>(&value)) {
    prefs.SetInt(key, *b ? 1 : 0);
  } else {
    engine::Debug::LogError("Unsupported type for PlayerPrefs: " + TypeName(value.type()));
    return;
  }
  prefs.Save();
}

std::string PlayerPrefsHelper::TypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace game

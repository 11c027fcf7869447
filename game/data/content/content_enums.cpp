/*
 * Turns the three content enums into names through one shared table lookup. A table's order must
 * match the enum's numeric values, so a new value needs its name at the same index.
 */
#include <string>

#include "game/data/content/ar_type.h"
#include "game/data/content/devuvuv_type.h"
#include "game/data/content/difficulty.h"

namespace game {

namespace {

template <class E, size_t N>
std::string NameOf(E value, const char* const (&names)[N]) {
  const auto index = static_cast<int32_t>(value);
  // The sign is tested before the cast to size_t; -1 therefore yields "-1".
  if (index >= 0 && static_cast<size_t>(index) < N) return names[index];
  return std::to_string(index);
}

}  // namespace

std::string ToString(Difficulty value) {
  static const char* const names[] = {"Easy", "Medium", "Hard"};
  return NameOf(value, names);
}

std::string ToString(ARType value) {
  static const char* const names[] = {"Devuvuv", "Lettre"};
  return NameOf(value, names);
}

std::string ToString(DevuvuvType value) {
  static const char* const names[] = {"Silver", "Gold", "Diamond"};
  return NameOf(value, names);
}

}  // namespace game

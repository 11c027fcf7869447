// The kind of a collectible; also the index of the templates used for it.
#pragma once

#include <cstdint>
#include <string>

namespace game {

enum class ARType : int32_t { Devuvuv = 0, Lettre = 1 };

// "Devuvuv", "Lettre"; the number in decimal for any other value.
std::string ToString(ARType value);

}  // namespace game

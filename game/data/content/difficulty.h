// How hard a trail is. The trail details page shows the value's name.
#pragma once

#include <cstdint>
#include <string>

namespace game {

enum class Difficulty : int32_t { Easy = 0, Medium = 1, Hard = 2 };

// "Easy", "Medium", "Hard"; the number in decimal for any other value.
std::string ToString(Difficulty value);

}  // namespace game

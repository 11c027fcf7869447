// The grade of a cassette.
#pragma once

#include <cstdint>
#include <string>

namespace game {

enum class DevuvuvType : int32_t { Silver = 0, Gold = 1, Diamond = 2 };

// "Silver", "Gold", "Diamond"; the number in decimal for any other value.
std::string ToString(DevuvuvType value);

}  // namespace game

// A marker component that scenes carry: it does nothing, neither when its
// object starts nor on any frame, whatever its name suggests.
#pragma once

#include "engine/core/component.h"

namespace game {

class DeactivateOnStart : public engine::Component {};

}  // namespace game

// The sign-in scene's start-up permission requests: one object carrying
// the game's PermissionManager, which walks through the runtime permissions
// when the scene starts.
#pragma once

#include "engine/core/game_object.h"

namespace scenes {

// "PermissionManager" at the root of the scene being built.
engine::GameObject& BuildPermissionRequests();

}  // namespace scenes

// The wardrobe item that a hunt places on the map: a copy of this template
// per item the player does not own yet. Its root "WardrobeObject" carries
// the ObjectCollectibleScript and a trigger sphere wide enough for the
// player's marker (itself a trigger) to walk into; "Pedestal" marks the
// spot on the ground from the moment it is placed, and the item's model
// appears under "Mesh", scaled up to the map's size, once the ownership
// answer has come.
#pragma once

#include "engine/core/game_object.h"

namespace scenes {

inline constexpr const char* kWardrobeMapObjectKey = "map/wardrobe-object";

// The template, built and registered under kWardrobeMapObjectKey the first
// time it is asked for.
engine::GameObject& WardrobeMapObjectTemplate();

}  // namespace scenes

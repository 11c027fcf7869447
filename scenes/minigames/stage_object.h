// A visible object of the mini-games' world: a primitive mesh with one
// material per colour (a second colour draws over the first, to carry a
// tint), on the mini-games layer, with a collider when asked (a sphere for
// a sphere, else a box around the primitive).
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/mesh.h"

namespace scenes {

engine::GameObject& StageObject(const std::string& name, engine::Transform& parent,
                                engine::PrimitiveType shape, std::vector<engine::Color> colors,
                                engine::Vector3 localPosition, engine::Vector3 localScale,
                                bool collider);
// An empty object on the mini-games layer.
engine::GameObject& StageGroup(const std::string& name, engine::Transform& parent,
                               engine::Vector3 localPosition);

}  // namespace scenes

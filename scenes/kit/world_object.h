// The block every object standing in the world is made of: the player's
// marker, pins, map points, AR objects, wardrobe objects, cups and puzzle
// pieces. One object with an optional primitive mesh in a flat colour
// (its own material), an optional box or sphere collider (a trigger or
// not), a layer and a tag, placed under a parent:
//
//   engine::GameObject& pin = WorldObject{
//       .name = "Pin", .mesh = engine::PrimitiveType::Cylinder,
//       .color = engine::Color(0.9f, 0.2f, 0.15f), .scale = {1, 2, 1},
//       .collider = WorldObject::Collider::Sphere, .isTrigger = true}
//       .Build(&map.Root());
//
// The collider fits the primitive (a unit box, a sphere of radius 0.5, the
// cylinder's box), scaled with the object; `colliderScale` grows or shrinks
// it from there, for a reach wider than the mesh.
#pragma once

#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/mesh.h"

namespace scenes {

struct WorldObject {
  enum class Collider { None, Box, Sphere };

  std::string name = "WorldObject";
  std::optional<engine::PrimitiveType> mesh = engine::PrimitiveType::Cube;
  engine::Color color = engine::Color::white;
  engine::Vector3 position{};      // local, under the parent
  engine::Vector3 euler{};         // local rotation, degrees
  engine::Vector3 scale{1, 1, 1};  // local
  Collider collider = Collider::None;
  bool isTrigger = false;
  float colliderScale = 1;
  engine::Vector3 colliderCenter{};  // in the object's own space
  int layer = 0;
  std::string tag = "Untagged";

  // Makes the object under parent (or at the root of the scene being built).
  engine::GameObject& Build(engine::Transform* parent = nullptr) const;
};

}  // namespace scenes

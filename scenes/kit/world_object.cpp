/*
 * Turns a WorldObject description into a scene object: Build places it, then adds the mesh and the
 * collider only if asked for. Build is const, so one description can be built several times, each
 * call making a new object.
 */
#include "scenes/kit/world_object.h"

#include <algorithm>

#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace scenes {

namespace {

// The box a primitive fills, in its own space.
engine::Vector3 PrimitiveSize(const std::optional<engine::PrimitiveType>& mesh) {
  // An unset mesh matches neither case and gets the unit box, so a collider without a mesh still
  // has a size.
  if (mesh == engine::PrimitiveType::Cylinder) return {1, 2, 1};
  if (mesh == engine::PrimitiveType::Quad) return {1, 1, 0};
  return {1, 1, 1};
}

}  // namespace

engine::GameObject& WorldObject::Build(engine::Transform* parent) const {
  engine::GameObject& object = engine::GameObject::Create(name);
  if (parent) object.transform().SetParent(parent, false);
  object.SetTag(tag);
  object.SetLayer(layer);
  engine::Transform& t = object.transform();
  t.SetLocalPosition(position);
  t.SetLocalEulerAngles(euler);
  t.SetLocalScale(scale);
  if (mesh) {
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.mesh = engine::Mesh::Primitive(*mesh);
    renderer.SetSharedMaterials({engine::Material::Create(color, name)});
  }
  switch (collider) {
    case Collider::None:
      break;
    case Collider::Box: {
      auto& box = object.AddComponent<engine::BoxCollider>();
      // For a cylinder with colliderScale 1.5 this gives {1.5, 3, 1.5}.
      box.size = PrimitiveSize(mesh) * colliderScale;
      box.center = colliderCenter;
      box.isTrigger = isTrigger;
      break;
    }
    case Collider::Sphere: {
      auto& sphere = object.AddComponent<engine::SphereCollider>();
      const engine::Vector3 size = PrimitiveSize(mesh);
      // Half the longest side: 0.5 for a cube, but 1 for a cylinder, whose height is 2.
      sphere.radius = 0.5f * std::max({size.x, size.y, size.z}) * colliderScale;
      sphere.center = colliderCenter;
      sphere.isTrigger = isTrigger;
      break;
    }
  }
  return object;
}

}  // namespace scenes

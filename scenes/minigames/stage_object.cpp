/*
 * Holds the two factories the world-space mini-games build with: one makes an empty, placed object
 * on the right layer, the other starts from it and adds scale, mesh, materials and an optional
 * collider.
 */
#include "scenes/minigames/stage_object.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "scenes/minigames/mini_games_stage.h"

namespace scenes {

engine::GameObject& StageGroup(const std::string& name, engine::Transform& parent,
                               engine::Vector3 localPosition) {
  engine::GameObject& object = engine::GameObject::Create(name);
  // Set on each object itself, because the stage's camera draws by layer and would skip an object
  // left on another one.
  object.SetLayer(kMiniGamesLayer);
  object.transform().SetParent(&parent, false);
  object.transform().SetLocalPosition(localPosition);
  return object;
}

engine::GameObject& StageObject(const std::string& name, engine::Transform& parent,
                                engine::PrimitiveType shape, std::vector<engine::Color> colors,
                                engine::Vector3 localPosition, engine::Vector3 localScale,
                                bool collider) {
  engine::GameObject& object = StageGroup(name, parent, localPosition);
  object.transform().SetLocalScale(localScale);
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.mesh = engine::Mesh::Primitive(shape);
  std::vector<std::shared_ptr<engine::Material>> materials;
  // Materials keep the order of the colours, which decides which one draws over the other.
  for (const engine::Color& color : colors) materials.push_back(engine::Material::Create(color));
  renderer.SetSharedMaterials(std::move(materials));
  if (collider) {
    if (shape == engine::PrimitiveType::Sphere)
      object.AddComponent<engine::SphereCollider>();
    else if (shape == engine::PrimitiveType::Cylinder)
      object.AddComponent<engine::BoxCollider>().size = engine::Vector3(1, 2, 1);
    else
      object.AddComponent<engine::BoxCollider>();
  }
  return object;
}

}  // namespace scenes

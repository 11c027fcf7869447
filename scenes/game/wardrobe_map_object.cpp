/*
 * Describes the map object as a small tree: a root with the trigger and the collectible script,
 * and under it a pedestal and an empty holder for the model. The registry runs the building
 * function, and the script is given the holder once it exists.
 */
#include "scenes/game/wardrobe_map_object.h"

#include "engine/core/template_registry.h"
#include "game/arhunt/object_collectible_script.h"
#include "scenes/kit/world_object.h"

namespace scenes {

namespace {

// A model of about one world unit shown at the size of the player's
// marker.
constexpr float kModelScale = 8;
constexpr float kReach = 6;  // the trigger's radius, world units

}  // namespace

engine::GameObject& WardrobeMapObjectTemplate() {
  return engine::TemplateRegistry::GetOrBuild(kWardrobeMapObjectKey, []() -> engine::GameObject& {
    // Only the collider is sized here, not the root, so the children's positions and scales are
    // not multiplied by it. A sphere of radius 6 centred at y 3 reaches from -3 to 9 and meets the
    // ground in a circle of radius about 5.2.
    engine::GameObject& root = WorldObject{
        .name = "WardrobeObject",
        .mesh = std::nullopt,
        .collider = WorldObject::Collider::Sphere,
        .isTrigger = true,
        .colliderScale = 2 * kReach,
        .colliderCenter = {0, kReach / 2,
                           0}}.Build();
    WorldObject{.name = "Pedestal",
                .mesh = engine::PrimitiveType::Cylinder,
                .color = engine::Color(0.95f, 0.75f, 0.2f),
                .position = {0, 0.1f, 0},
                .scale = {2 * kReach, 0.1f, 2 * kReach}}
        .Build(&root.transform());
    // The holder's centre is at 8 * 0.6 = 4.8, so a centred model one unit high covers y from 0.8
    // to 8.8 and clears the pedestal.
    engine::GameObject& mesh = WorldObject{
        .name = "Mesh",
        .mesh = std::nullopt,
        .position = {0, kModelScale * 0.6f, 0},
        .scale = {kModelScale, kModelScale,
                  kModelScale}}.Build(&root.transform());
    root.AddComponent<game::ObjectCollectibleScript>().meshParent = mesh.transform();
    return root;
  });
}

}  // namespace scenes

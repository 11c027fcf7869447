// Ray casts against the colliders of every loaded scene, and the physics
// step of each frame, which turns overlaps into trigger events.
//
// Ray casts see colliders of active objects that are enabled, triggers
// included, on the layers of the mask, and return the nearest hit. Objects
// being destroyed are left out at once. A ray that starts inside a collider
// does not hit that collider.
//
// Trigger rule: two colliders of different objects, at least one a trigger,
// that begin to overlap give every component of both objects that still
// receives hooks OnTriggerEnter with the other collider, once, in the physics
// step (the older collider's object first); OnTriggerExit when they stop
// overlapping. Overlaps are taken from the
// transforms as they stand at the step, so a teleport or a copy created
// overlapping counts at the next step. Objects being destroyed get no events,
// and a collider that leaves (destroyed, disabled, deactivated) ends its
// pairs without an exit.
#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "engine/math/ray.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;
struct WorldShape;

class Physics {
 public:
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"
  static constexpr int kAllLayers = -1;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                           int layerMask = kDefaultRaycastLayers);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            int layerMask = kDefaultRaycastLayers);

  static bool Overlap(const WorldShape& a, const WorldShape& b);

  // The physics step of the frame; the engine runs it in its physics phase.
  static void Step();

  // Used by Collider.
  static void Register(Collider& collider);
  static void Unregister(Collider& collider);
};

}  // namespace engine

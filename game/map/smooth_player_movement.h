// Lets the player's marker glide towards the device position that the map
// toolkit's default location provider reports: every frame the marker
// closes moveSpeed x frame time of the gap (all of it in a frame longer than
// 1 / moveSpeed). While the provider's service is off the marker keeps
// gliding to the last target and rests there. An alternative to
// GPSCharacterController; a marker carries one of the two.
//
// Without a provider or a map, or before the provider has any fix, the
// target is where the marker stands, so it never sets off towards (0, 0).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "maps/location_provider.h"
#include "maps/map_view.h"

namespace game {

class SmoothPlayerMovement : public engine::Component {
 public:
  engine::Ref<maps::MapView> map;
  float moveSpeed = 5;
  engine::Ref<maps::LocationProvider> locationProvider;
  engine::Vector3 targetPosition;

  void Start() override;
  void Update() override;
};

}  // namespace game

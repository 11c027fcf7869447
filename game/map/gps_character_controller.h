// Moves the player's marker to the device's position on the map, once every
// `updateInterval` seconds while the location service runs, and tells the
// marker's animator how fast it went (the float `speedParameter`, in world
// units per second; 0 for a fix that has not changed). The marker jumps; it
// does not glide. Its own claim on the service (1 m accuracy, 0.5 m update
// distance) lasts as long as the component, so another part of the game
// stopping the service for itself never stops the marker.
//
// The speed is the distance on the map between the last two fixes, so a pan
// of the map between two moves does not read as running. An interval of 0
// or less moves the marker every frame, its speed measured over the frame.
// Without a map the marker stays where it is (logged once).
#pragma once

#include <string>

#include "device/location_service.h"
#include "engine/core/component.h"
#include "engine/core/not_copied.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"
#include "engine/render/animator.h"
#include "maps/lat_lon.h"
#include "maps/map_view.h"

namespace game {

class GPSCharacterController : public engine::Component {
 public:
  static constexpr float kDesiredAccuracyMeters = 1;
  static constexpr float kUpdateDistanceMeters = 0.5f;

  engine::Ref<maps::MapView> map;
  engine::Ref<engine::Animator> animator;
  std::string speedParameter = "Speed";
  float updateInterval = 1;
  maps::LatLon lastLocation;
  engine::Vector3 lastWorldPosition;
  float timer = 0;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine StartLocationService();
  // False (and one error line) without a map.
  bool HasMap();

  // A copy holds no claim of its own until it starts.
  engine::NotCopied<device::LocationClaim> claim_;
  engine::NotCopied<bool> hasLastLocation_;  // a move has no speed without an earlier fix
  engine::NotCopied<bool> warnedNoMap_;
};

}  // namespace game

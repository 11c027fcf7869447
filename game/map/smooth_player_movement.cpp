/*
 * Eases the marker towards a target kept in world space. Start chooses a first target, and Update
 * refreshes it from the provider when there is a usable fix, then moves the marker whether or not
 * the target changed.
 */
#include "game/map/smooth_player_movement.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "maps/location_provider_factory.h"

namespace game {

namespace {

// A provider reads (0, 0) until its first fix.
bool HasFix(const maps::Location& location) {
  return location.Timestamp > 0;
}

}  // namespace

void SmoothPlayerMovement::Start() {
  if (maps::LocationProviderFactory* factory = maps::LocationProviderFactory::Instance())
    locationProvider = factory->DefaultLocationProvider();
  // Set before the provider check, so the early return below leaves a target that Update can glide
  // to without moving the marker.
  targetPosition = transform().position();
  if (!locationProvider) {
    engine::Debug::LogError("SmoothPlayerMovement on '" + name() +
                            "': no location provider; the marker stays where it is.");
    return;
  }
  const maps::Location now = locationProvider->CurrentLocation();
  if (map && HasFix(now)) targetPosition = map->GeoToWorldPosition(now.LatitudeLongitude);
}

void SmoothPlayerMovement::Update() {
  if (locationProvider && map) {
    const maps::Location now = locationProvider->CurrentLocation();
    if (now.IsLocationServiceEnabled && HasFix(now))
      targetPosition = map->GeoToWorldPosition(now.LatitudeLongitude);
  }
  engine::Transform& marker = transform();
  const engine::Vector3 position = marker.position();
  // With moveSpeed 5 and a frame of 0.02 s the factor is 0.1, so a gap of 10 shrinks to 9; the
  // clamp prevents overshooting.
  marker.SetPosition(position + (targetPosition - position) *
                                    engine::Mathf::Clamp01(moveSpeed * engine::Time::deltaTime()));
}

}  // namespace game

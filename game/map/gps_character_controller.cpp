/*
 * Start launches a coroutine that takes the claim and records a first fix, while Update polls the
 * service by itself and moves the marker. Update looks at the service's status, not at the
 * coroutine, so it may run before that first fix is recorded; hasLastLocation_ covers this case.
 * OnDestroy gives the claim back.
 */
#include "game/map/gps_character_controller.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/map/location_startup.h"

namespace game {

namespace {

maps::LatLon LastFix() {
  const device::LocationFix fix = LocationStartup::Service().LastFix();
  return {fix.latitude, fix.longitude};
}

}  // namespace

void GPSCharacterController::Start() {
  StartCoroutine(StartLocationService());
}

engine::Routine GPSCharacterController::StartLocationService() {
  // Looked up before the early exits, so the animator is found even when the location service is
  // refused.
  if (!animator) animator = GetComponent<engine::Animator>();
  if (!LocationStartup::Service().IsEnabledByUser()) {
    engine::Debug::LogWarning("Location Services not enabled.");
    co_return;
  }
  bool running = false;
  co_await LocationStartup::Start(&*claim_, kDesiredAccuracyMeters, kUpdateDistanceMeters,
                                  &running);
  if (!running) {
    engine::Debug::LogWarning("Unable to initialize location services.");
    co_return;
  }
  engine::Debug::Log("Location service started.");
  lastLocation = LastFix();
  // Set even without a map, since the speed needs only the earlier latitude and longitude.
  hasLastLocation_ = true;
  if (HasMap()) lastWorldPosition = map->GeoToWorldPosition(lastLocation);
}

bool GPSCharacterController::HasMap() {
  if (map) return true;
  if (!warnedNoMap_)
    engine::Debug::LogError("GPSCharacterController on '" + name() +
                            "': no map is set; the marker stays where it is.");
  warnedNoMap_ = true;
  return false;
}

void GPSCharacterController::Update() {
  // The timer stands still while the service is not running.
  if (LocationStartup::Service().Status() != device::LocationStatus::Running) return;
  timer += engine::Time::deltaTime();
  if (timer < updateInterval) return;
  const float elapsed = timer;
  // Restarted from zero, not reduced by the interval: with an interval of 1 and 0.3 s frames, the
  // move comes at 1.2 and the extra 0.2 is dropped.
  timer = 0;
  if (!HasMap()) return;

  const maps::LatLon fix = LastFix();
  const engine::Vector3 position = map->GeoToWorldPosition(fix);
  const float seconds = updateInterval > 0 ? updateInterval : elapsed;
  if (animator && seconds > 0 && hasLastLocation_) {
    // The earlier fix is projected again through the map as it stands now, so both points share
    // one view; lastWorldPosition would bring in any pan since then.
    const float moved = (position - map->GeoToWorldPosition(lastLocation)).magnitude();
    animator->SetFloat(speedParameter, moved / seconds);
  }
  transform().SetPosition(position);
  lastWorldPosition = position;
  lastLocation = fix;
  hasLastLocation_ = true;
}

void GPSCharacterController::OnDestroy() {
  claim_->Stop();
}

}  // namespace game

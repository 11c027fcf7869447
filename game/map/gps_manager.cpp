/*
 * The coroutine only takes the claim on the location service; Update does the publishing, each
 * frame, from the debug pair or from the service's last fix. The two are not tied: Update goes by
 * the service's status, so a service started under another claim feeds it as well.
 */
#include "game/map/gps_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "game/map/location_startup.h"

namespace game {

engine::Ref<GPSManager> GPSManager::Instance;

void GPSManager::Awake() {
  engine::ProcessState::Register("game::GPSManager", [] { Instance.Reset(); });
  if (!Instance) Instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void GPSManager::Start() {
  StartCoroutine(StartLocationService());
}

engine::Routine GPSManager::StartLocationService() {
  // debugMode is read once here, at start-up, but on every frame in Update.
  if (debugMode) co_return;
  if (!LocationStartup::Service().IsEnabledByUser()) {
    engine::Debug::Log("GPS not enabled by user");
    co_return;
  }
  bool running = false;
  co_await LocationStartup::Start(&*claim_, kDesiredAccuracyMeters, kUpdateDistanceMeters,
                                  &running);
  if (!running) engine::Debug::Log("Unable to determine device location");
}

void GPSManager::Update() {
  // Tested before the status, so the debug pair is published with the service stopped.
  if (debugMode) {
    latitude = debugLatitude;
    longitude = debugLongitude;
    return;
  }
  if (LocationStartup::Service().Status() != device::LocationStatus::Running) return;
  const device::LocationFix fix = LocationStartup::Service().LastFix();
  latitude = fix.latitude;
  longitude = fix.longitude;
}

void GPSManager::OnDestroy() {
  // Also runs when the coroutine left early and never started the claim.
  claim_->Stop();
}

}  // namespace game

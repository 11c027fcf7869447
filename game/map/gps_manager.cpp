#include "game/map/gps_manager.h"

#include "device/device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace game {

engine::Ref<GPSManager> GPSManager::Instance;

namespace {

device::LocationService& Service() {
  return device::Device::Instance().Location();
}

}  // namespace

GPSManager::GPSManager(const GPSManager& other)
    : engine::Component(other),
      debugMode(other.debugMode),
      debugLatitude(other.debugLatitude),
      debugLongitude(other.debugLongitude),
      latitude(other.latitude),
      longitude(other.longitude) {}

void GPSManager::Awake() {
  engine::ProcessState::Register("game::GPSManager", [] { Instance.Reset(); });
  if (!Instance) Instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void GPSManager::Start() {
  StartCoroutine(StartLocationService());
}

engine::Routine GPSManager::StartLocationService() {
  if (debugMode) co_return;
  if (!Service().IsEnabledByUser()) {
    engine::Debug::Log("GPS not enabled by user");
    co_return;
  }
  claim_ = Service().Start(kDesiredAccuracyMeters, kUpdateDistanceMeters);
  int budget = kStartupPolls;
  while (Service().Status() == device::LocationStatus::Initializing && budget > 0) {
    co_await engine::WaitForSeconds(1);
    --budget;
  }
  const device::LocationStatus status = Service().Status();
  if (status == device::LocationStatus::Initializing || status == device::LocationStatus::Failed)
    engine::Debug::Log("Unable to determine device location");
}

void GPSManager::Update() {
  if (debugMode) {
    latitude = debugLatitude;
    longitude = debugLongitude;
    return;
  }
  if (Service().Status() != device::LocationStatus::Running) return;
  const device::LocationFix fix = Service().LastFix();
  latitude = fix.latitude;
  longitude = fix.longitude;
}

void GPSManager::OnDestroy() {
  claim_.Stop();
}

}  // namespace game

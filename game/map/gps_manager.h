// The player's latitude and longitude for whoever asks, kept across scene
// changes: the last fix while the device's location service runs (its own
// claim, 5 m accuracy and 5 m update distance), or, in debug mode, a pair
// typed in through GPSDebugUI, without starting the service at all. When
// the service is not running the pair keeps its last value.
//
// Every copy survives scene changes and runs; Instance is the first one
// created (a scene built again adds another copy, which keeps running beside
// it). The start-up waits for the service up to 20 times one second and then
// logs whether it failed; it never retries.
#pragma once

#include "device/location_service.h"
#include "engine/core/component.h"
#include "engine/core/not_copied.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace game {

class GPSManager : public engine::Component {
 public:
  static constexpr float kDesiredAccuracyMeters = 5;
  static constexpr float kUpdateDistanceMeters = 5;

  static engine::Ref<GPSManager> Instance;

  bool debugMode = false;
  float debugLatitude = 37.7749f;
  float debugLongitude = -122.4194f;
  float latitude = 0;
  float longitude = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine StartLocationService();

  // A copy holds no claim of its own until it starts.
  engine::NotCopied<device::LocationClaim> claim_;
};

}  // namespace game
